// The payables reports played as the clerk runs them: the special listing drawn on the printer and
// its group summary, the three reports of the report layer, the settlement listing and the
// conference print scripts, through the screen driver, the printer choice and the preview.

#include "pagar_fixture.h"

#include "payables/grafico_despesa.h"
#include "payables/relatorio_banco.h"
#include "payables/relatorio_pagar_grafico.h"
#include "payables/relatorio_pagar_texto.h"
#include "payables/relatorios_pagar.h"
#include "platform/printer.h"
#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"
#include "records/cEmpresa.h"
#include "records/cGrupoEmpresa.h"
#include "records/cMovimentoBancario.h"
#include "records/cPortadorFinanceiro.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/livros.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace kvt::payables;
using kvt::print::PrintOperation;
using kvt::test::ScreenDriver;

// Fixture of the report tests. PagarTest brings the database and the registers, RespostasRelatorio
// the prepared answers to the printer choice and the preview. A test queues aceitaImpressora and,
// where a preview is due, esperaPreview before it presses the key, because the answers must be
// waiting when the screen asks; afterwards it checks titulo, roteiro or paginas.
class RelatoriosPagar : public kvt::test::PagarTest, protected kvt::test::RespostasRelatorio {
protected:
    // PagarTest stands first in the base list, so it is constructed before RespostasRelatorio is
    // handed ui. Bases are built in the order of that list, not in the order of the initializers.
    RelatoriosPagar() : RespostasRelatorio(ui) {}

    void SetUp() override
    {
        // The base goes first because it resets the globals; the names and the settings path given
        // below would be lost the other way round.
        PagarTest::SetUp();
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gCidadeEmpresa = QStringLiteral("GOIANIA   ");
        registraRelatoriosPagar();
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        // Place 2 joins place 1 of the base fixture. Place 9 is left unregistered on purpose of
        // the tests that need a payable or settlement whose place is missing.
        cLocalCobranca l;
        l.Codigo = 2;
        l.Nome = QStringLiteral("CARTEIRA");
        ASSERT_TRUE(l.Incluir());
        // Company 13 is there for the conference, which stops at 12. The test of the seventeenth
        // company adds the codes that are not in this list, so a code added here must be taken out
        // there.
        for (int e : {1, 2, 3, 5, 13}) empresa(e);
    }
    void TearDown() override
    {
        // Undoes registraRelatoriosPagar, so the next test's SetUp registers its reports into an
        // empty registry. The base is torn down last, the reverse of SetUp.
        kvt::shell::EsvaziaRegistroRelatorios();
        PagarTest::TearDown();
    }

    void empresa(int codigo)
    {
        cEmpresa e;
        e.Codigo = codigo;
        e.Nome = QStringLiteral("POSTO %1").arg(codigo);
        ASSERT_TRUE(e.Incluir());
    }
    // Writes one member of a group, not a whole group: a group of three companies takes three
    // calls with the same code and name, each with its own company and short name.
    void grupo(int codigo, const char* nome, int empresa, const char* abreviado)
    {
        cGrupoEmpresa g;
        g.Codigo = codigo;
        g.Nome = QString::fromUtf8(nome);
        g.Empresa = empresa;
        g.NomeAbreviado = QString::fromUtf8(abreviado);
        ASSERT_TRUE(g.Incluir());
    }
    // A payable row as the entry screen leaves it, posted.
    void pagar(int empresa, int registro, const char* fornecedor, QDate vencimento, const char* valor, int local = 1,
               int conta = 5, QDate digitacao = QDate(2024, 6, 3), int codigoFornecedor = 20)
    {
        // Unlike lanca, this fills the record and includes it directly, without GravaContaPagar.
        // That is how tests get rows with place 9 or account 44, neither of them registered. The
        // supplier code stays 20 whatever name is passed, unless the last argument changes it.
        cContasPagar c;
        c.Empresa = empresa;
        c.Registro = registro;
        c.CodigoFornecedor = codigoFornecedor;
        c.NomeFornecedor = QString::fromUtf8(fornecedor);
        c.DataEmissao = vencimento.addDays(-10);
        c.DataVencimento = vencimento;
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        // Document and complement are made from the register number, so a test can find one row in
        // the output: register 51 prints as NF51.
        c.NumeroDocumento = QStringLiteral("NF%1").arg(registro);
        c.LocalCobranca = local;
        c.Conta = conta;
        c.Complemento = QStringLiteral("PARCELA %1").arg(registro);
        c.DataDigitacao = digitacao;
        ASSERT_TRUE(c.Incluir());
        // Follows Incluir because it works on rows the database already holds, over the same
        // connection.
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    void baixa(int empresa, int registro, const char* fornecedor, QDate pagamento, const char* valor, int tipo = 1,
               int local = 1)
    {
        // A settlement paid in full: the amount paid equals the value, with issue 20 days and due
        // date 2 days before the payment. Supplier 20 and account 5 are fixed, so a test that
        // needs another account changes the row afterwards by SQL. The tipo argument is kept in
        // Origem, which the settlement listing filters by kind.
        cBaixaPagar b;
        b.Empresa = empresa;
        b.Registro = registro;
        b.CodigoFornecedor = 20;
        b.NomeFornecedor = QString::fromUtf8(fornecedor);
        b.DataEmissao = pagamento.addDays(-20);
        b.DataVencimento = pagamento.addDays(-2);
        b.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        b.ValorPagamento = b.Valor;
        b.NumeroDocumento = QStringLiteral("D%1").arg(registro);
        b.LocalCobranca = local;
        b.CodigoConta = 5;
        b.Complemento = QStringLiteral("PAGTO %1").arg(registro);
        b.DataPagamento = pagamento;
        b.Origem = tipo;
        ASSERT_TRUE(b.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }

    // The drawn listing printed to a PDF file; answers the printer's operation log.
    std::vector<PrintOperation> imprimeNoPdf(ScreenDriver& d, QWidget* tela)
    {
        // Both answers are queued before F6 is pressed. Each call names the same lista.pdf in the
        // test's own folder, as the tests that use this helper check the operation log and not the
        // file.
        aceitaImpressora();
        ui.expectFile(saida.filePath(QStringLiteral("lista.pdf")));
        d.key(Qt::Key_F6);
        // This driver is created and dropped in one statement, so what counts is the work of its
        // constructor and destructor on the screen, not the object. It stands between the key and
        // the reading of the log.
        ScreenDriver{tela};
        return Printer().operations();
    }
    // Copies the operations of one kind and keeps their drawing order, so size() of the answer
    // counts page breaks or pictures.
    static std::vector<PrintOperation> de(const std::vector<PrintOperation>& ops, PrintOperation::Kind k)
    {
        std::vector<PrintOperation> r;
        for (const auto& op : ops)
            if (op.kind == k) r.push_back(op);
        return r;
    }
    // Finds the first text equal to t as a whole: "10,00" does not match "110,00". Page 0 means
    // any page. The answer points into ops, so it dies when that vector is reassigned, and a
    // caller that prints again must look its texts up again. With a temporary vector it may only
    // be tested for null within the same statement.
    static const PrintOperation* texto(const std::vector<PrintOperation>& ops, const QString& t, int pagina = 0)
    {
        for (const auto& op : ops)
            if (op.kind == PrintOperation::Kind::Text && op.text == t && (pagina == 0 || op.page == pagina)) return &op;
        return nullptr;
    }

    // Holds the printed PDF files; QTemporaryDir deletes the folder when the fixture object of the
    // test is destroyed.
    QTemporaryDir saida;
};

TEST_F(RelatoriosPagar, EarliestDueDateAndTheMembersOfAGroup)
{
    cContasPagar cp;
    // Without any payable the search answers the date it was given as second argument. Once there
    // are rows, it answers the earliest due date of the company asked for: 20/05/2024 below, and
    // not company 2's 02/01/2024.
    EXPECT_EQ(cp.BuscaPrimeiroVencimento(1, gDataDef), gDataDef);
    pagar(1, 1, "A", QDate(2024, 7, 2), "10.00");
    pagar(1, 2, "A", QDate(2024, 5, 20), "10.00");
    pagar(2, 3, "A", QDate(2024, 1, 2), "10.00");
    EXPECT_EQ(cp.BuscaPrimeiroVencimento(1, gDataDef), QDate(2024, 5, 20));

    // The members are included as 3 and then 1, yet the walk below must give CENTRO before RIO, so
    // it does not follow the order of inclusion.
    grupo(1, "REDE KAVETRA", 3, "RIO");
    grupo(1, "REDE KAVETRA", 1, "CENTRO");
    grupo(2, "OUTRA REDE", 2, "BR");
    cGrupoEmpresa g;
    ASSERT_TRUE(g.LocalizarEmpresa(3));
    EXPECT_EQ(g.Codigo, 1);
    EXPECT_EQ(g.Nome, QStringLiteral("REDE KAVETRA"));
    QStringList membros;
    // LocalizarPrimeiro and LocalizarProximo load each member into g itself, so the short name
    // must be taken before the next step. The walk ends when no further member is found.
    for (bool ok = g.LocalizarPrimeiro(1); ok; ok = g.LocalizarProximo(1)) membros << g.NomeAbreviado;
    EXPECT_EQ(membros, (QStringList{QStringLiteral("CENTRO"), QStringLiteral("RIO")}));
    // The pair is group, then company. Group 2 holds company 2 alone, so company 1 is refused
    // there although it belongs to group 1; company 9 is in no group.
    EXPECT_TRUE(g.LocalizarCodigo(2, 2));
    EXPECT_FALSE(g.LocalizarCodigo(2, 1));
    EXPECT_FALSE(g.LocalizarEmpresa(9));
}

// ---------------------------------------------------------------------------------------------
// The special listing

TEST_F(RelatoriosPagar, SpecialListingFiftyRowsFillAPageAndTheFiftyFirstStartsTheNext)
{
    // The remainder spreads the due dates from 01/06 to 20/06; rows 20 and 40 fall on 01/06, which
    // becomes the screen's default start. The sum is 50 x 100,00 = 5.000,00.
    for (int i = 1; i <= 50; ++i) pagar(1, i, "COMPANHIA DE ENERGIA", QDate(2024, 6, 1).addDays(i % 20), "100.00");
    pagar(2, 99, "OUTRA EMPRESA", QDate(2024, 6, 10), "5000.00");   // another company's, never listed
    lst_contas_pagar2 t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("01/06/2024"));   // the earliest open due date
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("13/09/2024"));   // 90 days on
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    EXPECT_FALSE(t.cmd_visualizar->isVisible());

    auto ops = imprimeNoPdf(d, &t);
    // Fifty rows must fit without any page break, which pins the limit from below; the 51st row
    // further down pins it from above.
    EXPECT_TRUE(de(ops, PrintOperation::Kind::NewPage).empty());
    // Frame bottom 0.5 cm under the 50th row (top 24.22), the total box to 25.52.
    auto linhas = de(ops, PrintOperation::Kind::Line);
    // Looks for a line by both its ends. Positions are sums of doubles, so they are compared
    // within a millionth of a centimetre and not for equality.
    auto tem = [&](double x1, double y1, double x2, double y2) {
        for (const auto& l : linhas)
            if (std::abs(l.x - x1) < 1e-6 && std::abs(l.y - y1) < 1e-6 && std::abs(l.x2 - x2) < 1e-6 &&
                std::abs(l.y2 - y2) < 1e-6)
                return true;
        return false;
    };
    // The first row stands at 4.62 and rows are 0.4 apart, so the 50th is at 4.62 + 49 x 0.4 =
    // 24.22. The frame closes at 24.22 + 0.5 = 24.72, the total box 0.8 lower at 25.52, and the
    // total's text starts 0.2 inside the box, at 24.92.
    EXPECT_TRUE(tem(0, 24.72, 20, 24.72));
    EXPECT_TRUE(tem(0, 25.52, 20, 25.52));
    EXPECT_TRUE(tem(5, 24.72, 5, 25.52));
    const auto* total = texto(ops, QStringLiteral("5.000,00"));
    ASSERT_TRUE(total);
    EXPECT_NEAR(total->y, 24.92, 1e-6);
    EXPECT_TRUE(total->bold);
    // The caption ends before the total starts, however wide the total is drawn.
    const auto* rotulo = texto(ops, QStringLiteral("Total.:"));
    ASSERT_TRUE(rotulo);
    {
        // Measures the caption apart from the print job, in the font the log recorded for it. The
        // scale must be centimetres before TextWidth is asked, because the result is added to an x
        // in centimetres; bold is set because bold letters may be wider.
        auto medida = kvt::print::Printer::forScreen();
        medida->setScaleMode(kvt::print::vbCentimeters);
        medida->setFontName(rotulo->fontName);
        medida->setFontSize(rotulo->fontSize);
        medida->setFontBold(true);
        EXPECT_LE(rotulo->x + medida->TextWidth(QStringLiteral("Total.:")), total->x);
    }
    EXPECT_TRUE(texto(ops, QStringLiteral("Página,   001")));
    // One picture to a page: one here, two after the 51st row has opened page 2.
    EXPECT_EQ(de(ops, PrintOperation::Kind::Picture).size(), 1u);

    // A 51st payable whose place is missing from the register still counts: it starts page 2,
    // blank in the place column, and the total box follows page 2's frame only.
    pagar(1, 51, "COMPANHIA DE ENERGIA", QDate(2024, 6, 30), "0.50", 9);
    ops = imprimeNoPdf(d, &t);
    ASSERT_EQ(de(ops, PrintOperation::Kind::NewPage).size(), 1u);
    EXPECT_TRUE(texto(ops, QStringLiteral("Página,   002"), 2));
    // Register 51 is due on 30/06, later than the 20/06 that ends the other rows, and comes out
    // last. As the first row of page 2 it stands at 4.62, where the first row of page 1 stood.
    const auto* ultimo = texto(ops, QStringLiteral("NF51"), 2);
    ASSERT_TRUE(ultimo);
    EXPECT_NEAR(ultimo->y, 4.62, 1e-6);
    // Looked up again because ops was replaced by the second print and the old pointer is no
    // longer valid. The new total is 5.000,00 + 0,50.
    total = texto(ops, QStringLiteral("5.000,50"), 2);
    ASSERT_TRUE(total);
    // This comes to 5.32, the same rule as on page 1: the last row at 4.62, plus 0.5 to the
    // frame's bottom, plus 0.2 inside the box.
    EXPECT_NEAR(total->y, 0.4 * 0.3 + 5 + 0.2, 1e-6);
    EXPECT_EQ(de(ops, PrintOperation::Kind::Picture).size(), 2u);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));

    // Nothing due in the range: nothing printed, nothing said.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01012030")).replace(QStringLiteral("msk_data_f"), QStringLiteral("01012030"));
    // Only the printer choice is answered. No file name or message is queued, since the run is
    // expected to end without asking for either.
    aceitaImpressora();
    d.key(Qt::Key_F6);
    ScreenDriver{&t};
    // No printer choice is queued here: 01/01/2029 lies before the start of 01/01/2030, and the
    // range is refused before the choice comes up.
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("01012029")).key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
    // What is typed next replaces the refused date.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->selectedText(), QStringLiteral("01/01/2029"));
}

TEST_F(RelatoriosPagar, GroupSummaryOfThreeStationsWithBlankColumnsAndTotalsThatAgree)
{
    // The screen belongs to company 1, and the summary takes in the whole group that company is a
    // member of. Company 5 is in no group, so its 999,00 must not show up in any column.
    grupo(7, "REDE KAVETRA", 1, "CENTRO");
    grupo(7, "REDE KAVETRA", 2, "RODOVIA");
    grupo(7, "REDE KAVETRA", 3, "LAGO");
    pagar(1, 1, "A", QDate(2024, 6, 20), "100.00", 1);
    pagar(2, 2, "A", QDate(2024, 6, 20), "50.00", 2);
    pagar(3, 3, "A", QDate(2024, 6, 20), "25.00", 1);
    pagar(3, 4, "A", QDate(2024, 6, 22), "7.00", 9);     // a place missing from the register
    pagar(5, 5, "A", QDate(2024, 6, 20), "999.00", 1);   // outside the group
    pagar(1, 6, "A", QDate(2024, 8, 1), "999.00", 1);    // outside the range
    lst_contas_pagar2 t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("15062024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    d.choose(QStringLiteral("cboLocalizacaoCobranca"), QStringLiteral("CARTEIRA"));   // not applied to the summary
    // This box turns the same F6 from the listing into the group summary.
    d.click(QStringLiteral("chk_rodape"));
    const auto ops = imprimeNoPdf(d, &t);
    QStringList textos;
    for (const auto& op : ops)
        if (op.kind == PrintOperation::Kind::Text) textos << op.text;
    EXPECT_TRUE(textos.contains(QStringLiteral("REDE KAVETRA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Resumo do Contas à Pagar")));
    for (const char* nome : {"CENTRO", "RODOVIA", "LAGO", "Venc.", "Total", "TOTAL", "20/06/2024", "22/06/2024"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(nome))) << nome;
    // The rows, read as their texts in order: place rows, the day row; then the period part.
    QStringList linhas;
    // Rebuilds the printed rows from single texts: a new height opens a row, and the same height
    // adds to the current one after a bar. Starting at -1 makes the first text open a row, so
    // linhas is not empty when back() is called. It relies on each row being drawn from left to
    // right before the next.
    double y = -1;
    for (const auto& op : ops) {
        // Texts above 4.5 cm belong to the heading and the column titles and are passed over.
        if (op.kind != PrintOperation::Kind::Text || op.y < 4.5) continue;
        if (std::abs(op.y - y) > 1e-6) linhas << QString();
        y = op.y;
        linhas.back() += (linhas.back().isEmpty() ? QString() : QStringLiteral("|")) + op.text;
    }
    // The summary has eleven company columns. Three are taken by the group, and these are the
    // other eight, printed as zeros and not left blank.
    const QString zeros = QStringLiteral("|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00");
    // Place names are cut to seven letters, and the missing place 9 prints no label, so its rows
    // begin with an amount. The totals agree both ways: the first day gives 125,00 + 50,00 =
    // 175,00, the third company 25,00 + 7,00 = 32,00, and the period 175,00 + 7,00 = 182,00 =
    // 100,00 + 50,00 + 32,00. CARTEIRA was chosen on the screen, yet BANCO D is still listed.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("BANCO D|100,00|0,00|25,00") + zeros + QStringLiteral("|125,00"),
                                   QStringLiteral("CARTEIR|0,00|50,00|0,00") + zeros + QStringLiteral("|50,00"),
                                   QStringLiteral("20/06/2024|100,00|50,00|25,00") + zeros + QStringLiteral("|175,00"),
                                   QStringLiteral("0,00|0,00|7,00") + zeros + QStringLiteral("|7,00"),
                                   QStringLiteral("22/06/2024|0,00|0,00|7,00") + zeros + QStringLiteral("|7,00"),
                                   QStringLiteral("BANCO D|100,00|0,00|25,00") + zeros + QStringLiteral("|125,00"),
                                   QStringLiteral("CARTEIR|0,00|50,00|0,00") + zeros + QStringLiteral("|50,00"),
                                   QStringLiteral("0,00|0,00|7,00") + zeros + QStringLiteral("|7,00"),
                                   QStringLiteral("TOTAL|100,00|50,00|32,00") + zeros + QStringLiteral("|182,00")}))
        << linhas.join(u'\n').toStdString();

    // Nothing matches: one page with the header and a TOTAL row of zeros.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01012030")).replace(QStringLiteral("msk_data_f"), QStringLiteral("02012030"));
    const auto vazio = imprimeNoPdf(d, &t);
    EXPECT_TRUE(de(vazio, PrintOperation::Kind::NewPage).empty());
    EXPECT_TRUE(texto(vazio, QStringLiteral("TOTAL")));
    int valores = 0;
    for (const auto& op : vazio)
        if (op.kind == PrintOperation::Kind::Text && op.y > 4.5) {
            ++valores;
            if (op.text != u"TOTAL") {
                EXPECT_EQ(op.text, QStringLiteral("0,00"));
            }
        }
    // The word TOTAL, eleven company columns and the row's own total make 13 texts; a place or day
    // row would raise the count.
    EXPECT_EQ(valores, 13);
}

TEST_F(RelatoriosPagar, GroupSummaryNamesTheMembersBeyondTheEleventhColumn)
{
    // The bytes behind constData() belong to a temporary that lives until the call ends, which is
    // long enough because grupo copies them into a QString. Storing the pointer for later use
    // would leave it dangling.
    for (int e = 1; e <= 13; ++e) grupo(1, "GRANDE REDE", e, QStringLiteral("P%1").arg(e).toLatin1().constData());
    pagar(12, 1, "A", QDate(2024, 6, 20), "10.00");
    pagar(1, 2, "A", QDate(2024, 6, 20), "1.00");
    lst_contas_pagar2 t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("15062024")).click(QStringLiteral("chk_rodape"));
    aceitaImpressora();
    // Members 12 and 13 have no column among the eleven, and the clerk is told which ones they are
    // by code and short name.
    ui.expectMessage(QStringLiteral("ficam fora dele: 12 - P12, 13 - P13."));
    ui.expectFile(saida.filePath(QStringLiteral("resumo.pdf")));
    d.key(Qt::Key_F6);
    EXPECT_TRUE(texto(Printer().operations(), QStringLiteral("P11")));
    EXPECT_TRUE(texto(Printer().operations(), QStringLiteral("1,00")));
    // Member 12's 10,00 is due inside the range but must not be printed, while P11 still has its
    // column and member 1's 1,00 is printed.
    EXPECT_FALSE(texto(Printer().operations(), QStringLiteral("10,00")));
}

// The summary's landscape Letter sheet is its own: the listing or any report that prints next on
// the shared printer gets the paper and orientation it had.
TEST_F(RelatoriosPagar, GroupSummaryGivesTheSharedPrinterBackItsPaperAndOrientation)
{
    grupo(7, "REDE KAVETRA", 1, "CENTRO");
    pagar(1, 1, "A", QDate(2024, 6, 20), "100.00");
    lst_contas_pagar2 t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("15062024")).click(QStringLiteral("chk_rodape"));
    imprimeNoPdf(d, &t);
    // Read from the shared printer after the summary has been printed. Both properties are checked
    // because the summary changes both.
    EXPECT_EQ(Printer().Orientation(), kvt::print::vbPRORPortrait);
    EXPECT_EQ(Printer().PaperSize(), kvt::print::vbPRPSA4);
}

// ---------------------------------------------------------------------------------------------
// The report layer's three

TEST_F(RelatoriosPagar, PayablesByDueDateOfTheCompanyFromItsScreen)
{
    pagar(1, 1, "COMPANHIA DE ENERGIA", QDate(2024, 6, 20), "120.00", 1, 5);
    // The typing date is passed only to reach the last argument, supplier 10. Code and name must
    // belong together here, since this supplier is chosen by name further down.
    pagar(1, 2, "DISTRIBUIDORA PETRO SUL", QDate(2024, 6, 20), "18450.00", 2, 1, QDate(2024, 6, 3), 10);
    pagar(1, 3, "COMPANHIA DE ENERGIA", QDate(2024, 6, 25), "80.10", 9, 44);   // place and account missing
    pagar(2, 4, "COMPANHIA DE ENERGIA", QDate(2024, 6, 21), "999.00");
    lst_contas_pagar t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // The screen starts at the earliest due date of company 1 and ends 30 days after the working
    // date: 15/06 + 30 = 15/07.
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("20/06/2024"));
    EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("15/07/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
    // Two keys, because one more field stands between the end date and the supplier.
    d.enter().enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_fornecedor"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Relação de Contas à Pagar"));
    // Compares the whole print script with the stored text, so a change of any column, total or
    // heading shows up here, and the stored file has to change with an intended one.
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("contas_pagar_vencimento.txt"), roteiro));

    // One supplier; an end before the start is refused.
    ui.expectMessage(QStringLiteral("Data final deve ser maior ou igual a 20/06/2024."));
    // Only the message is queued: 19/06 is before the start of 20/06 and the run stops there. The
    // message names the start date, so it depends on the first row's due date.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("19062024")).key(Qt::Key_F9);
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15072024")).choose(QStringLiteral("cbo_fornecedor"),
                                                                               QStringLiteral("DISTRIBUIDORA PETRO SUL"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    // The chosen supplier has one payable, of 18.450,00; the 120,00 belongs to the other one and
    // must be gone.
    EXPECT_TRUE(roteiro.contains("18.450,00"));
    EXPECT_FALSE(roteiro.contains("120,00"));
    EXPECT_TRUE(roteiro.contains("ESTOQUE DE MERCADORIAS")) << "the account's name whole";

    // Printed, on the page printer whatever the choice took it for: in Courier New's
    // metric-compatible face, each line clear of the next.
    const QString pdf = saida.filePath(QStringLiteral("contas.pdf"));
    // F6 takes the same way as F9 through the choice and the preview, and then asks for the file
    // to print to.
    aceitaImpressora();
    esperaPreview();
    ui.expectFile(pdf);
    d.key(Qt::Key_F6);
    ScreenDriver{&t};
    const QStringList fontes = kvt::test::FontesDoPdf(pdf);
    // An empty list would let the loop below pass without having checked any font.
    EXPECT_FALSE(fontes.isEmpty());
    // Only the beginning of the name is compared, which leaves room for a style after it.
    for (const QString& f : fontes) EXPECT_TRUE(f.startsWith(QStringLiteral("LiberationMono"))) << f.toStdString();
    EXPECT_EQ(kvt::test::LinhasQueSeTocamNoPdf(pdf), QStringList());
}

TEST_F(RelatoriosPagar, EveryCompanysPayablesAndSettlementsBySupplier)
{
    // The heading takes the group's name from the settings file, not from the group register: this
    // test includes no group.
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), QStringLiteral("REDE KAVETRA"), gArquivoIni);
    pagar(1, 1, "COMPANHIA DE ENERGIA", QDate(2024, 6, 20), "120.00");
    pagar(2, 2, "COMPANHIA DE ENERGIA", QDate(2024, 6, 21), "60.00", 9);
    pagar(2, 3, "AGUA LIMPA", QDate(2024, 6, 22), "33.30");
    baixa(1, 7, "COMPANHIA DE ENERGIA", QDate(2024, 6, 10), "10.00");
    baixa(2, 8, "COMPANHIA DE ENERGIA", QDate(2024, 6, 11), "20.00", 2, 9);
    baixa(3, 9, "AGUA LIMPA", QDate(2024, 6, 12), "30.00", 3);
    baixa(3, 10, "AGUA LIMPA", QDate(2024, 4, 12), "99.00", 3);   // before the range
    {
        // Each screen lives in its own block, so the first is destroyed before the second is
        // opened.
        lst_contas_a_pagar_fornecedor t;
        ScreenDriver d(&t);
        kvt::test::expectAllHandlersWired(&t);
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
        EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("contas_pagar_fornecedor.txt"), roteiro));
    }
    {
        lst_baixa_contas_a_pagar_fornecedor t;
        ScreenDriver d(&t);
        // The settlements look back: from 30 days before the working date, 15/06 - 30 = 16/05, up
        // to that date. The settlement of 12/04 therefore stays out here, but counts in the
        // year-long range further down.
        EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("16/05/2024"));
        EXPECT_EQ(t.msk_data_f->text(), QStringLiteral("15/06/2024"));
        aceitaImpressora();
        esperaPreview();
        db->resetStatementCount();
        d.key(Qt::Key_F9);
        EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("baixas_fornecedor.txt"), roteiro));
    }
    // Without a group name in the settings the heading says GRUPO X.
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), QString(), gArquivoIni);
    EXPECT_EQ(NomeGrupoEmpresas(), QStringLiteral("GRUPO X"));
    // One query of its rows, whatever the groups.
    kvt::shell::PedidoRelatorio p;
    p.arquivo = QStringLiteral("SQL_lst_baixa_contas_a_pagar_fornecedor.rpt");
    p.selecao = {{QStringLiteral("data_inicial"), QDate(2024, 1, 1)}, {QStringLiteral("data_final"), QDate(2024, 12, 31)}};
    kvt::shell::RelatorioMontado m;
    QString erro;
    // The count is reset directly before the build; otherwise the statements of the inclusions
    // above would be in it.
    db->resetStatementCount();
    ASSERT_TRUE(kvt::shell::MontaRelatorio(p, m, &erro)) << erro.toStdString();
    // One statement serves four settlements spread over three companies and two supplier names, so
    // the cost does not grow with the groups.
    EXPECT_EQ(db->statementCount(), 1);
    EXPECT_EQ(m.registros, 4);
}

// ---------------------------------------------------------------------------------------------
// The settlement listing and the conference

TEST_F(RelatoriosPagar, SettlementListingOfTheCompanyOrOfEveryCompany)
{
    baixa(1, 1, "COMPANHIA DE ENERGIA", QDate(2024, 6, 10), "120.00", 1);
    baixa(1, 2, "AGUA LIMPA", QDate(2024, 6, 10), "30.00", 2, 9);   // place missing: listed blank
    baixa(2, 3, "AGUA LIMPA", QDate(2024, 6, 11), "44.00", 4);
    lst_baixa_pagar t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    d.replace(QStringLiteral("msk_data"), QStringLiteral("15062024"))
        .replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"))
        .replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    aceitaImpressora();
    esperaPreview();
    db->resetStatementCount();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    // Taken for company 1 alone and kept to compare with the run over every company, which lists
    // more rows.
    const int comandos = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Baixa de Vencimentos"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("baixa_pagar.txt"), roteiro));

    d.click(QStringLiteral("chkUnificaEmpresa"));
    aceitaImpressora();
    esperaPreview();
    db->resetStatementCount();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(db->statementCount(), comandos);   // one query, however many rows
    // 120,00 + 30,00 + 44,00 = 194,00; the last amount is company 2's and comes in only with the
    // box ticked.
    EXPECT_TRUE(roteiro.contains("194,00"));
    EXPECT_TRUE(roteiro.contains("| 2 |"));

    // One kind of settlement with nothing in the range.
    d.choose(QStringLiteral("cbo_tipo_despesa"), QStringLiteral("Falta de Caixa"));
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe baixa de vencimento no período informado!"));
    d.key(Qt::Key_F9);
}

TEST_F(RelatoriosPagar, SettlementListingThe61stLineStartsPage2)
{
    // Sixty lines fill page 1, so 61 settlements are the fewest that show the break.
    for (int i = 1; i <= 61; ++i) baixa(1, i, "COMPANHIA DE ENERGIA", QDate(2024, 6, 1), "1.00");
    lst_baixa_pagar t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QStringList linhas = QString::fromLatin1(roteiro).split(QStringLiteral("\r\n"));
    // indexOf compares whole lines and answers -1 when there is no break. The assertion stops the
    // test then, before quebra - 1 is used as an index.
    const int quebra = int(linhas.indexOf(QStringLiteral("@@Printer.NewPage")));
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(linhas.count(QStringLiteral("@@Printer.NewPage")), 1);
    // The page's foot is the last thing printed before the break.
    EXPECT_TRUE(linhas[quebra - 1].contains(QStringLiteral(" Varneto Tecnologia ")));
    int antes = 0;
    // Detail lines are told from headings and borders by the complement that baixa writes, "PAGTO
    // " and the number.
    for (int i = 0; i < quebra; ++i)
        if (linhas[i].contains(QStringLiteral("|PAGTO "))) ++antes;
    EXPECT_EQ(antes, 60);
    EXPECT_EQ(paginas, 2);
}

TEST_F(RelatoriosPagar, ConferenceLeavesOutTheSettingsCompaniesAndThoseAbove12)
{
    // The range of this report goes by typing date: the rows typed on 03/06 and 04/06 fall within
    // 01/06 to 08/06, the one typed on 09/06 does not. The due dates are all later than 08/06, so
    // a selection by due date would find nothing.
    pagar(1, 1, "COMPANHIA DE ENERGIA", QDate(2024, 6, 20), "120.00", 1, 5, QDate(2024, 6, 3));
    pagar(1, 2, "AGUA LIMPA", QDate(2024, 6, 21), "30.00", 1, 44, QDate(2024, 6, 4));   // account missing
    pagar(2, 3, "COMPANHIA DE ENERGIA", QDate(2024, 6, 22), "45.00", 1, 5, QDate(2024, 6, 3));
    pagar(3, 4, "AGUA LIMPA", QDate(2024, 6, 22), "0.00", 1, 5, QDate(2024, 6, 3));   // sums to zero: no total line
    pagar(5, 5, "COMPANHIA DE ENERGIA", QDate(2024, 6, 22), "500.00", 1, 5, QDate(2024, 6, 3));
    pagar(13, 6, "COMPANHIA DE ENERGIA", QDate(2024, 6, 22), "700.00", 1, 5, QDate(2024, 6, 3));
    pagar(1, 7, "FORA DO PERIODO", QDate(2024, 6, 22), "900.00", 1, 5, QDate(2024, 6, 9));
    emissao_conta_pagar_conferencia t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("15/06/2024"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("15062024"))
        .replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"))
        .replace(QStringLiteral("msk_data_f"), QStringLiteral("08062024"));
    aceitaImpressora();
    esperaPreview();
    db->resetStatementCount();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    const int comandos = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Contas à Pagar (Conferência)"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("conferencia.txt"), roteiro));

    // Company 5 comes in once the setting leaves it in; nothing in the range is told.
    GravaIni(QStringLiteral("CONTAS A PAGAR"), QStringLiteral("EmpresasForaConferencia"), QStringLiteral("3"), gArquivoIni);
    aceitaImpressora();
    esperaPreview();
    db->resetStatementCount();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(db->statementCount(), comandos);   // one query of every company's rows, however many

    EXPECT_TRUE(roteiro.contains("500,00"));
    EXPECT_FALSE(roteiro.contains("700,00"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01012030")).replace(QStringLiteral("msk_data_f"), QStringLiteral("01012030"));
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe movimento no período informado!"));
    d.key(Qt::Key_F9);
    // The title is read from the messages already shown, since the expectation above names only
    // the text.
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Mensagem do Sistema"));
}

TEST_F(RelatoriosPagar, ConferenceThe65thLineStartsPage2AndCompanyTotalsNeverDo)
{
    // Company 1 fills the 64 detail lines of page 1 exactly. Its total must still be printed there
    // without counting as a line, and company 2's single row, the 65th, must open page 2.
    for (int i = 1; i <= 64; ++i) pagar(1, i, "COMPANHIA DE ENERGIA", QDate(2024, 6, 20), "1.00");
    pagar(2, 65, "COMPANHIA DE ENERGIA", QDate(2024, 6, 20), "2.00");
    emissao_conta_pagar_conferencia t;
    ScreenDriver d(&t);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QStringList linhas = QString::fromLatin1(roteiro).split(QStringLiteral("\r\n"));
    const int quebra = int(linhas.indexOf(QStringLiteral("@@Printer.NewPage")));
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(linhas.count(QStringLiteral("@@Printer.NewPage")), 1);
    // Company 1's total follows its 64th line on page 1; company 2's line starts page 2.
    int totalEmpresa1 = -1;
    // Keeps the index of the last line that matches; -1 stays if there is none, and the check
    // after the loop refuses it.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].contains(QStringLiteral(" 1|** Total da Empresa"))) totalEmpresa1 = i;
    EXPECT_GT(totalEmpresa1, 0);
    EXPECT_LT(totalEmpresa1, quebra);
    EXPECT_TRUE(linhas[quebra - 1].contains(QStringLiteral(" Varneto Informática. ")));
    // The text from the break onwards must hold company 2's row; the company code is set to the
    // right in two places, hence the blank before the 2.
    EXPECT_TRUE(linhas.mid(quebra).join(u'\n').contains(QStringLiteral("| 2|COMPANHIA DE ENERGIA")));
}

// ---------------------------------------------------------------------------------------------
// Bank statement and chart of accounts

class ExtratoBancario : public RelatoriosPagar {
protected:
    void SetUp() override
    {
        // The whole report fixture comes first, since the bank accounts and histories below are
        // included into the database it prepares.
        RelatoriosPagar::SetUp();
        // The company is left as the record's constructor sets it, and company 1's screen offers
        // both accounts. Only the account of company 2 below names its company.
        for (const auto& [codigo, nome] : {std::pair{2, "BANCO DO BRASIL"}, std::pair{3, "CAIXA ECONOMICA"}}) {
            cPortadorFinanceiro p;
            p.Codigo = codigo;
            p.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(p.Incluir());
        }
        cPortadorFinanceiro outra;   // another company's account: never offered
        outra.Codigo = 4;
        outra.Empresa = 2;
        outra.Nome = QStringLiteral("BANCO DA OUTRA EMPRESA");
        ASSERT_TRUE(outra.Incluir());
        // Histories 1 and 2 exist and 99 does not, which the statement test uses for a movement
        // with a missing history.
        for (const auto& [codigo, nome] : {std::pair{1, "DEPOSITO"}, std::pair{2, "CHEQUE COMPENSADO"}}) {
            cHistoricoPadrao h;
            h.Codigo = codigo;
            h.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(h.Incluir());
        }
    }
    // Includes one movement of company 1. The account is a text code, and dc is stored exactly as
    // given, lower case included, so that tests can try odd letters. The number also makes the
    // texts DOC and MOV, which tell the rows apart.
    void movimento(const char* conta, QDate data, int numero, const char* valor, const char* dc, int historico)
    {
        cMovimentoBancario m;
        m.Empresa = 1;
        m.CodigoPortador = QString::fromLatin1(conta);
        m.Data = data;
        m.NumeroMovimento = numero;
        m.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        m.DebitoCredito = QString::fromLatin1(dc);
        m.NumeroDocumento = QStringLiteral("DOC%1").arg(numero);
        m.CodigoHistorico = historico;
        m.Complemento = QStringLiteral("MOV %1").arg(numero);
        ASSERT_TRUE(m.Incluir());
    }
};

TEST_F(ExtratoBancario, PreviousBalanceRunningBalanceAndTotals)
{
    // The two May rows lie before the range and make the previous balance: 1000,00 - 200,00 =
    // 800,00. The June rows then run it to 900,00, 870,00 and 865,00. The July row is after the
    // range and must not count.
    movimento("2", QDate(2024, 5, 2), 1, "1000.00", "C", 1);
    movimento("2", QDate(2024, 5, 3), 2, "200.00", "D", 2);
    movimento("2", QDate(2024, 6, 3), 3, "100.00", "C", 1);
    movimento("2", QDate(2024, 6, 4), 4, "30.00", "d", 2);   // any letter but C is a debit
    movimento("2", QDate(2024, 6, 5), 5, "5.00", "X", 99);   // history missing: listed, blank
    movimento("2", QDate(2024, 7, 1), 6, "9999.00", "C", 1);
    lst_extrato_bancario t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // The default start is the day before the working date, so the June movements need the range
    // to be typed in.
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_conta"));
    EXPECT_EQ(t.dtcbo_conta->count(), 2);
    EXPECT_EQ(t.dtcbo_conta->findText(QStringLiteral("BANCO DA OUTRA EMPRESA")), -1);
    // This account has no movement at all. Enter must tell so and keep the focus on the account
    // instead of moving on.
    d.choose(QStringLiteral("dtcbo_conta"), QStringLiteral("CAIXA ECONOMICA"));
    ui.expectMessage(QStringLiteral("Não há registros nesta conta."));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_conta"));
    d.choose(QStringLiteral("dtcbo_conta"), QStringLiteral("BANCO DO BRASIL")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024")).replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Extrato Bancário"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("extrato_bancario.txt"), roteiro));
    cMovimentoBancario m;
    // 1000 - 200 + 100 - 30 - 5 = 865. The 9999,00 is dated 01/07 itself and is not in the sum, so
    // the balance counts movements before the given date and not those on it.
    EXPECT_EQ(m.BuscaSaldoAnterior(1, QStringLiteral("2"), QDate(2024, 7, 1)), kvt::Currency(865));

    // A range without movement: nothing, and nothing said.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01012030")).replace(QStringLiteral("msk_data_f"), QStringLiteral("01012030"));
    // The printer choice is answered, but neither a preview nor a message is queued, as none is
    // expected.
    aceitaImpressora();
    d.key(Qt::Key_F9);
}

TEST_F(ExtratoBancario, Page1HoldsTheBalanceAnd56MovementsLaterPages57)
{
    // 115 movements of one day. The line of the previous balance takes one of page 1's 57 places,
    // which leaves 56 + 57 + 2.
    for (int i = 1; i <= 57 + 57 + 1; ++i) movimento("2", QDate(2024, 6, 3), i, "1.00", "C", 1);
    lst_extrato_bancario t;
    ScreenDriver d(&t);
    d.choose(QStringLiteral("dtcbo_conta"), QStringLiteral("BANCO DO BRASIL"))
        .replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"))
        .replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QStringList linhas = QString::fromLatin1(roteiro).split(QStringLiteral("\r\n"));
    // The braces make a list with one element, the count of page 1. Each page break appends a new
    // zero, and back() is the page being read.
    QList<int> porPagina{0};
    for (const QString& l : linhas) {
        if (l == u"@@Printer.NewPage") porPagina << 0;
        // History name and complement stand side by side on the line, so this text occurs on
        // movement lines and not on the balance line.
        if (l.contains(QStringLiteral("|DEPOSITO MOV "))) ++porPagina.back();
    }
    EXPECT_EQ(porPagina, (QList<int>{56, 57, 2}));
    EXPECT_TRUE(roteiro.contains("SALDO ANTERIOR"));
    EXPECT_EQ(roteiro.count("SALDO ANTERIOR"), 1);
}

TEST_F(RelatoriosPagar, ChartOfAccountsWithTheNextCodeOfEachGroup)
{
    // One row of the chart as the test lists it: the account's code and name, its short numeric
    // code, with 0 where none is wanted, and the group it belongs to.
    struct Conta {
        const char* codigo;
        const char* nome;
        int reduzida;
        int grupo;
    };
    // The codes have one to nine digits, and their length is the level: 1, 11, 111, 11101 and
    // 111010001 lead from ATIVO down to CAIXA GERAL. The short codes 12 and 1234 give the column
    // two widths to print. Groups 1 and 2 have accounts at the lowest level, group 3 has none.
    const Conta contas[] = {
        {"1", "ATIVO", 0, 1},
        {"11", "ATIVO CIRCULANTE", 0, 1},
        {"111", "DISPONIVEL", 0, 1},
        {"11101", "CAIXA", 0, 1},
        {"111010001", "CAIXA GERAL", 12, 1},
        {"111010007", "CAIXA DA PISTA", 1234, 1},
        {"11102", "BANCOS", 0, 2},
        {"111020001", "BANCO DO BRASIL", 0, 2},
        {"2", "PASSIVO", 0, 3},
        {"21", "CIRCULANTE", 0, 3},
        {"11100", "GRUPO MENOR", 0, 4},   // all its codes below the highest so far
    };
    for (const Conta& c : contas) {
        cPlanoConta p;
        p.Empresa = 1;
        p.Codigo = QString::fromLatin1(c.codigo);
        p.Nome = QString::fromLatin1(c.nome);
        p.ContaReduzida = c.reduzida;
        p.CodigoGrupo = c.grupo;
        p.TipoConta = QStringLiteral("A");
        ASSERT_TRUE(p.Incluir());
    }
    emissao_plano_conta t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Plano de Contas"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("plano_contas.txt"), roteiro));
}

// ---------------------------------------------------------------------------------------------
// The special listing for dot-matrix printers

TEST_F(RelatoriosPagar, DotMatrixSpecialListingSubtotalsAndTheTenDaySummary)
{
    // The short names are one text, with |@| between them and also after the last.
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome Abreviado das Empresas"),
             QStringLiteral("PRIMEIRO|@|SEGUNDO|@|TERCEIRO|@|"), gArquivoIni);
    grupo(1, "REDE", 1, "CENTRO");   // the group's short name wins over the setting's
    // Company 1's rows come to 100,00 + 20,00 + 3,50 + 7,00 = 130,50; with the 40,00 and 1,00 of
    // companies 2 and 13 the unified listing further down reaches 171,50.
    pagar(1, 1, "COMPANHIA DE ENERGIA", QDate(2024, 6, 17), "100.00", 1);
    pagar(1, 2, "AGUA LIMPA", QDate(2024, 6, 17), "20.00", 9);   // place missing: "***"
    pagar(1, 3, "COMPANHIA DE ENERGIA", QDate(2024, 6, 18), "3.50", 2);
    pagar(2, 4, "COMPANHIA DE ENERGIA", QDate(2024, 6, 18), "40.00", 1);
    pagar(1, 5, "COMPANHIA DE ENERGIA", QDate(2024, 6, 30), "7.00", 1);   // listed, outside the ten days
    pagar(13, 6, "COMPANHIA DE ENERGIA", QDate(2024, 6, 19), "1.00", 1);
    lst_contas_pagar_especial t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Contas à Pagar Especial"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("contas_pagar_matricial.txt"), roteiro));

    // Every company's rows with "Unifica empresas"; no payable in the ten days: the closing
    // border and no summary.
    d.click(QStringLiteral("chkUnificaEmpresa"));
    // The ten days of the summary are counted from this date and not from the start of the range.
    // From 01/07 on there is no payable, so the listing keeps its rows but the summary goes.
    d.replace(QStringLiteral("msk_data"), QStringLiteral("01072024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_TRUE(roteiro.contains("171,50"));
    EXPECT_FALSE(roteiro.contains("T O T A L"));
    // The end of the document must follow the closing border directly, so nothing of a summary may
    // stand between the two.
    EXPECT_TRUE(roteiro.contains(
        "@Printer.Print +-----------------------------------------------+---------------+-----------------------------------------------------------------------+\r\n@@Printer.EndDoc"));

    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01012030")).replace(QStringLiteral("msk_data_f"), QStringLiteral("01012030"));
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe movimento no período informado!"));
    d.key(Qt::Key_F9);
}

TEST_F(RelatoriosPagar, DotMatrixSpecialASubtotalThatWouldStartAt60MovesOn)
{
    // 60 rows on one date fill page 1; their subtotal (two counted lines) starts page 2.
    for (int i = 1; i <= 60; ++i) pagar(1, i, "COMPANHIA DE ENERGIA", QDate(2024, 6, 17), "1.00");
    lst_contas_pagar_especial t;
    ScreenDriver d(&t);
    // Only the start is changed; the 60 rows are due on 17/06, inside the range the screen
    // proposes.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QStringList linhas = QString::fromLatin1(roteiro).split(QStringLiteral("\r\n"));
    const int quebra = int(linhas.indexOf(QStringLiteral("@@Printer.NewPage")));
    ASSERT_GT(quebra, 0);
    EXPECT_EQ(linhas.count(QStringLiteral("@@Printer.NewPage")), 1);
    EXPECT_TRUE(linhas[quebra - 1].contains(QStringLiteral(" Varneto Informática. ")));
    // The subtotal must move as a whole: no part of it on page 1, and its 60 x 1,00 = 60,00 on
    // page 2. A single break in the script shows that it takes no third page.
    EXPECT_FALSE(linhas.mid(0, quebra).join(u'\n').contains(QStringLiteral("TOTAL DA DATA")));
    EXPECT_TRUE(linhas.mid(quebra).join(u'\n').contains(QStringLiteral("17/06/2024|         60,00 |")));
}

// The summary has columns for 16 active companies: a 17th is listed with "Unifica empresas" but
// counted in no column, day or total of the summary.
TEST_F(RelatoriosPagar, DotMatrixSpecialSeventeenthCompanyIsLeftOutOfTheSummary)
{
    // Twelve more companies on top of the five from SetUp make seventeen active ones, codes 1 to
    // 17.
    for (int e : {4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17}) empresa(e);
    for (int e = 1; e <= 16; ++e) pagar(e, e, "COMPANHIA DE ENERGIA", QDate(2024, 6, 17), "1.00");
    pagar(17, 17, "COMPANHIA DE ENERGIA", QDate(2024, 6, 17), "500.00");
    lst_contas_pagar_especial t;
    ScreenDriver d(&t);
    // The base date is set to the due date of the rows, so that the day falls within the ten days
    // of the summary.
    d.replace(QStringLiteral("msk_data"), QStringLiteral("17062024")).replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    d.click(QStringLiteral("chkUnificaEmpresa"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QString texto = QString::fromLatin1(roteiro);
    const qsizetype resumo = texto.indexOf(QStringLiteral("T O T A L"));
    // Stops the test when there is no summary: with an index of -1, left() and mid() would both
    // answer the whole text, and the checks below would mix the two parts.
    ASSERT_GT(resumo, 0);
    EXPECT_TRUE(texto.left(resumo).contains(QStringLiteral("500,00 |")));   // listed
    // 16 x 1,00 + 500,00 = 516,00: the listing counts the seventeenth company, while the summary
    // stops at 16,00.
    EXPECT_TRUE(texto.left(resumo).contains(QStringLiteral("516,00 |")));   // and in the listing's totals
    const QString soResumo = texto.mid(resumo);
    EXPECT_FALSE(soResumo.contains(QStringLiteral("500,00")));
    EXPECT_FALSE(soResumo.contains(QStringLiteral("516,00")));
    // Neighbouring columns can share one bar. QString::count also counts overlapping matches, so a
    // bar that ends one column may begin the next, and 16 columns on two rows give 32.
    EXPECT_EQ(soResumo.count(QStringLiteral("|        1,00|")), 32);   // the 16 columns on the day and in the total
    EXPECT_EQ(soResumo.count(QStringLiteral("16,00   |")), 2);        // the day's total and the summary's
}

// ---------------------------------------------------------------------------------------------
// Expense graphs

TEST_F(RelatoriosPagar, ExpenseGraphsOfAMonthAndOfAYear)
{
    // Leaves company 2 as the only active one, although the screen belongs to company 1.
    db->ExecutaSQL(QStringLiteral("UPDATE Empresas SET Inativo = 1 WHERE Codigo <> 2"));
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), QStringLiteral("REDE KAVETRA"), gArquivoIni);
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome Abreviado das Empresas"), QStringLiteral("UM|@|DOIS|@|"),
             gArquivoIni);
    baixa(2, 1, "A", QDate(2024, 2, 29), "10.00");   // account 5
    baixa(2, 2, "A", QDate(2024, 2, 1), "5.00");
    // baixa writes account 5 on each row, so this one is moved to account 7 afterwards. February
    // then has 10,00 on account 5 and 5,00 on account 7.
    db->ExecutaSQL(QStringLiteral("UPDATE Baixa_Pagar SET Codigo_Conta = 7 WHERE Registro = 2"));
    baixa(2, 3, "A", QDate(2024, 3, 1), "99.00");
    baixa(1, 4, "A", QDate(2024, 2, 10), "1000.00");   // an inactive company's, and not the current one's
    cBaixaPagar b;
    // Account 0 means every account: 10 + 5 = 15, while account 5 alone gives 10. The two
    // settlements lie on the first and last day asked for, so both ends of the range are included.
    EXPECT_EQ(b.TotalizaValor(2, QDate(2024, 2, 1), QDate(2024, 2, 29), 0), kvt::Currency(15));
    EXPECT_EQ(b.TotalizaValor(2, QDate(2024, 2, 1), QDate(2024, 2, 29), 5), kvt::Currency(10));
    {
        // One active company: two points, the second labelled by the second short name.
        grafico_despesa_mensal t;
        ScreenDriver d(&t);
        kvt::test::expectAllHandlersWired(&t);
        EXPECT_EQ(t.cbo_periodo->currentText(), QStringLiteral("12/2024"));
        EXPECT_EQ(t.titulo(), QStringLiteral("REDE KAVETRA - dezembro de 2024"));
        EXPECT_TRUE(t.subtitulo().isEmpty());
        d.choose(QStringLiteral("cbo_mes_ano"), QStringLiteral("02/2024")).enter();
        ASSERT_EQ(t.pontos().size(), 2u);
        // Labels are filled with blanks to 20 characters, so a comparison with the bare name would
        // fail.
        EXPECT_EQ(t.pontos()[0].rotulo, QStringLiteral("UM").leftJustified(20));
        EXPECT_EQ(t.pontos()[0].valor, kvt::Currency(15));
        EXPECT_EQ(t.pontos()[1].rotulo, QStringLiteral("DOIS").leftJustified(20));
        // The second point belongs to no active company and has a value of zero.
        EXPECT_EQ(t.pontos()[1].valor, kvt::Currency());
        d.choose(QStringLiteral("cbo_conta"), QStringLiteral("ENERGIA ELETRICA")).click(QStringLiteral("cmd_grafico"));
        EXPECT_EQ(t.pontos()[0].valor, kvt::Currency(10));
        EXPECT_EQ(t.subtitulo(), QStringLiteral("ENERGIA ELETRICA"));
        d.click(QStringLiteral("cmd_sair"));
    }
    {
        // Opened again: the kept month and account.
        grafico_despesa_mensal t;
        // The month and account chosen in the block before must be in place as soon as the screen
        // opens, so they outlive the screen object that was destroyed there.
        ScreenDriver d(&t);
        EXPECT_EQ(t.cbo_periodo->currentText(), QStringLiteral("02/2024"));
        EXPECT_EQ(t.cbo_conta->currentText(), QStringLiteral("ENERGIA ELETRICA"));
    }
    // The yearly graph is of the current company, so the company is changed before the screen is
    // built. Its title still shows the name that SetUp put in gNomeEmpresa, which does not follow
    // gEmpresa by itself.
    gEmpresa = 2;
    grafico_despesa_anual t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.titulo(), QStringLiteral("POSTO KAVETRA CENTRO - 2024"));
    // One point a month, with January at index 0. The assertion stops the test before a missing
    // point would be indexed.
    ASSERT_EQ(t.pontos().size(), 12u);
    EXPECT_EQ(t.pontos()[1].rotulo, QStringLiteral("02/2024"));
    EXPECT_EQ(t.pontos()[1].valor, kvt::Currency(15));   // to the 29th of a leap February
    EXPECT_EQ(t.pontos()[2].valor, kvt::Currency(99));
    aceitaImpressora();
    ui.expectFile(saida.filePath(QStringLiteral("grafico.pdf")));
    d.click(QStringLiteral("cmd_imprimir"));
    // The graph goes to the printer as a single picture, and its title is printed beside it as
    // text, which is why it can be found in the log.
    EXPECT_EQ(de(Printer().operations(), PrintOperation::Kind::Picture).size(), 1u);
    EXPECT_TRUE(texto(Printer().operations(), QStringLiteral("POSTO KAVETRA CENTRO - 2024")));
}

}  // namespace
