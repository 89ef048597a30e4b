// The LMC day page on a dot-matrix printer: the script of the worked day byte for byte, the
// figures it shares with the graphic page, the day and page moving on after each print.

#include "fuel/emissao_lmc_matricial.h"
#include "lmc_livro_fixture.h"

#include "platform/printer.h"
#include "records/cEmpresa.h"
#include "shell/kvt_impressao.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"

#include <QComboBox>
#include <QLineEdit>

namespace kvt::test {
namespace {

class LmcMatricialTest : public LmcLivroTest, protected RespostasRelatorio {
protected:
    LmcMatricialTest() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        LmcLivroTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        empresa();
    }
    // The page lines of the script (after "@Printer.Print ").
    QStringList linhas() const
    {
        QStringList l;
        for (const QByteArray& b : roteiro.split('\n'))
            if (b.startsWith("@Printer.Print ")) l << QString::fromLatin1(b.mid(15)).remove(u'\r');
        return l;
    }
};

TEST_F(LmcMatricialTest, TheWorkedDayIsTheGoldenScriptAndTheNextDayFollows)
{
    diaTrabalhado();
    // Four invoices: the fourth is not printed, 4.3 counts it.
    entrada(QDate(2024, 6, 15), "124", 4, "100");
    entrada(QDate(2024, 6, 15), "125", 4, "100");
    entrada(QDate(2024, 6, 15), "126", 4, "100");
    livro("G ", {2024, 6, 1}, {2024, 6, 30}, 1, 30);
    kvt::fuel::emissao_lmc_matricial t;
    ScreenDriver d(&t);
    t.show();
    ScreenDriver::settle();
    d.focus(QStringLiteral("msk_data"));
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/06/2024"));   // the default date
    d.enter();
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM")).enter();
    EXPECT_EQ(t.txt_pagina->text(), QStringLiteral("015"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("L.M.C. (Impressora Matricial)"));
    EXPECT_TRUE(matchesGolden(QStringLiteral("lmc_matricial_dia.txt"), roteiro));
    // Page line n at l[n]: what comes before the first rule is the title of this printer kind.
    QStringList l = linhas();
    const qsizetype titulo = l.indexOf(QString::fromLatin1(kvt::fuel::kRegua)) - 1;
    ASSERT_GE(titulo, 0);
    l = l.mid(titulo);
    ASSERT_GE(l.size(), 85);
    for (const QString& s : l.mid(1, 83)) EXPECT_EQ(s.size(), 137) << s.toStdString();
    // After the title line: the page number, the loss (300 l more received) with a minus, 4.3 with
    // the fourth invoice.
    EXPECT_TRUE(l[2].contains(QStringLiteral("00015")));
    EXPECT_EQ(l[57].mid(124, 10), QStringLiteral("   -370,00"));
    EXPECT_EQ(l[21].mid(124, 10), QStringLiteral("  5.300,00"));
    EXPECT_FALSE(roteiro.contains("126"));
    // The page tells the invoices it left out.
    EXPECT_EQ(l[70].mid(9, 42), QStringLiteral("** NOTAS DE ENTRADAS NO RELATORIO EM ANEXO"));
    // 10.1 deducts both discounts booked on the 16th, as the graphic page does.
    EXPECT_EQ(l[53].mid(41, 13), QStringLiteral("    24.533,20"));
    // The next day, with its page; three invoices fit and nothing is told.
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("16/06/2024"));
    EXPECT_EQ(t.txt_pagina->text(), QStringLiteral("016"));
    for (const char* n : {"200", "201", "202"}) entrada(QDate(2024, 6, 16), n, 1, "10");
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe medição de combustíveis de fechamento para esta data!"));
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_FALSE(roteiro.contains("ANEXO"));
    EXPECT_TRUE(roteiro.contains("202"));
}

TEST_F(LmcMatricialTest, FieldsAreCheckedAndNoVolumePrintsPageZero)
{
    kvt::fuel::emissao_lmc_matricial t;
    ScreenDriver d(&t);
    t.show();
    ScreenDriver::settle();
    d.replace(QStringLiteral("msk_data"), QString());
    ui.expectMessage(QStringLiteral("Informe a data de emissão."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("15/06/2024"));
    ui.expectMessage(QStringLiteral("Selecione um combustível."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_combustivel"));
    ui.expectMessage(QStringLiteral("Não existe Livro do Lmc Cadastrado!"));
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM")).enter();
    EXPECT_TRUE(t.txt_pagina->text().isEmpty());
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("abertura nesta data!")).expectMessage(QStringLiteral("fechamento para esta data!"));
    esperaPreview();
    ui.expectMessage(QStringLiteral("Não existe Livro do Lmc Cadastrado!"));
    d.key(Qt::Key_F9);
    const QStringList l = linhas();
    const qsizetype regua = l.indexOf(QString::fromLatin1(kvt::fuel::kRegua));
    ASSERT_GE(regua, 0);
    EXPECT_EQ(l.at(regua + 1).mid(129, 5), QStringLiteral("00000"));
}

TEST_F(LmcMatricialTest, AVolumeOfAllFuelsNumbersInTheBooksOrderOfTheFuels)
{
    // Gasoline is first in the book's order and last by name.
    ASSERT_GT(gConexao->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Ordem = CASE Codigo WHEN 'G ' THEN 1 WHEN 'A ' THEN 2 ELSE 3 END")), 0);
    livro("TC", {2024, 6, 1}, {2024, 6, 30}, 1, 92);
    kvt::fuel::emissao_lmc_matricial t;
    ScreenDriver d(&t);
    t.show();
    ScreenDriver::settle();
    EXPECT_EQ(t.cbo_combustivel->itemText(2), QStringLiteral("G  - GASOLINA COMUM"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("30/06/2024")).enter();
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM")).enter();
    EXPECT_EQ(t.txt_pagina->text(), QStringLiteral("030"));
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("D  - DIESEL S10"));
    d.focus(QStringLiteral("txt_pagina"));
    EXPECT_EQ(t.txt_pagina->text(), QStringLiteral("090"));
}

}  // namespace
}  // namespace kvt::test
