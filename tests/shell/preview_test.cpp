// The print preview: showing, printing, finding, the HTML copy and the e-mail steps.

#include "platform/codec.h"
#include "platform/mail.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using kvt::test::ScreenDriver;

// Drives frm_preview from start to finish against a test database, a file root and a queue of
// expected dialogs. Each test puts the call into gString, then builds the form, which reads it in
// its constructor. The call is a mode digit stuck to the file name, then "|@|", the title and a
// closing "|@|"; mode 0 shows the report and mode 1 prints it at once. Answers for modal boxes are
// queued on ui before the step that opens them, because that step does not return until the box is
// gone.
class Preview : public kvt::test::KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        // With the PDF device as the current printer, a print run asks for a target file, which
        // the tests supply through ui.expectFile, and the result can be checked as bytes.
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        // The key for protected mail passwords lives under the test's own root, so protecting and
        // unprotecting within one test use the same key and touch nothing else on the machine.
        kvt::mail::setKeyFile(root.path() + QStringLiteral("/mail.key"));
    }
    void TearDown() override
    {
        // relatorio() has already closed its script, so this is usually a second close and has to
        // stay harmless.
        FechaArquivoImpressao();
        kvt::mail::setKeyFile(QString());
        ResetaVariaveisGlobais();
    }
    // A two-page report; answers the script's name.
    QString relatorio(const QStringList& texto = {QStringLiteral("LINHA A & <B>"), QStringLiteral("TOTAL 10")})
    {
        // The script just created is the implicit target of the GravaLinhaImpressao calls below,
        // so the order is create, write, close. Lines with "@@" carry printer commands and lines
        // with "@Printer.Print " carry text.
        const QString nome = CriaArquivoImpressao();
        GravaLinhaImpressao(QStringLiteral("@@Printer.FontName = Draft 10cpi"));
        for (const QString& t : texto) GravaLinhaImpressao(QStringLiteral("@Printer.Print ") + t);
        // In the text view the page break turns into a line holding a single space, which is why
        // the expected texts have " " between the two pages.
        GravaLinhaImpressao(QStringLiteral("@@Printer.NewPage"));
        GravaLinhaImpressao(QStringLiteral("@Printer.Print PAGINA DOIS"));
        GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
        // The script is closed before its name is handed out, so the preview opens a finished
        // file.
        FechaArquivoImpressao();
        return nome;
    }
    // The audit rows of the preview: operation and text.
    QList<QPair<int, QString>> auditoria()
    {
        QList<QPair<int, QString>> r;
        // Tests compare the whole list, so the rows have to come back in a fixed order; sorting by
        // Codigo gives it.
        auto rs = db->AbreRecordset(QStringLiteral("SELECT Operacao, Observacao FROM Auditoria ORDER BY Codigo"));
        for (; !rs.eof(); rs.moveNext()) r << qMakePair(rs.field("Operacao").toInt(), rs.field("Observacao").toString());
        return r;
    }
    // Receives the PDFs, apart from the emulated drives under root, and is deleted with the
    // fixture.
    QTemporaryDir saida;
};

QByteArray leLocal(const QString& path)
{
    // Takes a path of the host system, not a "C:\\" one. A file that cannot be opened reads as
    // empty, so a missing PDF fails the "%PDF" check instead of stopping the test.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Preview, ShowModeShowsTheViewCopyAndDrawsThePages)
{
    const QString nome = relatorio();
    gString = QStringLiteral("0") + nome + QStringLiteral("|@|Relatório de Caixa|@|");
    frm_preview p;
    EXPECT_EQ(p.titulo(), QStringLiteral("Relatório de Caixa"));
    // The font and end-of-document commands leave no trace in the text; just the printed lines and
    // the page break do. The markup characters stay as they are here, unlike in the HTML copy.
    EXPECT_EQ(p.rtf_texto->toPlainText(), QStringLiteral("LINHA A & <B>\nTOTAL 10\n \nPAGINA DOIS"));
    EXPECT_EQ(p.paginas(), 2);
    ScreenDriver d(&p);
    kvt::test::expectAllHandlersWired(&p);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    // Leaving cleans up: the script and the .TMV file must be gone afterwards and gString emptied,
    // so that the next form does not pick up this call.
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(QFileInfo::exists(ArquivoImpressaoLocal(nome)));
    EXPECT_FALSE(QFileInfo::exists(ArquivoImpressaoLocal(QStringLiteral("15100000.TMV"))));
    EXPECT_TRUE(gString.isEmpty());
}

// A statement's 137 columns are read whole in the text view: the window opens wide enough for its
// widest line, up to the screen's width (the offscreen screen of the tests is narrower than it).
TEST_F(Preview, TheTextViewOpensWideEnoughForItsWidestLine)
{
    // One bar, 135 dashes and one bar make the 137 columns.
    const QString linha = QStringLiteral("|") + QString(135, u'-') + QStringLiteral("|");
    gString = QStringLiteral("0") + relatorio({linha, QStringLiteral("TOTAL 10")}) + QStringLiteral("|@|Extrato|@|");
    frm_preview p;
    ScreenDriver d(&p);
    const int tela = p.screen()->availableGeometry().width();
    // A scroll bar maximum of 0 means the widest line fits. Otherwise the window must already have
    // taken the full screen width, the one case where sideways scrolling is accepted.
    EXPECT_TRUE(p.rtf_texto->horizontalScrollBar()->maximum() == 0 || p.frameGeometry().width() == tela)
        << "the view is " << p.rtf_texto->viewport()->width() << " in a window of " << p.frameGeometry().width();
    EXPECT_LE(p.frameGeometry().width(), tela);
    d.click(QStringLiteral("cmd_sair"));
}

// The pages tab, once shown, holds every page at the sheet's proportions, each drawn as it prints,
// from the script the preview opened (even once its file is gone).
TEST_F(Preview, ThePagesTabShowsEveryPageDrawn)
{
    const QString nome = relatorio();
    gString = QStringLiteral("0") + nome + QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    ScreenDriver d(&p);
    // Removed after the form is built and before the pages tab is opened, so whatever is drawn
    // later has to come from what the form holds in memory. The assertion also proves that opening
    // the preview did not delete the script.
    ASSERT_TRUE(QFile::remove(ArquivoImpressaoLocal(nome)));
    EXPECT_EQ(p.paginas(), 2);
    p.tab_preview->setCurrentWidget(p.pag_impressao);
    // Lets the tab change and its layout take effect before sizes are read and the widget is
    // grabbed.
    QCoreApplication::processEvents();
    QWidget* paginas = p.pag_impressao->widget();
    // Two sheets and their margins, each taller than it is wide.
    const int largura = paginas->width() - 20;
    // Undoes the stacking of a 10-pixel margin above, between and below two sheets. A total height
    // of 230 gives (230 - 10) / 2 - 10 = 100 for one sheet.
    const int altura = (paginas->height() - 10) / 2 - 10;
    EXPECT_GT(altura, largura);
    // A minimum equal to the actual size keeps the scroll area from squeezing the sheets to fit
    // its viewport.
    EXPECT_EQ(paginas->minimumSize(), paginas->size());
    const QImage imagem = paginas->grab().toImage();
    // Counts the dark pixels (grey below 128) of the rows from de up to but excluding ate, within
    // the sheet's width, so blank paper gives 0.
    const auto tinta = [&](int de, int ate) {
        int n = 0;
        for (int y = de; y < ate; ++y)
            for (int x = 10; x < 10 + largura; ++x) n += qGray(imagem.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    };
    EXPECT_GT(tinta(10, 10 + altura / 4), 0) << "the first page's text";
    // The second sheet starts after the top margin, the first sheet and the gap: 10 + altura + 10.
    // Looking at the top quarter alone is enough, since the text begins at the top of the page.
    EXPECT_GT(tinta(20 + altura, 20 + altura + altura / 4), 0) << "the second page's text";
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(Preview, PrintModePrintsOnFirstActivationAndCloses)
{
    const QString nome = relatorio();
    const QString pdf = saida.filePath(QStringLiteral("a.pdf"));
    gString = QStringLiteral("1") + nome + QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    // In print mode the constructor leaves the text view empty.
    EXPECT_TRUE(p.rtf_texto->toPlainText().isEmpty());
    // The path has to be queued before the driver is made, because activating the window through
    // the driver already prints and closes it.
    ui.expectFile(pdf);
    ScreenDriver d(&p);
    EXPECT_FALSE(p.isVisible());
    EXPECT_GT(leLocal(pdf).size(), 0);
    EXPECT_TRUE(leLocal(pdf).startsWith("%PDF"));
    EXPECT_FALSE(QFileInfo::exists(ArquivoImpressaoLocal(nome)));
    // Open and close, with the empty text of their codes.
    EXPECT_EQ(auditoria(), (QList<QPair<int, QString>>{{1, QString()}, {11, QString()}}));
}

TEST_F(Preview, PrintingTwicePrintsTwiceAndKeepsTheView)
{
    gString = QStringLiteral("0") + relatorio() + QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    const QString antes = p.rtf_texto->toPlainText();
    ScreenDriver d(&p);
    ui.expectFile(saida.filePath(QStringLiteral("1.pdf")));
    d.click(QStringLiteral("cmd_imprimir"));
    EXPECT_TRUE(leLocal(saida.filePath(QStringLiteral("1.pdf"))).startsWith("%PDF"));
    // An expected path serves one print run, so the second run needs its own. F10 takes the same
    // route as the button.
    ui.expectFile(saida.filePath(QStringLiteral("2.pdf")));
    d.key(Qt::Key_F10);
    EXPECT_TRUE(leLocal(saida.filePath(QStringLiteral("2.pdf"))).startsWith("%PDF"));
    EXPECT_EQ(p.rtf_texto->toPlainText(), antes);
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_EQ(auditoria(), (QList<QPair<int, QString>>{{1, QString()}, {7, QString()}, {7, QString()}, {11, QString()}}));
}

TEST_F(Preview, LogIsShownUnchangedAndNeverDeleted)
{
    // The file has CRLF line ends and a final one. The view shows plain line breaks and no empty
    // last line.
    root.write(QStringLiteral("C:\\ECF20240615.LOG"), "10:00:00 - abre\r\n10:01:00 - fecha\r\n");
    gString = QStringLiteral("0C:\\ECF20240615.LOG|@|Log|@|");
    {
        frm_preview p;
        EXPECT_EQ(p.rtf_texto->toPlainText(), QStringLiteral("10:00:00 - abre\n10:01:00 - fecha"));
        ScreenDriver(&p).click(QStringLiteral("cmd_sair"));
    }
    EXPECT_TRUE(QFileInfo::exists(root.local(QStringLiteral("C:\\ECF20240615.LOG"))));
}

TEST_F(Preview, FindWalksTheHitsThenReportsNone)
{
    gString = QStringLiteral("0") + relatorio({QStringLiteral("caixa um"), QStringLiteral("CAIXA dois")}) +
              QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    ScreenDriver d(&p);
    // Runs one search through the find box: caso ticks the case-sensitive option, and a non-empty
    // aviso is the message expected when nothing is found. The box handler and the message are
    // both queued before F5, as both appear during that key press.
    const auto busca = [&](bool caso, const QString& aviso = QString()) {
        ui.expectModal(QStringLiteral("localizar"), [caso](QDialog* caixa) {
            ScreenDriver c(caixa);
            kvt::test::expectAllHandlersWired(caixa);
            EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txt_localizar"))->selectedText(),
                      gString);   // the last search, selected whole
            if (caso) c.click(QStringLiteral("chk_diferenciar"));
            c.replace(QStringLiteral("txt_localizar"), QStringLiteral("caixa")).enter();
            EXPECT_FALSE(caixa->isVisible());
        });
        if (!aviso.isEmpty()) ui.expectMessage(aviso);
        // The preview active again, as it is when the box before closed.
        ScreenDriver(&p).key(Qt::Key_F5);
    };
    busca(false);
    EXPECT_EQ(p.rtf_texto->textCursor().selectionStart(), 0);
    busca(false);
    // "caixa um" takes positions 0 to 7 and the line break position 8, so "CAIXA" on the next line
    // starts at 9. It matches because case is ignored here.
    EXPECT_EQ(p.rtf_texto->textCursor().selectionStart(), 9);
    // The search goes on from the current hit and does not wrap round to the top, so a third run
    // finds nothing, and the selection stays at 9.
    busca(false, QStringLiteral("Não é possível localizar 'caixa'"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Pesquisa de texto."));
    busca(true, QStringLiteral("Não é possível localizar 'caixa'"));   // "caixa um" is above the selection

    ui.expectModal(QStringLiteral("localizar"), [](QDialog* caixa) {
        ScreenDriver(caixa).type(QStringLiteral("txt_localizar"), QStringLiteral("dois")).click(QStringLiteral("cmd_cancelar"));
        EXPECT_TRUE(gString.isEmpty());
    });
    ScreenDriver(&p).click(QStringLiteral("cmd_localizar"));   // cancelled: the selection stays
    EXPECT_EQ(p.rtf_texto->textCursor().selectionStart(), 9);
    ScreenDriver(&p).click(QStringLiteral("cmd_sair"));
    // An opening row at each activation: the first, and each return from the find box.
    int aberturas = 0;
    for (const auto& [operacao, texto] : auditoria()) aberturas += operacao == 1;
    // One opening, four searches and one cancelled box: 1 + 4 + 1 = 6.
    EXPECT_EQ(aberturas, 6);
}

TEST_F(Preview, HtmlCopyEscapesTheReportText)
{
    gString = QStringLiteral("0") + relatorio() + QStringLiteral("|@|Caixa <1> & 2|@|");
    frm_preview p;
    ASSERT_TRUE(p.CriaArquivoHTML());
    EXPECT_TRUE(p.arquivoHTML().endsWith(QStringLiteral("15100000.HTML")));
    // Compared byte for byte: title and body are both escaped, "&" once and not again inside
    // "&lt;", lines end in CRLF, and the page break keeps its single space.
    EXPECT_EQ(leLocal(p.arquivoHTML()),
              QByteArray("<HTML><HEAD><TITLE>\r\nCaixa &lt;1&gt; &amp; 2\r\n"
                         "</TITLE></HEAD><BODY BGCOLOR=#C0D9D9><FONT face=Courier New size=3><PRE>\r\n"
                         "LINHA A &amp; &lt;B&gt;\r\nTOTAL 10\r\n \r\nPAGINA DOIS\r\n</PRE></FONT></BODY></HTML>\r\n"));
    // No driver showed the window in this test, so the exit handler is called directly to run the
    // form's clean-up.
    p.cmd_sair_Click();
}

TEST_F(Preview, EmailToAnUnreachableServerSaysSoAndKeepsTheAccountProtected)
{
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    // Points at the local machine on a port where no server is expected, so the connection fails
    // without any mail leaving.
    GravaIni(QStringLiteral("EMAIL"), QStringLiteral("Servidor SMTP"), QStringLiteral("smtp://127.0.0.1:1"), gArquivoIni);
    gString = QStringLiteral("0") + relatorio() + QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    // No account file exists yet, so the form asks for all four values; they are queued before the
    // click that starts the questions.
    ui.expectInput(QStringLiteral("Informe o nome da conta: "), QStringLiteral("posto"));
    ui.expectPassword(QStringLiteral("Informe a senha: "), QStringLiteral("s3gr3d0"));
    ui.expectInput(QStringLiteral("Informe o E-Mail do remetente: "), QStringLiteral("posto@example.com"));
    ui.expectInput(QStringLiteral("Informe o E-Mail do Destinatário (01): "), QStringLiteral("dono@example.com"));
    ui.expectMessage(QStringLiteral("Não foi possível enviar o e-mail."));
    ScreenDriver d(&p);
    d.click(QStringLiteral("cmd_enviar_email"));
    // The HTML copy made for the mail is removed even when sending fails, while the account file
    // stays for the next attempt.
    EXPECT_FALSE(QFileInfo::exists(p.arquivoHTML()));
    const QByteArray contas = root.read(QStringLiteral("C:\\Relacao_Email.txt"));
    EXPECT_TRUE(contas.startsWith("Nome da Conta: = posto\r\nSenha: = KVT1:"));
    EXPECT_FALSE(contas.contains("s3gr3d0"));
    EXPECT_TRUE(contas.endsWith("E-Mail Remetente: = posto@example.com\r\nE-Mail Destinatario (01): = dono@example.com\r\n"));
    d.click(QStringLiteral("cmd_sair"));
    // Row 8 is recorded for the e-mail step although the message was not sent.
    EXPECT_EQ(auditoria(), (QList<QPair<int, QString>>{{1, QString()}, {8, QString()}, {11, QString()}}));
}

TEST_F(Preview, PlainPasswordInTheAccountFileIsRewrittenProtected)
{
    root.write(QStringLiteral("C:\\Relacao_Email.txt"),
               "Nome da Conta: = posto\r\nSenha: = aberta\r\nE-Mail Remetente: = a@b\r\nE-Mail Destinatario (01): = c@d\r\n");
    gString = QStringLiteral("0") + relatorio() + QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    // The account file is complete, so no question is queued here: the values come from the file,
    // and reading it is what triggers the rewrite.
    ASSERT_TRUE(p.InformaDestinatario());
    const QByteArray contas = root.read(QStringLiteral("C:\\Relacao_Email.txt"));
    EXPECT_FALSE(contas.contains("aberta"));
    const QString linha = QString::fromLatin1(contas.split('\n')[1]).trimmed();
    QString senha;
    // Index 1 of the split is the password line, and trimmed() drops its "\r". "Senha: = " is 9
    // characters long, so mid(9) leaves the protected value alone.
    ASSERT_TRUE(kvt::mail::unprotect(linha.mid(9), senha));
    EXPECT_EQ(senha, QStringLiteral("aberta"));
    p.cmd_sair_Click();
}

TEST_F(Preview, MissingShownFileStopsTheMailAndTheDataFolderComesBackAllTheSame)
{
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    GravaIni(QStringLiteral("LOCAL"), QStringLiteral("Drive"), QStringLiteral("C:"), gArquivoIni);
    GravaIni(QStringLiteral("LOCAL"), QStringLiteral("Diretorio BD"), QStringLiteral("\\Dados\\"), gArquivoIni);
    root.write(QStringLiteral("C:\\Dados\\Relacao_Email.txt"),
               "Nome da Conta: = posto\r\nSenha: = \r\nE-Mail Remetente: = a@b\r\nE-Mail Destinatario (01): = c@d\r\n");
    gString = QStringLiteral("0") + relatorio() + QStringLiteral("|@|Caixa|@|");
    frm_preview p;
    ScreenDriver d(&p);
    // The shown file vanishes while the preview is open, so the e-mail step has to notice it at
    // the click, not at opening.
    QFile::remove(p.arquivoMostrado());
    kvt::paths::setCurrentDir(QStringLiteral("C:\\Dados\\"));
    // Emptied after the form is built, so finding "\\Dados\\" in it later proves that the e-mail
    // step read the settings file again, even though the mail was stopped.
    gDiretorioBD.clear();
    ui.expectMessage(QStringLiteral("Arquivo Inexistente"));
    d.click(QStringLiteral("cmd_enviar_email"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade"));
    EXPECT_EQ(gDiretorioBD, QStringLiteral("\\Dados\\"));   // the installation's folders read again
    d.click(QStringLiteral("cmd_sair"));
    // There is no row 8: the missing file stops the step before it is recorded.
    EXPECT_EQ(auditoria(), (QList<QPair<int, QString>>{{1, QString()}, {11, QString()}}));
}

}  // namespace

namespace {

// A listing of many pages opens with its beginning and its first page; the rest of the text
// follows, and a search reaches its last line.
TEST_F(Preview, ALongListingOpensAtOnceAndFindReachesItsEnd)
{
    const QString nome = CriaArquivoImpressao();
    for (int pagina = 1; pagina <= 150; ++pagina) {
        // The break goes between pages, not before the first, so 149 breaks give 150 pages.
        if (pagina > 1) GravaLinhaImpressao(QStringLiteral("@@Printer.NewPage"));
        GravaLinhaImpressao(QStringLiteral("@@Printer.FontName = Draft 10cpi"));
        for (int l = 1; l <= 50; ++l) GravaLinhaImpressao(QStringLiteral("@Printer.Print PAGINA %1 LINHA %2").arg(pagina).arg(l));
    }
    GravaLinhaImpressao(QStringLiteral("@Printer.Print ULTIMA LINHA"));
    GravaLinhaImpressao(QStringLiteral("@@Printer.EndDoc"));
    FechaArquivoImpressao();
    gString = QStringLiteral("0") + nome + QStringLiteral("|@|Longo|@|");
    frm_preview p;
    EXPECT_EQ(p.paginas(), 150);
    EXPECT_TRUE(p.rtf_texto->toPlainText().startsWith(QStringLiteral("PAGINA 1 LINHA 1\n")));
    // The page count is complete as soon as the form is built, but the text is not. Code that
    // needs the whole text cannot rely on the view right after construction.
    EXPECT_FALSE(p.rtf_texto->toPlainText().contains(QStringLiteral("ULTIMA LINHA")));   // still to come
    ScreenDriver d(&p);
    ui.expectModal(QStringLiteral("localizar"), [](QDialog* caixa) {
        ScreenDriver(caixa).replace(QStringLiteral("txt_localizar"), QStringLiteral("ULTIMA")).enter();
    });
    // The search has to bring in the remaining text before it can report a miss, otherwise this
    // last line would not be found.
    d.key(Qt::Key_F5);
    EXPECT_EQ(p.rtf_texto->textCursor().selectedText(), QStringLiteral("ULTIMA"));
    // 150 x 50 printed lines, 149 page-break lines and the final line: 7500 + 149 + 1 = 7650 = 150
    // x 51.
    EXPECT_EQ(p.rtf_texto->document()->blockCount(), 150 * 51);   // every line, a blank at each page start
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
