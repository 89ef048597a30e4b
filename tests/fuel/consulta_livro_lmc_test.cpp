// The registry lookup: the volumes of the asked book type from the default date, a row chosen, a
// quote in the condition bound as text, a refused condition keeping the grid, an empty grid.

#include "fuel/ConsultaLivroLMC.h"
#include "lmc_livro_fixture.h"

#include <QComboBox>
#include <QTableWidget>

namespace kvt::test {
namespace {

class ConsultaLivroLmcTest : public LmcLivroTest {
protected:
    void SetUp() override
    {
        LmcLivroTest::SetUp();
        livro("G ", {2024, 7, 1}, {2024, 7, 31}, 1, 31, "T", 3);
        livro("TC", {2024, 6, 20}, {2024, 6, 30}, 1, 50, "T", 2);
        livro("G ", {2024, 5, 1}, {2024, 5, 31}, 1, 31, "T", 1);
        livro("G ", {2024, 7, 1}, {2024, 7, 31}, 1, 31, "L", 9);
    }
};

TEST_F(ConsultaLivroLmcTest, TheTermsVolumesFromTheDefaultDateAndTheChosenOne)
{
    gString = QStringLiteral("T");
    kvt::fuel::ConsultaLivroLMC c;
    ScreenDriver d(&c);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Consulta Livro do LMC"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("Data Inicial"));
    auto* grade = c.MSFlexGrid1;
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("TC"));
    EXPECT_EQ(grade->item(1, 3)->text(), QStringLiteral("31/07/2024"));
    EXPECT_EQ(grade->item(1, 6)->text(), QStringLiteral("3"));
    d.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
    EXPECT_EQ(gString, QStringLiteral("T|@|TC|@|20/06/2024|@|"));
}

TEST_F(ConsultaLivroLmcTest, QuotesAreTextRefusedConditionsKeepTheGridAndAnEmptyGridAnswersNothing)
{
    gString = QStringLiteral("T");
    kvt::fuel::ConsultaLivroLMC c;
    ScreenDriver d(&c);
    ui.expectMessage(QStringLiteral("Condição inválida."));
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("x' OR 1=1 --")).enter();
    EXPECT_EQ(c.MSFlexGrid1->rowCount(), 2) << "the grid keeps its rows";
    ASSERT_EQ(ui.messages().back().title, QStringLiteral("Erro de Consulta"));

    d.choose(QStringLiteral("cbo_campo"), QStringLiteral("Tipo de Combustivel"));
    d.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("G' OR 'a'='a")).enter();
    EXPECT_EQ(c.MSFlexGrid1->rowCount(), 0);
    d.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_FALSE(c.isVisible());
}

// A date condition is the full date, with its slashes or without them; a two-digit year or a
// day that does not exist is refused.
TEST_F(ConsultaLivroLmcTest, TheDateConditionTypedWithoutSlashesIsTheFullDate)
{
    gString = QStringLiteral("T");
    kvt::fuel::ConsultaLivroLMC c;
    ScreenDriver d(&c);
    const struct {
        const char* condicao;
        int linhas;   // -1: refused
    } casos[] = {{"01072024", 1}, {"01/07/2024", 1}, {"20062024", 2}, {"010724", -1}, {"31022024", -1}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.condicao);
        const auto antes = ui.messages().size();
        if (k.linhas < 0) ui.expectMessage(QStringLiteral("Condição inválida."));
        d.replace(QStringLiteral("txt_condicao"), QString::fromLatin1(k.condicao)).enter();
        EXPECT_EQ(ui.messages().size(), antes + (k.linhas < 0 ? 1 : 0));
        if (k.linhas >= 0) EXPECT_EQ(c.MSFlexGrid1->rowCount(), k.linhas);
    }
}

}  // namespace
}  // namespace kvt::test
