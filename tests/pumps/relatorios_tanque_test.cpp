// The tank and totalizer reports: the conversion table in four columns, the totalizer statement
// with its marks, pages and tanks, the tank measurement report as text and as the e-mail page.

#include "relatorios_fixture.h"

#include "platform/paths.h"
#include "pumps/relatorio_demonstracao_encerrante.h"
#include "pumps/relatorio_medida_tanque.h"
#include "pumps/relatorio_tabela_medida_tanque.h"
#include "records/cConversaoMedicaoCombustivel.h"
#include "shell/kvt_listas_empresas.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

namespace {

using kvt::test::ScreenDriver;
using Colunas = std::array<int, 4>;

// Adds two helpers to the report fixture: one fills a company's conversion table with values that
// can be worked out from the row number, the other reads back the audit trail a screen left. The
// fixtures for the totalizer statement and the tank measurement build on it.
class Relatorios : public kvt::test::RelatoriosTest {
protected:
    void conversao(int medidas, int empresa = 1)
    {
        // Row m holds measure m × 10, and its four columns hold m times 100, 150, 200 and 300, so
        // a printed value tells both its row and its column. Zero rows asked for leaves the table
        // empty.
        for (int m = 0; m < medidas; ++m) {
            cConversaoMedicaoCombustivel c;
            c.Empresa = empresa;
            c.Medida = m * 10;
            c.MedicaoTanque10 = kvt::Currency(m * 100);
            // The zero row stays at exactly zero, and the others carry a quarter litre: measure 10
            // holds 150.25. This gives the column a second decimal, which the others lack.
            c.MedicaoTanque15 = m == 0 ? kvt::Currency() : kvt::Currency(m * 150) + kvt::test::litros("0.25");
            c.MedicaoTanque20 = kvt::Currency(m * 200);
            c.MedicaoTanque30 = kvt::Currency(m * 300);
            ASSERT_TRUE(c.Incluir());
        }
    }
    QList<int> auditoria(const char* tela)
    {
        // Ordered by the audit code, so the list can be compared as a sequence of operations and
        // not merely as a set.
        const auto ops = db->AbreRecordset(
            QStringLiteral("SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"),
            {QString::fromLatin1(tela)});
        QList<int> out;
        for (int r = 0; r < ops.count(); ++r) out << ops.at(r, 0).toInt();
        return out;
    }
};

// Needs no database or screen: the function takes a number of pairs and returns, for each printed
// line, the index of the pair in each of its four columns.
TEST(ColunasTabelaMedida, FillsFourColumnsTopToBottom)
{
    // The number of lines is a quarter of the pairs rounded up, and the columns are filled
    // downwards. Ten pairs need 3 lines: 0 to 2, 3 to 5 and 6 to 8 fill three columns, and 9
    // stands alone in the fourth, with -1 marking its empty cells. No pairs give no lines.
    const struct {
        int pares;
        std::vector<Colunas> linhas;
    } casos[] = {
        {12, {{0, 3, 6, 9}, {1, 4, 7, 10}, {2, 5, 8, 11}}},
        {10, {{0, 3, 6, 9}, {1, 4, 7, -1}, {2, 5, 8, -1}}},
        {1, {{0, -1, -1, -1}}},
        {0, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(kvt::pumps::ColunasTabelaMedida(c.pares), c.linhas) << c.pares;
}

TEST_F(Relatorios, TheConversionTableOfTenMeasuresLeavesEmptyCellsAndTheZeroRowWithADash)
{
    conversao(10);
    conversao(3, 2);   // another company's table is not read
    kvt::pumps::emissao_tabela_medida_tanque t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/06/2024"));
    EXPECT_TRUE(t.optTanque15->isChecked());
    // The date is the first thing checked, so neither a printer answer nor a preview is queued for
    // this attempt.
    d.replace("msk_data", "");
    ui.expectMessage(QStringLiteral("Informe a data de emissão."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.replace("msk_data", "20/06/2024").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Medição de Combustíveis"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("tabela_medida_tanque_15.txt"), roteiro));

    // The size chosen changes the column read and the title.
    d.click("optTanque30");
    aceitaImpressora();
    esperaPreview();
    d.click("cmd_visualizar");
    EXPECT_TRUE(roteiro.contains("( PARA TANQUE DE 30.000 LITROS )"));
    // Second line of three, taking pairs 1, 4, 7 and none: measures 10, 40 and 70 with 1 × 300, 4
    // × 300 and 7 × 300 litres. The fourth cell keeps its dash, since ten measures leave it
    // without a pair.
    EXPECT_TRUE(roteiro.contains("|   10  -     300,0 |   40  -   1.200,0 |   70  -   2.100,0 |       -          |"));
    d.click("cmd_sair");
    // The two 6s are the two reports shown; the attempt refused for its empty date left no entry
    // between them.
    EXPECT_EQ(auditoria("emissao_tabela_medida_tanque"), (QList<int>{1, 6, 6, 11}));
}

TEST_F(Relatorios, TheConversionTableBreaksItsPageAfterFiftySevenLines)
{
    // 240 measures in four columns make 60 lines, three more than the first page takes.
    conversao(4 * 60);
    kvt::pumps::emissao_tabela_medida_tanque t;
    ScreenDriver d(&t);
    aceitaImpressora();
    esperaPreview();
    d.click("cmd_visualizar");
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 1);
    // 57 lines on the first page, the other 3 on the second, each page closed by the banner.
    const auto paginas = roteiro.split('\n');
    int linhasPrimeira = 0;
    for (const QByteArray& l : paginas) {
        if (l.startsWith("@@Printer.NewPage")) break;
        // The prefix "@Printer.Print " is 15 characters long, so the offset counts from the
        // opening bar of the table. In a data line such as "|   10  -" the dash stands 8
        // characters after that bar; borders start with another character, and the heading is left
        // out by its word MEDIDA.
        if (l.startsWith("@Printer.Print |") && l.mid(15 + 8, 1) == "-" && !l.contains("MEDIDA")) ++linhasPrimeira;
    }
    EXPECT_EQ(linhasPrimeira, 57);
    EXPECT_EQ(roteiro.count("+--- Varneto Inform"), 2);
}

TEST_F(Relatorios, AnEmptyConversionTablePrintsNothing)
{
    kvt::pumps::emissao_tabela_medida_tanque t;
    ScreenDriver d(&t);
    // The printer is still chosen, but no preview is awaited: with no measures the run has to end
    // quietly and pass the focus to the exit button.
    aceitaImpressora();
    d.click("cmd_imprimir");
    // The braces matter: written with parentheses, this statement would declare a reference named
    // t instead of building a temporary driver.
    ScreenDriver{&t};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

// Gives the three nozzles of company 1 serial numbers, which the statement prints beside them and
// which one test looks for to prove that no nozzle was listed.
class Demonstracao : public Relatorios {
protected:
    void SetUp() override
    {
        Relatorios::SetUp();
        for (int b = 1; b <= 3; ++b) {
            cBomba p;
            // The record is loaded before it is changed, so that saving it keeps its other fields;
            // the number is padded to four digits, SR-0001 for nozzle 1.
            ASSERT_TRUE(p.LocalizarCodigo(1, b));
            p.NumeroSerie = QStringLiteral("SR-%1").arg(b, 4, 10, QChar(u'0'));
            ASSERT_TRUE(p.Alterar(1, b));
        }
    }
};

TEST_F(Demonstracao, TheStatementMarksUnaccountedNozzlesAndListsTheTanksOfTheNextDay)
{
    const QString t = QStringLiteral("Movimento_Bomba");
    // Nozzle 1 chains; nozzle 2 has a gap between the 1st and the 2nd; nozzle 3's rows are the
    // controller's (sub-cash 999) and a manual one (sub-cash 1).
    movimento(t, QDate(2024, 5, 1), 1, 1, "1000", "100");
    // Opens at 1100, exactly 1000 plus the 100 litres of the 1st. Nozzle 2 below closes at 520 but
    // opens again at 600, leaving 80 litres without a sale.
    movimento(t, QDate(2024, 5, 31), 2, 1, "1100", "50");
    movimento(t, QDate(2024, 5, 1), 1, 2, "500", "20");
    movimento(t, QDate(2024, 5, 31), 1, 2, "600", "30");
    movimento(t, QDate(2024, 5, 1), 1, 3, "8000", "10", 999);
    movimento(t, QDate(2024, 5, 31), 2, 3, "8010", "5", 1);
    // The same nozzle, day and period in the other table, with figures of its own, so that reading
    // the wrong table would alter the recorded page.
    movimento(QStringLiteral("Movimento_Bomba_LMC"), QDate(2024, 5, 1), 1, 1, "3", "4");
    // The closing stock of a month is the measurement of the morning after its last day, so a
    // period ending on 31 May takes these rows of 1 June.
    medicao(1, QDate(2024, 6, 1), 1, "G ", "4500.5");
    medicao(1, QDate(2024, 6, 1), 2, "D ", "2100");
    medicao(1, QDate(2024, 6, 1), 3, "G ", "900");
    medicao(1, QDate(2024, 5, 31), 1, "G ", "1");   // not the day after
    // Written before the screen is built. The pattern starts like the name of company 1, POSTO
    // CENTRAL, and unlike that of company 2.
    kvt::shell::GravaListaEmpresas(QStringLiteral("EmpresasBombasWayne"), QStringLiteral("POSTO C*"));

    kvt::pumps::lst_demonstracao_encerrante s;
    ScreenDriver d(&s);
    kvt::test::expectAllHandlersWired(&s);
    // The screen proposes the whole of the previous month, from its first day to its last.
    EXPECT_EQ(s.msk_data_i->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(s.msk_data_f->text(), QStringLiteral("31/05/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.replace("msk_data_f", "30/04/2024");
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.click("cmd_visualizar");
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
    d.replace("msk_data_f", "31/05/2024").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório da Demonstração dos Encerrantes"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("demonstracao_encerrante.txt"), roteiro));
    ScreenDriver{&s};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_TRUE(s.cmd_visualizar->isEnabled());
    d.click("cmd_sair");
    // A single report entry is expected, since the attempt with the inverted dates must leave
    // none, and its note has to give the period that was printed.
    const auto rs = db->AbreRecordset(QStringLiteral(
        "SELECT Observacao FROM Auditoria WHERE [Nome Interno do Programa] = 'lst_demonstracao_encerrante'"
        " AND Operacao = 6"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toString(), QStringLiteral("Ref:01/05/2024 a 31/05/2024"));
}

TEST_F(Demonstracao, TheSixtyFirstNozzleOpensTheSecondPageAndTheLmcUserReadsItsOwnTables)
{
    // The user's name is what sends the statement to the LMC tables and changes its heading; no
    // option is set on the screen.
    gNomeUsuario = QStringLiteral("L.M.C.");
    cConfiguracao c;
    ASSERT_TRUE(c.LocalizarCodigo(1));
    // Sixty nozzles fill the first page, so 61 is the smallest number that opens a second one. The
    // nozzles without a record are still listed, with the serial number blank.
    c.QuantidadeBicos = 61;
    ASSERT_TRUE(c.Alterar(1));
    // Both tables hold nozzle 1 on the same day, 1000 and 100 here against 2000 and 7 in the LMC
    // one, and the measurements differ likewise, 10 against 20. The figures on the page thus show
    // which table was read.
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 5, 1), 1, 1, "1000", "100");
    movimento(QStringLiteral("Movimento_Bomba_LMC"), QDate(2024, 5, 1), 1, 1, "2000", "7");
    medicao(1, QDate(2024, 6, 1), 1, "G ", "10");
    medicao(1, QDate(2024, 6, 1), 1, "G ", "20", QStringLiteral("MedicaoCombustivelLMC"));
    kvt::pumps::lst_demonstracao_encerrante s;
    ScreenDriver d(&s);
    aceitaImpressora();
    esperaPreview();
    // Printing to the PDF device asks for a file name, so the answer is queued before the click;
    // the file goes to the fixture's temporary folder, which is removed with it.
    ui.expectFile(saida.filePath(QStringLiteral("demonstracao.pdf")));
    d.click("cmd_imprimir");
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 1);
    EXPECT_EQ(roteiro.count("| DEMONSTRATIVO DOS ENCERRANTES DO LMC    "), 2);
    EXPECT_EQ(roteiro.count("gina: 002 |"), 1);
    // The page break splits the script by position: what must be on the first page has to start
    // before this offset, and what belongs to the second after it.
    const qsizetype quebra = roteiro.indexOf("@@Printer.NewPage");
    EXPECT_LT(roteiro.indexOf("|          | 60 |"), quebra);
    EXPECT_GT(roteiro.indexOf("|          | 61 |"), quebra);
    EXPECT_LT(roteiro.lastIndexOf("+--- Varneto Inform", quebra), quebra);
    EXPECT_TRUE(roteiro.contains("|     2.000,00 |         0,00 |         7,00* "));
    EXPECT_TRUE(roteiro.contains("|        20,00 |"));
    EXPECT_FALSE(roteiro.contains("|        10,00 |"));
}

TEST_F(Demonstracao, WithoutConfigurationTheStatementShowsItsHeaderAnEmptyTableAndTheTanks)
{
    // The configuration holds the number of nozzles, so without it no nozzle is listed, although
    // three of them exist with serial numbers. The tank measurements do not depend on it and still
    // have to appear.
    ASSERT_TRUE(cConfiguracao().Excluir(1));
    medicao(1, QDate(2024, 6, 1), 1, "G ", "4500");
    kvt::pumps::lst_demonstracao_encerrante s;
    ScreenDriver d(&s);
    aceitaImpressora();
    esperaPreview();
    d.click("cmd_visualizar");
    EXPECT_TRUE(roteiro.contains("| DEMONSTRATIVO DOS ENCERRANTES DAS BOMBAS"));
    EXPECT_FALSE(roteiro.contains("SR-"));
    EXPECT_TRUE(roteiro.contains("4.500,00"));
}

// Prepares two companies with a reconciliation that can be done by hand, one ending in a loss and
// the other in a surplus. The text report is compared with a recorded page, and so is the e-mail
// version.
class MedidaTanque : public Relatorios {
protected:
    void SetUp() override
    {
        Relatorios::SetUp();
        const QDate d1(2024, 6, 14), d2(2024, 6, 15);
        // Company 1: gasoline measured on both days, with a delivery and sales (a loss);
        // diesel measured on the final date only.
        medicao(1, d1, 1, "G ", "5000");
        // Expected stock for gasoline: 5000 measured + 1000 delivered − 600 sold = 5400. Measuring
        // 5390 leaves a loss of 10 litres; if the inventory row of 5000 were taken for a delivery,
        // the expected stock would be 10400.
        medicao(1, d2, 1, "G ", "5390");
        entrada(1, d1, "G ", "1000", "4.90");
        // The inventory counted that morning: the measurement already holds it.
        entrada(1, d1, "G ", "5000", "0", 2, "1");
        movimento(QStringLiteral("Movimento_Bomba"), d1, 1, 1, "1000", "600");
        medicao(1, d2, 2, "D ", "2000");
        // Company 2 (sorted first by name): a surplus.
        medicao(2, d1, 1, "G ", "300");
        // With no delivery and no sale the expected stock stays at 300, so the 310 measured are a
        // surplus of 10 litres.
        medicao(2, d2, 1, "G ", "310");
    }
};

TEST_F(MedidaTanque, TheTextReportReconcilesEveryCompanyMeasuredOnTheFinalDate)
{
    kvt::pumps::emissao_medida_tanque t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("15/06/2024"));
    // One day before the initial date, the nearest value that must be refused; equal dates would
    // be accepted according to the message.
    d.replace("msk_data_f", "13/06/2024");
    ui.expectMessage(QStringLiteral("Data final deve ser maior ou igual a 14/06/2024."));
    d.key(Qt::Key_F6);
    d.replace("msk_data_f", "15/06/2024").enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    aceitaImpressora();
    esperaPreview();
    d.click("cmd_visualizar");
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("medida_tanque.txt"), roteiro));
    ScreenDriver{&t};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

TEST_F(MedidaTanque, TheEmailPageIsBuiltFromTheTemplatesAndOpenedInTheBrowser)
{
    // The page is the header template, the rows and the footer template put together, so both
    // files must exist before the screen runs. The paths are the program's own, which root maps to
    // a folder of the test.
    root.write(QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel cabecalho.htm"),
               "<html><head><meta charset=\"windows-1252\"></head>\r\n<body>\r\n");
    root.write(QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel rodape.htm"), "</body>\r\n</html>\r\n");
    // The browser's stand-in writes down the page it was given.
    const QString marca = root.local(QStringLiteral("C:\\navegador.txt"));
    // The script writes its first argument to the marker file, which shows both that the browser
    // was started and which page it was given.
    root.write(kvt::pumps::emissao_medida_tanque::Navegador(),
               QByteArray("#!/bin/sh\necho \"$1\" > '") + marca.toUtf8() + "'\n");
    QFile::setPermissions(root.local(kvt::pumps::emissao_medida_tanque::Navegador()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A link left under the page's name is replaced, never written through.
    const QString alvo = root.local(QStringLiteral("C:\\alvo.txt"));
    root.write(QStringLiteral("C:\\alvo.txt"), "intocado");
    // If the page were written through this link, the text of the target would be lost; that is
    // why the target is read again at the end.
    ASSERT_TRUE(QFile::link(alvo, root.local(QStringLiteral("C:\\EmailTemporario.html"))));
    {
        cEmpresa e;
        ASSERT_TRUE(e.LocalizarCodigo(2));
        // The name carries the characters that have a meaning of their own in HTML, so the
        // recorded page also shows how a company name is written into the markup.
        e.Nome = QStringLiteral("AUTO POSTO <BETA> & CIA");
        ASSERT_TRUE(e.Alterar(2));
    }

    kvt::pumps::emissao_medida_tanque t;
    ScreenDriver d(&t);
    d.click("chkVersaoEmail");
    d.click("cmd_visualizar");   // no printer choice, no preview
    ScreenDriver{&t};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    QFile pagina(root.local(QStringLiteral("C:\\EmailTemporario.html")));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("medida_tanque_email.html"), pagina.readAll()));
    // Reading the page through a link would give the same content, so this separately proves that
    // the link was replaced by a real file.
    EXPECT_FALSE(QFileInfo(pagina.fileName()).isSymLink());
    QFile a(alvo);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("intocado"));
    // The stand-in creates its file before it writes the line: wait for the line itself.
    for (int i = 0; i < 250 && QFileInfo(marca).size() == 0; ++i) QThread::msleep(20);
    // The browser runs as a separate process, hence the wait above, which gives up after 250
    // rounds of 20 ms, about five seconds. The output is trimmed because echo ends its line with a
    // line break.
    QFile m(marca);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll().trimmed(), pagina.fileName().toUtf8());
}

TEST_F(MedidaTanque, AMissingTemplateIsToldAndNoPageIsWritten)
{
    // The header alone is provided, so the footer is the file the message has to name. With half
    // of its templates the page must not be created at all, not even in part.
    root.write(QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel cabecalho.htm"), "<html>\r\n");
    kvt::pumps::emissao_medida_tanque t;
    ScreenDriver d(&t);
    d.click("chkVersaoEmail");
    ui.expectMessage(QStringLiteral("medicao combustivel rodape.htm"));
    d.click("cmd_visualizar");
    EXPECT_FALSE(QFile::exists(root.local(QStringLiteral("C:\\EmailTemporario.html"))));
}

}  // namespace
