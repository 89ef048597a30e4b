// The LMC book on a graphic printer: the checks of its fields, the page number of the registry,
// the drawn page of the worked day, runs over a month end and past the volume's last page.

#include "fuel/frm_emissao_lmc.h"
#include "lmc_livro_fixture.h"

#include "platform/db/conexao.h"
#include "platform/printer.h"
#include "records/cEmpresa.h"
#include "shell/kvt_impressao.h"
#include "support/golden.h"
#include "support/livros.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kvt::test {
namespace {

using kvt::print::PrintOperation;

class EmissaoLmcTest : public LmcLivroTest, protected RespostasRelatorio {
protected:
    EmissaoLmcTest() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        LmcLivroTest::SetUp();
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        empresa();
    }
    // Types the range and picks gasoline, leaving the focus in the page field.
    void preenche(ScreenDriver& d, const char* de, const char* ate)
    {
        d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(de)).enter();
        d.replace(QStringLiteral("msk_data_f"), QString::fromLatin1(ate)).enter();
        d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM")).enter();
    }
    // Prints with F6 from the page field: the PDF printer asks for one file, whose pages are the
    // days.
    void imprime(ScreenDriver& d, int dias, bool semMedicao = false, const char* aoFim = nullptr)
    {
        aceitaImpressora();
        for (int i = 0; i < dias; ++i) {
            if (semMedicao)
                for (const char* m : {"abertura nesta data!", "fechamento para esta data!"}) ui.expectMessage(QString::fromLatin1(m));
            if (i == 0) ui.expectFile(arquivo());
        }
        if (aoFim) ui.expectMessage(QString::fromUtf8(aoFim));
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_pagina"));
        d.key(Qt::Key_F6);
    }
    QString arquivo() const { return saida.filePath(QStringLiteral("livro.pdf")); }
    // The text of a day's page of the PDF.
    QString textoPdf(int dia) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo(), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f').value(dia);
    }
    int paginasPdf() const
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {arquivo()});
        p.waitForFinished();
        static const QRegularExpression paginas(QStringLiteral(R"((?m)^Pages:\s*(\d+))"));
        return paginas.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
    }
    // The page number printed on each day's PDF, in order.
    QStringList folhas(int dias) const
    {
        QStringList n;
        static const QRegularExpression folha(QStringLiteral(R"((?m)Folha:\s*(\d{3,})\s*$|^\s*(\d{3,})\s*$)"));
        for (int i = 0; i < dias; ++i) {
            const auto m = folha.match(textoPdf(i));
            n << (m.hasMatch() ? m.captured(1) + m.captured(2) : QStringLiteral("?"));
        }
        return n;
    }
    QTemporaryDir saida;
};

TEST_F(EmissaoLmcTest, TheWorkedDayIsDrawnAsTheGoldenPage)
{
    diaTrabalhado();
    livro("G ", {2024, 6, 1}, {2024, 6, 30}, 1, 30);
    kvt::fuel::frm_emissao_lmc t;
    ScreenDriver d(&t);
    t.show();
    ScreenDriver::settle();
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("01/05/2024"));   // the previous month
    preenche(d, "15/06/2024", "15/06/2024");
    EXPECT_EQ(t.txt_pagina->text(), QStringLiteral("015"));
    imprime(d, 1);
    QByteArray log;
    for (const PrintOperation& op : Printer().operations()) log += kvt::print::describe(op).toUtf8() + '\n';
    EXPECT_TRUE(matchesGolden(QStringLiteral("lmc_grafico_dia.txt"), log));
    EXPECT_EQ(folhas(1), QStringList{"015"});
    EXPECT_TRUE(textoPdf(0).contains(QStringLiteral("GASOLINA COMUM")));
    // The date beside "2 Data:", the invoice number after "Nota fiscal nr.:": no word over another.
    EXPECT_EQ(SobreposicoesDoPdf(arquivo()), QStringList());
    // The loss of 70 litres in parentheses; the labels show the totals of the page.
    EXPECT_TRUE(log.contains("\"(70,00)\""));
    EXPECT_EQ(t.lbl_perdas_sobras->text(), QStringLiteral("(70,0)"));
    EXPECT_EQ(t.lbl_vendas_dia->text(), QStringLiteral("4.080,0"));
    EXPECT_TRUE(t.txt_pagina->text().isEmpty());
}

TEST_F(EmissaoLmcTest, FieldsAreCheckedWithTheFocusInTheField)
{
    struct Caso { const char* de; const char* ate; bool combustivel; const char* mensagem; const char* foco; };
    const Caso casos[] = {
        {"", "15/06/2024", true, "Informe a data inicial.", "msk_data_i"},
        {"15/06/2024", "", true, "Informe a data final.", "msk_data_f"},
        {"15/06/2024", "14/06/2024", true, "Data final deve ser maior que a data inicial.", "msk_data_f"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        kvt::fuel::frm_emissao_lmc t;
        ScreenDriver d(&t);
        t.show();
        ScreenDriver::settle();
        ui.expectMessage(QStringLiteral("Não existe Livro do Lmc Cadastrado!"));
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("15/06/2024")).enter();
        d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("G  - GASOLINA COMUM")).enter();
        d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(c.de));
        d.replace(QStringLiteral("msk_data_f"), QString::fromLatin1(c.ate));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(Qt::Key_F6);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        EXPECT_TRUE(Printer().operations().empty());
    }
}

TEST_F(EmissaoLmcTest, RunsOfDays)
{
    struct Caso {
        const char* nome;
        std::function<void()> livros;
        const char* de;
        const char* ate;
        const char* digitada;    // typed in the page field, or null
        QStringList esperadas;
        const char* mensagem;    // shown during the run, or null
    };
    const Caso casos[] = {
        // Gasoline is third in the list (ordered by Ordem, then name): 30 June 1 + 2 x 30 + 29.
        {"TC over a month end", [] { livro("TC", {2024, 6, 1}, {2024, 6, 30}, 1, 90);
                                     livro("TC", {2024, 7, 1}, {2024, 7, 31}, 101, 193); },
         "30/06/2024", "01/07/2024", nullptr, {"090", "163"}, nullptr},
        // No volume of July: the run stops rather than number into another fuel's block.
        {"TC ends with its month", [] { livro("TC", {2024, 6, 1}, {2024, 6, 30}, 1, 90); },
         "30/06/2024", "02/07/2024", nullptr, {"090"}, "Não existe Livro do Lmc Cadastrado!"},
        {"own volume goes on", [] { livro("G ", {2024, 6, 1}, {2024, 12, 31}, 1, 400); },
         "30/06/2024", "01/07/2024", nullptr, {"030", "031"}, nullptr},
        {"typed 7", [] { livro("G ", {2024, 6, 1}, {2024, 12, 31}, 1, 400); },
         "15/06/2024", "16/06/2024", "7", {"007", "008"}, nullptr},
        {"the last page", [] { livro("G ", {2024, 6, 1}, {2024, 6, 30}, 1, 15); },
         "15/06/2024", "16/06/2024", nullptr, {"015"},
         "A página 016 do dia 16/06/2024 passa da última página do livro (015). A emissão foi interrompida."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM LivroLMC")), 0);
        c.livros();
        kvt::fuel::frm_emissao_lmc t;
        ScreenDriver d(&t);
        t.show();
        ScreenDriver::settle();
        preenche(d, c.de, c.ate);
        if (c.digitada) {
            d.replace(QStringLiteral("txt_pagina"), QString::fromLatin1(c.digitada)).tab();
            EXPECT_EQ(t.txt_pagina->text(), QStringLiteral("007"));
            d.focus(QStringLiteral("txt_pagina"));
        }
        const int dias = int(c.esperadas.size());
        imprime(d, dias, true, c.mensagem);
        EXPECT_EQ(paginasPdf(), dias) << "one file, a page a day";
        EXPECT_EQ(folhas(dias), c.esperadas);
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{QStringLiteral("livro.pdf")});
    }
}

// The run's rows and the company are read once: a book of 30 days over a month end costs the
// statements of a book of one day.
TEST_F(EmissaoLmcTest, ABookOfAMonthCostsTheStatementsOfADay)
{
    livro("G ", {2024, 6, 1}, {2024, 12, 31}, 1, 400);
    const QDate de(2024, 6, 15);
    for (int i = 0; i < 30; ++i) bomba(de.addDays(i), 1, 1, "100", "110", "10");
    const auto comandos = [&](const char* ate, int dias) {
        kvt::fuel::frm_emissao_lmc t;
        ScreenDriver d(&t);
        t.show();
        ScreenDriver::settle();
        preenche(d, "15/06/2024", ate);
        gConexao->resetStatementCount();
        imprime(d, dias, true);
        EXPECT_EQ(paginasPdf(), dias);
        return gConexao->statementCount();
    };
    const int dia = comandos("15/06/2024", 1);
    EXPECT_EQ(comandos("14/07/2024", 30), dia);
    kvt::test::ConfereLivros(db.con());
}

}  // namespace
}  // namespace kvt::test
