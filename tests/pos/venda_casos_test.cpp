// Every sale sells and closes: each of the three sale screens, on each printer brand it serves,
// with each payment form of its list, driven as the cashier works (identification, the item, F10,
// the form, the amount, O&K) over the simulated fiscal printer. Each case checks the printer's
// tape, the coupon lines, the payment and the postings, to the cent.
//
// The forms are dealt out among a screen's brands, so every form closes on every screen and every
// brand closes several forms (cash, cheques, cards, the credit note) without the whole cross
// product.

#include "pos_fixture.h"

#include "../pos_services/venda_fixture.h"
#include "devices/balanca.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/format.h"
#include "pos/fechamento_venda.h"
#include "pos/telas_venda.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "shell/kvt_rotinas_sql.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::test::M;
using kvt::test::ScreenDriver;

namespace {

// The payment line the printer prints for a form: the name each brand's closing pays under.
QString nomeNaFita(TipoTela tela, const QString& marca, int forma)
{
    if (marca == u"QUICK" || marca == u"ELGIN") {
        if (forma == 1) return QStringLiteral("Dinheiro");
        if (forma == 2 || forma == 3) return QStringLiteral("Cheque");
        if (forma == 5) return QStringLiteral("Nota Vinculada");
        return QStringLiteral("Cartao Credito");
    }
    static const char* const nomes[] = {"", "Dinheiro", "Ch. A Vista", "Ch. Pre-Datado", "Cartao Credito", "Nota Vinculada",
                                        "Cartao TecBan", "Cheque TecBan"};
    if (forma <= 7) return QString::fromLatin1(nomes[forma]);
    if (forma == 16) return tela == TipoTela::Automacao && marca == u"BEMATECH" ? QStringLiteral("Cartao") : QStringLiteral("Cartao Credito");
    return QStringLiteral("TEF");
}

const char* nomeTela(TipoTela t)
{
    return t == TipoTela::Manual ? "M" : t == TipoTela::Automacao ? "A" : "N";
}

class VendaCasosTest : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
        kvt::test::montaPosto();
        db->ExecutaSQL("UPDATE Produto SET [Imprime Cupom Fiscal] = 1, [Exclusivo Posto] = 1, [Codigo da Aliquota] = 3, Unidade = 'UN'");
        db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 25 WHERE [Codigo do Produto2] IN (10, 11)");
        db->ExecutaSQL("UPDATE Cliente SET [Codigo do Convenio] = 1");
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 3;
        a.CodigoFiscal = QStringLiteral("II");
        ASSERT_TRUE(a.Incluir());
        logico("ECF: Exige NCM", false);
        logico("ECF: GERA CAIXA DINHEIRO", true);
        logico("ECF: GERA CAIXA CHEQUE A VISTA", true);
        cConfiguracao cfg;
        cfg.Empresa = 1;
        cfg.AtualizaEstoque = true;
        cfg.SolicitaSenhaCupom = true;
        cfg.OpcoesSistema = QStringLiteral("NNNNNNNNS00000000   ");   // fuelling notes of customer sales
        ASSERT_TRUE(cfg.Incluir());
    }
    void logico(const char* nome, bool valor)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QString::fromLatin1(nome);
        p.ValorLogico = valor;
        ASSERT_TRUE(p.Incluir());
    }
    static std::unique_ptr<TelaVenda> tela(TipoTela t)
    {
        std::unique_ptr<TelaVenda> w;
        if (t == TipoTela::Manual) w = std::make_unique<movimento_cupom_fiscal>();
        else if (t == TipoTela::Automacao) w = std::make_unique<movimento_cupom_fiscal_auto>();
        else w = std::make_unique<Movimento_Nfce_Auto>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    int conta(const QString& sql) { return db->ExecutaEscalar(sql).toInt(); }
    Currency soma(const QString& sql) { return db->ExecutaEscalar(sql).toCurrency(); }

    // One sale of two oils (2 × 25,00) for the customer given, closed with the form; the amount
    // received is the purchase, or 60,00 in cash.
    struct Caso {
        TipoTela tela;
        QString marca;
        int forma;
        int cliente = 0;
    };
    void vendeEFecha(const Caso& c, bool abreCaixa);
};

void VendaCasosTest::vendeEFecha(const Caso& c, bool abreCaixa)
{
    const bool manual = c.tela == TipoTela::Manual;
    const bool nfce = c.tela == TipoTela::Nfce;
    ini("Tipo de Venda", manual ? "CUPOM FISCAL" : "AUTOMACAO");
    ini("Impressora Fiscal", c.marca);
    auto t = tela(c.tela);
    ScreenDriver d(t.get());
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_TRUE(t->frmDados->isEnabled()) << ui.lastMessage().toStdString();
    const int numero = t->motor().cupom.numero;
    if (manual) {
        // The header of the coupon is the printer's, as the new coupon showed it.
        auto* m = static_cast<movimento_cupom_fiscal*>(t.get());
        EXPECT_EQ(m->txt_numero_cupom->text(), QString::number(numero));
        EXPECT_EQ(m->msk_data->text(), "15/06/2024");
        EXPECT_EQ(m->txt_ordem->text(), "1");
        EXPECT_EQ(m->cbo_periodo->currentText(), "1");
    }

    const QString fitaAntes = FiscalPrinterSim::tape();
    const Currency estoqueAntes = soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
    const QString vendas = QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante");
    const Currency vendasAntes = soma(vendas);
    d.focus("txt_cliente").replace("txt_cliente", c.cliente ? QString::number(c.cliente) : QStringLiteral("0"));
    d.focus("txt_produto").typeHere("10");
    d.focus("txt_quantidade").typeHere("2");
    if (abreCaixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total");
    ASSERT_TRUE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();
    ASSERT_EQ(t->motor().cupom.ordem, 2);

    d.key("txt_produto", Qt::Key_F10);
    ASSERT_TRUE(t->frameFechamento->isEnabled());
    d.choose("cbo_forma_pagamento", t->cbo_forma_pagamento->itemText(c.forma - 1));
    d.focus("txt_valor_recebido");
    const Currency recebido = c.forma == 1 ? Currency(60) : Currency(50);
    d.replace("txt_valor_recebido", Format(recebido, QStringLiteral("###,##0.00")));
    if (FormaCheque(c.forma)) {
        d.replace("txt_numero_cheque", "4711");
        d.replace("txt_telefone", "1133224455");
    }
    d.click("cmd_ok2");

    // The printer closed the coupon (the NFC-e screen has none on a printer).
    EXPECT_EQ(impressora.state(), DocState::Idle) << ui.lastMessage().toStdString();
    const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
    if (nfce) {
        EXPECT_FALSE(fita.contains("CUPOM FISCAL")) << fita.toStdString();
    } else {
        EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TOTAL R\\$ +50,00")))) << fita.toStdString();
        const QString pago = QRegularExpression::escape(nomeNaFita(c.tela, c.marca, c.forma)) + QStringLiteral(" +") +
                             QRegularExpression::escape(Format(recebido, QStringLiteral("###,##0.00")));
        EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("\\n") + pago + QStringLiteral("\\n")))) << fita.toStdString();
        if (c.forma == 1) {
            EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TROCO R\\$ +10,00")))) << fita.toStdString();
        }
    }
    EXPECT_FALSE(t->motor().cupom.aberto());

    // Every line of the coupon took the payment.
    auto ls = db->AbreRecordset(QStringLiteral("SELECT [Forma de Pagamento], [Valor Recebido], [Valor Total], Operador,"
                                               " [Codigo do Cliente], [Numero do Cheque] FROM Movimento_Cupom_Fiscal"
                                               " WHERE [Numero do Cupom] = ?"),
                                {numero});
    ASSERT_EQ(ls.count(), 1);
    EXPECT_EQ(ls.at(0, "Forma de Pagamento").toInt(), c.forma);
    EXPECT_EQ(ls.at(0, "Valor Recebido").toCurrency(), recebido);
    EXPECT_EQ(ls.at(0, "Valor Total").toCurrency(), Currency(50));
    EXPECT_EQ(ls.at(0, "Operador").toInt(), 7);
    EXPECT_EQ(ls.at(0, "Codigo do Cliente").toInt(), c.cliente);
    if (manual && FormaCheque(c.forma)) {
        EXPECT_EQ(ls.at(0, "Numero do Cheque").toString(), "4711");
    }

    // The postings: stock and the product sale at the item; the cash ledger of cash and at-sight
    // cheques (automation screens) and the fuelling note of the credit sale.
    EXPECT_EQ(soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoqueAntes - Currency(2));
    EXPECT_EQ(soma(vendas), vendasAntes + Currency(50));
    const QString caixa = QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Complemento = 'CF:%1'").arg(numero);
    const bool lancaCaixa = !manual && (c.forma == 1 || c.forma == 2);
    // The ledger takes the sale, never the change handed back.
    EXPECT_EQ(soma(caixa), lancaCaixa ? Currency(50) : Currency());
    const QString notas = QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento"
                                         " WHERE [Numero do Cupom] = %1").arg(numero);
    // Customer 500 controls his credit and buys on notes; 501 does not and gets none.
    EXPECT_EQ(soma(notas), c.forma == 5 && c.cliente == 500 ? Currency(50) : Currency());

    // The next coupon starts at the operator's identification.
    EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// After its closing the typed-items screen shows the next coupon's number; F12 at the next
// identification cancels the coupon just closed, on the printer and in the database.
TEST_F(VendaCasosTest, TypedItemsScreenCancelsTheCouponItJustClosed)
{
    bool abreCaixa = true;
    for (const char* marca : {"BEMATECH", "DARUMA", "QUICK"}) {
        SCOPED_TRACE(marca);
        ini("Tipo de Venda", "CUPOM FISCAL");
        ini("Impressora Fiscal", marca);
        auto t = tela(TipoTela::Manual);
        ScreenDriver d(t.get());
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        const int numero = t->motor().cupom.numero;
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere("10");
        d.focus("txt_quantidade").typeHere("2");
        if (abreCaixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        abreCaixa = false;
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
        d.key("txt_produto", Qt::Key_F10);
        d.choose("cbo_forma_pagamento", "1 - Dinheiro");
        d.focus("txt_valor_recebido").replace("txt_valor_recebido", "50,00");
        d.click("cmd_ok2");
        ASSERT_EQ(impressora.state(), DocState::Idle) << ui.lastMessage().toStdString();
        const Currency estoque = soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
        const QString antes = FiscalPrinterSim::tape();

        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        ASSERT_NE(t->motor().cupom.numero, numero);
        ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbYes);
        d.key("txt_produto", Qt::Key_F12);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = %1"
                                       " AND [Cupom Cancelado] = 1").arg(numero)),
                  1)
            << ui.lastMessage().toStdString();
        EXPECT_EQ(soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque + Currency(2));
        EXPECT_NE(FiscalPrinterSim::tape().mid(antes.size()), QString());
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
}

TEST_F(VendaCasosTest, EveryFormClosesOnEveryScreenAndBrand)
{
    const std::vector<std::pair<TipoTela, QStringList>> telas{
        {TipoTela::Manual, {"BEMATECH", "QUICK", "ELGIN", "DARUMA"}},
        {TipoTela::Automacao, {"BEMATECH", "QUICK", "DARUMA"}},
        {TipoTela::Nfce, {"BEMATECH", "QUICK", "DARUMA"}},
    };
    for (const auto& [t, marcas] : telas) {
        bool primeiro = t != TipoTela::Nfce;   // M's island and A's (N shares A's) open their cash
        for (int forma = 1; forma <= 17; ++forma) {
            const Caso c{t, marcas[(forma - 1) % marcas.size()], forma, forma == 5 ? 500 : 0};
            SCOPED_TRACE(QStringLiteral("%1 %2 forma %3").arg(QString::fromLatin1(nomeTela(t)), c.marca).arg(forma).toStdString());
            vendeEFecha(c, primeiro);
            primeiro = false;
            if (HasFatalFailure()) return;
        }
        // A customer without credit control in cash: no note and nothing reported (by note he is
        // refused at the payment form).
        {
            SCOPED_TRACE(QStringLiteral("%1 cliente sem controle de crédito").arg(QString::fromLatin1(nomeTela(t))).toStdString());
            vendeEFecha({t, marcas.front(), 1, 501}, false);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace

namespace {

// The station's own name of the credit note closes a coupon once the printer has it; a name the
// printer lacks is told in the brand's terms, the coupon stays open with nothing paid, and the
// closing tried again with another form gives the subtotal's discount once.
TEST_F(VendaCasosTest, NoteNameClosesAndARefusedPaymentIsRetriedWithTheDiscountOnce)
{
    ini("Tipo de Venda", "AUTOMACAO");
    cParametro nome;
    nome.Empresa = 1;
    nome.Nome = QStringLiteral("ECF: Nome Doc.Vinculado (Nota Abast.)");
    nome.ValorTexto = QStringLiteral("NOTA PRAZO");
    ASSERT_TRUE(nome.Incluir());
    bool abreCaixa = true;
    auto vende = [&](ScreenDriver& d, const char* desconto, const char* forma) {
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere("10");
        d.focus("txt_quantidade").typeHere("2");
        if (abreCaixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        abreCaixa = false;
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
        d.key("txt_produto", Qt::Key_F10);
        d.replace("txt_valor_desconto", QString::fromLatin1(desconto));
        d.choose("cbo_forma_pagamento", QString::fromUtf8(forma));
        d.focus("txt_valor_recebido");
    };
    {
        // A printer fresh from its Z takes the name at the new coupon.
        movimento_cupom_fiscal_auto t;
        t.setAttribute(Qt::WA_DeleteOnClose, false);
        ScreenDriver d(&t);
        vende(d, "0", "5 - Nota Vinculada");
        const QString antes = FiscalPrinterSim::tape();
        d.click("cmd_ok2");
        EXPECT_EQ(impressora.state(), DocState::Idle) << ui.lastMessage().toStdString();
        EXPECT_TRUE(FiscalPrinterSim::tape().mid(antes.size()).contains(QRegularExpression("\\nNOTA PRAZO +50,00\\n")));
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }

    // A new name while the day's documents lock the printer's tables: the printer lacks it.
    db->ExecutaSQL("UPDATE Parametro SET [Valor Texto] = 'NOTA CLIENTE' WHERE Nome = 'ECF: Nome Doc.Vinculado (Nota Abast.)'");
    movimento_cupom_fiscal_auto t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    vende(d, "5", "5 - Nota Vinculada");
    const int numero = t.motor().cupom.numero;
    const Currency descontosAntes = impressora.discounts();
    const QString antes = FiscalPrinterSim::tape();
    ui.expectMessage("A impressora fiscal (BEMATECH) não aceitou o pagamento \"NOTA CLIENTE\": retorno -27");
    d.click("cmd_ok2");
    EXPECT_TRUE(t.motor().cupom.aberto());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = %1"
                                   " AND [Forma de Pagamento] = 0").arg(numero)),
              1);
    d.choose("cbo_forma_pagamento", "1 - Dinheiro");
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "45,00");
    d.click("cmd_ok2");
    EXPECT_EQ(impressora.state(), DocState::Idle) << ui.lastMessage().toStdString();
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_EQ(fita.count(QStringLiteral("desconto subtotal")), 1) << fita.toStdString();
    EXPECT_TRUE(fita.contains(QRegularExpression("TOTAL R\\$ +45,00"))) << fita.toStdString();
    EXPECT_EQ(impressora.discounts() - descontosAntes, Currency(5));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM([Valor do Desconto]) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = %1").arg(numero)),
              Currency(5));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = %1"
                                   " AND [Forma de Pagamento] = 1").arg(numero)),
              1);
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// A product the station blocked for the fiscal coupon is refused on the automation screens before
// anything is read; with the parameter off it sells.
TEST_F(VendaCasosTest, BlockedProductRefusedOnTheAutomationScreens)
{
    ini("Tipo de Venda", "AUTOMACAO");
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("ECF: BLOQUEIA PRODUTO-0010");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    for (TipoTela tela : {TipoTela::Automacao, TipoTela::Nfce}) {
        auto t = VendaCasosTest::tela(tela);
        ScreenDriver d(t.get());
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere("10");
        ui.expectMessage("Produto Bloqueado para emissão de cupom fiscal.");
        d.focus("txt_quantidade");
        EXPECT_EQ(ui.messages().back().title, "Produto Bloqueado!");
        EXPECT_EQ(d.focusedName(), "txt_produto");
        EXPECT_TRUE(t->txt_valor_unitario->text().isEmpty());
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
    db->ExecutaSQL("UPDATE Parametro SET [Valor Logico] = 0 WHERE Nome = 'ECF: BLOQUEIA PRODUTO-0010'");
    vendeEFecha({TipoTela::Automacao, QStringLiteral("BEMATECH"), 1}, true);
}

// The item reaches each library in the brand's own form: Bematech's nine-digit price with three
// decimals (2,50 and not 25,00; the quantity with all three decimals the line stores, on an ECF of
// a "BE" series too, so the tape's 25,01 is the database's), Daruma's unit of measure in place of
// the quantity type.
TEST_F(VendaCasosTest, ItemReachesEachPrinterInItsLibrarysForm)
{
    struct Caso {
        TipoTela tela;
        const char* marca;
        const char* preco;
        const char* quantidade;
        const char* naFita;   // the item's quantity line on the tape
    };
    db->ExecutaSQL("UPDATE Produto SET Unidade = 'LT' WHERE Codigo = 11");
    db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 2.5 WHERE [Codigo do Produto2] = 10");
    ini("Serie ECF", "BE0001");
    for (const Caso& c : {Caso{TipoTela::Manual, "BEMATECH", "10", "10,005", "10,005 UN X 2,50 +\\S+ +25,01"},
                          Caso{TipoTela::Automacao, "DARUMA", "11", "2", "2,000 LT X 25,00 +\\S+ +50,00"}}) {
        SCOPED_TRACE(c.marca);
        ini("Tipo de Venda", c.tela == TipoTela::Manual ? "CUPOM FISCAL" : "AUTOMACAO");
        ini("Impressora Fiscal", c.marca);
        auto t = tela(c.tela);
        ScreenDriver d(t.get());
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        const QString antes = FiscalPrinterSim::tape();
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere(QString::fromLatin1(c.preco));
        d.focus("txt_quantidade").typeHere(QString::fromLatin1(c.quantidade));
        // Each screen's island opens its cash at its first item.
        ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
        const QString fita = FiscalPrinterSim::tape().mid(antes.size());
        EXPECT_TRUE(fita.contains(QRegularExpression(QString::fromLatin1(c.naFita)))) << fita.toStdString();
        impressora.cancelCoupon();
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
}

// Where the automation screens admit shop products, "quantity*code" in the product box sells that
// quantity of the product.
TEST_F(VendaCasosTest, QuantityTimesCodeOnTheAutomationScreensOfAShopStation)
{
    ini("Tipo de Venda", "AUTOMACAO/CONVENIENCIA");
    ini("Impressora Fiscal", "BEMATECH");
    bool abreCaixa = true;
    for (TipoTela tela : {TipoTela::Automacao, TipoTela::Nfce}) {
        SCOPED_TRACE(nomeTela(tela));
        // The NFC-e screen numbers its coupon from the lines: the one cancelled on the printer
        // is gone from the database too.
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal_Item");
        auto t = VendaCasosTest::tela(tela);
        ScreenDriver d(t.get());
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere("3*11");
        if (abreCaixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        abreCaixa = false;
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_quantidade");
        EXPECT_EQ(t->txt_produto->text(), "11");
        EXPECT_EQ(ConverteValor(t->txt_quantidade->text()), Currency(3));
        d.focus("txt_valor_total");
        auto l = db->AbreRecordset("SELECT [Codigo do Produto], Quantidade, [Valor Total] FROM Movimento_Cupom_Fiscal");
        ASSERT_EQ(l.count(), 1) << ui.lastMessage().toStdString();
        EXPECT_EQ(l.at(0, 0).toInt(), 11);
        EXPECT_EQ(l.at(0, 1).toCurrency(), Currency(3));
        EXPECT_EQ(l.at(0, 2).toCurrency(), Currency(75));
        impressora.cancelCoupon();
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
}

// Product 1 weighed on the typed-items screen: its entry starts a scale reading, whose tick puts
// the weight into the quantity and the total beside it; the item then records as typed.
TEST_F(VendaCasosTest, WeighedProductOneReadsTheScale)
{
    namespace b = kvt::devices::balanca;
    db->ExecutaSQL("UPDATE Produto SET Codigo = 1, Unidade = 'KG' WHERE Codigo = 11");
    db->ExecutaSQL("UPDATE Estoque SET [Codigo do Produto2] = 1 WHERE [Codigo do Produto2] = 11");
    db->ExecutaSQL("UPDATE SubEstoque SET [Codigo do Produto2] = 1 WHERE [Codigo do Produto2] = 11");
    ini("LeituraBalancaProdutoUm", "SIM");
    b::defineBalanca({true, 1, 1250, 3, false});
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    d.focus("txt_cliente").replace("txt_cliente", "0");
    d.focus("txt_produto").typeHere("1");
    d.focus("txt_quantidade");
    EXPECT_TRUE(t.TimerBalanca.isEnabled());
    EXPECT_TRUE(b::leituraAberta());
    d.tick(t.TimerBalanca);
    EXPECT_FALSE(t.TimerBalanca.isEnabled());
    EXPECT_FALSE(b::leituraAberta());
    EXPECT_EQ(t.txt_quantidade->text(), "1,250");
    EXPECT_EQ(t.txt_valor_total->text(), "31,25");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total");
    auto l = db->AbreRecordset("SELECT [Codigo do Produto], Quantidade, [Valor Total] FROM Movimento_Cupom_Fiscal");
    ASSERT_EQ(l.count(), 1) << ui.lastMessage().toStdString();
    EXPECT_EQ(l.at(0, 0).toInt(), 1);
    EXPECT_EQ(l.at(0, 1).toCurrency(), M("1.25"));
    EXPECT_EQ(l.at(0, 2).toCurrency(), M("31.25"));
    impressora.cancelCoupon();
    b::defineBalanca({});
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// The typed-items screen's item, as the cashier types it: customer, product, quantity, the total
// reached (the print asked and answered Yes).
void digitaItem(ScreenDriver& d, kvt::test::ScriptedUi& ui, const char* produto, const char* quantidade)
{
    d.focus("txt_cliente").replace("txt_cliente", "0");
    d.focus("txt_produto").typeHere(QString::fromLatin1(produto));
    d.focus("txt_quantidade").typeHere(QString::fromLatin1(quantidade));
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total");
}

// The cashier's answer to the item-cancel dialog: the item of that row marked and confirmed.
std::function<void(QDialog*)> cancelaItemDaLinha(int linha)
{
    return [linha](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        dd.click("fgd_composicao_caixa", linha, 6);
        dd.typeHere("X").enter();
        dd.click("cmd_ok");
    };
}

// The coupon panel is built from the coupon's lines: after an item cancelled with F8 it shows the
// item as cancelled and the total without it, and so again when the screen, opened anew, finds
// the coupon open.
TEST_F(VendaCasosTest, CouponPanelRebuiltFromTheLinesAfterF8AndAtActivation)
{
    ini("Impressora Fiscal", "BEMATECH");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    t.show();
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    digitaItem(d, ui, "10", "2");
    digitaItem(d, ui, "11", "1");
    const QRegularExpression total(QStringLiteral("T O T A L +R\\$ +75,00"));
    EXPECT_TRUE(t.txt_cupom_fiscal->toPlainText().contains(total)) << t.txt_cupom_fiscal->toPlainText().toStdString();

    ui.expectModal("CancelamentoItemCupom", cancelaItemDaLinha(1));
    d.key("txt_produto", Qt::Key_F8);
    auto cancelado = [](const TelaVenda& tela) {
        const QString painel = tela.txt_cupom_fiscal->toPlainText();
        return painel.contains(QRegularExpression(QStringLiteral("CANCELADO ITEM:002 +-25,00"))) &&
               painel.contains(QRegularExpression(QStringLiteral("T O T A L +R\\$ +50,00")));
    };
    EXPECT_TRUE(cancelado(t)) << t.txt_cupom_fiscal->toPlainText().toStdString();
    EXPECT_EQ(impressora.couponSubtotal(), Currency(50));
    t.motor().fechamentoSilencioso = true;
    d.close();

    // The screen opened again finds the coupon open and shows it from its lines.
    movimento_cupom_fiscal outra;
    outra.setAttribute(Qt::WA_DeleteOnClose, false);
    outra.show();
    outra.activateWindow();
    ScreenDriver::settle();
    EXPECT_TRUE(cancelado(outra)) << outra.txt_cupom_fiscal->toPlainText().toStdString();
    impressora.cancelCoupon();
    outra.motor().fechamentoSilencioso = true;
    outra.close();
}

// Elgin's subtotal check after each item counts the item once: a coupon of two items gets no
// correction of either.
TEST_F(VendaCasosTest, ElginSubtotalCheckCountsTheItemOnce)
{
    ini("Impressora Fiscal", "ELGIN");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    const QString antes = FiscalPrinterSim::tape();
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    digitaItem(d, ui, "10", "2");
    digitaItem(d, ui, "11", "1");
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_FALSE(fita.contains("desconto item")) << fita.toStdString();
    EXPECT_FALSE(fita.contains("acréscimo item")) << fita.toStdString();
    EXPECT_EQ(impressora.couponSubtotal(), Currency(75));
    impressora.cancelCoupon();
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// The database refuses the coupon line: the typed-items screen tells it, prints nothing and posts
// nothing of the item (no detail, stock or product sale).
TEST_F(VendaCasosTest, RefusedLineInsertPostsNothing)
{
    ini("Impressora Fiscal", "BEMATECH");
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("movimento_cupom_fiscal"));
    const Currency estoque = soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    const QString antes = FiscalPrinterSim::tape();
    d.focus("txt_cliente").replace("txt_cliente", "0");
    d.focus("txt_produto").typeHere("10");
    d.focus("txt_quantidade").typeHere("2");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    ui.expectMessage("Não foi possível incluir o cupom fiscal.");
    d.focus("txt_valor_total");
    EXPECT_FALSE(FiscalPrinterSim::tape().mid(antes.size()).contains("OLEO MOTOR"));
    EXPECT_EQ(impressora.state(), DocState::Idle);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante"), 0);
    EXPECT_EQ(soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque);
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// The printer waits for the Redução Z of an earlier day since before the operator identified: the
// typed-items screen tells the refusal in the brand's words and records nothing of the item; with
// the printer free again the same item is printed and recorded.
TEST_F(VendaCasosTest, TypedItemRefusedForAPendingReducaoZRecordsNothing)
{
    ini("Impressora Fiscal", "BEMATECH");
    const Currency estoque = soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    impressora.setFault(kvt::devices::Fault::ZPending);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_TRUE(t.frmDados->isEnabled()) << ui.lastMessage().toStdString();
    const QString antes = FiscalPrinterSim::tape();
    d.focus("txt_cliente").replace("txt_cliente", "0");
    d.focus("txt_produto").typeHere("10");
    d.focus("txt_quantidade").typeHere("2");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    ui.expectMessage("Redução Z pendente");
    d.focus("txt_valor_total");
    ASSERT_FALSE(ui.messages().empty());
    const QString texto = ui.messages().back().text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível imprimir este ítem do cupom fiscal."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Bematech: retorno -27"))) << texto.toStdString();
    EXPECT_FALSE(FiscalPrinterSim::tape().mid(antes.size()).contains("OLEO MOTOR"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal_Item"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante"), 0);
    EXPECT_EQ(soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque);

    impressora.setFault(kvt::devices::Fault::None);
    digitaItem(d, ui, "10", "2");
    EXPECT_TRUE(FiscalPrinterSim::tape().mid(antes.size()).contains("OLEO MOTOR"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 1);
    EXPECT_EQ(soma("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 10"), estoque - Currency(2));
    impressora.cancelCoupon();
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

}  // namespace
