// The deposit summaries: the at-sight lots per company (the at-sight table and the cheques due on
// their issue), the custody slips numbered from the first slip typed, a report without amounts
// skipped, and every company's amounts taken in one grouped query a table.

#include "cheques_fixture.h"
#include "deposito_fixture.h"

#include "cheques/lst_cheque_deposito_bancario.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QLineEdit>

namespace {

using kvt::test::ScreenDriver;

// Feeds the deposit screen with cheques of several companies and reads the two summaries that one
// F9 prints, lots first and slips second. Where a cheque goes depends on its dates: due on its
// issue it counts in a lot, due later in a custody slip. Bank settings are stored under company 0
// alone here, and their codes 0912 and 4321 turn up in the lines of the other companies.
class LstChequeDeposito : public kvt::test::ChequesTest {
protected:
    void SetUp() override
    {
        ChequesTest::SetUp();
        cConfiguracaoDepositoBancario geral;
        geral.Empresa = 0;
        geral.CodigoAgencia = QStringLiteral("0912");
        geral.CodigoClienteCustodia = QStringLiteral("4321");
        ASSERT_TRUE(geral.Incluir());
    }
    // The script holds Latin-1 bytes while the literals are UTF-8, so the text is converted before
    // the search; accented words would not match otherwise.
    bool tem(const kvt::test::RespostasRelatorio& r, const char* parte) const
    {
        return r.roteiro.contains(QString::fromUtf8(parte).toLatin1());
    }
    // One set of answers for each summary, both on the same ui, so the two scripts can be checked
    // apart.
    kvt::test::RespostasRelatorio lotes{ui}, borderos{ui};
};

TEST_F(LstChequeDeposito, LotsPerCompanyAndSlipsNumberedFromTheFirstTyped)
{
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    // Longer than the heading has room for: the printed line stops after PLANALTO.
    GravaIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"),
             QStringLiteral("REDE DE POSTOS DO CERRADO E DO PLANALTO CENTRAL LTDA"), gArquivoIni);
    kvt::test::IncluiCheque(2, QDate(2024, 6, 14), QDate(2024, 7, 14), "100");
    kvt::test::IncluiCheque(2, QDate(2024, 6, 14), QDate(2024, 7, 20), "50.5");
    kvt::test::IncluiCheque(5, QDate(2024, 6, 14), QDate(2024, 8, 1), "1000");
    kvt::test::IncluiCheque(4, QDate(2024, 6, 14), QDate(2024, 6, 14), "70");   // due on its issue: an at-sight lot of its own
    cMovimentoChequeAvista a;
    a.Empresa = 2;
    a.DataEmissao = QDate(2024, 6, 14);
    a.Periodo = QStringLiteral("1");
    a.TipoMovimento = QStringLiteral("1");
    a.Valor = *kvt::Currency::parse(QStringLiteral("30"));
    ASSERT_TRUE(a.Incluir());
    kvt::cheques::lst_cheque_deposito_bancario tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    // Slips count on from 3: company 2 gets 0003 and company 5 gets 0004. Company 4 has no custody
    // cheque and uses up no number.
    d.replace(QStringLiteral("txt_bordero"), QStringLiteral("3"));
    // The printer is chosen once for both summaries, so only the first set accepts it, while each
    // set expects its own preview.
    lotes.aceitaImpressora();
    lotes.esperaPreview();
    borderos.esperaPreview();
    // Leaves the inserts above and the opening of the screen out of the count.
    db->resetStatementCount();
    d.key(QStringLiteral("txt_bordero"), Qt::Key_F9);
    // Three grouped totals whatever the number of companies, the bank's settings, the audit rows.
    const int comandos = db->statementCount();
    EXPECT_LE(comandos, 9);
    EXPECT_TRUE(tem(lotes, "| REDE DE POSTOS DO CERRADO E DO PLANALTO                          Página, 001 |"));
    EXPECT_TRUE(tem(lotes, "| 0912 | 0001 | 0002 |    1 |          30,00 |          30,00 |           0,00 |"));
    EXPECT_TRUE(tem(lotes, "| 0912 | 0001 | 0004 |    1 |          70,00 |          70,00 |           0,00 |"));
    // 30,00 from the at-sight table and 70,00 from the cheque due on its issue.
    EXPECT_TRUE(tem(lotes, "|        TOTAL GERAL |    2 |         100,00 |         100,00 |           0,00 |"));
    // The two cheques of company 2 share one slip: 100 + 50.50 = 150.50.
    EXPECT_TRUE(tem(borderos, "| 4321 | 0001 | 0003 |    2 |         150,50 |         150,50 |           0,00 |"));
    EXPECT_TRUE(tem(borderos, "| 4321 | 0001 | 0004 |    1 |       1.000,00 |       1.000,00 |           0,00 |"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("sumario_lotes.txt"), lotes.roteiro));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("sumario_borderos.txt"), borderos.roteiro));
}

TEST_F(LstChequeDeposito, OnlyCustodyChequesShowOnlyTheSlipsSummary)
{
    kvt::test::IncluiCheque(3, QDate(2024, 6, 14), QDate(2024, 7, 14), "10");
    kvt::cheques::lst_cheque_deposito_bancario tela;
    ScreenDriver d(&tela);
    // With no lots to print, the slips summary is the first to appear, so here it is this set that
    // takes the printer choice.
    borderos.aceitaImpressora();
    borderos.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_TRUE(tem(borderos, "SUMÁRIO DE BORDERÔ"));
    // With nothing typed, the slips start at 0001.
    EXPECT_TRUE(tem(borderos, "| 4321 | 0001 | 0001 |    1 |          10,00 |"));
}

}  // namespace
