// The complementary coupon of shop sales: the comparison report, the work file and the Bematech
// coupon through the simulated printer; coverage worked out again on a later run; the printer
// found off, refused items, products left off, the page break.

#include "relatorios_loja_fixture.h"

#include "convenience/emissao_cupom_complementar_conv.h"
#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "fiscal/cupom_complementar_arquivo.h"
#include "platform/codec.h"
#include "shell/kvt_logs.h"
#include "support/golden.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::Currency;
using kvt::convenience::emissao_cupom_complementar_conv;
using kvt::test::ScreenDriver;

const QDate kCupom14(2024, 6, 14), kCupom15(2024, 6, 15);

class CupomComplementarLoja : public kvt::test::RelatoriosLojaTest {
protected:
    void SetUp() override
    {
        RelatoriosLojaTest::SetUp();
        produtoLoja(103, "AGUA MINERAL", "UN", 1, 1);
        produtoLoja(104, "CIGARRO", "MC", 1, 2);     // its sub-group's name holds "..."
        produtoLoja(105, "GELO", "KG", 1, 9);        // no such sub-group
        produtoLoja(106, "TORRADA", "PC", 1, 1);
    }
    // Two days of shop sales; water partly on a coupon already, a cancelled coupon of cans.
    void vendas()
    {
        venda(1, 1, 103, "6", "18", kCupom14);
        venda(1, 2, 101, "2", "10", kCupom14);
        venda(2, 1, 101, "1", "5", kCupom15);
        venda(2, 2, 102, "3", "16.5", kCupom15);           // tax rate "T1": the printer refuses it
        venda(2, 3, 106, "1", "4.25", kCupom15);
        venda(2, 4, 104, "1", "9", kCupom15);
        venda(2, 5, 105, "2", "8", kCupom15);
        venda(3, 1, 106, "5", "21.25", kCupom15, true);    // an item cancelled
        venda(4, 1, 106, "5", "21.25", kCupom15, false, true);   // a sale cancelled whole
        cupom(50, 1, 103, "2", "6", kCupom14);
        cupom(51, 1, 101, "3", "15", kCupom15, true);      // cancelled: covers nothing
    }
    std::unique_ptr<emissao_cupom_complementar_conv> abre(const QDate& de = kCupom14, const QDate& ate = kCupom15)
    {
        auto t = std::make_unique<emissao_cupom_complementar_conv>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        d_->replace(QStringLiteral("msk_data_i"), kvt::shell::DataTexto(de));
        d_->replace(QStringLiteral("msk_data_f"), kvt::shell::DataTexto(ate));
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // F6: the printer choice taken and the run's end told: done, or the items left without
    // their coupon (one a line).
    void imprime(const QString& naoEmitidos = {})
    {
        aceitaImpressora();
        ui.expectMessage(naoEmitidos.isEmpty() ? QStringLiteral("Impressão do cupom complementar concluída")
                                               : QStringLiteral("O cupom complementar não foi emitido para:\r\n") + naoEmitidos);
        d().key(Qt::Key_F6);
        ScreenDriver{d().form()};
    }
    QByteArray arquivo() const { return root.read(kvt::fiscal::ArquivoCupomComplementar()); }
    QString log() const { return kvt::codec::fromWindows1252(root.read(ArquivoLogCupom())); }
    QString linhas()
    {
        const auto rs = db->AbreRecordset(
            "SELECT [Numero do Cupom], Ordem, [Codigo do Produto], Quantidade, [Valor Unitario], [Valor Total],"
            " [Valor Recebido], [Codigo da Ecf], Periodo, Data FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"
            " ORDER BY [Numero do Cupom], Ordem");
        QStringList l;
        for (int i = 0; i < rs.count(); ++i) {
            QStringList c;
            for (int j = 0; j < 9; ++j) {
                QString v = rs.at(i, j).toCurrency().toString();   // "31.2500" -> "31.25"
                while (v.contains(u'.') && (v.endsWith(u'0') || v.endsWith(u'.'))) v.chop(1);
                c << v;
            }
            c << rs.at(i, 9).toDate().toString(Qt::ISODate);
            l << c.join(u'/');
        }
        return l.join(u'\n');
    }
    std::unique_ptr<ScreenDriver> d_;
};

// Preview: the comparison of both days in one grouped query each, products of a missing or "..."
// sub-group left out, cancelled lines and coupons counting for nothing; no work file, no printer.
TEST_F(CupomComplementarLoja, PreviewComparesTheShopWithTheLiveCouponLines)
{
    vendas();
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    aceitaImpressora();
    esperaPreview();
    db->resetStatementCount();
    d().key(Qt::Key_F9);
    // The audit row and the two sums; then the preview's own as the clerk closes it with Sair.
    EXPECT_EQ(db->statementCount(), 5);
    ScreenDriver{t.get()};
    EXPECT_EQ(titulo, QStringLiteral("Emissão do Cupom Complementar"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cupom_complementar_visualizacao.txt"), roteiro));
    EXPECT_TRUE(arquivo().isEmpty());
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().coo(), 0);
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_TRUE(t->cmd_imprimir->isEnabled());
    EXPECT_TRUE(log().contains(QStringLiteral("Foi Pedido a Visualização do Período de: 14/06/2024 a 15/06/2024")));
}

// Print: the work file and one coupon paid in cash with the recorded items; the refused item
// leaves its order number unused, stays out of the payment and is offered again by the next run.
// A run over a range holding the printer's date then finds everything covered (only "FIM"); one
// that ends before that date prints the day again.
TEST_F(CupomComplementarLoja, PrintIssuesOneCouponAndALaterRunFindsItCovered)
{
    vendas();
    auto t = abre();
    imprime(QStringLiteral("SALGADINHO (3,000 PC)"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Impressão Não Concluída!"));
    EXPECT_EQ(gString, QStringLiteral("imprimiu|@|"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cupom_complementar_arquivo.txt"), arquivo()));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("cupom_complementar_bobina.txt"),
                                         kvt::devices::FiscalPrinterSim::tape().toUtf8()));
    const int primeiro = kvt::devices::FiscalPrinterSim().coo();
    const QString n = QString::number(primeiro);
    EXPECT_EQ(linhas(), n + "/1/103/4/3/12/31.25/3/1/2024-06-15\n" + n + "/2/101/3/5/15/31.25/3/1/2024-06-15\n" + n +
                            "/4/106/1/4.25/4.25/31.25/3/1/2024-06-15");
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().lastCouponPaid(), Currency::parse("31.25").value());

    db->ExecutaSQL("UPDATE Produto SET [Codigo da Aliquota] = 1 WHERE Codigo = 102");
    imprime();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo do Produto] = 102 AND Ordem = 1"), 1);
    imprime();
    EXPECT_EQ(arquivo(), QByteArray("FIM\r\n"));
    EXPECT_TRUE(log().contains(QStringLiteral("Não existe ítem a ser impresso")));
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().coo(), primeiro + 1);

    d().replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
    d().replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
    imprime();
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().coo(), primeiro + 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ?", {primeiro + 2}), 2);
}

// The printer found off: the clerk is told, nothing is sent or recorded, and the run does not
// claim the coupon was printed.
TEST_F(CupomComplementarLoja, WithThePrinterOffNothingIsSentOrRecorded)
{
    vendas();
    kvt::devices::FiscalPrinterSim().setFault(kvt::devices::Fault::Off);
    auto t = abre();
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não foi possível criar o novo cupom fiscal."));
    d().key(Qt::Key_F6);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("BuscaNumeroCupom"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"), 0);
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().isEmpty());
    EXPECT_TRUE(t->cmd_sair->isEnabled());
}

// Every item refused by the printer: the coupon it opened is cancelled, not left open unpaid.
TEST_F(CupomComplementarLoja, ACouponWhoseItemsThePrinterRefusesIsCancelled)
{
    vendas();
    db->ExecutaSQL("UPDATE Produto SET [Codigo da Aliquota] = 2");   // "T1": not programmed
    auto t = abre();
    imprime(QStringLiteral("AGUA MINERAL (4,000 UN)\r\nREFRIGERANTE LATA (3,000 UN)\r\nSALGADINHO (3,000 PC)\r\nTORRADA (1,000 PC)"));
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().state(), kvt::devices::DocState::Idle);
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().contains(QStringLiteral("CUPOM FISCAL CANCELADO")));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("Nenhum ítem foi aceito - cupom cancelado na impressora - BemaRetorno=1")));
}

// A coupon a sale screen left open on the printer (its line recorded under another name) is not
// the complementary coupon's: nothing is sold into it, nothing recorded, and the clerk is told.
TEST_F(CupomComplementarLoja, ACouponOfASaleScreenLeftOpenIsNotTouched)
{
    vendas();
    namespace bema = kvt::devices::bematech;
    ASSERT_EQ(bema::Bematech_FI_AbreCupom(QString()), 1);
    ASSERT_EQ(bema::Bematech_FI_VendeItemDepartamento("101", "REFRIGERANTE LATA", "FF", "000005000", "0001000", "0000000000",
                                                      "0000000000", "01", "UN"),
              1);
    db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
    cupom(kvt::devices::FiscalPrinterSim().coo(), 1, 101, "1", "5", kCupom15);
    db->ExecutaSQL("UPDATE Movimento_Cupom_Fiscal SET [Codigo da Ecf] = 3, Nome = 'CONSUMIDOR'");
    auto t = abre();
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não foi possível criar o novo cupom fiscal."));
    d().key(Qt::Key_F6);
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().state(), kvt::devices::DocState::CouponOpen);
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().itemCount(), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("encontrado aberto na impressora por outra tela")));
}

// Coupon lines the database refuses: each item is told and never reaches the printer, so no
// coupon holds an item without its line.
TEST_F(CupomComplementarLoja, AnItemThatCannotBeRecordedIsNeverPrinted)
{
    vendas();
    recusaInclusoes(QStringLiteral("Movimento_Cupom_Fiscal"));
    auto t = abre();
    aceitaImpressora();
    for (int i = 0; i < 4; ++i) ui.expectMessage(QStringLiteral("Não foi possível gravar este Cupom Complementar!"));
    ui.expectMessage(QStringLiteral("O cupom complementar não foi emitido para:\r\n") +
                     QStringLiteral("AGUA MINERAL (4,000 UN)\r\nREFRIGERANTE LATA (3,000 UN)\r\nSALGADINHO (3,000 PC)\r\nTORRADA (1,000 PC)"));
    d().key(Qt::Key_F6);
    EXPECT_EQ(ui.messages().front().title, QStringLiteral("Erro de Integridade!"));
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().coo(), 0);
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("Não foi possível gravar este cupom - xNumeroCupom=1 - xOrdem=1 - xData=15/06/2024")));
}

// The checks in turn, Enter moving on, and a range without shop sales.
TEST_F(CupomComplementarLoja, ChecksAndARangeWithoutSales)
{
    auto t = abre();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão do Cupom Complementar (Conveniência)"));
    const struct {
        const char* campo;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"msk_data", "", "Informe a data de emissão."},
        {"msk_data_i", "31/02/2024", "Informe a data inicial."},
        {"msk_data_f", "", "Informe a data final."},
        {"msk_data_f", "13/06/2024", "Data final deve ser maior ou igual a 14/06/2024."},
    };
    for (const auto& c : casos) {
        d().replace(QStringLiteral("msk_data"), QStringLiteral("15/06/2024"));
        d().replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
        d().replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
        d().replace(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d().click(QStringLiteral("cmd_visualizar"));
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
        EXPECT_EQ(d().focusedName(), QString::fromLatin1(c.campo)) << c.mensagem;
    }
    d().replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    d().focus(QStringLiteral("msk_data")).enter();
    EXPECT_EQ(d().focusedName(), QStringLiteral("msk_data_i"));
    d().enter().enter();
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_visualizar"));

    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Não existe venda de conveniência digitada no período informado."));
    d().key(Qt::Key_F9);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Sem Movimento!"));
}

// Sixty product lines fill a page and the sixty-first opens the next; a product whose code or
// quantity does not fit the file or the printer is listed but left off the coupon with a log
// line, and the clerk told of it; a product sold with no quantity divides nothing.
TEST_F(CupomComplementarLoja, PageBreakAndProductsThatDoNotFitTheCoupon)
{
    for (int i = 0; i < 58; ++i) {
        produtoLoja(200 + i, qPrintable(QStringLiteral("PRODUTO %1").arg(i, 2, 10, QChar(u'0'))), "UN", 1, 1);
        venda(10 + i, 1, 200 + i, "1", "2", kCupom15);
    }
    produtoLoja(12345, "PRODUTO GRANDE", "UN", 1, 1);
    venda(90, 1, 12345, "1", "3", kCupom15);
    produtoLoja(300, "PRODUTO MUITO", "UN", 1, 1);
    venda(91, 1, 300, "10000", "10000", kCupom15);
    produtoLoja(301, "PRODUTO SEM QTD", "UN", 1, 1);
    venda(92, 1, 301, "0", "7", kCupom15);
    auto t = abre();
    aceitaImpressora();
    esperaPreview();
    d().key(Qt::Key_F9);
    const QString s = kvt::codec::fromWindows1252(roteiro);
    EXPECT_EQ(s.count(QStringLiteral("@@Printer.NewPage")), 1);
    const int quebra = s.indexOf(QStringLiteral("@@Printer.NewPage"));
    EXPECT_TRUE(s.left(quebra).contains(QStringLiteral("PRODUTO MUITO")));   // the 60th by name
    const QString antes = s.left(quebra).trimmed();
    EXPECT_TRUE(antes.mid(antes.lastIndexOf(u'\n') + 1).startsWith(QStringLiteral("@Printer.Print +------+--- Varneto Informática. ---")));
    EXPECT_TRUE(s.mid(quebra).contains(QStringLiteral("Página: 002")));
    EXPECT_TRUE(s.mid(quebra).contains(QStringLiteral("PRODUTO SEM QTD")));
    EXPECT_FALSE(s.mid(quebra).contains(QStringLiteral("PRODUTO 00")));

    imprime(QStringLiteral("PRODUTO GRANDE (1,000 UN)\r\nPRODUTO MUITO (10.000,000 UN)"));
    const QString f = QString::fromLatin1(arquivo());
    EXPECT_EQ(f.count(QStringLiteral("\r\n")), 59);   // 58 products and "FIM"
    EXPECT_FALSE(f.contains(QStringLiteral("GRANDE")));
    EXPECT_FALSE(f.contains(QStringLiteral("MUITO")));
    EXPECT_TRUE(log().contains(QStringLiteral("Produto fora do cupom - Cod.Produto=12345")));
    EXPECT_TRUE(log().contains(QStringLiteral("Produto fora do cupom - Cod.Produto=300")));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"), 58);
}

}  // namespace
