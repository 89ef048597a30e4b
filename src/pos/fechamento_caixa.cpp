/*
 * Reads the fuel pumps' totalizers at the end of a shift, stores the litres each nozzle sold,
 * posts the sales by fuel and moves the till to its next period. LancamentoEncerrantes does the
 * storing in one transaction: an earlier reading is renumbered, the new rows are written, and the
 * sales are summed from those rows, so these steps cannot change places. FechamentoCaixa runs the
 * operator's side around it: question, communication with the pump program, messages, and the
 * entry window that is then copied into the shift globals. The typed-items screen reads no pumps;
 * it writes a closing record and sets the next period itself.
 */
#include "pos/fechamento_caixa.h"

#include "pos/automacao_venda.h"
#include "pos/telas_venda.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pumps/movimento_bomba.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cFechamentoCaixa.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cParametro.h"
#include "records/cSituacaoBico.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <array>
#include <memory>
#include <stdexcept>
#include <QPushButton>
#include <QComboBox>

namespace kvt::pos {

using kvt::Currency;
using kvt::ui::MsgBox;

namespace {

// The number the newest reading of a day and period is stored under. MudaSubCaixaAutomacao moves
// an earlier reading off it first, so the rows found under 999 afterwards are those of the present
// reading.
constexpr int kSubCaixaLeitura = 999;
const QString kTabelaFiscal = QStringLiteral("Movimento_Bomba_Cupom");
const QString kTabelaCaixa = QStringLiteral("Movimento_Bomba");
// Repeats the number of kSubCaixaLeitura as text; the two have to change together.
const QString kChaveLeitura = QStringLiteral("BOMBA|@|999|@|");
const QString kLeituraEncerrante = QStringLiteral("AUTOMACAO LEITURA ENCERRANTE");
const QString kQuestaoPeriodo =
    QStringLiteral("Deseja realmente mudar o período do caixa atual para o próximo periodo de caixa?");

// One write of a posting that must be reported and undone with the rest: a statement refused
// inside the step leaves the transaction usable for the next steps' messages.
template <class F>
bool passo(F&& escrita)
{
    return kvt::db::EmPasso(*gConexao, std::forward<F>(escrita));
}

// The program each brand's automation runs as, in the messages.
QString programaDaMarca(const QString& marca)
{
    if (marca == u"COMPANY") return QStringLiteral("AutoVarnetoCompany");
    if (marca == u"HOROUSTECH") return QStringLiteral("AutoVarnetoHorousTech");
    if (marca == u"EZTECH") return QStringLiteral("AutoVarnetoEZ");
    if (marca == u"IONICS") return QStringLiteral("AutoVarnetoIonics");
    // An unknown brand gives an empty name. LeEncerrantes shows the brand's own text in that case,
    // not this result.
    return {};
}

// Sunday 1 … Saturday 7.
int diaDaSemana(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

}  // namespace

// The key by which incluiVenda finds the posting code and the debit and credit accounts. Without
// an integration record of exactly this name no fuel sale is posted and the whole reading is
// undone.
QString NomeIntegracaoVendaCombustiveis() { return QStringLiteral("VENDA DE ") + QStringLiteral("COMBUSTIVEIS"); }

// --- The pump movement and the fuel-sale posting of a reading -------------------------------------

LancamentoEncerrantes::LancamentoEncerrantes(QString formulario, int quantidadeBicos)
    : formulario_(std::move(formulario)), bicos_(quantidadeBicos)
{
}

// Only collects the message and marks the reading as failed. Grava shows the boxes after its
// transaction has ended, so the table lock is not held while the operator reads them.
void LancamentoEncerrantes::falha(const QString& texto, const QString& titulo)
{
    falhou_ = true;
    avisos_.push_back({texto, kvt::ui::vbCritical, titulo});
}

// Answers true only when the three steps ran without a failure and the commit succeeded. The lists
// and the flag are emptied first because one object could be used for more than one reading.
bool LancamentoEncerrantes::Grava(bool auditoria)
{
    avisos_.clear();
    auditorias_.clear();
    falhou_ = false;
    {
        kvt::db::Transacao t(*gConexao);
        // A reading of another till of the shift waits for this one's end: it then renumbers this
        // slice, never the same one under the same number.
        if (!t.aberta() || !gConexao->TravaEscritas(kTabelaFiscal)) {
            falha(QStringLiteral("Não foi possível incluir este registro!"), QStringLiteral("Erro de Integridade!"));
        } else {
            // The results of the steps are not looked at here: each one reports through falha, and
            // falhou_ decides at the end. The later steps run even after a failure, so the
            // operator sees the problems of the reading together, and then nothing of it is kept.
            MudaSubCaixaAutomacao(data_, periodo_);
            GravaMovimentoBombaAutomacao(auditoria);
            LoopIncluiMovBombaCaixa();
            if (falhou_) t.Cancela();
            else if (!t.Confirma())
                falha(QStringLiteral("Não foi possível incluir este registro!"), QStringLiteral("Erro de Integridade!"));
        }
    }
    if (falhou_) {
        avisos_.push_back({QStringLiteral("O movimento de bomba e a venda de combustíveis desta leitura não foram gravados.\r\n"
                                          "Corrija o problema e faça a leitura dos encerrantes novamente."),
                           kvt::ui::vbCritical, QStringLiteral("Encerrante Automático")});
    }
    // Written once the transaction is over, so that cancelling it does not take the audit entries
    // of the refused nozzles with it.
    for (const QString& a : auditorias_) GravaAuditoria(1, formulario_, 28, a);
    kvt::pos_services::MostraAvisos(avisos_);
    return !falhou_;
}

// Frees number 999 for the new reading by giving the earlier one the next number. That number is
// taken from the fiscal table and used in the three tables, so the pump movements and the till
// posting of one reading stay under the same number.
bool LancamentoEncerrantes::MudaSubCaixaAutomacao(const QDate& data, int periodo)
{
    cMovimentoBomba fiscal;
    fiscal.setTabela(kTabelaFiscal);
    // The fiscal table alone tells whether there is an earlier reading; without one there is
    // nothing to renumber, which counts as success.
    if (!fiscal.ExisteSubCaixa(gEmpresa, data, periodo, kSubCaixaLeitura)) return true;
    const int n = fiscal.BuscaProximoSubCaixa(gEmpresa, data, periodo);
    // A refusal here ends the method at once, while the two tables after it are both tried, so
    // both can report. In either case falhou_ makes Grava cancel the renumbering already done.
    if (!passo([&] { return fiscal.AlterarSubCaixa(gEmpresa, data, periodo, n); })) {
        falha(QStringLiteral("Erro ao mudar mov.BombaCupom para SubCaixa=%1").arg(n), QStringLiteral("Erro de Integridade!"));
        return false;
    }
    cMovimentoCaixaPista caixa;
    if (!passo([&] { return caixa.AlterarSubCaixa(gEmpresa, data, periodo, n); }))
        falha(QStringLiteral("Erro ao mudar mov.CaixaPista. para SubCaixa=%1").arg(n), QStringLiteral("Erro de Integridade!"));
    cMovimentoBomba escritorio;
    escritorio.setTabela(kTabelaCaixa);
    if (!passo([&] { return escritorio.AlterarSubCaixa(gEmpresa, data, periodo, n); }))
        falha(QStringLiteral("Erro ao mudar mov.BombaEscrit. para SubCaixa=%1").arg(n), QStringLiteral("Erro de Integridade!"));
    return !falhou_;
}

// Writes two rows for each nozzle, one in the fiscal table and one in the office table, both under
// 999. A problem with one nozzle goes on to the next one, which collects the messages of the whole
// reading; falha has by then already ensured that none of the rows is kept.
void LancamentoEncerrantes::GravaMovimentoBombaAutomacao(bool auditoria)
{
    auto recusa = [&](const QString& texto) {
        if (auditoria) auditorias_ << texto;
        falha(texto, QStringLiteral("Duplicidade de Registro"));
    };
    // A totalizer read below the nozzle's last stored one turned over, as the pump movement screen
    // counts it, only when the litres through the turn are what a nozzle may sell in a shift (the
    // screen's largest quantity without a question). Anything else is a controller that does not
    // go on from the stored movement: the reading is refused whole, never booked as negative litres.
    const Currency volta = kvt::pumps::movimento_bomba::VoltaDaEmpresa(gEmpresa, gNomeEmpresa);
    // Without the stored parameter the limit is 5000 litres.
    cParametro parametro;
    const Currency maxima(parametro.LocalizarNome(1, QStringLiteral("MOV BOMBA: Quantidade Maxima Por Bico")) ? parametro.ValorInteiro
                                                                                                         : 5000);
    // Fills in the litres sold and tells whether they can be believed. A closing at or above the
    // opening passes whatever the quantity, as the limit applies only to a totalizer that went
    // down. With a turn at 1000000 and a limit of 5000, going from 999900 to 50 is about 150
    // litres and passes; going from 1000 to 990 would need nearly a whole turn and is refused.
    auto litros = [&](cMovimentoBomba& m) {
        m.QuantidadeSaida = kvt::pumps::movimento_bomba::LitrosEntre(m.Abertura, m.Encerrante, volta);
        if (m.Encerrante >= m.Abertura || m.QuantidadeSaida <= maxima) return true;
        const QString texto = QStringLiteral("O encerrante lido do bico=%1 (%2) é menor que o último gravado (%3) e não é a volta do "
                                             "totalizador.\r\nA leitura não foi gravada: confira o concentrador das bombas.")
                                  .arg(m.CodigoBomba)
                                  .arg(Format(m.Encerrante, QStringLiteral("###,##0.00")), Format(m.Abertura, QStringLiteral("###,##0.00")));
        if (auditoria) auditorias_ << texto;
        falha(texto, QStringLiteral("Encerrante Inválido!"));
        return false;
    };
    for (int i = 1; i <= bicos_; ++i) {
        cBomba bomba;
        cSituacaoBico situacao;
        // A number with no registered nozzle, or with no totalizer status, is passed over without
        // failing the reading.
        if (!bomba.LocalizarCodigo(gEmpresa, i) || !situacao.LocalizarCodigo(gEmpresa, i)) continue;
        cMovimentoBomba m;
        m.setTabela(kTabelaFiscal);
        m.Empresa = gEmpresa;
        m.Data = data_;
        m.Periodo = periodo_;
        m.SubCaixa = kSubCaixaLeitura;
        m.CodigoBomba = bomba.Codigo;
        // From where the nozzle's last stored movement of the shift's day ended.
        m.Abertura = m.BuscaUltimoEncerrante(gEmpresa, data_, i, 9, kSubCaixaLeitura);
        m.Encerrante = situacao.Encerrante;
        if (!litros(m)) continue;
        m.PrecoCusto = bomba.PrecoCusto;
        m.PrecoVenda = bomba.PrecoVenda;
        m.TipoCombustivel = bomba.TipoCombustivel;
        m.NumeroTanque = bomba.NumeroTanque;
        m.NumeroIlha = 1;
        if (!passo([&] { return m.Incluir(); })) {
            recusa(QStringLiteral("Não foi possível incluir o movimento de bomba do bico=%1").arg(i));
            continue;
        }
        // The same record goes into the office table with its prices, tank and fuel unchanged, but
        // the opening is looked up again there. Each table continues from its own last movement,
        // so the litres must be worked out anew and may differ between the two.
        m.setTabela(kTabelaCaixa);
        m.Abertura = m.BuscaUltimoEncerrante(gEmpresa, data_, i, 9, kSubCaixaLeitura);
        if (!litros(m)) continue;
        if (!passo([&] { return m.Incluir(); }))
            recusa(QStringLiteral("Não foi possível incluir o movimento de bomba-esc. do bico=%1").arg(i));
    }
}

// Posts one fuel's sales to the till under the accounts of the integration record. The posting's
// date and period are those of the shift that was read, while the typing date and time come from
// the clock, so a shift closed after midnight still counts on its own day.
bool LancamentoEncerrantes::incluiVenda(const QString& nomeCombustivel, Currency valor)
{
    const QString nome = NomeIntegracaoVendaCombustiveis();
    cIntegracaoCaixa integracao;
    if (!integracao.LocalizarCodigo(gEmpresa, nome)) {
        falha(QStringLiteral("Não existe a integração=") + nome + u'.', QStringLiteral("Registro Inexistente!"));
        return false;
    }
    cMovimentoCaixaPista e;
    e.Empresa = gEmpresa;
    e.Data = data_;
    e.NumeroMovimento = 1;
    e.Valor = valor;
    e.CodigoLancamentoPadrao = integracao.CodigoLancamentoPadrao;
    e.NumeroContaDebito = integracao.NumeroContaDebito;
    e.NumeroContaCredito = integracao.NumeroContaCredito;
    e.Chave = kChaveLeitura;
    e.Origem = 7;
    // For "GASOLINA COMUM" in period 2 this gives "GASOLINA COMUM Per:2 Ilha:1 SubCx:999". Cutting
    // the name at 27 characters keeps the text within 50 for a period of one digit.
    e.Complemento = nomeCombustivel.left(27) + QStringLiteral(" Per:%1 Ilha:1 SubCx:").arg(periodo_) +
                    Format(kSubCaixaLeitura, QStringLiteral("000"));
    e.CodigoUsuario = gUsuario;
    e.TipoMovimento = 2;
    e.Periodo = periodo_;
    e.NumeroIlha = 1;
    e.DataDigitacao = kvt::clock::today();
    e.HoraDigitacao = kvt::clock::time();
    if (e.Incluir()) return true;
    falha(QStringLiteral("Não foi possível incluir este registro!"), QStringLiteral("Erro de Integridade!"));
    return false;
}

// Sums the sales by fuel from the fiscal rows just written and posts one amount for each fuel
// sold. It reads those rows back under 999, so it has to run after GravaMovimentoBombaAutomacao
// and inside the same transaction. The result is that of the last posting made; Grava goes by
// falhou_ instead.
bool LancamentoEncerrantes::LoopIncluiMovBombaCaixa()
{
    struct Combustivel {
        QString codigo, nome;
        Currency valor;
    };
    std::array<Combustivel, 6> combustiveis{};
    bool resultado = false;
    try {
        cMovimentoBomba m;
        m.setTabela(kTabelaFiscal);
        cCombustivel combustivel;
        for (int i = 1; i <= bicos_; ++i) {
            if (!m.LocalizarCodigo(gEmpresa, data_, periodo_, i, kSubCaixaLeitura)) continue;
            if (!combustivel.LocalizarCodigo(gEmpresa, m.TipoCombustivel)) continue;
            for (Combustivel& s : combustiveis) {
                // The slots fill from the front, so a fuel meets its own slot before it reaches an
                // empty one, and nozzles of the same fuel add up in one place.
                if (!s.codigo.isEmpty() && s.codigo != m.TipoCombustivel) continue;
                s.codigo = m.TipoCombustivel;
                s.nome = combustivel.Nome;
                // Rounded to cents nozzle by nozzle before adding: 10,005 litres at 5,79 are
                // 57,92895 and count as 57,93. Rounding the fuel's sum instead could give a total
                // that differs by some cents.
                s.valor += (m.PrecoVenda * m.QuantidadeSaida).round(2);
                break;
            }
        }
        Currency total;
        for (const Combustivel& s : combustiveis) {
            // A fuel whose nozzles sold nothing gets no posting of its own.
            if (s.valor != Currency()) resultado = incluiVenda(s.nome, s.valor);
            total += s.valor;
        }
        // A reading without sales still leaves its mark under the gasoline.
        if (total == Currency()) {
            // The zero posting needs a nozzle of fuel type G among the rows read; a reading
            // without one posts nothing here. The break keeps it to a single posting.
            for (const Combustivel& s : combustiveis) {
                if (s.codigo.trimmed() != u"G") continue;
                resultado = incluiVenda(s.nome, Currency());
                break;
            }
        }
    } catch (const std::exception& e) {
        // An exception becomes an ordinary failure, so that Grava still cancels the transaction
        // and shows the text with the other messages.
        CriaLogCupom(QStringLiteral("Erro LoopIncluiMovBombaCaixa: Erro=0 - ") + QString::fromLocal8Bit(e.what()));
        falha(QString::fromLocal8Bit(e.what()), QStringLiteral("Erro de Integridade!"));
        return false;
    }
    return resultado;
}

// --- The screen's side ----------------------------------------------------------------------------

FechamentoCaixa::FechamentoCaixa(TelaVendaAutomacao& tela) : tela_(tela) {}

FechamentoCaixa::~FechamentoCaixa() { delete aguarde_.data(); }

// The waiting box is made on its first showing, as a child of the screen, and used again
// afterwards. Hiding it before it was ever shown does nothing, so the error paths can call this
// freely.
void FechamentoCaixa::MostraAguarde(const QString& texto, bool mostra)
{
    if (!mostra) {
        if (aguarde_) static_cast<kvt::shell::frmAguarde*>(aguarde_.data())->Finaliza();
        return;
    }
    if (!aguarde_) aguarde_ = new kvt::shell::frmAguarde(&tela_);
    auto* caixa = static_cast<kvt::shell::frmAguarde*>(aguarde_.data());
    const QRect g = tela_.geometry();
    // The box takes its position in twips, 15 to a pixel at 96 dpi: a screen whose top is at pixel
    // 100 is passed as 1500.
    const Currency twips(15);
    caixa->show();
    caixa->MostraMensagens(texto, tela_.windowTitle(), Currency(g.top()) * twips, Currency(g.left()) * twips,
                           Currency(g.width()) * twips, Currency(g.height()) * twips);
    // Lets the box paint itself now; the reading that follows keeps the event loop busy.
    QApplication::processEvents();
}

// Writes one line for each configured nozzle, ending for example in " - Bico:3 -
// Encerrante:12345,67". A nozzle without a status row is logged as not registered instead of being
// left out, so gaps in the configuration show in the log.
void FechamentoCaixa::GravaLogEncerrantes()
{
    const QString marca = tela_.motor().cfg.marcaAutomacao;
    cSituacaoBico s;
    for (int i = 1; i <= tela_.motor().cfg.bicos; ++i) {
        QString linha = Format(kvt::clock::today(), QStringLiteral("dd/mm/yyyy")) + u'-' +
                        Format(kvt::clock::time(), QStringLiteral("hh:mm:ss")) + QStringLiteral(" - Bico:%1").arg(i);
        if (s.LocalizarCodigo(gEmpresa, i))
            linha += QStringLiteral(" - Encerrante:") + s.Encerrante.toPlainString().replace(u'.', u',');
        else
            linha += QStringLiteral(" - *** NAO CADASTRADA ***");
        CriaLogAutomacaoEncerrante(marca, linha);
    }
}

// Opens a program's screen by name and returns after it is closed; the screen is destroyed on
// leaving. Arguments and answers travel through gString, which the caller sets, reads and clears.
// A name that gives no dialog is only logged, and the caller goes on as if the screen had been
// closed.
void FechamentoCaixa::mostraModal(const QString& programa)
{
    std::unique_ptr<QWidget> tela(kvt::shell::CriaTela(programa));
    if (auto* dialogo = qobject_cast<QDialog*>(tela.get())) {
        kvt::ui::ShowModal(dialogo);
        return;
    }
    CriaLogCupom(QStringLiteral("Cupom Fiscal: O programa ") + programa + QStringLiteral(" não está disponível."));
}

// An open coupon (state "A") ends the matter before the question is asked. The question has No as
// its default button, so a stray Enter does not start a reading.
bool FechamentoCaixa::confirmaLeitura()
{
    if (tela_.motor().cupom.estado == u"A") {
        MsgBox(QStringLiteral("Esta função não poderá ser executada com cupom aberto.\r\nFeche o cupom que encontra-se aberto."),
               kvt::ui::vbExclamation, QStringLiteral("Cupom Fiscal Aberto!"));
        return false;
    }
    tela_.motor().BuscaLiberacaoPeriodo();
    return MsgBox(QStringLiteral("Deseja fazer leitura dos encerrantes?"),
                  kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                  QStringLiteral("Encerrante Automático")) == kvt::ui::vbYes;
}

// Asks the pump program to bring the nozzles' totalizers up to date and tells how that went. On a
// failure the waiting box is closed here, ahead of the message; after a success it stays up and
// the caller closes it once the reading is stored. The flag `fechamento` matters only for a failed
// COMPANY or HOROUSTECH reading.
FechamentoCaixa::Leitura FechamentoCaixa::LeEncerrantes(bool fechamento)
{
    MotorVenda& m = tela_.motor();
    const QString marca = m.cfg.marcaAutomacao;
    const QString programa = programaDaMarca(marca);
    // The shift as the pump program receives it: date and period, each followed by the separator,
    // so period 2 ends the text with "|@|2|@|".
    const QString parametro =
        Format(gDataInicial, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("|@|") + gPeriodoInicial + QStringLiteral("|@|");
    const QString naoComunicou = QStringLiteral("Não foi possível comunicar com o progama ") + programa + u'.';
    if (marca == u"COMPANY" || marca == u"HOROUSTECH") {
        if (tela_.ComunicaAutomacaoVarnetoBD(kLeituraEncerrante, parametro)) return Leitura::Lida;
        MostraAguarde(QString(), false);
        if (!fechamento) {
            MsgBox(naoComunicou, kvt::ui::vbCritical, QStringLiteral("Erro de Automação!"));
            return Leitura::Falhou;
        }
        // At a closing the failure is also audited and the pump program is started for the
        // operator. The answer is still Falhou: nothing is read again here, and the closing has to
        // be called once more.
        MsgBox(naoComunicou, kvt::ui::vbCritical, QStringLiteral("Erro de Comunicação com ") + programa + u'!');
        GravaAuditoria(1, m.pol().formulario, 28, QStringLiteral("Não foi possível comunicar com o ") + programa);
        MsgBox(QStringLiteral("Após a confirmação desta mensagem, o sistema irá abrir automaticamento o progama ") + programa +
                   QStringLiteral(".\r\nApós este procedimento, favor tentar o fechamento novamente."),
               kvt::ui::vbInformation, QStringLiteral("Mensagem Importante sobre Automação!"));
        tela_.automacaoPedidos().setMarca(marca);
        tela_.automacaoPedidos().AbreProgramaAutomacao();
        return Leitura::Falhou;
    }
    if (marca == u"EZTECH" || marca == u"IONICS") {
        const bool lida = marca == u"EZTECH" ? tela_.ComunicaAutomacaoVarnetoBD(kLeituraEncerrante, parametro)
                                             : tela_.ComunicaAutomacaoIonics(kLeituraEncerrante, parametro);
        if (lida) {
            // These two brands are logged right after the communication, COMPANY and HOROUSTECH in
            // GravaLeitura after the storing, so one reading is logged once.
            GravaLogEncerrantes();
            return Leitura::Lida;
        }
        MostraAguarde(QString(), false);
        MsgBox(naoComunicou, kvt::ui::vbCritical, QStringLiteral("Erro de Automação!"));
        return Leitura::Falhou;
    }
    // A brand the screens cannot talk to reads nothing, and the operator is told so.
    MostraAguarde(QString(), false);
    MsgBox(QStringLiteral("Não foi possível ler os encerrantes: a automação \"") + marca +
               QStringLiteral("\" não é conhecida pelo sistema."),
           kvt::ui::vbCritical, QStringLiteral("Erro de Automação!"));
    return Leitura::SemMarca;
}

// Stores the totalizers that LeEncerrantes has just brought in, under the shift in the globals. It
// must therefore run before MudaPeriodo and aplicaLiberacao move those globals on. With
// `auditoria` the refused nozzles are audited as well as shown.
bool FechamentoCaixa::GravaLeitura(bool auditoria)
{
    MotorVenda& m = tela_.motor();
    m.tipoMovimento = 2;
    LancamentoEncerrantes l(m.pol().formulario, m.cfg.bicos);
    l.setTurno(gDataInicial, gPeriodoInicial.trimmed().toInt());
    const bool gravada = l.Grava(auditoria);
    if (m.cfg.marcaAutomacao == u"COMPANY" || m.cfg.marcaAutomacao == u"HOROUSTECH") GravaLogEncerrantes();
    // Raises a coupon date that lies before the shift's day and leaves a later one alone. It does
    // not depend on whether the reading was stored.
    if (m.cupom.data.isValid() && gDataInicial.isValid() && m.cupom.data < gDataInicial) m.cupom.data = gDataInicial;
    return gravada;
}

// Moves a window on by one period and tells whether the day turned. With 3 periods a day, period 1
// becomes 2 on the same dates; period 3 is first set to "0", then becomes 1, and both dates go up
// by a day. The initial period decides the turn for both ends. The record is changed in memory
// only; storing it is the caller's part.
bool FechamentoCaixa::AvancaPeriodo(cLiberacaoDigitacao& l, int periodosPorDia)
{
    const bool vira = l.PeriodoInicial.trimmed().toInt() == periodosPorDia;
    if (vira) {
        l.DataInicial = l.DataInicial.addDays(1);
        l.DataFinal = l.DataFinal.addDays(1);
        l.PeriodoInicial = l.PeriodoFinal = QStringLiteral("0");
    }
    l.PeriodoInicial = QString::number(l.PeriodoInicial.trimmed().toInt() + 1);
    l.PeriodoFinal = QString::number(l.PeriodoFinal.trimmed().toInt() + 1);
    return vira;
}

// Advances the stored entry window 2 and, on a convenience-store till, window 3 as well. The shift
// globals are not touched: the caller follows with aplicaLiberacao. The result tells whether
// window 2 passed into the next day.
bool FechamentoCaixa::MudaPeriodo(bool pulaPeriodo)
{
    MotorVenda& m = tela_.motor();
    auto naoAlterou = [] {
        MsgBox(QStringLiteral("Erro ao alterar a Liberação de Digitação!"), kvt::ui::vbCritical,
               QStringLiteral("Registro não Alterado!"));
    };
    const bool conveniencia = m.cfg.tipoVenda == u"AUTOMACAO/CONVENIENCIA";
    // Both windows go on from the rows as stored, read under their lock in one transaction: a
    // till that advances while another does goes on from the other's window, never from one read
    // before it.
    kvt::db::Transacao t(*gConexao);
    if (!t.aberta() || !liberacao_.LocalizarCodigoParaAtualizar(gEmpresa, 2)) return false;
    liberacaoCarregada_ = true;
    const bool nfce = m.pol().tela == TipoTela::Nfce;
    // The period left out on some weekdays is 3, or 2 on the NFC-e screen. It is replaced by the
    // one after it and then advanced as usual: with 4 periods a day, 3 becomes 4 and the advance
    // gives period 1 of the next day.
    const int pulado = nfce ? 2 : 3;
    if (pulaPeriodo && !conveniencia && kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("PulaPeriodoSegQui")) &&
        liberacao_.PeriodoInicial.trimmed().toInt() == pulado) {
        const int dia = diaDaSemana(liberacao_.DataInicial);
        // Monday is 1 % 7 + 1 = 2 and Thursday 4 % 7 + 1 = 5, so the skip holds from Monday to
        // Thursday. The day is that of the window's starting date, not of the clock.
        if (dia >= 2 && dia <= 5) {
            liberacao_.PeriodoInicial = QString::number(pulado + 1);
            CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi mudado Periodo %1 para %2 porque dia da semana é: %3")
                             .arg(pulado)
                             .arg(pulado + 1)
                             .arg(dia));
        }
    }
    // The global number of periods goes before the till's own configuration, which serves when the
    // global is zero or less.
    const int periodosPorDia = gQuantidadePeriodos > 0 ? gQuantidadePeriodos : m.cfg.periodosPorDia;
    const bool virou = AvancaPeriodo(liberacao_, periodosPorDia);
    bool alterou = passo([&] { return liberacao_.Alterar(gEmpresa, 2); });
    // Window 3 is tried only after window 2 was stored. Its loading replaces the contents of
    // liberacao_, so from here on aplicaLiberacao takes the shift from window 3.
    const bool segundo = alterou && conveniencia && liberacao_.LocalizarCodigoParaAtualizar(gEmpresa, 3);
    if (segundo) {
        AvancaPeriodo(liberacao_, periodosPorDia);
        alterou = passo([&] { return liberacao_.Alterar(gEmpresa, 3); });
    }
    if (!t.Confirma()) {
        // Nothing was stored: the till stays in its shift.
        liberacaoCarregada_ = false;
        alterou = false;
    }
    if (!alterou) naoAlterou();
    return virou;
}

void FechamentoCaixa::aplicaLiberacao()
{
    // A window never loaded leaves the shift where it is. The next sale is of the new period.
    if (liberacaoCarregada_) {
        gPeriodoInicial = liberacao_.PeriodoInicial;
        gPeriodoFinal = liberacao_.PeriodoFinal;
        gDataInicial = liberacao_.DataInicial;
        gDataFinal = liberacao_.DataFinal;
        tela_.motor().periodoVenda = gPeriodoInicial.trimmed().toInt();
    }
    tela_.setWindowTitle(tela_.motor().legendaCupom());
}

// The pump controller is cleared first and the table only after it confirmed, so the table does
// not show cards as removed while the controller still holds them. Both outcomes are logged, and
// the closing goes on either way.
void FechamentoCaixa::ExcluiCartoesAbastecimento()
{
    CriaLogAutomacao(QStringLiteral("Foi solicitado a exclusão dos cartões de abastecimento."));
    if (!tela_.ComunicaAutomacaoVarnetoBD(QStringLiteral("EXCLUI CARTOES RFID"), QString())) {
        CriaLogAutomacao(QStringLiteral("Não foi possível excluir os cartões de abastecimento."));
        MsgBox(QStringLiteral("Não foi possível comunicar com o progama AutoVarnetoCompany.\r\n"
                              "Cartões de Abastecimento não serão excluídos da Automação."),
               kvt::ui::vbCritical, QStringLiteral("Erro de Automação, Exclusão Cartões!"));
        return;
    }
    CriaLogAutomacao(QStringLiteral("A exclusão dos cartões de abastecimento foi concluída com sucesso."));
    // The controller of this station holds this company's cards only.
    const int n = gConexao->ExecutaSQL(
        QStringLiteral("UPDATE CartaoAbastecimento SET [Posicao do Registro] = '' WHERE Empresa = ?"), {gEmpresa});
    if (n < 1)
        CriaLogAutomacao(QStringLiteral("Erro ao alterar no banco para excluído os cartões de abastecimento."));
    else
        CriaLogAutomacao(QStringLiteral("Foi alterado no banco para excluído %1 cartões de abastecimento.").arg(n));
}

// Ends the pause that a reading puts on the screen: the automation timer runs again and the focus
// returns to the customer box or, when that is disabled, to the employee box. A handler that
// stopped the timer must leave through here or switch it on itself, as after a failed reading.
void FechamentoCaixa::retomaVenda(bool novoCupom)
{
    if (novoCupom) tela_.motor().NovoCupom();
    tela_.TimerAutomacao.setEnabled(true);
    if (tela_.txt_cliente->isEnabled()) tela_.txt_cliente->setFocus();
    else tela_.txt_funcionario_ponto->setFocus();
}

// The full closing: read the pumps, store the reading, issue the complementary coupon, then ask
// whether to change the period. Answering No keeps the stored reading and leaves the shift open.
void FechamentoCaixa::mnuFechamentoCaixa_Click()
{
    MotorVenda& m = tela_.motor();
    if (!confirmaLeitura()) return;
    GravaAuditoria(1, m.pol().formulario, 23, tela_.mnuFechamentoCaixa->text() + QStringLiteral(" Func.:") + m.operador.nome);
    // Without pump automation the pump movement is typed in its own screen, which learns from
    // gString that a closing called it. The period is not changed on this path.
    if (!gAutomacao) {
        gString = QStringLiteral("FechamentoCaixa|@|");
        mostraModal(QStringLiteral("movimento_bomba"));
        gString.clear();
        return;
    }
    MostraAguarde(QStringLiteral("Aguarde! Lendo encerrantes das bombas..."), true);
    // The timer stays off through the reading, the complementary coupon's screen and the question,
    // until retomaVenda.
    tela_.TimerAutomacao.setEnabled(false);
    if (LeEncerrantes(true) != Leitura::Lida) {
        tela_.TimerAutomacao.setEnabled(true);
        return;
    }
    const bool gravada = GravaLeitura(false);
    MostraAguarde(QString(), false);
    if (!gravada) {
        // The shift stays open with nothing of this reading written; the next closing reads again.
        retomaVenda(false);
        return;
    }

    CriaLogCupom(QStringLiteral("Cupom Fiscal: A Emissão do Cupom Complementar Foi Chamada Automaticamente."));
    mostraModal(QStringLiteral("emissao_cupom_complementar"));
    // Takes the answer the screen left in gString, so it has to come before the clearing below.
    CriaLogCupom(QStringLiteral("Cupom Fiscal: Foi Retornado ao Cupom Fiscal com o Retorno: '") + RetiraGString(1) +
                 QStringLiteral("'"));
    gString.clear();

    // Kept from before the change, as aplicaLiberacao overwrites periodoVenda; both audit texts
    // name the period that is ending.
    const QString periodo = QString::number(m.periodoVenda);
    if (MsgBox(kQuestaoPeriodo, kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
               QStringLiteral("Fechamento de Caixa")) == kvt::ui::vbYes) {
        GravaAuditoria(1, m.pol().formulario, 26, QStringLiteral("Foi confirmado a mudança de período:") + periodo);
        const bool virou = MudaPeriodo(true);
        // The refuelling cards are removed only when the change of period also ended the day, only
        // for COMPANY and only if the company's parameter asks for it.
        if (virou && m.cfg.marcaAutomacao == u"COMPANY" &&
            kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("ExcluiCartoesFimDia")))
            ExcluiCartoesAbastecimento();
        aplicaLiberacao();
    } else {
        GravaAuditoria(1, m.pol().formulario, 26, QStringLiteral("Não foi confirmado o fechamento de caixa:") + periodo);
    }
    retomaVenda(tela_.txt_cliente->isEnabled());
}

// A reading in the middle of a shift: it is stored and posted like that of a closing, but the
// period stays and no complementary coupon is issued. Each further reading in the shift renumbers
// the one before it.
void FechamentoCaixa::mnuLancamentoEncerrante_Click()
{
    MotorVenda& m = tela_.motor();
    if (!confirmaLeitura()) return;
    GravaAuditoria(1, m.pol().formulario, 23, QStringLiteral("Lançamento do Encerrante Func.:") + m.operador.nome);
    GravaAuditoria(1, m.pol().formulario, 23,
                   QStringLiteral("Data: ") + Format(gDataInicial, QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Periodo: ") +
                       gPeriodoInicial);
    MostraAguarde(QStringLiteral("Aguarde! Lendo encerrantes das bombas..."), true);
    tela_.TimerAutomacao.setEnabled(false);
    if (LeEncerrantes(false) != Leitura::Lida) {
        tela_.TimerAutomacao.setEnabled(true);
        return;
    }
    // The result is not needed: Grava has already shown and audited a failure, and the sale starts
    // afresh in both cases.
    GravaLeitura(true);
    MostraAguarde(QString(), false);
    retomaVenda(true);
}

// Changes the period without reading the pumps. The weekday skip is not applied, and the end of a
// day does not remove the refuelling cards.
void FechamentoCaixa::mnuMudaProximoTurno_Click()
{
    MotorVenda& m = tela_.motor();
    const QString periodo = QString::number(m.periodoVenda);
    if (MsgBox(kQuestaoPeriodo, kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
               QStringLiteral("Fechamento de Caixa")) != kvt::ui::vbYes) {
        GravaAuditoria(1, m.pol().formulario, 26, QStringLiteral("Não foi confirmado o fechamento de caixa:") + periodo);
        return;
    }
    GravaAuditoria(1, m.pol().formulario, 26, QStringLiteral("Foi confirmado a mudança de período:") + periodo);
    MudaPeriodo(false);
    aplicaLiberacao();
}

// --- The handlers of the automation screens -------------------------------------------------------

void TelaVendaAutomacao::ligaFechamentoCaixa()
{
    // Has to run before the forwarding methods below are used, as they go straight through this
    // pointer.
    fechamentoCaixa_ = std::make_shared<FechamentoCaixa>(*this);
    wiring_->click(mnuFechamentoCaixa, [this] { mnuFechamentoCaixa_Click(); })
        .click(mnuLancamentoEncerrante, [this] { mnuLancamentoEncerrante_Click(); })
        .click(mnuMudaProximoTurno, [this] { mnuMudaProximoTurno_Click(); });
}

void TelaVendaAutomacao::mnuFechamentoCaixa_Click() { fechamentoCaixa_->mnuFechamentoCaixa_Click(); }
void TelaVendaAutomacao::mnuLancamentoEncerrante_Click() { fechamentoCaixa_->mnuLancamentoEncerrante_Click(); }
void TelaVendaAutomacao::mnuMudaProximoTurno_Click() { fechamentoCaixa_->mnuMudaProximoTurno_Click(); }
void TelaVendaAutomacao::MostraAguarde(const QString& texto, bool mostra) { fechamentoCaixa_->MostraAguarde(texto, mostra); }
void TelaVendaAutomacao::GravaLogEncerrantes() { fechamentoCaixa_->GravaLogEncerrantes(); }

}  // namespace kvt::pos

// --- The typed-items screen's change of period ----------------------------------------------------

namespace kvt::pos {

namespace {

// The closing record of the period that ends, replacing an earlier closing of the same period:
// both in one transaction, so a refused insert keeps the earlier record, under the closing
// table's lock, so of two tills closing one period the second replaces the first's record.
bool GravaFechamentoCaixa(const QDate& data, int periodo, int ultimoCupom, const QTime& horaCupom)
{
    kvt::db::Transacao t(*gConexao);
    if (!t.aberta() || !gConexao->TravaEscritas(QStringLiteral("Fechamento_Caixa"))) return false;
    cFechamentoCaixa f;
    int cupomAnterior = 0;
    QTime horaAnterior(0, 0, 1);   // a period never closed counts as closed at 00:00:01
    // An earlier closing of the same period gives the new record its start. If it ended at coupon
    // 120 and 14:00:00, and the last coupon is now 150 at 18:30:00, the new record covers coupons
    // 121 to 150, from 14:00:01 to 18:29:59. For a period not closed before, the start is coupon 1
    // and 00:00:02.
    if (f.LocalizarCodigo(gEmpresa, data, periodo)) {
        cupomAnterior = f.NumeroCupom;
        horaAnterior = f.HoraFechamento.isValid() ? f.HoraFechamento : QTime(0, 0, 0);
        if (!passo([&] { return f.Excluir(gEmpresa, data, periodo); })) return false;
    }
    // Clears what the lookup loaded; the two values still needed were copied out above.
    f.Limpar();
    f.Empresa = gEmpresa;
    f.Data = data;
    f.Periodo = periodo;
    f.NumeroCupomInicial = cupomAnterior + 1;
    f.NumeroCupom = ultimoCupom;
    // Despite its name this field takes a time of day: the start of the span that HoraFechamento
    // ends.
    f.DataFechamento = horaAnterior.addSecs(1);
    // A time field not filled yet closes the period now.
    f.HoraFechamento = (horaCupom.isValid() ? horaCupom : kvt::clock::time()).addSecs(-1);
    if (!passo([&] { return f.Incluir(); })) return false;
    return t.Confirma();
}

}  // namespace

void movimento_cupom_fiscal::ligaMudaPeriodo()
{
    wiring_->click(btnMudaPeriodo, [this] { btnMudaPeriodo_Click(); });
}

// Closes the period shown on the screen and moves on to the next. Unlike AvancaPeriodo, which
// counts on from the stored window, the next period is worked out from the screen's period and the
// shift's date and then written over the window. No pump is read.
void movimento_cupom_fiscal::btnMudaPeriodo_Click()
{
    MotorVenda& m = motor_;
    const QString palavra = m.cfg.nomePeriodo.trimmed().isEmpty() ? QStringLiteral("PERIODO") : m.cfg.nomePeriodo;
    // The tooltip is also the audit text further down, so it is set before the question. With the
    // word TURNO the button reads "&Px.TURNO".
    btnMudaPeriodo->setToolTip(QStringLiteral("Muda para o próximo ") + palavra + u'.');
    btnMudaPeriodo->setText(QStringLiteral("&Px.") + palavra);
    m.BuscaLiberacaoDigitacao();
    if (MsgBox(QStringLiteral("Deseja realmente mudar para o próximo ") + palavra + u'?',
               kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2, QStringLiteral("Mudança de ") + palavra + u'!') !=
        kvt::ui::vbYes)
        return;
    GravaAuditoria(1, m.pol().formulario, 23, btnMudaPeriodo->toolTip() + QStringLiteral(" Func.:") + m.operador.nome);

    const QDate data = gDataInicial;
    const int periodo = cbo_periodo->currentText().trimmed().toInt();
    // An incomplete time gives an invalid QTime, for which GravaFechamentoCaixa uses the clock.
    const QTime horaCupom = QTime::fromString(msk_hora->text().trimmed(), QStringLiteral("HH:mm:ss"));
    // The current coupon number is the next one to be issued, so with 151 waiting the period ends
    // at 150. A refused closing record is reported and the change of period goes on.
    if (!GravaFechamentoCaixa(data, periodo, m.cupom.numero - 1, horaCupom))
        MsgBox(QStringLiteral("Nâo foi possível incluir Fechamento de Caixa!"), kvt::ui::vbCritical,
               QStringLiteral("Erro de Integridade"));

    QDate novaData = data;
    int novoPeriodo = periodo + 1;
    // With 3 periods a day, period 3 gives 4, which is past the limit and becomes period 1 of the
    // next day.
    if (novoPeriodo > m.cfg.periodosPorDia) {
        novaData = data.addDays(1);
        novoPeriodo = 1;
    }
    const QString textoPeriodo = QString::number(novoPeriodo);
    // Sets both ends of a window to the same day and period. A window that does not exist gives
    // false without a message; a refused change shows one.
    auto move = [&](int tipo) {
        cLiberacaoDigitacao l;
        if (!l.LocalizarCodigo(gEmpresa, tipo)) return false;
        l.DataInicial = l.DataFinal = novaData;
        l.PeriodoInicial = l.PeriodoFinal = textoPeriodo;
        if (l.Alterar(gEmpresa, tipo)) return true;
        MsgBox(QStringLiteral("Erro ao alterar a Liberação de Digitação!"), kvt::ui::vbCritical,
               QStringLiteral("Registro não Alterado!"));
        return false;
    };
    // Most tills have one window, 3 in shop mode and 2 otherwise. A CUPOM FISCAL/CONVENIENCIA till
    // moves both, and window 3 only after window 2 was changed.
    if (m.cfg.tipoVenda != u"CUPOM FISCAL/CONVENIENCIA") move(m.cfg.modoLoja ? 3 : 2);
    else if (move(2)) move(3);
    gDataInicial = gDataFinal = novaData;
    gPeriodoInicial = gPeriodoFinal = textoPeriodo;
    m.CarregaConfiguracaoEcf();
    // Comes last, so that the new coupon starts with the new shift already in the globals and the
    // printer configuration reloaded.
    m.NovoCupom();
}

}  // namespace kvt::pos
