// The fuel complementary coupons on the printer: one coupon per line of the work file on each
// brand, recorded once with the printer's number, date and time; what the printer or the database
// refuses leaves nothing recorded and no coupon open.

#include "cupom_complementar_ecf_fixture.h"

#include "devices/bematech.h"
#include "records/cMovimentoCupomFiscalItem.h"

#include <QFile>

namespace {

using kvt::Currency;
using kvt::devices::DocState;
using kvt::devices::Fault;
using kvt::devices::FiscalPrinterSim;
using kvt::fiscal::ImpCupomComplementar;

class CupomComplementarEcf : public kvt::test::CupomComplementarEcfTest {};

// Each brand: two coupons, numbered and dated by the printer, paid in cash with the recorded
// value, and their lines and items as a cash sale of one fuel.
TEST_F(CupomComplementarEcf, EachBrandIssuesAndRecordsOneCouponPerLine)
{
    for (MarcaEcf marca : {MarcaEcf::Bematech, MarcaEcf::Daruma, MarcaEcf::Quick}) {
        SCOPED_TRACE(int(marca));
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        QFile::remove(root.local(FiscalPrinterSim::stateFile()));
        FiscalPrinterSim().setClockOffsetSeconds(-3600);   // the printer's own clock: 09:00
        estado.defineMarca(marca);
        arquivo({item(1, "GASOLINA COMUM", "12,345", "5,8990", "72,82"), item(2, "OLEO DIESEL", "100,000", "4,5000", "450,00")});

        const auto r = ImpCupomComplementar(estado);
        EXPECT_EQ(r.impressos, 2);
        EXPECT_EQ(r.recusados, 0);
        EXPECT_FALSE(r.interrompida);
        const auto cupons = impressos();
        ASSERT_EQ(cupons.size(), 2u);
        EXPECT_EQ(FiscalPrinterSim().state(), DocState::Idle);
        EXPECT_EQ(cupons[0].codigo, "1");
        EXPECT_EQ(cupons[0].quantidade, Currency::parse("12.345").value());
        EXPECT_EQ(cupons[0].preco, Currency::parse("5.899").value());
        EXPECT_EQ(cupons[0].total, Currency::parse("72.82").value());
        EXPECT_EQ(cupons[1].total, Currency(450));

        const auto rs = db->AbreRecordset(
            "SELECT [Numero do Cupom], Ordem, Data, Hora, [Data do Cupom], Periodo, [Tipo do Movimento], [Codigo do Produto],"
            " [Valor Unitario], Quantidade, [Valor Total], [Forma de Pagamento], [Valor Recebido], Situacao,"
            " [Codigo da Aliquota], [Tipo de Combustivel], [Codigo da Ecf], [Codigo do Grupo], [Tipo do SubEstoque]"
            " FROM Movimento_Cupom_Fiscal ORDER BY [Numero do Cupom]");
        ASSERT_EQ(rs.count(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(rs.at(i, "Numero do Cupom").toInt(), cupons[i].coo);
            EXPECT_EQ(rs.at(i, "Valor Total").toCurrency(), cupons[i].total);
            EXPECT_EQ(rs.at(i, "Valor Recebido").toCurrency(), cupons[i].total);
        }
        EXPECT_EQ(rs.at(0, "Data").toDate(), QDate(2024, 6, 15));
        EXPECT_EQ(rs.at(0, "Hora").toTime(), QTime(9, 0));
        EXPECT_EQ(rs.at(0, "Data do Cupom").toDate(), QDate(2024, 6, 15));
        EXPECT_EQ(rs.at(0, "Ordem").toInt(), 1);
        EXPECT_EQ(rs.at(0, "Periodo").toString(), "2");
        EXPECT_EQ(rs.at(0, "Tipo do Movimento").toString(), "2");
        EXPECT_EQ(rs.at(0, "Codigo do Produto").toInt(), 1);
        EXPECT_EQ(rs.at(0, "Valor Unitario").toCurrency(), Currency::parse("5.899").value());
        EXPECT_EQ(rs.at(0, "Quantidade").toCurrency(), Currency::parse("12.345").value());
        EXPECT_EQ(rs.at(0, "Forma de Pagamento").toInt(), 1);
        EXPECT_EQ(rs.at(0, "Situacao").toInt(), 1);
        EXPECT_EQ(rs.at(0, "Codigo da Aliquota").toInt(), 1);
        EXPECT_EQ(rs.at(0, "Tipo de Combustivel").toString(), "GC");
        EXPECT_EQ(rs.at(1, "Tipo de Combustivel").toString(), "OD");
        EXPECT_EQ(rs.at(0, "Codigo da Ecf").toInt(), 3);
        EXPECT_EQ(rs.at(0, "Codigo do Grupo").toInt(), 7);
        EXPECT_EQ(rs.at(0, "Tipo do SubEstoque").toInt(), 2);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item i JOIN Movimento_Cupom_Fiscal c ON"
                        " c.[Numero do Cupom] = i.[Numero do Cupom] AND c.Data = i.Data AND c.[Codigo da Ecf] = i.[Codigo da Ecf]"
                        " AND c.[Valor Total] = i.[Valor Total] AND c.Quantidade = i.Quantidade AND i.Periodo = 2"
                        " AND i.[Tipo de Combustivel] = c.[Tipo de Combustivel] AND i.[Codigo da Aliquota] = 1"
                        " AND i.[Codigo do Grupo] = 7 AND i.Cancelado = 0"),
                  2);
        const QString log = logEcf();
        EXPECT_TRUE(log.contains(" - Emissão do Cupom Complementar: Foi Acionado a Emissão do C.F. de 0012,345 LT de GASOLINA COMUM"));
        EXPECT_TRUE(log.contains(" - Emissão do Cupom Complementar: Foi Impresso o C.F. de 0100,000 LT de OLEO DIESEL"));
        QFile::remove(root.local(ArquivoLogCupom()));
    }
}

// A truncating printer charges the file's value through the surcharge or discount of the item,
// and the coupon is recorded and paid with what it charged.
TEST_F(CupomComplementarEcf, TruncatingPrinterGetsTheSurchargeThatMakesTheFileValue)
{
    FiscalPrinterSim().setTruncation(true);
    arquivo({item(1, "GASOLINA COMUM", "33,333", "2,4590", "81,97"), item(2, "OLEO DIESEL", "10,000", "4,4449", "44,44")});
    EXPECT_EQ(ImpCupomComplementar(estado).impressos, 2);
    const auto cupons = impressos();
    ASSERT_EQ(cupons.size(), 2u);
    EXPECT_EQ(cupons[0].acrescimo, Currency::parse("0.01").value());
    EXPECT_EQ(cupons[0].desconto, Currency());
    EXPECT_EQ(cupons[0].total, Currency::parse("81.97").value());
    EXPECT_EQ(cupons[1].desconto, Currency::parse("0.01").value());   // 44.45 at the price sent, 4.445
    EXPECT_EQ(cupons[1].total, Currency::parse("44.44").value());
    EXPECT_EQ(db->ExecutaEscalar("SELECT SUM([Valor Total]) FROM Movimento_Cupom_Fiscal").toCurrency(),
              Currency::parse("126.41").value());
    EXPECT_EQ(FiscalPrinterSim().change(), Currency());
    EXPECT_TRUE(logEcf().contains("Acrescimo Truncamento  valor total=81,97 xTruncaTotalCalculado=81,96"));
}

// The item the printer refuses (a tax code it does not hold) is not recorded and its coupon is
// cancelled; a line the database refuses is never printed; the next lines go on.
TEST_F(CupomComplementarEcf, RefusedItemOrRecordLeavesNothingAndTheRunGoesOn)
{
    aliquota(3, "T9");
    produto(3, "ETANOL", "AL", 3);
    arquivo({item(3, "ETANOL", "10,000", "3,9990", "39,99", 3), item(1, "GASOLINA COMUM", "10,000", "5,8990", "58,99")});
    auto r = ImpCupomComplementar(estado);
    EXPECT_EQ(r.impressos, 1);
    EXPECT_EQ(r.recusados, 1);
    auto cupons = impressos();
    ASSERT_EQ(cupons.size(), 2u);
    EXPECT_TRUE(cupons[0].cancelado);
    EXPECT_FALSE(cupons[1].cancelado);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo do Produto] = 3"), 0);
    EXPECT_EQ(conta("SELECT [Numero do Cupom] FROM Movimento_Cupom_Fiscal"), cupons[1].coo);
    EXPECT_TRUE(logEcf().contains("aceito pela impressora - cupom cancelado na impressora - Cod.Produto=3"));

    // The item's record refused: told once the transaction is over, nothing opened on the printer.
    kvt::test::RecusaDoBanco recusa(db.con(), "Movimento_Cupom_Fiscal_Item");
    arquivo({item(2, "OLEO DIESEL", "10,000", "4,5000", "45,00")});
    ui.expectMessage("Não foi possível incluir registro de item");
    r = ImpCupomComplementar(estado);
    EXPECT_EQ(r.impressos, 0);
    EXPECT_EQ(impressos().size(), 2u);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 1);
    EXPECT_EQ(FiscalPrinterSim().state(), DocState::Idle);
}

// Nothing is sent or recorded without the printer's number, date and time; a damaged work file
// sends nothing; a product code the printer's field cannot hold is left off with a log line.
TEST_F(CupomComplementarEcf, PrinterOffDamagedFileAndOversizedItemSendNothing)
{
    arquivo({item(1, "GASOLINA COMUM", "10,000", "5,8990", "58,99")});
    FiscalPrinterSim().setFault(Fault::Off);
    ui.expectMessage("Não foi possível criar o novo cupom fiscal.");
    auto r = ImpCupomComplementar(estado);
    EXPECT_TRUE(r.interrompida);
    FiscalPrinterSim().setFault(Fault::None);
    EXPECT_EQ(FiscalPrinterSim().coo(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);

    // A line cut short stops the file before anything goes to the printer.
    QByteArray bytes = root.read(kvt::fiscal::ArquivoCupomComplementar());
    root.write(kvt::fiscal::ArquivoCupomComplementar(), bytes.left(60) + "\r\nFIM\r\n");
    r = ImpCupomComplementar(estado);
    EXPECT_TRUE(r.interrompida);
    EXPECT_EQ(FiscalPrinterSim().coo(), 0);
    EXPECT_TRUE(logEcf().contains(" - Emissão do Cupom Complementar: Erro ImpCupomComplementar - "));

    // Only "FIM": nothing; preview mode or coupons switched off: nothing either.
    arquivo({});
    EXPECT_EQ(ImpCupomComplementar(estado).impressos, 0);
    arquivo({item(1, "GASOLINA COMUM", "10,000", "5,8990", "58,99")});
    estado.ImprimeCupom = false;
    EXPECT_EQ(ImpCupomComplementar(estado).impressos, 0);
    estado.ImprimeCupom = true;
    estado.ModoEmissao = 0;
    EXPECT_EQ(ImpCupomComplementar(estado).impressos, 0);
    estado.ModoEmissao = 1;
    // Schalter and Mecaf issue no complementary coupon.
    estado.defineMarca(MarcaEcf::Schalter);
    EXPECT_EQ(ImpCupomComplementar(estado).impressos, 0);
    EXPECT_EQ(FiscalPrinterSim().coo(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);
}

// Another screen's coupon open on the printer is left alone and nothing is added to it.
TEST_F(CupomComplementarEcf, AnotherScreensOpenCouponIsLeftAlone)
{
    namespace bema = kvt::devices::bematech;
    ASSERT_EQ(bema::Bematech_FI_AbreCupom(QString()), 1);
    arquivo({item(1, "GASOLINA COMUM", "10,000", "5,8990", "58,99")});
    ui.expectMessage("Não foi possível criar o novo cupom fiscal.");
    EXPECT_TRUE(ImpCupomComplementar(estado).interrompida);
    EXPECT_EQ(FiscalPrinterSim().itemCount(), 0);
    EXPECT_EQ(FiscalPrinterSim().state(), DocState::CouponOpen);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);
    EXPECT_TRUE(logEcf().contains("encontrado aberto na impressora por outra tela"));
}

// The comparison found no coupon of the range (its map read, and empty); another till's
// complementary coupon of the whole gasoline came in before this run began. The empty map means
// nothing was covered then, so the gasoline is not issued again; an unread map is read as the run
// starts and covers nothing that came in before it.
TEST_F(CupomComplementarEcf, AnEmptyComparisonMapMeansNothingWasCovered)
{
    for (const bool apurado : {true, false}) {
        SCOPED_TRACE(apurado);
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        auto outro = db.another();
        ASSERT_EQ(outro->ExecutaSQL("INSERT INTO Movimento_Cupom_Fiscal (Empresa, [Codigo da Ecf], [Numero do Cupom], Ordem, Data,"
                                    " [Data do Cupom], [Codigo do Produto], Quantidade, [Valor Total], [Tipo de Combustivel],"
                                    " [Cupom Cancelado], [Item Cancelado]) VALUES (1, 9, 77, 1, ?, ?, 1, 50, 294.95, 'GC', 0, 0)",
                                    {estado.DataInicial, estado.DataInicial}),
                  1);
        estado.LitrosCupomApurados.reset();
        if (apurado) estado.LitrosCupomApurados.emplace();
        arquivo({item(1, "GASOLINA COMUM", "50,000", "5,8990", "294,95"), item(2, "OLEO DIESEL", "10,000", "4,5000", "45,00")});
        const auto r = ImpCupomComplementar(estado);
        EXPECT_TRUE(r.completa());
        EXPECT_EQ(r.impressos, apurado ? 1 : 2);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3 AND [Tipo de Combustivel] = 'GC'"),
                  apurado ? 0 : 1);
    }
}

}  // namespace
