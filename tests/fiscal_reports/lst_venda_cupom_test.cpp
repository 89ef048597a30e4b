// The coupon sales report: the summary by group with its tax column and totals, the form by
// coupon run per day, the checks, the management report on the simulated fiscal printer and the
// hidden discount repair.

#include "cupons_fixture.h"

#include "devices/fiscal_printer_sim.h"
#include "fiscal_reports/lst_venda_cupom.h"
#include "support/golden.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using kvt::test::ScreenDriver;
using kvt::fiscal_reports::lst_venda_cupom;

const QDate kVenda14(2024, 6, 14);

class VendaCupom : public kvt::test::CuponsTest {
protected:
    // Two days: fuel and shop lines, a product under two rates, a product whose lines add up to
    // nothing, a discount, cancelled lines, a line of period 3 and one whose operator is nobody.
    void dias()
    {
        cupom({.cupom = 10, .ordem = 1, .produto = 1, .quantidade = "20", .total = "119.80", .dia = kVenda14, .aliquota = 1});
        cupom({.cupom = 10, .ordem = 2, .produto = 101, .quantidade = "2", .total = "10", .dia = kVenda14});
        cupom({.cupom = 11, .ordem = 1, .produto = 101, .quantidade = "1", .total = "5", .aliquota = 3, .operador = 8});
        cupom({.cupom = 11, .ordem = 2, .produto = 102, .quantidade = "3", .total = "12", .desconto = "1.50"});
        cupom({.cupom = 12, .ordem = 1, .produto = 1, .quantidade = "10.5", .total = "62.90", .aliquota = 1, .operador = 99});
        cupom({.cupom = 13, .ordem = 1, .produto = 102, .quantidade = "1", .total = "0", .aliquota = 3});
        cupom({.cupom = 14, .ordem = 1, .produto = 101, .quantidade = "4", .total = "20", .cupomCancelado = true,
               .itemCancelado = true});
        cupom({.cupom = 15, .ordem = 1, .produto = 101, .quantidade = "1", .total = "5", .itemCancelado = true});
        cupom({.cupom = 16, .ordem = 1, .produto = 102, .quantidade = "9", .total = "36", .periodo = "3"});
    }
    std::unique_ptr<lst_venda_cupom> abre()
    {
        auto t = std::make_unique<lst_venda_cupom>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    void faixa(const char* inicial = "14/06/2024", const char* final = "15/06/2024")
    {
        d().replace(QStringLiteral("msk_data_i"), QString::fromLatin1(inicial));
        d().replace(QStringLiteral("msk_data_f"), QString::fromLatin1(final));
        d().choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
        d().choose(QStringLiteral("cboTipoVenda"), QStringLiteral("3 - Vendas Geral"));
    }
    void visualiza()
    {
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    kvt::Currency desconto(int cupom, int ordem)
    {
        return db->ExecutaEscalar("SELECT [Valor do Desconto] FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ? AND Ordem = ?",
                                  {cupom, ordem})
            .toCurrency();
    }
    std::unique_ptr<ScreenDriver> d_;
};

// Summary: groups in name order with their totals, a product under two rates on two lines, the
// tax column by rate or kind, a product worth nothing not listed but counted, cancelled and
// period-3 lines left out; one summary query and one rate lookup per rate.
TEST_F(VendaCupom, SummaryByGroupAndRateWithTheTotals)
{
    dias();
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão das Vendas de Cupom Fiscal - ECF: "));
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("4"));
    EXPECT_EQ(t->cboFuncionario->count(), 3);
    EXPECT_EQ(t->cboTributacao->itemText(1), QStringLiteral("ICMS 17%"));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_imprimir"));
    faixa();
    db->resetStatementCount();
    visualiza();
    // The audit row, the printer's serial, the summary, three rates; then the preview's own.
    EXPECT_EQ(db->statementCount(), 9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório da Venda com Cupom Fiscal"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("venda_cupom_resumo.txt"), roteiro));
    const QString s = script();
    EXPECT_EQ(s.count(QStringLiteral("REFRIGERANTE LATA")), 2);
    EXPECT_EQ(s.count(QStringLiteral("SALGADINHO")), 1);
    EXPECT_TRUE(s.contains(QStringLiteral("*** TOTAL DO GRUPO: CONVENIENCIA                   |          7,00   |")));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

// By coupon and per day: each coupon line under its product with coupon, order, date and
// employee (the one of an unknown operator left out), a day total carrying the days before it;
// only cancelled lines when asked for.
TEST_F(VendaCupom, ByCouponPerDayAndOnlyCancelled)
{
    dias();
    auto t = abre();
    faixa();
    d().click(QStringLiteral("chkImprimeDetalhe"));
    d().click(QStringLiteral("chkDetalhadaData"));
    visualiza();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("venda_cupom_detalhe_data.txt"), roteiro));
    EXPECT_EQ(script().count(QStringLiteral("*** TOTAL GERAL DA DATA")), 2);

    d().click(QStringLiteral("chkDetalhadaData"));
    d().click(QStringLiteral("chkSomenteCancelado"));
    visualiza();
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("      14|  1|")));
    EXPECT_FALSE(s.contains(QStringLiteral("      15|  1|")));
    EXPECT_FALSE(s.contains(QStringLiteral("      11|  1|")));
}

// The checks in order, Enter carrying the period on, and a range without sales giving neither
// report nor message.
TEST_F(VendaCupom, ChecksEnterAndAnEmptyRange)
{
    auto t = abre();
    d().choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3")).focus(QStringLiteral("cbo_periodo_i")).enter();
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("3"));
    const struct {
        const char* campo;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"msk_data_i", "", "Informe a data inicial."},
        {"msk_data_f", "14/06/2024", "Data final deve ser maior que a data inicial."},
        {"cbo_periodo_f", "2", "Periodo final deve ser maior."},
    };
    for (const auto& c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        if (campo.startsWith(u"msk")) d().replace(campo, QString::fromLatin1(c.texto));
        else d().choose(campo, QString::fromLatin1(c.texto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d().key(Qt::Key_F6);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
        EXPECT_EQ(d().focusedName(), campo) << c.mensagem;
        if (campo == u"msk_data_i") d().replace(campo, QStringLiteral("15/06/2024"));
        if (campo == u"msk_data_f") d().replace(campo, QStringLiteral("15/06/2024"));
    }
    d().choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("3"));
    aceitaImpressora();
    d().key(Qt::Key_F9);   // nothing sold in period 3 on the 15th: no preview
    ScreenDriver{d().form()};
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

// On the fiscal printer (Bematech): asked, the header once, a line per shop product, the fuel
// left out, the total, the report closed; the audit row says so.
TEST_F(VendaCupom, ManagementReportOnTheFiscalPrinter)
{
    dias();
    ini("ECF Instalada", "SIM");
    ini("Impressora Fiscal", "BEMATECH");
    auto t = abre();
    EXPECT_TRUE(t->windowTitle().endsWith(QStringLiteral(" - ECF: BEMATECH")));
    faixa();
    ui.expectMessage(QStringLiteral("Deseja imprimir na impressora fiscal?"), kvt::ui::vbYes);
    d().key(Qt::Key_F6);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Forma de Impressão!"));
    const QString fita = kvt::devices::FiscalPrinterSim::tape();
    EXPECT_TRUE(fita.contains(QStringLiteral("      V E N D A    D E    P R O D U T O S       ")));
    EXPECT_TRUE(fita.contains(QStringLiteral("      REFERENTE A: 14/06/2024 A 15/06/2024      ")));
    EXPECT_TRUE(fita.contains(QStringLiteral("      CAIXA: 1 AO 2                             ")));
    EXPECT_TRUE(fita.contains(QStringLiteral("101 REFRIGERANTE LATA                 2    10,00")));
    EXPECT_TRUE(fita.contains(QStringLiteral("102 SALGADINHO                        3    10,50")));
    EXPECT_TRUE(fita.contains(QStringLiteral("*** TOTAL GERAL                       7    25,50")));
    EXPECT_FALSE(fita.contains(QStringLiteral("GASOLINA")));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 7 AND Observacao = 'Para ECF'").toInt(), 1);

    // Answered no: the printed report.
    ui.expectMessage(QStringLiteral("Deseja imprimir na impressora fiscal?"), kvt::ui::vbNo);
    QTemporaryDir saida;
    aceitaImpressora();
    esperaPreview();
    ui.expectFile(saida.filePath(QStringLiteral("cupons.pdf")));
    d().key(Qt::Key_F6);
    EXPECT_TRUE(script().contains(QStringLiteral("GASOLINA COMUM")));
}

// Ctrl+R on "Visualizar": the first line of a coupon received at its gross total loses its
// discount (also when the discount stands on another line); a coupon received net, one without
// its first line and the lines of other days stay as they were.
TEST_F(VendaCupom, DiscountRepairChangesOnlyTheFirstLineOfCouponsReceivedAtGross)
{
    cupom({.cupom = 1, .ordem = 1, .produto = 101, .quantidade = "10", .total = "50", .desconto = "5", .recebido = "100"});
    cupom({.cupom = 1, .ordem = 2, .produto = 102, .quantidade = "10", .total = "50", .recebido = "100"});
    cupom({.cupom = 2, .ordem = 1, .produto = 101, .quantidade = "20", .total = "100", .desconto = "5", .recebido = "95"});
    cupom({.cupom = 3, .ordem = 1, .produto = 101, .quantidade = "10", .total = "50", .recebido = "100"});
    cupom({.cupom = 3, .ordem = 2, .produto = 102, .quantidade = "10", .total = "50", .desconto = "5", .recebido = "100"});
    cupom({.cupom = 4, .ordem = 2, .produto = 101, .quantidade = "20", .total = "100", .desconto = "5", .recebido = "100"});
    cupom({.cupom = 5, .ordem = 1, .produto = 101, .quantidade = "20", .total = "100", .dia = kVenda14, .desconto = "5",
           .recebido = "100"});
    auto t = abre();
    d().focus(QStringLiteral("cmd_visualizar"));
    ui.expectMessage(QStringLiteral("Processamento concluído"));
    d().key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(desconto(1, 1), kvt::Currency());
    EXPECT_EQ(desconto(2, 1), v("5"));
    EXPECT_EQ(desconto(3, 1), kvt::Currency());
    EXPECT_EQ(desconto(3, 2), v("5"));
    EXPECT_EQ(desconto(4, 2), v("5"));
    EXPECT_EQ(desconto(5, 1), v("5"));
    EXPECT_EQ(db->ExecutaEscalar("SELECT SUM([Valor do Desconto]) FROM Movimento_Cupom_Fiscal").toCurrency(), v("20"));

    // An empty initial date: the error, nothing changed.
    d().replace(QStringLiteral("msk_data_i"), QString());
    d().focus(QStringLiteral("cmd_visualizar"));
    ui.expectMessage(QStringLiteral(" - ZzLoopRecalculaDescontoCupom: Erro ao processar recalculo de desconto de cupom fiscal"));
    d().key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(desconto(2, 1), v("5"));
}

// Two printers give the same number on the same day: each coupon is added up on its own printer,
// so the one received at its gross total loses its discount and the other keeps it; a second
// repair changes nothing.
TEST_F(VendaCupom, DiscountRepairTellsCouponsApartByPrinter)
{
    cupom({.cupom = 7, .ordem = 1, .produto = 101, .quantidade = "20", .total = "100", .desconto = "5", .recebido = "100"});
    cupom({.cupom = 7, .ordem = 1, .produto = 101, .quantidade = "20", .total = "100", .desconto = "5", .recebido = "95",
           .ecf = 2});
    auto t = abre();
    auto descontoEcf = [this](int ecf) {
        return db->ExecutaEscalar("SELECT [Valor do Desconto] FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = ?", {ecf})
            .toCurrency();
    };
    for (int vez = 0; vez < 2; ++vez) {
        d().focus(QStringLiteral("cmd_visualizar"));
        ui.expectMessage(QStringLiteral("Processamento concluído"));
        d().key(Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(descontoEcf(1), kvt::Currency()) << vez;
        EXPECT_EQ(descontoEcf(2), v("5")) << vez;
    }
}

}  // namespace
