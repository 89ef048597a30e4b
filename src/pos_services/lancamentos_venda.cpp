/*
 * Posts what a sale line causes beyond its own row: the shift's cash ledger, stock and sub-stock,
 * the fuel register, the product-sale record and the customer's fuel notes, and takes the same
 * postings back. A public call builds a Relato, opens a Transacao, and lets inner helpers write
 * under it; the messages go out once that transaction is closed. For the ledger, especie describes
 * an entry and lancaNoCaixa writes it, while buscaEstorno describes the same entry for
 * estornaNoCaixa to find, so the two descriptions have to change together. Shop sales are turned
 * into coupon lines for the product sales but keep note routines of their own. The functions share
 * the connection, company and user through gConexao, gEmpresa and gUsuario.
 */
#include "pos_services/lancamentos_venda.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAberturaCaixa.h"
#include "records/cBomba.h"
#include "records/cCliente.h"
#include "records/cCombustivel.h"
#include "records/cEstoque.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "records/cVendaTransferidaLubrificante.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"

#include <limits>
#include <optional>
#include <vector>

namespace kvt::pos_services {

namespace {

using kvt::Currency;

// The two titles differ just by the exclamation mark, and callers pick one or the other for each
// message, so merging them changes what the user sees.
const QString kIntegridade = QStringLiteral("Erro de Integridade");
const QString kIntegridadeX = QStringLiteral("Erro de Integridade!");
const QString kSemIntegracao = QStringLiteral("Não será possível integrar com o caixa!");
const QString kSeparador = QStringLiteral("|@|");
// This text does two jobs: it is the posting name looked up in the integration table and the value
// of LancamentoCaixa::tipo that especie tests, so it has to match the stored name exactly.
const QString kLubrificantes = QStringLiteral("VENDA DE LUBRIFICANTES");
const QString kNota = QStringLiteral("NOTA ABASTECIMENTO");
const QString kNotaDesconto = QStringLiteral("NOTA ABASTECIMENTO DESCONTO");
const QString kNotaAcrescimo = QStringLiteral("NOTA ABASTECIMENTO ACRESCIMO");
constexpr int kOperacaoAuditoria = 25;
// Applied both when an entry is written and when it is searched for. If one side used another
// length, a customer name of 60 characters would be stored as its first 50 and never found again.
constexpr int kTamanhoComplemento = 50;

// What one posting tells: messages for the user, audit records and ECF log lines, all kept until
// the posting's transaction is over (an audit row written inside it would go with a rollback, and
// a log that cannot be written is told to the user).
class Relato {
public:
    // Keeps the form name for the audit records and the caller's list; nothing is written until
    // Termina.
    Relato(const ContextoVenda& ctx, Avisos* destino) : tela_(ctx.formulario), destino_(destino) {}
    // Locals are destroyed in reverse order of declaration, so the functions here that open a
    // transaction declare their Relato before it. The Transacao then ends first and this
    // destructor writes afterwards, outside it. Swapping the two declarations would put audit rows
    // inside a transaction that may still be undone.
    ~Relato() { Termina(); }
    // A copy would hold the same pending lines, and both destructors would write them, doubling
    // log, audit and messages.
    Relato(const Relato&) = delete;
    Relato& operator=(const Relato&) = delete;

    void aviso(const QString& texto, const QString& titulo, int estilo = kvt::ui::vbCritical)
    {
        avisos_.push_back({texto, estilo, titulo});
    }
    void auditoria(const QString& texto) { auditorias_ << texto; }
    void log(const QString& texto) { logs_ << texto; }
    // Writes the log lines and audit records and hands the messages on (or shows them).
    void Termina()
    {
        // Each list is emptied by the exchange before its loop starts, so a second call, such as
        // the destructor after an explicit Termina, finds nothing left to write.
        for (const QString& l : std::exchange(logs_, {})) CriaLogCupom(l);
        for (const QString& a : std::exchange(auditorias_, {})) GravaAuditoria(1, tela_, kOperacaoAuditoria, a);
        Avisos a = std::exchange(avisos_, {});
        // With a caller's list the messages are appended behind those already there, keeping the
        // order in which they arose; without one they are shown at once.
        if (destino_)
            destino_->insert(destino_->end(), a.begin(), a.end());
        else
            MostraAvisos(a);
    }

private:
    QString tela_;
    // Borrowed from the caller and written to as late as the destructor, so the list has to
    // outlive this object. Null means that the messages are shown here instead.
    Avisos* destino_;
    Avisos avisos_;
    QStringList auditorias_;
    QStringList logs_;
};

QString numero(int v) { return QString::number(v); }
QString dataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

// The document text of coupon and item: "#######0" and "00" (coupon 1234, item 3: "123403").
QString documentoCupomItem(int cupom, int ordem)
{
    // The order is padded to two digits so that coupon 123, item 4 gives "12304". The reversal
    // rebuilds this text to find a note's entry, so the format is part of the search key.
    return numero(cupom) + QStringLiteral("%1").arg(ordem, 2, 10, QLatin1Char('0'));
}

// Both the writer, preencheEGrava, and the searches go through this cut, which keeps stored and
// searched complements equal.
QString corta(const QString& texto) { return texto.left(kTamanhoComplemento); }

QString nomeCliente(int codigo)
{
    cCliente c;
    // Code zero or less is not looked up at all, and an unknown customer gives an empty name. The
    // result is used as the complement of note entries, both to write the shop's and to find a
    // note for its reversal.
    return codigo > 0 && c.LocalizarCodigo(codigo) ? c.RazaoSocial : QString();
}

// The oils-and-sundries entry is one per shift, island, sub-stock and cash type; on the automation
// screens sub-stock 3 posts under cash type 3.
int tipoCaixaLubrificante(const ContextoVenda& ctx, int subEstoque)
{
    // With ctx.tipoMovimento 1, sub-stock 2 gives 1 and sub-stock 3 gives 3; on the typed-items
    // screen sub-stock 3 gives 1 as well. Posting, reversal and product-sale record all ask here,
    // so they land on the same row.
    return !ctx.manual && subEstoque == 3 ? 3 : ctx.tipoMovimento;
}

QString complementoLubrificantes(const QString& periodo, int ilha, int subEstoque, int tipo)
{
    // This text is what identifies the running entry of a shift: period 2, island 1, sub-stock 3
    // and cash type 3 give "LUBRIFICANTES Per:2 Ilha:1 S.Est:3 T.Mov:3". At 42 characters it fits
    // the 50-character cut. A change in wording or order would leave entries already posted
    // unfindable, and the next sale would start a second total.
    return QStringLiteral("LUBRIFICANTES Per:") + periodo + QStringLiteral(" Ilha:") + numero(ilha) +
           QStringLiteral(" S.Est:") + numero(subEstoque) + QStringLiteral(" T.Mov:") + numero(tipo);
}

// Serialises the postings that read and rewrite the running entries of a posting name: the first
// write of the transaction touches the name's integration row, so a second till posting under the
// same name waits for this one to end (a row lock on PostgreSQL, the write lock on SQLite).
bool travaIntegracao(const QString& nome)
{
    // The row keeps its value; the statement is there for the lock alone. A count of zero rows
    // still passes, and just a negative result is taken as a refusal. It has to run inside the
    // caller's transaction, since the lock is held until that ends.
    return gConexao->ExecutaSQL(QStringLiteral("UPDATE Integracao_Caixa SET Nome = Nome WHERE Empresa = ? AND Nome = ?"),
                                {gEmpresa, nome}) >= 0;
}

// The note amount of a note's unit discount: positive a discount, otherwise a surcharge.
Currency valorDescontoNota(Currency descontoUnitario, Currency quantidade)
{
    // Rounded to cents in the same way on both signs: 0.03 on 10.5 units is 0.315 and becomes
    // 0.32, and -0.03 becomes -0.32. The note total and the discount entry both take their amount
    // from here, so they cannot drift apart by a cent.
    return (descontoUnitario * quantidade).round(2, kvt::Rounding::HalfAwayFromZero);
}

// A note with a customer's unit discount or surcharge holds the total at the pump's price: what
// its entry posts (the coupon's charge) with the discount entry's amount beside it, so that the
// note less its discount is, to the cent, what the customer was charged.
Currency totalNotaComDesconto(Currency cobrado, Currency descontoUnitario, Currency quantidade)
{
    // Charged 216.00 for 40 units with 0.10 off each: 216.00 + 4.00 = 220.00 on the note, and the
    // discount entry of 4.00 brings it back to 216.00. With a surcharge the second term is
    // negative, so the note total falls below the charge.
    return cobrado + valorDescontoNota(descontoUnitario, quantidade);
}

// How one kind of automatic entry is written.
struct Especie {
    QString nome;             // posting name looked up
    bool buscaAntecipada = false;   // missing name told as "Não existe a integração="
    // Stored with the entry. The shop's later updates and deletes of a note entry filter on Origem
    // = 3, so the value set for notes here and in gravaLancamentoNotaLoja must stay the same as in
    // those statements.
    int origem = 0;
    QString chave;
    QString complemento;
    QString documento;
    Currency valor;
    bool invertido = false;   // accounts swapped (a note's surcharge)
    bool acumula = false;     // the running oils-and-sundries entry
    int tipoMovimento = 0;
    // False makes lancaNoCaixa refuse the entry before it looks up any posting name.
    bool conhecida = true;
};

// Turns the request into the full description of one entry, reading no table. The sale line may be
// null; number, order and value then fall back to zero, and the kinds that carry an amount of
// their own take it from `l`.
Especie especie(const ContextoVenda& ctx, const LancamentoCaixa& l)
{
    const cMovimentoCupomFiscal* ln = l.linha;
    const int cupom = ln ? ln->NumeroCupom : 0;
    const int ordem = ln ? ln->Ordem : 0;
    const QString doc = documentoCupomItem(cupom, ordem);
    Especie e;
    e.tipoMovimento = ctx.tipoMovimento;
    e.nome = l.tipo;
    if (l.tipo == QLatin1String("NotaAbastecimento")) {
        e.origem = 3;
        e.complemento = l.nomeCliente;
        e.documento = doc;
        if (l.desconto) {
            // The sign of the rounded amount picks the posting name. With -0.05 on 40 units, v is
            // -2.00: the surcharge name, a value of 2.00 and swapped accounts, so the ledger never
            // gets a negative amount from here. An amount that rounds to zero (0.001 on 1 unit)
            // falls on the surcharge side, and ExcluiNotaAbastecimento makes the same test when it
            // picks the name to reverse.
            const Currency v = valorDescontoNota(l.descontoUnitarioNota, l.quantidadeNota);
            e.nome = v > Currency() ? kNotaDesconto : kNotaAcrescimo;
            e.valor = v > Currency() ? v : -v;
            e.invertido = !(v > Currency());
        } else {
            e.nome = kNota;
            e.valor = ln ? ln->ValorTotal : Currency();
            // The customer named in the request wins over the one on the line:
            // IncluiNotaAbastecimento charges the customer it was given, who need not be the one
            // the coupon line holds.
            const int cliente = l.codigoCliente > 0 ? l.codigoCliente : (ln ? ln->CodigoCliente : 0);
            e.chave = chave_pista::NotaAbastecimento(cliente, ln ? ln->CodigoProduto : 0, ordem);
        }
    } else if (l.tipo == kLubrificantes) {
        e.buscaAntecipada = true;
        e.origem = 1;
        e.acumula = true;
        // Replaces the context's cash type set above, and must be settled before the complement is
        // built, which carries the type in its text.
        e.tipoMovimento = tipoCaixaLubrificante(ctx, l.subEstoque);
        e.complemento = complementoLubrificantes(ln ? ln->Periodo.trimmed() : QString(), ctx.ilha, l.subEstoque,
                                                 e.tipoMovimento);
        e.chave = QStringLiteral("LUBRI") + kSeparador + numero(l.subEstoque) + kSeparador;
        e.valor = ln ? ln->ValorTotal : Currency();
    } else if (l.tipo == QLatin1String("CartaoCredito")) {
        // Each card has a posting name of its own, "CARTAO " followed by the card's name, so a
        // card without such a row in the integration table is refused by lancaNoCaixa.
        e.nome = QStringLiteral("CARTAO ") + l.nomeCartao;
        e.origem = 2;
        e.valor = l.valorCartao;
        // The due date in the complement counts from the coupon's date, or from the request's date
        // when there is no line: a card with 30 days shows the sale's date plus 30.
        const QDate dataCupom = ln ? ln->Data : l.data;
        e.complemento = QStringLiteral("P/ ") + dataTexto(dataCupom.addDays(l.diasVencimentoCartao)) +
                        QStringLiteral(" TM:") + numero(ctx.tipoMovimento) + QStringLiteral(" P:") +
                        (ln ? ln->Periodo.trimmed() : numero(l.periodo));
        e.chave = chave_pista::Cartao(l.codigoCartao, l.numeroCartao);
        e.documento = doc;
    } else if (ctx.manual) {
        // The order of the tests matters. A kind tested above this branch is open to the
        // typed-items screen, while those below are reached only when ctx.manual is false, so a
        // new kind has to go on the right side of it.
        e.conhecida = false;   // the typed-items screen posts only the three kinds above
    } else if (l.tipo == QLatin1String("DESCONTO AUTORIZADO")) {
        e.buscaAntecipada = true;
        e.origem = 23;
        e.valor = l.valor;
        e.complemento = l.complementoCaixa;
        e.chave = QStringLiteral("DESC.ABAST") + kSeparador + l.complementoDadosInterno;
    } else if (l.tipo == QLatin1String("DescontoCartaoFidelidade") || l.tipo == QLatin1String("DescontoCartaoCorreios")) {
        const bool fidelidade = l.tipo == QLatin1String("DescontoCartaoFidelidade");
        e.nome = fidelidade ? QStringLiteral("DESCONTO CARTÃO FIDELIDADE") : QStringLiteral("DESCONTO CARTÃO CORREIOS");
        e.origem = fidelidade ? 31 : 32;
        e.valor = l.valor;
        e.complemento = l.complementoCaixa;
        e.chave = (fidelidade ? QStringLiteral("C.FID") : QStringLiteral("C.CORREIOS")) + kSeparador;
        e.documento = doc;
    } else if (l.tipo == QLatin1String("DINHEIRO") || l.tipo == QLatin1String("CHEQUE A VISTA")) {
        const bool dinheiro = l.tipo == QLatin1String("DINHEIRO");
        e.origem = dinheiro ? 8 : 13;
        e.valor = l.valor;
        e.complemento = l.complementoCaixa;
        e.chave = QStringLiteral("CX.PISTA DIV.") + kSeparador;
        // Cash has no document, while a cheque is filed under its number.
        e.documento = dinheiro ? QString() : l.numeroCheque;
    } else {
        // Any other kind goes in under its own text as the posting name, with origin 0 and neither
        // key nor document. The integration lookup in lancaNoCaixa then decides whether it can be
        // posted.
        e.valor = l.valor;
        e.complemento = l.complementoCaixa;
    }
    // A discount entry carries no key, save the two card discounts, which are found by theirs.
    if (l.desconto && l.tipo != QLatin1String("DescontoCartaoFidelidade") &&
        l.tipo != QLatin1String("DescontoCartaoCorreios"))
        e.chave.clear();
    return e;
}

// Declared ahead because lancaNoCaixa calls it before its body appears.
bool preencheEGrava(cMovimentoCaixaPista& m, const Especie& e, const cIntegracaoCaixa& integracao,
                    const ContextoVenda& ctx, int periodo);

// Writes the entry inside the open transaction; its number, 0 when it was not written (told).
int lancaNoCaixa(const ContextoVenda& ctx, const LancamentoCaixa& l, Relato& r)
{
    // The caller owns the transaction and must cancel it on 0, because part of the work may
    // already be written by then: in the accumulating case the new entry exists before the old one
    // is deleted.
    const Especie e = especie(ctx, l);
    cIntegracaoCaixa integracao;
    if (!e.conhecida) {
        r.aviso(kSemIntegracao, kIntegridade, kvt::ui::vbOKOnly);
        return 0;
    }
    // The integration row supplies the accounts and the standard posting code, so without it there
    // is nothing to write. buscaAntecipada just changes the wording the user gets.
    if (!integracao.LocalizarCodigo(gEmpresa, e.nome)) {
        if (e.buscaAntecipada)
            r.aviso(QStringLiteral("Não existe a integração=") + e.nome + QStringLiteral("."),
                    QStringLiteral("Registro Inexistente"), kvt::ui::vbOKOnly);
        else
            r.aviso(kSemIntegracao, kIntegridade, kvt::ui::vbOKOnly);
        return 0;
    }
    // The request's own date comes first, then the line's. With neither, the date stays invalid.
    const QDate data = l.data.isValid() ? l.data : (l.linha ? l.linha->Data : QDate());
    // On the typed-items screen the period is the line's text turned into a number, whatever the
    // request says; elsewhere the request's number is used. Text that is not a number gives 0.
    const int periodo = ctx.manual && l.linha ? l.linha->Periodo.trimmed().toInt() : l.periodo;

    cMovimentoCaixaPista m;
    m.Empresa = gEmpresa;
    m.Data = data;
    // A starting value; the number handed back to callers is read from `m` after Incluir.
    m.NumeroMovimento = 1;
    m.Valor = e.valor;
    if (e.acumula) {
        // Must come before the search below. If two tills both read a running total of 100.00 and
        // then posted 20.00 and 30.00, one sale would be lost; with the lock the second reads the
        // first one's total and ends at 150.00.
        if (!travaIntegracao(e.nome)) return 0;
        cMovimentoCaixaPista anterior;
        // Cut before the search, because the stored complement was cut when it was written.
        const QString comp = corta(e.complemento);
        // With the forecourt cash kept per operator, the search also names the user, so each
        // operator builds a running total of their own in the shift. The typed-items screen and
        // the shared cash use one total for the island.
        const bool achou =
            ctx.caixaPistaIndividual && !ctx.manual
                ? anterior.LocalizarComplementoTipo(gEmpresa, data, periodo, ctx.ilha, comp,
                                                    integracao.NumeroContaCredito, QStringLiteral("C"), gUsuario)
                : anterior.LocalizarComplemento(gEmpresa, data, periodo, ctx.ilha, comp, integracao.NumeroContaCredito,
                                                QStringLiteral("C"));
        // A total of 100.00 found and a sale of 25.50 give a new entry of 125.50. The first sale
        // of the shift finds nothing and posts its own value.
        if (achou) m.Valor = anterior.Valor + e.valor;
        if (!preencheEGrava(m, e, integracao, ctx, periodo)) return 0;
        // The new entry holds the running total under a new number and the old one goes; when the
        // old one cannot be deleted the caller undoes both, so the shift never holds the two.
        if (achou && !anterior.Excluir(gEmpresa, anterior.Data, anterior.NumeroMovimento)) {
            r.aviso(QStringLiteral("Não foi possível excluir o movimento caixa!"), kIntegridade, kvt::ui::vbOKOnly);
            return 0;
        }
        return m.NumeroMovimento;
    }
    return preencheEGrava(m, e, integracao, ctx, periodo) ? m.NumeroMovimento : 0;
}

// Fills the part common to the entries and inserts it. Company, date and value must already be set
// in `m`, since they are not touched here. True means inserted, and `m` then holds the entry's
// number.
bool preencheEGrava(cMovimentoCaixaPista& m, const Especie& e, const cIntegracaoCaixa& integracao,
                    const ContextoVenda& ctx, int periodo)
{
    m.NumeroDocumento = e.documento;
    m.CodigoLancamentoPadrao = integracao.CodigoLancamentoPadrao;
    m.Complemento = corta(e.complemento);
    // For a surcharge the two accounts of the posting name change places. buscaEstorno counts on
    // this when it looks for the name's debit account on the credit side.
    m.NumeroContaDebito = e.invertido ? integracao.NumeroContaCredito : integracao.NumeroContaDebito;
    m.NumeroContaCredito = e.invertido ? integracao.NumeroContaDebito : integracao.NumeroContaCredito;
    m.TipoMovimento = e.tipoMovimento;
    m.CodigoUsuario = gUsuario;
    m.Periodo = periodo;
    m.NumeroIlha = ctx.ilha;
    m.CodigoEcf = ctx.codigoEcf;
    m.Chave = e.chave;
    m.Origem = e.origem;
    m.DataDigitacao = kvt::clock::today();
    m.HoraDigitacao = kvt::clock::time();
    // Left empty on insertion; the statements that later lower or raise an entry's value fill
    // them.
    m.DataAlteracao = QDate();
    m.HoraAlteracao = QTime();
    return m.Incluir();
}

// What the reversal searches for a posting name.
struct BuscaEstorno {
    // Stays false for names buscaEstorno does not handle, which makes estornaNoCaixa stop before
    // it touches the ledger.
    bool conhecida = false;
    bool lubrificantes = false;
    QString complemento;
    QString documento;
    bool debito = true;        // the name's debit account (else its credit account) ...
    QString lado;              // ... on this side of the entry
    QString familia;           // "de produto", "de Notas", "de Notas Desc."
};

// Rebuilds from the sale line what the posting wrote: complement, document and the account with
// its side. Whatever changes in especie for these names has to change here too, or old and new
// entries are no longer found.
BuscaEstorno buscaEstorno(const ContextoVenda& ctx, const cMovimentoCupomFiscal& ln, const QString& nome)
{
    BuscaEstorno b;
    if (nome == kLubrificantes) {
        b.conhecida = b.lubrificantes = true;
        b.complemento = complementoLubrificantes(ln.Periodo.trimmed(), ctx.ilha, ln.TipoSubEstoque,
                                                 tipoCaixaLubrificante(ctx, ln.TipoSubEstoque));
        // The running entry is looked up by the credit account on the credit side, as lancaNoCaixa
        // does when it searches for the total to add to.
        b.debito = false;
        b.lado = QStringLiteral("C");
        b.familia = QStringLiteral("de produto");
    } else if (nome == kNota || nome == kNotaDesconto || nome == kNotaAcrescimo) {
        b.conhecida = true;
        b.complemento = nomeCliente(ln.CodigoCliente);
        b.documento = documentoCupomItem(ln.NumeroCupom, ln.Ordem);
        // A surcharge was written with its accounts swapped, so the name's debit account stands on
        // the credit side; notes and discounts hold it on the debit side.
        b.lado = nome == kNotaAcrescimo ? QStringLiteral("C") : QStringLiteral("D");
        b.familia = nome == kNota ? QStringLiteral("de Notas") : QStringLiteral("de Notas Desc.");
    }
    // Entries are written with the complement cut to its first 50 characters.
    b.complemento = corta(b.complemento);
    return b;
}

// The reversal inside the open transaction; false leaves the ledger as it was (told).
bool estornaNoCaixa(const ContextoVenda& ctx, const cMovimentoCupomFiscal& ln, const QString& nome, Relato& r)
{
    // Works inside the caller's transaction. Oils and sundries are one shared total, so the line's
    // value is taken out of it; a note has an entry to itself, which is deleted whole.
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, nome)) {
        // The shop and the other screens differ here in wording alone; both refuse the reversal.
        if (ctx.loja) {
            r.aviso(QStringLiteral("Não foi possível localiar a integracao:") + nome, kIntegridadeX);
            r.auditoria(QStringLiteral("Não será integrado no caixa o extorno de produto no caixa."));
            return false;
        }
        r.aviso(QStringLiteral("Não existe a integração=") + nome + QStringLiteral("."),
                QStringLiteral("Registro Inexistente"));
        r.auditoria(QStringLiteral("Não será integrado no caixa o extorno de:") + nome);
        return false;
    }
    BuscaEstorno b = buscaEstorno(ctx, ln, nome);
    // The shop names the oils entry without its family.
    if (ctx.loja && b.lubrificantes) b.familia.clear();
    const QString especial =
        b.familia.isEmpty() ? QStringLiteral("registro especial") : QStringLiteral("registro especial ") + b.familia;
    if (!b.conhecida) return false;
    const int periodo = ln.Periodo.trimmed().toInt();
    // The account to search by comes from the integration row as it stands now, on the side
    // buscaEstorno chose.
    const QString conta = b.debito ? integracao.NumeroContaDebito : integracao.NumeroContaCredito;
    const QString periodoIlha = QStringLiteral("Data:") + dataTexto(ln.Data) + QStringLiteral(" Per:") + numero(periodo) +
                                QStringLiteral(" Ilha:") + numero(ctx.ilha);
    const QString lugar = b.lubrificantes ? QStringLiteral(" Credito")
                                          : QStringLiteral(" Debito. N.Doc:") + b.documento;

    if (b.lubrificantes) {
        if (!ctx.manual && !ctx.loja) r.log(QStringLiteral("Teste ExcluiMovimentoCaixa: xComplemento:") + b.complemento);
        // Taken before the entry is read, because the value read decides below between lowering
        // and deleting. Without the lock, a sale of 20.00 posted by another till after the read
        // could be deleted along with an entry that looked used up. A posting also replaces the
        // entry under a new number, so the number read would no longer exist.
        if (!travaIntegracao(nome)) return false;
    }
    // Filled by whichever search below succeeds. For a note, the entry of this till's ECF is tried
    // first; one with ECF 0 is accepted just when SemEcfSaoDoCupom shows that no other till has a
    // coupon of that number on the day.
    cMovimentoCaixaPista m;
    // With the forecourt cash kept per operator the oils entry taken back is the one the operator
    // posted to; a note's entries are those of this till (its coupon and item name the document,
    // and another till of the island may have sold a coupon of the same number).
    const bool achou =
        b.lubrificantes
            ? (ctx.caixaPistaIndividual && !ctx.manual
                   ? m.LocalizarComplementoTipo(gEmpresa, ln.Data, periodo, ctx.ilha, b.complemento, conta, b.lado,
                                                gUsuario)
                   : m.LocalizarComplemento(gEmpresa, ln.Data, periodo, ctx.ilha, b.complemento, conta, b.lado))
            : m.LocalizarDocumento(gEmpresa, ln.Data, periodo, ctx.ilha, b.complemento, b.documento, conta, b.lado,
                                   ctx.codigoEcf) ||
                  (SemEcfSaoDoCupom(ctx, ln) &&
                   m.LocalizarDocumento(gEmpresa, ln.Data, periodo, ctx.ilha, b.complemento, b.documento, conta, b.lado, 0));
    const QString localizar = b.familia == QLatin1String("de Notas Desc.")
                                  ? QStringLiteral("Não foi possível localizar registro especial de Notas Desc.no caixa.")
                                  : QStringLiteral("Não foi possível localizar ") + especial + QStringLiteral(" no caixa.");
    // The context may allow the oils entry to be missing. It then counts as reversed, and the
    // caller goes on to the product-sale record. Note entries get no such leave.
    if (!achou && b.lubrificantes && ctx.semLancamentoSegue) return true;
    // The user gets one short message, while the audit trail gets the date, period, island,
    // complement and account that were searched.
    if (!achou) {
        r.aviso(QStringLiteral("Não foi possível localiar registro especial no caixa."), kIntegridadeX);
        r.auditoria(localizar);
        r.auditoria(periodoIlha + lugar);
        r.auditoria(QStringLiteral("Comp:") + b.complemento + QStringLiteral(" Conta:") + conta);
        return false;
    }
    const QString numeroMov = QStringLiteral("Data:") + dataTexto(ln.Data) + QStringLiteral(" Numero Mov:") +
                              numero(m.NumeroMovimento);
    if (b.lubrificantes) {
        // An entry of 125.50 less a line of 25.50 leaves 100.00, so it is lowered; an entry of
        // 25.50 leaves zero and is deleted, so that no empty total remains in the shift.
        const Currency resto = m.Valor - ln.ValorTotal;
        if (resto != Currency()) {
            // The running total lowered in one statement, so a sale another till posts meanwhile stays.
            const int n = gConexao->ExecutaSQL(
                QStringLiteral("UPDATE MovimentoCaixaPista SET Valor = Valor - ?, [Data da Alteracao] = ?,"
                               " [Hora da Alteracao] = ? WHERE Empresa = ? AND Data = ? AND [Numero do Movimento] = ?"),
                {ln.ValorTotal, kvt::clock::today(), kvt::clock::time(), gEmpresa, m.Data, m.NumeroMovimento});
            // Zero rows changed counts as a failure like an error does: the entry found above is
            // no longer there, and the caller has to undo the whole reversal.
            if (n > 0) return true;
            const QString falha = QStringLiteral("Não foi possível alterar ") + especial + QStringLiteral(" no caixa.");
            r.aviso(falha, kIntegridadeX);
            r.auditoria(falha);
            r.auditoria(numeroMov);
            return false;
        }
        if (m.Excluir(gEmpresa, m.Data, m.NumeroMovimento)) return true;
        const QString falha = QStringLiteral("Não foi possível excluir ") + especial + QStringLiteral(" no caixa.");
        r.aviso(falha, kIntegridadeX);
        r.auditoria(falha);
        r.auditoria(numeroMov);
        return false;
    }
    // A note's entry belongs to one coupon item, so nothing of another sale is lost by removing it
    // whole.
    if (m.Excluir(gEmpresa, m.Data, m.NumeroMovimento)) return true;
    const QString excluir = nome == kNota ? QStringLiteral("Não foi possível excluir registro especial de Notas no caixa.")
                                          : QStringLiteral("Não foi possível excluir registro especial de Notas Desc. no caixa.");
    r.aviso(excluir, kIntegridadeX);
    r.auditoria(excluir);
    r.auditoria(numeroMov);
    return false;
}

// Ends a posting: committed when everything was written, else undone.
bool termina(kvt::db::Transacao& t, bool ok)
{
    // A commit that fails also ends in a cancel and false. Callers keep their own `ok` to tell the
    // two apart: `ok` true with a false result means the writing went well but the commit did not,
    // and so nobody has told the user yet.
    if (ok && t.Confirma()) return true;
    t.Cancela();
    return false;
}

QString caudaEstoque(int produto, Currency quantidade, int subEstoque)
{
    return QStringLiteral(" Produto=") + numero(produto) + QStringLiteral(" Quantidade=") + Format(quantidade) +
           QStringLiteral(" SubEst=") + numero(subEstoque);
}

// The stock and the sub-stock through the one stock mover, inside the sale's transaction (a
// sub-stock the product has no row of yet is made), both or neither.
bool atualizaEstoque(const ContextoVenda& ctx, int produto, Currency quantidade, int subEstoque, bool adiciona,
                     Avisos* avisos)
{
    // Moves stock and sub-stock through MovimentaEstoque under one transaction, then turns the
    // outcome into one log line and one message. `adiciona` sets both the sign of the movement and
    // the routine named in the log.
    Relato r(ctx, avisos);
    const QString rotina = adiciona ? QStringLiteral("AdicionaEstoque") : QStringLiteral("SubtraiEstoque");
    const QString cauda = caudaEstoque(produto, quantidade, subEstoque);
    kvt::db::Transacao t(*gConexao);
    MovimentoEstoque m;
    m.empresa = gEmpresa;
    m.produto = produto;
    // The quantity comes in as a positive amount; a sale of 3 becomes a movement of -3, and its
    // cancellation one of 3.
    m.quantidade = adiciona ? quantidade : -quantidade;
    m.subEstoque = subEstoque;
    // A transaction that did not open is treated as a refused stock change, so nothing is moved
    // outside of one.
    const EfeitoEstoque efeito = t.aberta() ? MovimentaEstoque(m) : EfeitoEstoque::EstoqueRecusado;
    // If the movement succeeds but the commit fails, `efeito` is still Movido and control goes on
    // to the switch.
    if (efeito == EfeitoEstoque::Movido && termina(t, true)) return true;
    t.Cancela();
    switch (efeito) {
    case EfeitoEstoque::SemEstoque:
        r.log(QStringLiteral("Erro ") + rotina + QStringLiteral(":Estoque não cadastrado.") + cauda);
        r.aviso(QStringLiteral("Estoque não cadastrado."), QStringLiteral("Erro de Verificação!"));
        break;
    case EfeitoEstoque::EstoqueRecusado:
        r.log(QStringLiteral("Erro ") + rotina + QStringLiteral(":Estoque não alterado.") + cauda);
        r.aviso(QStringLiteral("Não foi possível alterar o estoque!"), kIntegridadeX);
        break;
    case EfeitoEstoque::SubEstoqueRecusado:
    // Movido gets here only after a failed commit; it shares the sub-stock message, as both moves
    // were undone.
    case EfeitoEstoque::Movido:
        r.log(QStringLiteral("Erro ") + rotina + QStringLiteral(":Sub-Estoque não alterado.") + cauda);
        r.aviso(ctx.loja ? QStringLiteral("Não foi possível alterar o Sub-Estoque!")
                         : QStringLiteral("Não foi possível alterar o sub-estoque!"),
                kIntegridadeX);
        break;
    }
    return false;
}

}  // namespace

void MostraAvisos(const Avisos& avisos)
{
    for (const Aviso& a : avisos) kvt::ui::MsgBox(a.texto, a.estilo, a.titulo);
}

int IncluiMovimentoCaixa(const ContextoVenda& ctx, const LancamentoCaixa& l, Avisos* avisos)
{
    Relato r(ctx, avisos);
    kvt::db::Transacao t(*gConexao);
    // Zero from lancaNoCaixa makes termina cancel, and a failed commit turns a number already
    // given into 0. The caller therefore never receives the number of an entry that was undone.
    const int n = lancaNoCaixa(ctx, l, r);
    return termina(t, n > 0) ? n : 0;
}

bool ExcluiMovimentoCaixa(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, const QString& nomeLancamento,
                          Avisos* avisos)
{
    Relato r(ctx, avisos);
    kvt::db::Transacao t(*gConexao);
    // False covers both a reversal that was refused and a commit that failed; in both the
    // transaction is cancelled.
    return termina(t, estornaNoCaixa(ctx, linha, nomeLancamento, r));
}

bool SubtraiEstoque(const ContextoVenda& ctx, int produto, Currency quantidade, int subEstoque, Avisos* avisos)
{
    // The quantity is passed as sold, positive; atualizaEstoque turns the sign.
    return atualizaEstoque(ctx, produto, quantidade, subEstoque, false, avisos);
}

bool AdicionaEstoque(const ContextoVenda& ctx, int produto, Currency quantidade, int subEstoque, Avisos* avisos)
{
    return atualizaEstoque(ctx, produto, quantidade, subEstoque, true, avisos);
}

namespace {

// The fuel register of the product's fuel moved by the quantity (negative: lowered).
bool moveEstoqueCombustivel(const ContextoVenda& ctx, int produto, Currency quantidade, Avisos* avisos)
{
    // Opens no transaction of its own: it is a single statement, and it takes part in whatever
    // transaction the caller has open.
    Relato r(ctx, avisos);
    cBomba bomba;
    const QString codigo = bomba.BuscaTipoCombustivel(gEmpresa, produto);
    cCombustivel combustivel;
    // A product with no fuel code, or whose code has no fuel record, has no register to move. That
    // is a success, so callers may send any product here.
    if (codigo.isEmpty() || !combustivel.LocalizarCodigo(gEmpresa, codigo)) return true;
    // One statement, so two tills selling the same fuel never lose a sale.
    const int n = gConexao->ExecutaSQL(
        QStringLiteral("UPDATE Combustivel SET Quantidade = Quantidade + ? WHERE Empresa = ? AND Codigo = ?"),
        {quantidade, gEmpresa, codigo});
    if (n > 0) return true;
    r.aviso(QStringLiteral("Não foi possível alterar registro de combustível!"), kIntegridadeX);
    return false;
}

}  // namespace

bool SubtraiEstoqueCombustivel(const ContextoVenda& ctx, int produto, Currency quantidade, Avisos* avisos)
{
    // The sign is turned here: selling 40 units adds -40 to the register, and the cancellation
    // adds 40.
    return moveEstoqueCombustivel(ctx, produto, -quantidade, avisos);
}

bool AdicionaEstoqueCombustivel(const ContextoVenda& ctx, int produto, Currency quantidade, Avisos* avisos)
{
    return moveEstoqueCombustivel(ctx, produto, quantidade, avisos);
}

// Copies a coupon line into the shop-sale table. The tax rate, group and cost price are not on the
// line and come from the product, so a product that cannot be found stops the copy before anything
// is written.
bool GravaVendaConveniencia(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha)
{
    cProduto produto;
    if (!produto.LocalizarCodigo(linha.CodigoProduto)) return false;
    cMovimentoVendaConveniencia v;
    v.Empresa = linha.Empresa;
    v.NumeroCupom = linha.NumeroCupom;
    v.Ordem = linha.Ordem;
    v.Data = linha.Data;
    v.Hora = linha.Hora;
    v.DataCupom = linha.DataCupom;
    v.Periodo = linha.Periodo;
    v.TipoMovimento = linha.TipoMovimento;
    v.CodigoProduto = linha.CodigoProduto;
    v.ValorUnitario = linha.ValorUnitario;
    v.Quantidade = linha.Quantidade;
    v.ValorTotal = linha.ValorTotal;
    v.FormaPagamento = linha.FormaPagamento;
    v.ValorRecebido = linha.ValorRecebido;
    v.Operador = linha.Operador;
    v.CupomCancelado = linha.CupomCancelado;
    v.ItemCancelado = linha.ItemCancelado;
    v.CodigoCliente = linha.CodigoCliente;
    // Taken from the product now and stored with the sale, so later changes to the product do not
    // alter what this sale recorded.
    v.CodigoAliquota = produto.CodigoAliquota;
    v.CodigoGrupo = produto.CodigoGrupo;
    v.ValorDesconto = Currency();
    v.NumeroJustificativa = 0;
    // The till is written as "ECF" and two digits, so ECF 3 gives "ECF03". The shop's queries use
    // the origin, with coupon number, date and island, to pick out one sale.
    v.OrigemVenda = QStringLiteral("ECF%1").arg(ctx.codigoEcf, 2, 10, QLatin1Char('0'));
    v.Ilha = ctx.ilha;
    v.PrecoCusto = produto.PrecoCusto;
    return v.Incluir();
}

namespace {

// The product-sale record's share of the line booked apart (negative: taken back): the sale's own
// line moved the stock, so the stock processing counts it there and not among the sundry sales.
bool reservaVendaProduto(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, Currency quantidade, Currency total)
{
    // Date, period, origin, sub-stock, employee and product name the row; Acumula then adds the
    // two amounts. A reversal has to send the same values with the signs turned, or it would lower
    // another row.
    cVendaTransferidaLubrificante v;
    v.Empresa = gEmpresa;
    v.Data = linha.Data;
    v.Periodo = linha.Periodo.trimmed().toInt();
    // Shop and till are booked under separate origins, so that a product sold at both in one shift
    // keeps two shares.
    v.Origem = ctx.loja ? OrigemVendaLoja : OrigemVendaCaixa;
    v.SubEstoque = linha.TipoSubEstoque;
    v.CodigoFuncionario = linha.Operador;
    v.CodigoProduto = linha.CodigoProduto;
    return v.Acumula(quantidade, total);
}

// The line into the shift's oils-and-sundries entry and the product-sale record: `total` and
// `valorVenda` the amounts posted, `custo` the cost price kept by the line (none: the product's).
bool lancaVendaProduto(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, Currency total, Currency valorVenda,
                       std::optional<Currency> custo, Avisos* avisos)
{
    // Three records move together under one transaction: the cash entry, the product's row of the
    // shift and the reserved share. When one fails, none is kept.
    Relato r(ctx, avisos);
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kLubrificantes)) {
        r.aviso(kSemIntegracao, kIntegridadeX);
        return false;
    }
    kvt::db::Transacao t(*gConexao);
    LancamentoCaixa l;
    l.data = linha.Data;
    l.periodo = linha.Periodo.trimmed().toInt();
    l.tipo = kLubrificantes;
    // Points at the caller's line, which is read only during this call.
    l.linha = &linha;
    l.subEstoque = linha.TipoSubEstoque;
    // The cash entry goes first on purpose: it takes the posting name's lock, which also covers
    // the update-or-insert below. With the order turned, two tills could both find no row for the
    // product and both insert one.
    if (lancaNoCaixa(ctx, l, r) <= 0) {
        t.Cancela();
        r.aviso(QStringLiteral("Não foi possível integrar no caixa!"), kIntegridadeX);
        return false;
    }
    cMovimentoLubrificante v;
    v.Empresa = gEmpresa;
    v.Data = linha.Data;
    v.Periodo = linha.Periodo.trimmed().toInt();
    v.NumeroIlha = ctx.ilha;
    // The same function that fixed the cash type of the entry, so the product's row and the cash
    // entry stay under one type; SubtraiVendaProduto searches by it again.
    v.TipoMovimento = tipoCaixaLubrificante(ctx, linha.TipoSubEstoque);
    v.CodigoTipoSubEstoque = linha.TipoSubEstoque;
    v.CodigoProduto2 = linha.CodigoProduto;
    v.CodigoFuncionario = linha.Operador;
    // The product's running row grows in one statement; under the posting name's lock taken by the
    // cash entry, the first sale of the shift inserts it.
    const int n = v.Acumula(linha.Quantidade, total);
    // Three outcomes: above zero the row existed and grew, zero means there is no row yet and it
    // is inserted below, and a negative count is an error.
    bool ok = n > 0;
    if (n == 0) {
        cProduto produto;
        // The optional tells a kept cost of zero from no cost at all: a shop line with cost 0.00
        // stores 0.00, while a coupon line brings none and takes the product's current cost, or
        // zero if the product is not found.
        v.ValorCusto = custo ? *custo : produto.LocalizarCodigo(linha.CodigoProduto) ? produto.PrecoCusto : Currency();
        // Cost and sale price are set by the sale that creates the row; later sales of the shift
        // add just quantity and total.
        v.ValorVenda = valorVenda;
        v.Quantidade = linha.Quantidade;
        v.ValorTotal = total;
        v.OrdemDigitacao = 1;
        ok = v.Incluir();
        if (!ok) r.aviso(QStringLiteral("Não foi possível incluir Venda de Produtos"), kIntegridadeX);
    } else if (n < 0) {
        r.aviso(QStringLiteral("Não foi possível alterar o registro Venda Produto!"), kIntegridadeX);
    }
    if (ok && !reservaVendaProduto(ctx, linha, linha.Quantidade, total)) {
        ok = false;
        r.aviso(QStringLiteral("Não foi possível alterar o registro Venda Produto!"), kIntegridadeX);
    }
    if (termina(t, ok)) return true;
    // Everything was written but the commit failed, and no message has been given yet; the other
    // failures were told where they happened.
    if (ok) r.aviso(QStringLiteral("Não foi possível integrar no caixa!"), kIntegridadeX);
    return false;
}

}  // namespace

// On the typed-items screen the price kept in the record is the typed unit price, unless it is
// zero; elsewhere it is the line's. No cost is passed, so a new row takes the product's.
bool AdicionaVendaProduto(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, const ItemDigitado& item,
                          Avisos* avisos)
{
    // The record takes what the line took, as its cash entry does: a cancellation takes the line's
    // total back out of both, so the kept total without discount would leave the discount behind.
    const Currency venda = ctx.manual && item.valorUnitario != Currency() ? item.valorUnitario : linha.ValorUnitario;
    return lancaVendaProduto(ctx, linha, linha.ValorTotal, venda, std::nullopt, avisos);
}

// Takes a sale out of the cash entry, the product's row and the reserved share, in the order in
// which lancaVendaProduto wrote them. The values come from the line alone, so the caller must pass
// the amounts that were posted.
bool SubtraiVendaProduto(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, Avisos* avisos)
{
    Relato r(ctx, avisos);
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kLubrificantes)) {
        r.aviso(kSemIntegracao, kIntegridadeX);
        r.auditoria(QStringLiteral("Não será integrado no caixa o extorno de produto."));
        return false;
    }
    kvt::db::Transacao t(*gConexao);
    // First because it takes the posting name's lock, under which the product's row is then read
    // and lowered. A refusal here ends the work before that row is touched.
    if (!estornaNoCaixa(ctx, linha, kLubrificantes, r)) {
        t.Cancela();
        r.auditoria(QStringLiteral("Não foi possível estornar venda de produto no caixa."));
        r.aviso(QStringLiteral("Não foi possível estornar no caixa!"), kIntegridadeX);
        return false;
    }
    cMovimentoLubrificante v;
    const int periodo = linha.Periodo.trimmed().toInt();
    const int tipo = tipoCaixaLubrificante(ctx, linha.TipoSubEstoque);
    // The key has to be the one lancaVendaProduto wrote, operator included: the same product sold
    // by two employees in a shift has two rows.
    const bool achou = v.LocalizarCodigo(gEmpresa, linha.Data, periodo, ctx.ilha, tipo, linha.TipoSubEstoque,
                                         linha.CodigoProduto, linha.Operador);
    // An empty `falha` means that no step has failed. Each `else if` below does its work inside
    // its condition, so the steps run in order and stop at the first that fails. A negative
    // ExcluiZerado is a failure, while zero rows is not, since a row with sales left stays.
    QString falha, auditoria, log;
    if (!achou) {
        falha = QStringLiteral("Não foi possível localizar venda de produtos.");
        auditoria = QStringLiteral("Não localizou venda de produto:");
    } else if (v.Acumula(-linha.Quantidade, -linha.ValorTotal) <= 0) {
        falha = QStringLiteral("Não foi possível alterar venda de produtos.");
        auditoria = QStringLiteral("Não alterou venda de produto:");
    } else if (v.ExcluiZerado() < 0) {
        falha = QStringLiteral("Não foi possível excluir venda de produtos.");
        auditoria = QStringLiteral("Não excluiu venda de produto:");
    } else if (!reservaVendaProduto(ctx, linha, -linha.Quantidade, -linha.ValorTotal)) {
        falha = QStringLiteral("Não foi possível alterar venda de produtos.");
        auditoria = QStringLiteral("Não alterou venda de produto:");
    }
    // The commit is tried only when every step went well. If it fails, `falha` is still empty and
    // the general text below is used, so the user is told in this case too.
    if (falha.isEmpty() && termina(t, true)) return true;
    t.Cancela();
    if (falha.isEmpty()) {
        falha = QStringLiteral("Não foi possível alterar venda de produtos.");
        auditoria = QStringLiteral("Não alterou venda de produto:");
    }
    const QString produto = numero(linha.CodigoProduto);
    r.aviso(falha, kIntegridadeX);
    r.auditoria(auditoria + produto);
    // The shop's line gives the movement type as text from the sale; the line built further down
    // gives the cash type worked out here and the sub-stock as well.
    if (ctx.loja) {
        r.log(QStringLiteral("SubtraiVendaProduto: ") + auditoria + produto + QStringLiteral(" Data:") + dataTexto(linha.Data) +
              QStringLiteral(" Per:") + numero(periodo) + QStringLiteral(" Ilha:") + numero(ctx.ilha) +
              QStringLiteral(" Tipo Mov:") + linha.TipoMovimento.trimmed() + QStringLiteral(" Operador:") +
              numero(linha.Operador));
        return false;
    }
    QString linhaLog = QStringLiteral("SubtraiVendaProduto: ") + auditoria + produto + QStringLiteral(" Data:") +
                       dataTexto(linha.Data) + QStringLiteral(" Per:") + numero(periodo) + QStringLiteral(" Ilha:") +
                       numero(ctx.ilha) + QStringLiteral(" Tipo Mov:") + numero(tipo) + QStringLiteral(" SubEst:") +
                       numero(linha.TipoSubEstoque) + QStringLiteral(" Prod:") + produto + QStringLiteral(" Operador:") +
                       numero(linha.Operador);
    // Only the automation screens' line starts with the time.
    if (!ctx.manual) linhaLog.prepend(Format(kvt::clock::time(), QStringLiteral("hh:mm:ss")) + QStringLiteral(" "));
    r.log(linhaLog);
    return false;
}

namespace {

// A note and its ledger entries inside the open transaction; false when any was not written (told).
struct NotaPronta {
    cMovimentoNotaAbastecimento nota;
    QString nomeCliente;
    // Not owned. It has to stay valid through gravaNota, which reads date, period and value from
    // it; both callers point it at a local of their own.
    const cMovimentoCupomFiscal* linha = nullptr;
    QString logCliente;        // the customer named by the failure log lines
    QString logClienteNota;    // ... and by the one of a note not written (the screen's customer)
};

// Writes up to three records in a fixed order: cash entry, note, discount or surcharge entry. The
// caller holds the transaction and must cancel on false, because a failure at the second or third
// step leaves the earlier ones written.
bool gravaNota(const ContextoVenda& ctx, NotaPronta& p, Relato& r)
{
    const QString cliente = QStringLiteral(" Cliente=") + p.logCliente;
    LancamentoCaixa l;
    l.data = p.linha->Data;
    l.periodo = p.linha->Periodo.trimmed().toInt();
    l.tipo = QStringLiteral("NotaAbastecimento");
    l.linha = p.linha;
    l.codigoCliente = p.nota.CodigoCliente;
    l.nomeCliente = p.nomeCliente;
    const int movimento = lancaNoCaixa(ctx, l, r);
    if (movimento <= 0) {
        r.log((ctx.manual ? QStringLiteral("Erro AtualizaTabelaNotaAbastecimento:Não integrada no caixa.")
                                 : QStringLiteral("Erro IncluiNotaAbastecimento:Não integrada no caixa.")) +
                     cliente);
        r.aviso(QStringLiteral("Não foi possível integrar no caixa!"), kIntegridadeX);
        return false;
    }
    // The note stores the number of its cash entry, which is why the entry is written first.
    p.nota.NumeroMovimentoCaixa = movimento;
    // NumeroNotaAbastecimento gives 0 when a coupon does not fit the number range; such a note is
    // refused before the insert.
    if (p.nota.NumeroNota <= 0 || !p.nota.Incluir()) {
        r.log((ctx.manual ? QStringLiteral("Erro AtualizaTabelaNotaAbastecimento:Não gravada.")
                                 : QStringLiteral("Erro IncluiNotaAbasteciment:Não gravada.")) +
                     QStringLiteral(" Cliente=") + (p.logClienteNota.isEmpty() ? p.logCliente : p.logClienteNota));
        r.aviso(QStringLiteral("Não foi possível incluir Nota de Abastecimento"), kIntegridadeX);
        return false;
    }
    // Without a unit discount there is no third record, and the note is complete.
    if (p.nota.ValorDescontoUnitario == Currency()) return true;
    // The same request is sent again. The flag makes especie choose the discount or surcharge
    // posting name, drop the key and work out the value from unit discount and quantity, while
    // document and complement stay the note's, so the reversal finds both by the same text.
    l.desconto = true;
    l.descontoUnitarioNota = p.nota.ValorDescontoUnitario;
    l.quantidadeNota = p.nota.Quantidade;
    if (lancaNoCaixa(ctx, l, r) > 0) return true;
    r.log(QStringLiteral("Erro AtualizaTabelaNotaAbastecimento:Desconto/Acréscimo não integrada no caixa.") +
                 cliente);
    r.aviso(QStringLiteral("Não foi possível integrar Desconto/Acréscimo no caixa!"), kIntegridadeX);
    return false;
}

// Sets what both kinds of coupon note have in common. Prices, total, discount, plate and odometer
// are left for the caller, and the cash entry's number for gravaNota.
void preencheNota(const ContextoVenda& ctx, cMovimentoNotaAbastecimento& n, int cliente, const QDate& data,
                  int cupom, int ordem, int produto, const QString& periodo, Currency quantidade)
{
    n.Empresa = gEmpresa;
    n.CodigoCliente = cliente;
    n.DataAbastecimento = data;
    n.NumeroNota = NumeroNotaAbastecimento(ctx.codigoEcf, cupom, ordem);
    n.CodigoProduto2 = produto;
    n.Periodo = periodo;
    n.Quantidade = quantidade;
    n.TipoMovimento = numero(ctx.tipoMovimento);
    n.Emitente = QStringLiteral("E.C.F.");
    n.NumeroCupom = cupom;
    n.Situacao = 0;
    n.Ilha = ctx.ilha;
    n.CodigoEcf = ctx.codigoEcf;
    n.Origem = QStringLiteral("CF");
    n.DataConferencia = QDate();
    n.Ordem = ordem;
}

QString textoMoeda(Currency v) { return Format(v, QStringLiteral("###,##0.00")); }

}  // namespace

// Makes the notes of a closed coupon, one for each live item, and returns how many were kept. Each
// item has its own transaction, so one that fails is reported and skipped while the others remain;
// the caller compares the count with what it expected.
int IncluiNotaAbastecimento(const ContextoVenda& ctx, const NotasCupom& n, Avisos* avisos)
{
    Relato r(ctx, avisos);
    cCliente cliente;
    // A missing customer, or one without credit control, buys on no note. The answer is 0 with no
    // message.
    if (n.codigoCliente <= 0 || !cliente.LocalizarCodigo(n.codigoCliente) || !cliente.ControlaLimite) return 0;

    // The coupon's live items of this printer and company.
    kvt::db::Recordset itens = gConexao->AbreRecordset(
        QStringLiteral("SELECT * FROM Movimento_Cupom_Fiscal_Item WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                       " AND [Numero do Cupom] = ? AND Data = ? AND Cancelado = 0 ORDER BY Ordem"),
        {gEmpresa, ctx.codigoEcf, n.numeroCupom, n.dataCupom});
    int gravadas = 0;
    for (int i = 0; i < itens.count(); ++i) {
        cMovimentoCupomFiscalItem item;
        itens.setPosition(i);
        item.carregar(itens);
        const QString cupomTexto = QStringLiteral(" N.Cupom:") + numero(item.NumeroCupom);
        cIntegracaoCaixa integracao;
        if (!integracao.LocalizarCodigo(gEmpresa, kNota)) {
            r.log(QStringLiteral("Erro AtualizaTabelaNotaAbastecimento:Integração de caixa inexistente. Cliente=") +
                         numero(n.codigoCliente));
            r.aviso(kSemIntegracao, kIntegridade);
            continue;
        }
        cMovimentoCupomFiscal linha;
        // The coupon line is needed besides the item, because the cash entry posts the line's
        // total and not the item's.
        if (!linha.LocalizarCodigo(gEmpresa, ctx.codigoEcf, item.NumeroCupom, item.Data, item.Ordem)) {
            r.aviso(QStringLiteral("Não foi possível localizar movimento de cupom fiscal!"), kIntegridade);
            continue;
        }
        NotaPronta p;
        p.linha = &linha;
        p.nomeCliente = cliente.RazaoSocial;
        p.logCliente = numero(linha.CodigoCliente);
        cMovimentoNotaAbastecimento& nota = p.nota;
        preencheNota(ctx, nota, n.codigoCliente, item.Data, item.NumeroCupom, item.Ordem, item.CodigoProduto,
                     numero(item.Periodo), item.Quantidade);
        nota.ValorUnitario = item.ValorUnitario;
        nota.CodigoConveniado = 0;
        nota.Placa = n.placa;
        nota.Referencia = numero(n.numeroPlaca);
        nota.Kilometragem = Currency(n.kilometragem);
        // The totals are indexed by the item's order, not by its place in the query, so a
        // cancelled item leaves a gap and shifts nothing. An order outside the list gives zero,
        // which starts the fallbacks below.
        nota.ValorTotal = item.Ordem >= 0 && item.Ordem < int(n.totaisItem.size()) ? n.totaisItem[size_t(item.Ordem)]
                                                                                  : Currency();
        r.log(QStringLiteral("Monitora-01 Total Nota. (Origem Variável lTotalItem index(") + numero(item.Ordem) +
                     QStringLiteral(") )") + cupomTexto + QStringLiteral(" - Quantidade:") + Format(item.Quantidade) +
                     QStringLiteral(" - Valor Total:") + textoMoeda(item.ValorTotal));
        // Zero means that the screen gave no total. The item's stored total is tried next and then
        // unit price times quantity; each step logs where the total came from.
        if (nota.ValorTotal == Currency()) {
            nota.ValorTotal = item.ValorTotal;
            r.log(QStringLiteral("Monitora-02 Total Nota. (MovNotaAbastecimento.ValorTotal = 0. Origem Cupom)") +
                         cupomTexto + QStringLiteral(" - Quantidade:") + Format(item.Quantidade) +
                         QStringLiteral(" - Valor Total:") + textoMoeda(nota.ValorTotal));
        }
        if (nota.ValorTotal == Currency()) {
            nota.ValorTotal = nota.ValorUnitario * nota.Quantidade;
            r.log(QStringLiteral("Monitora-03 Total Nota. (MovNotaAbastecimento.ValorTotal = 0."
                                        " MovNotaAbastecimento: Calculo Qtd * Vlr Unitário)") +
                         cupomTexto + QStringLiteral(" - MovNotaAbastecimento.Quantidade:") + Format(nota.Quantidade) +
                         QStringLiteral(" - MovNotaAbastecimento.ValorUnitario:") + Format(nota.ValorUnitario));
        }
        // The discount rule is a function the caller may leave empty, and no rule means no
        // discount.
        nota.ValorDescontoUnitario =
            n.desconto ? n.desconto(n.codigoCliente, item.CodigoProduto, item.ValorUnitario) : Currency();
        // Replaces the total chosen above. With a price of 5.40, 40 units, a line of 216.00 and a
        // discount of 0.10, the note shows 5.50 a unit and 216.00 + 4.00 = 220.00, and gravaNota
        // posts 4.00 as the discount.
        if (nota.ValorDescontoUnitario != Currency()) {
            nota.ValorUnitario = item.ValorUnitario + nota.ValorDescontoUnitario;
            nota.ValorTotal = totalNotaComDesconto(linha.ValorTotal, nota.ValorDescontoUnitario, nota.Quantidade);
            r.log(QStringLiteral("Monitora-04 Total Nota. (MovNotaAbastecimento.ValorDescontoUnitario <> 0."
                                        " MovNotaAbastecimento: Calculo Qtd * Vlr Unitário)") +
                         cupomTexto + QStringLiteral(" - MovNotaAbastecimento.Quantidade:") + Format(nota.Quantidade) +
                         QStringLiteral(" - MovNotaAbastecimento.ValorUnitario:") + Format(nota.ValorUnitario));
        }
        // Each item's entry, note and discount entry are kept together or not at all.
        kvt::db::Transacao t(*gConexao);
        // The log of a note that was not written names the customer the notes were asked for,
        // while the other log lines name the one on the coupon line.
        p.logClienteNota = numero(n.codigoCliente);
        const bool ok = gravaNota(ctx, p, r);
        // Counted only after the commit, so the result never includes a note that was undone.
        if (termina(t, ok))
            ++gravadas;
        else if (ok)
            r.aviso(QStringLiteral("Não foi possível incluir Nota de Abastecimento"), kIntegridadeX);
    }
    return gravadas;
}

// Makes the note of a single line as it is sold, with prices from the typed item. True means that
// nothing is owed any more: either the note was kept or the customer needs none. False asks the
// caller to treat the sale on note as failed.
bool AtualizaTabelaNotaAbastecimento(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, int numeroCupom,
                                     ItemDigitado& item, const DescontoCliente& desconto, Avisos* avisos)
{
    Relato r(ctx, avisos);
    cCliente cliente;
    if (linha.CodigoCliente <= 0 || !cliente.LocalizarCodigo(linha.CodigoCliente)) return false;
    // A customer without credit control buys on no note: nothing is due, nothing failed.
    if (!cliente.ControlaLimite) return true;
    const QString logCliente = numero(linha.CodigoCliente);
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kNota)) {
        r.log(QStringLiteral("Erro AtualizaTabelaNotaAbastecimento:Integração de caixa inexistente. Cliente=") +
                     logCliente);
        r.aviso(kSemIntegracao, kIntegridade);
        return false;
    }
    // Both are needed: the context must have the special discount switched on and the customer
    // must be blocked from it. Then the entry takes the undiscounted total, and the discount rule
    // is not asked.
    const bool semDesconto = ctx.descontoEspecialCliente && cliente.BloqueiaDesconto;
    // The entry's value: the agreed total of an ECF price rule (used once), the item total without
    // discount for a customer whose discount is blocked, else the line's total.
    cMovimentoCupomFiscal valorada = linha;
    // The change is made on a copy, since the caller's line must keep the value that was sold. The
    // agreed total goes before the blocked-discount case and is then zeroed in `item`, so that it
    // does not carry over to the next one.
    if (item.totalCombinado != Currency()) {
        valorada.ValorTotal = item.totalCombinado;
        item.totalCombinado = Currency();
    } else if (semDesconto) {
        valorada.ValorTotal = item.valorTotalSemDesconto;
    }
    // The number handed in replaces the line's on the copy, because the document text of the entry
    // is built from it and has to agree with the number on the note.
    valorada.NumeroCupom = numeroCupom;

    NotaPronta p;
    p.linha = &valorada;
    p.nomeCliente = cliente.RazaoSocial;
    p.logCliente = logCliente;
    preencheNota(ctx, p.nota, linha.CodigoCliente, linha.Data, numeroCupom, linha.Ordem, linha.CodigoProduto,
                 linha.Periodo, linha.Quantidade);
    p.nota.ValorUnitario = item.valorUnitario;
    p.nota.ValorTotal = item.valorTotalSemDesconto;
    p.nota.CodigoConveniado = linha.CodigoConveniado;
    p.nota.Referencia = QString();
    p.nota.Kilometragem = Currency();
    p.nota.ValorDescontoUnitario =
        semDesconto || !desconto ? Currency() : desconto(linha.CodigoCliente, linha.CodigoProduto, item.valorUnitario);
    // When a unit discount applies, the total set above gives way to the entry's value plus the
    // discount, so the two postings net to that value: 216.00 + 4.00 less 4.00.
    if (p.nota.ValorDescontoUnitario != Currency())
        p.nota.ValorTotal =
            totalNotaComDesconto(valorada.ValorTotal, p.nota.ValorDescontoUnitario, p.nota.Quantidade);
    kvt::db::Transacao t(*gConexao);
    const bool ok = gravaNota(ctx, p, r);
    if (termina(t, ok)) return true;
    if (ok) r.aviso(QStringLiteral("Não foi possível incluir Nota de Abastecimento"), kIntegridadeX);
    return false;
}

// Undoes what gravaNota wrote: the note's cash entry, the discount or surcharge entry if there was
// one, and the note. All three go or none does.
bool ExcluiNotaAbastecimento(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, Avisos* avisos)
{
    Relato r(ctx, avisos);
    // Checks a posting name before its reversal and reports a missing one. It is used first for
    // the note and again below for the discount name, once the note has shown which one applies.
    auto integrado = [&r](const QString& nome) {
        cIntegracaoCaixa integracao;
        if (integracao.LocalizarCodigo(gEmpresa, nome)) return true;
        r.aviso(kSemIntegracao, kIntegridadeX);
        r.auditoria(QStringLiteral("Não será integrado no caixa o extorno de:") + nome);
        return false;
    };
    if (!integrado(kNota)) return false;
    const QString hora = ctx.manual ? QString() : Format(kvt::clock::time(), QStringLiteral("hh:mm:ss")) + QStringLiteral(" ");
    const QString cauda = numero(linha.NumeroCupom) + QStringLiteral(" Data:") + dataTexto(linha.Data) +
                          QStringLiteral(" Per:") + linha.Periodo.trimmed() + QStringLiteral(" Produto:") +
                          numero(linha.CodigoProduto);
    kvt::db::Transacao t(*gConexao);
    cMovimentoNotaAbastecimento nota;
    // The note is read before anything is removed: its number, discount and quantity decide what
    // else is taken back.
    const bool achou = LocalizaNotaDaLinha(ctx, linha, nota);
    const int numeroDaNota = nota.NumeroNota;
    if (!estornaNoCaixa(ctx, linha, kNota, r)) {
        t.Cancela();
        r.auditoria(QStringLiteral("Não foi possível estornar nota de abastecimento no caixa."));
        r.aviso(QStringLiteral("Não foi possível estornar nota de abastecimento no caixa!"), kIntegridadeX);
        return false;
    }
    // By now the cash entry has been deleted inside the transaction. Cancelling brings it back, so
    // a note that is not there leaves the ledger as it was.
    if (!achou) {
        t.Cancela();
        r.auditoria(QStringLiteral("Não localizou nota de abastecimento:") + numero(linha.NumeroCupom));
        r.log(hora + QStringLiteral("ExcluiNotaAbastecimento: Não localizou nota de abastecimento:") + cauda);
        r.aviso(QStringLiteral("Não foi possível localizar nota de abastecimento."), kIntegridadeX);
        return false;
    }
    // Only the discount or surcharge entry the note was posted with is taken back.
    bool ok = true;
    if (nota.ValorDescontoUnitario != Currency()) {
        // The same rounded amount and the same test as in especie, so the name chosen here is the
        // one the entry was posted under, also when the amount rounds to zero.
        const bool desconto = valorDescontoNota(nota.ValorDescontoUnitario, nota.Quantidade) > Currency();
        const QString nome = desconto ? kNotaDesconto : kNotaAcrescimo;
        ok = integrado(nome) && estornaNoCaixa(ctx, linha, nome, r);
    }
    // Deleted under the number the note was found with, which may be the one with the ECF in it or
    // the plain one.
    if (ok && !nota.Excluir(gEmpresa, linha.CodigoCliente, linha.Data, numeroDaNota, linha.Ordem, linha.CodigoProduto,
                            linha.Periodo)) {
        ok = false;
        r.auditoria(QStringLiteral("Não excluiu nota de abastecimento:") + numero(linha.NumeroCupom));
        r.log(hora + QStringLiteral("ExcluiNotaAbastecimento: Não excluiu nota de abastecimento:") + cauda);
        r.aviso(QStringLiteral("Não foi possível excluir nota de abastecimento."), kIntegridadeX);
    }
    if (termina(t, ok)) return true;
    if (ok) r.aviso(QStringLiteral("Não foi possível excluir nota de abastecimento."), kIntegridadeX);
    return false;
}

// Packs till, coupon and item into one 32-bit number: ECF 3, coupon 1234, item 5 gives 123405,
// plus 300000000 makes 300123405. Zero means that no valid number exists, and callers must refuse
// the note.
int NumeroNotaAbastecimento(int codigoEcf, int cupom, int ordem)
{
    constexpr qint64 kFaixaEcf = 100000000;
    // Worked out in 64 bits so that a large coupon number is seen to be too big instead of
    // wrapping: coupon 21474837 gives 2147483700 or more, past the 32-bit limit, and ends as 0.
    qint64 n = qint64(cupom) * 100 + ordem;
    if (n <= 0) return 0;
    // ECF 20 is the last that fits: 2000000000 + 99999999 stays under 2147483647, while 21 could
    // pass it. Coupons from 1000000 on reach the till's digits themselves, so they keep the plain
    // number, as do ECF 0 and those above 20.
    if (codigoEcf > 0 && codigoEcf <= 20 && n < kFaixaEcf) n += codigoEcf * kFaixaEcf;
    return n <= std::numeric_limits<qint32>::max() ? int(n) : 0;
}

// Looks for the note under the number with the till in it, then under the plain one. The ECF
// stored on the note is compared each time, because a matching key alone may belong to another
// till. On false, `nota` may still hold such a record, so callers go by the result.
bool LocalizaNotaDaLinha(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, cMovimentoNotaAbastecimento& nota)
{
    const int numero = NumeroNotaAbastecimento(ctx.codigoEcf, int(linha.NumeroCupom), linha.Ordem);
    const int simples = NumeroNotaAbastecimento(0, int(linha.NumeroCupom), linha.Ordem);
    auto localiza = [&](int n) {
        return n > 0 && nota.LocalizarCodigo(gEmpresa, linha.CodigoCliente, linha.Data, n, linha.Ordem, linha.CodigoProduto,
                                             linha.Periodo);
    };
    if (localiza(numero) && nota.CodigoEcf == ctx.codigoEcf) return true;
    // The two numbers are equal when no till could be added, and a second search would repeat the
    // first.
    if (simples == numero || !localiza(simples)) return false;
    // A note of the same key written by another till is not this line's.
    return nota.CodigoEcf == ctx.codigoEcf || (nota.CodigoEcf == 0 && SemEcfSaoDoCupom(ctx, linha));
}

// Tells whether the line's note has been settled, by looking for it among the settled notes under
// either form of its number.
bool NotaDaLinhaBaixada(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha)
{
    const int numero = NumeroNotaAbastecimento(ctx.codigoEcf, int(linha.NumeroCupom), linha.Ordem);
    const int simples = NumeroNotaAbastecimento(0, int(linha.NumeroCupom), linha.Ordem);
    // A coupon that fits neither form can have had no note, so there is nothing to look for.
    if (numero <= 0 && simples <= 0) return false;
    // A settled line of ECF 0 is this line's only where no other till had the coupon.
    const int semEcf = SemEcfSaoDoCupom(ctx, linha) ? 0 : ctx.codigoEcf;
    // Settled rows with no ECF are read as 0. The last list holds this till's ECF and either 0 or
    // the same ECF again, so rows of ECF 0 count only when the coupon number was this till's alone
    // on that day.
    return gConexao
               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Baixa_Nota_Abastecimento WHERE Empresa = ?"
                                               " AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ?"
                                               " AND [Numero da Nota] IN (?, ?) AND Ordem = ? AND [Codigo do Produto2] = ?"
                                               " AND Periodo = ? AND COALESCE([Codigo da Ecf], 0) IN (?, ?)"),
                                {gEmpresa, linha.CodigoCliente, linha.Data, numero, simples, linha.Ordem,
                                 linha.CodigoProduto, linha.Periodo, ctx.codigoEcf, semEcf})
               .toInt() > 0;
}

bool SemEcfSaoDoCupom(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha)
{
    // A till without an ECF code writes 0 itself, so records with 0 are its own kind and no query
    // is needed.
    if (ctx.codigoEcf == 0) return true;
    // One line of another ECF with the same coupon number and date is enough for false: a record
    // with ECF 0 could then belong to either till.
    return gConexao
               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data = ?"
                                               " AND [Numero do Cupom] = ? AND [Codigo da Ecf] <> ?"),
                                {gEmpresa, linha.Data, linha.NumeroCupom, ctx.codigoEcf})
               .toInt() == 0;
}

// --- The shop till ----------------------------------------------------------------------------

namespace {

// A shop line as the postings read a sale line: the shop always sells from sub-stock 2.
cMovimentoCupomFiscal linhaDaLoja(const cMovimentoVendaConveniencia& v)
{
    // The total stays as sold here, before any discount; linhaLiquidaDaLoja takes the discount off
    // where the net amount is wanted. Fields not copied keep their defaults, so no posting should
    // read them from a shop line.
    cMovimentoCupomFiscal l;
    l.Empresa = v.Empresa;
    l.NumeroCupom = v.NumeroCupom;
    l.Ordem = v.Ordem;
    l.Data = v.Data;
    l.Hora = v.Hora;
    l.Periodo = v.Periodo;
    l.TipoMovimento = v.TipoMovimento;
    l.CodigoProduto = v.CodigoProduto;
    l.ValorUnitario = v.ValorUnitario;
    l.Quantidade = v.Quantidade;
    l.ValorTotal = v.ValorTotal;
    l.Operador = v.Operador;
    l.CodigoCliente = v.CodigoCliente;
    l.TipoSubEstoque = 2;
    return l;
}

}  // namespace

// The `loja` flag selects the shop's wording and its separate origin in the reserved product
// sales. With ECF 0 the note numbers carry no till, so a caller that wants the till in them has to
// set codigoEcf on the result.
ContextoVenda ContextoLoja(const QString& formulario, int ilha)
{
    ContextoVenda ctx;
    ctx.formulario = formulario;
    ctx.ilha = ilha;
    ctx.tipoMovimento = 1;
    ctx.codigoEcf = 0;
    ctx.loja = true;
    return ctx;
}

namespace {

// A line of a sale closed with a discount is posted down to what it took (its share of the
// discount is taken out at the closing): that is what it puts back or takes back.
cMovimentoCupomFiscal linhaLiquidaDaLoja(const cMovimentoVendaConveniencia& v)
{
    cMovimentoCupomFiscal l = linhaDaLoja(v);
    // A line of 30.00 with 3.00 of discount gives 27.00. It fits both moments: before the closing
    // the discount is zero, and afterwards AbateDescontoVenda has already lowered the postings by
    // it.
    l.ValorTotal = v.ValorTotal - v.ValorDesconto;
    return l;
}

}  // namespace

// Posts the net total, and hands on the cost price stored with the sale, so a new row keeps the
// cost of that moment even if the product's has changed since.
bool AdicionaVendaProduto(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Avisos* avisos)
{
    const cMovimentoCupomFiscal l = linhaLiquidaDaLoja(linha);
    return lancaVendaProduto(ctx, l, l.ValorTotal, linha.ValorUnitario, linha.PrecoCusto, avisos);
}

bool SubtraiVendaProduto(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Avisos* avisos)
{
    // Calls the version for coupon lines, which takes out exactly the total it is given, here the
    // net one.
    return SubtraiVendaProduto(ctx, linhaLiquidaDaLoja(linha), avisos);
}

// Brings the postings of a sale down by its discount at the closing. Each discounted item goes
// through SubtraiVendaProduto as a line of quantity zero, so cash, product row and reserved share
// lose money but no units.
bool AbateDescontoVenda(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& venda, Avisos* avisos)
{
    // Without the integration the items posted nothing either.
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kLubrificantes)) return true;
    // The sale's discounted lines, read whole in one statement.
    kvt::db::Recordset itens = gConexao->AbreRecordset(
        QStringLiteral("SELECT * FROM Movimento_Venda_Conveniencia WHERE Empresa = ? AND [Numero do Cupom] = ?"
                       " AND Data = ? AND Ilha = ? AND [Origem da Venda] = ? AND [Item Cancelado] = 0"
                       " AND [Valor do Desconto] > 0 ORDER BY Ordem"),
        {gEmpresa, venda.NumeroCupom, venda.Data, venda.Ilha, venda.OrigemVenda});
    // A failed read would look like a sale without discounts, so it is told apart here and nothing
    // is opened.
    if (itens.failed()) return false;
    kvt::db::Transacao t(*gConexao);
    bool ok = t.aberta();
    for (int i = 0; ok && i < itens.count(); ++i) {
        cMovimentoVendaConveniencia item;
        itens.setPosition(i);
        item.carregar(itens);
        // The item's share of the discount out, its quantity left as sold.
        cMovimentoCupomFiscal l = linhaDaLoja(item);
        // An item of 30.00 with 3.00 off is sent as quantity 0 and total 3.00: the postings fall
        // to 27.00 and the units stay. The plain line is used, since the net one would take the
        // discount off the amount a second time.
        l.Quantidade = Currency();
        l.ValorTotal = item.ValorDesconto;
        ok = SubtraiVendaProduto(ctx, l, avisos);
    }
    // The outer transaction ties the items together: if the third fails, the first two are undone
    // with it.
    return termina(t, ok);
}

bool ExcluiMovimentoCaixa(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, const QString& nomeLancamento,
                          Avisos* avisos)
{
    // Just the oils name is reversed this way; the shop's notes come off through
    // ExcluiNotasVendaLoja, which knows that several notes share an entry.
    if (nomeLancamento != kLubrificantes) return false;
    return ExcluiMovimentoCaixa(ctx, linhaDaLoja(linha), nomeLancamento, avisos);
}

namespace {

// The "NOTA ABASTECIMENTO" entry of a shop sale on note: `valor` under the customer's name,
// written inside the open transaction.
bool gravaLancamentoNotaLoja(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Currency valor,
                             const cIntegracaoCaixa& integracao, cMovimentoCaixaPista& m)
{
    // Described by hand instead of through especie, because the value is given by the caller: the
    // amount of a whole sale or of one item, not the line's total. `m` goes back filled, and its
    // number is what the notes will refer to.
    Especie e;
    e.nome = kNota;
    e.origem = 3;
    e.tipoMovimento = ctx.tipoMovimento;
    e.complemento = nomeCliente(linha.CodigoCliente);
    e.documento = documentoCupomItem(linha.NumeroCupom, linha.Ordem);
    e.chave = chave_pista::NotaAbastecimento(linha.CodigoCliente, linha.CodigoProduto);
    e.valor = valor;
    m.Empresa = gEmpresa;
    m.Data = linha.Data;
    m.NumeroMovimento = 1;
    m.Valor = e.valor;
    return preencheEGrava(m, e, integracao, ctx, linha.Periodo.trimmed().toInt());
}

// What an item of a shop sale on note charges the customer: its total less its share of the
// sale's discount. The closing spreads the discount over the live items in item order, each
// taking at most its own total, to the cent (AlterarDesconto), so the notes add up to what the
// sale took, as its entry and the product sales do.
Currency totalNotaLoja(const cMovimentoVendaConveniencia& item) { return item.ValorTotal - item.ValorDesconto; }

// The note of one item of a shop sale on note, under the entry `movimento`. The till's printer is
// in the number and on the note: two tills' sales of one number on one day are two notes. A
// number past the note's range is refused, never wrapped onto another sale's note.
bool gravaNotaItemLoja(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& item, qint64 movimento)
{
    cMovimentoNotaAbastecimento n;
    n.Empresa = gEmpresa;
    n.DataAbastecimento = item.Data;
    n.Periodo = item.Periodo;
    // Stored as one less than the sale's type: "2" becomes "1".
    n.TipoMovimento = numero(item.TipoMovimento.trimmed().toInt() - 1);
    n.CodigoCliente = item.CodigoCliente;
    n.CodigoConveniado = 0;
    n.Situacao = 0;
    // The item's place is kept inside this number alone; n.Ordem is not set. That is why
    // ExcluiNotasVendaLoja searches by the number and reads the order back from the table before
    // it deletes.
    n.NumeroNota = NumeroNotaAbastecimento(ctx.codigoEcf, item.NumeroCupom, item.Ordem);
    n.CodigoEcf = ctx.codigoEcf;
    n.CodigoProduto2 = item.CodigoProduto;
    n.ValorUnitario = item.ValorUnitario;
    n.Quantidade = item.Quantidade;
    n.ValorTotal = totalNotaLoja(item);
    // More than a label: RestauraNotaVendaLoja uses it to recognise the shop's notes when it looks
    // for the entry they share.
    n.Emitente = QStringLiteral("CONV.");
    n.NumeroCupom = item.NumeroCupom;
    n.ValorDescontoUnitario = Currency();
    n.NumeroMovimentoCaixa = movimento;
    n.Ilha = ctx.ilha;
    n.Kilometragem = Currency();
    return n.NumeroNota > 0 && n.Incluir();
}

}  // namespace

// Puts a shop sale on the customer's account: one cash entry for the sale and one note for each
// live item, all pointing at that entry. Returns the number of notes, or 0 when everything was
// undone.
int GravaNotasAbastecimento(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Avisos* avisos)
{
    Relato r(ctx, avisos);
    const QString semCaixa = QStringLiteral("Não foi possível integrar no caixa!");
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kNota)) {
        r.aviso(kSemIntegracao, kIntegridade, kvt::ui::vbOKOnly);
        r.aviso(semCaixa, kIntegridadeX, kvt::ui::vbOKOnly);
        return 0;
    }
    kvt::db::Transacao t(*gConexao);
    // The sale's entry: the amount received, under the customer's name.
    cMovimentoCaixaPista m;
    // Written before the notes because each of them stores its number.
    if (!t.aberta() || !gravaLancamentoNotaLoja(ctx, linha, linha.ValorRecebido, integracao, m)) {
        t.Cancela();
        r.aviso(semCaixa, kIntegridadeX, kvt::ui::vbOKOnly);
        return 0;
    }
    // One note per live item of the sale, each with what it took.
    const kvt::db::Recordset itens = gConexao->AbreRecordset(
        QStringLiteral("SELECT Ordem FROM Movimento_Venda_Conveniencia WHERE Empresa = ? AND [Numero do Cupom] = ?"
                       " AND Data = ? AND Ilha = ? AND [Origem da Venda] = ? AND [Cupom Cancelado] = 0"
                       " AND [Item Cancelado] = 0 ORDER BY Ordem"),
        {gEmpresa, linha.NumeroCupom, linha.Data, linha.Ilha, linha.OrigemVenda});
    int gravadas = 0;
    for (int i = 0; i < itens.count(); ++i) {
        cMovimentoVendaConveniencia item;
        if (!item.LocalizarCodigo(gEmpresa, linha.NumeroCupom, linha.Data, linha.Ilha, linha.OrigemVenda,
                                  itens.at(i, 0).toInt())) {
            r.aviso(QStringLiteral("Não foi possível localizar Venda de Conveniência!"), kIntegridadeX, kvt::ui::vbOKOnly);
            continue;
        }
        // One refused note undoes the entry and the notes already made, so the customer is never
        // charged for part of a sale because of it.
        if (!gravaNotaItemLoja(ctx, item, m.NumeroMovimento)) {
            t.Cancela();
            r.aviso(QStringLiteral("Não foi possível incluir Nota de Abastecimento"), kIntegridadeX, kvt::ui::vbOKOnly);
            return 0;
        }
        ++gravadas;
    }
    if (termina(t, true)) return gravadas;
    r.aviso(semCaixa, kIntegridadeX, kvt::ui::vbOKOnly);
    return 0;
}

// Brings back the note of one item, reversing what ExcluiNotasVendaLoja does for that item. The
// cash entry is settled first, since the note has to carry its number.
bool RestauraNotaVendaLoja(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& item, Avisos* avisos)
{
    Relato r(ctx, avisos);
    const QString semCaixa = QStringLiteral("Não foi possível integrar no caixa!");
    // A note still open (its line cancelled before the notes followed their lines) stays as it is.
    const qint64 numeroNota = NumeroNotaAbastecimento(ctx.codigoEcf, item.NumeroCupom, item.Ordem);
    if (gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE Empresa = ?"
                                            " AND [Codigo da Ecf] = ? AND [Numero da Nota] = ? AND [Data do Abastecimento] = ?"
                                            " AND [Numero do Cupom] = ?"),
                             {gEmpresa, ctx.codigoEcf, numeroNota, item.Data, item.NumeroCupom})
            .toInt() > 0)
        return true;
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, kNota)) {
        r.aviso(kSemIntegracao, kIntegridade, kvt::ui::vbOKOnly);
        r.aviso(semCaixa, kIntegridadeX, kvt::ui::vbOKOnly);
        return false;
    }
    kvt::db::Transacao t(*gConexao);
    bool ok = t.aberta();
    // The sale's entry while another of its notes is open takes the item's amount; without one
    // the note comes back with an entry of its own amount.
    qint64 movimento =
        ok ? gConexao
                 ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(MAX([Numero do Movimento Caixa]), 0) FROM Movimento_Nota_Abastecimento"
                                                 " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Data do Abastecimento] = ?"
                                                 " AND [Numero do Cupom] = ? AND Emitente = 'CONV.'"),
                                  {gEmpresa, ctx.codigoEcf, item.Data, item.NumeroCupom})
                 .toInt64()
           : 0;
    // Above zero, another note of the sale is still open and its entry is shared: 50.00 on the
    // entry and an item of 20.00 with 2.00 off give 68.00. Zero rows changed is a failure, because
    // the note would point at an entry that is not there.
    if (ok && movimento > 0) {
        ok = gConexao->ExecutaSQL(QStringLiteral("UPDATE MovimentoCaixaPista SET Valor = Valor + ?, [Data da Alteracao] = ?,"
                                                 " [Hora da Alteracao] = ? WHERE Empresa = ? AND Data = ?"
                                                 " AND [Numero do Movimento] = ? AND Origem = 3"),
                                  {totalNotaLoja(item), kvt::clock::today(), kvt::clock::time(), gEmpresa, item.Data, movimento}) > 0;
    } else if (ok) {
        cMovimentoCaixaPista m;
        ok = gravaLancamentoNotaLoja(ctx, item, totalNotaLoja(item), integracao, m);
        // The number of the new entry replaces the zero, so the note below refers to it.
        movimento = m.NumeroMovimento;
    }
    if (!ok) {
        t.Cancela();
        r.aviso(semCaixa, kIntegridadeX, kvt::ui::vbOKOnly);
        return false;
    }
    if (!gravaNotaItemLoja(ctx, item, movimento)) {
        t.Cancela();
        r.aviso(QStringLiteral("Não foi possível incluir Nota de Abastecimento"), kIntegridadeX, kvt::ui::vbOKOnly);
        return false;
    }
    if (termina(t, true)) return true;
    r.aviso(semCaixa, kIntegridadeX, kvt::ui::vbOKOnly);
    return false;
}

// Removes the notes of a shop sale, or of one item when `ordem` is not 0. It works in two passes:
// the first reads every note and may refuse, the second deletes them and corrects the shared cash
// entry.
bool ExcluiNotasVendaLoja(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& venda, Avisos* avisos, int ordem)
{
    Relato r(ctx, avisos);
    const kvt::db::Recordset itens = gConexao->AbreRecordset(
        QStringLiteral("SELECT Ordem FROM Movimento_Venda_Conveniencia WHERE Empresa = ? AND [Numero do Cupom] = ?"
                       " AND Data = ? AND Ilha = ? AND [Origem da Venda] = ? AND [Item Cancelado] = 0"
                       " AND (? = 0 OR Ordem = ?) ORDER BY Ordem"),
        {gEmpresa, venda.NumeroCupom, venda.Data, venda.Ilha, venda.OrigemVenda, ordem, ordem});
    // Every note found first: one settled keeps the sale as it is. The shop's notes are this
    // till's by their ECF and number, whatever order the record class gave them.
    struct NotaDaVenda {
        cMovimentoNotaAbastecimento nota;
        qint64 movimento = 0;
    };
    // Filled completely before the transaction opens, so a refusal in the loop leaves nothing to
    // undo.
    std::vector<NotaDaVenda> notas;
    for (int i = 0; i < itens.count(); ++i) {
        const int item = itens.at(i, 0).toInt();
        const kvt::db::Recordset n = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo do Cliente], [Numero da Nota], Ordem, [Codigo do Produto2], Periodo,"
                           " [Valor Total], [Numero do Movimento Caixa] FROM Movimento_Nota_Abastecimento"
                           " WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero da Nota] = ?"
                           " AND [Data do Abastecimento] = ? AND [Numero do Cupom] = ?"),
            {gEmpresa, ctx.codigoEcf, NumeroNotaAbastecimento(ctx.codigoEcf, venda.NumeroCupom, item), venda.Data,
             venda.NumeroCupom});
        // No open note for a live item is read as a note already settled. A single one refuses the
        // whole cancellation, even when the sale's other notes are still open.
        if (n.count() == 0) {
            r.auditoria(QStringLiteral("Nota de abastecimento baixada. Venda:") + numero(venda.NumeroCupom) +
                        QStringLiteral(" Ítem:") + numero(item));
            r.aviso(QStringLiteral("Existem notas desta venda já baixadas. A venda não poderá ser cancelada."),
                    QStringLiteral("Cancelamento Negado!"), kvt::ui::vbInformation);
            return false;
        }
        NotaDaVenda d;
        // The positions follow the column order of the SELECT above; a column added in its middle
        // would move each one after it.
        d.nota.CodigoCliente = n.at(0, 0).toInt();
        d.nota.NumeroNota = n.at(0, 1).toInt();
        d.nota.Ordem = n.at(0, 2).toInt();
        d.nota.CodigoProduto2 = n.at(0, 3).toInt();
        d.nota.Periodo = n.at(0, 4).toString();
        d.nota.ValorTotal = n.at(0, 5).toCurrency();
        d.movimento = n.at(0, 6).toInt();
        notas.push_back(d);
    }
    kvt::db::Transacao t(*gConexao);
    bool ok = t.aberta();
    for (NotaDaVenda& d : notas) {
        if (!ok) break;
        cMovimentoNotaAbastecimento& nota = d.nota;
        const qint64 mov = d.movimento;
        // Deleted before the count below, which then sees only the notes that remain.
        ok = nota.Excluir(gEmpresa, nota.CodigoCliente, venda.Data, nota.NumeroNota, nota.Ordem,
                          nota.CodigoProduto2, nota.Periodo);
        if (!ok) {
            r.auditoria(QStringLiteral("Não excluiu nota de abastecimento:") + numero(venda.NumeroCupom));
            r.aviso(QStringLiteral("Não foi possível excluir nota de abastecimento."), kIntegridadeX);
            break;
        }
        // The entry of the sale: lowered by the note, gone with the sale's last note.
        const bool resta = gConexao
                               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"
                                                               " WHERE Empresa = ? AND [Data do Abastecimento] = ?"
                                                               " AND [Numero do Movimento Caixa] = ?"),
                                                {gEmpresa, venda.Data, mov})
                               .toInt() > 0;
        // An entry of 50.00 with notes of 30.00 and 20.00: after the first is deleted one remains,
        // and the entry falls to 20.00; after the second none remains, and the entry is deleted.
        // The Origem = 3 filter keeps the statement off entries that are not notes.
        const int n =
            resta ? gConexao->ExecutaSQL(QStringLiteral("UPDATE MovimentoCaixaPista SET Valor = Valor - ?, [Data da Alteracao] = ?,"
                                                        " [Hora da Alteracao] = ? WHERE Empresa = ? AND Data = ?"
                                                        " AND [Numero do Movimento] = ? AND Origem = 3"),
                                         {nota.ValorTotal, kvt::clock::today(), kvt::clock::time(), gEmpresa,
                                          venda.Data, mov})
                  : gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = ? AND Data = ?"
                                                        " AND [Numero do Movimento] = ? AND Origem = 3"),
                                         {gEmpresa, venda.Data, mov});
        // No row touched means that the entry was not there to correct. The flag ends the loop on
        // its next turn, and termina brings back the notes deleted so far.
        if (n <= 0) {
            ok = false;
            r.auditoria(QStringLiteral("Não foi possível estornar nota de abastecimento no caixa."));
            r.aviso(QStringLiteral("Não foi possível estornar nota de abastecimento no caixa!"), kIntegridadeX);
        }
    }
    if (termina(t, ok)) return true;
    if (ok) r.aviso(QStringLiteral("Não foi possível excluir nota de abastecimento."), kIntegridadeX);
    return false;
}

// Opens the cash for a shift, or accepts one that is already open; both give true. The record is
// filled beforehand, so the lock is held just for the check and the insert.
bool CriaAberturaCaixa(const ContextoVenda& ctx, int tipoCaixa, int periodo, int codigoFuncionario, Avisos* avisos)
{
    Relato r(ctx, avisos);
    cAberturaCaixa a;
    a.Empresa = gEmpresa;
    a.DataAbertura = kvt::clock::today();
    a.TipoCaixa = QStringLiteral("NF");
    a.Periodo = periodo;
    a.Ilha = ctx.ilha;
    a.CodigoFuncionario = codigoFuncionario;
    a.HoraAbertura = kvt::clock::time();
    a.DataFechamento = QDate();
    a.HoraFechamento = QTime();
    a.Situacao = tipoCaixa;
    a.CodigoUsuarioFechamento = 0;
    a.CodigoUsuarioReabertura = 0;
    a.DataReabertura = QDate();
    a.QuantidadeReabertura = 0;
    kvt::db::Transacao t(*gConexao);
    // Two tills that found the cash closed at the same moment open it once: the openings are
    // made one after the other (SQLite's write lock is taken when the transaction begins), and
    // the second finds the first's and uses it.
    gConexao->TravaEscritas(QStringLiteral("AberturaCaixa"));
    // The check belongs after the lock. Made before it, two tills could both find no open cash and
    // both insert one.
    cAberturaCaixa existente;
    // With the forecourt cash kept per operator, an opening counts only if it is this employee's,
    // and the period is not part of the search; otherwise one opening serves the period and
    // island.
    const bool jaAberto = ctx.caixaPistaIndividual && !ctx.manual
                              ? existente.LocalizarCaixaFuncionario(gEmpresa, a.DataAbertura, a.TipoCaixa, a.Ilha, tipoCaixa,
                                                                    codigoFuncionario)
                              : existente.ExisteCaixaAberto(gEmpresa, a.DataAbertura, a.TipoCaixa, periodo, a.Ilha, tipoCaixa);
    // Nothing was written, so the commit just releases the lock.
    if (jaAberto) return termina(t, true);
    if (termina(t, a.Incluir())) return true;
    r.aviso(QStringLiteral("Não foi possível abrir o caixa!"), kIntegridadeX);
    return false;
}

}  // namespace kvt::pos_services
