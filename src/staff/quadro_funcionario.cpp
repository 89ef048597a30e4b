/*
 * Builds a roster of one company's active employees grouped by work period and delivers it in two
 * ways: as a report drawn line by line, and as plain text in a read-only dialog. Both start from
 * FuncionariosPorPeriodo, which turns one query into six lists indexed by period, and both take
 * titles and employee lines from the same helpers, whose tela flag picks the screen or the report
 * variant. The report also carries an issue date entered on its form; the dialog needs no input
 * and fills itself on its first activation. Both read the connection and the company from the
 * globals gConexao and gEmpresa.
 */
#include "staff/quadro_funcionario.h"

#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"
#include "staff/linhas_relatorio_staff.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvt::staff {

using kvt::shell::EventWiring;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

// Sizes the title table and the period lists and bounds the report loop. The query's BETWEEN 0 AND
// 5 repeats the range as literals, so the two must change together.
constexpr int kPeriodos = 6;

// The period indexes the table unchecked, so it must be 0 to 5. Only period 0 reads differently on
// screen; the other titles serve both outputs.
QString TituloPeriodo(int periodo, bool tela)
{
    static const char* const impresso[kPeriodos] = {
        "PERÍODO 0 (08:00 ÀS 18:00)", "PERÍODO 1 (06:00 ÀS 14:00)", "PERÍODO 2 (14:00 ÀS 22:00)",
        "PERÍODO 3 (22:00 ÀS 06:00)", "PERÍODO 4 (1/2/3)",          "PERÍODO 5 (OUTROS)"};
    if (tela && periodo == 0) return QStringLiteral("PERÍODO 0 (INTEGRAL)");
    return QString::fromUtf8(impresso[periodo]);
}

// Shares its width and column positions, 80 and 44/67, with the frame in LinhaFuncionarioQuadro;
// changing one alone would put rules and employee lines out of step.
QString SeparadorQuadro() { return kvt::shell::Regua(80, {44, 67}); }

QString LinhaFuncionarioQuadro(const FuncionarioQuadro& f, bool tela)
{
    LinhaModelo l(kvt::shell::Moldura(80, {44, 67}));
    l.escreve(3, f.nome, 40).escreve(46, f.cargo, 20);
    if (tela) {
        QString t = l.texto();
        // Index 79 is the 80th and last character, so this relies on the frame being at least 80
        // characters long.
        t[79] = u' ';   // the screen's lines end with blanks after column 67
        return t;
    }
    // An employee without a valid admission date keeps a blank column. A date takes ten
    // characters, so starting at 69 it ends at 78, inside the 80 columns.
    if (f.admissao.isValid()) l.escreve(69, f.admissao.toString(QStringLiteral("dd/MM/yyyy")));
    return l;
}

}  // namespace

// The result has six lists even when some periods have nobody, so callers can index it by period.
// Appending in query order keeps each list sorted by name.
std::vector<std::vector<FuncionarioQuadro>> FuncionariosPorPeriodo(db::cConexao& con, int empresa)
{
    std::vector<std::vector<FuncionarioQuadro>> periodos(kPeriodos);
    const auto rs = con.AbreRecordset(
        QStringLiteral("SELECT Periodo, Nome, Cargo, [Data de Admissao] FROM Funcionario"
                       " WHERE Empresa = ? AND Situacao = ? AND Periodo BETWEEN 0 AND 5 ORDER BY Periodo, Nome"),
        {empresa, QStringLiteral("A")});
    // The period is used directly as an index; the BETWEEN in the query keeps it in range and also
    // drops rows whose period is null.
    for (int i = 0; i < rs.count(); ++i)
        periodos[rs.at(i, 0).toInt()].push_back({rs.at(i, 1).toString(), rs.at(i, 2).toString(), rs.at(i, 3).toDate()});
    return periodos;
}

// Rules and titles are 67 wide, while employee lines stay 80 long with blanks at the end. A period
// without employees still gets its title and both rules. The outer list may hold at most six
// periods, because TituloPeriodo has no more titles.
QString TextoQuadroFuncionario(const std::vector<std::vector<FuncionarioQuadro>>& periodos)
{
    const QString fim = QStringLiteral("\r\n");
    const QString separador = kvt::shell::Regua(67, {44});
    QString t = kvt::shell::Regua(67) + fim;
    for (int p = 0; p < int(periodos.size()); ++p) {
        t += LinhaModelo(kvt::shell::Moldura(67)).escreve(30, TituloPeriodo(p, true)).texto() + fim;
        t += separador + fim;
        for (const FuncionarioQuadro& f : periodos[p]) t += LinhaFuncionarioQuadro(f, true) + fim;
        t += separador + fim;
    }
    return t;
}

// ---------------------------------------------------------------------------------------------

lst_quadro_funcionario::lst_quadro_funcionario(QWidget* parent)
    : TelaRelatorio(QStringLiteral("lst_quadro_funcionario"), parent)
{
    setWindowTitle(QStringLiteral("Emissão do Quadro de Funcionários"));
    setAuditoriaAbertura(false);   // every activation writes its own opening row
    msk_data = kvt::shell::CampoData(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    auto* grade = new QGridLayout;
    auto* rotulo = new QLabel(QStringLiteral("Data de &Emissão"), this);
    rotulo->setBuddy(msk_data);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->setColumnStretch(3, 1);
    areaCampos()->addLayout(grade);
    // Reuses a wiring already attached to the form and creates one only if there is none.
    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

void lst_quadro_funcionario::Form_Activate()
{
    // Written before the early return below, so that returning to the form with a date already
    // filled in is recorded too.
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // A valid date survives reactivation; only an empty or invalid one is replaced by gDataDef.
    if (kvt::shell::DataDoCampo(msk_data).isValid()) return;
    msk_data->setText(gDataDef.toString(QStringLiteral("dd/MM/yyyy")));
    cmd_visualizar->setFocus();
}

void lst_quadro_funcionario::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_visualizar); }

void lst_quadro_funcionario::cmd_data_Click()
{
    DataDoCalendario(msk_data);
    cmd_visualizar->setFocus();
}

// GeraRelatorio reads the date box again without testing it, so this check has to pass first.
bool lst_quadro_funcionario::ValidaCampos()
{
    if (kvt::shell::DataDoCampo(msk_data).isValid()) return true;
    kvt::ui::MsgBox(QStringLiteral("Informe a data de emissão."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    msk_data->setFocus();
    return false;
}

bool lst_quadro_funcionario::GeraRelatorio(bool imprimir)
{
    // An empty register gives no roster.
    if (gConexao->AbreRecordset(QStringLiteral("SELECT 1 FROM Funcionario LIMIT 1")).count() == 0) return false;
    // The lists are read before the drawing starts. The lambda holds them by reference, so it must
    // run before this function returns.
    const auto periodos = FuncionariosPorPeriodo(*gConexao, gEmpresa);
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Quadro de Funcionário"), [&](RoteiroTexto& r) {
        r.iniciaPagina();
        r.cabecalho(kvt::shell::Regua(80));
        r.negrito(true);
        r.cabecalho(LinhaPaginaEmpresa(gNomeEmpresa, r.pagina()));
        r.negrito(false);
        r.cabecalho(LinhaTituloCidade(QStringLiteral("QUADRO DE FUNCIONARIOS"), gCidadeEmpresa,
                                      kvt::shell::DataDoCampo(msk_data)));
        r.cabecalho(kvt::shell::Regua(80));
        for (int p = 0; p < kPeriodos; ++p) {
            // Each title after the first needs a rule above it to close the previous period; the
            // last period is closed by the banner line after the loop.
            if (p > 0) r.imprime(SeparadorQuadro());
            r.imprime(LinhaModelo(kvt::shell::Moldura(80)).escreve(30, TituloPeriodo(p, false)));
            r.imprime(SeparadorQuadro());
            for (const FuncionarioQuadro& f : periodos[p]) r.imprime(LinhaFuncionarioQuadro(f, false));
        }
        r.imprime(kvt::shell::ComBanner(SeparadorQuadro(), 5));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QStringLiteral(" "));
        return true;
    });
}

// ---------------------------------------------------------------------------------------------

consulta_quadro_funcionario::consulta_quadro_funcionario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("consulta_quadro_funcionario"));
    setWindowTitle(QStringLiteral("Consulta Quadro de Funcionários"));
    rtf_quadro = new QTextEdit(this);
    rtf_quadro->setObjectName(QStringLiteral("rtf_quadro"));
    rtf_quadro->setReadOnly(true);
    // Columns are aligned by character position, so the text needs both unwrapped lines and a
    // fixed-width font.
    rtf_quadro->setLineWrapMode(QTextEdit::NoWrap);
    rtf_quadro->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    rtf_quadro->setMinimumSize(680, 420);
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rtf_quadro);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmd_sair);
    layout->addLayout(botoes);
    auto* w = new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair);
    CentralizaForm(this);
}

void consulta_quadro_funcionario::Form_Activate()
{
    // The roster is loaded once per dialog. Later activations keep the text and the scroll
    // position, so changes to the register don't appear in a dialog already filled.
    if (mostrado_) return;
    mostrado_ = true;
    rtf_quadro->clear();
    // An empty register shows the border alone.
    const bool temFuncionarios = gConexao->AbreRecordset(QStringLiteral("SELECT 1 FROM Funcionario LIMIT 1")).count() > 0;
    QString texto = temFuncionarios ? TextoQuadroFuncionario(FuncionariosPorPeriodo(*gConexao, gEmpresa))
                                    : kvt::shell::Regua(67) + QStringLiteral("\r\n");
    rtf_quadro->setPlainText(texto);
    cmd_sair->setFocus();
}

void consulta_quadro_funcionario::Form_KeyDown(int& keyCode, int)
{
    // F6 acts as the exit button. The code is zeroed so that the key counts as consumed, and the
    // click goes through the button to reach the same handler as the mouse.
    if (keyCode == kvt::shell::vbKeyF6) {
        keyCode = 0;
        kvt::shell::clickByKey(cmd_sair);
    }
}

// Relies on the EventWiring created in the constructor, since the result of of() is used without a
// null test.
void consulta_quadro_funcionario::cmd_sair_Click() { EventWiring::of(this)->unloadMe(); }

}  // namespace kvt::staff
