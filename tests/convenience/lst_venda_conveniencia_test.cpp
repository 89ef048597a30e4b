// The shop sales report: the detailed and the accumulated listing, the cancelled lines with their
// justification, the totals and the convenience cash check; the sale types, the checks, an
// empty range, the page closed before the cancelled listing.

#include "relatorios_loja_fixture.h"

#include "convenience/lst_venda_conveniencia.h"
#include "platform/codec.h"
#include "records/cComposicaoCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoJustificativa.h"
#include "platform/format.h"
#include "shell/kvt_rotinas_sql.h"
#include "support/golden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::convenience::lst_venda_conveniencia;
using kvt::test::ScreenDriver;

const QDate kVendas14(2024, 6, 14), kVendas15(2024, 6, 15);

class VendasLoja : public kvt::test::RelatoriosLojaTest {
protected:
    void SetUp() override
    {
        RelatoriosLojaTest::SetUp();
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadeIlhas = 3;
        ASSERT_TRUE(c.Incluir());
        const char* nomes[] = {"DINHEIRO", "CHEQUE A VISTA", "CARTAO"};
        for (int i = 1; i <= 3; ++i) {
            cComposicaoCaixa k;
            k.Codigo = i;
            k.Nome = QString::fromLatin1(nomes[i - 1]);
            k.Ordem = i;
            k.Ativo = true;
            ASSERT_TRUE(k.Incluir());
        }
        produtoLoja(103, "AGUA MINERAL", "UN", 1, 1);
    }
    // A line of the till CON03 (island 2) at an hour; its cancellation and justification.
    static cMovimentoVendaConveniencia em(int numero, int ordem, int produto, const char* quantidade,
                                          const char* total, const QDate& dia, const QTime& hora)
    {
        auto l = linha(numero, ordem, Currency::parse(QString::fromLatin1(total)).value(), dia, produto);
        l.Quantidade = Currency::parse(QString::fromLatin1(quantidade)).value();
        l.ValorUnitario = l.Quantidade.isZero() ? l.ValorTotal : l.ValorTotal / l.Quantidade;
        l.Hora = hora;
        return l;
    }
    long justificativa(const char* texto, int funcionario)
    {
        cMovimentoJustificativa j;
        j.Data = kVendas15;
        j.Hora = QTime(11, 5, 0);
        j.Operacao = QStringLiteral("CANCELAMENTO DE ITEM");
        j.Formulario = QStringLiteral("MovimentoVendaConveniencia2");
        j.Computador = QStringLiteral("CAIXA-LOJA-01");
        j.Justificativa = QString::fromLatin1(texto);
        j.CodigoFuncionario = funcionario;
        EXPECT_TRUE(j.Incluir());
        return long(db->ExecutaEscalar("SELECT MAX(Codigo) FROM Movimento_Justificativa").toInt());
    }
    static void composicao(const QDate& dia, int periodo, int codigo, const char* v, int tipo = 3)
    {
        cMovimentoComposicaoCaixa c;
        c.Empresa = 1;
        c.Data = dia;
        c.Periodo = periodo;
        c.NumeroIlha = 2;
        c.TipoMovimento = tipo;
        c.CodigoFuncionario = 7;
        c.CodigoComposicao = codigo;
        c.Valor = Currency::parse(QString::fromLatin1(v)).value();
        ASSERT_TRUE(c.Incluir());
    }
    // Two days of the shop: cans, water and snacks, a discount, an ECF-screen line; four
    // cancelled lines (justified by a registered employee, by one not registered, a number no
    // justification has, none) and a sale cancelled whole.
    void dias()
    {
        grava(em(1, 1, 101, "2", "10", kVendas14, QTime(8, 0, 0)));
        grava(em(1, 2, 101, "1", "5", kVendas14, QTime(8, 0, 0)));
        grava(em(2, 1, 103, "3", "9", kVendas14, QTime(9, 15, 0)));
        grava(em(3, 1, 101, "1", "5", kVendas15, QTime(7, 30, 0)));
        auto desconto = em(3, 2, 102, "2", "11", kVendas15, QTime(7, 30, 0));
        desconto.ValorDesconto = Currency(1);
        grava(desconto);
        auto ecf = em(4, 1, 103, "1", "3", kVendas15, QTime(8, 0, 0));
        ecf.OrigemVenda = QStringLiteral("ECF01");
        grava(ecf);
        auto c1 = em(5, 1, 102, "1", "5.5", kVendas15, QTime(10, 0, 0));
        c1.ItemCancelado = true;
        c1.NumeroJustificativa = justificativa("CLIENTE DESISTIU DO PRODUTO", 7);
        grava(c1);
        auto c2 = em(5, 2, 101, "1", "5", kVendas15, QTime(10, 0, 0));
        c2.ItemCancelado = true;
        c2.NumeroJustificativa = justificativa("ITEM LIDO DUAS VEZES", 55);
        grava(c2);
        auto c3 = em(5, 3, 103, "2", "6", kVendas15, QTime(10, 0, 0));
        c3.ItemCancelado = true;
        c3.NumeroJustificativa = 999;
        grava(c3);
        auto c4 = em(5, 4, 103, "1", "3", kVendas15, QTime(10, 0, 0));
        c4.ItemCancelado = true;
        grava(c4);
        auto inteira = em(6, 1, 101, "4", "20", kVendas15, QTime(10, 30, 0));
        inteira.CupomCancelado = true;
        grava(inteira);
        composicao(kVendas14, 1, 1, "20");
        composicao(kVendas15, 1, 1, "5");
        composicao(kVendas15, 1, 3, "10");
        composicao(kVendas15, 1, 2, "500", 1);   // the forecourt's cash: not the shop's
    }
    std::unique_ptr<lst_venda_conveniencia> abre()
    {
        auto t = std::make_unique<lst_venda_conveniencia>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // The range of both days, periods 1 to 4, cash boxes 1 to 3.
    void faixa()
    {
        d().replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
        d().replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
        d().choose(QStringLiteral("cboCaixaFinal"), QStringLiteral("3"));
    }
    void visualiza()
    {
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    QString script() const { return kvt::codec::fromWindows1252(roteiro); }
    std::unique_ptr<ScreenDriver> d_;
};

// Detailed: the sold lines in date and time order, net of their discount; every cancelled line
// after them with its justification; totals; the cash composition short of the sales.
TEST_F(VendasLoja, DetailedListingWithTheCancelledLinesAndTheCashCheck)
{
    dias();
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão das Vendas de Conveniencia"));
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(t->chkNotaFiscal->isChecked());
    EXPECT_EQ(t->cboCaixaFinal->count(), 3);
    faixa();
    db->resetStatementCount();
    visualiza();
    // The audit row, the lines, the composition; then the preview's own as the clerk closes it.
    EXPECT_EQ(db->statementCount(), 6);
    EXPECT_EQ(titulo, QStringLiteral("Relatório da Venda da Conveniencia"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("vendas_loja_detalhado.txt"), roteiro));
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_sair"));
}

// Accumulated, both sale types: runs of one product added up (a product sold again after
// another starts a new run), a run of cancelled lines only printing nothing; the cash matches.
TEST_F(VendasLoja, AccumulatedRunsAndBothSaleTypes)
{
    grava(em(1, 1, 101, "2", "10", kVendas15, QTime(8, 0, 0)));
    grava(em(1, 2, 101, "1", "5", kVendas15, QTime(8, 1, 0)));
    grava(em(2, 1, 103, "3", "9", kVendas15, QTime(8, 2, 0)));
    auto c = em(3, 1, 102, "2", "11", kVendas15, QTime(8, 3, 0));
    c.ItemCancelado = true;
    grava(c);
    auto ecf = em(4, 1, 101, "1", "5", kVendas15, QTime(8, 4, 0));
    ecf.OrigemVenda = QStringLiteral("ECF01");
    grava(ecf);
    composicao(kVendas15, 2, 1, "29");
    auto t = abre();
    faixa();
    d().click(QStringLiteral("chkCupomFiscal"));
    d().click(QStringLiteral("chk_acumulado"));
    visualiza();
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("vendas_loja_acumulado.txt"), roteiro));
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("       CAIXA OK!")));
    EXPECT_TRUE(s.contains(QStringLiteral("VENDAS DE CONVENIENCIA (GERAL)")));
    EXPECT_EQ(s.count(QStringLiteral("REFRIGERANTE LATA")), 2);   // two runs, nothing cancelled

    // Only the fiscal-coupon screens' lines; the cash above the sales.
    d().click(QStringLiteral("chkNotaFiscal"));
    visualiza();
    EXPECT_TRUE(script().contains(QStringLiteral("VENDAS DE CONVENIENCIA (ECF)  ")));
    EXPECT_TRUE(script().contains(QStringLiteral("Passou no Caixa:               24,00 |")));
}

// A closing discount over a sale (as the till writes it, spread over the lines), a sale kept from
// before with a discount above its line, and a line given away whole: every run with a sold line
// is listed, and the listed runs add up to the sales total to the cent.
TEST_F(VendasLoja, AccumulatedRunsAddUpToTheTotalWithDiscounts)
{
    grava(em(1, 1, 101, "1", "5", kVendas15, QTime(8, 0, 0)));
    grava(em(1, 2, 103, "2", "6", kVendas15, QTime(8, 1, 0)));
    cMovimentoVendaConveniencia v;
    ASSERT_TRUE(v.AlterarDesconto(1, 1, kVendas15, 2, QStringLiteral("CON03"), Currency(7)));
    auto velha = em(2, 1, 102, "1", "4", kVendas15, QTime(8, 2, 0));
    velha.ValorDesconto = Currency(6);
    grava(velha);
    grava(em(3, 1, 101, "1", "5", kVendas15, QTime(8, 3, 0)));
    auto t = abre();
    faixa();
    d().click(QStringLiteral("chk_acumulado"));
    visualiza();
    Currency listado;
    QStringList runs;
    QString total;
    for (QString l : script().split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (!l.startsWith(QStringLiteral("@Printer.Print |"))) continue;
        const QStringList campos = l.mid(15).split(QLatin1Char('|'));
        if (campos.size() == 7 && campos[1].contains(QStringLiteral("*** TOTAL DAS VENDAS"))) total = campos[4].trimmed();
        if (campos.size() < 10) continue;
        // A run's line: a product code and no date.
        if (campos[3].trimmed().isEmpty() || !campos[1].trimmed().isEmpty() || campos[3].contains(u'C')) continue;
        runs << campos[3].trimmed() + '=' + campos[8].trimmed();
        listado += ConverteValor(campos[8].trimmed());
    }
    EXPECT_EQ(runs, (QStringList{"101=0,00", "103=4,00", "102=-2,00", "101=5,00"}));
    EXPECT_EQ(total, Format(listado, QStringLiteral("###,###,##0.00")));
    EXPECT_EQ(total, QStringLiteral("7,00"));
}

// Sixty sold lines fill the page: the cancelled listing closes it at its first row, so the totals
// start the next page; without composition the difference is minus the sales.
TEST_F(VendasLoja, APageFullWhenTheSoldLinesEndIsClosedBeforeTheTotals)
{
    for (int i = 0; i < 60; ++i) grava(em(10 + i, 1, 101, "1", "5", kVendas15, QTime(8, 0, 0).addSecs(60 * i)));
    auto t = abre();
    faixa();
    visualiza();
    const QString s = script();
    ASSERT_EQ(s.count(QStringLiteral("@@Printer.NewPage")), 1);
    const QString depois = s.mid(s.indexOf(QStringLiteral("@@Printer.NewPage")));
    EXPECT_TRUE(depois.contains(QStringLiteral("*** TOTAL DAS VENDAS")));
    EXPECT_FALSE(depois.contains(QStringLiteral("REFRIGERANTE LATA")));
    EXPECT_TRUE(depois.contains(QStringLiteral("Página: 002")));
    EXPECT_TRUE(depois.contains(QStringLiteral("| Total................:                | Falta de Caixa.:             -300,00 |")));
}

// The checks in turn (title "Dados incompleto!"), Enter carrying the choices on, and a range
// without lines giving neither report nor message.
TEST_F(VendasLoja, ChecksEnterAndAnEmptyRange)
{
    auto t = abre();
    d().replace(QStringLiteral("msk_data_i"), QStringLiteral("10/06/2024")).enter();
    EXPECT_EQ(t->msk_data_f->text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(d().focusedName(), QStringLiteral("msk_data_f"));
    d().enter();
    d().choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("2")).enter();
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("2"));
    d().enter();
    d().choose(QStringLiteral("cboCaixaInicial"), QStringLiteral("2")).enter();
    EXPECT_EQ(t->cboCaixaFinal->currentText(), QStringLiteral("2"));
    d().enter();
    EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_visualizar"));

    const struct {
        const char* campo;
        const char* escolha;
        const char* mensagem;
    } casos[] = {
        {"msk_data", "", "Informe a data de emissão."},
        {"msk_data_f", "01/06/2024", "Data final deve ser maior que a data inicial."},
        {"cbo_periodo_f", "1", "Periodo final deve ser maior."},
        {"cboCaixaFinal", "1", "O caixa final deve ser maior."},
        {"chkNotaFiscal", "", "Marque pelo menos um tipo de venda."},
    };
    for (const auto& c : casos) {
        const QString campo = QString::fromLatin1(c.campo);
        if (campo.startsWith(QStringLiteral("msk"))) d().replace(campo, QString::fromLatin1(c.escolha));
        else if (campo.startsWith(QStringLiteral("cbo"))) d().choose(campo, QString::fromLatin1(c.escolha));
        else d().click(campo);
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d().key(Qt::Key_F6);
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Dados incompleto!"));
        EXPECT_EQ(d().focusedName(), campo) << c.mensagem;
        // Put right again for the next case.
        if (campo == QStringLiteral("msk_data")) d().replace(campo, QStringLiteral("15/06/2024"));
        if (campo == QStringLiteral("msk_data_f")) d().replace(campo, QStringLiteral("10/06/2024"));
        if (campo == QStringLiteral("cbo_periodo_f")) d().choose(campo, QStringLiteral("2"));
        if (campo == QStringLiteral("cboCaixaFinal")) d().choose(campo, QStringLiteral("2"));
    }
    d().click(QStringLiteral("chkNotaFiscal"));
    aceitaImpressora();
    d().key(Qt::Key_F9);
    EXPECT_TRUE(roteiro.isEmpty());
}

}  // namespace
