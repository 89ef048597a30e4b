/*
 * Defines three employee reports and the two screens that request them. A screen fills a
 * PedidoRelatorio with the file name, the heading values and a selection; the matching
 * definition's consulta lambda reads company and employee back by key name and binds them to its
 * SQL. The keys "empresa" and "funcionario" must therefore be spelled alike on both sides. The
 * individual sheet switches between two definitions according to comMedidas, while the company
 * list has one. Both screens share confereData for the issue date.
 */
#include "staff/emissao_funcionario.h"

#include "platform/clock.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kvt::staff {

using namespace kvt::shell;

namespace {

// Stops before FROM so that each definition can add its own joins and conditions; whatever is
// appended must give Funcionario the alias f. The Admissao alias is the name the columns and the
// group heading look up.
const QString kSelecaoFuncionario = QStringLiteral(
    "SELECT f.Codigo, f.Nome, f.Cargo, f.[Data de Admissao] AS Admissao, f.CPF, f.Periodo");

// Shared by the plain sheet and the company list. Each campo must name a column of
// kSelecaoFuncionario, so renaming an alias there means changing it here too.
std::vector<ColunaRelatorio> colunasFuncionario()
{
    return {
        {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("Codigo"), .largura = 6, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Nome"), .campo = QStringLiteral("Nome"), .largura = 30},
        {.titulo = QStringLiteral("Cargo"), .campo = QStringLiteral("Cargo"), .largura = 16},
        {.titulo = QStringLiteral("Admissão"), .campo = QStringLiteral("Admissao"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("C.P.F."), .campo = QStringLiteral("CPF"), .largura = 11},
    };
}

// Binds the company first and the employee second; the SQL passed in must hold exactly two
// placeholders in that order.
ConsultaRelatorio umFuncionario(const PedidoRelatorio& p, const QString& sql)
{
    return {sql, {p.inteiro(QStringLiteral("empresa")), p.inteiro(QStringLiteral("funcionario"))}};
}

// Company and code narrow the query to the one employee, and an empty result shows the "não
// cadastrado" text.
DefinicaoRelatorio ficha()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_funcionario_ficha");
    d.titulo = QStringLiteral("Ficha Individual de Funcionário");
    d.consulta = [](const PedidoRelatorio& p) {
        return umFuncionario(p, kSelecaoFuncionario + QStringLiteral(" FROM Funcionario f WHERE f.Empresa = ? AND f.Codigo = ?"));
    };
    d.colunas = colunasFuncionario();
    d.semRegistros = QStringLiteral("Funcionário não cadastrado!");
    return d;
}

// The sheet with the employee's warnings and suspensions, by date, under the employee's line.
DefinicaoRelatorio fichaComMedidas()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_funcionario_ficha2");
    d.titulo = QStringLiteral("Ficha Individual de Funcionário");
    // The LEFT JOIN keeps an employee who has no measures: one row comes back with the m columns
    // null. Only an unknown employee gives no rows, which is when semRegistros applies. Three
    // measures give three rows that repeat the employee's data, and the group heading gathers
    // them.
    d.consulta = [](const PedidoRelatorio& p) {
        return umFuncionario(
            p, kSelecaoFuncionario +
                   QStringLiteral(", m.Data, m.Tipo, m.Dias, m.[Motivo 1] AS Motivo FROM Funcionario f"
                                  " LEFT JOIN Movimento_Advertencia_Suspencao m"
                                  " ON m.Empresa = f.Empresa AND m.[Codigo do Funcionario] = f.Codigo"
                                  " WHERE f.Empresa = ? AND f.Codigo = ?"));
    };
    // Maps the report-style field names to SQL expressions; the default order below uses the same
    // names, so a key changed here must be changed there.
    d.ordenaveis = {{QStringLiteral("Funcionario.Codigo"), QStringLiteral("f.Codigo")},
                    {QStringLiteral("Movimento_Advertencia_Suspencao.Data"), QStringLiteral("m.Data")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Funcionario.Codigo}"), QStringLiteral("+{Movimento_Advertencia_Suspencao.Data}")};
    // Grouping on Codigo lifts the repeated employee data into one heading, such as "Funcionário:
    // 12 - NOME - CARGO - Admissão: 01/03/2020". A null admission date converts to an invalid
    // QDate, and its part is left out.
    d.grupos = {{.campo = QStringLiteral("Codigo"),
                 .cabecalho = [](const kvt::db::Recordset& r, int linha) {
                     const QDate admissao = r.at(linha, QStringLiteral("Admissao")).toDate();
                     return QStringLiteral("Funcionário: ") + r.at(linha, QStringLiteral("Codigo")).toString() +
                            QStringLiteral(" - ") + r.at(linha, QStringLiteral("Nome")).toString().trimmed() +
                            QStringLiteral(" - ") + r.at(linha, QStringLiteral("Cargo")).toString().trimmed() +
                            (admissao.isValid() ? QStringLiteral(" - Admissão: ") + admissao.toString(QStringLiteral("dd/MM/yyyy"))
                                                : QString());
                 },
                 .total = [](int) { return QStringLiteral("Advertências e suspensões do funcionário"); }}};
    // Measure columns can be null because of the join, so the texts must cope with that. Dias
    // shows blank for null and for 0, the value a warning is recorded with.
    d.colunas = {
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("Data"), .largura = 10, .tipo = TipoColuna::Data},
        {.titulo = QStringLiteral("Medida"), .campo = QStringLiteral("Tipo"), .largura = 11,
         .texto = [](const kvt::db::Field& f) {
             // A and S are the codes GravaMedida stores for the two letters; any other value, null
             // included, prints as blank.
             const QString t = f.toString().trimmed();
             return t == QLatin1String("A") ? QStringLiteral("Advertência")
                    : t == QLatin1String("S") ? QStringLiteral("Suspensão")
                                              : QString();
         }},
        {.titulo = QStringLiteral("Dias"), .campo = QStringLiteral("Dias"), .largura = 4, .alinhamento = Alinhamento::Direita,
         .texto = [](const kvt::db::Field& f) { return f.isNull() || f.toInt() == 0 ? QString() : f.toString(); }},
        {.titulo = QStringLiteral("Motivo"), .campo = QStringLiteral("Motivo"), .largura = 49},
    };
    d.semRegistros = QStringLiteral("Funcionário não cadastrado!");
    return d;
}

// Lists employees whose Situacao is "A", the same condition the letters' combo uses. It binds only
// the company from the request, so no employee key is needed in the selection.
DefinicaoRelatorio porEmpresa()
{
    DefinicaoRelatorio d;
    d.nome = QStringLiteral("lst_funcionario");
    d.titulo = QStringLiteral("Relação de Funcionários");
    d.consulta = [](const PedidoRelatorio& p) {
        return ConsultaRelatorio{kSelecaoFuncionario + QStringLiteral(" FROM Funcionario f WHERE f.Empresa = ? AND f.Situacao = ?"),
                                 {p.inteiro(QStringLiteral("empresa")), QStringLiteral("A")}};
    };
    // The name alone isn't unique, so the code settles the order between employees with the same
    // name.
    d.ordenaveis = {{QStringLiteral("Funcionario.Nome"), QStringLiteral("f.Nome, f.Codigo")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Funcionario.Nome}")};
    d.colunas = colunasFuncionario();
    // Gets the number of records and puts it into the closing line: 12 gives "Total: 12
    // funcionário(s)".
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 funcionário(s)").arg(n); };
    d.semRegistros = QStringLiteral("Não existe funcionário ativo na empresa!");
    return d;
}

// Shows the message and returns the focus to the date box on failure, so a caller only has to
// stop.
bool confereData(QLineEdit* campo)
{
    if (DataDoCampo(campo).isValid()) return true;
    kvt::ui::MsgBox(QStringLiteral("Informe a data de emissão."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    campo->setFocus();
    return false;
}

}  // namespace

void registraRelatoriosFuncionario()
{
    // Each definition's nome equals the stem of the .rpt file its screen asks for in MontaPedido;
    // keep the pairs in step when renaming one.
    RegistraRelatorio(ficha());
    RegistraRelatorio(fichaComMedidas());
    RegistraRelatorio(porEmpresa());
}

// ---------------------------------------------------------------------------------------------

emissao_funcionario_ficha::emissao_funcionario_ficha(QWidget* parent)
    : TelaRelatorio(QStringLiteral("emissao_funcionario_ficha"), parent)
{
    setWindowTitle(QStringLiteral("Emissão de Funcionário (Ficha Individual)"));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    msk_data = CampoData(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    fra_advertencia = new QGroupBox(QStringLiteral("Emite Advertência/Suspenção"), this);
    fra_advertencia->setObjectName(QStringLiteral("fra_advertencia"));
    // Both buttons have the group box as parent, which makes them mutually exclusive without a
    // button group.
    opt_sim = new QRadioButton(QStringLiteral("Sim"), fra_advertencia);
    opt_sim->setObjectName(QStringLiteral("opt_sim"));
    opt_nao = new QRadioButton(QStringLiteral("Não"), fra_advertencia);
    opt_nao->setObjectName(QStringLiteral("opt_nao"));
    auto* opcoes = new QHBoxLayout(fra_advertencia);
    opcoes->addWidget(opt_sim);
    opcoes->addWidget(opt_nao);
    dbcbo_funcionario = new QComboBox(this);
    dbcbo_funcionario->setObjectName(QStringLiteral("dbcbo_funcionario"));
    // Only the management and above see the warnings and suspensions.
    fra_advertencia->setVisible(gNivelAcessoUsuario <= 3);

    auto* grade = new QGridLayout;
    auto* rotuloData = new QLabel(QStringLiteral("Data de Emissão"), this);
    rotuloData->setBuddy(msk_data);
    auto* rotuloFuncionario = new QLabel(QStringLiteral("&Funcionário"), this);
    rotuloFuncionario->setBuddy(dbcbo_funcionario);
    grade->addWidget(rotuloData, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->addWidget(fra_advertencia, 1, 0, 1, 3);
    grade->addWidget(rotuloFuncionario, 2, 0);
    grade->addWidget(dbcbo_funcionario, 2, 1, 1, 3);
    grade->setColumnStretch(3, 1);
    areaCampos()->addLayout(grade);

    // Reuses the wiring already attached to this window when there is one, so the handlers are
    // added to it; otherwise a new one is created with the window as its owner.
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(opt_sim, [this](int& k) { opt_sim_KeyPress(k); })
        .keyPress(opt_nao, [this](int& k) { opt_nao_KeyPress(k); })
        .keyPress(dbcbo_funcionario, [this](int& k) { dbcbo_funcionario_KeyPress(k); });
    CentralizaForm(this);
}

// Tests isHidden, not isVisible: isVisible is also false while the window itself isn't on screen,
// whereas isHidden reflects the access decision made in the constructor. At level 4 the box is
// hidden and the answer is false whatever the buttons say; at level 3 the Sim button decides.
bool emissao_funcionario_ficha::comMedidas() const { return !fra_advertencia->isHidden() && opt_sim->isChecked(); }

void emissao_funcionario_ficha::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    // Kept as a code and not as an index, because reloading the list can shift the positions.
    const int escolhido = dbcbo_funcionario->currentIndex() < 0 ? 0 : dbcbo_funcionario->currentData().toInt();
    CarregaListaFuncionarios(dbcbo_funcionario, gEmpresa, false);
    // With no earlier choice the combo stays as the loader left it. An employee who has gone from
    // the list gives index -1, so nothing is selected.
    if (escolhido > 0) dbcbo_funcionario->setCurrentIndex(dbcbo_funcionario->findData(escolhido));
    // Runs at every activation, so the choice returns to Sim each time the screen is entered
    // again.
    if (!fra_advertencia->isHidden()) opt_sim->setChecked(true);
    // A valid date ends the method here and leaves the focus where it was; anything else is
    // replaced by today's date and the employee combo gets the focus.
    if (DataDoCampo(msk_data).isValid()) return;
    msk_data->setText(kvt::clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    dbcbo_funcionario->setFocus();
}

void emissao_funcionario_ficha::msk_data_KeyPress(int& keyAscii)
{
    // Skips the choice when its box is hidden. The cast gives both branches a common type, since a
    // combo pointer and a radio button pointer don't convert to each other.
    EnterPara(keyAscii, fra_advertencia->isHidden() ? static_cast<QWidget*>(dbcbo_funcionario) : opt_sim);
}

void emissao_funcionario_ficha::cmd_data_Click()
{
    DataDoCalendario(msk_data);
    dbcbo_funcionario->setFocus();
}

// Enter leads from either option to the employee, and from there to the view button.
void emissao_funcionario_ficha::opt_sim_KeyPress(int& keyAscii) { EnterPara(keyAscii, dbcbo_funcionario); }
void emissao_funcionario_ficha::opt_nao_KeyPress(int& keyAscii) { EnterPara(keyAscii, dbcbo_funcionario); }
void emissao_funcionario_ficha::dbcbo_funcionario_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_visualizar); }

// The date is checked first, so with both fields missing only the date message appears.
bool emissao_funcionario_ficha::ValidaCampos()
{
    if (!confereData(msk_data)) return false;
    if (dbcbo_funcionario->currentIndex() >= 0) return true;
    kvt::ui::MsgBox(QStringLiteral("Selecione um funcionario."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    dbcbo_funcionario->setFocus();
    return false;
}

PedidoRelatorio emissao_funcionario_ficha::MontaPedido()
{
    PedidoRelatorio p;
    // Here the choice of sheet takes effect: the file name alone selects the version with
    // measures, and the values and selection are the same for both.
    p.arquivo = comMedidas() ? QStringLiteral("lst_funcionario_ficha2.rpt") : QStringLiteral("lst_funcionario_ficha.rpt");
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa}, {QStringLiteral("f_data_hoje"), msk_data->text()}};
    // The employee code is the combo's item data, which would read as 0 with nothing selected;
    // ValidaCampos refuses that state.
    p.selecao = {{QStringLiteral("empresa"), gEmpresa}, {QStringLiteral("funcionario"), dbcbo_funcionario->currentData().toInt()}};
    // Building the request also has a visible effect: the focus ends on the exit button, as it
    // does on the company list.
    cmd_sair->setFocus();
    return p;
}

// ---------------------------------------------------------------------------------------------

emissao_funcionario::emissao_funcionario(QWidget* parent) : TelaRelatorio(QStringLiteral("emissao_funcionario"), parent)
{
    setWindowTitle(QStringLiteral("Emissão de Funcionário (Por Empresa)"));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    msk_data = CampoData(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    auto* grade = new QGridLayout;
    auto* rotulo = new QLabel(QStringLiteral("Data de Emissão"), this);
    rotulo->setBuddy(msk_data);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->setColumnStretch(3, 1);
    areaCampos()->addLayout(grade);
    // Same pattern as on the individual sheet: take the window's existing wiring, or create one it
    // owns.
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

// The opening row is written even when the method returns early, so every activation leaves one.
// Today's date is filled in only when the box holds no valid date.
void emissao_funcionario::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    if (DataDoCampo(msk_data).isValid()) return;
    msk_data->setText(kvt::clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    msk_data->setFocus();
}

void emissao_funcionario::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_visualizar); }

void emissao_funcionario::cmd_data_Click()
{
    // Once a date is picked the view button is next, as this screen has no other field.
    DataDoCalendario(msk_data);
    cmd_visualizar->setFocus();
}

bool emissao_funcionario::ValidaCampos() { return confereData(msk_data); }

PedidoRelatorio emissao_funcionario::MontaPedido()
{
    PedidoRelatorio p;
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\lst_funcionario.rpt");
    // Uses the key declared in porEmpresa's ordenaveis; it repeats that definition's default
    // order.
    p.ordenacao = {QStringLiteral("+{Funcionario.Nome}")};
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa}, {QStringLiteral("f_data_hoje"), msk_data->text()}};
    // Only the company is sent, matching the single value porEmpresa reads from the request.
    p.selecao = {{QStringLiteral("empresa"), gEmpresa}};
    cmd_sair->setFocus();
    return p;
}

}  // namespace kvt::staff
