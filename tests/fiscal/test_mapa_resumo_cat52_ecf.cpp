// The CAT52 import reading what the simulated printer writes: two days of sales, each closed by a
// Redução Z, written as the QUICK printer's day files and read back into continuing sheets whose
// figures are those of the printer's fiscal memory.

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "fiscal/mapa_resumo_cat52.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "records/cMapaResumo.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using kvt::Currency;
using namespace kvt::devices;
using namespace kvt::devices::bematech;

namespace {

class MapaResumoCat52Ecf : public kvt::test::KvtDbTest {
protected:
    FiscalPrinterSim ecf;

    void SetUp() override { gEmpresa = 1; }

    static void item(const QString& tax, const QString& price, const QString& discount = "0000000000")
    {
        ASSERT_EQ(Bematech_FI_VendeItemDepartamento("7", "PRODUTO", tax, price, "0001000", "0000000000", discount,
                                                    "01", "UN"), 1);
    }
    static void fecha()
    {
        ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "$", "00000000000000"), 1);
        QString sub(14, ' ');
        ASSERT_EQ(Bematech_FI_SubTotal(sub), 1);
        ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", sub), 1);
        ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(""), 1);
    }
    // A day of sales at 17 %, 12 % and under substitution with an item discount and a cancelled
    // item, closed by its Z; the day's file goes where the QUICK generator leaves it.
    QString dia(const QDate& d, const QString& preco17)
    {
        kvt::clock::set(QDateTime(d, QTime(8, 0)));
        EXPECT_EQ(Bematech_FI_AbreCupom(""), 1);
        item("01", preco17, "0000000100");
        item("02", "000010000");
        item("FF", "000004500");
        item("01", "000009990");
        EXPECT_EQ(Bematech_FI_CancelaItemAnterior(), 1);
        fecha();
        kvt::clock::set(QDateTime(d, QTime(23, 50)));
        EXPECT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
        const QString arquivo = QStringLiteral("C:\\Vb5\\Kvt\\Data\\DT3202.") + FiscalPrinterSim::cat52DayCode(d);
        EXPECT_TRUE(ecf.writeAtoCotepe1704(d, arquivo));
        return arquivo;
    }
};

TEST_F(MapaResumoCat52Ecf, DayFilesOfThePrinterBecomeContinuingSheets)
{
    ecf.setEcfNumber(3);
    const QDate d1(2024, 6, 10), d2(2024, 6, 11);
    const QString primeiro = dia(d1, "000025000");
    dia(d2, "000040000");
    const QList<ZRecord> memoria = ecf.fiscalMemory();
    ASSERT_GE(memoria.size(), 2);
    const ZRecord z1 = memoria[memoria.size() - 2], z2 = memoria.last();

    ui.expectInput("Data inicial", "10/06/2024").expectInput("Data final", "11/06/2024")
        .expectFile(kvt::paths::toLocal(primeiro));
    cMapaResumo m;
    EXPECT_EQ(kvt::fiscal::ZzLoopGravaMapaResumoCat52(m), 2);
    EXPECT_TRUE(ui.messages().empty());

    for (const auto& [data, z, numero] : {std::tuple{d1, z1, 1}, std::tuple{d2, z2, 2}}) {
        SCOPED_TRACE(data.toString("dd/MM/yyyy").toStdString());
        ASSERT_TRUE(m.LocalizarData(1, data, 3));
        EXPECT_EQ(m.Numero, numero);
        EXPECT_EQ(m.ContadorReducoesZ, numero);
        EXPECT_EQ(m.ContagemOperacaoFinal, z.coo);
        EXPECT_EQ(m.ContagemReinicioOperacao, z.cro);
        EXPECT_EQ(m.TotalizadorGeralFinal, z.grandTotal);
        EXPECT_EQ(m.CancelamentoItem, z.cancellations);
        EXPECT_EQ(m.Desconto, z.discounts);
        EXPECT_EQ(m.ValorContabil, z.grossSales - z.cancellations - z.discounts);
        EXPECT_EQ(m.ICMS17, z.taxTotals.value("01"));
        EXPECT_EQ(m.ICMS12, z.taxTotals.value("02"));
        EXPECT_EQ(m.SubstituicaoTributaria, z.taxTotals.value("F"));
        // The sheet balances as the entry screen demands.
        EXPECT_EQ(m.TotalizadorGeralFinal - m.TotalizadorGeralInicial,
                  m.SomaSituacoesTributarias() + m.CancelamentoItem + m.Desconto);
    }
    ASSERT_TRUE(m.LocalizarData(1, d2, 3));
    EXPECT_EQ(m.ContagemOperacaoInicial, z1.coo + 1);
    EXPECT_EQ(m.TotalizadorGeralInicial, z1.grandTotal);
}

}  // namespace
