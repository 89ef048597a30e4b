/*
 * Prints the pay slips of one month, for a single employee or for the whole company, straight to
 * the printer. The handlers keep two values current as the focus moves: mes_, handed to
 * AceitaMesDaFolha when the month field is left, and funcionario_, set from the code box or the
 * name list, with 0 standing for all employees. ImprimeRecibos works from those two: it brings the
 * payroll engine to the month, loads the employees in name order and sends the slips that are due
 * to one shared print document. The engine may not exist yet when the month handler or the print
 * run needs it, so both test motor_ first.
 */
#include "staff/emissao_recibo_folha_pagamento.h"

#include "platform/ui.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoFolha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"
#include "staff/recibo_folha.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

using kvt::shell::EventWiring;

emissao_recibo_folha_pagamento::emissao_recibo_folha_pagamento(QWidget* parent)
    : TelaRelatorio(QStringLiteral("emissao_recibo_folha_pagamento"), parent)
{
    setWindowTitle(QStringLiteral("Emite Recibo da Folha de Pagamento"));
    setAuditoriaAbertura(false);   // the screen writes its opening row at every activation
    msk_data = CampoMes(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    txt_funcionario = new QLineEdit(this);
    txt_funcionario->setObjectName(QStringLiteral("txt_funcionario"));
    dbcbo_funcionario = new QComboBox(this);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));
    cmd_visualizar->hide();   // the slips go straight to the printer

    auto* grade = new QGridLayout;
    auto* rotuloMes = new QLabel(QStringLiteral("&Mês/Ano"), this);
    rotuloMes->setBuddy(msk_data);
    auto* rotuloFuncionario = new QLabel(QStringLiteral("&Funcionário"), this);
    rotuloFuncionario->setBuddy(txt_funcionario);
    grade->addWidget(rotuloMes, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->addWidget(rotuloFuncionario, 1, 0);
    grade->addWidget(txt_funcionario, 1, 1);
    grade->addWidget(dbcbo_funcionario, 1, 2, 1, 2);
    grade->setColumnStretch(3, 1);
    areaCampos()->addLayout(grade);

    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .lostFocus(msk_data, [this] { msk_data_LostFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .gotFocus(txt_funcionario, [this] { txt_funcionario_GotFocus(); })
        .keyPress(txt_funcionario, [this](int& k) { txt_funcionario_KeyPress(k); })
        .lostFocus(txt_funcionario, [this] { txt_funcionario_LostFocus(); })
        .click(dbcbo_funcionario, [this] { dbcbo_funcionario_Click(); }, kvt::shell::ComboClick::User)
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .lostFocus(dbcbo_funcionario, [this] { dbcbo_funcionario_LostFocus(); });
    CentralizaForm(this);
}

void emissao_recibo_folha_pagamento::CarregaFuncionarios()
{
    CarregaListaFuncionarios(dbcbo_funcionario, gEmpresa);
}

// The month field doubles as the sign that the screen is already set up: while it holds a month, a
// new activation writes only its audit row and leaves the user's choices alone.
void emissao_recibo_folha_pagamento::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    if (!MesDoCampo(msk_data).isEmpty()) return;
    motor_ = std::make_unique<MotorFolha>(*gConexao, gEmpresa);
    CarregaFuncionarios();
    msk_data->setText(gDataDef.toString(QStringLiteral("MM/yyyy")));
    // Qt selects the first item when an empty list is filled, which would show an employee while
    // funcionario_ is still 0, so the selection is taken off again.
    dbcbo_funcionario->setCurrentIndex(-1);
    // Setting the text does not set mes_; that happens in msk_data_LostFocus, so the focus starts
    // here and has to leave the field.
    msk_data->setFocus();
}

void emissao_recibo_folha_pagamento::msk_data_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        txt_funcionario->setFocus();
    }
}

void emissao_recibo_folha_pagamento::msk_data_LostFocus()
{
    if (!motor_) motor_ = std::make_unique<MotorFolha>(*gConexao, gEmpresa);
    AceitaMesDaFolha(*motor_, msk_data, mes_);
}

void emissao_recibo_folha_pagamento::cmd_data_Click()
{
    MesDoCalendario(msk_data);
    txt_funcionario->setFocus();
}

void emissao_recibo_folha_pagamento::txt_funcionario_GotFocus() { txt_funcionario->selectAll(); }

void emissao_recibo_folha_pagamento::txt_funcionario_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        dbcbo_funcionario->setFocus();
    }
}

bool emissao_recibo_folha_pagamento::VerificaFuncionario()
{
    return AceitaFuncionario(funcionario_, txt_funcionario, dbcbo_funcionario, cmd_imprimir);
}

// Blank, non-numeric, zero and negative entries all become 0, the value for all employees: " 15 "
// gives 15, "15a" gives 0. The list is cleared in that case because its own LostFocus would
// otherwise put the employee still selected there back into funcionario_.
void emissao_recibo_folha_pagamento::txt_funcionario_LostFocus()
{
    bool ok = false;
    const int codigo = txt_funcionario->text().trimmed().toInt(&ok);
    funcionario_ = ok && codigo > 0 ? codigo : 0;
    if (funcionario_ == 0) {
        dbcbo_funcionario->setCurrentIndex(-1);
        return;
    }
    VerificaFuncionario();
}

// Only mirrors the choice into the code box; the check through VerificaFuncionario waits until the
// list is left.
void emissao_recibo_folha_pagamento::dbcbo_funcionario_Click()
{
    if (dbcbo_funcionario->currentIndex() < 0) return;
    funcionario_ = dbcbo_funcionario->currentData().toInt();
    txt_funcionario->setText(QString::number(funcionario_));
}

void emissao_recibo_folha_pagamento::dbcbo_funcionario_KeyPress(int& keyAscii)
{
    if (keyAscii == kvt::shell::vbKeyReturn) {
        keyAscii = 0;
        cmd_imprimir->setFocus();
    }
}

void emissao_recibo_folha_pagamento::dbcbo_funcionario_LostFocus()
{
    if (dbcbo_funcionario->currentIndex() < 0) {
        funcionario_ = 0;
        return;
    }
    funcionario_ = dbcbo_funcionario->currentData().toInt();
    txt_funcionario->setText(QString::number(funcionario_));
    VerificaFuncionario();
}

// Runs the whole print for the current month and employee. Cancelling the confirmation leaves
// before the employees are read or the printer is touched.
void emissao_recibo_folha_pagamento::ImprimeRecibos()
{
    if (!motor_) motor_ = std::make_unique<MotorFolha>(*gConexao, gEmpresa);
    if (!mes_.isEmpty() && motor_->mesAno() != mes_) motor_->DefineMes(mes_);
    const bool todos = funcionario_ == 0;
    if (todos) {
        const QString texto = QStringLiteral("Será impresso todos os recibos da folha de pagamento.\nEmpresa: ") +
                              gNomeEmpresa + QStringLiteral("\nReferência: ") + ReferenciaRecibo(mes_) +
                              QStringLiteral("\n\nConfirme para imprimi-los.");
        if (kvt::ui::MsgBox(texto, kvt::ui::vbOKCancel, QStringLiteral("Emite Todos os Recibos!")) != kvt::ui::vbOK)
            return;
    }
    QString sql = QStringLiteral("SELECT * FROM Funcionario WHERE Empresa = ?");
    kvt::db::Params params{gEmpresa};
    // The condition and its parameter are added together, since the placeholders are filled by
    // position: company first, then employee code.
    if (!todos) {
        sql += QStringLiteral(" AND Codigo = ?");
        params.push_back(funcionario_);
    }
    const auto rs = gConexao->AbreRecordset(sql + QStringLiteral(" ORDER BY Nome"), params);
    cEmpresa empresa;
    const bool temEmpresa = empresa.LocalizarCodigo(gEmpresa);
    motor_->RecarregaCatalogo();

    kvt::print::Printer impressora(ImpressoraAtual());
    QString pdf;
    // The printer is set up only when the first slip is really due, so a run in which everybody is
    // skipped neither prepares it nor closes a document.
    bool preparada = false;
    QStringList falhas;
    for (int i = 0; i < rs.count(); ++i) {
        // rs is const, so a copy is moved to row i and cFuncionario loads itself from that
        // position.
        kvt::db::Recordset r = rs;
        r.setPosition(i);
        cFuncionario f;
        f.carregar(r);
        const SituacaoRecibo situacao = SituacaoDoRecibo(f, mes_);
        // A missing movement is reported only when one employee was asked for; in a run for all it
        // would interrupt once per person, so those are passed over silently.
        if (situacao == SituacaoRecibo::SemMovimento) {
            if (!todos)
                kvt::ui::MsgBox(QStringLiteral("O funcionário ") + f.Nome.trimmed() +
                                    QStringLiteral(", não tem movimento no período informado."),
                                kvt::ui::vbOKOnly, QStringLiteral("Sem Movimento!"));
            continue;
        }
        if (situacao == SituacaoRecibo::NaoRegistrado) continue;
        // The slips of one run are one document: on the PDF printer one file, the slips in order.
        if (!preparada) {
            // A refusal here leaves preparada false, so EndDoc is not called below, but the focus
            // is still placed.
            if (!PreparaImpressoraRecibos(impressora, &pdf)) break;
            preparada = true;
            if (impressora.target() == kvt::print::Printer::Target::Pdf) impressora.setOutputFile(pdf);
            ConfiguraPapelRecibo(impressora);
        } else {
            // The page is changed before each later slip rather than after each one, so no blank
            // page follows the last.
            impressora.NewPage();
        }
        ImprimeReciboFuncionario(impressora, *motor_, f, temEmpresa ? &empresa : nullptr);
        if (impressora.failed()) break;
    }
    // EndDoc also has to run after a failed slip broke the loop, and it is called before
    // cancelled() is asked. A cancelled job counts as no failure and shows no message.
    if (preparada && !impressora.EndDoc() && !impressora.cancelled()) falhas << impressora.lastError();
    if (!falhas.isEmpty())
        kvt::ui::MsgBox(QStringLiteral("Não foi possível imprimir o recibo.\n") + falhas.join(u'\n'),
                        kvt::ui::vbExclamation, QStringLiteral("Erro de Impressão"));
    FocoAoFim(todos ? static_cast<QWidget*>(cmd_sair) : dbcbo_funcionario);
}

}  // namespace kvt::staff
