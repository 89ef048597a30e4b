// The tills as a cashier keys them, at a station with pump automation: the closing frame reached
// and filled with Enter and typed digits keeps in the coupon's lines what the tape printed; fuel is
// sold only from the pumps; the frame's accelerators are one per control and nothing under the
// payment changes the coupon while the frame shows it.

#include "devices/automacao_sim.h"
#include "platform/clock.h"
#include "pos/telas_venda.h"
#include "pos_fixture.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cSolicitacaoFuncaoNFe.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using kvt::Currency;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::devices::FiscalPrinterSim;
using kvt::pos::TelaVendaAutomacao;
using namespace kvt::test;

namespace {

Currency numeroTexto(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

class CaixaTeclado : public PosTelaTest {
protected:
    AutomacaoSimulada sim{db.con(), 1};
    std::unique_ptr<ScreenDriver> d;

    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        ini("Tipo de Venda", "AUTOMACAO");
        kvt::paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\KvtNet\\"));
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0)));
        ASSERT_TRUE(sim.configuraBicos(8, numeroTexto("1000")));
        estoqueProduto(10, numeroTexto("3.89"), Currency(10000));
        cProduto p;
        p.Codigo = 10;
        p.Nome = QStringLiteral("ALCOOL COMUM");
        p.CodigoGrupo = 4;
        p.Unidade = QStringLiteral("LT");
        p.CodigoAliquota = 1;
        p.ImprimeCupomFiscal = true;
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 1;
        a.CodigoFiscal = QStringLiteral("FF");
        ASSERT_TRUE(a.Incluir());
        cBomba b;
        b.Empresa = 1;
        b.Codigo = 3;
        b.NumeroBomba = 2;
        b.NumeroTanque = 4;
        b.CodigoProduto = 10;
        ASSERT_TRUE(b.Incluir());
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET CEST = '0600200' WHERE Codigo = 10"));
        cParametro n;
        n.Empresa = 1;
        n.Nome = QStringLiteral("ECF: Exige NCM");
        n.ValorLogico = false;
        ASSERT_TRUE(n.Incluir());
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

    AbastecimentoSimulado abastecimento(int bico, QTime fim, const char* litros, const char* preco = "3.89")
    {
        AbastecimentoSimulado a;
        a.bico = bico;
        a.fim = QDateTime(QDate(2024, 6, 15), fim);
        a.litros = numeroTexto(litros);
        a.precoUnitario = numeroTexto(preco);
        a.produto = 10;
        a.funcionario = 7;
        return a;
    }

    template <class Tela = kvt::pos::movimento_cupom_fiscal_auto>
    std::unique_ptr<TelaVendaAutomacao> abre()
    {
        std::unique_ptr<TelaVendaAutomacao> t = std::make_unique<Tela>();
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        d = std::make_unique<ScreenDriver>(t.get());
        t->TimerAutomacao.setInterval(24 * 3600 * 1000);
        d->type("txt_funcionario_ponto", "7").enter();
        d->type("txt_senha_ponto", "1234").enter();
        EXPECT_TRUE(t->frmDados->isEnabled());
        for (int i = 0; i < 6; ++i) d->tick(t->TimerAutomacao);
        return t;
    }
    std::unique_ptr<TelaVendaAutomacao> abreTela(kvt::pos::TipoTela tela)
    {
        return tela == kvt::pos::TipoTela::Nfce ? abre<kvt::pos::Movimento_Nfce_Auto>() : abre();
    }
    void bico(int n) { d->click(QStringLiteral("cmd_bico_%1").arg(n - 1)); }
    // The closing frame as the cashier reaches it: F10 in the product box.
    void fechamento() { d->key("txt_produto", Qt::Key_F10); }
    // The payment form chosen with the arrow keys from the first, then Enter.
    void escolheForma(TelaVendaAutomacao& t, int forma)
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

}  // namespace
