// The printer object: resident fonts at their pitch, scale units and the automatic page break.

#include "platform/printer.h"
#include "support/fixtures.h"
#include "support/paginas_pdf.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using kvt::print::Printer;

TEST(Printer, ResidentFontsPrintAtTheirPitch)
{
    struct Caso { const char* nome; double cpi; };
    for (const Caso& c : std::vector<Caso>{{"Draft 10cpi", 10}, {"Draft 5cpi", 5}, {"Draft 17cpi", 17},
                                           {"Sans Serif 17cpi", 17}, {"Sans Serif 8cpi", 8}, {"Courier New", 0}})
        EXPECT_DOUBLE_EQ(kvt::print::residentFontPitch(QString::fromLatin1(c.nome)), c.cpi) << c.nome;

    auto p = Printer::forScreen();
    p->setScaleMode(kvt::print::vbInches);
    p->setFontName(QStringLiteral("Sans Serif 17cpi"));
    const QString linha = QString(137, u'X');
    EXPECT_NEAR(p->TextWidth(linha), 137.0 / 17, 1e-9);
    EXPECT_LT(p->TextWidth(linha), p->ScaleWidth());   // 137 columns fit the A4 sheet
    p->setFontName(QStringLiteral("Draft 10cpi"));
    EXPECT_LT(p->TextWidth(QString(80, u'X')), p->ScaleWidth());
    EXPECT_NEAR(p->TextHeight(), 1.0 / 6, 1e-9);
    p->setPaperSize(kvt::print::vbPRPSLetter);
    EXPECT_NEAR(p->ScaleWidth() + 1.0 / 6, 8.5, 1e-6);   // the printable area starts 1/6 in from the edge
    EXPECT_FALSE(p->setPaperSize(kvt::print::vbPRPSUser));
    EXPECT_EQ(p->PaperSize(), kvt::print::vbPRPSLetter);
}

TEST(Printer, ScaleModesConvertPositions)
{
    auto p = Printer::forScreen();
    p->setScaleMode(kvt::print::vbCentimeters);
    p->setCurrentY(2.54);
    p->setScaleMode(kvt::print::vbTwips);
    EXPECT_NEAR(p->CurrentY(), 1440, 1e-9);
    p->setScaleMode(kvt::print::vbMillimeters);
    EXPECT_NEAR(p->CurrentY(), 25.4, 1e-9);
    p->setScaleMode(99);   // not a mode: kept
    EXPECT_EQ(p->ScaleMode(), kvt::print::vbMillimeters);
}

TEST(Printer, LinesPastTheBottomGoToANewPage)
{
    auto p = Printer::forScreen();
    p->setFontName(QStringLiteral("Draft 10cpi"));
    for (int i = 0; i < 80; ++i) p->Print(QStringLiteral("linha %1").arg(i));   // 67 lines of 1/6 in on A4
    EXPECT_TRUE(p->EndDoc());
    EXPECT_EQ(p->pages().size(), 2u);
    p->setScaleMode(kvt::print::vbPoints);
    EXPECT_DOUBLE_EQ(p->CurrentY(), 0);
}

TEST(Printer, LandscapeLegalAndTheOperationLog)
{
    auto p = Printer::forScreen();
    p->setScaleMode(kvt::print::vbCentimeters);
    EXPECT_TRUE(p->setPaperSize(kvt::print::vbPRPSLegal));
    EXPECT_TRUE(p->setOrientation(kvt::print::vbPRORLandscape));
    EXPECT_FALSE(p->setOrientation(3));
    EXPECT_FALSE(p->setColorMode(7));
    EXPECT_EQ(p->ColorMode(), kvt::print::vbPRCMColor);
    EXPECT_NEAR(p->pageSizePoints().width(), 14 * 72, 1e-6);   // legal turned: 14 in across
    p->setFontName(QStringLiteral("Arial"));
    p->setFontSize(12);
    p->setFontBold(true);
    p->setCurrentX(1);
    p->setCurrentY(0.5);
    p->Print(QStringLiteral("NOME \"X\""));
    p->setDrawWidth(2);
    p->Line(0, 1, 26, 1);
    EXPECT_DOUBLE_EQ(p->CurrentX(), 26);
    p->NewPage();
    EXPECT_TRUE(p->EndDoc());
    EXPECT_EQ(p->operationLog(), QStringLiteral("text 1.000 0.500 Arial 12 bold \"NOME \\\"X\\\"\"\n"
                                                "line 0.000 1.000 26.000 1.000 w2 #000000\nnewpage\nenddoc\n"));
    EXPECT_EQ(p->operations().back().page, 2);
    EXPECT_EQ(p->pages().size(), 2u);
}

TEST(Printer, MissingQueueFailsWithItsName)
{
    Printer p(QStringLiteral("FILA_QUE_NAO_EXISTE"));
    p.Print(QStringLiteral("x"));
    EXPECT_TRUE(p.failed());
    EXPECT_TRUE(p.lastError().contains(QStringLiteral("FILA_QUE_NAO_EXISTE")));
}

// The PDF printer asks where each document goes; a document the user gives no file for is dropped
// without a word, and the next one asks again.
class PdfPrinter : public kvt::test::KvtTest {
protected:
    QTemporaryDir saida;
    QString arquivo(const char* nome) const { return saida.filePath(QString::fromLatin1(nome)); }
    static bool ehPdf(const QString& local)
    {
        QFile f(local);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }
};

TEST_F(PdfPrinter, AsksForTheFileOfEachDocument)
{
    Printer p(kvt::print::pdfDeviceName());
    ui.expectFile(arquivo("primeiro.pdf"));
    p.Print(QStringLiteral("PRIMEIRO"));
    p.Print(QStringLiteral("mesmo documento"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(ehPdf(arquivo("primeiro.pdf")));
    EXPECT_EQ(p.lastOutputFile(), arquivo("primeiro.pdf"));

    ui.expectFile(arquivo("segundo"));   // typed without the extension
    p.Print(QStringLiteral("SEGUNDO"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(ehPdf(arquivo("segundo.pdf")));
    EXPECT_EQ(p.lastOutputFile(), arquivo("segundo.pdf"));
}

TEST_F(PdfPrinter, NoFileGivenDropsTheDocumentAndTheNextOneStillPrints)
{
    Printer p(kvt::print::pdfDeviceName());
    ui.expectFile(QString());
    p.Print(QStringLiteral("descartado"));
    p.Line(0, 0, 10, 0);
    EXPECT_FALSE(p.EndDoc());
    EXPECT_TRUE(p.cancelled());
    EXPECT_TRUE(p.lastError().isEmpty());

    ui.expectFile(arquivo("depois.pdf"));
    p.Print(QStringLiteral("DEPOIS"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_FALSE(p.failed());
    EXPECT_FALSE(p.cancelled());
    EXPECT_TRUE(ehPdf(arquivo("depois.pdf")));
}

TEST_F(PdfPrinter, AFileThatCannotBeWrittenIsReportedAndTheNextDocumentAsksAgain)
{
    Printer p(kvt::print::pdfDeviceName());
    ui.expectFile(QStringLiteral("/pasta-que-nao-existe/x.pdf"));
    p.Print(QStringLiteral("x"));
    EXPECT_FALSE(p.EndDoc());
    EXPECT_FALSE(p.cancelled());
    EXPECT_EQ(p.lastError(), QStringLiteral("Não foi possível gravar o arquivo /pasta-que-nao-existe/x.pdf"));
    ui.expectFile(arquivo("ok.pdf"));
    p.Print(QStringLiteral("y"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(ehPdf(arquivo("ok.pdf")));
}

// A bundle on the PDF printer: its file asked for once, every document from a page of its own on
// the paper it set, the file written at the bundle's end; the next printout asks for its own file.
TEST_F(PdfPrinter, ABundleWritesItsDocumentsToOneFile)
{
    Printer p(kvt::print::pdfDeviceName());
    p.beginBundle();
    ui.expectFile(arquivo("lote.pdf"));
    p.Print(QStringLiteral("PRIMEIRO"));
    p.NewPage();
    p.Print(QStringLiteral("PRIMEIRO CONTINUA"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(p.setPaperSize(kvt::print::vbPRPSLegal));
    p.Print(QStringLiteral("SEGUNDO"));
    EXPECT_TRUE(p.EndDoc());
    ASSERT_FALSE(p.operations().empty());
    EXPECT_EQ(p.operations().front().text, QStringLiteral("SEGUNDO"));
    EXPECT_TRUE(p.setPaperSize(kvt::print::vbPRPSA4));
    p.Print(QStringLiteral("TERCEIRO"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(p.endBundle());
    EXPECT_FALSE(p.inBundle());
    EXPECT_EQ(p.lastOutputFile(), arquivo("lote.pdf"));
    EXPECT_TRUE(p.outputFile().isEmpty());

    QStringList paginas = kvt::test::TextoLayoutDoPdf(arquivo("lote.pdf")).split(u'\f');
    ASSERT_EQ(paginas.size(), 5);   // four pages, then what follows the last form feed
    const char* const esperadas[] = {"PRIMEIRO", "PRIMEIRO CONTINUA", "SEGUNDO", "TERCEIRO"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(paginas[i].trimmed(), QString::fromLatin1(esperadas[i])) << i;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("4"),
                                          arquivo("lote.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString tamanhos = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(tamanhos.contains(QRegularExpression(QStringLiteral(R"(Page\s+3 size:\s+612 x 1008)")))) << qPrintable(tamanhos);
    EXPECT_TRUE(tamanhos.contains(QRegularExpression(QStringLiteral(R"(Page\s+4 size:\s+595 x 842)")))) << qPrintable(tamanhos);

    ui.expectFile(arquivo("depois.pdf"));
    p.Print(QStringLiteral("DEPOIS"));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(ehPdf(arquivo("depois.pdf")));
}

// The fixed-pitch faces on paper: each word where its column falls at the face's pitch and read
// back as printed, also where a character is no plain one of the face (a combining accent).
TEST_F(PdfPrinter, FixedPitchWordsStandAtTheirColumns)
{
    struct Caso {
        const char* fonte;
        double pontosPorColuna;
        QString texto;
        std::vector<std::pair<QString, int>> palavras;   // how each word starts, its column (-1: any)
    };
    const std::vector<Caso> casos = {
        {"Draft 10cpi", 7.2, QStringLiteral("RELAÇÃO  1.234,56 |"), {{QStringLiteral("RELAÇÃO"), 0}, {QStringLiteral("1.234,56"), 9}, {QStringLiteral("|"), 18}}},
        {"Sans Serif 17cpi", 72.0 / 17, QStringLiteral("|01| 10.100,0|"), {{QStringLiteral("|01|"), 0}, {QStringLiteral("10.100,0|"), 5}}},
        // drawn narrower than its pitch: each letter a word of its own
        {"Draft 5cpi", 14.4, QStringLiteral("AB D"), {{QStringLiteral("A"), 0}, {QStringLiteral("B"), 1}, {QStringLiteral("D"), 3}}},
        // laid out as a whole: the accent joins its letter
        {"Courier New", 6.0, QStringLiteral("CAFE\u0301 X"), {{QStringLiteral("CAF"), 0}, {QStringLiteral("X"), -1}}},
    };
    for (size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        const QString pdf = arquivo("colunas.pdf");
        Printer p(kvt::print::pdfDeviceName());
        p.setOutputFile(pdf);
        p.setFontName(QString::fromLatin1(c.fonte));
        p.setFontSize(10);
        p.Print(c.texto);
        ASSERT_TRUE(p.EndDoc()) << c.fonte;
        const auto lidas = kvt::test::PalavrasDoPdf(pdf);
        ASSERT_EQ(lidas.size(), c.palavras.size()) << c.fonte;
        for (size_t i = 0; i < lidas.size(); ++i) {
            EXPECT_TRUE(lidas[i].texto.startsWith(c.palavras[i].first)) << c.fonte << " " << qPrintable(lidas[i].texto);
            // The printable area starts 1/6 in from the sheet's left edge.
            if (c.palavras[i].second >= 0)
                EXPECT_NEAR(lidas[i].x1, 12 + c.palavras[i].second * c.pontosPorColuna, 1.0) << c.fonte << " " << i;
        }
    }
}

// A bundle that printed nothing writes no file and leaves the printer's file as it was.
TEST_F(PdfPrinter, AnEmptyBundleWritesNothing)
{
    Printer p(kvt::print::pdfDeviceName());
    p.setOutputFile(arquivo("fixo.pdf"));
    p.beginBundle();
    EXPECT_TRUE(p.endBundle());
    EXPECT_FALSE(QFile::exists(arquivo("fixo.pdf")));
    EXPECT_EQ(p.outputFile(), arquivo("fixo.pdf"));
}

}  // namespace

namespace {

// Text at the origin stands inside the printable area of most printers, not at the sheet's edge.
TEST(Printer, OriginIsTheCornerOfThePrintableArea)
{
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("origem.pdf"));
    Printer p(kvt::print::pdfDeviceName());
    p.setOutputFile(pdf);
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.Print(QStringLiteral("ORIGEM"));
    ASSERT_TRUE(p.EndDoc());
    QProcess bbox;
    bbox.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(bbox.waitForFinished(60000));
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    const QRegularExpression re(QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>ORIGEM<)re"));
    const auto m = re.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    EXPECT_GE(m.captured(1).toDouble(), 11.5);   // 1/6 in = 12 points, less the glyph's side bearing
    EXPECT_LT(m.captured(1).toDouble(), 14.0);
    EXPECT_GE(m.captured(2).toDouble(), 11.5);
}

}  // namespace

namespace {

TEST(Printer, PointsAndBoxesAreLoggedAndMoveThePosition)
{
    auto p = Printer::forScreen();
    p->setScaleMode(kvt::print::vbCentimeters);
    p->PSet(0, 0);
    p->setDrawWidth(6);
    p->Box(0, 2, 20, 12);
    EXPECT_NEAR(p->CurrentX(), 20, 1e-9);
    EXPECT_NEAR(p->CurrentY(), 12, 1e-9);
    EXPECT_TRUE(p->EndDoc());
    EXPECT_EQ(p->operationLog(), QStringLiteral("point 0.000 0.000 w1 #000000\n"
                                                "box 0.000 2.000 20.000 12.000 w6 #000000\n"
                                                "enddoc\n"));
    EXPECT_EQ(p->pages().size(), 1u);
}

}  // namespace
