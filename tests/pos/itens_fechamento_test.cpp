// The coupon's items as the TEF client gets them: the Ticket Car Smart item list with the
// printer's non-fiscal counter, and the plain coupon lines of the network sales and the loyalty
// card.

#include "devices/fiscal_printer_sim.h"
#include "pos/itens_fechamento.h"
#include "pos/motor_venda.h"
#include "pos_fixture.h"
#include "records/cTicketCarDePara.h"

#include <gtest/gtest.h>

using kvt::Currency;
using kvt::devices::Fault;
using kvt::pos::MotorVenda;
using kvt::pos::TipoTela;
using namespace kvt::test;

namespace {

// The parse result is dereferenced without a test, so each literal has to be a valid amount,
// written with a point as the decimal separator.
Currency din(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

// The fixture stores three products and points the engine at printer 3 and coupon 50 of
// 15/06/2024. Tests store lines under that key, so changing it here means changing their calls
// too.
class ItensFechamento : public PosTest {
protected:
    MotorVenda motor{TipoTela::Automacao};

    void SetUp() override
    {
        PosTest::SetUp();
        motor.cfg.numeroEcf = 3;
        motor.cupom.numero = 50;
        motor.cupom.data = QDate(2024, 6, 15);
        produto(10, "GASOLINA COMUM", "LT", "G");
        produto(30, "LAVAGEM SIMPLES", "SRV", "");
        produto(20, "ADITIVO MOTOR", "UN", "");
    }
    // A failed ASSERT_TRUE leaves only this helper, so SetUp goes on with its next call;
    // googletest then skips the test body because of the fatal failure.
    static void produto(int codigo, const char* nome, const char* unidade, const char* combustivel)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.Unidade = QString::fromLatin1(unidade);
        p.TipoCombustivel = QString::fromLatin1(combustivel);
        ASSERT_TRUE(p.Incluir());
    }
    static void tcs(int produto, int codigo)
    {
        cTicketCarDePara t;
        t.CodigoAC = produto;
        t.CodigoTCS = codigo;
        ASSERT_TRUE(t.Incluir());
    }
    // The total is passed in, not worked out from quantity and unit price. The fuel type repeats
    // what SetUp registers: "G" for product 10, empty for the others.
    static cMovimentoCupomFiscal item(int numero, int ordem, int produto, const char* quantidade, const char* unitario,
                                      const char* total)
    {
        cMovimentoCupomFiscal l = linha(numero, ordem, din(total));
        l.CodigoProduto = produto;
        l.Quantidade = din(quantidade);
        l.ValorUnitario = din(unitario);
        l.TipoCombustivel = produto == 10 ? QStringLiteral("G") : QString();
        return l;
    }
};

TEST_F(ItensFechamento, TicketCarSmartItemList)
{
    struct Caso {
        const char* nome;
        std::vector<cMovimentoCupomFiscal> linhas;
        bool mapeado;
        QString esperado;
    };
    // With order 2 cancelled and no order 3, the list has to go from order 1 straight to order 4.
    cMovimentoCupomFiscal cancelado = item(50, 2, 20, "1", "10", "10");
    cancelado.ItemCancelado = true;
    // Quantities and totals are expected times 100 and unit prices times 1000: 12.5 gives 1250,
    // 69.98 gives 6998, 3.499 gives 3499, and 1.2345 rounds up to 1235. A mapped code is a field
    // of its own, padded to four digits (12 gives 0012). Product 99, not registered, loses the
    // name field as well.
    const Caso casos[] = {
        {"fuel of 20 litres with a network code", {item(50, 1, 10, "20", "3.499", "69.98")}, true,
         QStringLiteral("10|@|2000|@|0012|@|GASOLINA COMUM|@|6998|@|0|@|3499|@@|")},
        {"product without a network code: six fields", {item(50, 1, 10, "12.5", "3.499", "43.74")}, false,
         QStringLiteral("10|@|1250|@|GASOLINA COMUM|@|4374|@|0|@|3499|@@|")},
        {"service, product not in the register, a cancelled item, a gap in the orders",
         {item(50, 1, 30, "1", "25", "25"), cancelado, item(50, 4, 99, "2", "1.2345", "2.47"),
          item(51, 1, 10, "5", "1", "5")},
         false,
         QStringLiteral("30|@|100|@|LAVAGEM SIMPLES|@|2500|@|1|@|25000|@@|") + QStringLiteral("99|@|200|@|247|@|0|@|1235|@@|")},
        {"no lines", {}, false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database; a mapping left by the first would put 0012 into the
        // second.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM TicketCarDePara"));
        for (const auto& l : c.linhas) grava(l);
        if (c.mapeado) tcs(10, 12);
        // The stale text proves that the call replaces the list, even when the coupon has no lines
        // and the result is empty.
        motor.tef.itensCupom = QStringLiteral("old");
        kvt::pos::MontaItensCupom(motor, 50, QDate(2024, 6, 15));
        EXPECT_EQ(motor.tef.itensCupom, c.esperado);
        // The counter is read all the same: six digits of the printer.
        EXPECT_EQ(motor.tef.contadorNaoFiscal.size(), 6);
        EXPECT_EQ(motor.ecf.retornoBematech, 1);
    }
}

TEST_F(ItensFechamento, CounterWithoutAnAnswerOfThePrinter)
{
    grava(item(50, 1, 10, "20", "3.499", "69.98"));
    // Only the counter depends on the printer: it falls back to six zeros, while the items still
    // come from the stored lines.
    impressora.setFault(Fault::Off);
    kvt::pos::MontaItensCupom(motor, 50, QDate(2024, 6, 15));
    EXPECT_EQ(motor.tef.contadorNaoFiscal, QStringLiteral("000000"));
    EXPECT_EQ(motor.tef.itensCupom, QStringLiteral("10|@|2000|@|GASOLINA COMUM|@|6998|@|0|@|3499|@@|"));
}

TEST_F(ItensFechamento, CouponLinesLiveOnlyByNameThenOrder)
{
    EXPECT_EQ(kvt::pos::SqlItensCombustivelCupom(motor), QString());
    grava(item(50, 1, 10, "20", "3.499", "69.98"));
    grava(item(50, 2, 20, "2", "12.5", "25"));
    grava(item(50, 3, 10, "1.5", "3.5", "5.25"));
    cMovimentoCupomFiscal cancelado = item(50, 4, 20, "1", "12.5", "12.5");
    cancelado.ItemCancelado = true;
    grava(cancelado);
    // This line differs from coupon 50 in its number as well as in being cancelled.
    cMovimentoCupomFiscal outroCupom = item(49, 1, 10, "3", "1", "3");
    outroCupom.CupomCancelado = true;
    grava(outroCupom);
    grava(linha(50, 1, din("9"), QDate(2024, 6, 15), 4));   // the same number on another printer
    // ADITIVO sorts before GASOLINA despite its later order; the two fuel lines then keep orders 1
    // and 3. Amounts use a comma and drop trailing zeros, and a product without a fuel type leaves
    // its field empty.
    EXPECT_EQ(kvt::pos::SqlItensCombustivelCupom(motor),
              QStringLiteral("20|@|ADITIVO MOTOR|@|2|@|25|@||@|\r\n"
                             "10|@|GASOLINA COMUM|@|20|@|69,98|@|G|@|\r\n"
                             "10|@|GASOLINA COMUM|@|1,5|@|5,25|@|G|@|\r\n"));
    // A cancelled coupon has no live line.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal SET [Cupom Cancelado] = 1 WHERE [Numero do Cupom] = 50"));
    // The items' own cancel flags are untouched, so the coupon's flag alone has to exclude them.
    EXPECT_EQ(kvt::pos::SqlItensCombustivelCupom(motor), QString());
}

}  // namespace
