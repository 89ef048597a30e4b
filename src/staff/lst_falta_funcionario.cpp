/*
 * Asks for an issue date, a period and optionally one employee, and turns the answers into the
 * request for the absence report. The first activation loads the employee list and suggests the
 * issue date; Enter and the calendar buttons then lead the focus down the fields. ValidaCampos
 * makes sure the three dates exist and the period runs forward, and MontaPedido relies on that
 * when it reads the same boxes again.
 */
#include "staff/lst_falta_funcionario.h"

#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

using kvt::shell::EventWiring;

namespace {

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Tells whether the key is Enter and, if so, zeroes it so that it is not handled a second time
// after the focus has moved. Other keys pass through unchanged.
bool enter(int& keyAscii)
{
    if (keyAscii != kvt::shell::vbKeyReturn) return false;
    keyAscii = 0;
    return true;
}

}  // namespace

lst_falta_funcionario::lst_falta_funcionario(QWidget* parent)
    : TelaRelatorio(QStringLiteral("lst_falta_funcionario"), parent)
{
    setWindowTitle(QStringLiteral("Relação das Faltas dos Funcionários"));
    msk_data_emissao = kvt::shell::CampoData(this, "msk_data_emissao");
    cmd_data_emissao = BotaoCalendario(this, "cmd_data_emissao");
    msk_data_inicial = kvt::shell::CampoData(this, "msk_data_inicial");
    cmd_data_inicial = BotaoCalendario(this, "cmd_data_inicial");
    msk_data_final = kvt::shell::CampoData(this, "msk_data_final");
    cmd_data_final = BotaoCalendario(this, "cmd_data_final");
    dbcbo_funcionario = new QComboBox(this);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));

    auto* g = new QGridLayout;
    const struct {
        const char* rotulo;
        QWidget* campo;
        QWidget* botao;
    } linhas[] = {{"Data de Emissão", msk_data_emissao, cmd_data_emissao},
                  {"Data Inicial", msk_data_inicial, cmd_data_inicial},
                  {"Data Final", msk_data_final, cmd_data_final},
                  {"Funcionário", dbcbo_funcionario, nullptr}};
    int linha = 0;
    for (const auto& l : linhas) {
        auto* r = new QLabel(QString::fromUtf8(l.rotulo), this);
        r->setBuddy(l.campo);
        g->addWidget(r, linha, 0);
        if (l.botao) {
            g->addWidget(l.campo, linha, 1);
            g->addWidget(l.botao, linha, 2);
        } else {
            // Without a button the field spans columns 1 to 3, so the employee list also gets the
            // button column and the stretching one.
            g->addWidget(l.campo, linha, 1, 1, 3);
        }
        ++linha;
    }
    // The spare width goes to column 3, which keeps each calendar button right beside its date box
    // when the window grows.
    g->setColumnStretch(3, 1);
    areaCampos()->addLayout(g);
    // The widgets were created with each button after its date box. Chaining the fields here makes
    // Tab go from date to date and on to the employee list without stopping at the calendar
    // buttons.
    setTabOrder(msk_data_emissao, msk_data_inicial);
    setTabOrder(msk_data_inicial, msk_data_final);
    setTabOrder(msk_data_final, dbcbo_funcionario);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data_emissao, [this](int& k) { msk_data_emissao_KeyPress(k); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); })
        .click(cmd_data_emissao, [this] { cmd_data_emissao_Click(); })
        .click(cmd_data_inicial, [this] { cmd_data_inicial_Click(); })
        .click(cmd_data_final, [this] { cmd_data_final_Click(); });
    CentralizaForm(this);
}

// Each activation is audited (the opening itself by the base); the first one fills the screen.
void lst_falta_funcionario::Form_Activate()
{
    if (ativada_) {
        GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
        return;
    }
    // From here on an activation leaves the fields alone, so returning to the screen keeps the
    // typed dates and the chosen employee. It also means that the list is not read again while the
    // screen lives.
    ativada_ = true;
    dbcbo_funcionario->clear();
    dbcbo_funcionario->addItem(QString(), 0);   // no employee: all of them
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = ? ORDER BY Nome"),
        {gEmpresa, QStringLiteral("A")});
    // The name is what the user sees; the code travels as item data, which is what MontaPedido
    // reads.
    for (int i = 0; i < rs.count(); ++i) dbcbo_funcionario->addItem(rs.at(i, 1).toString(), rs.at(i, 0).toInt());
    dbcbo_funcionario->setCurrentIndex(0);
    msk_data_emissao->setText(dataTexto(gDataDef));
    // The issue date already has a value, so typing starts at the first date that is still empty.
    msk_data_inicial->setFocus();
}

void lst_falta_funcionario::msk_data_emissao_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) msk_data_inicial->setFocus();
}

void lst_falta_funcionario::msk_data_inicial_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) msk_data_final->setFocus();
}

void lst_falta_funcionario::msk_data_final_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) dbcbo_funcionario->setFocus();
}

void lst_falta_funcionario::dbcbo_funcionario_KeyPress(int& keyAscii)
{
    if (enter(keyAscii)) cmd_visualizar->setFocus();
}

// The calendar: a range fills both dates of the period; a single date the button's own field.
void lst_falta_funcionario::Calendario(QLineEdit* campo, QWidget* proximo)
{
    // A range has already filled both period boxes, whichever button was pressed, so the focus
    // skips them and goes to the employee list. In any other case the focus moves to the field
    // after the button's own.
    if (kvt::shell::CalendarioDaCaixa(campo, msk_data_inicial, msk_data_final, QStringLiteral(" ")) ==
        kvt::shell::EscolhaCalendario::Periodo)
        dbcbo_funcionario->setFocus();
    else
        proximo->setFocus();
}

// Each button passes its own box and the field that follows it, the same order that Enter walks.
void lst_falta_funcionario::cmd_data_emissao_Click() { Calendario(msk_data_emissao, msk_data_inicial); }
void lst_falta_funcionario::cmd_data_inicial_Click() { Calendario(msk_data_inicial, msk_data_final); }
void lst_falta_funcionario::cmd_data_final_Click() { Calendario(msk_data_final, dbcbo_funcionario); }

bool lst_falta_funcionario::ValidaCampos()
{
    // Passes on the answer of RecusaCampo, so each check below can tell the problem and leave in a
    // single return.
    auto falha = [](QLineEdit* campo, const QString& texto) {
        return kvt::shell::RecusaCampo(texto, campo, QStringLiteral("Atenção!"));
    };
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate final_ = kvt::shell::DataDoCampo(msk_data_final);
    if (!kvt::shell::DataDoCampo(msk_data_emissao).isValid())
        return falha(msk_data_emissao, QStringLiteral("Informe a data de emissão."));
    if (!inicial.isValid()) return falha(msk_data_inicial, QStringLiteral("Informe a data inicial."));
    if (!final_.isValid()) return falha(msk_data_final, QStringLiteral("Informe a data final."));
    // Reached with both dates valid, which the comparison needs, since an invalid QDate would sort
    // before a real one. Equal dates pass: 10/03/2005 to 10/03/2005 is a period of one day, while
    // a final date of 09/03/2005 is refused and gets the focus.
    if (final_ < inicial)
        return falha(msk_data_final,
                     QStringLiteral("Data final deve ser maior ou igual que ") + msk_data_inicial->text() + u'.');
    return true;
}

kvt::shell::PedidoRelatorio lst_falta_funcionario::MontaPedido()
{
    kvt::shell::PedidoRelatorio p;
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\lst_falta_funcionario.rpt");
    // The order of the entries is the order of weight: by employee name first, then by date among
    // the absences of one employee.
    p.ordenacao = {QStringLiteral("+{Funcionario.Nome}"), QStringLiteral("+{Movimento_Falta_Funcionario.Data}")};
    // These values are texts, with the dates just as the boxes show them, while the selection
    // below carries the dates as QDate and the company as a number. Both are taken from the same
    // boxes, so what is shown and what is selected agree.
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data_emissao->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_inicial->text()},
                 {QStringLiteral("f_data_final"), msk_data_final->text()}};
    p.selecao = {{QStringLiteral("empresa"), gEmpresa},
                 {QStringLiteral("data_inicial"), kvt::shell::DataDoCampo(msk_data_inicial)},
                 {QStringLiteral("data_final"), kvt::shell::DataDoCampo(msk_data_final)}};
    // With no current item there is no data to read, so that case is turned into 0, the same value
    // the blank first item carries.
    const int funcionario = dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
    // The key is left out for 0 instead of being sent as a zero, so the selection holds an
    // employee condition just when one was chosen.
    if (funcionario > 0) p.selecao.insert(QStringLiteral("funcionario"), funcionario);
    return p;
}

}  // namespace kvt::staff
