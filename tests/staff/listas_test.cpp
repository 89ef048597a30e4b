// The staff roster (printed and on the screen) and the employee lists of the report layer.

#include "folha_fixture.h"

#include "platform/clock.h"
#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "shell/kvt_impressao.h"
#include "staff/emissao_funcionario.h"
#include "staff/quadro_funcionario.h"
#include "staff/telas_staff.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

using kvt::test::ScreenDriver;

// The tests fill the register, open a screen through the driver and press its keys, then read what
// was printed through texto(). The golden files hold whole reports, so a change to quadro() or to
// the fixed clock can change them too.
class Listas : public kvt::test::FolhaTest {
protected:
    void SetUp() override
    {
        FolhaTest::SetUp();
        // The date box is expected to open on 15/03/2005, so the clock is fixed before a screen is
        // built; with the real clock that check would depend on the day of the run.
        kvt::clock::set(QDateTime(QDate(2005, 3, 15), QTime(10, 0)));
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        kvt::staff::registraTelasStaff();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    void TearDown() override
    {
        // The clock is shared by the whole test program, so it is given back here or the next test
        // would still run in 2005.
        kvt::clock::reset();
        FolhaTest::TearDown();
    }
    // Adds one employee of company 1 with a salary of 1000, active unless told otherwise. A failed
    // insert marks the test as failed but returns from this helper alone, so the test goes on to
    // its next line.
    void empregado(int codigo, const QString& nome, int periodo, const char* cargo, QDate admissao = QDate(2001, 2, 3),
                   const char* situacao = "A")
    {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = nome;
        f.Periodo = periodo;
        f.Cargo = QString::fromUtf8(cargo);
        f.DataAdmissao = admissao;
        f.Situacao = QString::fromLatin1(situacao);
        f.SalarioBase = kvt::test::R("1000");
        ASSERT_TRUE(f.Incluir());
    }
    // Employees of every period but 3, one inactive, one of period 7, long names and titles.
    void quadro()
    {
        empregado(1, QStringLiteral("ANA PAULA"), 0, "GERENTE");
        // No admission date: on the screen roster this employee's line ends in blanks after the
        // last bar.
        empregado(2, QStringLiteral("BRUNO LIMA"), 1, "FRENTISTA", QDate());
        // The name has 46 characters and the printed column holds 40, so the roster shows it up to
        // JUNIO.
        empregado(3, QStringLiteral("CARLOS ALBERTO DE OLIVEIRA FONSECA JUNIOR NETO"), 1, "FRENTISTA");
        // The title has 26 characters against a column of 20, so it is cut after the D of DA.
        empregado(4, QStringLiteral("DANIELA SOUZA"), 2, "OPERADORA DE CAIXA DA LOJA");
        empregado(5, QStringLiteral("EDUARDO INATIVO"), 2, "FRENTISTA", QDate(2001, 2, 3), "I");
        empregado(6, QStringLiteral("FABIO ROCHA"), 4, "FRENTISTA");
        empregado(7, QStringLiteral("GABRIELA MELO"), 5, "LAVADORA");
        // Active but in period 7: absent from the printed roster, yet counted in the list of
        // active employees.
        empregado(8, QStringLiteral("HUGO FORA"), 7, "FRENTISTA");
    }
    // The printed text is kept as Latin-1 bytes; decoding it here lets the tests compare accented
    // words with ordinary strings.
    QString texto() const { return QString::fromLatin1(roteiro); }
};

TEST_F(Listas, PrintedRosterAsGolden)
{
    quadro();
    kvt::staff::lst_quadro_funcionario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/03/2005"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    // The answers to the printer choice and the preview are prepared before the key, because both
    // come up while F9 is still being handled.
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Quadro de Funcionário"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("quadro_funcionario.txt"), roteiro));
    // These checks repeat parts of the golden comparison on purpose: if the golden file is ever
    // regenerated, the exclusions and the cut columns are still verified.
    EXPECT_FALSE(texto().contains(QStringLiteral("INATIVO")));
    EXPECT_FALSE(texto().contains(QStringLiteral("HUGO")));
    EXPECT_TRUE(texto().contains(QStringLiteral("CARLOS ALBERTO DE OLIVEIRA FONSECA JUNIO |")));
    EXPECT_TRUE(texto().contains(QStringLiteral("OPERADORA DE CAIXA D |")));
}

TEST_F(Listas, AnEmptyRegisterGivesNoRosterAndTheScreenRosterShowsTheSamePeople)
{
    {
        // The inner block destroys this screen before the register is filled, so the roster below
        // is read by a new one.
        kvt::staff::lst_quadro_funcionario t;
        ScreenDriver d(&t);
        aceitaImpressora();
        d.key(Qt::Key_F9);   // no preview
    }
    quadro();
    kvt::staff::consulta_quadro_funcionario c;
    ScreenDriver d(&c);
    // The roster is already there when the screen opens; no key is pressed to ask for it.
    const QStringList linhas = c.rtf_quadro->toPlainText().split(u'\n');
    // The border is 67 characters wide: a name of 40 and a title of 20, each with a blank on both
    // sides, make 42 and 22, and the bar between them brings the inside to 65.
    EXPECT_EQ(linhas.first(), QStringLiteral("+") + QString(65, u'-') + QStringLiteral("+"));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|                            PERÍODO 0 (INTEGRAL)                 |")));
    // contains() on a list compares whole lines, so the 13 blanks at the end are part of what is
    // checked.
    EXPECT_TRUE(linhas.contains(QStringLiteral("| BRUNO LIMA                               | FRENTISTA            |") + QString(13, u' ')));
    EXPECT_FALSE(c.rtf_quadro->toPlainText().contains(QStringLiteral("INATIVO")));
    // Six lines carry the word, although the people on the printed roster fall in five periods: 0,
    // 1, 2, 4 and 5.
    EXPECT_EQ(linhas.filter(QStringLiteral("PERÍODO")).size(), 6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    d.key(Qt::Key_F6);
    EXPECT_FALSE(c.isVisible());
}

TEST_F(Listas, TheSheetWithWarningsIsForTheManagementOnly)
{
    quadro();
    cMovimentoAdvertenciaSuspencao m;
    m.Empresa = 1;
    m.Data = QDate(2005, 3, 7);
    m.CodigoFuncionario = 2;
    m.Tipo = QStringLiteral("S");
    m.Dias = 3;
    m.Motivo1 = QStringLiteral("FALTA GRAVE");
    ASSERT_TRUE(m.Incluir());
    // One row for each access level: where Enter leads from the date, and whether the measure
    // recorded above may appear on the sheet.
    const struct {
        int nivel;
        const char* aposData;
        bool advertencias;
    } casos[] = {{3, "opt_sim", true}, {4, "dbcbo_funcionario", false}};
    for (const auto& c : casos) {
        // The level is set before the screen is built, so that each round opens a new screen under
        // its own level.
        gNivelAcessoUsuario = c.nivel;
        kvt::staff::emissao_funcionario_ficha t;
        ScreenDriver d(&t);
        EXPECT_EQ(d.focusedName(), QStringLiteral("dbcbo_funcionario")) << c.nivel;
        d.focus("msk_data").enter();
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.aposData)) << c.nivel;
        // The missing employee is told before any printer choice, which is why none has been
        // prepared yet.
        ui.expectMessage(QStringLiteral("Selecione um funcionario."));
        d.key(Qt::Key_F9);
        d.choose("dbcbo_funcionario", "BRUNO LIMA").enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        // The preview took the activation; showing the screen again through a driver brings it
        // back before the round ends.
        ScreenDriver{&t};
        EXPECT_TRUE(texto().contains(QStringLiteral("BRUNO LIMA"))) << c.nivel;
        // Both the reason and the word for type S must follow the flag. At level 3 they are
        // printed although the test does not press the option it passed through.
        EXPECT_EQ(texto().contains(QStringLiteral("FALTA GRAVE")), c.advertencias) << c.nivel << texto().toStdString();
        EXPECT_EQ(texto().contains(QString::fromUtf8("Suspensão")), c.advertencias) << c.nivel;
    }
}

TEST_F(Listas, ActiveEmployeesByName)
{
    quadro();
    kvt::staff::emissao_funcionario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    aceitaImpressora();
    esperaPreview();
    // The focus is on the preview button, so this Enter presses it, where the other tests use F9.
    d.enter();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("funcionarios_empresa.txt"), roteiro));
    EXPECT_FALSE(texto().contains(QStringLiteral("INATIVO")));
    EXPECT_LT(texto().indexOf(QStringLiteral("ANA PAULA")), texto().indexOf(QStringLiteral("BRUNO LIMA")));
    // Eight employees less the inactive one: period 7, left off the roster, counts here.
    EXPECT_TRUE(texto().contains(QStringLiteral("Total: 7 funcionário(s)"))) << texto().toStdString();
}

}  // namespace
