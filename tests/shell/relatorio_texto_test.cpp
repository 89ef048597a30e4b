// The kit of the text reports: values written over template lines, the rules with the banner, the
// spool with its preamble and page starts (byte for byte), and a spool whose run ends without a
// report.

#include "platform/currency.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/golden.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using kvt::shell::ComBanner;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

// Columns are counted from 1 and both ends of a range belong to it. In the template the bars stand
// at 1, 12 and 23, so the cells cover 2 to 11 and 13 to 22.
TEST(LinhaModelo, ValuesOverTheTemplate)
{
    const QString modelo = QStringLiteral("|          |          |");   // 23 columns
    struct Caso {
        const char* nome;
        LinhaModelo linha;
        const char* esperado;
    };
    // The calls overwrite the template and the line keeps its 23 columns. XYZWV from column 20 has
    // room for four characters, so XYZW fills 20 to 23 and covers the closing bar. Text aligned to
    // the right loses its beginning instead: 123456 ending at column 4 leaves 3456. SIM in a cell
    // of 10 has 7 blanks to share, 3 before it and 4 behind, so the odd blank goes to the right.
    const Caso casos[] = {
        {"from a column", LinhaModelo(modelo).escreve(3, QStringLiteral("ABC")), "| ABC      |          |"},
        {"cut to its width", LinhaModelo(modelo).escreve(3, QStringLiteral("ABCDEFGHIJKL"), 8), "| ABCDEFGH |          |"},
        {"never past the line's end", LinhaModelo(modelo).escreve(20, QStringLiteral("XYZWV")), "|          |       XYZW"},
        {"right-aligned ending at a column", LinhaModelo(modelo).direita(21, QStringLiteral("1.234,56")),
         "|          | 1.234,56 |"},
        {"right-aligned longer than the room", LinhaModelo(modelo).direita(4, QStringLiteral("123456")), "3456       |          |"},
        {"centred in a cell", LinhaModelo(modelo).centro(13, 22, QStringLiteral("SIM")), "|          |   SIM    |"},
        {"centred and cut to the cell", LinhaModelo(modelo).centro(2, 11, QStringLiteral("ABCDEFGHIJKLMN")),
         "|ABCDEFGHIJ|          |"},
        {"past the end: nothing", LinhaModelo(modelo).escreve(30, QStringLiteral("X")), "|          |          |"},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.linha.texto(), QString::fromUtf8(c.esperado)) << c.nome;
    // The width counts both corners, and the list names the columns of the inner joints: here the
    // marks fall on 1, 5 and 12. Moldura takes the same arguments, so a rule and its frame line up
    // when given the same list.
    EXPECT_EQ(Regua(12, {5}), QStringLiteral("+---+------+"));
    EXPECT_EQ(Moldura(12, {5}), QStringLiteral("|   |      |"));
    // The default banner has 22 characters with its outer blanks. From column 5 it ends at 26,
    // which leaves three dashes and the corner at 30.
    EXPECT_EQ(ComBanner(Regua(30), 5), QStringLiteral("+--- Varneto Informática. ---+"));
}

// A figure wider than its field loses its thousands dots, then its last decimals, never the bar.
TEST(LinhaModelo, AFigureKeepsToItsField)
{
    struct Caso {
        const char* valor;
        const char* formato;
        int largura;
        const char* esperado;
    };
    // With a width of 10, -217958.5 under three decimals starts as -217.958,500 (12 characters),
    // becomes -217958,500 (11) without its dots, and fits as -217958,50 after giving up one
    // decimal. Decimals are rounded away, not chopped: -1234567.891 ends in ,9 and 123456789.5
    // becomes 123456790. A figure that fits exactly, such as -99.999,99, keeps its dots.
    const Caso casos[] = {
        {"1234.56", "###,##0.00", 10, "1.234,56"},
        {"-99999.99", "###,###,##0.00", 10, "-99.999,99"},
        {"-217958.5", "###,###,##0.00", 10, "-217958,50"},
        {"1234567.89", "###,###,##0.00", 10, "1234567,89"},
        {"-12550", "##,##0.000", 10, "-12550,000"},
        {"-217958.5", "##,##0.000", 10, "-217958,50"},
        {"-1234567.891", "##,##0.000", 10, "-1234567,9"},
        {"123456789.5", "##,##0.000", 10, "123456790"},
        {"-999999999.99", "###,###,##0.00", 15, "-999.999.999,99"},
    };
    for (const Caso& c : casos) {
        // valor is written with a decimal point for Currency::parse, while esperado has the
        // Brazilian comma.
        const kvt::Currency v = *kvt::Currency::parse(QString::fromLatin1(c.valor));
        EXPECT_EQ(kvt::shell::FiguraNaColuna(v, QString::fromLatin1(c.formato), c.largura), QString::fromLatin1(c.esperado))
            << c.valor << " " << c.formato;
    }
}

class Banner : public kvt::test::KvtTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        // The banners are read from the settings file named here, so the path must be set again
        // after the reset.
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    }
};

TEST_F(Banner, TheSettingsOwnCutToItsRoomAndTheDefaultsUnlessSet)
{
    struct Caso {
        const char* ini;
        const char* relatorio;
        const char* frete;
    };
    // Quotes in the settings file keep the blanks around a banner. The two rooms differ by one: 26
    // letters are cut to 22 for the report, and 25 digits to 21 for the freight letter. Setting
    // one banner leaves the other at its default.
    const Caso casos[] = {
        {"", " Varneto Informática. ", " Varneto Tecnologia. "},
        {"[RELATORIO]\r\nBanner do Relatorio=\" Posto Kavetra Ltda. \"\r\n", " Posto Kavetra Ltda. ", " Varneto Tecnologia. "},
        {"[RELATORIO]\r\nBanner do Relatorio=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nBanner da Carta Frete=0123456789012345678901234\r\n",
         "ABCDEFGHIJKLMNOPQRSTUV", "012345678901234567890"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ini);
        // The file is rewritten between reads, so the banner functions must look at it again on
        // every call; a value kept from the first call would fail the second case.
        root.write(gArquivoIni, c.ini);
        EXPECT_EQ(kvt::shell::BannerRelatorio(), QString::fromUtf8(c.relatorio));
        EXPECT_EQ(kvt::shell::BannerCartaFrete(), QString::fromUtf8(c.frete));
    }
    root.write(gArquivoIni, "[RELATORIO]\r\nBanner do Relatorio=\" Posto Kavetra Ltda. \"\r\n");
    // This banner has 21 characters, one fewer than the default, so it ends at column 25 and a
    // fourth dash shows before the corner.
    EXPECT_EQ(ComBanner(Regua(30), 5), QStringLiteral("+--- Posto Kavetra Ltda. ----+"));
}

class Roteiro : public kvt::test::KvtTest {
protected:
    void SetUp() override { ResetaVariaveisGlobais(); }
    // The print file is closed by a free function, not through a RoteiroTexto, so this also covers
    // a test that stops halfway.
    void TearDown() override { FechaArquivoImpressao(); }
};

// An 80-column box and a 137-column table over two pages, as the text reports write them.
TEST_F(Roteiro, PreamblePageStartsAndClosingRulesByteForByte)
{
    QString nome;
    {
        // The inner block ends the life of r before the files are read back below.
        RoteiroTexto r;
        // The first page is started and later ones are broken to; pagina() is still 0 before the
        // first start, which is what picks the branch. The heading goes through cabecalho, so its
        // lines stay out of linhas().
        const auto pagina = [&] {
            if (r.pagina() == 0) r.iniciaPagina();
            else r.quebraPagina();
            r.cabecalho(Regua(80));
            r.cabecalho(LinhaModelo(Moldura(80))
                            .escreve(3, QStringLiteral("AUTO POSTO ÁGUA BOA"), 40)
                            .escreve(68, QStringLiteral("Página,"))
                            .escreve(76, QStringLiteral("%1").arg(r.pagina(), 3, 10, QLatin1Char('0'))));
            r.cabecalho(Regua(80));
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
        };
        pagina();
        EXPECT_EQ(r.pagina(), 1);
        // Bars at 14 and 67 part the columns. The date fills 3 to 12, and amounts end at 65 to
        // leave one blank before the bar.
        const QString linha = Moldura(137, {14, 67});
        r.imprime(LinhaModelo(linha).escreve(3, QStringLiteral("01/03/2005")).direita(65, QStringLiteral("1.234,56")));
        r.imprime(LinhaModelo(linha).escreve(3, QStringLiteral("02/03/2005")).direita(65, QStringLiteral("-0,50")));
        EXPECT_EQ(r.linhas(), 2);
        r.imprime(ComBanner(Regua(137, {14, 67}), 5));
        r.fonte(QStringLiteral("Draft 10cpi"));
        pagina();
        EXPECT_EQ(r.pagina(), 2);
        // The line count starts again with the page, although four heading lines or so have just
        // been written.
        EXPECT_EQ(r.linhas(), 0);
        r.negrito(true);
        // The total is that of the two lines on the first page: 1.234,56 less 0,50. Its frame
        // drops the joint at 14, and the closing rule below must drop it too.
        r.imprime(LinhaModelo(Moldura(137, {67})).escreve(35, QStringLiteral("*** TOTAL ")).direita(65, QStringLiteral("1.234,06")));
        r.negrito(false);
        r.imprime(ComBanner(Regua(137, {67}), 5));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QStringLiteral("  "));
        // conclui() is what keeps the files past the end of r, and it hands back the spool's name;
        // the next test shows what happens without it.
        nome = r.conclui();
    }
    // Concluded, the files stay for the preview.
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("roteiro_texto.txt"),
                                         [&] {
                                             QFile f(ArquivoImpressaoLocal(nome));
                                             // A spool that can't be opened gives empty bytes,
                                             // which then fail against the golden text.
                                             return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                                         }()));
    QString visualizacao = nome;
    // The preview file shares the spool's name except for its twelfth character, which is V.
    visualizacao[11] = u'V';
    QFile v(ArquivoImpressaoLocal(visualizacao));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_TRUE(v.readAll().startsWith(" \r\n+------"));   // the page start reads as a blank line
}

TEST_F(Roteiro, ARunEndingWithoutAReportLeavesNoSpool)
{
    QString nome;
    {
        RoteiroTexto r;
        r.iniciaPagina();
        r.imprime(QStringLiteral("nada a mostrar"));
        // The name is taken while the report is alive, and the file is seen to exist first;
        // otherwise its absence later would prove nothing.
        nome = r.arquivo();
        ASSERT_TRUE(QFileInfo::exists(ArquivoImpressaoLocal(nome)));
    }
    QString visualizacao = nome;
    visualizacao[11] = u'V';
    EXPECT_FALSE(QFileInfo::exists(ArquivoImpressaoLocal(nome)));
    EXPECT_FALSE(QFileInfo::exists(ArquivoImpressaoLocal(visualizacao)));
    // The next report opens its own spool at once.
    RoteiroTexto outro;
    // No iniciaPagina() comes before this line, so printing must work without a page start.
    outro.imprime(QStringLiteral("linha"));
    EXPECT_TRUE(outro.aberto());
}

}  // namespace
