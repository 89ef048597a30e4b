// The Mapa Resumo printouts on a workstation whose only printer is the PDF printer: the printer
// choice offers it, the file is asked for, and the PDF holds the sheet's text.

#include "fiscal/EmissaoMapaResumoCorrecao.h"
#include "fiscal/emissao_mapa_resumo.h"
#include "fiscal/mapa_resumo_folha.h"
#include "fiscal/movimento_mapa_resumo.h"
#include "platform/profile.h"
#include "records/cEmpresa.h"
#include "records/cMapaResumo.h"
#include "records/cMapaResumoCorrecao.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using kvt::Currency;

// Reads the amount with a point as decimal separator, as in "1904.40". The parse result is
// dereferenced without a check, so the literal must be a well-formed amount.
Currency M(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }


// Runs the external pdftotext program; the final "-" sends the text to standard output, and
// -layout keeps the columns where the page has them.
QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A tool that cannot be started or takes over 60 seconds yields an empty string, so the
    // callers' contains() checks fail instead of the run hanging.
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class MapaResumoPdf : public kvt::test::KvtDbTest {
protected:
    // Created anew for each test and removed with the fixture, so no PDF of one test is found by
    // another.
    QTemporaryDir saida;

    void SetUp() override
    {
        // The reset comes before the assignments below, so that each test sets its globals on the
        // same starting state.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gDataDef = QDate(2024, 6, 15);
        gArquivoIni = "C:\\Varneto.Net\\kvt.ini";
        kvt::profile::write("MAPA RESUMO", "Margem Superior", "0,85", gArquivoIni);
        kvt::profile::write("MAPA RESUMO", "Margem Esquerda", "1", gArquivoIni);
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        kvt::fiscal::DefineImpressoraMapaResumo(nullptr);   // the program's own printer
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = "AUTO POSTO EXEMPLO LTDA";
        e.Cidade = "VUDEZOV";
        e.UF = "GO";
        e.CGC = "11222333000181";
        // A failed ASSERT in SetUp keeps the test body from running, so no printout is judged
        // without its records.
        ASSERT_TRUE(e.Incluir());
        cMapaResumo m;
        m.Empresa = 1;
        m.Data = QDate(2024, 6, 15);
        m.Numero = 1;
        m.ECFNumero = 1;
        m.ContagemOperacaoInicial = 100;
        m.ContagemOperacaoFinal = 157;
        // The totals differ by 1001904.40 - 1000000 = 1904.40, which is also the accounting value
        // and the substitution. That balanced amount is the one looked for in the PDFs, as
        // "1.904,40".
        m.TotalizadorGeralInicial = M("1000000");
        m.TotalizadorGeralFinal = M("1001904.40");
        m.ValorContabil = M("1904.40");
        m.SubstituicaoTributaria = M("1904.40");
        m.ContadorReducoesZ = 1;
        ASSERT_TRUE(m.Incluir());
        // Carries the company, date, Z reduction count and amounts of the day sheet, so one pair
        // of texts can be looked for in all three printouts.
        cMapaResumoCorrecao c;
        c.Empresa = 1;
        c.Data = QDate(2024, 6, 15);
        c.ContadorReducoesZ = 1;
        c.ContagemOperacaoFinal = 157;
        c.TotalizadorGeralInicial = M("1000000");
        c.TotalizadorGeralFinal = M("1001904.40");
        c.ValorContabil = M("1904.40");
        c.SubstituicaoTributaria = M("1904.40");
        c.ValorCombustivel = M("1904.40");
        ASSERT_TRUE(c.Incluir());
    }
    void TearDown() override { ResetaVariaveisGlobais(); }

    // The day sheet offers the printer choice, which lists the PDF printer; the book and the
    // correction sheet print on the program's printer. Then the user names the file.
    void escolhePdf(const QString& arquivo, bool comEscolha = false)
    {
        // The answers must be queued before cmd_imprimir is clicked, because the dialogs open
        // while that click is being handled.
        if (comEscolha)
            ui.expectModal("escolha_impressora", [](QDialog* d) {
                auto* lista = d->findChild<QListWidget*>("lst_impressoras");
                // The list and its current item are tested before the text is read, which avoids a
                // null pointer. EXPECT lets the handler go on to cmd_ok, so the dialog closes even
                // when the check fails.
                EXPECT_TRUE(lista && lista->currentItem() &&
                            lista->currentItem()->text() == kvt::print::pdfDeviceName());
                kvt::test::ScreenDriver(d).click("cmd_ok");
            });
        ui.expectFile(arquivo);
    }
    QString pdf(const char* nome) const { return saida.filePath(QString::fromLatin1(nome)); }

    // The frame of the printout just made spans the printable width of the legal landscape page,
    // the margin of the settings on either side, and no rule passes the page's foot.
    static void quadroNaLarguraImpressa(const char* folha)
    {
        SCOPED_TRACE(folha);
        const kvt::print::Printer& p = kvt::fiscal::ImpressoraMapaResumo();
        // Starting values beyond any page: a printout without a single line leaves esquerda at 1e9
        // and fails the 1.5 limit below, so an empty page cannot pass.
        double esquerda = 1e9, direita = -1e9, fundo = 0;
        for (const kvt::print::PrintOperation& op : p.operations())
            if (op.kind == kvt::print::PrintOperation::Kind::Line) {
                // Both ends are compared, since a line may be drawn from right to left or from
                // bottom to top.
                esquerda = std::min({esquerda, op.x, op.x2});
                direita = std::max({direita, op.x, op.x2});
                fundo = std::max({fundo, op.y, op.y2});
            }
        // The limits below are in centimetres. The left margin set in SetUp is 1, and 1.5 leaves
        // half a centimetre of tolerance on each side.
        EXPECT_EQ(p.ScaleMode(), kvt::print::vbCentimeters);
        EXPECT_GE(esquerda, 0);
        EXPECT_LE(esquerda, 1.5);
        EXPECT_LE(direita, p.ScaleWidth());
        EXPECT_GE(direita, p.ScaleWidth() - 1.5);
        EXPECT_LE(fundo, p.ScaleHeight());
    }
};

TEST_F(MapaResumoPdf, EveryMapaResumoPrintoutLandsInTheChosenFile)
{
    {
        kvt::fiscal::emissao_mapa_resumo livro;
        kvt::test::ScreenDriver d(&livro);
        livro.msk_data_i->setText("01/06/2024");
        livro.msk_data_f->setText("30/06/2024");
        escolhePdf(pdf("livro.pdf"));
        d.click("cmd_imprimir");
        // Checked straight after the click, because the shared printer holds the operations of the
        // printout just made. Each block also ends its screen before the next one opens.
        quadroNaLarguraImpressa("livro");
    }
    {
        kvt::fiscal::EmissaoMapaResumoCorrecao correcao;
        kvt::test::ScreenDriver d(&correcao);
        correcao.msk_data_i->setText("15/06/2024");
        correcao.msk_data_f->setText("15/06/2024");
        escolhePdf(pdf("correcao.pdf"));
        d.click("cmd_imprimir");
        quadroNaLarguraImpressa("correcao");
    }
    {
        kvt::fiscal::movimento_mapa_resumo entrada;
        kvt::test::ScreenDriver d(&entrada);
        // No dates are typed here: the entry screen prints the sheet it shows, which is the one
        // saved in SetUp.
        escolhePdf(pdf("dia.pdf"), true);
        d.click("cmd_imprimir");
        quadroNaLarguraImpressa("dia");
    }
    for (const char* nome : {"livro.pdf", "correcao.pdf", "dia.pdf"}) {
        SCOPED_TRACE(nome);
        const QString texto = textoDoPdf(pdf(nome));
        EXPECT_TRUE(texto.contains("AUTO POSTO EXEMPLO LTDA")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("1.904,40")) << texto.toStdString();
    }
    // A message box raised by any of the three printouts would show up here, even if its PDF
    // turned out right.
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
}

TEST_F(MapaResumoPdf, NoFileChosenPrintsNothingAndSaysNothing)
{
    kvt::fiscal::emissao_mapa_resumo livro;
    kvt::test::ScreenDriver d(&livro);
    livro.msk_data_i->setText("01/06/2024");
    livro.msk_data_f->setText("30/06/2024");
    // An empty name stands for a file dialog that was cancelled.
    escolhePdf(QString());
    d.click("cmd_imprimir");
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage().toStdString();
    // The whole directory is examined, so a file written under any other name would be noticed
    // too.
    EXPECT_TRUE(QDir(saida.path()).isEmpty());

    // The next print asks again and writes.
    escolhePdf(pdf("depois.pdf"));
    d.click("cmd_imprimir");
    EXPECT_TRUE(textoDoPdf(pdf("depois.pdf")).contains("AUTO POSTO EXEMPLO LTDA"));
}

}  // namespace
