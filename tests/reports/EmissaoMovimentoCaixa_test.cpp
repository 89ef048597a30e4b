// The cash ledger listing: the rows of the chosen days, shifts, cash type, standard entry and
// user with their total, one audit row per run, the page break after 60 rows, and a selection
// summing to zero or less still shown, without its total block.

#include "reports/EmissaoMovimentoCaixa.h"

#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cLancamentoPadrao.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cTipoMovimentoCaixa.h"
#include "records/cUsuario.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "copia_roteiro.h"
#include "posto_relatorio.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::reports::EmissaoMovimentoCaixa;
using kvt::test::ScreenDriver;

// Drives the cash ledger screen by its lists and keys and reads back the report text, the report
// title, the focus and the audit table. The fixture stores users, cash types, standard entries and
// four ledger rows of one day; a test opens the screen with abre(), chooses filters, then runs
// visualiza() or presses the key itself. The printer and preview answers are set up before the key
// is pressed, because the key runs the whole report. copia() and auditoria() then give what the
// run left behind.
class MovimentoCaixa : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    // KvtDbTest comes first among the bases and is therefore constructed before RespostasRelatorio
    // is handed ui.
    MovimentoCaixa() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        kvt::test::EntraNoPostoCentro();
        for (const auto& [codigo, nome] : {std::pair{1, "ANA"}, std::pair{2, "BRUNO"}}) {
            cUsuario u;
            u.Codigo = codigo;
            u.Nome = QString::fromLatin1(nome);
            u.Situacao = QStringLiteral("A");
            ASSERT_TRUE(u.Incluir());
        }
        for (const auto& [codigo, nome] : {std::pair{1, "CONVENIENCIA"}, std::pair{2, "PISTA"}}) {
            cTipoMovimentoCaixa t;
            t.Codigo = codigo;
            t.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(t.Incluir());
        }
        for (const auto& [codigo, nome] : {std::pair{1, "VENDA A VISTA"}, std::pair{8, "DESPESA"}}) {
            cLancamentoPadrao l;
            l.Empresa = 1;
            l.Codigo = codigo;
            l.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(l.Incluir());
        }
        // The four rows differ in shift, cash type, user and standard entry, so that each filter
        // picks its own subset. They sum to 600,00 + 150,25 + 35,10 + 10,00 = 795,35. The last one
        // points to standard entry 9 and user 7, which are not registered, and must still be
        // listed.
        lancamento(1, "1001", "VENDAS DO TURNO", "600.00", 1, 2, 1);
        lancamento(1, "1002", "VENDAS DO TURNO", "150.25", 2, 2, 2);
        lancamento(8, "2001", "MATERIAL DE LIMPEZA", "35.10", 2, 1, 2);
        lancamento(9, "3001", "LANCAMENTO SEM CADASTRO", "10.00", 3, 2, 7);
    }
    void TearDown() override
    {
        // These globals outlive the fixture object, so they are emptied to keep one test's values
        // from reaching the next.
        gString.clear();
        gCidadeEmpresa.clear();
    }
    // The amount is text with a decimal point and must be one that Currency::parse accepts.
    // Company and island are fixed at 1; the day defaults to the 11th, the date the screen opens
    // with.
    static void lancamento(int padrao, const char* doc, const char* complemento, const char* valor, int periodo, int tipo,
                           int usuario, const QDate& dia = QDate(2024, 6, 11))
    {
        cMovimentoCaixaPista e;
        e.Empresa = 1;
        e.Data = dia;
        e.Valor = *Currency::parse(QString::fromLatin1(valor));
        e.NumeroDocumento = QString::fromLatin1(doc);
        e.Complemento = QString::fromLatin1(complemento);
        e.CodigoLancamentoPadrao = padrao;
        e.TipoMovimento = tipo;
        e.Periodo = periodo;
        e.NumeroIlha = 1;
        e.CodigoUsuario = usuario;
        ASSERT_TRUE(e.Incluir());
    }
    // The caller owns the screen, while d_ keeps a driver on its raw pointer. The returned pointer
    // must therefore stay in scope as long as d() is used, and d() needs a call to this first.
    std::unique_ptr<EmissaoMovimentoCaixa> abre()
    {
        auto t = std::make_unique<EmissaoMovimentoCaixa>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    void visualiza()
    {
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    QString copia() const { return kvt::test::CopiaDoRoteiro(roteiro); }
    QStringList auditoria() const
    {
        QStringList a;
        // Restricted to operations 6 and 7, the ones the preview and the print write here, so
        // other audit rows do not disturb the comparison. Ordering by code keeps them in the order
        // of writing.
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Operacao, Observacao FROM Auditoria WHERE Operacao IN (6, 7)"
                                                               " ORDER BY Codigo"));
        for (int i = 0; i < rs.count(); ++i) a << QString::number(rs.at(i, 0).toInt()) + u' ' + rs.at(i, 1).toString();
        return a;
    }
    std::unique_ptr<ScreenDriver> d_;
};

TEST_F(MovimentoCaixa, TheDaysRowsWithTheirTotalAndOneAuditRow)
{
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão do Movimento do Caixa"));
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("11/06/2024"));
    EXPECT_EQ(d().focusedName(), QStringLiteral("txtDataInicial"));
    // Shift 4 as the upper end takes in all the fixture's shifts, 1 to 3.
    d().focus(QStringLiteral("cboPeriodoF")).choose(QStringLiteral("cboPeriodoF"), QStringLiteral("4"));
    visualiza();
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Movimento de Caixa"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimento_caixa.txt"), copia().toUtf8()));
    // The expected total comes from the whole table, which is right here because no row is
    // filtered out: 795,35.
    const Currency soma = gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista")).toCurrency();
    EXPECT_TRUE(copia().contains(Format(soma, QStringLiteral("###,###,##0.00")) + QStringLiteral(" |")));
    // With no cash type chosen the audit text carries 0 in its place. Comparing the whole list
    // also proves that there is one row and no more.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("6 Tipo Cx:0 Ref:11/06/2024 a 11/06/2024")});
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

// The run flow: a preview and a print each write one audit row with the cash type and the days
// before their report.
TEST_F(MovimentoCaixa, PreviewPrintAndARefusedPrinter)
{
    const QString pdf = root.local(QStringLiteral("C:\\movimento.pdf"));
    const struct {
        const char* caso;
        Qt::Key tecla;
        QStringList auditoria;
    } casos[] = {{"preview", Qt::Key_F9, {QStringLiteral("6 Tipo Cx:2 Ref:11/06/2024 a 11/06/2024")}},
                 {"print", Qt::Key_F6, {QStringLiteral("7 Tipo Cx:2 Ref:11/06/2024 a 11/06/2024")}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Both cases run on the same database, so the first one's audit row has to go before the
        // second is compared.
        gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Auditoria"));
        // Emptied so that the title checked below comes from this run and not from the previous
        // case.
        titulo.clear();
        auto t = abre();
        d().choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("PISTA"));
        aceitaImpressora();
        esperaPreview();
        // The print writes a file, so its path is announced before the key; the preview asks for
        // none.
        if (caso.tecla == Qt::Key_F6) ui.expectFile(pdf);
        // The key with the focus still in the list.
        d().key(caso.tecla);
        ScreenDriver{d().form()};
        EXPECT_EQ(auditoria(), caso.auditoria);
        EXPECT_EQ(titulo, QStringLiteral("Relatório do Movimento de Caixa"));
        if (caso.tecla == Qt::Key_F6) EXPECT_TRUE(QFile::exists(pdf));
    }
}

// Each filter on its own; periods as numbers, 3 to 2 finding nothing.
TEST_F(MovimentoCaixa, TheFilters)
{
    // Expected counts follow from the fixture: one row of cash type 1, two of standard entry 1,
    // two of user 2, and three with shift 2 or later (one of them shift 3).
    const struct {
        const char* lista;
        const char* item;
        int linhas;
    } casos[] = {{"cboTipoCaixa", "CONVENIENCIA", 1}, {"cboLancamentoPadrao", "VENDA A VISTA", 2}, {"cboUsuario", "BRUNO", 2},
                 {"cboPeriodoI", "2", 3}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lista);
        auto t = abre();
        d().choose(QStringLiteral("cboPeriodoF"), QStringLiteral("4")).choose(QString::fromLatin1(caso.lista), QString::fromLatin1(caso.item));
        visualiza();
        // Each listed row carries its date between bars once, so counting that cell counts the
        // rows.
        EXPECT_EQ(copia().count(QStringLiteral("|11/06/2024|")), caso.linhas) << qPrintable(copia());
    }
    auto t = abre();
    d().choose(QStringLiteral("cboPeriodoI"), QStringLiteral("3")).choose(QStringLiteral("cboPeriodoF"), QStringLiteral("2"));
    aceitaImpressora();
    // An empty selection gives this message in place of a preview, so no preview is announced for
    // this run.
    ui.expectMessage(QStringLiteral("Não tem movimento nas condições informadas!"));
    d().key(Qt::Key_F9);
    ScreenDriver{d().form()};
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

// Sixty rows fill the first page; the 61st begins page 2 after the closing rule.
TEST_F(MovimentoCaixa, The61stRowStartsPage2)
{
    // The fixture's four rows would shift the page break, so the table is emptied and holds
    // exactly the 61 rows below.
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista"));
    for (int i = 0; i < 61; ++i)
        lancamento(1, qPrintable(QStringLiteral("%1").arg(5000 + i)), "VENDAS", "1.00", 1, 2, 1);
    auto t = abre();
    visualiza();
    const QString c = copia();
    const int pagina2 = c.indexOf(QStringLiteral("Página, 002"));
    // Fatal on purpose: with -1, left() would return the whole text and the counts below would
    // mean nothing.
    ASSERT_GT(pagina2, 0) << qPrintable(c);
    EXPECT_EQ(c.left(pagina2).count(QStringLiteral("|11/06/2024|")), 60);
    EXPECT_EQ(c.mid(pagina2).count(QStringLiteral("|11/06/2024|")), 1);
    // The total covers both pages: 61 rows of 1,00.
    EXPECT_TRUE(c.contains(QStringLiteral("61,00 |")));
}

// Rows summing to zero or less are still listed, only without the total block.
TEST_F(MovimentoCaixa, RowsSummingToZeroStillReachThePreview)
{
    // The reversal cancels the fixture's sum exactly: 795,35 - 795,35 = 0. It is the fifth row
    // expected below.
    lancamento(8, "4001", "ESTORNO", "-795.35", 1, 2, 1);
    auto t = abre();
    d().choose(QStringLiteral("cboPeriodoF"), QStringLiteral("4"));
    visualiza();
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Movimento de Caixa"));
    EXPECT_EQ(copia().count(QStringLiteral("|11/06/2024|")), 5);
    // The word is absent from the entire report, so the check holds for the total's label wherever
    // it would be printed.
    EXPECT_FALSE(copia().contains(QStringLiteral("Total")));
}

}  // namespace
