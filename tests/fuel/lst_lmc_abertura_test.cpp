// The opening and closing terms of an LMC volume: the volume chosen in the registry lookup as the
// screen opens, both terms drawn as two jobs, the page defaults, no signatories by default.

#include "fuel/lst_lmc_abertura.h"
#include "lmc_livro_fixture.h"

#include "platform/printer.h"
#include "records/cCombustivel.h"
#include "records/cEmpresa.h"
#include "shell/kvt_impressao.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>

namespace kvt::test {
namespace {

using kvt::print::PrintOperation;

// Registers one diesel volume for February 2016, then opens the terms screen with the lookup
// already answered: either its row fills the fields or the test types them. Printing writes two
// PDFs, opening term first. They are checked as text and as word positions, while the printer's
// recorded operations are checked for the closing term, the last job.
class TermosLmcTest : public LmcLivroTest, protected RespostasRelatorio {
protected:
    TermosLmcTest() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        LmcLivroTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        empresa();
        // The volume the lookup finds: pages 2 to 33, book number 7, shown by the screen as 002,
        // 033 and 7.
        livro("D ", {2016, 2, 1}, {2016, 2, 29}, 2, 33, "T", 7);
    }
    // The lookup as the screen opens: Enter on its first row, or Sair.
    void escolheNaConsulta(bool escolhe)
    {
        // Queued before the screen is shown, because the lookup is modal and opens with it. The
        // flag is captured by value, since the handler runs after this helper has returned.
        ui.expectModal(QStringLiteral("ConsultaLivroLMC"), [escolhe](QDialog* d) {
            ScreenDriver c(d);
            c.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/01/2016")).enter();
            // Enter on the grid takes the row. F6 leaves the lookup here, while on the terms
            // screen the same key prints.
            if (escolhe) c.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
            else c.key(Qt::Key_F6);
        });
    }
    QString textoPdf(const QString& nome) const
    {
        QProcess p;
        // Needs pdftotext on the path; the final dash sends the text to standard output. If the
        // program can't start, the result is empty and the searches for expected words fail.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), saida.filePath(nome), QStringLiteral("-")});
        p.waitForFinished();
        // The text without blanks: the PDF's text spacing is the viewer's guess.
        return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    }
    QTemporaryDir saida;
};

TEST_F(TermosLmcTest, TheVolumeOfTheRegistryPrintsBothTerms)
{
    escolheNaConsulta(true);
    kvt::fuel::lst_lmc_abertura t;
    ScreenDriver d(&t);
    // The lookup runs as the screen is shown and its pending events are handled, so the fields are
    // read after settle.
    t.show();
    ScreenDriver::settle();
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("01/02/2016"));
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("29/02/2016"));
    EXPECT_EQ(t.txt_numero_livro->text(), QStringLiteral("7"));
    EXPECT_EQ(t.cbo_combustivel->currentText(), QStringLiteral("D  - DIESEL S10"));
    EXPECT_EQ(t.txtPaginaInicial->text(), QStringLiteral("002"));
    EXPECT_EQ(t.txtPaginaFinal->text(), QStringLiteral("033"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));

    aceitaImpressora();
    // One file name for each job, in printing order; swapped, each term would land under the
    // other's name.
    ui.expectFile(saida.filePath(QStringLiteral("abertura.pdf"))).expectFile(saida.filePath(QStringLiteral("encerramento.pdf")));
    d.key(Qt::Key_F6);
    QByteArray log;
    for (const PrintOperation& op : Printer().operations()) log += kvt::print::describe(op).toUtf8() + '\n';
    EXPECT_TRUE(matchesGolden(QStringLiteral("lmc_termo_encerramento.txt"), log));
    const QString abertura = textoPdf(QStringLiteral("abertura.pdf"));
    // The blanks are taken out of each expected text too, as textoPdf has none: "T E R M O" is
    // sought as "TERMO". The 032 is the number of sheets, 33 - 2 + 1, while the opening term
    // itself stands on sheet 002.
    for (const char* s : {"T E R M O", "A B E R T U R A", "Folha: 002", "032", "servirá", "DIESEL S10", "CAMPINAS, 1 de fevereiro de 2016",
                          "11.222.333/0001-81", "15.000", "JOSÉ DA SILVA"})
        EXPECT_TRUE(abertura.contains(QString::fromUtf8(s).remove(u' '))) << s;
    const QString encerramento = textoPdf(QStringLiteral("encerramento.pdf"));
    for (const char* s : {"E N C E R R A M E N T O", "Folha: 033", "serviu", "CAMPINAS, 29 de fevereiro de 2016"})
        EXPECT_TRUE(encerramento.contains(QString::fromUtf8(s).remove(u' '))) << s;
    // Values after their labels, the fuel's blocks above the signature lines.
    for (const char* nome : {"abertura.pdf", "encerramento.pdf"})
        EXPECT_EQ(SobreposicoesDoPdf(saida.filePath(QString::fromLatin1(nome))), QStringList()) << nome;
    // Each value stands on its label's line: the larger face raised so that both share the line.
    const auto palavras = PalavrasDoPdf(saida.filePath(QStringLiteral("abertura.pdf")));
    // Foot of the first word equal to the whole text given. A value that isn't found gives -100,
    // far outside the 2.5 points allowed from its label.
    const auto pe = [&](const QString& w) {
        for (const PalavraPdf& p : palavras)
            if (p.texto == w) return p.y2;
        return -100.0;
    };
    for (const auto& [rotulo, valor] : {std::pair{"firma", "POSTO"}, std::pair{"contém", "032"}, std::pair{"cidade", "CAMPINAS"},
                                        std::pair{"Referente", "01/02/2016"}, std::pair{"Tanque(s):", "3"}})
        EXPECT_NEAR(pe(QString::fromUtf8(valor)), pe(QString::fromUtf8(rotulo)), 2.5) << rotulo;   // points
    // No signatories set: nothing under the accountant's line.
    for (const PrintOperation& op : Printer().operations())
        EXPECT_FALSE(op.kind == PrintOperation::Kind::Text && op.x > 2 + 9.5 && op.y > 1 + 21.9) << op.text.toStdString();
}

// A volume of all the demo's six fuels: their names stay above the book number, their blocks
// above the place and date and the signature lines, drawn closer where the spacing would not fit.
TEST_F(TermosLmcTest, SixFuelsKeepClearOfTheBookNumberAndTheSignatureLines)
{
    // Added to the demo's three fuels these make six. The three names share "ADITIVAD", which the
    // count of names below relies on.
    for (const auto& [codigo, nome] : {std::pair{"AA", "ALCOOL ADITIVADO"}, std::pair{"DA", "DIESEL ADITIVADO"},
                                       std::pair{"GA", "GASOLINA ADITIVADA"}}) {
        cCombustivel c;
        c.Empresa = 1;
        c.Codigo = QString::fromLatin1(codigo);
        c.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(c.Incluir());
    }
    // Leaving the lookup without a choice keeps the registered volume out, so the fields are typed
    // by hand.
    escolheNaConsulta(false);
    kvt::fuel::lst_lmc_abertura t;
    ScreenDriver d(&t);
    t.show();
    ScreenDriver::settle();
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/02/2016")).enter();
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("29/02/2016")).enter();
    d.replace(QStringLiteral("txt_numero_livro"), QStringLiteral("3")).enter();
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("** - Todos Os Combustíveis")).enter();
    aceitaImpressora();
    ui.expectFile(saida.filePath(QStringLiteral("abertura.pdf"))).expectFile(saida.filePath(QStringLiteral("encerramento.pdf")));
    d.key(Qt::Key_F6);
    for (const char* nome : {"abertura.pdf", "encerramento.pdf"})
        EXPECT_EQ(SobreposicoesDoPdf(saida.filePath(QString::fromLatin1(nome))), QStringList()) << nome;
    // The counts prove that the position limits were applied: with no matching text the loop would
    // check nothing and still pass.
    int blocos = 0, nomes = 0;
    for (const PrintOperation& op : Printer().operations()) {
        if (op.kind != PrintOperation::Kind::Text) continue;
        if (op.text.startsWith(QStringLiteral("N. do(s)")) || op.text.startsWith(QStringLiteral("Capacidade normal"))) {
            // Each fuel's block has both labels, but the capacity one alone is counted, so a block
            // counts once.
            blocos += op.text.startsWith(QStringLiteral("Capacidade"));
            EXPECT_LE(op.y, 1 + 19.5 + 1e-9) << op.text.toStdString();   // the place and date stand at 20
        }
        // Lines with "Lts" carry a fuel's name as well but belong to its block lower down, where
        // the limit of the heading names doesn't apply.
        if (op.text.contains(QStringLiteral("ADITIVAD")) && !op.text.contains(QStringLiteral("Lts"))) {
            ++nomes;
            EXPECT_LE(op.y, 1 + 4.5 + 1e-9) << op.text.toStdString();    // the book number stands at 4.87
        }
    }
    // Six, not twelve: the operations are those of the closing term alone.
    EXPECT_EQ(blocos, 6);
    EXPECT_EQ(nomes, 3);
}

TEST_F(TermosLmcTest, PageDefaults)
{
    struct Caso { bool numera; const char* combustivel; const char* de; const char* ate; };
    // February 2016 has 29 days. With the terms numbered, a fuel takes 29 + 2 = 31 pages, and
    // diesel, second after alcohol, runs from 32 to 62 and gasoline from 63 to 93. One volume of
    // the three fuels takes 3 x 29 + 2 = 89. Without the terms the 29 days are numbered from 001,
    // padded to three digits.
    const Caso casos[] = {
        {true, "D  - DIESEL S10", "32", "62"},
        {true, "G  - GASOLINA COMUM", "63", "93"},
        {true, "** - Todos Os Combustíveis", "1", "89"},
        {false, "D  - DIESEL S10", "001", "029"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.combustivel);
        // Each pass builds a new screen, so no page typed or worked out earlier remains, and each
        // opening needs its own answer to the lookup.
        escolheNaConsulta(false);
        kvt::fuel::lst_lmc_abertura t;
        ScreenDriver d(&t);
        t.show();
        ScreenDriver::settle();
        // Set before the period and the fuel are entered, so that the default pages are worked out
        // with it.
        t.chkNumeraTermos->setChecked(c.numera);
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/02/2016")).enter();
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("29/02/2016")).enter();
        d.replace(QStringLiteral("txt_numero_livro"), QStringLiteral("3")).enter();
        d.choose(QStringLiteral("cbo_combustivel"), QString::fromUtf8(c.combustivel)).enter();
        EXPECT_EQ(t.txtPaginaInicial->text(), QString::fromLatin1(c.de));
        EXPECT_EQ(t.txtPaginaFinal->text(), QString::fromLatin1(c.ate));
    }
}

}  // namespace
}  // namespace kvt::test
