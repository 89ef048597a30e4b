/*
 * Cancels one item or a whole coupon of a fiscal-printer sale and takes back what the sale posted.
 * For the screens' cancellations the order is fixed: the record is located and checked, the
 * printer is asked, and only after it agrees are the records marked cancelled and stock,
 * fuellings, notes and payment reversed. That database work runs in one transaction in which most
 * steps have their own savepoint: failing to mark the main record abandons everything, while a
 * later failure is reported and the rest goes on. A Relato passed down the calls gathers messages
 * and audit records until the transaction has ended. CancelaCupomCanceladoNaImpressora enters
 * after the printer step, for a coupon the printer has already cancelled, and the key handler at
 * the end starts the item and coupon cancellations from the product box.
 */
#include "pos/cancelamento_venda.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/elgin.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/ecf_mecaf.h"
#include "fiscal/ecf_schalter.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos/dialogos_item.h"
#include "pos/item_venda.h"
#include "pos/tef_venda.h"
#include "devices/tef_sim.h"
#include "pos/telas_venda.h"
#include "pos_services/lancamentos_venda.h"
#include "records/cFechamentoPendente.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <utility>
#include <QLineEdit>
#include <QTextEdit>
#include <functional>
#include <limits>

namespace kvt::pos {

namespace {

namespace ps = kvt::pos_services;
using namespace kvt::devices::bematech;
using namespace kvt::devices::daruma;
using namespace kvt::devices::elgin;
using kvt::ui::MsgBox;
using kvt::devices::cTef;

// Operation number under which the cancellation's audit records are written, both those queued in
// Relato and the "Inicio" ones of the key handler.
constexpr int kOperacaoCancelamento = 25;
const QString kIntegridade = QStringLiteral("Erro de Integridade!");
const QString kNaoPermitido = QStringLiteral("Cancelamento Não Permitido!");
const QString kTempoExcedido = QStringLiteral("Tempo excedido!");
const QString kNegado = QStringLiteral("Cancelamento Negado!");

QString n(qint64 v) { return QString::number(v); }
QString dataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

// What a cancellation tells: its messages and audit records are kept while its transaction is
// open and written and shown once it is over; the ECF log lines are written at once.
class Relato {
public:
    explicit Relato(const MotorVenda& m) : tela_(m.pol().formulario) {}
    // Delivers whatever is pending, so every early return still reports. Locals are destroyed in
    // reverse order, so a Relato must be declared before the Transacao it reports on; declared
    // after it, its message boxes would hold the transaction open.
    ~Relato() { Termina(); }
    Relato(const Relato&) = delete;
    Relato& operator=(const Relato&) = delete;

    void aviso(const QString& texto, const QString& titulo = kIntegridade, int estilo = kvt::ui::vbCritical)
    {
        avisos_.push_back({texto, estilo, titulo});
    }
    void auditoria(const QString& texto) { auditorias_ << texto; }
    // Static because it needs no pending state: logBema and linhasDoCupom call it without a Relato
    // at hand.
    static void log(const QString& texto) { CriaLogCupom(texto); }
    // A failed step: told, audited and logged.
    void falha(const QString& texto, const QString& auditoria)
    {
        aviso(texto);
        // The parameter hides the method of the same name, hence the explicit this.
        this->auditoria(auditoria);
        log(QStringLiteral("ERRO Cancelamento: ") + auditoria);
    }
    // Lent to the pos_services calls so that their messages join this queue, in order with the
    // others, and are not shown while the transaction is open.
    ps::Avisos* avisos() { return &avisos_; }
    void Termina()
    {
        // Both lists are emptied by the exchange before they are used, so a second call, such as
        // the destructor's after an explicit one, repeats nothing. Audit records are written
        // before any message is shown.
        for (const QString& a : std::exchange(auditorias_, {})) GravaAuditoria(1, tela_, kOperacaoCancelamento, a);
        ps::MostraAvisos(std::exchange(avisos_, {}));
    }

private:
    QString tela_;
    ps::Avisos avisos_;
    QStringList auditorias_;
};

// One reversal of the open transaction under its own savepoint: a step that fails is undone
// whole and the transaction goes on.
bool passo(const std::function<bool()>& corpo) { return kvt::db::EmPasso(*gConexao, corpo); }

// Whether the sale wrote a fuelling note for the line (the manual screen as the item is recorded,
// the automation screens at the closing); only then is there a note to take back.
bool temNota(const MotorVenda& m, const cMovimentoCupomFiscal& l)
{
    // Needed only as the output of the search; the caller wants to know just whether a note
    // exists.
    cMovimentoNotaAbastecimento nota;
    return ps::LocalizaNotaDaLinha(m.contextoPostagens(), l, nota);
}

// A sale on note whose note the office has already settled or billed is not cancelled: the
// customer was charged for it and the settlement stands. Refused before the printer is asked, so
// nothing changes anywhere.
bool RecusaNotaBaixada(const MotorVenda& m, const std::vector<cMovimentoCupomFiscal>& linhas, Relato& r)
{
    // Returns true to refuse, at the first settled note found. Lines without a customer are
    // skipped without a lookup, since only a sale to a customer can carry a note.
    for (const cMovimentoCupomFiscal& l : linhas) {
        if (l.CodigoCliente <= 0 || !ps::NotaDaLinhaBaixada(m.contextoPostagens(), l)) continue;
        r.auditoria(QStringLiteral("Nota de abastecimento baixada. ECF:") + n(l.NumeroCupom) + QStringLiteral(" Ítem:") +
                    n(l.Ordem));
        r.aviso(QStringLiteral("Existem notas desta venda já baixadas. A venda não poderá ser cancelada."), kNegado,
                kvt::ui::vbInformation);
        return true;
    }
    return false;
}

// Pads the ECF number to two digits: 3 gives "ECF03" and 12 gives "ECF12". The shop sale is
// searched by this text, so it has to keep the form it was recorded with.
QString origemLoja(const MotorVenda& m) { return QStringLiteral("ECF%1").arg(m.cfg.numeroEcf, 2, 10, QLatin1Char('0')); }

// The postings of one line taken back, inside the open transaction. `cupom` and `ordem` name the
// line in the messages.
void EstornaLinha(MotorVenda& m, const cMovimentoCupomFiscal& l, Relato& r)
{
    // Each reversal below stands alone: a failure undoes only its own savepoint, is audited, and
    // the next reversal is still tried. Nothing is returned, so the caller's result does not
    // depend on what fails here.
    const ps::ContextoVenda ctx = m.contextoPostagens();
    const bool manual = m.pol().manual;
    const QString ecfItem = QStringLiteral("ECF:") + n(l.NumeroCupom) + QStringLiteral(" Ítem:") + n(l.Ordem);
    // With atualizaEstoque off the condition stops at its first operand, so neither the reversal
    // nor its error record happens.
    if (m.cfg.atualizaEstoque &&
        !passo([&] { return ps::AdicionaEstoque(ctx, int(l.CodigoProduto), l.Quantidade, l.TipoSubEstoque, r.avisos()); }))
        r.auditoria(QStringLiteral("Erro ao extornar estoque do ") + ecfItem);

    cProduto produto;
    // Without the product its group is unknown, so the group-dependent reversals are skipped; the
    // stock return above and the note removal below do not depend on it and still run.
    if (!produto.LocalizarCodigo(l.CodigoProduto)) {
        r.aviso(QStringLiteral("Não foi possível localizar o produto:") + n(l.CodigoProduto));
        r.auditoria(QStringLiteral("Erro ao localizar o produto:") + n(l.CodigoProduto));
    } else if (produto.CodigoGrupo != kGrupoCombustivel) {
        // Goods other than fuel also take back their product-sale figures, under the same setting
        // as the stock.
        if (m.cfg.atualizaEstoque && !passo([&] { return ps::SubtraiVendaProduto(ctx, l, r.avisos()); }))
            r.auditoria(QStringLiteral("Erro ao extornar venda de produto do ") + ecfItem);
    } else if (!manual) {
        // Fuel sold on an automation screen goes back to the fuel stock whatever atualizaEstoque
        // says; on the manual screen no fuel branch is entered.
        if (!passo([&] { return ps::AdicionaEstoqueCombustivel(ctx, int(l.CodigoProduto), l.Quantidade, r.avisos()); }))
            r.auditoria(QStringLiteral("Erro ao extornar registro de combustível do ") + ecfItem);
        // With automation on, the fuelling this line consumed is released again, matched by date,
        // coupon, ECF, product and quantity.
        if (gAutomacao) {
            cMovimentoAbastecimento abastecimento;
            if (!passo([&] {
                    return abastecimento.VoltarAbastecimentoItem(gEmpresa, l.Data, int(l.NumeroCupom), l.CodigoEcf,
                                                                 int(l.CodigoProduto), l.Quantidade);
                }))
                r.falha(QStringLiteral("Não foi possível voltar o abastecimento."),
                        QStringLiteral("Erro ao extornar abastecimento do ") + ecfItem);
        }
    }
    // The order of the tests matters: temNota runs only for a line with a customer, and the
    // deletion only when a note exists, so a sale that never wrote one is not audited as an error.
    if (l.CodigoCliente > 0 && temNota(m, l) && !passo([&] { return ps::ExcluiNotaAbastecimento(ctx, l, r.avisos()); }))
        r.auditoria(QStringLiteral("Erro ao extornar nota de abastecimento do ") + ecfItem);
}

// The card sale of the coupon: its receivable rows on this till, found by the coupon's document
// ("E.C.F. n"), date and ECF.
struct CartaoDoCupom {
    int linhas = 0;        // rows not yet settled
    int baixadas = 0;      // rows the back office has settled
};

// The coupon's card sale ("E.C.F. n" on its date) and the entries its closing posted (its
// complement "CF:n" or document n and a two-digit item order, on its date and island), of an ECF.
const QString kCartaoDoCupom = QStringLiteral(" FROM Movimento_Cartao_Credito WHERE Empresa = ? AND [Data de Emissao] = ?"
                                              " AND Documento = ? AND COALESCE([Codigo da Ecf], 0) = ?");
// Placeholders in order: company, date, island, ECF, complement, document pattern. COALESCE makes
// a row with no ECF compare as 0, which is how EcfDasPostagens can reach such rows by passing 0.
const QString kEntradasDoCupom = QStringLiteral(" FROM MovimentoCaixaPista WHERE Empresa = ? AND Data = ? AND [Numero da Ilha] = ?"
                                                " AND COALESCE([Codigo da Ecf], 0) = ?"
                                                " AND ((Origem IN (8, 13) AND Complemento = ?)"
                                                "   OR (Origem IN (31, 32) AND [Numero do Documento] LIKE ?))");
kvt::db::Params chaveCartao(const cMovimentoCupomFiscal& l, int ecf)
{
    // The values follow the placeholders of kCartaoDoCupom. Documento is compared as text, so the
    // number must be formatted here, thousands grouping included, exactly as it was when the card
    // sale was stored.
    return {gEmpresa, l.Data, QStringLiteral("E.C.F. ") + Format(l.NumeroCupom, QStringLiteral("###,##0")), ecf};
}
kvt::db::Params chaveEntradas(const MotorVenda& m, const cMovimentoCupomFiscal& l, int ecf)
{
    // Each underscore in LIKE stands for exactly one character. Coupon 123 gives "CF:123" and
    // "123__", which matches document 12301 (item 1) but not 123001, the first item of coupon
    // 1230.
    return {gEmpresa, l.Data, m.contextoPostagens().ilha, ecf, QStringLiteral("CF:") + n(l.NumeroCupom),
            n(l.NumeroCupom) + QStringLiteral("__")};
}

// The ECF the coupon's entries and card sale carry: this till's, or 0 for rows written before the
// tills kept it, where none of this till's exist and they can be this coupon's only.
int EcfDasPostagens(const MotorVenda& m, const cMovimentoCupomFiscal& l)
{
    const int ecf = m.cfg.numeroEcf;
    // Counts both kinds of posting under this till's own number; a single row in either table is
    // enough to rule out the fallback to 0.
    const int proprias = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*)") + kCartaoDoCupom, chaveCartao(l, ecf)).toInt() +
                         gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*)") + kEntradasDoCupom, chaveEntradas(m, l, ecf)).toInt();
    // Reads as (no own rows and the unnumbered ones belong to this coupon) ? 0 : ecf. Without the
    // second test, another till's old rows with the same coupon number and date could be taken for
    // this one's.
    return proprias == 0 && ps::SemEcfSaoDoCupom(m.contextoPostagens(), l) ? 0 : ecf;
}

CartaoDoCupom CartaoCupom(const MotorVenda& m, const cMovimentoCupomFiscal& l)
{
    CartaoDoCupom c;
    const auto rs =
        gConexao->AbreRecordset(QStringLiteral("SELECT COALESCE(Baixado, 0)") + kCartaoDoCupom, chaveCartao(l, EcfDasPostagens(m, l)));
    // The conditional picks the counter and the increment applies to it: rows with Baixado 0, 1, 0
    // end as linhas = 2 and baixadas = 1.
    for (int i = 0; i < rs.count(); ++i) (rs.at(i, 0).toInt() != 0 ? c.baixadas : c.linhas)++;
    return c;
}

// The cash, at-sight cheque and loyalty-card entries the closing of the coupon posted, and, when
// `comCartao`, the coupon's card sale not yet settled with its card entry: found by the coupon's
// complement ("CF:" and its number) or its document (the coupon number and a two-digit item
// order) on the coupon's date, the screen's island and this till's ECF.
bool EstornaPagamentoCupom(const MotorVenda& m, const cMovimentoCupomFiscal& l, bool comCartao)
{
    // Resolved once, before any deletion. Asked again after the card rows were gone, the count
    // could drop to zero and the answer change to 0 halfway through.
    const int ecf = EcfDasPostagens(m, l);
    if (comCartao) {
        // Restricts both the search and the deletion to unsettled rows, so a settled card sale
        // keeps its row and its cash entry.
        const QString onde = kCartaoDoCupom + QStringLiteral(" AND COALESCE(Baixado, 0) = 0");
        const kvt::db::Params chave = chaveCartao(l, ecf);
        // The link to the cash entry is held only in the card row, so the entries are found and
        // deleted first and the card rows after them. The reverse order would lose the movement
        // numbers.
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Numero do Movimento do Caixa]") + onde, chave);
        if (rs.failed()) return false;
        // A false return from here makes the surrounding passo undo the deletions already made, so
        // the payment is taken back whole or not at all.
        for (int i = 0; i < rs.count(); ++i)
            if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = ? AND Data = ?"
                                                    " AND [Numero do Movimento] = ? AND Origem = 2"),
                                     {gEmpresa, l.Data, rs.at(i, 0).toInt64()}) < 0)
                return false;
        if (gConexao->ExecutaSQL(QStringLiteral("DELETE") + onde, chave) < 0) return false;
    }
    const int linhas = gConexao->ExecutaSQL(QStringLiteral("DELETE") + kEntradasDoCupom, chaveEntradas(m, l, ecf));
    // Deleting no rows counts as success, since a coupon may have no such entries; only a negative
    // result is a failure.
    return linhas >= 0;
}

// The card of a cancelled coupon cancelled at the card network: true when the client cancelled
// it; false tells the operator that the customer's card stays charged (and its sale stays booked).
bool CancelaCartaoCupom(MotorVenda& m, const cMovimentoCupomFiscal& l, Relato& r)
{
    cTef tef;
    // The cancellation gets an identification of its own, which is also the number written to the
    // log. The network is chosen from the payment form of the line passed in.
    const int transacao = NovaIdentificacaoTef();
    const bool ok = tef.CancelaTransacao(transacao, gParametroTef, RedeTefDaForma(l.FormaPagamento));
    Relato::log(QStringLiteral("CancelamentoCupomFiscal: Cancela Transacao TEF=") + n(transacao) +
                QStringLiteral(" N.Cupom=") + n(l.NumeroCupom) + QStringLiteral(" - Retorno=") +
                (ok ? QStringLiteral("True") : QStringLiteral("False")));
    if (!ok) {
        r.auditoria(QStringLiteral("Cartão não cancelado no TEF. ECF:") + n(l.NumeroCupom));
        r.aviso(QStringLiteral("Não foi possível cancelar a transação do cartão!\nO cartão do cliente continua debitado."),
                QStringLiteral("Cancelamento de Cartão"), kvt::ui::vbExclamation);
    }
    // Leaves the result of this operation in the engine's card state as well as returning it.
    m.tef.ultimaResposta = ok;
    return ok;
}

// --- The printer's part ------------------------------------------------------------------------

void recusa(Relato& r, const QString& auditoria, const QString& mensagem)
{
    // Both texts are only queued; they come out when the Relato ends. The reason kTempoExcedido is
    // added on a second line of the message.
    r.auditoria(auditoria);
    r.aviso(mensagem + QStringLiteral("\n") + kTempoExcedido, kNaoPermitido);
}

void logBema(const QString& comando, int retorno)
{
    Relato::log(comando + QStringLiteral(" - BemaRetorno=") + n(retorno));
}

// Sends the item's cancellation to the printer. False when the printer refused (told) or the
// printer cannot cancel items.
bool ImpressoraCancelaItem(MotorVenda& m, const cMovimentoCupomFiscal& l, Relato& r)
{
    // With the printer off line, or on a screen that does not print its items, no command is sent
    // and the answer is true, so the cancellation goes on in the records alone.
    if (!m.ecf.online || m.pol().semImpressoraItens) return true;
    const int ordem = l.Ordem;
    const QString ecfOrdem = n(l.NumeroCupom) + QStringLiteral(" Ordem:") + n(ordem);
    const QString auditoria = QStringLiteral("Não permitido por tempo excedido. ECF:") + ecfOrdem;
    // Differs from the text above by one extra dot, which tells the refusals apart in the audit
    // trail. On the manual screen a Bematech uses the first when the command is refused and this
    // one when the status read after it is.
    const QString auditoria2 = QStringLiteral("Não permitido por tempo excedido.. ECF:") + ecfOrdem;
    // On the automation screens Bematech and Daruma are told to cancel the previous item and
    // receive no item number. `ordem` must therefore be the item printed last, or printer and
    // records would cancel different items; Quick receives the number.
    if (!m.pol().manual) {
        const QString msg = QStringLiteral("Cancelamento do último cupom não permitido(2).");
        bool ok = true;
        switch (m.ecf.marca) {
        case MarcaEcf::Bematech: {
            ImpressoraBematechLigada();
            Relato::log(QStringLiteral("Bematech_FI_CancelaItemAnterior"));
            const int ret = Bematech_FI_CancelaItemAnterior();
            m.ecf.retornoBematech = ret;
            logBema(QStringLiteral("Bematech_FI_CancelaItemAnterior"), ret);
            // Only 1 is acceptance; any other return is treated as a refusal and stops the
            // cancellation before the records are touched.
            ok = ret == 1;
            break;
        }
        case MarcaEcf::Daruma: {
            Relato::log(QStringLiteral("Daruma_FI_CancelaItemAnterior"));
            const int ret = Daruma_FI_CancelaItemAnterior();
            logBema(QStringLiteral("Daruma_FI_CancelaItemAnterior"), ret);
            ok = ret == 1;
            break;
        }
        case MarcaEcf::Quick: {
            Relato::log(QStringLiteral("CancelaItemFiscal"));
            ok = EcfQuickCancelaItemFiscal(ordem);
            // This driver answers with a bool, so -1 for accepted and 0 for refused are logged to
            // keep the line in the same form as the other brands' numeric returns.
            logBema(QStringLiteral("CancelaItemFiscal"), ok ? -1 : 0);
            break;
        }
        // For the remaining brands no command is sent here and ok keeps its initial true.
        default: break;
        }
        if (!ok) recusa(r, auditoria, msg);
        return ok;
    }
    const QString msg = QStringLiteral("Cancelamento de ítem de cupom não permitido.");
    const QString msg2 = QStringLiteral("Cancelamento de ítem de cupom não permitido..");
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech: {
        m.TestaImpressoraBematech();
        // The manual screen can cancel any item, so its number is sent, as text without padding: 7
        // becomes "7".
        const int ret = Bematech_FI_CancelaItemGenerico(Format(ordem, QStringLiteral("##0")));
        m.ecf.retornoBematech = ret;
        if (ret != 1) {
            recusa(r, auditoria, msg);
            return false;
        }
        // An accepted command is not enough: the printer's status is read afterwards and must also
        // be 1. The three values filled in by the call are logged for diagnosis and take no part
        // in the decision.
        int ack = 0, st1 = 0, st2 = 0;
        const int status = Bematech_FI_RetornoImpressora(ack, st1, st2);
        Relato::log(QStringLiteral("CancelamentoCupomFiscalItem: BemaRetorno=") + n(status) + QStringLiteral(" - xACK=") +
                    n(ack) + QStringLiteral(" - xST1=") + n(st1) + QStringLiteral(" - xST2=") + n(st2));
        if (status != 1) {
            recusa(r, auditoria2, msg2);
            return false;
        }
        return true;
    }
    // Quick, Elgin and Mecaf signal success differently (true, 1 and 0). Success returns at once;
    // a break leads to the common refusal after the switch.
    case MarcaEcf::Quick:
        if (EcfQuickCancelaItemFiscal(ordem)) return true;
        break;
    case MarcaEcf::Elgin:
        if (Elgin_CancelaItemGenerico(n(ordem)) == 1) return true;
        break;
    case MarcaEcf::Mecaf:
        if (kvt::devices::mecaf::CancelamentoItem(ordem) == 0) return true;
        break;
    // No command is attempted: the operator is told that the printer lacks the function, and false
    // keeps the records in step with the paper.
    case MarcaEcf::Schalter:
        r.aviso(QStringLiteral("Recurso inexistente para esta impressora"), QString(), kvt::ui::vbOKOnly);
        return false;
    default: return true;
    }
    recusa(r, auditoria2, msg2);
    return false;
}

// Sends the coupon's cancellation to the printer. False when the printer refused (told).
bool ImpressoraCancelaCupom(MotorVenda& m, int numero, Relato& r)
{
    if (!m.ecf.online || m.pol().semImpressoraItens) return true;
    const QString auditoria = QStringLiteral("Não permitido por tempo excedido. ECF:") + n(numero);
    const bool manual = m.pol().manual;
    // The "(1)" marks a coupon refused on an automation screen, as "(2)" in ImpressoraCancelaItem
    // marks an item refused there, so a reported message shows where it came from.
    const QString msg = manual ? QStringLiteral("Cancelamento do último cupom não permitido.")
                               : QStringLiteral("Cancelamento do último cupom não permitido(1).");
    bool ok = true;
    switch (m.ecf.marca) {
    case MarcaEcf::Bematech: {
        if (manual) {
            // The same flag test as PermiteCancelarUltimoCupom, made again right before the
            // command: on the F12 path a question to the operator lies between the two, and the
            // printer's state can change meanwhile.
            int flags = 0;
            Bematech_FI_FlagsFiscais(flags);
            if (flags != 32 && flags != 36) {
                recusa(r, auditoria, msg);
                return false;
            }
            m.TestaImpressoraBematech();
        } else {
            ImpressoraBematechLigada();
        }
        Relato::log(QStringLiteral("Bematech_FI_CancelaCupom"));
        const int ret = Bematech_FI_CancelaCupom();
        m.ecf.retornoBematech = ret;
        logBema(QStringLiteral("Bematech_FI_CancelaCupom"), ret);
        ok = ret == 1;
        break;
    }
    case MarcaEcf::Daruma: {
        Relato::log(QStringLiteral("Daruma_FI_CancelaCupom"));
        const int ret = Daruma_FI_CancelaCupom();
        logBema(QStringLiteral("Daruma_FI_CancelaCupom"), ret);
        ok = ret == 1;
        break;
    }
    case MarcaEcf::Quick:
        Relato::log(QStringLiteral("CancelaCupom"));
        ok = EcfQuickCancelaCupom();
        logBema(QStringLiteral("CancelaCupom"), ok ? -1 : 0);
        break;
    // Elgin, Schalter and Mecaf receive a command only from the manual screen; on the automation
    // screens ok stays true and only the records are cancelled.
    case MarcaEcf::Elgin:
        if (manual) ok = Elgin_CancelaCupomMFD(QString(), QString(), QString()) == 1;
        break;
    case MarcaEcf::Schalter:
        if (manual) {
            // The printer's answer is read: a document it did not cancel stays as it is here too.
            QString texto = QStringLiteral("caixa");
            // Here, as with the Mecaf call below, 0 means success, unlike the 1 expected from
            // Bematech, Daruma and Elgin.
            ok = CancelaDocumentoSchalter(texto) == 0;
        }
        break;
    case MarcaEcf::Mecaf:
        if (manual) {
            // The status bit must be set before the cancellation is sent. When it is not, the
            // operator gets a message of its own, so this branch returns directly and does not
            // pass through recusa.
            if (!BitStatusMecaf(8)) {
                r.aviso(QStringLiteral("Cupom fiscal não pode ser mais cancelado!"), QStringLiteral("Comando não Aceito!"));
                r.auditoria(auditoria);
                return false;
            }
            ok = kvt::devices::mecaf::CancelaCupomFiscal() == 0;
        }
        break;
    default: break;
    }
    if (!ok) recusa(r, auditoria, msg);
    return ok;
}

}  // namespace

// --- Item ----------------------------------------------------------------------------------------

bool CancelamentoCupomFiscalItem(MotorVenda& m)
{
    // cupom.ordem is the order the next item will take, so the last recorded one is one less: with
    // ordem at 4, item 3 is cancelled.
    return CancelamentoCupomFiscalItem(m, m.cupom.ordem - 1);
}

bool CancelamentoCupomFiscalItem(MotorVenda& m, int ordem)
{
    Relato r(m);
    const int numero = m.cupom.numero;
    const int ecf = m.cfg.numeroEcf;
    const QString ecfItem = QStringLiteral("ECF:") + n(numero) + QStringLiteral(" Ítem:") + n(ordem);
    cMovimentoCupomFiscal l;
    if (!l.LocalizarCodigo(gEmpresa, ecf, numero, m.cupom.data, ordem)) {
        r.auditoria(QStringLiteral("Não foi possível localizar o ") + ecfItem);
        r.aviso(QStringLiteral("Não foi possível localizar o cupom fiscal para cancelar!"));
        return false;
    }
    // Both already-cancelled checks come before the printer and the reversals. Without them a
    // repeated request would return the same quantity to stock twice.
    if (l.CupomCancelado) {
        r.auditoria(QStringLiteral("Cancelamento abortado. Já está cancelado o ECF:") + n(numero));
        r.aviso(QStringLiteral("Não será possível continuar o cancelamento!\nEste cupom já encontra-se cancelado."), kNegado);
        return false;
    }
    if (l.ItemCancelado) {
        r.auditoria(QStringLiteral("Cancelamento abortado. Já está cancelado o ") + ecfItem);
        r.aviso(QStringLiteral("Não será possível continuar o cancelamento!\nEste ítem de cupom já encontra-se cancelado."),
                kNegado);
        return false;
    }
    // The last exit with the database untouched. From here on the printer has accepted, so the
    // records have to follow.
    if (!ImpressoraCancelaItem(m, l, r)) return false;

    bool resposta = false;
    {
        // The inner block ends the transaction before the function returns, and r, declared
        // outside it, reports afterwards.
        kvt::db::Transacao t(*gConexao);
        const QString ecfOrdem = n(numero) + QStringLiteral(" Ordem=") + n(ordem);
        l.ItemCancelado = true;
        if (!passo([&] { return l.CancelarItem(gEmpresa, ecf, numero, l.Data, ordem); })) {
            // This mark is what the rest depends on: without it, reversing postings would leave a
            // valid line with its stock given back. So the whole transaction is abandoned instead
            // of just this step.
            t.Cancela();
            r.aviso(QStringLiteral("Não foi possível cancelar o ítem do cupom fiscal no sistema."));
            r.auditoria(QStringLiteral("Erro ao cancelar no sistema do ECF:") + ecfOrdem);
            Relato::log(QStringLiteral("ERRO Cupom Fiscal: Não foi possível cancelar no sistema o ítem=") + ecfOrdem);
            return false;
        }
        cMovimentoCupomFiscalItem item;
        // The item record is searched by DataCupom, the line by Data; the two must not be swapped.
        // A failure here makes the result false, yet the postings are still reversed and the
        // line's cancellation is still committed.
        if (passo([&] { return item.CancelarItem(gEmpresa, ecf, l.DataCupom, numero, ordem); })) {
            resposta = true;
            if (!m.pol().manual) r.auditoria(QStringLiteral("Cancelado o ítem de ") + ecfItem);
            // In shop mode the manual screen has a parallel convenience-store sale, whose item is
            // cancelled too. A failure is reported but does not change the result.
            if (m.pol().manual && m.cfg.modoLoja) {
                cMovimentoVendaConveniencia loja;
                if (!passo([&] { return loja.CancelarItem(gEmpresa, numero, l.Data, m.cfg.ilha, origemLoja(m), ordem); })) {
                    r.aviso(QStringLiteral("Não foi possível cancelar o ítem da conveniencia."));
                    Relato::log(QStringLiteral("ERRO Cupom Fiscal: Não foi possível cancelar o ítem da conveniencia=") +
                                n(numero) + QStringLiteral(" Data=") + dataTexto(l.Data) + QStringLiteral(" Ordem=") +
                                n(ordem));
                    r.auditoria(QStringLiteral("Erro ao cancelar ítem da conveniencia ECF:") + ecfOrdem);
                }
            }
        } else {
            r.falha(QStringLiteral("Não foi possível cancelar o ítem do cupom."),
                    QStringLiteral("Erro ao cancelar no sistema ítem do ECF:") + ecfOrdem);
        }
        // Runs whether or not the item record was marked, because the line itself is already
        // marked as cancelled in this transaction.
        EstornaLinha(m, l, r);
        // Until this succeeds nothing is final, so a failed commit turns an earlier true into
        // false.
        if (!t.Confirma()) {
            resposta = false;
            r.falha(QStringLiteral("Não foi possível cancelar o ítem do cupom fiscal no sistema."),
                    QStringLiteral("Erro ao cancelar no sistema do ECF:") + ecfOrdem);
        }
    }
    return resposta;
}

// --- Coupon --------------------------------------------------------------------------------------

bool PermiteCancelarUltimoCupom(MotorVenda& m)
{
    // Only Bematech is asked beforehand; other brands give their answer when the cancellation
    // command is sent.
    if (!m.ecf.online || m.ecf.marca != MarcaEcf::Bematech) return true;
    int flags = 0;
    Bematech_FI_FlagsFiscais(flags);
    if (flags == 32 || flags == 36) return true;
    // Created only for a refusal; its destructor writes the audit record and shows the message as
    // the function returns.
    Relato r(m);
    r.auditoria(QStringLiteral("Tentativa não permitida por tempo excedido. ECF:") + n(m.cupom.numero));
    r.aviso(QStringLiteral("Cancelamento do último cupom não permitido.\n") + kTempoExcedido, kNaoPermitido);
    return false;
}

namespace {

// The coupon's lines still sold, in their order.
std::vector<cMovimentoCupomFiscal> linhasDoCupom(const MotorVenda& m, int numero, const QDate& data)
{
    const int ecf = m.cfg.numeroEcf;
    const bool manual = m.pol().manual;
    // Leaves out items cancelled earlier, whose postings went back at that time. In a coupon of
    // items 1, 2 and 3 with 2 already cancelled, only 1 and 3 are reversed.
    const QString sql = QStringLiteral(
        "SELECT * FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data = ? AND [Numero do Cupom] = ?"
        " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND [Codigo da Ecf] = ? ORDER BY Ordem");
    if (!manual)
        Relato::log(QStringLiteral("CancelamentoCupomFiscal: Investigando...lSQL=") + sql + QStringLiteral(" (") + n(gEmpresa) +
                    u',' + dataTexto(data) + u',' + n(numero) + u',' + n(ecf) + u')');
    kvt::db::Recordset rs = gConexao->AbreRecordset(sql, {gEmpresa, data, numero, ecf});
    std::vector<cMovimentoCupomFiscal> linhas;
    for (int i = 0; i < rs.count(); ++i) {
        // carregar reads the recordset's current row, so the position has to be moved first.
        rs.setPosition(i);
        cMovimentoCupomFiscal l;
        l.carregar(rs);
        linhas.push_back(l);
    }
    return linhas;
}

// The records of a coupon the printer has cancelled: its lines and items marked cancelled and the
// postings of its lines and payment taken back, in one transaction.
bool cancelaNoSistema(MotorVenda& m, cMovimentoCupomFiscal& cupom, const std::vector<cMovimentoCupomFiscal>& linhas, Relato& r)
{
    const bool manual = m.pol().manual;
    const int ecf = m.cfg.numeroEcf;
    const int numero = int(cupom.NumeroCupom);
    const QDate data = cupom.Data;

    // A card sale goes only when the card network has cancelled the card too; one the back office
    // has settled stays as it is.
    bool cancelaCartao = false;
    // The first line stands for the coupon wherever only its number, date or payment form is
    // needed. With no lines left there is no card or payment reversal, and the function ends up
    // returning false.
    if (!linhas.empty()) {
        const CartaoDoCupom c = CartaoCupom(m, linhas.front());
        // If the network refuses, cancelaCartao stays false and EstornaPagamentoCupom leaves the
        // card sale booked, matching a card that is still charged. The coupon itself is cancelled
        // all the same.
        if (c.linhas > 0) cancelaCartao = CancelaCartaoCupom(m, linhas.front(), r);
        if (c.baixadas > 0) {
            r.auditoria(QStringLiteral("Cartão já baixado mantido. ECF:") + n(numero));
            r.aviso(QStringLiteral("A venda em cartão deste cupom já foi baixada e não será cancelada."),
                    QStringLiteral("Cancelamento de Cartão"), kvt::ui::vbExclamation);
        }
    }

    bool resposta = false;
    {
        kvt::db::Transacao t(*gConexao);
        cupom.CupomCancelado = true;
        if (!passo([&] { return cupom.CancelarCupom(gEmpresa, ecf, numero, data); })) {
            t.Cancela();
            r.aviso(QStringLiteral("Não foi possível cancelar o cupom fiscal no sistema."));
            r.auditoria(QStringLiteral("Erro ao cancelar no sistema o ECF:") + n(numero));
            Relato::log(QStringLiteral("ERRO Cupom Fiscal: Não foi possível cancelar no sistema o cupom=") + n(numero));
            return false;
        }
        cMovimentoCupomFiscalItem item;
        // A failure here is reported only; the coupon's own mark above has already succeeded and
        // the line reversals continue.
        if (!passo([&] { return item.CancelarCupom(gEmpresa, ecf, cupom.DataCupom, numero); }))
            r.falha(QStringLiteral("Não foi possível cancelar os ítens do cupom no sistema."),
                    QStringLiteral("Erro ao cancelar no sistema os ítens do ECF:") + n(numero));
        for (const cMovimentoCupomFiscal& l : linhas) {
            if (!manual)
                Relato::log(QStringLiteral("CancelamentoCupomFiscal: Investigando 3... rs(Numero do Cupom).Value=") + n(numero) +
                            QStringLiteral(" - rs(Data).Value=") + dataTexto(data) + QStringLiteral(" - rs(Ordem).Value=") +
                            n(l.Ordem));
            // Success means that at least one line was processed and the commit went through. A
            // failed reversal inside EstornaLinha does not change it.
            resposta = true;
            r.auditoria(QStringLiteral("Cancelado o ECF:") + n(numero) + QStringLiteral(" Ítem:") + n(l.Ordem));
            EstornaLinha(m, l, r);
        }
        // The payment belongs to the coupon and not to a line, so it is reversed once, after the
        // loop.
        if (!linhas.empty() && !passo([&] { return EstornaPagamentoCupom(m, linhas.front(), cancelaCartao); }))
            r.falha(QStringLiteral("Não foi possível estornar o pagamento do cupom no caixa."),
                    QStringLiteral("Erro ao estornar no caixa o pagamento do ECF:") + n(numero));
        if (manual && m.cfg.modoLoja) {
            cMovimentoVendaConveniencia loja;
            if (!passo([&] { return loja.CancelarCupom(gEmpresa, numero, data, m.cfg.ilha, origemLoja(m)); })) {
                r.aviso(QStringLiteral("Não foi possível cancelar os ítens da conveniencia."), QStringLiteral("Erro de Integridade"));
                Relato::log(QStringLiteral("ERRO Cupom Fiscal: Não foi possível cancelar os ítens da conveniencia=") + n(numero) +
                            QStringLiteral(" Data=") + dataTexto(data));
            }
        }
        if (!t.Confirma()) {
            resposta = false;
            r.falha(QStringLiteral("Não foi possível cancelar o cupom fiscal no sistema."),
                    QStringLiteral("Erro ao cancelar no sistema o ECF:") + n(numero));
        }
    }
    return resposta;
}

}  // namespace

bool CancelamentoCupomFiscal(MotorVenda& m)
{
    Relato r(m);
    const bool manual = m.pol().manual;
    const int ecf = m.cfg.numeroEcf;
    cMovimentoCupomFiscal cupom;
    if (manual) {
        // The screen's coupon: the open one, else the one its closing left in the line record
        // (the header already shows the next coupon's number then).
        int numeroTela = m.cupom.numero;
        QDate dataTela = m.cupom.data;
        if (!m.cupom.aberto() && m.linha().NumeroCupom > 0) {
            numeroTela = int(m.linha().NumeroCupom);
            dataTela = m.linha().Data;
        }
        if (!cupom.LocalizarCupom(gEmpresa, ecf, numeroTela, dataTela)) {
            r.auditoria(QStringLiteral("Não foi possível localizar o ECF:") + n(numeroTela));
            r.aviso(QStringLiteral("Não foi possível localizar o cupom fiscal para cancelar!"));
            return false;
        }
    } else if (!cupom.LocalizarUltimo(gEmpresa, ecf)) {
        r.auditoria(QStringLiteral("Não foi possível localizar o último ECF. lCodigoECF=") + n(ecf));
        r.aviso(QStringLiteral("Não foi possível localizar o último Cupom Fiscal!"));
        return false;
    }
    // From here on number and date come from the record found, which may differ from what the
    // screen's header shows.
    const int numero = int(cupom.NumeroCupom);
    const QDate data = cupom.Data;
    if (cupom.CupomCancelado) {
        r.auditoria(QStringLiteral("Cancelamento abortado. Já está cancelado o ECF:") + n(numero));
        r.aviso(QStringLiteral("Não será possível continuar o cancelamento!\nEste cupom já encontra-se cancelado."), kNegado);
        return false;
    }
    // Read before anything is marked: the query returns only uncancelled lines, so after
    // CancelarCupom there would be none left to reverse.
    const std::vector<cMovimentoCupomFiscal> linhas = linhasDoCupom(m, numero, data);
    // The settled-note test has to stay first: its refusal stops the evaluation before any command
    // reaches the printer, whose cancellation could not be taken back.
    if (RecusaNotaBaixada(m, linhas, r) || !ImpressoraCancelaCupom(m, numero, r)) return false;
    return cancelaNoSistema(m, cupom, linhas, r);
}

QDate DataUltimoCupomDoNumero(const MotorVenda& m, int numero)
{
    // A coupon number can occur on more than one date, so the latest is taken. With no such coupon
    // MAX yields null and the result is an invalid QDate, which callers have to test.
    return gConexao
        ->ExecutaEscalar(QStringLiteral("SELECT MAX(Data) FROM Movimento_Cupom_Fiscal WHERE Empresa = ?"
                                        " AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ?"),
                         {gEmpresa, m.cfg.numeroEcf, numero})
        .toDate();
}

bool CancelaCupomCanceladoNaImpressora(MotorVenda& m, int numero, bool devolveAbastecimentos)
{
    // The latest coupon of this number on this till, while unpaid and not cancelled.
    const QDate data = DataUltimoCupomDoNumero(m, numero);
    cMovimentoCupomFiscal cupom;
    // The checks run left to right: an invalid date prevents the lookup, and the record's fields
    // are read only when it was found.
    const bool vendido = data.isValid() && cupom.LocalizarCupom(gEmpresa, m.cfg.numeroEcf, numero, data) &&
                         !cupom.CupomCancelado && cupom.FormaPagamento == 0;
    Relato r(m);   // told once the transaction is over
    // Without fuellings to return, cancelaNoSistema's own transaction is enough, and no printer
    // command is sent on either path.
    if (!devolveAbastecimentos) return vendido && cancelaNoSistema(m, cupom, linhasDoCupom(m, numero, data), r);
    // The lines and every fuelling the coupon took (one printed on it and cut before its line
    // too) in one transaction, with the mark of the cancellation: a cut leaves all or none.
    kvt::db::Transacao t(*gConexao);
    const std::vector<cMovimentoCupomFiscal> linhas = vendido ? linhasDoCupom(m, numero, data) : std::vector<cMovimentoCupomFiscal>{};
    const bool reverteu = !linhas.empty() && cancelaNoSistema(m, cupom, linhas, r);
    // Lines that existed but could not be cancelled end the work here with t unconfirmed, so the
    // fuellings are not released for a coupon that still counts as sold.
    if (!linhas.empty() && !reverteu) return false;
    // Also runs when the coupon has no lines, which covers a fuelling that was taken before its
    // line was recorded.
    const int devolvidos =
        cMovimentoAbastecimento().VoltarAbastecimentosCupom(gEmpresa, m.cfg.numeroEcf, numero, kvt::clock::today());
    // The pending mark is removed in the same transaction as the reversals. If removing it or the
    // commit fails, the function reports the failure and returns false.
    if (!cFechamentoPendente().ExcluirCancelamento(gEmpresa, m.cfg.numeroEcf, numero) || !t.Confirma()) {
        r.falha(QStringLiteral("Não foi possível cancelar o cupom fiscal no sistema."),
                QStringLiteral("Erro ao cancelar no sistema o ECF:") + n(numero));
        return false;
    }
    if (devolvidos > 0)
        Relato::log(QStringLiteral("Cupom %1 cancelado aberto: %2 abastecimento(s) devolvido(s)").arg(numero).arg(devolvidos));
    // True only when something was undone: a coupon with no lines but one released fuelling gives
    // true, while one with neither gives false even though the commit succeeded.
    return reverteu || devolvidos > 0;
}

// --- The typed-items screen's keys of the product box -----------------------------------------

void movimento_cupom_fiscal::ligaCancelamento()
{
    wiring_->keyDown(txt_produto, [this](int& k, int s) { txt_produto_KeyDown(k, s); });
}

void movimento_cupom_fiscal::txt_produto_KeyDown(int& k, int)
{
    using kvt::shell::vbKeyF10;
    using kvt::shell::vbKeyF12;
    using kvt::shell::vbKeyF8;
    const QString tela = motor_.pol().formulario;
    auto& c = motor_.cupom;
    // Other keys leave k untouched, so they keep their normal effect in the box.
    if (k != vbKeyF8 && k != vbKeyF10 && k != vbKeyF12) return;
    // Zeroing k marks the key as consumed; its value is kept in tecla for the action below.
    const int tecla = std::exchange(k, 0);
    // The code typed in the box is checked first, as leaving the box would check it.
    kvt::shell::leaveByKey(txt_produto, [&] {
        if (tecla == vbKeyF8) {
            // Since ordem is the next item's order, 1 means that nothing has been recorded yet.
            if (c.ordem <= 1) {
                MsgBox(QStringLiteral("Não existe ítem a ser cancelado!"), kvt::ui::vbInformation,
                       QStringLiteral("Operação não aceita."));
                return;
            }
            // gString carries data both ways. The dialog receives ECF, date and coupon number,
            // each followed by "|@|", and leaves the chosen item order as the first field, or an
            // empty string when nothing was chosen.
            gString = n(motor_.cfg.numeroEcf) + QStringLiteral("|@|") + dataTexto(c.data) + QStringLiteral("|@|") +
                      n(c.numero) + QStringLiteral("|@|");
            {
                CancelamentoItemCupom dialogo(this);
                kvt::ui::ShowModal(&dialogo);
            }
            // Empty or non-numeric text becomes 0, which ends the action. The global is cleared
            // right after, so the answer cannot be taken for someone else's.
            const int ordem = gString.isEmpty() ? 0 : RetiraCampoTexto(1, gString).trimmed().toInt();
            gString.clear();
            if (ordem == 0) return;
            // Copied before NovoCupom, which may change the coupon that c refers to; the text
            // shown must be that of the coupon just worked on.
            const int numero = c.numero;
            const QDate data = c.data;
            // Written immediately, not through a Relato, so the attempt is on record before the
            // printer is asked.
            GravaAuditoria(1, tela, kOperacaoCancelamento,
                           QStringLiteral("Inicio. ECF:") + n(numero) + QStringLiteral(" Ordem:") + n(ordem));
            // The result is not tested: on refusal or success alike, the screen is reloaded and
            // the coupon text rebuilt.
            CancelamentoCupomFiscalItem(motor_, ordem);
            motor_.NovoCupom();
            item_.texto.MontaTextoCupom(gEmpresa, motor_.cfg.numeroEcf, numero, data, motor_.cfg.serieEcf);
            txt_cupom_fiscal->setPlainText(item_.texto.texto());
        } else if (tecla == vbKeyF10) {
            // The operator opens the frame to choose the payment (never the at-once closing of a
            // coupon left open).
            if (c.aberto()) MostraFechamentoCupom(true);
        } else if (tecla == vbKeyF12) {
            if (!PermiteCancelarUltimoCupom(motor_)) return;
            // The second button is the default, so a stray Enter answers no.
            if (MsgBox(QStringLiteral("Deseja cancelar o último cupom fiscal?"),
                       kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                       QStringLiteral("Cancela Cupom Fiscal")) != kvt::ui::vbYes)
                return;
            GravaAuditoria(1, tela, kOperacaoCancelamento, QStringLiteral("Inicio. ECF:") + n(c.numero));
            // Unlike the item case, a failed cancellation leaves the screen as it is; only success
            // moves on to a new coupon and asks for the employee again.
            if (!CancelamentoCupomFiscal(motor_)) return;
            const int numero = c.numero;
            const QDate data = c.data;
            motor_.NovoCupom();
            item_.texto.MontaTextoCupom(gEmpresa, motor_.cfg.numeroEcf, numero, data, motor_.cfg.serieEcf);
            txt_cupom_fiscal->setPlainText(item_.texto.texto());
            MostraIdentificacaoFuncionario();
        }
    });
}

}  // namespace kvt::pos
