// The price rules' walk of a customer's (or group's) products, the customer groups, and the
// credit-sale forecast sheets: finds and moves by sheet, the sheet's deletion, and its three values.

#include "support/fixtures.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cGrupoCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cPrevisaoVendaPrazo.h"
#include "records/cProduto.h"

#include <gtest/gtest.h>

using kvt::Currency;
using namespace kvt::test;

namespace {

// Stores price rules, customer groups, forecast lines and fuelling notes through their record
// classes, then checks what the finds, moves, deletion and sums give back. The price rules and the
// moved-through forecast lines go in out of key order, so the expected order has to come from the
// records and not from the inserts. The forecast tests share a fixture whose helpers write one row
// per call around a fixed day, with rows of another fuel, company or day mixed in to be left out.
// Amounts are given in hundredths, so centavos(200) is 2,00.
Currency centavos(int c) { return Currency::fromRaw(int64_t(c) * 100); }

TEST_F(KvtDbTest, RulesWalkACustomersAndAGroupsProductsInCodeOrder)
{
    // Customer 7's products go in as 30, 10, 20, with customer 8's product 5 between them. A walk
    // in insertion order, or one that ignored the customer, would not give 10, 20, 30.
    for (auto [cliente, produto] : {std::pair{7, 30}, {7, 10}, {8, 5}, {7, 20}}) {
        cMovimentoDescontoPersonalizado r;
        r.CodigoCliente = cliente;
        r.CodigoProduto = produto;
        r.Desconto = true;
        ASSERT_TRUE(r.Incluir());
        cDescontoGrupoCliente g;
        g.CodigoGrupoCliente = cliente;
        g.CodigoProduto = produto;
        ASSERT_TRUE(g.Incluir());
    }
    cMovimentoDescontoPersonalizado r;
    cDescontoGrupoCliente g;
    std::vector<int> visto, vistoGrupo;
    // The walk starts below the first product and hands the product just found back as the next
    // lower bound. The search has to go strictly past that bound, or the loop would find the same
    // row again and never end.
    for (int p = 0; r.LocalizarProximoProduto(7, p); p = r.CodigoProduto) visto.push_back(r.CodigoProduto);
    for (int p = 0; g.LocalizarProximoProduto(7, p); p = g.CodigoProduto) vistoGrupo.push_back(g.CodigoProduto);
    EXPECT_EQ(visto, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(vistoGrupo, (std::vector<int>{10, 20, 30}));
    // The moves cross customers: no company keeps them.
    ASSERT_TRUE(r.LocalizarUltimo());
    EXPECT_EQ(r.CodigoCliente, 8);
    // The order is customer first, then product: the row before (8, 5) is (7, 30), although 30 is
    // the larger product.
    ASSERT_TRUE(r.LocalizarAnterior());
    EXPECT_EQ(std::pair(r.CodigoCliente, r.CodigoProduto), std::pair(7, 30));
}

TEST_F(KvtDbTest, CustomerGroupFoundByCode)
{
    cGrupoCliente g;
    g.Codigo = 2;
    g.Nome = QStringLiteral("FROTAS");
    ASSERT_TRUE(g.Incluir());
    cGrupoCliente lido;
    ASSERT_TRUE(lido.LocalizarCodigo(2));
    EXPECT_EQ(lido.Nome, QStringLiteral("FROTAS"));
    EXPECT_FALSE(lido.LocalizarCodigo(3));
}

// The helpers use ASSERT_TRUE in void methods, so a refused insert fails the test but returns from
// the helper alone; the test body goes on.
class PrevisaoRecord : public KvtDbTest {
protected:
    void linha(int empresa, QDate data, const QString& tipo, QTime hora, int saldo)
    {
        cPrevisaoVendaPrazo p;
        p.Empresa = empresa;
        p.Data = data;
        p.TipoCombustivel = tipo;
        p.Hora = hora;
        p.Saldo = centavos(saldo);
        ASSERT_TRUE(p.Incluir());
    }
    void nota(bool baixada, int empresa, QDate data, int produto, int centesimos)
    {
        // Open and settled notes live in two record types. Both branches fill the same fields, so
        // a test can put one day's sales in either and expect them summed together.
        if (baixada) {
            cBaixaNotaAbastecimento b;
            b.Empresa = empresa;
            b.CodigoCliente = 1;
            b.DataAbastecimento = data;
            b.NumeroNota = ++numero_;
            b.CodigoProduto2 = produto;
            b.Periodo = QStringLiteral("1");
            b.Quantidade = centavos(centesimos);
            ASSERT_TRUE(b.Incluir());
        } else {
            cMovimentoNotaAbastecimento n;
            n.Empresa = empresa;
            n.CodigoCliente = 1;
            n.DataAbastecimento = data;
            n.NumeroNota = ++numero_;
            n.CodigoProduto2 = produto;
            n.Periodo = QStringLiteral("1");
            n.Quantidade = centavos(centesimos);
            ASSERT_TRUE(n.Incluir());
        }
    }
    void produto(int codigo, const QString& tipo)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QStringLiteral("P%1").arg(codigo);
        p.TipoCombustivel = tipo;
        ASSERT_TRUE(p.Incluir());
    }
    // Incremented before use and shared by open and settled notes, so no two notes of a test have
    // the same number. GoogleTest builds a new fixture object per test, which restarts it at 0.
    int numero_ = 0;
    const QDate dia{2024, 6, 10};
};

TEST_F(PrevisaoRecord, MovesGoSheetBySheetInsideTheCompany)
{
    // Company 1 gets three sheets, in date and then fuel order: D and G on the 10th, A on the
    // 11th. G has two lines, stored with the later hour first, and still counts as one sheet in
    // the moves.
    linha(1, dia, QStringLiteral("G"), QTime(8, 0), 0);
    linha(1, dia, QStringLiteral("G"), QTime(7, 0), 0);
    linha(1, dia, QStringLiteral("D"), QTime(9, 0), 0);
    linha(1, dia.addDays(1), QStringLiteral("A"), QTime(6, 0), 0);
    linha(2, dia.addDays(5), QStringLiteral("G"), QTime(6, 0), 0);
    cPrevisaoVendaPrazo p;
    ASSERT_TRUE(p.LocalizarCodigo(1, QStringLiteral("G"), dia));
    EXPECT_EQ(p.Hora, QTime(7, 0));   // the sheet's first line
    ASSERT_TRUE(p.LocalizarUltimo(1));
    EXPECT_EQ(p.Data, dia.addDays(1));
    ASSERT_TRUE(p.LocalizarAnterior());
    EXPECT_EQ(p.TipoCombustivel, QStringLiteral("G"));
    ASSERT_TRUE(p.LocalizarAnterior());
    EXPECT_EQ(p.TipoCombustivel, QStringLiteral("D"));
    EXPECT_FALSE(p.LocalizarAnterior());
    // The refused move before the first sheet leaves the record on D, so the next sheet is G,
    // entered at its 07:00 line.
    ASSERT_TRUE(p.LocalizarProximo());
    EXPECT_EQ(std::pair(p.TipoCombustivel, p.Hora), std::pair(QStringLiteral("G"), QTime(7, 0)));
    ASSERT_TRUE(p.LocalizarProximo());
    EXPECT_FALSE(p.LocalizarProximo());   // company 2's sheet is not walked into
    // The deletion is by sheet: both G lines go in one call, and D of the same company and day
    // stays.
    ASSERT_TRUE(p.Excluir(1, QStringLiteral("G"), dia));
    EXPECT_FALSE(p.LocalizarCodigo(1, QStringLiteral("G"), dia));
    EXPECT_TRUE(p.LocalizarCodigo(1, QStringLiteral("D"), dia));
}

TEST_F(PrevisaoRecord, CarriedBalanceIsTheFuelsLatestEarlierLine)
{
    linha(1, dia.addDays(-3), QStringLiteral("G"), QTime(20, 0), 5000);
    linha(1, dia.addDays(-1), QStringLiteral("G"), QTime(8, 0), 7000);
    linha(1, dia.addDays(-1), QStringLiteral("G"), QTime(18, 0), 10000);
    linha(1, dia.addDays(-1), QStringLiteral("D"), QTime(23, 0), 999);   // another fuel
    linha(2, dia.addDays(-1), QStringLiteral("G"), QTime(23, 0), 888);   // another company
    linha(1, dia, QStringLiteral("G"), QTime(6, 0), 777);                // the day itself
    cPrevisaoVendaPrazo p;
    // Of the three earlier G lines, the one of the day before at 18:00 wins, giving 100,00. The
    // 20:00 line has a later hour but an older date, so date counts before hour.
    EXPECT_EQ(p.BuscaSaldoAnterior(1, QStringLiteral("G"), dia, QTime(0, 0)), centavos(10000));
    // The oldest line is on the asked day itself, so nothing earlier is left and the balance is
    // zero.
    EXPECT_EQ(p.BuscaSaldoAnterior(1, QStringLiteral("G"), dia.addDays(-3), QTime(0, 0)), Currency());
    EXPECT_EQ(p.BuscaSaldoAnterior(1, QStringLiteral("A"), dia, QTime(0, 0)), Currency());
}

TEST_F(PrevisaoRecord, DaysCreditSalesAndTheirDailyMeanAreOneQueryEach)
{
    // Notes carry a product and no fuel, so the sums must reach the fuel through the product. Two
    // products share G to show that both are added.
    produto(10, QStringLiteral("G"));
    produto(11, QStringLiteral("G"));
    produto(20, QStringLiteral("D"));
    nota(false, 1, dia, 10, 4000);                 // open
    nota(true, 1, dia, 11, 2050);                  // settled
    nota(false, 1, dia, 20, 99900);                // another fuel
    nota(false, 2, dia, 10, 99900);                // another company
    nota(false, 1, dia.addDays(-1), 10, 3000);     // inside the 30 days before
    nota(true, 1, dia.addDays(-30), 11, 3000);     // the first of them
    nota(false, 1, dia.addDays(-31), 10, 99900);   // before them
    cPrevisaoVendaPrazo p;
    // The count is taken just before the calls, so that each sum may add exactly one statement,
    // although it reads both open and settled notes.
    const int antes = db->statementCount();
    // 40,00 open plus 20,50 settled gives 60,50.
    EXPECT_EQ(p.TotalizaVendaPrazo(1, QStringLiteral("G"), dia), centavos(6050));
    EXPECT_EQ(db->statementCount(), antes + 1);
    // 30,00 + 30,00 over the 30 days before gives 60,00 / 30 = 2,00. The divisor is the whole
    // window, not the two days with sales, and the asked day's own 60,50 stays out.
    EXPECT_EQ(p.BuscaMediaVendaDiaria(1, QStringLiteral("G"), dia, QTime(0, 0)), centavos(200));
    EXPECT_EQ(db->statementCount(), antes + 2);
    EXPECT_EQ(p.TotalizaVendaPrazo(1, QStringLiteral("A"), dia), Currency());
}

}  // namespace
