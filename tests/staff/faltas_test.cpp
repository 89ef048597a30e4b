// The staff-absence screens played through the screen driver: the entry with its checks, the
// duplicate day, alteration, deletion and moves; the listing's checks and the report request.

#include "folha_fixture.h"

#include "staff/lst_falta_funcionario.h"
#include "staff/motor_folha.h"
#include "staff/telas_staff.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio.h"
#include "support/golden.h"
#include "staff/movimento_falta_funcionario.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using kvt::shell::TelaCadastro;
using kvt::staff::movimento_falta_funcionario;
using kvt::test::ScreenDriver;

// Runs pdftotext with the page layout kept and the text sent to standard output. It returns an
// empty string when the program cannot start or takes over 60 seconds, so a caller needs at least
// one check for text that must be present; a check for absent text passes on an empty string.
QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The employees are two active and one inactive, so a test can tell the list of active names from
// the absences already recorded. faltas() reads the table and grade() reads the screen, which lets
// a test compare what was saved with what is shown.
class Faltas : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        funcionario({1, QStringLiteral("ANA PAULA"), "1500.00"});
        funcionario({2, QStringLiteral("BRUNO LIMA"), "1500.00"});
        // The fields are filled by position, so all the ones before the status must be written out
        // to reach the final I, which makes her inactive.
        funcionario({3, QStringLiteral("CARLA DIAS"), "1500.00", QDate(2000, 1, 10), false, false, false, false,
                     QStringLiteral("0010"), QStringLiteral("I")});
    }
    // The company's absences: yyyy-mm-dd|employee|type|paid off|justified|reason.
    QStringList faltas()
    {
        // Rows come back ordered by day and then by employee, whatever order they were typed in,
        // so expected lists must follow that order.
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, [Codigo do Funcionario], [Tipo de Falta], Abonada, Justificada, Motivo"
            " FROM Movimento_Falta_Funcionario ORDER BY Data, [Codigo do Funcionario]"));
        for (int r = 0; r < rs.count(); ++r)
            out << QStringList{rs.at(r, 0).toDate().toString(Qt::ISODate), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                               rs.at(r, 3).toString(), rs.at(r, 4).toString(), rs.at(r, 5).toString()}
                       .join(u'|');
        return out;
    }
    static QStringList grade(const QTableWidget* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList c;
            // A cell without an item becomes an empty text, which keeps the columns in their
            // places after the join.
            for (int col = 0; col < g->columnCount(); ++col) c << (g->item(r, col) ? g->item(r, col)->text() : QString());
            out << c.join(u'|');
        }
        return out;
    }
};

// Plays one whole entry by keyboard, checking after each Enter where the focus lands, since that
// order is what the clerk relies on to type without the mouse.
TEST_F(Faltas, NewAbsenceTypedWithEnterAndListedInTheGrid)
{
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // A company without absences: Novo and Sair only, the focus on Novo.
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_FALSE(t.cmd_alterar->isEnabled());
    EXPECT_EQ(t.dbcbo_funcionario->count(), 2);   // the active employees only

    d.key(Qt::Key_F2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    // Half period is the proposed option, so an entry that does not touch the options is saved
    // with type 1.
    EXPECT_TRUE(t.opt_meio_periodo->isChecked());
    // The grid is off during the entry, so no other absence can be picked while this one is
    // unsaved.
    EXPECT_FALSE(t.grid_falta->isEnabled());
    // Only the digits are typed, day first; 07032005 is saved as 2005-03-07.
    d.typeHere("07032005").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    d.choose("dbcbo_funcionario", "BRUNO LIMA").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("opt_meio_periodo"));
    d.key(Qt::Key_Right);   // the arrow moves to the other option
    EXPECT_TRUE(t.opt_periodo_integral->isChecked());
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("chk_abonada"));
    d.key(Qt::Key_Space).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_motivo"));
    d.typeHere("CONSULTA MEDICA").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.enter();

    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Navegando);
    // After the day come employee 2, type 2 for the whole period, paid off 1 and justified 0.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("2005-03-07|2|2|1|0|CONSULTA MEDICA")});
    EXPECT_EQ(grade(t.grid_falta), QStringList{QStringLiteral("07/03/2005|BRUNO LIMA|Período Integral|CONSULTA MEDICA")});
    EXPECT_TRUE(t.grid_falta->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
}

// Each step adds only what the previous message asked for and leaves the rest in place, so F11
// gets one check further each time. The order of the steps is therefore the order of the checks.
TEST_F(Faltas, ChecksInTheirOrder)
{
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    d.click("cmd_novo");
    // A step holds what to type, the message F11 must then give and the control that must receive
    // the focus.
    struct Passo {
        std::function<void()> digita;
        const char* mensagem;
        const char* foco;
    };
    const std::vector<Passo> passos = {
        {[] {}, "Informe a data.", "msk_data"},
        {[&] { d.type("msk_data", "08032005"); }, "Escolha o funcionário.", "dbcbo_funcionario"},
        {[&] { d.choose("dbcbo_funcionario", "ANA PAULA"); }, "Informe o motivo.", "txt_motivo"},
        {[&] {
             d.type("txt_motivo", "ATRASO");
             // Both boxes are ticked here, the one combination the last check refuses.
             d.click("chk_abonada").click("chk_justificada");
         },
         "A situação da falta não pode ser abonada e justificada.", "chk_abonada"},
    };
    for (const Passo& p : passos) {
        p.digita();
        ui.expectMessage(QString::fromUtf8(p.mensagem));
        d.key(Qt::Key_F11);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!")) << p.mensagem;
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(p.foco)) << p.mensagem;
        // A refused save must leave the screen still in inclusion, with the typed values kept for
        // the next step.
        EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    }
    EXPECT_TRUE(faltas().isEmpty());
    // Only one of the two boxes is accepted.
    d.click("chk_abonada").key(Qt::Key_F11);
    // The second click on the paid-off box clears it, leaving justified alone, hence 0|1; the
    // options were not touched, hence type 1.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("2005-03-08|1|1|0|1|ATRASO")});
}

TEST_F(Faltas, SameEmployeeOnTheSameDayIsRefused)
{
    falta(1, QDate(2005, 3, 7));
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    // The employee is chosen last because leaving the list is what looks for the duplicate, and
    // the date has to be in place by then.
    d.click("cmd_novo").type("msk_data", "07032005").type("txt_motivo", "OUTRA").choose("dbcbo_funcionario", "ANA PAULA");
    ui.expectMessage(QStringLiteral("Registro jâ Cadastrado"));
    d.tab();
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbExclamation);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    // Saving anyway from the list: F11 leaves the list as a click on Ok does, so the list's check
    // refuses again and Ok does not run; nothing is written.
    ui.expectMessage(QStringLiteral("Registro jâ Cadastrado"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    EXPECT_EQ(faltas().size(), 1);
    EXPECT_EQ(t.estado(), TelaCadastro::Estado::Incluindo);
    // The refusal must not cost the clerk what was already typed.
    EXPECT_EQ(t.txt_motivo->text(), QStringLiteral("OUTRA"));
}

TEST_F(Faltas, AlterationKeepsItsOwnKeyOrMovesToAFreeOne)
{
    // The two absences have different days and employees, so the second can be moved to a free key
    // and then onto the key of the first.
    falta(1, QDate(2005, 3, 7));
    falta(2, QDate(2005, 3, 9));
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("09/03/2005"));   // the company's last absence

    // The same day and employee: no duplicate message, the same row rewritten.
    d.key(Qt::Key_F3);
    // The absence was stored with type 2, so the focus goes to the whole-period option and not to
    // the half.
    EXPECT_EQ(d.focusedName(), QStringLiteral("opt_periodo_integral"));
    // Leaving the list runs the duplicate check against the record's own key, which must not count
    // as a duplicate; no message is queued for it.
    d.focus("dbcbo_funcionario").tab();
    d.focus("opt_meio_periodo").key(Qt::Key_Space).replace("txt_motivo", "GRIPE").key(Qt::Key_F11);
    // Only the second row changes, from type 2 to 1 and from DOENCA to GRIPE; the first shows that
    // the alteration touched no other absence.
    EXPECT_EQ(faltas(), (QStringList{QStringLiteral("2005-03-07|1|2|0|0|DOENCA"), QStringLiteral("2005-03-09|2|1|0|0|GRIPE")}));

    // Another day: the row moves to it.
    d.key(Qt::Key_F3).replace("msk_data", "10032005").key(Qt::Key_F11);
    // The row of the 9th is gone, not left beside the new one, although the day is part of the
    // key.
    EXPECT_EQ(faltas(), (QStringList{QStringLiteral("2005-03-07|1|2|0|0|DOENCA"), QStringLiteral("2005-03-10|2|1|0|0|GRIPE")}));
    // Onto the other absence's key: refused.
    d.key(Qt::Key_F3).replace("msk_data", "07032005").choose("dbcbo_funcionario", "ANA PAULA");
    // The refusal comes twice, once on leaving the list and once on F11, and each needs its own
    // queued answer.
    ui.expectMessage(QStringLiteral("Registro jâ Cadastrado"));
    d.tab();
    ui.expectMessage(QStringLiteral("Registro jâ Cadastrado"));
    d.key(Qt::Key_F11);
    d.key(Qt::Key_F12);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("10/03/2005"));   // Cancelar shows the absence again
    EXPECT_EQ(faltas().size(), 2);
}

TEST_F(Faltas, MovesGridAndDeletion)
{
    // Two absences share a day, so moving by date alone would skip one of them.
    falta(1, QDate(2005, 3, 7));
    falta(2, QDate(2005, 3, 7));
    falta(3, QDate(2005, 3, 8));   // of an employee now inactive
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    EXPECT_EQ(grade(t.grid_falta).value(2), QStringLiteral("08/03/2005|CARLA DIAS|Período Integral|DOENCA"));
    EXPECT_EQ(t.dbcbo_funcionario->currentIndex(), -1);   // the list of active employees has no name for her

    // The screen opens on the last absence, and the keys go first (F7), previous (F8), next (F9)
    // and last (F10). The first F9 stays on 07/03 because that day has two absences. A step past
    // either end shows a message and keeps the current absence.
    const struct {
        Qt::Key tecla;
        const char* data;
        int funcionario;
        const char* mensagem;
    } passos[] = {
        {Qt::Key_F7, "07/03/2005", 1, nullptr},   {Qt::Key_F8, "07/03/2005", 1, "Início de Arquivo."},
        {Qt::Key_F9, "07/03/2005", 2, nullptr},   {Qt::Key_F9, "08/03/2005", 3, nullptr},
        {Qt::Key_F9, "08/03/2005", 3, "Fim de Arquivo."}, {Qt::Key_F10, "08/03/2005", 3, nullptr},
    };
    for (const auto& p : passos) {
        if (p.mensagem) ui.expectMessage(QString::fromUtf8(p.mensagem));
        d.key(p.tecla);
        EXPECT_EQ(t.msk_data->text(), QString::fromLatin1(p.data)) << p.tecla;
    }
    // A row of the grid shows its absence.
    d.click("grid_falta", 1, 1);
    EXPECT_EQ(t.dbcbo_funcionario->currentText(), QStringLiteral("BRUNO LIMA"));

    // n is the number of absences before each deletion, so the table and the grid must both hold n
    // - 1 after it: 2, 1 and then 0. Each deletion asks for its own confirmation.
    for (int n = 3; n > 0; --n) {
        ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes);
        d.key(Qt::Key_F4);
        EXPECT_EQ(faltas().size(), n - 1);
        EXPECT_EQ(t.grid_falta->rowCount(), n - 1);
    }
    // The company's only absence deleted: Novo and Sair only, and no message.
    EXPECT_FALSE(t.cmd_alterar->isEnabled());
    EXPECT_FALSE(t.cmd_excluir->isEnabled());
    EXPECT_TRUE(t.cmd_novo->isEnabled());
    // The empty mask still shows its slashes, so they are removed before the field is tested for
    // being blank.
    EXPECT_TRUE(t.msk_data->text().remove(u'/').trimmed().isEmpty());
}

TEST_F(Faltas, FirstAndLastOfACompanyWithoutAbsences)
{
    // Company 1 has an absence, so the messages below show that first and last look only at the
    // current company.
    falta(1, QDate(2005, 3, 7));
    // The company is changed before the screen is built, so the screen works with company 2 from
    // its start.
    gEmpresa = 2;
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F10}) {
        ui.expectMessage(QStringLiteral("Não há registros nesta empresa."));
        d.key(k);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Verificação!"));
    }
}

TEST_F(Faltas, HalfAndWholeDaysWeighTheSameInThePayroll)
{
    // The engine is made before any absence is typed, so the quantities must come from the table
    // when they are asked for. March 2005 is one of the months the fixture gives a payroll table.
    kvt::staff::MotorFolha motor(db.con(), 1);
    ASSERT_TRUE(motor.DefineMes(QStringLiteral("200503")));
    // The engine keeps a current employee, so it is set again before each quantity is asked for.
    const auto faltasDe = [&](int funcionario) {
        motor.DefineFuncionario(funcionario);
        return motor.PreparaQuantidade(kvt::staff::CodFaltas);
    };
    movimento_falta_funcionario t;
    ScreenDriver d(&t);
    for (const char* funcionario : {"ANA PAULA", "BRUNO LIMA"}) {
        d.key(Qt::Key_F2).type("msk_data", "01032005").choose("dbcbo_funcionario", funcionario);
        // Only the second employee gets the whole day; the first keeps the proposed half.
        if (QString::fromLatin1(funcionario) == QLatin1String("BRUNO LIMA")) d.focus("opt_periodo_integral").key(Qt::Key_Space);
        d.type("txt_motivo", "FALTOU").key(Qt::Key_F11);
    }
    EXPECT_EQ(faltasDe(1), faltasDe(2));
    // Equality alone would also hold if both were zero, so the value 1 is checked as well.
    EXPECT_EQ(faltasDe(1), kvt::Currency(1));
}

// ---------------------------------------------------------------------------------------------
// Listing

class ListaFaltas : public Faltas {
protected:
    // The base SetUp comes first because it resets the globals; the screens and the PDF printer
    // are set up on top of that.
    void SetUp() override
    {
        Faltas::SetUp();
        kvt::staff::registraTelasStaff();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    // This version hides the shorter falta() of the payroll fixture, so tests of this class must
    // give all six arguments.
    void falta(int funcionario, QDate dia, int tipo, int abonada, int justificada, const QString& motivo)
    {
        cMovimentoFaltaFuncionario f;
        f.Empresa = 1;
        f.Data = dia;
        f.CodigoFuncionario = funcionario;
        f.TipoFalta = tipo;
        f.Abonada = abonada;
        f.Justificada = justificada;
        f.Motivo = motivo;
        ASSERT_TRUE(f.Incluir());
    }
    // Four absences fall in March, and two sit just outside it, on 28/02 and 01/04, to show that
    // both limits of the period hold. They are inserted out of order, so the grouping and order
    // seen in the report are not those of insertion.
    void mesPequeno()
    {
        falta(2, QDate(2005, 3, 7), 1, 0, 1, QStringLiteral("CONSULTA MÉDICA"));
        falta(1, QDate(2005, 3, 9), 2, 1, 0, QStringLiteral("FILHO \"DOENTE\""));
        falta(2, QDate(2005, 3, 2), 2, 0, 0, QStringLiteral("NÃO AVISOU"));
        falta(3, QDate(2005, 3, 21), 2, 0, 0, QStringLiteral("SEM AVISO"));   // inactive, still listed
        falta(1, QDate(2005, 2, 28), 2, 0, 0, QStringLiteral("FORA DO PERÍODO"));
        falta(1, QDate(2005, 4, 1), 2, 0, 0, QStringLiteral("FORA DO PERÍODO"));
    }
    // The temporary directory lasts as long as the test object and is removed with it, the PDF
    // included.
    QTemporaryDir saida;
};

TEST_F(ListaFaltas, DatesCheckedThenTheMonthShownGroupedByEmployee)
{
    mesPequeno();
    kvt::staff::lst_falta_funcionario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // The emission date is the session date the payroll fixture sets, 15/03/2005.
    EXPECT_EQ(t.msk_data_emissao->text(), QStringLiteral("15/03/2005"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));

    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    d.typeHere("10032005").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    d.typeHere("09032005").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    // The final date of 09/03 was accepted when typed; it is compared with the initial date only
    // when the report is asked for.
    ui.expectMessage(QStringLiteral("Data final deve ser maior ou igual que 10/03/2005."));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));

    // Equal dates are accepted; a day without absences opens no preview.
    aceitaImpressora();
    // The nearest absence is on 09/03, so the period from 10/03 to 10/03 passes the date check and
    // finds no rows.
    ui.expectMessage(QStringLiteral("Não existe movimento no período informado!"));
    d.replace("msk_data_final", "10032005").key(Qt::Key_F9);
    ScreenDriver{&t};   // the window system gives the activation back after the printer choice

    // The month, every employee.
    d.replace("msk_data_inicial", "01032005").replace("msk_data_final", "31032005");
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Relação das Faltas dos Funcionários"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("faltas_marco.txt"), roteiro));

    // One employee, to the PDF printer: printed at once, accents intact.
    const QString pdf = saida.filePath(QStringLiteral("faltas.pdf"));
    aceitaImpressora();
    ui.expectModal(QStringLiteral("frm_preview"), [](QDialog* p) {
        ScreenDriver{p};   // its first activation prints and closes it
    });
    ui.expectFile(pdf);
    d.choose("dbcbo_funcionario", "BRUNO LIMA").key(Qt::Key_F6);
    ScreenDriver{&t};
    // The PDF is read only after F6 has returned, when the preview has already printed and closed.
    const QString texto = textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relação das Faltas dos Funcionários"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Funcionário: 2 - BRUNO LIMA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSULTA MÉDICA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 1")));
    // ANA PAULA has an absence in the same month, so her absence from the text shows that the
    // choice of employee narrowed the report.
    EXPECT_FALSE(texto.contains(QStringLiteral("ANA PAULA")));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    d.click("cmd_sair");
    const auto ops = db->AbreRecordset(QStringLiteral(
        "SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = 'lst_falta_funcionario' ORDER BY Codigo"));
    QList<int> operacoes;
    for (int r = 0; r < ops.count(); ++r) operacoes << ops.at(r, 0).toInt();
    // Each audit row before its report, the one of a day without absences too; a preview closed
    // gives the activation back.
    EXPECT_EQ(operacoes, (QList<int>{1, 6, 6, 1, 7, 1, 11}));
}

TEST_F(ListaFaltas, AGroupGoesOnOverThePageWithItsHeadAndTheColumnHeads)
{
    // Odd days get type 1 and even days type 2, and each third day is justified, so the long group
    // mixes the printed variants; day 6, for example, is type 2 and justified.
    for (int dia = 1; dia <= 31; ++dia)
        falta(1, QDate(2005, 3, dia), dia % 2 ? 1 : 2, 0, dia % 3 == 0, QStringLiteral("DIA %1").arg(dia));
    for (int dia = 1; dia <= 25; ++dia) falta(2, QDate(2005, 3, dia), 2, 0, 0, QStringLiteral("OBRA"));
    kvt::shell::PedidoRelatorio p;
    p.arquivo = QStringLiteral("SQL_lst_falta_funcionario.rpt");   // the server's file names the same report
    // valores carries texts already formatted for printing, while selecao carries the typed values
    // that choose the rows. Both must describe the same period or the heading would not match the
    // content.
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa}, {QStringLiteral("f_data_hoje"), QStringLiteral("31/03/2005")},
                 {QStringLiteral("f_data_inicial"), QStringLiteral("01/03/2005")},
                 {QStringLiteral("f_data_final"), QStringLiteral("31/03/2005")}};
    p.selecao = {{QStringLiteral("empresa"), 1}, {QStringLiteral("data_inicial"), QDate(2005, 3, 1)},
                 {QStringLiteral("data_final"), QDate(2005, 3, 31)}};
    kvt::shell::RelatorioMontado m;
    QString erro;
    // The count is reset just before the report is built, so the 56 inserts above are left out of
    // it.
    db->resetStatementCount();
    ASSERT_TRUE(kvt::shell::MontaRelatorio(p, m, &erro)) << erro.toStdString();
    EXPECT_EQ(db->statementCount(), 1);   // one query, whatever the rows and groups
    // The two groups give 31 + 25 = 56 rows.
    EXPECT_EQ(m.registros, 56);
    ASSERT_EQ(m.paginas.size(), 2u);
    QByteArray texto;
    // A form feed closes each page, so the place of the page break is part of the text compared.
    for (const QStringList& pagina : m.paginas) texto += (pagina.join(u'\n') + u'\n').toUtf8() + "\f\n";
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("faltas_quebra.txt"), texto));

    // A sort field the report does not know is refused, as is a report file no definition serves.
    p.ordenacao = {QStringLiteral("+{Funcionario.Salario}")};
    EXPECT_FALSE(kvt::shell::MontaRelatorio(p, m, &erro));
    // The message repeats the sort field as it was given, sign and braces included.
    EXPECT_EQ(erro, QStringLiteral("Ordenação inválida: +{Funcionario.Salario}"));
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\lst_nada.rpt");
    EXPECT_FALSE(kvt::shell::MontaRelatorio(p, m, &erro));
    // The invalid sort field is still in the request, yet the error names the report, so the
    // report file is looked up before the sorting is checked.
    EXPECT_EQ(erro, QStringLiteral("Relatório não cadastrado: \\VB5\\Kvt\\Data\\lst_nada.rpt"));
}

}  // namespace
