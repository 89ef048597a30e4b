/*
 * Runs the card functions the sale screens offer beside the payment itself: the administrative
 * function, card cancellation, the Ticket Car price file, the loyalty-card discount and the
 * automatic discount on a fuelling. The click handlers hand the screen to free functions, which
 * work on its motor and boxes. The administrative, cancellation and price functions need an
 * identified operator, stop the screen's timers while they run and end by asking for
 * identification again. The two choosers return their answer through the global gString, which is
 * therefore read and emptied straight after the dialog. The two discounts also post to the cash
 * register, and a failed posting there is told but does not undo the discount.
 */
#include "pos/tef_funcoes.h"
#include "pos/tef_venda.h"

#include "devices/bematech.h"
#include "devices/tef_sim.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_log_ecf.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "pos/automacao_venda.h"
#include "pos/encerramento_ecf.h"
#include "pos/fechamento_venda.h"
#include "pos/itens_fechamento.h"
#include "pos/telas_venda.h"
#include "records/cMovimentoAbastecimento.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::pos {

using kvt::devices::cTef;
using kvt::ui::MsgBox;

namespace {

const QString kMoeda = QStringLiteral("###,##0.00");
const QString kIntegridade = QStringLiteral("Erro de Integridade!");
// Separates the fields of the chooser's text in gString and of the key stored with a cash entry.
const QString kSeparador = QStringLiteral("|@|");

// One row of the administrative chooser. The code ties the caption to the client's name: the
// chooser's answer is looked up by code, not by position, so codes must stay unique.
struct RedeAdm {
    int codigo;
    const char* legenda;
    const char* rede;
};
// The networks of the ADM function: the caption the operator chooses, the name the client gets.
constexpr RedeAdm kRedesAdm[] = {
    {1, "TecBan", "TecBan"},
    {2, "Ticket Car Smart", "TCSMART"},
    {3, "Outros(Visa/Redecard)", "Outras"},
    {4, "Smart Shop / Check Check", "SMARTEF"},
    {5, "SuperCard", "SUPERTEF"},
    {6, "HiperCard", "HIPERTEF"},
    {7, "PagCard", "PAGCARD"},
    {8, "Usa Card", "TEFNEUS"},
    {9, "GodCard", "GODCARD"},
    {10, "Varneto Tef", "TEFVARNETO"},
};

// The networks of a card cancellation, with their item data.
constexpr std::pair<const char*, int> kRedesCancelamento[] = {
    {"AMEX", 1}, {"REDECARD", 2}, {"TECBAN", 3}, {"VISANET", 4}, {"HIPERTEF", 5},
};

// The functions outside a sale need an operator identified at the till; the automation screens
// refuse them while a coupon is open.
bool podeExecutar(MotorVenda& m)
{
    // An unidentified operator is refused silently; only the open coupon gets a message.
    if (!m.operador.identificado()) return false;
    if (m.pol().manual || !m.cupom.aberto()) return true;
    MsgBox(QStringLiteral("Esta função não poderá ser executada com cupom aberto.\nFeche o cupom que encontra-se aberto."),
           kvt::ui::vbInformation, QStringLiteral("Cupom Fiscal Aberto!"));
    return false;
}

// A QUICK printer left in a management report (32) or a non-fiscal document (64) is closed.
void EncerraDocumentoQuick()
{
    // Each call reads the printer's register again, so the second test sees the state left by a
    // close made in the first.
    auto estado = [] { return EcfQuickLeRegistrador(QStringLiteral("EstadoFiscal"), QStringLiteral("Long"), 5).trimmed(); };
    if (estado() == u"32") EcfQuickEncerraDocumento(QStringLiteral("0"), QStringLiteral("Gerencial"));
    if (estado() == u"64") EcfQuickEncerraDocumento(QStringLiteral("0"), QStringLiteral("Gerencial"));
}

// A record of the price file: the fields given, blanks to column 144, the sequence number.
QString registroTCS(const QString& campos, int sequencia)
{
    // Longer fields are cut at column 144, so a record is 150 characters: record 7 ends in 000007.
    // The number must fit six digits, since a longer one would lose its last digits.
    return campos.leftJustified(144, u' ', true) + QString::number(sequencia).rightJustified(6, u'0', true);
}

// Pads with zeros on the left: 42 in 5 places gives 00042. A value too long for the width keeps
// its first digits and loses the last, so the width must fit the largest value.
QString digitos(qint64 valor, int tamanho) { return QString::number(valor).rightJustified(tamanho, u'0', true); }

}  // namespace

// The registered factory creates the dialog without a parent, so whoever asks for it by name owns
// it.
void registraDialogosTef()
{
    kvt::shell::registraTela(QStringLiteral("frm_tipo_cartao"), [] { return new frm_tipo_cartao(); });
}

// Builds the chooser's text as prompt, number of options, then a code and caption pair for each
// network, every field followed by the separator. The count comes from the table, so a new row
// needs no change here: the text now begins with the prompt, then 10, 1, TecBan, 2, Ticket Car
// Smart.
QString OpcoesFuncaoAdministrativa()
{
    QString texto = QStringLiteral("Selecione a Bandeira do Cartão Desejado|@|") + QString::number(std::size(kRedesAdm)) + kSeparador;
    for (const RedeAdm& r : kRedesAdm)
        texto += QString::number(r.codigo) + kSeparador + QString::fromUtf8(r.legenda) + kSeparador;
    return texto;
}

// A code outside the table gives an empty name, which the administrative function takes as nothing
// to run.
QString RedeFuncaoAdministrativa(int codigo)
{
    for (const RedeAdm& r : kRedesAdm)
        if (r.codigo == codigo) return QString::fromLatin1(r.rede);
    return {};
}


// --- ADM function and card cancellation ------------------------------------------------------------

void FuncaoAdministrativaTef(TelaVenda& tela, const QString& legenda)
{
    MotorVenda& m = tela.motor();
    if (!podeExecutar(m)) return;
    const bool manual = m.pol().manual;
    GravaAuditoria(1, m.pol().formulario, 23, legenda + QStringLiteral(" Func.:") + m.operador.nome);
    // From here on, each way out must turn the timers back on, the cancelled choice included.
    tela.HabilitaTimers(false);
    NovaIdentificacaoTef();
    {
        cTef tef;
        // The chooser comes back until a network is chosen, unless the operator leaves it with
        // Cancelar (or Esc): then no function runs and he stays identified.
        bool cancelado = false;
        // gString is both the question and the answer, so it is filled again on each round. An
        // empty answer without a cancel shows the chooser once more.
        do {
            gString = OpcoesFuncaoAdministrativa();
            kvt::shell::opcaoGeral escolha;
            kvt::ui::ShowModal(&escolha);
            cancelado = escolha.cancelado();
        } while (gString.isEmpty() && !cancelado);
        if (cancelado) {
            gString.clear();
            tela.HabilitaTimers(true);
            return;
        }
        // The first field of the answer is the network's code. Text that is not a number becomes
        // 0, which matches no network, so the client is not called.
        const int codigo = RetiraGString(1).trimmed().toInt();
        gString.clear();
        // Cleared before the lookup, so an unknown code leaves a negative answer and not that of
        // an earlier operation. The manual screen's last answer is left untouched.
        if (!manual) m.tef.ultimaResposta = false;
        const QString rede = RedeFuncaoAdministrativa(codigo);
        if (!rede.isEmpty()) {
            const bool resposta = tef.FuncaoAdministrativa(gIdentificacaoTef, gParametroTef, rede, m.cfg.linhasEntreCv);
            if (!manual) m.tef.ultimaResposta = resposta;
        }
        // The manual screen checks the printer after any choice, the automation screens only after
        // network 10 of the table. This does not depend on the client's answer, since a refused
        // function may still have left a document open.
        if (m.ecf.marca == MarcaEcf::Quick && (manual || codigo == 10)) EncerraDocumentoQuick();
    }
    tela.HabilitaTimers(true);
    tela.MostraIdentificacaoFuncionario();
}

// Cancels a card transaction with the same frame as the administrative function: check, audit,
// timers off, new identification, client, timers on, operator asked again.
void CancelamentoCartaoTef(TelaVenda& tela, const QString& legenda)
{
    MotorVenda& m = tela.motor();
    if (!podeExecutar(m)) return;
    GravaAuditoria(1, m.pol().formulario, 23, legenda + QStringLiteral(" Func.:") + m.operador.nome);
    tela.HabilitaTimers(false);
    NovaIdentificacaoTef();
    {
        cTef tef;
        // Emptied first, because the dialog writes gString only on a confirmed choice; otherwise
        // old text would pass for the network.
        gString.clear();
        frm_tipo_cartao dialogo;
        kvt::ui::ShowModal(&dialogo);
        const QString rede = gString;
        gString.clear();
        // A dialog closed without a network still asks the client, which then offers its own list.
        const bool resposta = tef.CancelaTransacao(gIdentificacaoTef, gParametroTef, rede);
        if (!m.pol().manual) m.tef.ultimaResposta = resposta;
    }
    tela.HabilitaTimers(true);
    tela.MostraIdentificacaoFuncionario();
}

// --- Ticket Car Smart price file ---------------------------------------------------------------------

const QString kArquivoPrecoTCS = QStringLiteral("C:\\TCS\\TX\\INTPRC.001");

// Builds the whole price file in memory: a header H0, one D1 record per mapped product and a
// trailer T0. On a failed query it answers false and leaves conteudo as it was. With no mapped
// product, the file still has its header and trailer.
bool MontaArquivoPrecoTCS(const QDateTime& agora, QByteArray& conteudo, QString* erro)
{
    // A mapped product missing from the register is left out by the join.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        R"(SELECT TicketCarDePara.[Codigo AC], TicketCarDePara.[Codigo TCS], Produto.Nome, Produto.[Preco de Venda]
  FROM TicketCarDePara INNER JOIN Produto ON Produto.Codigo = TicketCarDePara.[Codigo AC]
 ORDER BY Produto.Nome, TicketCarDePara.[Codigo AC])"));
    if (rs.failed()) {
        if (erro) *erro = rs.error();
        return false;
    }
    QString texto;
    int sequencia = 0;
    // Numbers each record as it is added, so the header is 1 and the first product 2.
    auto grava = [&](const QString& campos) { texto += registroTCS(campos, ++sequencia) + QStringLiteral("\r\n"); };
    grava(QStringLiteral("H0") + agora.toString(QStringLiteral("yyyyMMdd")) + agora.toString(QStringLiteral("HHmmss")) +
          QStringLiteral("000001") + QStringLiteral("INTPRC.001").leftJustified(20));
    for (int i = 0; i < rs.count(); ++i) {
        const Currency preco = rs.at(i, QStringLiteral("Preco de Venda")).toCurrency();
        // The price goes out in whole thousandths: 5.899 becomes 5899 and is written as 00005899.
        const qint64 milesimos = (preco * Currency(1000)).round(0, Rounding::HalfAwayFromZero).toInt64();
        // Fixed columns: the type, 5 for our code, 25 blanks, 5 for the other code, 8 for the
        // price and 40 for the name. Longer codes and names are cut, so the columns after them do
        // not shift.
        grava(QStringLiteral("D1") + rs.at(i, QStringLiteral("Codigo AC")).toString().leftJustified(5, u' ', true) +
              QString(25, u' ') + digitos(rs.at(i, QStringLiteral("Codigo TCS")).toInt(), 5) + digitos(milesimos, 8) +
              rs.at(i, QStringLiteral("Nome")).toString().leftJustified(40, u' ', true));
    }
    // The argument is evaluated before grava raises the counter, so sequencia + 1 is the trailer's
    // own number and thus the total of records. With three products the trailer carries 000005 and
    // is itself record 5.
    grava(QStringLiteral("T0") + digitos(sequencia + 1, 6));
    // One byte per character keeps the column positions valid in the written file, accented names
    // included.
    conteudo = kvt::codec::toWindows1252(texto);
    return true;
}

// Writes the price file and then tells the client to take it. Failures of the query, the folder or
// the writing are gathered in numero and erro and handled in one place.
void AtualizaPrecoTCS()
{
    cTef tef;
    QByteArray conteudo;
    QString erro;
    int numero = 0;
    const QString local = kvt::paths::toLocal(kArquivoPrecoTCS);
    if (!MontaArquivoPrecoTCS(kvt::clock::now(), conteudo, &erro)) {
        numero = gConexao->lastErrorNumber();
    } else {
        kvt::files::WriteOptions opcoes;
        opcoes.mode = 0644;   // the TEF client reads it
        // The folder is not created here; its absence is reported apart from a failed write.
        if (!QFileInfo(local).absoluteDir().exists()) {
            numero = 76;
            erro = QStringLiteral("Path not found");
        } else if (!kvt::files::writeWhole(local, conteudo, opcoes, &erro)) {
            numero = 75;
        }
    }
    // Either a number or a text counts as failure, and the client is then not asked to load a file
    // that was not written.
    if (numero != 0 || !erro.isEmpty()) {
        // The operator is not told; the function goes on to the identification.
        CriaLogCupom(QStringLiteral("Erro AtualizaPrecoTCS: Erro=") + QString::number(numero) + QStringLiteral(" - ") + erro);
        return;
    }
    if (!tef.AtualizaPrecoTicketCar()) MsgBox(QStringLiteral("ERRO"));
}

// Needs only an identified operator; unlike the other two functions, it does not look at an open
// coupon.
void PrecoTicketCarSmart(TelaVenda& tela)
{
    MotorVenda& m = tela.motor();
    if (!m.operador.identificado()) return;
    GravaAuditoria(1, m.pol().formulario, 24, QStringLiteral("Funcionário:") + m.operador.nome);
    tela.HabilitaTimers(false);
    AtualizaPrecoTCS();
    tela.HabilitaTimers(true);
    tela.MostraIdentificacaoFuncionario();
}

// --- Loyalty/discount card -----------------------------------------------------------------------------

void CartaoFidelidadeDesconto(TelaVendaAutomacao& tela)
{
    const QString titulo = QStringLiteral("Solicitação Negada!");
    // A value other than zero means that a card discount was already obtained for this closing, so
    // a second request is refused.
    if (!tela.fechamento().valorCartaoDesconto.isZero()) {
        MsgBox(QStringLiteral("Não será permitido solicitar Cartão Fidelidade/Desconto novamente no mesmo Cupom Fiscal."),
               kvt::ui::vbInformation, titulo);
        return;
    }
    // A box whose text gives no value is refused like one with a discount already typed; only a
    // readable zero lets the request through.
    if (const auto desconto = kvt::shell::ValorDaCaixa(tela.txt_valor_desconto); desconto && desconto->isZero()) {
        ChamaCartaoDesconto(tela);
        return;
    }
    MsgBox(QStringLiteral("O Valor do desconto deve estar zerado para solicitar Cartão Fidelidade/Desconto."),
           kvt::ui::vbInformation, titulo);
}

// Asks the client for the card's discount and, when one is granted, shows it, posts it to the cash
// register and sends it to the printer, in that order. Returns the discount; with zero or less,
// nothing is shown, posted or printed.
Currency ChamaCartaoDesconto(TelaVendaAutomacao& tela)
{
    MotorVenda& m = tela.motor();
    FechamentoVenda& fechamento = tela.fechamento();
    LogPedidoTef(m.cupom.numero, tela.txt_valor_recebido->text(), tela.cbo_forma_pagamento->currentText());
    NovaIdentificacaoTef();
    m.tef.ultimaResposta = false;
    Currency desconto;
    {
        cTef tef;
        const QString itens = QStringLiteral("\r\n") + SqlItensCombustivelCupom(m);
        desconto = tef.ConsultaCartaoDesconto(gIdentificacaoTef, m.cupom.numero, tela.txt_valor_recebido->text(), gParametroTef,
                                              itens, m.cfg.linhasEntreCv, LinhaFuncionarioTef(m.operador.codigo, m.operador.nome));
    }
    // Stored before the test below, so an answer of zero leaves the field at zero and the card can
    // be asked for again.
    fechamento.valorCartaoDesconto = desconto;
    if (desconto <= Currency()) return desconto;

    tela.txt_valor_desconto->setText(Format(desconto, kMoeda));
    // Locked so that the operator cannot change an amount that the steps below post and print.
    tela.txt_valor_desconto->setEnabled(false);
    // A gross total of 100.00 with a discount of 5.00 puts 95.00 in both the purchase and the
    // received boxes.
    const QString compra = Format(fechamento.TotalBruto() - desconto, kMoeda);
    tela.lbl_valor_compra->setText(compra);
    tela.txt_valor_recebido->setText(compra);

    kvt::pos_services::LancamentoCaixa l;
    l.data = m.cupom.data;
    l.periodo = m.periodoVenda;
    l.desconto = true;
    l.tipo = QStringLiteral("DescontoCartaoFidelidade");
    l.valor = desconto;
    l.complementoCaixa = QStringLiteral("Cartão Fidelidade");
    l.linha = &m.linha();
    // An answer of zero or less is a failed posting. It is logged and told, but the discount
    // stands and still goes to the printer.
    if (kvt::pos_services::IncluiMovimentoCaixa(m.contextoPostagens(), l) <= 0) {
        CriaLogCupom(QStringLiteral("Erro ChamaCartaoDesconto:Desconto/Acréscimo não integrada no caixa. Cliente=") +
                     QString::number(m.linha().CodigoCliente));
        MsgBox(QStringLiteral("Não foi possível integrar Desconto/Acréscimo no caixa!"), kvt::ui::vbInformation, kIntegridade);
    }

    // Only an online Bematech printer gets the discount here, and only on a screen that prints its
    // items.
    if (m.ecf.online && m.ecf.marca == MarcaEcf::Bematech && !m.pol().semImpressoraItens) {
        namespace b = kvt::devices::bematech;
        CriaLogCupom(QStringLiteral("Cartão Fidelidade/Desconto - lValorDescontoConcedido=") + Format(desconto));
        const QString valor = ValorEcf14(desconto);
        CriaLogCupom(QStringLiteral("Bematech_FI_IniciaFechamentoCupom('D', '$', xString) xString=") + valor);
        m.ecf.retornoBematech = b::Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), valor);
        CriaLogCupom(QStringLiteral("Bematech_FI_IniciaFechamentoCupom - BemaRetorno=") + QString::number(m.ecf.retornoBematech));
        // Only a return of 1 marks the discount as sent; any other leaves the mark as it was.
        if (m.ecf.retornoBematech == 1) m.cupom.descontoSubtotalEnviado = true;
    }
    return desconto;
}

// --- Automatic discount ----------------------------------------------------------------------------------

void GeraDescontoAutomatico(TelaVendaAutomacao& tela, int bico, const QDate& data, const QTime& hora,
                            Currency valorUnitario, Currency valorTotal)
{
    MotorVenda& m = tela.motor();
    // The mask gives eight digits, the separator and two decimals, so the cents start at position
    // 9: 50.13 becomes 00000050.13 and yields 13.
    const int centavos = Format(valorTotal, QStringLiteral("00000000.00")).mid(9, 2).toInt();
    // Only totals ending in 1 to 20 cents are rounded down; 50.00 and 50.21 leave without a
    // message.
    if (centavos < 1 || centavos > 20) return;
    const Currency desconto = Currency(centavos) / Currency(100);
    if (MsgBox(QStringLiteral("Deseja realmente gerar desconto automático?"),
               kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
               QStringLiteral("Desconto Automático!")) != kvt::ui::vbYes)
        return;
    const Currency liquido = valorTotal - desconto;
    // A fuelling without a unit price keeps its quantity.
    Currency quantidade;
    if (valorUnitario > Currency()) {
        // The quantity is lowered to fit the net value at the same unit price: 50.13 less 0.13 at
        // 5.899 gives 50.00 / 5.899 = 8.476.
        quantidade = (liquido / valorUnitario).round(3, Rounding::HalfAwayFromZero);
    } else {
        cMovimentoAbastecimento atual;
        if (atual.LocalizarCodigo(gEmpresa, data, hora, bico)) quantidade = atual.Quantidade;
    }
    const QString alteracao = QStringLiteral("Desconto. De: ") + Format(valorTotal, kMoeda) + QStringLiteral(" Para: ") + Format(liquido, kMoeda);
    const QString textoData = data.toString(QStringLiteral("dd/MM/yyyy"));
    const QString textoHora = hora.toString(QStringLiteral("HH:mm:ss"));
    // Date, time and nozzle, the values that locate the fuelling within the company, are stored
    // with the cash entry to tie it to its fuelling.
    const QString chave = textoData + kSeparador + textoHora + kSeparador + QString::number(bico) + kSeparador;
    const QString formulario = m.pol().formulario;
    // The audit entries come before the change, so an attempt that fails afterwards is also on
    // record.
    GravaAuditoria(1, formulario, 31, QStringLiteral("Func.:") + m.operador.nome);
    GravaAuditoria(1, formulario, 31, alteracao);
    GravaAuditoria(1, formulario, 31, QStringLiteral("Data Aut:") + textoData + QStringLiteral(" AS ") + textoHora +
                                          QStringLiteral(" Bico:") + QString::number(bico));
    cMovimentoAbastecimento abastecimento;
    // The fuelling is changed first, and a failure stops here, so the cash register gets no
    // discount that the fuelling lacks.
    if (!abastecimento.AlterarDesconto(gEmpresa, data, hora, bico, desconto, quantidade)) {
        MsgBox(QStringLiteral("Não foi possível gerar desconto automático!"), kvt::ui::vbCritical, kIntegridade);
        return;
    }
    kvt::pos_services::LancamentoCaixa l;
    l.data = m.cupom.data;
    l.periodo = m.periodoVenda;
    l.tipo = QStringLiteral("DESCONTO AUTORIZADO");
    l.valor = desconto;
    l.complementoDadosInterno = chave;
    l.complementoCaixa = alteracao;
    l.linha = &m.linha();
    if (kvt::pos_services::IncluiMovimentoCaixa(m.contextoPostagens(), l) <= 0)
        MsgBox(QStringLiteral("O desconto concedido não foi integrado no caixa!"), kvt::ui::vbInformation,
               QStringLiteral("Erro de Integridade"));
    // The nozzles still show the old value, so their data is refreshed before they are drawn
    // again.
    tela.automacaoBicos().AtualizaBombasAbastecimento();
    tela.automacaoBicos().AutomacaoMostraBicos();
}

// --- The screens' buttons and menus ----------------------------------------------------------------------

void movimento_cupom_fiscal::ligaFuncoesTef()
{
    wiring_->click(cmd_adm, [this] { cmd_adm_Click(); })
        .click(cmd_cnc, [this] { cmd_cnc_Click(); })
        .click(cmdPrecoTCS, [this] { cmdPrecoTCS_Click(); });
}

// The button's tooltip becomes the text of the audit entry, so changing it also changes what is
// recorded.
void movimento_cupom_fiscal::cmd_adm_Click() { FuncaoAdministrativaTef(*this, cmd_adm->toolTip()); }
void movimento_cupom_fiscal::cmd_cnc_Click() { CancelamentoCartaoTef(*this, cmd_cnc->toolTip()); }
void movimento_cupom_fiscal::cmdPrecoTCS_Click() { PrecoTicketCarSmart(*this); }

void TelaVendaAutomacao::ligaFuncoesTef()
{
    wiring_->click(mnuFuncaoADM, [this] { mnuFuncaoADM_Click(); })
        .click(mnuCancelaCartao, [this] { mnuCancelaCartao_Click(); })
        .click(mnuTCS, [this] { mnuTCS_Click(); })
        .click(cmdCartaoFidelidadeDesconto, [this] { cmdCartaoFidelidadeDesconto_Click(); })
        .click(lbl_fila_total, [this] { lbl_fila_total_Click(); });
}

void TelaVendaAutomacao::mnuFuncaoADM_Click() { FuncaoAdministrativaTef(*this, mnuFuncaoADM->text()); }
void TelaVendaAutomacao::mnuCancelaCartao_Click() { CancelamentoCartaoTef(*this, mnuCancelaCartao->text()); }
void TelaVendaAutomacao::mnuTCS_Click() { PrecoTicketCarSmart(*this); }
void TelaVendaAutomacao::cmdCartaoFidelidadeDesconto_Click() { CartaoFidelidadeDesconto(*this); }

// Qt answers with the modifier keys as of the last event it handled, so this belongs inside a
// click handler.
bool TelaVendaAutomacao::cliqueComCtrl() { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; }

void TelaVendaAutomacao::DescontoAutomaticoBico(int index)
{
    // The screen's boxes are read into the item before the customer is validated.
    leItem();
    const bool clienteOk = item_.ValidaCliente();
    // The index is checked here because the label array below is read with it directly.
    if (!clienteOk || index < 0 || index >= kMaximoBicos) return;
    if (!siteSetting(QStringLiteral("DescontoAutomaticoAbastecimento"))) return;
    if (ConverteValor(lbl_automacao_valor[size_t(index)]->text()) <= Currency()) return;
    // A copy of the slot, so the values stay the same while the confirmation is open and when the
    // nozzles are refreshed.
    const SlotBico s = bicos_->slot(index);
    GeraDescontoAutomatico(*this, s.bico, s.data, s.hora, s.valorUnitario, s.valorTotal);
}

// Ctrl and a click on the queue's total offers the automatic discount for the fuelling selected in
// the grid. A plain click does nothing.
void TelaVendaAutomacao::lbl_fila_total_Click()
{
    if (!cliqueComCtrl() || !siteSetting(QStringLiteral("DescontoAutomaticoAbastecimento"))) return;
    if (lbl_fila_total->text().isEmpty()) return;   // no fuelling shown
    const int r = MSFlexGrid->currentRow();
    // Without a selected row or a cell, this gives empty text, which the check on column 0 turns
    // into a quiet exit.
    auto texto = [&](int c) { return r >= 0 && MSFlexGrid->item(r, c) ? MSFlexGrid->item(r, c)->text() : QString(); };
    if (texto(0).isEmpty()) return;
    cMovimentoAbastecimento a;
    // The grid supplies only the key: nozzle in column 0, date in 3 and time in 4, in exactly
    // these formats. The amounts come from the record, not from the displayed text.
    if (!a.LocalizarCodigo(gEmpresa, QDate::fromString(texto(3), QStringLiteral("dd/MM/yyyy")),
                           QTime::fromString(texto(4), QStringLiteral("HH:mm:ss")), texto(0).toInt()))
        return;
    if (a.ValorTotal <= Currency()) return;
    GeraDescontoAutomatico(*this, a.Bico, a.Data, a.Hora, a.ValorUnitario, a.ValorTotal);
    // Runs even when the operator declined or the change failed, since the call above reports no
    // result.
    cmd_fila_sair_Click();
}

// --- frm_tipo_cartao -------------------------------------------------------------------------------------

frm_tipo_cartao::frm_tipo_cartao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_tipo_cartao"));
    setWindowTitle(QStringLiteral("Tipo de Cartão"));
    cbo_tipo_cartao = new QComboBox(this);
    cbo_tipo_cartao->setObjectName(QStringLiteral("cbo_tipo_cartao"));
    cmd_ok2 = new QPushButton(QStringLiteral("O&K"), this);
    cmd_ok2->setObjectName(QStringLiteral("cmd_ok2"));
    // Keeps Enter from pressing the button by itself; in the box, the key handler confirms the
    // choice.
    cmd_ok2->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbo_tipo_cartao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok2);
    layout->addLayout(botoes);
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .keyPress(cbo_tipo_cartao, [this](int& k) { cbo_tipo_cartao_KeyPress(k); })
        .click(cmd_ok2, [this] { cmd_ok2_Click(); });
}

void frm_tipo_cartao::Form_Load()
{
    CentralizaForm(this);
    CarregaTiposCartao();
}

void frm_tipo_cartao::CarregaTiposCartao()
{
    // Emptied first, so loading the form again does not repeat the networks.
    cbo_tipo_cartao->clear();
    for (const auto& [rede, codigo] : kRedesCancelamento) cbo_tipo_cartao->addItem(QString::fromLatin1(rede), codigo);
    // Adding to an empty box selects its first entry, so the selection is removed to make the
    // operator choose on purpose.
    cbo_tipo_cartao->setCurrentIndex(-1);
}

void frm_tipo_cartao::cbo_tipo_cartao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    // Zero marks the key as used up before the confirmation runs.
    keyAscii = 0;
    cmd_ok2_Click();
}

void frm_tipo_cartao::cmd_ok2_Click()
{
    // Without a choice the dialog stays open and gString is not touched.
    if (cbo_tipo_cartao->currentIndex() < 0) {
        MsgBox(QStringLiteral("Selecione um cartão!"), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        cbo_tipo_cartao->setFocus();
        return;
    }
    // Hands the network to the cancellation function, which reads gString once the dialog has
    // closed.
    gString = cbo_tipo_cartao->currentText();
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::pos
