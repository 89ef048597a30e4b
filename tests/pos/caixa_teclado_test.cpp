// The tills as a cashier keys them, at a station with pump automation: the closing frame reached
// and filled with Enter and typed digits keeps in the coupon's lines what the tape printed; fuel is
// sold only from the pumps; the frame's accelerators are one per control and nothing under the
// payment changes the coupon while the frame shows it.

#include "devices/automacao_sim.h"
#include "platform/clock.h"
#include "pos/telas_venda.h"
#include "automacao_fixture.h"
#include "pos_fixture.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cSolicitacaoFuncaoNFe.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/screen_driver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMap>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::devices::FiscalPrinterSim;
using kvt::pos::TelaVendaAutomacao;
using namespace kvt::test;

namespace {

Currency numeroTexto(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

class CaixaTeclado : public PostoAutomacaoTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        preparaPosto("ALCOOL COMUM", "3.89");
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
        cBomba b;
        b.Empresa = 1;
        b.Codigo = 3;
        b.NumeroBomba = 2;
        b.NumeroTanque = 4;
        b.CodigoProduto = 10;
        ASSERT_TRUE(b.Incluir());
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET CEST = '0600200' WHERE Codigo = 10"));
        // The company works with pump automation (fifth option of its configuration).
        cConfiguracao c;
        c.Empresa = 1;
        c.OpcoesSistema = QStringLiteral("NNNNS");
        c.QuantidadeBicos = 8;
        ASSERT_TRUE(c.Incluir());
        gAutomacao = true;
    }
    void TearDown() override
    {
        gAutomacao = false;
        PosTelaTest::TearDown();
    }

    std::unique_ptr<TelaVendaAutomacao> abreTela(kvt::pos::TipoTela tela)
    {
        if (tela == kvt::pos::TipoTela::Nfce) return abre<kvt::pos::Movimento_Nfce_Auto>();
        return abre();
    }
    void bico(int n) { d->click(QStringLiteral("cmd_bico_%1").arg(n - 1)); }
    // The closing frame as the cashier reaches it: F10 in the product box.
    void fechamento() { d->key("txt_produto", Qt::Key_F10); }
    // The payment form chosen with the arrow keys from the first, then Enter.
    void escolheForma(kvt::pos::TelaVenda& t, int forma)
    {
        d->focus("cbo_forma_pagamento");
        while (t.cbo_forma_pagamento->currentIndex() > 0) d->key(Qt::Key_Up);
        for (int i = 1; i < forma; ++i) d->key(Qt::Key_Down);
        d->enter();
    }
    std::vector<cMovimentoCupomFiscal> linhas(int numero)
    {
        std::vector<cMovimentoCupomFiscal> v;
        cMovimentoCupomFiscal l;
        int ordem = 0;
        while (l.LocalizarProximoItem(1, 3, numero, QDate(2024, 6, 15), ordem)) {
            v.push_back(l);
            ordem = l.Ordem;
        }
        return v;
    }
    static int ultimoCupom()
    {
        cMovimentoCupomFiscal l;
        return l.LocalizarUltimo(1, 3) ? l.NumeroCupom : 0;
    }
    void sai()
    {
        ui.expectMessage("", kvt::ui::vbYes);
        d->close();
    }
};

class CaixaTecladoPorTela : public CaixaTeclado, public ::testing::WithParamInterface<kvt::pos::TipoTela> {};

INSTANTIATE_TEST_SUITE_P(Telas, CaixaTecladoPorTela,
                         ::testing::Values(kvt::pos::TipoTela::Automacao, kvt::pos::TipoTela::Nfce),
                         [](const auto& i) { return i.param == kvt::pos::TipoTela::Nfce ? "Nfce" : "Automacao"; });

// A cheque closing keyed as the cashier does, Enter from box to box: every line of the coupon
// keeps the cheque number and telephone the tape printed; on the NFC-e screen the request still
// carries each fuelling's pump, nozzle, tank and totalizer.
TEST_P(CaixaTecladoPorTela, ChequeKeyedInTheClosingFrameIsKeptInEveryLine)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 40, 0), "10")));
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Abastecimento SET Encerrante = 217936 WHERE Bico = 3"));
    auto t = abreTela(GetParam());
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    bico(2);
    const int numero = ultimoCupom();
    ASSERT_GT(numero, 0);

    fechamento();
    ASSERT_TRUE(t->frameFechamento->isEnabled());
    const QString antes = FiscalPrinterSim::tape();
    escolheForma(*t, 2);
    EXPECT_EQ(d->focusedName(), "txt_valor_recebido");
    d->typeHere("116,70").enter();
    EXPECT_EQ(d->focusedName(), "txt_numero_cheque");
    d->typeHere("004711").enter();
    EXPECT_EQ(d->focusedName(), "txt_telefone");
    d->typeHere("6232415566").enter();
    EXPECT_EQ(d->focusedName(), "cmd_ok2");
    d->enter();
    EXPECT_FALSE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();

    if (GetParam() == kvt::pos::TipoTela::Automacao)
        EXPECT_TRUE(FiscalPrinterSim::tape().mid(antes.size()).contains(QStringLiteral("Cheque Numero:004711  -  Telefone:(62) 3241-5566")))
            << FiscalPrinterSim::tape().mid(antes.size()).toStdString();
    const auto ls = linhas(numero);
    ASSERT_EQ(ls.size(), 2u);
    for (const auto& l : ls) {
        EXPECT_EQ(l.FormaPagamento, 2);
        EXPECT_EQ(l.NumeroCheque, QStringLiteral("004711"));
        EXPECT_EQ(l.Telefone, QStringLiteral("6232415566"));
    }
    if (GetParam() == kvt::pos::TipoTela::Nfce) {
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Texto FROM SolicitacaoFuncaoNFe"));
        ASSERT_EQ(rs.count(), 1);
        const QString pedido = rs.at(0, 0).toString();
        EXPECT_TRUE(pedido.contains(QStringLiteral("859-001 = 217936\r\n"))) << pedido.toStdString();
        EXPECT_TRUE(pedido.contains(QStringLiteral("860-001 = 02\r\n861-001 = 03\r\n862-001 = 04\r\n"))) << pedido.toStdString();
    }
    sai();
}

// Fuel typed into the item frame of a station with pump automation is refused before anything is
// offered for printing; the same fuel from its nozzle is sold.
TEST_P(CaixaTecladoPorTela, FuelTypedByHandIsRefusedWherePumpsAreAutomated)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));
    auto t = abreTela(GetParam());
    const QString antes = FiscalPrinterSim::tape();
    d->focus("txt_produto").typeHere("10").enter();
    EXPECT_EQ(d->focusedName(), "txt_valor_total") << t->txt_quantidade->text().toStdString();
    ui.expectMessage(QStringLiteral("Combustível somente será aceito pela automação."));
    d->typeHere("20").enter();
    EXPECT_TRUE(ui.allExpectationsMet());
    EXPECT_EQ(d->focusedName(), "txt_produto");
    EXPECT_EQ(ultimoCupom(), 0);
    EXPECT_EQ(FiscalPrinterSim::tape(), antes);

    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    const auto ls = linhas(ultimoCupom());
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0].Quantidade, numeroTexto("20"));
    fechamento();
    d->click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto());
    sai();
}

// The typed-items screen: each coupon's lines start without the cheque of the coupon before (its
// closing writes its own), the quantity box takes 1 once the product is given, and the product
// list shows the longest name whole.
class CaixaTecladoManual : public CaixaTeclado {
protected:
    std::unique_ptr<kvt::pos::movimento_cupom_fiscal> abreManual()
    {
        ini("Tipo de Venda", "CUPOM FISCAL");
        auto t = std::make_unique<kvt::pos::movimento_cupom_fiscal>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        d = std::make_unique<ScreenDriver>(t.get());
        identificaManual();
        return t;
    }
    void identificaManual()
    {
        d->type("txt_funcionario_ponto", "7").enter();
        d->type("txt_senha_ponto", "1234").enter();
    }
    // 100,00 of fuel product 10, keyed from the customer box on.
    void vendeManual(kvt::pos::movimento_cupom_fiscal& t, bool abreCaixa)
    {
        d->focus("txt_cliente").replace("txt_cliente", "0");
        d->focus("txt_produto").typeHere("10");
        d->focus("txt_quantidade");
        EXPECT_EQ(t.txt_quantidade->text(), QStringLiteral("1"));
        d->focus("txt_valor_total").replace("txt_valor_total", "100,00");
        if (abreCaixa) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d->enter();
        EXPECT_TRUE(ui.allExpectationsMet());
    }
};

TEST_F(CaixaTecladoManual, EachCouponsLinesStartWithoutTheChequeOfTheOneBefore)
{
    auto t = abreManual();
    vendeManual(*t, true);
    const int primeiro = ultimoCupom();
    fechamento();
    ASSERT_TRUE(t->frameFechamento->isEnabled());
    escolheForma(*t, 2);
    d->enter();
    EXPECT_EQ(d->focusedName(), "txt_numero_cheque");
    d->typeHere("004711").enter();
    d->typeHere("6232415566").enter();
    EXPECT_EQ(d->focusedName(), "cmd_ok2");
    ui.expectMessage("Coloque o cheque na impressora fiscal", kvt::ui::vbOK);
    d->enter();
    EXPECT_FALSE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();
    for (const auto& l : linhas(primeiro)) {
        EXPECT_EQ(l.NumeroCheque, QStringLiteral("004711"));
        EXPECT_EQ(l.Telefone, QStringLiteral("6232415566"));
    }

    identificaManual();
    vendeManual(*t, false);
    const int segundo = ultimoCupom();
    ASSERT_NE(segundo, primeiro);
    const auto ls = linhas(segundo);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0].FormaPagamento, 0);
    EXPECT_EQ(ls[0].NumeroCheque, QString());
    EXPECT_EQ(ls[0].Telefone, QString());
    fechamento();
    d->click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto());
    sai();
}

// The list as wide as the longest name it holds, within a 1024 pixel screen.
TEST_F(CaixaTecladoManual, ProductListShowsTheLongestNameWhole)
{
    const QString longo = QStringLiteral("OLEO LUBRIFICANTE SEMISSINTETICO 20W50 1 LITRO");
    cProduto p;
    p.Codigo = 21;
    p.Nome = longo;
    p.CodigoGrupo = 1;
    p.Unidade = QStringLiteral("UN");
    p.CodigoAliquota = 1;
    p.ImprimeCupomFiscal = true;
    p.ExclusivoPosto = true;
    ASSERT_TRUE(p.Incluir());
    estoqueProduto(21, Currency(32), Currency(10));
    auto t = abreManual();
    t->resize(1024, 728);
    ScreenDriver::settle();
    EXPECT_LE(t->minimumSizeHint().width(), 1024);
    d->focus("txt_produto").typeHere("21");
    d->focus("txt_quantidade");
    QComboBox* c = t->dtcboProduto;
    ASSERT_EQ(c->currentText(), longo);
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    EXPECT_GE(campo.width(), c->fontMetrics().horizontalAdvance(longo)) << campo.width();
    t->motor().fechamentoSilencioso = true;
    d->close();
}

// The accelerators the window answers in its state: each letter's visible, enabled controls (a
// caption's letter after "&"; a label's reaches its buddy).
QMap<QChar, QStringList> aceleradores(QWidget* tela)
{
    QMap<QChar, QStringList> letras;
    auto letra = [](const QString& texto) {
        for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
            if (texto[i] != u'&') continue;
            if (texto[i + 1] == u'&') {
                ++i;
                continue;
            }
            return texto[i + 1].toUpper();
        }
        return QChar();
    };
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        QString texto, nome = w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            texto = l->text();
            nome = l->buddy()->objectName();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            texto = b->text();
        }
        if (const QChar c = letra(texto); !c.isNull()) letras[c] << nome;
    }
    return letras;
}

QStringList repetidos(QWidget* tela)
{
    QStringList r;
    const auto letras = aceleradores(tela);
    for (auto i = letras.begin(); i != letras.end(); ++i)
        if (i.value().size() > 1) r << QString(i.key()) + u':' + i.value().join(u',');
    return r;
}

// One control per accelerator at the login, the item, the list of unpaid fuellings and the closing
// frame; Alt+F reaches the payment form.
TEST_P(CaixaTecladoPorTela, EachAcceleratorReachesOneControl)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));
    std::unique_ptr<TelaVendaAutomacao> t = std::make_unique<kvt::pos::movimento_cupom_fiscal_auto>();
    if (GetParam() == kvt::pos::TipoTela::Nfce) t = std::make_unique<kvt::pos::Movimento_Nfce_Auto>();
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    d = std::make_unique<ScreenDriver>(t.get());
    EXPECT_EQ(repetidos(t.get()), QStringList()) << "login";
    d->type("txt_funcionario_ponto", "7").enter();
    d->type("txt_senha_ponto", "1234").enter();
    for (int i = 0; i < 6; ++i) d->tick(t->TimerAutomacao);
    EXPECT_EQ(repetidos(t.get()), QStringList()) << "item";
    ui.expectMessage(QStringLiteral("Escolha SIM"), kvt::ui::vbNo);
    d->click("cmd_abastecimentos_nao_recebidos");
    EXPECT_EQ(repetidos(t.get()), QStringList()) << "unpaid fuellings";
    d->click("cmd_fila_sair");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    fechamento();
    ASSERT_TRUE(t->frameFechamento->isEnabled());
    EXPECT_EQ(repetidos(t.get()), QStringList()) << "closing";
    d->focus("txt_valor_recebido");
    d->key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(d->focusedName(), "cbo_forma_pagamento");
    d->key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(d->focusedName(), "cbo_forma_pagamento");
    d->click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto());
    sai();
}

// While the closing frame shows a coupon's amount nothing adds to the coupon: the nozzle buttons
// and the unpaid-fuelling list take neither the focus nor a click, so Tab and Enter from the
// frame's last button press nothing outside it; once the frame is gone the nozzles sell again.
TEST_P(CaixaTecladoPorTela, NothingAddsToTheCouponUnderItsPayment)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "20")));
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 40, 0), "10")));
    auto t = abreTela(GetParam());
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    const int numero = ultimoCupom();
    fechamento();
    ASSERT_TRUE(t->frameFechamento->isEnabled());
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("77,80"));

    bico(2);
    d->click("cmd_abastecimentos_nao_recebidos");
    EXPECT_FALSE(t->frm_fila_bico->isVisible());
    d->focus("cbo_forma_pagamento");
    for (int i = 0; i < 40; ++i) {
        d->tab();
        const QString foco = d->focusedName();
        EXPECT_FALSE(foco.startsWith(u"cmd_bico_") || foco == u"cmd_abastecimentos_nao_recebidos") << foco.toStdString();
    }
    d->focus("cmdCartaoFidelidadeDesconto").tab().enter();
    EXPECT_EQ(linhas(numero).size(), 1u);
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("77,80"));
    EXPECT_TRUE(ui.allExpectationsMet());

    d->click("cmd_cancelar2");
    EXPECT_TRUE(t->cmd_bico[1]->isEnabled());
    bico(2);
    EXPECT_EQ(linhas(numero).size(), 2u);
    fechamento();
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("116,70"));
    d->click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto());
    sai();
}

// 35,5 l at 3,89: the pump cuts the fuelling to 138,09, the printer rounds its item to 138,10 and
// takes the cent off as the item's discount. Each item record keeps that cent beside its share of
// the coupon's discount, so the records add up to what the printer counts: its discounts, and its
// gross sale less them; the X reading prints those figures.
TEST_F(CaixaTeclado, TheCentThePrinterTakesOffAnItemIsInItsRecord)
{
    ASSERT_TRUE(sim.abastece(abastecimento(3, QTime(9, 30, 0), "35.5")));
    ASSERT_TRUE(sim.abastece(abastecimento(2, QTime(9, 40, 0), "35.5")));
    auto t = abre();
    FiscalPrinterSim ecf;
    const Currency bruto = ecf.grossSales(), descontos = ecf.discounts(), liquido = ecf.netSales();
    const QString antes = FiscalPrinterSim::tape();
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    bico(3);
    bico(2);
    const int numero = ultimoCupom();
    const QString fita = FiscalPrinterSim::tape().mid(antes.size());
    EXPECT_EQ(fita.count(QStringLiteral("138,10")), 2) << fita.toStdString();
    EXPECT_EQ(fita.count(QStringLiteral("desconto item")), 2) << fita.toStdString();

    fechamento();
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("276,18"));
    d->replace("txt_valor_desconto", "1,00").enter();
    EXPECT_EQ(t->lbl_valor_compra->text(), QStringLiteral("275,18"));
    d->click("cmd_ok2");
    EXPECT_FALSE(t->motor().cupom.aberto()) << ui.lastMessage().toStdString();

    const auto soma = [&](const char* coluna, const char* tabela) {
        return db->ExecutaEscalar(QStringLiteral("SELECT SUM([%1]) FROM %2 WHERE [Numero do Cupom] = ?")
                                      .arg(QString::fromLatin1(coluna), QString::fromLatin1(tabela)),
                                  {numero})
            .toCurrency();
    };
    EXPECT_EQ(soma("Valor do Desconto", "Movimento_Cupom_Fiscal_Item"), ecf.discounts() - descontos);
    EXPECT_EQ(soma("Valor do Desconto", "Movimento_Cupom_Fiscal_Item"), numeroTexto("1.02"));
    EXPECT_EQ(soma("Valor do Acrescimo", "Movimento_Cupom_Fiscal_Item"), Currency());
    EXPECT_EQ(soma("Valor Total", "Movimento_Cupom_Fiscal_Item") + numeroTexto("0.02"), ecf.grossSales() - bruto);
    EXPECT_EQ(soma("Valor do Desconto", "Movimento_Cupom_Fiscal"), numeroTexto("1.00"));
    EXPECT_EQ(ecf.lastCouponPaid(), numeroTexto("275.18"));

    // The X reading prints what came off the gross sale, as the Z does, so that its net sale is
    // matched with the records: the coupon's lines less their discount.
    const QString antesX = FiscalPrinterSim::tape();
    d->type("txt_funcionario_ponto", "7").enter();
    d->type("txt_senha_ponto", "1234").enter();
    d->menuBarItem(t->mnuLeituraX);
    const QString x = FiscalPrinterSim::tape().mid(antesX.size());
    ASSERT_TRUE(x.contains(QStringLiteral("LEITURA X"))) << x.toStdString();
    auto figura = [&x](const char* rotulo) {
        for (const QString& l : x.split(u'\n'))
            if (l.startsWith(QString::fromUtf8(rotulo) + u' ')) return Currency::parseBR(l.split(u' ', Qt::SkipEmptyParts).last());
        return std::optional<Currency>();
    };
    EXPECT_EQ(figura("VENDA BRUTA DIÁRIA"), ecf.grossSales()) << x.toStdString();
    EXPECT_EQ(figura("CANCELAMENTOS"), ecf.cancellations());
    EXPECT_EQ(figura("DESCONTOS"), ecf.discounts());
    EXPECT_EQ(figura("VENDA LÍQUIDA"), ecf.netSales());
    EXPECT_EQ(figura("VENDA LÍQUIDA").value_or(Currency()) - liquido,
              soma("Valor Total", "Movimento_Cupom_Fiscal") - soma("Valor do Desconto", "Movimento_Cupom_Fiscal"));
    sai();
}

}  // namespace
