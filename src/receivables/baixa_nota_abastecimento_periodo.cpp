/*
 * Settles, or takes back, all the fuelling notes of one customer in a date range. Both buttons go
 * through ValidaCampos, then copy the fields into a Periodo, total the range, ask for
 * confirmation, write an audit entry and leave the real work to BaixaNotasPeriodo or
 * ExtornaNotasPeriodo. The dates are typed, filled from the customer's billing period when the
 * list loses focus, or taken from a request that Form_Activate reads and runs without a click.
 * Three fields tie the handlers together: the last customer whose dates were filled, whether the
 * window was deactivated, and whether it is closing.
 */
#include "receivables/baixa_nota_abastecimento_periodo.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "receivables/clientes_receber.h"
#include "receivables/formatos_receber.h"
#include "receivables/lancamentos_receber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cCliente.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt::receivables {

namespace {

// Serves both as the widget's object name and as the screen name in each audit entry written here.
const QString kTelaPeriodo = QStringLiteral("baixa_nota_abastecimento_periodo");
const QString kTituloBaixa = QStringLiteral("Baixa de Notas de Abastecimento.");
const QString kTituloExtorno = QStringLiteral("Extorno de Notas de Abastecimento.");


}  // namespace

// The controls end up as children of the dialog, so Qt deletes them with it; the public pointers
// are for access and never own.
baixa_nota_abastecimento_periodo::baixa_nota_abastecimento_periodo(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTelaPeriodo);
    setWindowTitle(QStringLiteral("Baixa de Notas de Abastecimento p/ Período"));

    dtcboCliente = new QComboBox(this);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    dtcboCliente->setMinimumWidth(340);
    msk_data_inicial = kvt::shell::CampoData(this, "msk_data_inicial");
    msk_data_final = kvt::shell::CampoData(this, "msk_data_final");
    msk_data_baixa = kvt::shell::CampoData(this, "msk_data_baixa");
    chkNotaConferida = new QCheckBox(QStringLiteral("&Notas Conferidas"), this);
    chkNotaConferida->setObjectName(QStringLiteral("chkNotaConferida"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Cliente"), dtcboCliente);
    form->addRow(QStringLiteral("&Data Inicial"), msk_data_inicial);
    form->addRow(QStringLiteral("D&ata Final"), msk_data_final);
    form->addRow(QStringLiteral("Da&ta da Baixa"), msk_data_baixa);
    form->addRow(chkNotaConferida);

    cmd_baixa = kvt::shell::Botao(this, "cmd_baixa", QStringLiteral("&Baixar"));
    cmd_extornar = kvt::shell::Botao(this, "cmd_extornar", QStringLiteral("&Extornar"));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"), QStringLiteral("F6"));
    auto* botoes = new QHBoxLayout;
    // The stretch comes before the buttons and takes the spare width, which keeps them at the
    // right edge.
    botoes->addStretch(1);
    for (QPushButton* b : {cmd_baixa, cmd_extornar, cmd_sair}) botoes->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addLayout(botoes);
    resize(560, 260);

    // Wired last because the calls below take the control pointers as they stand now. The object
    // is not kept in a field: Form_Activate and cmd_sair_Click find it again through
    // EventWiring::of(this) when they close the window.
    auto* w = new kvt::shell::EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .deactivate([this] { Form_Deactivate(); })
        .unload([this](int& c) { Form_Unload(c); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(dtcboCliente, [this](int& k) { dtcboCliente_KeyPress(k); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .gotFocus(msk_data_inicial, [this] { msk_data_inicial_GotFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .gotFocus(msk_data_final, [this] { msk_data_final_GotFocus(); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .gotFocus(msk_data_baixa, [this] { msk_data_baixa_GotFocus(); })
        .keyPress(msk_data_baixa, [this](int& k) { msk_data_baixa_KeyPress(k); })
        .click(cmd_baixa, [this] { cmd_baixa_Click(); })
        .click(cmd_extornar, [this] { cmd_extornar_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
}

// CarregaClientes leaves no customer chosen, so dtcboCliente_LostFocus does nothing until one is
// picked.
void baixa_nota_abastecimento_periodo::Form_Load()
{
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    CarregaClientes(dtcboCliente);
}

// Read by the next Form_Activate, so that coming back to the window does not repeat the audit
// entry or run a request again.
void baixa_nota_abastecimento_periodo::Form_Deactivate() { desativada_ = true; }


// Does the opening work unless a deactivation came before, in which case it only clears the flag.
// Field 1 of the request string decides the path: with the companion request the fields are filled
// and the settlement starts at once, otherwise the screen waits for the user.
void baixa_nota_abastecimento_periodo::Form_Activate()
{
    if (desativada_) {
        desativada_ = false;
        return;
    }
    GravaAuditoria(1, kTelaPeriodo, 1);
    if (RetiraGString(1) != QLatin1String("ConfereNotaAbastecimento")) {
        dtcboCliente->setFocus();
        // A false answer closes the screen straight away. The focus has just gone to the customer
        // list, so fechando_ must be set before unloading or the list's LostFocus could still look
        // up a customer and refuse it.
        if (!BaixaForaDoFinanceiro()) {
            fechando_ = true;
            kvt::shell::EventWiring::of(this)->unloadMe();
        }
        desativada_ = false;
        return;
    }
    // The companion program's request: the notes conferred on one day, settled at once.
    const int codigo = RetiraGString(3).toInt();
    // A code that is not in the list, such as an inactive customer's, leaves nothing chosen;
    // ClienteEscolhido then gives 0 and ValidaCampos stops the request with "Informe o cliente."
    EscolheCliente(dtcboCliente, codigo);
    const QDate conferencia = LeData(RetiraGString(4));
    // One day fills both ends of the range, which ValidaCampos accepts because equal dates pass.
    // The settlement date in field 5 must be that day or later.
    msk_data_inicial->setText(DataTexto(conferencia));
    msk_data_final->setText(DataTexto(conferencia));
    msk_data_baixa->setText(DataTexto(LeData(RetiraGString(5))));
    chkNotaConferida->setChecked(true);
    // Marks the customer as already handled, so that a later LostFocus of the list does not
    // replace the request's dates with the billing period.
    ultimoCliente_ = codigo;
    // Cleared before the settlement starts and not after it: if one of its message boxes
    // deactivates the window, the flag stays set and the activation that follows returns early.
    desativada_ = false;
    cmd_baixa_Click();
}

// The cancel argument is left as it came, so this handler never holds the window open.
void baixa_nota_abastecimento_periodo::Form_Unload(int& cancel)
{
    (void)cancel;
    GravaAuditoria(1, kTelaPeriodo, 11);
    GravaRetornoFim();
}

// Only a plain F6 counts; with Shift, Ctrl or Alt the key passes through. Zeroing keyCode takes
// the key before the button is pressed for it.
void baixa_nota_abastecimento_periodo::Form_KeyDown(int& keyCode, int shift)
{
    if (shift != 0 || keyCode != kvt::shell::vbKeyF6) return;
    keyCode = 0;
    kvt::shell::clickByKey(cmd_sair);
}

// Enter skips the dates and goes to the settle button, since moving the focus away runs
// dtcboCliente_LostFocus, which fills them for a new customer.
void baixa_nota_abastecimento_periodo::dtcboCliente_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_baixa->setFocus();
}

// Fills the three dates from the customer's billing period. The record is looked up again because
// the list holds just name and code, while the period depends on CodigoVencimento.
void baixa_nota_abastecimento_periodo::dtcboCliente_LostFocus()
{
    if (fechando_ || dtcboCliente->currentIndex() < 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(ClienteEscolhido(dtcboCliente))) {
        kvt::shell::RecusaCampo(QStringLiteral("Cliente não cadastrado!\n\nEscolha outro cliente."), dtcboCliente,
                                QStringLiteral("Erro de Integridade!"));
        return;
    }
    // A new customer brings its billing period of today; the same one keeps dates typed by hand.
    const QString periodo = CalculaPeriodoFaturamento(c.CodigoVencimento, kvt::clock::today());
    // The period comes as one text, start in field 1 and end in field 2. If the start cannot be
    // read as a date, the fields and ultimoCliente_ both stay as they were. Example: choosing
    // customer 7 first (ultimoCliente_ is 0) fills the dates and stores 7; leaving the list again
    // with 7 changes nothing; choosing 9 overwrites all three dates, the settlement date going
    // back to today.
    const QDate inicio = LeData(RetiraCampoTexto(1, periodo));
    if (inicio.isValid() && c.Codigo != ultimoCliente_) {
        msk_data_inicial->setText(DataTexto(inicio));
        msk_data_final->setText(DataTexto(LeData(RetiraCampoTexto(2, periodo))));
        msk_data_baixa->setText(DataTexto(kvt::clock::today()));
        ultimoCliente_ = c.Codigo;
    }
    gString.clear();
}

// Selects the first five characters, which are day and month when the date reads dd/mm/yyyy, so
// typing starts there. The other two date fields do the same.
void baixa_nota_abastecimento_periodo::msk_data_inicial_GotFocus() { msk_data_inicial->setSelection(0, 5); }
void baixa_nota_abastecimento_periodo::msk_data_final_GotFocus() { msk_data_final->setSelection(0, 5); }
void baixa_nota_abastecimento_periodo::msk_data_baixa_GotFocus() { msk_data_baixa->setSelection(0, 5); }

// Enter walks from the initial date to the final date, then to the settlement date and on to the
// settle button.
void baixa_nota_abastecimento_periodo::msk_data_inicial_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_final->setFocus();
}

void baixa_nota_abastecimento_periodo::msk_data_final_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    msk_data_baixa->setFocus();
}

void baixa_nota_abastecimento_periodo::msk_data_baixa_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    cmd_baixa->setFocus();
}

// Stops at the first failure and returns what RecusaCampo gives for that field. The rule kept is
// initial <= final <= settlement, equal dates allowed: 01/03 to 31/03 settled on 31/03 passes,
// settled on 30/03 is refused. Each date is tested for validity before the comparisons, which mean
// nothing on an invalid QDate. Reversal goes through the same checks, so it needs a settlement
// date too.
bool baixa_nota_abastecimento_periodo::ValidaCampos()
{
    auto falha = [](QWidget* campo, const QString& texto) { return kvt::shell::RecusaCampo(texto, campo); };
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final = kvt::shell::DataDoCampo(msk_data_final);
    const QDate baixa = kvt::shell::DataDoCampo(msk_data_baixa);
    if (ClienteEscolhido(dtcboCliente) <= 0) return falha(dtcboCliente, QStringLiteral("Informe o cliente."));
    if (!baixa.isValid()) return falha(msk_data_baixa, QStringLiteral("Informe a data da baixa."));
    if (!inicial.isValid()) return falha(msk_data_inicial, QStringLiteral("Informe a data da inicial."));
    if (!final.isValid()) return falha(msk_data_final, QStringLiteral("Informe a data da final."));
    if (final < inicial)
        return falha(msk_data_final, QStringLiteral("A data final deve ser maior ou igual a ") + msk_data_inicial->text() +
                                         QStringLiteral("."));
    if (baixa < final)
        return falha(msk_data_baixa, QStringLiteral("A data da baixa deve ser maior ou igual a ") + msk_data_final->text() +
                                         QStringLiteral("."));
    return true;
}

void baixa_nota_abastecimento_periodo::cmd_baixa_Click()
{
    if (ValidaCampos()) BaixaNotas();
}

void baixa_nota_abastecimento_periodo::cmd_extornar_Click()
{
    if (ValidaCampos()) ExtornaNotas();
}

// Expects ValidaCampos to have passed, since it reads the fields again without testing them.
void baixa_nota_abastecimento_periodo::BaixaNotas()
{
    Periodo p;
    p.cliente = ClienteEscolhido(dtcboCliente);
    p.nomeCliente = dtcboCliente->currentText();
    p.dataInicial = kvt::shell::DataDoCampo(msk_data_inicial);
    p.dataFinal = kvt::shell::DataDoCampo(msk_data_final);
    p.dataBaixa = kvt::shell::DataDoCampo(msk_data_baixa);
    p.conferida = chkNotaConferida->isChecked();
    // The total serves the question and the audit text; BaixaNotasPeriodo gets the period and not
    // this figure. Zero or less is treated as having no notes to settle.
    const kvt::Currency total =
        cMovimentoNotaAbastecimento().TotalizaValorCliente(0, p.cliente, p.dataInicial, p.dataFinal, p.conferida);
    if (total <= kvt::Currency()) {
        kvt::ui::MsgBox(QStringLiteral("Este cliente não tem notas de abastecimento neste período!"), kvt::ui::vbExclamation,
                        kTituloBaixa);
        dtcboCliente->setFocus();
        return;
    }
    // The second button, No, is the default, so a stray Enter settles nothing.
    if (kvt::ui::MsgBox(QStringLiteral("Este cliente tem R$ ") + TotalTexto(total) +
                            QStringLiteral(" de notas no peíodo informado.\r\nDeseja realmente baixá-las?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2, kTituloBaixa) != kvt::ui::vbYes)
        return;
    // Written after the confirmation but before the settlement, so the entry stands whatever the
    // outcome. Code 18 marks a settlement here and 19 a reversal.
    GravaAuditoria(1, kTelaPeriodo, 18,
                   QStringLiteral("Cli:") + QString::number(p.cliente) + QStringLiteral(" Ref:") + msk_data_inicial->text() +
                       QStringLiteral(" a ") + msk_data_final->text() + QStringLiteral(" Vlr:") + TotalTexto(total));
    // This question offers no way out: both answers go on to settle, and they differ only in
    // whether the trade bill is created already paid.
    const bool baixada =
        kvt::ui::MsgBox(QStringLiteral("Deseja gerar Duplicata Baixada?\r\nEscolha SIM - para gerar Duplicata à Receber já "
                                       "Baixada.\r\nEscolha NÃO - para gerar Duplicata à Receber."),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion, QStringLiteral("Tipo de Duplicata!")) == kvt::ui::vbYes;
    Avisos avisos;
    const int documento = BaixaNotasPeriodo(p, baixada, avisos);
    // The notices gathered during the run are shown whether or not it succeeded; the closing
    // message needs a document number above 0.
    MostraAvisos(avisos);
    if (documento > 0)
        kvt::ui::MsgBox(QStringLiteral("Baixa de notas de abastecimento concluida!"), kvt::ui::vbExclamation,
                        QStringLiteral("Fim da Baixa de Notas de Abastecimento."));
    dtcboCliente->setFocus();
}

// Mirrors BaixaNotas, but totals the settled notes instead of the open ones and asks nothing about
// the trade bill.
void baixa_nota_abastecimento_periodo::ExtornaNotas()
{
    Periodo p;
    p.cliente = ClienteEscolhido(dtcboCliente);
    p.nomeCliente = dtcboCliente->currentText();
    p.dataInicial = kvt::shell::DataDoCampo(msk_data_inicial);
    p.dataFinal = kvt::shell::DataDoCampo(msk_data_final);
    p.dataBaixa = kvt::shell::DataDoCampo(msk_data_baixa);
    p.conferida = chkNotaConferida->isChecked();
    const kvt::Currency total =
        cBaixaNotaAbastecimento().TotalizaValorCliente(0, p.cliente, p.dataInicial, p.dataFinal, p.conferida);
    if (total <= kvt::Currency()) {
        kvt::ui::MsgBox(QStringLiteral("Este cliente não tem notas de abastecimento baixadas neste período!"),
                        kvt::ui::vbExclamation, kTituloExtorno);
        dtcboCliente->setFocus();
        return;
    }
    if (kvt::ui::MsgBox(QStringLiteral("Este cliente tem R$ ") + TotalTexto(total) +
                            QStringLiteral(" de notas baixadas no peíodo informado.\r\nDeseja realmente extorna-las?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2, kTituloExtorno) != kvt::ui::vbYes)
        return;
    GravaAuditoria(1, kTelaPeriodo, 19,
                   QStringLiteral("Cli:") + QString::number(p.cliente) + QStringLiteral(" Ref:") + msk_data_inicial->text() +
                       QStringLiteral(" a ") + msk_data_final->text() + QStringLiteral(" Vlr:") + TotalTexto(total));
    Avisos avisos;
    const int extornadas = ExtornaNotasPeriodo(p, avisos);
    MostraAvisos(avisos);
    // Zero counts as completed here, unlike in BaixaNotas, where the document number must be above
    // 0; only a negative result drops the closing message.
    if (extornadas >= 0)
        kvt::ui::MsgBox(QStringLiteral("Extorno de notas de abastecimento concluido!"), kvt::ui::vbExclamation,
                        QStringLiteral("Fim do Extorno de Notas de Abastecimento."));
    dtcboCliente->setFocus();
}

void baixa_nota_abastecimento_periodo::cmd_sair_Click()
{
    // Set before unloading, so that the focus leaving the customer list does not start a lookup
    // while the window closes.
    fechando_ = true;
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::receivables
