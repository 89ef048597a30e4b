/*
 * Runs the checking variant of the product entries report, whose sole inputs are the issue date
 * and the two ends of the date range. Form_Activate fills the dates, the key handlers lead Enter
 * from one to the next, and ValidaCampos checks them. GeraRelatorio then passes them to
 * EmiteRelatorioEntradas with the conferencia flag set.
 */
#include "stock/lst_entrada_produto_conferencia.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/relatorio_entradas.h"

#include <QLineEdit>
#include <QPushButton>

namespace kvt::stock {


namespace {

const QString kTelaConferencia = QStringLiteral("lst_entrada_produto_conferencia");

}  // namespace

lst_entrada_produto_conferencia::lst_entrada_produto_conferencia(QWidget* parent)
    : RelatorioComDatas(kTelaConferencia, QStringLiteral("Emissão das Entradas de Produtos (Conferência)"), true, parent)
{
    setAuditoriaAbertura(false);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    DiaSelecionadoAoEntrar();
    CentralizaForm(this);
}

void lst_entrada_produto_conferencia::Form_Activate()
{
    // Recorded ahead of the test below, so an activation that changes no field still leaves its
    // audit entry.
    GravaAuditoria(1, kTelaConferencia, kvt::shell::AuditoriaAbertura);
    // With a valid issue date in place the form keeps what was typed; the default date returns if
    // that field is empty or invalid when the form is activated.
    if (dataEmissao().isValid()) return;
    for (QLineEdit* c : {msk_data, msk_data_i, msk_data_f}) c->setText(kvt::shell::DataTexto(gDataDef));
    // The three dates are already filled, so the user can print at once without passing through
    // them.
    cmd_imprimir->setFocus();
}

void lst_entrada_produto_conferencia::msk_data_KeyPress(int& k)
{
    if (kvt::shell::TeclaEnter(k)) msk_data_i->setFocus();
}
void lst_entrada_produto_conferencia::msk_data_i_KeyPress(int& k)
{
    if (kvt::shell::TeclaEnter(k)) msk_data_f->setFocus();
}
void lst_entrada_produto_conferencia::msk_data_f_KeyPress(int& k)
{
    // Enter on the last date leads to the preview button, although the form opens with the focus
    // on the print button.
    if (kvt::shell::TeclaEnter(k)) cmd_visualizar->setFocus();
}

void lst_entrada_produto_conferencia::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QString()); }
void lst_entrada_produto_conferencia::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void lst_entrada_produto_conferencia::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString()); }

bool lst_entrada_produto_conferencia::ValidaCampos()
{
    return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."), QStringLiteral("Dados Incompleto!"));
}

// Sair takes the focus after a preview as after a print.
QWidget* lst_entrada_produto_conferencia::FocoDepois(bool, bool) { return cmd_sair; }

bool lst_entrada_produto_conferencia::GeraRelatorio(bool imprimir)
{
    SelecaoEntradas s;
    // This flag tells the shared report routine which variant to produce. Group, product and type
    // are not set here and keep the defaults of SelecaoEntradas.
    s.conferencia = true;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    return EmiteRelatorioEntradas(s, imprimir);
}

}  // namespace kvt::stock
