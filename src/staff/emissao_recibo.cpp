/*
 * Prints a payment receipt for one employee, either as bare values placed on a pre-printed form or
 * as a complete receipt drawn on blank paper. GeraRelatorio gathers the checked fields into a
 * DadosRecibo and passes it to one of the two drawing functions, which take the city from a global
 * and leave the end of the print job to the caller. The printed name is the text of the box lying
 * over the employee list, not the list's own entry. After a receipt, cmd_novo moves on to the next
 * employee and keeps the other fields, so a series can be printed quickly.
 */
#include "staff/emissao_recibo.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

using namespace kvt::shell;

namespace {

// "<day> de <month> de <year>." of the receipt's date, the day without a leading zero.
QString DataPorExtenso(const QDate& data)
{
    // The month name is trimmed so that padding does not widen the gap before the next word; the
    // closing full stop is part of the result.
    return QString::number(data.day()) + QStringLiteral(" de ") + NomeMesNumero(data.month()).trimmed() +
           QStringLiteral(" de ") + QString::number(data.year()) + u'.';
}

}  // namespace

void ImprimeReciboFormulario(kvt::print::Printer& p, const DadosRecibo& d)
{
    // The unit and the font are set before anything is drawn, because the positions below are
    // centimetres and the printer may still carry the settings of an earlier job.
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    p.setFontSize(14);
    // The numbers are the left and right limits and the height of the form's blank, so the amount
    // is centred between 12.1 and 18.1 cm. They depend on the printed form and change only with
    // it.
    ImprimeCentro(p, Format(d.valor, QStringLiteral("###,##0.00")), 12.1, 18.1, 2.5, true);
    ImprimeEsquerda(p, d.empresa, 4, 18, 3.7, true);
    // The company above is printed at size 14; from here down everything is at 10.
    p.setFontSize(10);
    ImprimeEsquerda(p, ValorExtenso(d.valor), 4, 18, 4.9, true);
    ImprimeEsquerda(p, d.proveniente, 4, 18, 7.1, true);
    ImprimeCentro(p, gCidadeEmpresa.trimmed() + QStringLiteral(", ") + DataPorExtenso(d.data), 10, 18, 11.1, true);
    ImprimeCentro(p, d.funcionario, 10, 18, 12.5, true);
}

void ImprimeReciboPapel(kvt::print::Printer& p, const DadosRecibo& d)
{
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    p.setFontSize(10);
    ImprimeEsquerda(p, QStringLiteral("  "), 0, 20, 0, true);
    // Bold stays on for the rest of the receipt.
    p.setFontBold(true);
    p.setFontSize(14);
    ImprimeEsquerda(p, QStringLiteral("R$  (") + Format(d.valor, QStringLiteral("###,##0.00")) + u')',
                    15, 20, 4.0, true);
    // Each filled field starts where the form puts it, or after its label where the printer's
    // face sets the label wider than the form's.
    auto rotulo = [&p](const QString& texto, double x, double y) {
        // The size is set before the label is measured, since the width depends on it. It also
        // stays at 10 afterwards, which is why the company name has to return to 14 while the
        // amount and the reference do not.
        p.setFontSize(10);
        ImprimeEsquerda(p, texto, x, 20, y, true);
        return x + p.TextWidth(texto);
    };
    const double fimEmpresa = rotulo(QStringLiteral("Recebi da empresa, "), 3, 5.0);
    p.setFontSize(14);
    // The larger of the two positions wins: a label ending at 6.2 cm leaves the name at 6.5, one
    // ending at 6.9 pushes it to 6.9, so the two do not overlap.
    ImprimeEsquerda(p, d.empresa, std::max(6.5, fimEmpresa), 20, 4.9, true);
    const double fimQuantia = rotulo(QStringLiteral("A quantia supra de "), 1, 6.0);
    ImprimeEsquerda(p, u'(' + ValorExtenso(d.valor) + u')', std::max(4.4, fimQuantia), 20, 6.0, true);
    const double fimProveniente = rotulo(QStringLiteral("Proveniente a "), 1, 7.0);
    ImprimeEsquerda(p, d.proveniente + u'.', std::max(3.55, fimProveniente), 20, 7.0, true);
    ImprimeEsquerda(p, gCidadeEmpresa + QStringLiteral(", ") + DataPorExtenso(d.data), 6, 20, 8.0, true);
    // The signature line; the employee's name is centred just below it, over the same width.
    ImprimeCentro(p, QString(51, u'_'), 0, 20, 10.6, true);
    ImprimeCentro(p, d.funcionario, 0, 20, 11.0, true);
    // The frame is drawn over the texts, then the title, then the cut line below the frame.
    p.setDrawWidth(2);
    // Four strokes close a frame 20 cm wide and 10 cm high, from height 2 to height 12.
    p.Line(0, 2, 20, 2);
    p.Line(20, 2, 20, 12);
    p.Line(20, 12, 0, 12);
    p.Line(0, 12, 0, 2);
    p.setFontSize(20);
    ImprimeCentro(p, QStringLiteral("R E C I B O"), 0, 20, 3.0, true);
    p.setDrawWidth(1);
    // Lies 1.7 cm below the frame and is drawn with the thinner pen.
    p.Line(0, 13.7, 20, 13.7);
}

// ---------------------------------------------------------------------------------------------

emissao_recibo::emissao_recibo(QWidget* parent) : TelaRelatorio(QStringLiteral("emissao_recibo"), parent)
{
    setWindowTitle(QStringLiteral("Emissão de Recibo"));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    cmd_visualizar->hide();        // the receipt goes straight to the printer
    txt_empresa = Campo(this, "txt_empresa");
    // Only a starting value: the box can be edited, and the receipt prints what it holds. Later
    // activations do not reset it.
    txt_empresa->setText(gNomeEmpresa);
    msk_data = CampoData(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    txt_valor = Campo(this, "txt_valor");
    txt_valor->setAlignment(Qt::AlignRight);
    kvt::shell::LarguraDoValor(txt_valor);
    kvt::shell::LarguraDeLetras(txt_empresa, 40);
    dtcboFuncionario = new QComboBox(this);
    dtcboFuncionario->setObjectName(QStringLiteral("dtcboFuncionario"));
    txt_funcionario = Campo(this, "txt_funcionario");
    txt_proveniente = Campo(this, "txt_proveniente");
    chk_formulario = new QCheckBox(QStringLiteral("&Recibo em Formulário"), this);
    chk_formulario->setObjectName(QStringLiteral("chk_formulario"));
    cmd_novo = Botao(this, "cmd_novo", QStringLiteral("&Novo"));

    QGridLayout* grade = GradeDeCampos(this, {{"Emp&resa", txt_empresa},
                                              {"Data de &Emissão", msk_data},
                                              {"&Valor", txt_valor},
                                              {"N&ome", dtcboFuncionario},
                                              {"&Proveniente a", txt_proveniente}});
    grade->addWidget(txt_funcionario, 3, 1);   // the name box lies over the list
    grade->addWidget(cmd_data, 1, 2);
    grade->addWidget(chk_formulario, 5, 1);
    grade->addWidget(cmd_novo, 5, 2);
    areaCampos()->addLayout(grade);

    // Takes the wiring the form already has and creates one only when there is none, so the events
    // are not split between two objects.
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_novo, [this] { cmd_novo_Click(); })
        .gotFocus(txt_empresa, [this] { txt_empresa_GotFocus(); })
        .gotFocus(txt_valor, [this] { txt_valor_GotFocus(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); })
        .gotFocus(txt_proveniente, [this] { txt_proveniente_GotFocus(); })
        .gotFocus(dtcboFuncionario, [this] { dtcboFuncionario_GotFocus(); })
        .lostFocus(dtcboFuncionario, [this] { dtcboFuncionario_LostFocus(); })
        .click(txt_funcionario, [this] { txt_funcionario_Click(); });
    // Enter: company and check box to the date, date -> value -> list -> reference -> Imprimir;
    // the name box to the reference.
    const std::pair<QWidget*, QWidget*> enter[] = {{txt_empresa, msk_data},           {chk_formulario, msk_data},
                                                   {msk_data, txt_valor},             {dtcboFuncionario, txt_proveniente},
                                                   {txt_funcionario, txt_proveniente}, {txt_proveniente, cmd_imprimir}};
    // The target is copied into the handler because the loop variable is gone by the time a key is
    // pressed. The handler's name is built from the field's, as in msk_data_KeyPress. The value
    // box is missing from the table because its own handler also filters the keys.
    for (const auto& [campo, proximo] : enter)
        w->keyPress(campo, [p = proximo](int& k) { EnterPara(k, p); }, campo->objectName() + QStringLiteral("_KeyPress"));
    CentralizaForm(this);
}

void emissao_recibo::Form_KeyDown(int& keyCode, int shift)
{
    if (shift == 0 && keyCode == vbKeyF2) {
        // The key is cleared and the base class is skipped, so F2 has no second effect. With
        // Shift, Ctrl or Alt held it goes to the base class like other keys.
        keyCode = 0;
        kvt::shell::clickByKey(cmd_novo);
        return;
    }
    TelaRelatorio::Form_KeyDown(keyCode, shift);
}

void emissao_recibo::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    // The choice is kept by code across the refill, because positions can change; an employee no
    // longer listed leaves nothing selected.
    const int escolhido = dtcboFuncionario->currentIndex() < 0 ? 0 : dtcboFuncionario->currentData().toInt();
    CarregaListaFuncionarios(dtcboFuncionario, gEmpresa, false);
    if (escolhido > 0) dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(escolhido));
    // A valid date means the screen is already in use, so the date and the focus are left alone.
    // Otherwise the date starts from gDataDef.
    if (DataDoCampo(msk_data).isValid()) return;
    msk_data->setText(gDataDef.toString(QStringLiteral("dd/MM/yyyy")));
    txt_valor->setFocus();
}

void emissao_recibo::cmd_data_Click()
{
    DataDoCalendario(msk_data);
    txt_valor->setFocus();
}

void emissao_recibo::ProximoFuncionario()
{
    // With nothing selected the list stays that way and does not jump to the first employee.
    if (dtcboFuncionario->currentIndex() < 0) return;
    const int linha = dtcboFuncionario->currentIndex() + 1;
    // After the last employee the selection is cleared instead of starting over: in a list of
    // five, index 3 goes to 4 and 4 goes to none.
    dtcboFuncionario->setCurrentIndex(linha < dtcboFuncionario->count() ? linha : -1);
}

void emissao_recibo::cmd_novo_Click()
{
    // The name is emptied so that the previous employee's cannot be printed again by mistake;
    // ValidaCampos refuses until the box is filled. Date, value and reference stay for the next
    // receipt.
    txt_funcionario->clear();
    ProximoFuncionario();
    txt_valor->setFocus();
}

void emissao_recibo::txt_empresa_GotFocus() { txt_empresa->selectAll(); }
void emissao_recibo::txt_valor_GotFocus() { txt_valor->selectAll(); }
void emissao_recibo::txt_proveniente_GotFocus() { txt_proveniente->selectAll(); }

void emissao_recibo::txt_valor_KeyPress(int& keyAscii)
{
    // The value filter sees the key first and EnterPara acts on what it leaves, so the order
    // matters.
    CaixaValorKeyPress(keyAscii);
    EnterPara(keyAscii, dtcboFuncionario);
}

void emissao_recibo::txt_valor_LostFocus()
{
    // The same pattern is used when the amount is printed, so the box shows it as the receipt
    // will.
    CaixaValorLostFocus(txt_valor, QStringLiteral("###,##0.00"));
}

// The name box and the list share one cell and take turns: a click on the name gives the focus to
// the list, and the helpers handle the change when the list gains or loses it.
void emissao_recibo::dtcboFuncionario_GotFocus() { ListaComNomeRecebeFoco(txt_funcionario); }
void emissao_recibo::dtcboFuncionario_LostFocus() { ListaComNomePerdeFoco(dtcboFuncionario, txt_funcionario, txt_proveniente); }
void emissao_recibo::txt_funcionario_Click() { dtcboFuncionario->setFocus(); }

bool emissao_recibo::ValidaCampos()
{
    // The employee check looks at the name box, because that text is what gets printed. The check
    // of the value is also what allows GeraRelatorio to read it without testing for a missing one.
    return ConfereChecagens({
        {!DataDoCampo(msk_data).isValid(), "Informe a data de emissão.", msk_data},
        {!ValorAcimaDeZero(txt_valor), "Informe o valor.", txt_valor},
        {txt_funcionario->text().trimmed().isEmpty(), "Escolha o funcionario.", dtcboFuncionario},
        {txt_proveniente->text().trimmed().isEmpty(), "Informe a referência.", txt_proveniente},
    });
}

bool emissao_recibo::GeraRelatorio(bool)
{
    kvt::print::Printer& p = Printer();
    // The members are filled by position, and several are plain texts, so the compiler would not
    // notice the reference and the name being swapped.
    const DadosRecibo d{txt_empresa->text(), *ValorDaCaixa(txt_valor), txt_proveniente->text(), txt_funcionario->text(),
                        DataDoCampo(msk_data)};
    if (chk_formulario->isChecked()) ImprimeReciboFormulario(p, d);
    else ImprimeReciboPapel(p, d);
    // A job cancelled by the user is not reported as an error. The drawing functions do not end
    // the job, so it has to happen here, once for either layout.
    if (!p.EndDoc() && !p.cancelled())
        kvt::ui::MsgBox(QStringLiteral("Não foi possível imprimir o recibo.\n") + p.lastError(), kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Impressão"));
    return true;
}

}  // namespace kvt::staff
