// The print script, its view copy, the printer choice, the placement routines and the print run
// rendered to PDF.

#include "platform/codec.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file. Callers compare the
// result with non-empty expected bytes, so a missing file fails the comparison instead of stopping
// the test.
QByteArray leLocal(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the tool, waits up to 60 seconds and returns its standard output. A tool that is not
// installed or hangs gives a null string; exit code and error output are not looked at. Callers
// therefore look for expected text, since a check for absent text alone would pass on an empty
// result.
QString rodaFerramenta(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test starts from reset globals with the PDF device as current printer, so a choice made in
// one test does not reach the next.
class Impressao : public kvt::test::KvtTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        // Set after the reset, so the test begins with the PDF device whatever the reset does to
        // the printer choice.
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }
    void TearDown() override
    {
        // Closes a script that a test left open, for example when an ASSERT ended it early. It
        // also runs after tests that opened none or closed theirs already, so closing must work
        // with nothing open.
        FechaArquivoImpressao();
        ResetaVariaveisGlobais();
    }
    // A new folder for each test, deleted with the fixture, so fixed names such as x.TMP cannot
    // collide between tests.
    QTemporaryDir saida;
};

TEST_F(Impressao, ScriptNameIsDayAndTimeAndBothFilesArePrivate)
{
    const QString nome = CriaArquivoImpressao();
    // Eight digits: day 15, then 10:00:00. The literal holds only while the test clock stands
    // still at that moment.
    EXPECT_EQ(nome, QStringLiteral("15100000.TMP"));
    FechaArquivoImpressao();
    const QFileInfo roteiro(ArquivoImpressaoLocal(nome));
    // The view copy shares the stem of the script and differs in the extension alone, TMV for TMP.
    // Tests build its name by hand because CriaArquivoImpressao returns just the script's.
    const QFileInfo texto(ArquivoImpressaoLocal(QStringLiteral("15100000.TMV")));
    ASSERT_TRUE(roteiro.exists());
    ASSERT_TRUE(texto.exists());
    // The mask keeps only the bits that must be off, so 0 means that none of them is set; the
    // owner's own rights do not matter here.
    EXPECT_EQ(roteiro.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(QFileInfo(PastaImpressao()).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
}

TEST_F(Impressao, ViewCopyKeepsTextLinesAndABlankForEachPageBreak)
{
    const QString nome = CriaArquivoImpressao();
    // A line with one @ is report text and goes to the script and the view copy; a line with @@ is
    // a directive for the printer. That holds even for a quoted @@Printer.Print, which reaches the
    // paper but not the view.
    const QStringList linhas{
        QStringLiteral("@@Printer.ScaleMode = 7"),
        QStringLiteral("@@Printer.FontName = Draft 10cpi"),
        QStringLiteral("@@Printer.FontBold = True"),
        QStringLiteral("@Printer.Print RELATÓRIO DE CAIXA"),
        QStringLiteral("@Printer.Print "),
        QStringLiteral("@@Printer.Print \"só no papel\""),
        QStringLiteral("@@Printer.NewPage"),
        QStringLiteral("@@Printer.CurrentY = 0"),
        QStringLiteral("@@y_local = Printer.CurrentY"),
        QStringLiteral("@@Printer.EndDoc"),
    };
    for (const QString& l : linhas) GravaLinhaImpressao(l);
    FechaArquivoImpressao();
    // The script is compared byte by byte: Windows-1252, so the Ó is one byte, and CR LF after
    // each line including the last.
    EXPECT_EQ(leLocal(ArquivoImpressaoLocal(nome)), kvt::codec::toWindows1252(linhas.join(QStringLiteral("\r\n")) + "\r\n"));
    // Ten script lines leave four here: the title, an empty line from the Print without text, and
    // two lines holding a single space. The space tells those two apart from an empty line of the
    // report.
    EXPECT_EQ(leLocal(ArquivoImpressaoLocal(QStringLiteral("15100000.TMV"))),
              kvt::codec::toWindows1252(QStringLiteral("RELATÓRIO DE CAIXA\r\n\r\n \r\n \r\n")));
}

TEST_F(Impressao, TextDirectiveWritesItsNumbersWithAPoint)
{
    // Commas separate the arguments, so a decimal comma would break the directive: 1,5 would read
    // as two arguments, 1 and 5. Whole numbers go without decimals, 4 and not 4.0.
    EXPECT_EQ(LinhaImprimeTexto(QStringLiteral("TOTAL"), 1.5, 4, 10, 1), QStringLiteral("@@ImprimeTexto \"TOTAL\", 1.5, 4, 10, 1"));
    EXPECT_EQ(LinhaImprimeTexto(QStringLiteral("X"), 0, 100, 0.25, 0), QStringLiteral("@@ImprimeTexto \"X\", 0, 100, 0.25, 0"));
}

TEST_F(Impressao, WritingWithoutAnOpenScriptThrows)
{
    EXPECT_THROW(GravaLinhaImpressao(QStringLiteral("@Printer.Print x")), std::runtime_error);
}

TEST_F(Impressao, EpsonDefaultPrinterIsDotMatrixWithoutDialog)
{
    // The name alone decides here: no dialog is announced to the driver, and the call must still
    // set the dot matrix flag and 80 columns.
    DefineImpressoraAtual(QStringLiteral("EPSON_LX-300"));
    EXPECT_TRUE(EscolheImpressora(nullptr));
    EXPECT_TRUE(gImpressoraMatricial);
    EXPECT_EQ(gColunasImpressora, 80);
}

TEST_F(Impressao, DuplicataPrinterChosenInTheDialogIsRefused)
{
    // The answer to the dialog is registered before the call, because EscolheImpressora does not
    // return until the modal dialog is closed.
    ui.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lst_impressoras"));
        // The printer is added to the list by hand, so the test does not depend on what is
        // installed on the machine. The new item is the last row, count() - 1.
        lista->addItem(QStringLiteral("EPSON_DUPLICATA"));
        lista->setCurrentRow(lista->count() - 1);
        kvt::test::ScreenDriver(d).click(QStringLiteral("cmd_ok"));
    });
    ui.expectMessage(QStringLiteral("Não será possível imprimir na impressora EPSON_DUPLICATA."));
    // The refusal comes after OK, so the dialog was accepted and the false result is due to the
    // printer's name.
    EXPECT_FALSE(EscolheImpressora(nullptr));
    EXPECT_EQ(ui.messages().back().style, kvt::ui::vbInformation);
}

TEST_F(Impressao, GraphicPrinterChosenInTheDialogTakesItsWidthFromTheName)
{
    ui.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lst_impressoras"));
        lista->addItem(QStringLiteral("HP_810"));
        lista->setCurrentRow(lista->count() - 1);
        kvt::test::ScreenDriver(d).click(QStringLiteral("cmd_ok"));
    });
    EXPECT_TRUE(EscolheImpressora(nullptr));
    EXPECT_FALSE(gImpressoraMatricial);
    EXPECT_EQ(gColunasImpressora, 80);
    // An accepted choice also becomes the current printer, replacing the PDF device set in SetUp.
    EXPECT_EQ(ImpressoraAtual(), QStringLiteral("HP_810"));
}

// Cancelar or Escape in the choice: no printout, of a text or of a graphic report, and the
// printer stays the one it was.
TEST_F(Impressao, ACancelledChoicePrintsNothing)
{
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    for (bool escape : {false, true})
        for (bool grafica : {false, true}) {
            // Names the failing combination: "10" is Escape in the text report's choice, "01" is
            // Cancelar in the graphic one's.
            SCOPED_TRACE(std::to_string(escape) + std::to_string(grafica));
            ui.expectModal(QStringLiteral("escolha_impressora"), [escape](QDialog* d) {
                kvt::test::ScreenDriver t(d);
                if (escape) t.key(Qt::Key_Escape);
                else t.click(QStringLiteral("cmd_cancelar"));
            });
            // Both functions open the same dialog, escolha_impressora, so one registered answer
            // serves either.
            EXPECT_FALSE(grafica ? EscolheImpressoraLaser(nullptr) : EscolheImpressora(nullptr));
            EXPECT_EQ(ImpressoraAtual(), kvt::print::pdfDeviceName());
        }
}

TEST_F(Impressao, PdfPrinterIsAlwaysOffered)
{
    EXPECT_TRUE(kvt::print::deviceNames().contains(kvt::print::pdfDeviceName()));
}

TEST_F(Impressao, PlacementCutsToTheColumnAndDropsZeroAmounts)
{
    auto p = kvt::print::Printer::forScreen();
    p->setScaleMode(kvt::print::vbCentimeters);
    p->setFontName(QStringLiteral("Draft 10cpi"));   // 0.254 cm a character
    EXPECT_NEAR(p->TextWidth(QStringLiteral("0123456789")), 2.54, 1e-9);
    // The column runs from 0 to 2 cm with 0.08 cm kept free at each side, which leaves 1.84 cm.
    // Seven characters take 1.778 cm, an eighth would need 2.032, so the text is cut after G.
    EXPECT_EQ(ImprimeEsquerda(*p, QStringLiteral("ABCDEFGHIJ"), 0, 2, 1, true), QStringLiteral("ABCDEFG"));
    EXPECT_NEAR(p->CurrentY(), 1 + 2.54 / 6, 1e-9);   // one line of six per inch below
    EXPECT_EQ(ImprimeEsquerda(*p, QStringLiteral("ABC"), 0, 2, 1, false), QStringLiteral("ABC"));
    // With the last argument false the position stays where the text begins, 0.08 cm inside the
    // column, instead of moving to the next line.
    EXPECT_NEAR(p->CurrentX(), 0.08, 1e-9);
    EXPECT_EQ(ImprimeEsquerda(*p, QStringLiteral("   "), 0, 2, 1, true), QString());
    EXPECT_EQ(ImprimeDireitaValor(*p, QStringLiteral("0,00"), 0, 5, 1, true), QString());
    // The value counts, not the leading zero: 0,45 stays while 0,00 is dropped.
    EXPECT_EQ(ImprimeDireitaValor(*p, QStringLiteral("0,45"), 0, 5, 1, false), QStringLiteral("0,45"));
    // Right alignment: four characters of 0.254 cm and the 0.08 cm margin are taken off the right
    // edge, 5 - 1.016 - 0.08 = 3.904.
    EXPECT_NEAR(p->CurrentX(), 5 - 4 * 0.254 - 0.08, 1e-9);
    EXPECT_EQ(ImprimeCentroValor(*p, QStringLiteral("0,00"), 0, 5, 1, true), QString());
}

// The font rules of the print run, printer kind by printer kind.
TEST_F(Impressao, PrintRunReplacesOrKeepsTheResidentFonts)
{
    // One short script, the printer kind it runs on, and the font state expected once the run is
    // over.
    struct Caso {
        bool matricial;
        int colunas;
        bool draftSansSerif;
        QString linhas;
        QString fonte;
        double tamanho;
        bool negrito;
    };
    // On a page printer the resident fonts become Courier New in a size that follows the pitch,
    // while a Courier New asked for by name keeps its size. On a dot matrix printer the size stays
    // 10. Sans Serif 17cpi loses its bold at 80 columns, whichever of font and bold comes first,
    // and keeps it at 132. With draftSansSerif, Draft 10cpi turns into Sans Serif 10cpi without
    // bold, but Draft 17cpi stays as it is.
    const std::vector<Caso> casos{
        {false, 132, false, "@@Printer.FontName = Draft 5cpi", "Courier New", 10, false},
        {false, 132, false, "@@Printer.FontName = Sans Serif 17cpi", "Courier New", 6.55, false},
        {false, 132, false, "@@Printer.FontName = Draft 10cpi", "Courier New", 11, false},
        {false, 132, false, "@@Printer.FontSize = 7\n@@Printer.FontName = Courier New", "Courier New", 7, false},
        {true, 80, false, "@@Printer.FontName = Sans Serif 17cpi\n@@Printer.FontBold = True", "Sans Serif 17cpi", 10, false},
        {true, 132, false, "@@Printer.FontName = Sans Serif 17cpi\n@@Printer.FontBold = True", "Sans Serif 17cpi", 10, true},
        {true, 80, false, "@@Printer.FontBold = True\n@@Printer.FontName = Sans Serif 17cpi", "Sans Serif 17cpi", 10, false},
        {true, 132, true, "@@Printer.FontBold = True\n@@Printer.FontName = Draft 10cpi", "Sans Serif 10cpi", 10, false},
        {true, 132, true, "@@Printer.FontBold = True\n@@Printer.FontName = Draft 17cpi", "Draft 17cpi", 10, true},
    };
    for (const Caso& c : casos) {
        const QString roteiro = saida.filePath(QStringLiteral("fontes.TMP"));
        QFile f(roteiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.linhas.toUtf8());
        // Closing writes out the buffered bytes; the run opens the file by its path and could
        // otherwise read it empty.
        f.close();
        auto p = kvt::print::Printer::forScreen();
        ModoImpressao modo;
        modo.matricial = c.matricial;
        modo.colunas = c.colunas;
        modo.draftSansSerif = c.draftSansSerif;
        // These scripts end their lines with a bare LF and have no EndDoc, and the run must still
        // succeed.
        EXPECT_TRUE(ExecutaRoteiroImpressao(*p, roteiro, modo)) << c.linhas.toStdString();
        EXPECT_EQ(p->FontName(), c.fonte) << c.linhas.toStdString();
        EXPECT_DOUBLE_EQ(p->FontSize(), c.tamanho) << c.linhas.toStdString();
        EXPECT_EQ(p->FontBold(), c.negrito) << c.linhas.toStdString();
    }
}

TEST_F(Impressao, UnknownLineIsShownAndTheRunGoesOn)
{
    const QString roteiro = saida.filePath(QStringLiteral("x.TMP"));
    QFile f(roteiro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second line lacks the @ and is the one reported. The lines around it save the height in
    // y_local and return to it, so the run must keep that variable across the message.
    f.write("@Printer.Print antes\r\nPrinter.Print errado\r\n@@y_local = Printer.CurrentY\r\n"
            "@Printer.Print depois\r\n@@Printer.CurrentY = y_local\r\n@@Printer.EndDoc\r\n@Printer.Print nunca\r\n");
    f.close();
    ui.expectMessage(QStringLiteral("Comando não interpretado! \nPrinter.Print errado"));
    auto p = kvt::print::Printer::forScreen();
    p->setScaleMode(kvt::print::vbCentimeters);
    p->setFontName(QStringLiteral("Draft 10cpi"));
    // A line that is not understood does not fail the run; compare the PDF that cannot be written,
    // which does.
    EXPECT_TRUE(ExecutaRoteiroImpressao(*p, roteiro, ModoImpressao{true, 132, false, true}));
    EXPECT_EQ(p->pages().size(), 1u);
}

TEST_F(Impressao, ScriptPrintedToPdfKeepsLinesPagesAndBold)
{
    // 68 + 1 + 67 + 1 = 137 characters. The # at the end shows whether the right edge was cut, and
    // the | marks the middle.
    const QString linha137 = QStringLiteral("X").repeated(68) + QStringLiteral("|") + QStringLiteral("Y").repeated(67) + u'#';
    ASSERT_EQ(linha137.size(), 137);
    const QString nome = CriaArquivoImpressao();
    // The two ImprimeTexto lines differ in the last number: 1 draws the text, 0 does not, so NAO
    // SAI must be missing from the PDF.
    for (const QString& l : QStringList{
             "@@Printer.ScaleMode = 7", "@@Printer.PaperSize = 9", "@@Printer.FontName = Draft 10cpi",
             "@@Printer.FontBold = True", "@Printer.Print TITULO NEGRITO", "@@Printer.FontBold = False",
             "@Printer.Print " + QStringLiteral("1234567890").repeated(8), "@@Printer.FontName = Sans Serif 17cpi",
             "@Printer.Print " + linha137, "@@Printer.NewPage", "@@Printer.FontName = Draft 10cpi",
             "@@ImprimeTexto \"COLUNA CORTADA AQUI\", 1.5, 4, 3.25, 1", "@@ImprimeTexto \"NAO SAI\", 1, 4, 5, 0",
             "@@Printer.Print \"SEGUNDA PAGINA\"", "@@Printer.EndDoc"})
        GravaLinhaImpressao(l);
    FechaArquivoImpressao();

    kvt::print::Printer p(kvt::print::pdfDeviceName());
    const QString pdf = saida.filePath(QStringLiteral("relatorio.pdf"));
    p.setOutputFile(pdf);
    ASSERT_TRUE(ExecutaRoteiroImpressao(p, ArquivoImpressaoLocal(nome), ModoImpressao{true, 132, false, true}));
    EXPECT_EQ(p.pagesPrinted(), 2);

    const QString texto = rodaFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Hence at least 2 and not exactly 2.
    const QStringList paginas = texto.split(u'\f');
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("TITULO NEGRITO")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("1234567890").repeated(8)));
    EXPECT_TRUE(paginas[0].contains(linha137)) << texto.toStdString();
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("SEGUNDA")));
    // The 2.34 cm are the column from 1.5 to 4 less 0.08 at each side; at 0.254 cm a character
    // that is 9.2, so nine characters fit and the R is cut.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("COLUNA CO"))) << paginas[1].toStdString();   // 2.34 cm: 9 columns
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("COLUNA COR")));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("NAO SAI")));
    // The quoted Print that the view copy leaves out does reach the paper.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("SEGUNDA PAGINA"))) << texto.toStdString();

    // Bold is the title alone: its words are set in the bold face, the lines below in the regular.
    const QString caixas = rodaFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // With -bbox each word stands in an element of its own, so the brackets make this match the
    // whole word.
    EXPECT_TRUE(caixas.contains(QStringLiteral(">TITULO<"))) << caixas.left(1500).toStdString();
    const QString fontes = rodaFerramenta(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fontes.contains(QStringLiteral("DejaVuSansMono-Bold"))) << fontes.toStdString();
    // The whitespace after the name is needed: without it the entry of the bold face would satisfy
    // the check for the regular one.
    EXPECT_TRUE(fontes.contains(QRegularExpression(QStringLiteral("DejaVuSansMono\\s")))) << fontes.toStdString();
}

// The page printers' faces are drawn in their metric-compatible faces, and the PDF embeds those;
// the resident fonts keep the monospace face at their pitch. A figure in Arial 12 is as wide as the
// sheet was laid out for (Arial's own advance: 0,556 em a digit).
TEST_F(Impressao, GraphicFacesAreTheirMetricCompatibleFacesInThePdf)
{
    struct Caso {
        const char* nome;
        const char* face;
        const char* embutida;   // the font's name in the PDF
    };
    const Caso casos[] = {
        {"Arial", "Liberation Sans", "LiberationSans"},
        {"Times New Roman", "Liberation Serif", "LiberationSerif"},
        {"Courier New", "Liberation Mono", "LiberationMono"},
        {"Draft 10cpi", "DejaVu Sans Mono", "DejaVuSansMono"},
    };
    kvt::print::Printer p(kvt::print::pdfDeviceName());
    const QString pdf = saida.filePath(QStringLiteral("faces.pdf"));
    p.setOutputFile(pdf);
    // Points make the width check below direct: ten digits of 0.556 em at size 12 are 66.72
    // points.
    p.setScaleMode(kvt::print::vbPoints);
    p.setFontSize(12);
    for (const Caso& c : casos) {
        EXPECT_EQ(kvt::print::drawnFamily(QString::fromLatin1(c.nome)), QString::fromLatin1(c.face)) << c.nome;
        p.setFontName(QString::fromLatin1(c.nome));
        // Each face is printed in regular and in bold, because the font list of the PDF is checked
        // for both further down.
        for (bool negrito : {false, true}) {
            p.setFontBold(negrito);
            p.Print(QString::fromLatin1(c.nome) + (negrito ? QStringLiteral(" negrito") : QString()));
        }
    }
    // The loop ends on Draft 10cpi in bold, so Arial regular has to be set again before measuring.
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    EXPECT_NEAR(p.TextWidth(QStringLiteral("0123456789")), 12 * 5.56, 0.05);
    // EndDoc finishes the file; pdffonts can read it only after that.
    ASSERT_TRUE(p.EndDoc());
    const QString fontes = rodaFerramenta(QStringLiteral("pdffonts"), {pdf});
    for (const Caso& c : casos)
        for (const char* estilo : {"", "-Bold"}) {
            // An embedded subset is listed with a prefix and a plus sign before its name; \b
            // accepts that. The \s keeps a regular name from matching its -Bold entry.
            const QString nome = QString::fromLatin1(c.embutida) + QString::fromLatin1(estilo);
            EXPECT_TRUE(fontes.contains(QRegularExpression(QStringLiteral("\\b%1\\s").arg(nome)))) << nome.toStdString() << "\n"
                                                                                                << fontes.toStdString();
        }
    // Plain DejaVuSans here would mean that a face fell back to a proportional font.
    // DejaVuSansMono does not match, since Mono follows where the pattern wants a space or -Bold.
    EXPECT_FALSE(fontes.contains(QRegularExpression(QStringLiteral("\\bDejaVuSans(-Bold)?\\s")))) << fontes.toStdString();
}

// A page of a text report holds its lines on its sheet: 68 lines on a Letter sheet (64 at six lines
// per inch) are drawn closer instead of spilling onto a sheet without heading; a page that fits
// keeps six lines per inch.
TEST_F(Impressao, APageLongerThanItsSheetIsDrawnCloserNotSpilled)
{
    const QString nome = CriaArquivoImpressao();
    for (const QString& l : {QStringLiteral("@@Printer.ScaleMode = 7"), QStringLiteral("@@Printer.PaperSize = 1"),
                             QStringLiteral("@@Printer.FontName = Draft 10cpi")})
        GravaLinhaImpressao(l);
    for (int pagina = 1; pagina <= 2; ++pagina) {
        if (pagina > 1) GravaLinhaImpressao(QStringLiteral("@@Printer.NewPage"));
        GravaLinhaImpressao(QStringLiteral("@@Printer.CurrentY = 0"));
        // 68 lines exceed the 64 the sheet holds, 40 do not, so one run covers the page drawn
        // closer and the page left alone.
        const int linhas = pagina == 1 ? 68 : 40;
        for (int l = 1; l <= linhas; ++l)
            GravaLinhaImpressao(QStringLiteral("@Printer.Print PAGINA %1 LINHA %2").arg(pagina).arg(l));
    }
    GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
    FechaArquivoImpressao();

    kvt::print::Printer p(kvt::print::pdfDeviceName());
    const QString pdf = saida.filePath(QStringLiteral("longa.pdf"));
    p.setOutputFile(pdf);
    ASSERT_TRUE(ExecutaRoteiroImpressao(p, ArquivoImpressaoLocal(nome), ModoImpressao{true, 80, false, true}));
    EXPECT_EQ(p.pagesPrinted(), 2);
    const QStringList paginas = rodaFerramenta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                    .split(u'\f');
    ASSERT_GE(paginas.size(), 2);
    // The line break keeps LINHA 10 to LINHA 19 from passing as LINHA 1.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("PAGINA 1 LINHA 1\n")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("PAGINA 1 LINHA 68")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("PAGINA 2 LINHA 1\n")));

    // Where each line stood: the long page closer than 1/6 in, the short one at 1/6 in.
    std::vector<double> y1, y2;
    // The printer still holds its recorded operations after the run, which gives exact positions
    // that the text taken from the PDF does not.
    for (const kvt::print::PrintOperation& op : p.operations()) {
        if (op.kind != kvt::print::PrintOperation::Kind::Text) continue;
        (op.text.startsWith(QStringLiteral("PAGINA 1")) ? y1 : y2).push_back(op.y);
    }
    ASSERT_EQ(y1.size(), 68u);
    ASSERT_EQ(y2.size(), 40u);
    // Six lines per inch are 0.4233 cm apart. Fitting 68 lines into the room of 64 needs about
    // 0.398, clearly under the limit of 0.4133.
    EXPECT_LT(y1[1] - y1[0], 2.54 / 6 - 0.01);
    EXPECT_NEAR(y2[1] - y2[0], 2.54 / 6, 0.001);

    // The preview draws the long page on one sheet too.
    PaginasRoteiro paginasTela;
    ASSERT_TRUE(paginasTela.carrega(ArquivoImpressaoLocal(nome)));
    ASSERT_EQ(paginasTela.paginas(), 2);
    // Pages of the preview count from 0. More than one sheet here would mean that the long page
    // spilled over on screen.
    EXPECT_EQ(paginasTela.desenha(0, ModoImpressao{true, 80, false, false})->pages().size(), 1u);
}

TEST_F(Impressao, PdfThatCannotBeWrittenFailsTheRun)
{
    const QString nome = CriaArquivoImpressao();
    GravaLinhaImpressao(QStringLiteral("@Printer.Print x"));
    GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
    FechaArquivoImpressao();
    kvt::print::Printer p(kvt::print::pdfDeviceName());
    // The folder does not exist, so the file cannot be created there.
    p.setOutputFile(QStringLiteral("/nonexistent-folder/x.pdf"));
    EXPECT_FALSE(ExecutaRoteiroImpressao(p, ArquivoImpressaoLocal(nome), ModoImpressao{}));
    // The failure also stays readable on the printer after the run has returned false.
    EXPECT_TRUE(p.failed());
}

}  // namespace
