// The end of a shift on the automation screen, driven through its menus against the
// pump-automation stand-in: the totalizers read, the shift's pump movement in both sets and its
// fuel sales in the forecourt cash ledger, checked against the totalizers' differences; the second
// reading of a shift renumbering the first; a closing after midnight posting under the shift; a
// failed reading or posting leaving nothing, its retry posting once; the move to the next shift.

#include "pos_fixture.h"

#include "devices/automacao_sim.h"
#include "devices/bematech.h"
#include "fiscal/emissao_cupom_complementar.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "pos/automacao_venda.h"
#include "pos/fechamento_caixa.h"
#include "pos/telas_venda.h"
#include "pumps/movimento_bomba.h"
#include "pumps/telas_bombas.h"
#include "records/cAliquota.h"
#include "records/cBomba.h"
#include "records/cCartaoAbastecimento.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cFechamentoCaixa.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCaixaPista.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "support/caixas_filhos.h"
#include "support/livros.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>
#include <map>
#include <QGroupBox>
#include <QPushButton>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::AbastecimentoSimulado;
using kvt::devices::AutomacaoSimulada;
using kvt::devices::RespostaAutomacao;
using kvt::test::ScreenDriver;

namespace {

Currency din(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

// The clerk looks at the pump movement screen the closing opened and leaves it by its button.
void saiDoMovimentoBomba(QDialog* tela)
{
    EXPECT_NE(qobject_cast<kvt::pumps::movimento_bomba*>(tela), nullptr);
    ScreenDriver d(tela);
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_FALSE(tela->isVisible());
}

struct BicoDemo {
    int bico;
    const char* combustivel;
    const char* preco;
};
// Two gasoline nozzles, one of ethanol, one of diesel.
const BicoDemo kBicos[] = {{1, "G ", "5.899"}, {2, "G ", "5.899"}, {3, "A ", "3.999"}, {4, "D ", "6.129"}};

class FechamentoCaixaTest : public kvt::test::PosTelaTest {
protected:
    AutomacaoSimulada sim{db.con(), 1};
    std::unique_ptr<movimento_cupom_fiscal_auto> tela;
    std::unique_ptr<ScreenDriver> driver;

    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        ini("Tipo de Venda", "AUTOMACAO");
        marca("EZTECH");
        gAutomacao = true;
        gQuantidadePeriodos = 2;
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadeBicos = 4;
        c.QuantidadePeriodos = 2;
        c.AtualizaEstoque = true;
        ASSERT_TRUE(c.Incluir());
        for (const auto& [codigo, nome] : {std::pair{"G ", "GASOLINA COMUM"}, std::pair{"A ", "ETANOL HIDRATADO COMBUSTIVEL ADITIVADO"},
                                           std::pair{"D ", "OLEO DIESEL S10"}}) {
            cCombustivel f;
            f.Empresa = 1;
            f.Codigo = QString::fromLatin1(codigo);
            f.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(f.Incluir());
        }
        for (const BicoDemo& b : kBicos) {
            cBomba r;
            r.Empresa = 1;
            r.Codigo = b.bico;
            r.NumeroIlha = 1;
            r.TipoCombustivel = QString::fromLatin1(b.combustivel);
            r.NumeroTanque = b.bico;
            r.PrecoCusto = din("4.5");
            r.PrecoVenda = din(b.preco);
            ASSERT_TRUE(r.Incluir());
            // Yesterday's last shift ended every nozzle at 1000 litres, in both sets.
            for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
                cMovimentoBomba m;
                m.setTabela(QString::fromLatin1(tabela));
                m.Empresa = 1;
                m.Data = QDate(2024, 6, 14);
                m.Periodo = 2;
                m.CodigoBomba = b.bico;
                m.SubCaixa = 1;
                m.Abertura = din("900");
                m.Encerrante = din("1000");
                m.QuantidadeSaida = din("100");
                ASSERT_TRUE(m.Incluir());
            }
        }
        integracao();
        ASSERT_TRUE(sim.configuraBicos(4, din("1000")));
        sim.setEncerranteSoNaLeitura(true);
        kvt::fiscal::registraCupomComplementar();
    }
    void TearDown() override
    {
        driver.reset();
        tela.reset();
        kvt::shell::esvaziaRegistroTelas();
        PosTelaTest::TearDown();
    }

    void marca(const QString& m)
    {
        ini("Marca da Automacao", m);
        const QString pasta = m == u"COMPANY" ? QStringLiteral("C:\\Varneto\\AutoVarnetoCompany\\AutoVarnetoCompany.INI")
                                              : QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\AutoVarnetoEZ.INI");
        root.write(pasta, "[AUTOMACAO]\r\n");
    }
    static void integracao()
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QStringLiteral("VENDA DE COMBUSTIVEIS");
        i.NumeroContaDebito = QStringLiteral("1.1.01");
        i.NumeroContaCredito = QStringLiteral("3.1.01");
        i.CodigoLancamentoPadrao = 12;
        ASSERT_TRUE(i.Incluir());
    }
    static void janela(const QDate& data, const char* inicial, const char* final)
    {
        for (int tipo : {2, 3}) {
            cLiberacaoDigitacao l;
            ASSERT_TRUE(l.LocalizarCodigo(1, tipo));
            l.DataInicial = l.DataFinal = data;
            l.PeriodoInicial = QString::fromLatin1(inicial);
            l.PeriodoFinal = QString::fromLatin1(final);
            ASSERT_TRUE(l.Alterar(1, tipo));
        }
    }

    // The screen open and operator 7 at the till; every wait of a request lets the stand-in do
    // its round while the time passes.
    void abreTela()
    {
        tela = std::make_unique<movimento_cupom_fiscal_auto>();
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        driver = std::make_unique<ScreenDriver>(tela.get());
        tela->TimerAutomacao.setInterval(24 * 3600 * 1000);
        tela->automacaoPedidos().pausa = [this](int ms) {
            kvt::clock::advance(ms);
            sim.atendeSolicitacoes();
        };
        driver->type("txt_funcionario_ponto", "7").enter();
        driver->type("txt_senha_ponto", "1234").enter();
        ASSERT_TRUE(tela->frmDados->isEnabled());
    }
    // A fuelling that ends a minute later than the last.
    void abastece(int bico, const char* litros)
    {
        kvt::clock::advance(60 * 1000);
        AbastecimentoSimulado a;
        a.bico = bico;
        a.fim = kvt::clock::now();
        a.litros = din(litros);
        a.precoUnitario = din(kBicos[bico - 1].preco);
        a.produto = 10;
        a.funcionario = 7;
        ASSERT_TRUE(sim.abastece(a));
    }
    void fechamento() { driver->menu(tela->mnuFuncao, tela->mnuFechamentoCaixa); }
    void lancamento() { driver->menu(tela->mnuFuncao, tela->mnuLancamentoEncerrante); }
    // The closing's questions: the reading, the complementary coupon printed, the next period.
    // The complementary coupon of the day printed (F6, the printer chosen), then left; where the
    // closing's readings are not of today it tells so.
    void esperaFechamento(int mudaPeriodo, bool semLeituraHoje = false)
    {
        ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
        ui.expectModal("emissao_cupom_complementar", [](QDialog* d) {
            ScreenDriver(d).key(Qt::Key_F6).click(QStringLiteral("cmd_sair"));
        });
        ui.expectModal("escolha_impressora", [](QDialog* d) { ScreenDriver(d).click(QStringLiteral("cmd_ok")); });
        if (semLeituraHoje) ui.expectMessage("Não existe movimento de bomba digitada no período.");
        ui.expectMessage("Deseja realmente mudar o período do caixa atual para o próximo periodo de caixa?", mudaPeriodo);
    }

    struct Linha {
        Currency abertura, encerrante, saida;
    };
    // The pump rows of a sub-cash of the shift, by nozzle.
    std::map<int, Linha> movimento(const char* tabela, const QDate& data, int periodo, int subCaixa)
    {
        std::map<int, Linha> m;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida] FROM ") +
                                              QString::fromLatin1(tabela) +
                                              QStringLiteral(" WHERE Empresa = 1 AND Data = ? AND Periodo = ? AND SubCaixa = ?"),
                                          {data, periodo, subCaixa});
        for (int i = 0; i < rs.count(); ++i)
            m[rs.at(i, 0).toInt()] = {rs.at(i, 1).toCurrency(), rs.at(i, 2).toCurrency(), rs.at(i, 3).toCurrency()};
        return m;
    }
    // The fuel-sale entries of a key, by complement.
    std::map<QString, cMovimentoCaixaPista> vendas(const QString& chave = QStringLiteral("BOMBA|@|999|@|"))
    {
        std::map<QString, cMovimentoCaixaPista> v;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT * FROM MovimentoCaixaPista WHERE Empresa = 1 AND [Dados Interno] = ?"),
                                          {chave});
        for (auto r = rs; !r.eof(); r.moveNext()) {
            cMovimentoCaixaPista e;
            e.carregar(r);
            v[e.Complemento] = e;
        }
        return v;
    }
    int contagem(const QString& sql, const kvt::db::Params& p = {}) { return db->ExecutaEscalar(sql, p).toInt(); }
    int linhasDoDia(const char* tabela)
    {
        return contagem(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela) + QStringLiteral(" WHERE Data = ?"),
                        {QDate(2024, 6, 15)});
    }
    QString arquivo(const QString& windows)
    {
        QFile f(root.local(windows));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return kvt::codec::fromWindows1252(f.readAll());
    }
};

// A whole shift on a station of four nozzles: fuellings, a shop item typed on the coupon, the
// closing refused while that coupon is open, then the closing: each nozzle's movement runs from
// yesterday's last reading to the totalizer read now, each fuel posts the sum of its nozzles'
// litres times price, and the till moves to the next period.
TEST_F(FechamentoCaixaTest, WholeShiftPostsTheTotalizersDifferences)
{
    oleoLubrificante();
    parametroInteiro("ECF: Exige NCM", 0);

    abreTela();
    kvt::test::expectAllHandlersWired(tela.get());
    EXPECT_TRUE(tela->mnuFechamentoCaixa->isEnabled());
    abastece(1, "20");
    abastece(2, "10.5");
    abastece(3, "30");
    abastece(4, "15.333");
    abastece(1, "7.25");

    driver->focus("txt_cliente").focus("txt_produto").typeHere("20").focus("txt_quantidade").typeHere("1");
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    driver->focus("txt_valor_total");
    ASSERT_TRUE(tela->motor().cupom.aberto());
    EXPECT_EQ(quantidadeEstoque(20), Currency(49));
    EXPECT_EQ(vendaProduto(20), std::pair(Currency(1), Currency(25)));
    ui.expectMessage("Esta função não poderá ser executada com cupom aberto.");
    fechamento();
    EXPECT_EQ(ui.messages().back().title, "Cupom Fiscal Aberto!");
    EXPECT_TRUE(sim.comandosRecebidos().empty());
    // The sale's own closing is not this screen's test: its coupon is taken off the printer.
    tela->motor().cupom.estado = QStringLiteral("F");
    ASSERT_EQ(kvt::devices::bematech::Bematech_FI_CancelaCupom(), 1);

    esperaFechamento(kvt::ui::vbYes);
    fechamento();
    ASSERT_TRUE(ui.allExpectationsMet());
    EXPECT_EQ(sim.parametrosRecebidos().back(), "15/06/2024|@|1|@|");

    for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
        SCOPED_TRACE(tabela);
        const auto m = movimento(tabela, QDate(2024, 6, 15), 1, 999);
        ASSERT_EQ(m.size(), 4u);
        for (const BicoDemo& b : kBicos) {
            const Linha& l = m.at(b.bico);
            EXPECT_EQ(l.abertura, din("1000"));
            EXPECT_EQ(l.encerrante, sim.encerrante(b.bico));
            EXPECT_EQ(l.saida, sim.encerrante(b.bico) - din("1000"));
        }
    }
    // Each nozzle's value brought to the cent, then summed per fuel.
    auto valor = [this](int bico) { return ((sim.encerrante(bico) - din("1000")) * din(kBicos[bico - 1].preco)).round(2); };
    const auto v = vendas();
    ASSERT_EQ(v.size(), 3u);
    const QString gasolina = QStringLiteral("GASOLINA COMUM Per:1 Ilha:1 SubCx:999");
    const QString etanol = QStringLiteral("ETANOL HIDRATADO COMBUSTIVE Per:1 Ilha:1 SubCx:999");   // 27 characters of the name
    const QString diesel = QStringLiteral("OLEO DIESEL S10 Per:1 Ilha:1 SubCx:999");
    ASSERT_TRUE(v.count(gasolina) && v.count(etanol) && v.count(diesel));
    EXPECT_EQ(v.at(gasolina).Valor, valor(1) + valor(2));
    EXPECT_EQ(v.at(gasolina).Valor, din("222.69"));   // 27.25 x 5.899 = 160.75, 10.5 x 5.899 = 61.94
    EXPECT_EQ(v.at(etanol).Valor, valor(3));
    EXPECT_EQ(v.at(diesel).Valor, din("93.98"));
    for (const auto& [complemento, e] : v) {
        SCOPED_TRACE(complemento.toStdString());
        EXPECT_EQ(e.Data, QDate(2024, 6, 15));
        EXPECT_EQ(e.Periodo, 1);
        EXPECT_EQ(e.NumeroIlha, 1);
        EXPECT_EQ(e.TipoMovimento, 2);
        EXPECT_EQ(e.Origem, 7);
        EXPECT_EQ(e.NumeroContaDebito, "1.1.01");
        EXPECT_EQ(e.NumeroContaCredito, "3.1.01");
        EXPECT_EQ(e.CodigoLancamentoPadrao, 12);
    }

    // The totalizer log of the brand, the complementary coupon's return in the ECF log.
    const QString log = arquivo(ArquivoLogAutomacaoEncerrante(QStringLiteral("EZTECH")));
    EXPECT_TRUE(log.contains("15/06/2024-10:")) << log.toStdString();
    EXPECT_TRUE(log.contains(" - Bico:1 - Encerrante:1027,25"));
    EXPECT_TRUE(arquivo(ArquivoLogCupom()).contains("Foi Retornado ao Cupom Fiscal com o Retorno: 'imprimiu'"));

    // The next period: (15/06, 1)-(15/06, 2) moves to (15/06, 2)-(15/06, 3).
    cLiberacaoDigitacao l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 2));
    EXPECT_EQ(l.DataInicial, QDate(2024, 6, 15));
    EXPECT_EQ(l.PeriodoInicial, "2");
    EXPECT_EQ(l.PeriodoFinal, "3");
    EXPECT_EQ(gPeriodoInicial, "2");
    EXPECT_TRUE(tela->windowTitle().endsWith("| Caixa: 2 Em: 15/06/2024")) << tela->windowTitle().toStdString();
    EXPECT_TRUE(tela->TimerAutomacao.isEnabled());
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND Observacao = 'Foi confirmado a mudança de período:1'"), 1);

    // Period 2: two readings in the middle of the shift. The second gives the first slice a
    // sub-cash of its own in the three tables and starts where it ended.
    abastece(1, "40");
    ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
    lancamento();
    const Currency primeira = sim.encerrante(1);
    abastece(1, "12");
    abastece(3, "3");
    ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
    lancamento();
    EXPECT_EQ(sim.parametrosRecebidos().back(), "15/06/2024|@|2|@|");
    for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
        SCOPED_TRACE(tabela);
        const auto antes = movimento(tabela, QDate(2024, 6, 15), 2, 1);
        const auto agora = movimento(tabela, QDate(2024, 6, 15), 2, 999);
        ASSERT_EQ(antes.size(), 4u);
        ASSERT_EQ(agora.size(), 4u);
        EXPECT_EQ(antes.at(1).saida, din("40"));
        EXPECT_EQ(agora.at(1).abertura, primeira);
        EXPECT_EQ(agora.at(1).saida, din("12"));
        EXPECT_EQ(agora.at(2).saida, Currency());
        EXPECT_EQ(agora.at(3).saida, din("3"));
    }
    const auto renumeradas = vendas(QStringLiteral("BOMBA|@|1|@|"));
    ASSERT_EQ(renumeradas.size(), 1u);
    EXPECT_EQ(renumeradas.begin()->first, "GASOLINA COMUM Per:2 Ilha:1 SubCx:001");
    EXPECT_EQ(renumeradas.begin()->second.Valor, din("235.96"));
    const auto ultima = vendas();
    EXPECT_EQ(ultima.at("GASOLINA COMUM Per:2 Ilha:1 SubCx:999").Valor, din("70.79"));
    EXPECT_EQ(ultima.at("ETANOL HIDRATADO COMBUSTIVE Per:2 Ilha:1 SubCx:999").Valor, din("12.00"));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23 AND Observacao = 'Data: 15/06/2024 Periodo: 2'"), 2);

    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// A reading without sales posts one entry of value 0 under the gasoline; a nozzle without its
// state row gets no movement and is logged as such; declining the period question leaves the
// till in its shift.
TEST_F(FechamentoCaixaTest, ReadingWithoutSalesMarksTheGasoline)
{
    abreTela();
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("DELETE FROM SituacaoBico WHERE Empresa = 1 AND Bico = 4")), 1);
    esperaFechamento(kvt::ui::vbNo);
    fechamento();
    const auto v = vendas();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v.begin()->first, "GASOLINA COMUM Per:1 Ilha:1 SubCx:999");
    EXPECT_EQ(v.begin()->second.Valor, Currency());
    const auto m = movimento("Movimento_Bomba_Cupom", QDate(2024, 6, 15), 1, 999);
    EXPECT_EQ(m.size(), 3u);
    EXPECT_FALSE(m.count(4));
    EXPECT_TRUE(arquivo(ArquivoLogAutomacaoEncerrante(QStringLiteral("EZTECH"))).contains(" - Bico:4 - *** NAO CADASTRADA ***"));
    EXPECT_EQ(gPeriodoInicial, "1");
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26 AND Observacao = 'Não foi confirmado o fechamento de caixa:1'"),
              1);
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// Without pump automation the closing hands over to the pump-movement screen in its
// cash-closing mode, and nothing else follows.
TEST_F(FechamentoCaixaTest, WithoutAutomationThePumpMovementScreenIsOpened)
{
    abreTela();
    gAutomacao = false;
    kvt::pumps::registraTelasBombas();
    QString modo;
    ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
    ui.expectModal("movimento_bomba", [&modo](QDialog* d) {
        modo = gString;
        saiDoMovimentoBomba(d);
    });
    fechamento();
    EXPECT_EQ(modo, "FechamentoCaixa|@|");
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_TRUE(sim.comandosRecebidos().empty());
    EXPECT_EQ(linhasDoDia("Movimento_Bomba_Cupom"), 0);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23 AND Observacao = ?",
                       {QStringLiteral("&Fechamento de Caixa Func.:JOAO BATISTA MOREIRA")}),
              1);
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// Past midnight the shift is still the release window's: the pump movement and its sales are
// written under 15/06 period 2, though the printer's day is the 16th. Closing the last period of
// the day with the cards to be deleted clears this company's cards only.
TEST_F(FechamentoCaixaTest, ClosingAfterMidnightPostsUnderTheShift)
{
    marca("COMPANY");
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("ExcluiCartoesFimDia");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    for (int empresa : {1, 2}) {
        cCartaoAbastecimento c;
        c.Empresa = empresa;
        c.Cartao = QStringLiteral("000000000000000%1").arg(empresa);
        c.CodigoFuncionario = 7;
        c.PosicaoRegistro = QStringLiteral("000001");
        ASSERT_TRUE(c.Incluir());
    }
    janela(QDate(2024, 6, 15), "2", "2");
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(23, 40, 0)));
    abreTela();
    abastece(2, "25");
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(0, 35, 0)));
    abastece(4, "10");

    esperaFechamento(kvt::ui::vbYes, true);
    fechamento();
    ASSERT_TRUE(ui.allExpectationsMet());
    EXPECT_EQ(sim.parametrosRecebidos().front(), "15/06/2024|@|2|@|");
    EXPECT_EQ(movimento("Movimento_Bomba_Cupom", QDate(2024, 6, 15), 2, 999).at(2).saida, din("25"));
    EXPECT_EQ(movimento("Movimento_Bomba", QDate(2024, 6, 15), 2, 999).at(4).saida, din("10"));
    EXPECT_TRUE(movimento("Movimento_Bomba_Cupom", QDate(2024, 6, 16), 1, 999).empty());
    const auto v = vendas();
    ASSERT_EQ(v.size(), 2u);
    for (const auto& [complemento, e] : v) {
        EXPECT_EQ(e.Data, QDate(2024, 6, 15)) << complemento.toStdString();
        EXPECT_EQ(e.Periodo, 2);
    }
    EXPECT_EQ(v.at("GASOLINA COMUM Per:2 Ilha:1 SubCx:999").Valor, din("147.48"));
    EXPECT_EQ(v.at("OLEO DIESEL S10 Per:2 Ilha:1 SubCx:999").Valor, din("61.29"));
    // COMPANY writes its totalizer log after the reading's movement.
    EXPECT_TRUE(arquivo(ArquivoLogAutomacaoEncerrante(QStringLiteral("COMPANY"))).contains(" - Bico:4 - Encerrante:1010"));

    // The last period of the day: the window moves to the next day.
    EXPECT_EQ(gDataInicial, QDate(2024, 6, 16));
    EXPECT_EQ(gPeriodoInicial, "1");
    EXPECT_EQ(gPeriodoFinal, "1");
    EXPECT_TRUE(sim.comandosRecebidos().contains("EXCLUI CARTOES RFID"));
    cCartaoAbastecimento c;
    ASSERT_TRUE(c.LocalizarCartao(1, QStringLiteral("0000000000000001")));
    EXPECT_EQ(c.PosicaoRegistro, QString());
    ASSERT_TRUE(c.LocalizarCartao(2, QStringLiteral("0000000000000002")));
    EXPECT_EQ(c.PosicaoRegistro, "000001");
    EXPECT_TRUE(arquivo(ArquivoLogAutomacao()).contains("Foi alterado no banco para excluído 1 cartões de abastecimento."));
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// A reading the automation program refuses is told, posts nothing and gives the poll back; a
// posting that fails part-way leaves nothing either. Each retry posts the shift's sales once.
TEST_F(FechamentoCaixaTest, FailedReadingOrPostingAndItsRetryPostOnce)
{
    abreTela();
    abastece(1, "10");
    abastece(4, "10");
    sim.responde(QStringLiteral("AUTOMACAO LEITURA ENCERRANTE"), RespostaAutomacao::Recusa);
    ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
    ui.expectMessage("Não foi possível comunicar com o progama AutoVarnetoEZ.");
    fechamento();
    EXPECT_EQ(ui.messages().back().title, "Erro de Automação!");
    EXPECT_EQ(linhasDoDia("Movimento_Bomba_Cupom"), 0);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM MovimentoCaixaPista"), 0);
    EXPECT_TRUE(tela->TimerAutomacao.isEnabled());
    EXPECT_EQ(gPeriodoInicial, "1");

    // The posting refused part-way (no fuel-sale integration): the pump rows go too.
    sim.responde(QStringLiteral("AUTOMACAO LEITURA ENCERRANTE"), RespostaAutomacao::Aprova);
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa")), 1);
    ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
    ui.expectMessage("Não existe a integração=VENDA DE COMBUSTIVEIS.");
    ui.expectMessage("Não existe a integração=VENDA DE COMBUSTIVEIS.");
    ui.expectMessage("O movimento de bomba e a venda de combustíveis desta leitura não foram gravados.");
    lancamento();
    EXPECT_EQ(linhasDoDia("Movimento_Bomba_Cupom"), 0);
    EXPECT_EQ(linhasDoDia("Movimento_Bomba"), 0);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM MovimentoCaixaPista"), 0);
    EXPECT_TRUE(tela->TimerAutomacao.isEnabled());

    integracao();
    esperaFechamento(kvt::ui::vbNo);
    fechamento();
    ASSERT_TRUE(ui.allExpectationsMet());
    EXPECT_EQ(linhasDoDia("Movimento_Bomba_Cupom"), 4);
    EXPECT_EQ(linhasDoDia("Movimento_Bomba"), 4);
    const auto v = vendas();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.at("GASOLINA COMUM Per:1 Ilha:1 SubCx:999").Valor, din("58.99"));
    EXPECT_EQ(v.at("OLEO DIESEL S10 Per:1 Ilha:1 SubCx:999").Valor, din("61.29"));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM MovimentoCaixaPista"), 2);
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// A totalizer read below the nozzle's last stored one: near the top of the counter it turned over
// and the litres go on through the turn; anything else is refused whole (no pump rows, no posting,
// audited), never booked as negative litres.
TEST_F(FechamentoCaixaTest, ReadingBelowTheLastStoredIsATurnOverOrRefused)
{
    struct Caso {
        const char* nome;
        const char* armazenado;   // nozzle 1's last stored totalizer (the stand-in reads 1010)
        bool aceita;
        const char* litros;
    };
    const Caso casos[] = {
        {"turned over at a million", "999990", true, "1020"},
        {"controller behind the movement", "118218", false, ""},
        {"a few litres behind", "1010.01", false, ""},
    };
    abreTela();
    abastece(1, "10");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba_Cupom SET Encerrante = ? WHERE [Codigo da Bomba] = 1 AND Data = ?"),
                                 {din(c.armazenado), QDate(2024, 6, 14)}),
                  1);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET Encerrante = ? WHERE [Codigo da Bomba] = 1 AND Data = ?"),
                                 {din(c.armazenado), QDate(2024, 6, 14)}),
                  1);
        ui.expectMessage("Deseja fazer leitura dos encerrantes?", kvt::ui::vbYes);
        if (!c.aceita) {
            ui.expectMessage("O encerrante lido do bico=1 (1.010,00) é menor que o último gravado");
            ui.expectMessage("O movimento de bomba e a venda de combustíveis desta leitura não foram gravados.");
        }
        lancamento();
        ASSERT_TRUE(ui.allExpectationsMet());
        for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
            SCOPED_TRACE(tabela);
            const auto m = movimento(tabela, QDate(2024, 6, 15), 1, 999);
            if (!c.aceita) {
                EXPECT_TRUE(m.empty());
                continue;
            }
            ASSERT_TRUE(m.count(1));
            EXPECT_EQ(m.at(1).saida, din(c.litros));
            for (const auto& [bico, l] : m) EXPECT_GE(l.saida, Currency()) << bico;
        }
        EXPECT_EQ(contagem("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Valor < 0"), 0);
        if (c.aceita) {
            EXPECT_EQ(vendas().at("GASOLINA COMUM Per:1 Ilha:1 SubCx:999").Valor, (din(c.litros) * din("5.899")).round(2));
            // The next case reads afresh from yesterday's rows.
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba_Cupom WHERE Data = ?"), {QDate(2024, 6, 15)}), 0);
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba WHERE Data = ?"), {QDate(2024, 6, 15)}), 0);
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista")), 0);
        } else {
            EXPECT_EQ(contagem("SELECT COUNT(*) FROM MovimentoCaixaPista"), 0);
            EXPECT_GE(contagem("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 28 AND Observacao LIKE 'O encerrante lido do bico=1 %'"), 1);
        }
        kvt::test::ConfereLivros(db.con(), 1);
    }
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// The next shift from the menu: declining writes only the refusal; a station that sells at the
// forecourt and the shop moves both windows; the last period of the day rolls to the next day.
TEST_F(FechamentoCaixaTest, NextShiftMovesTheReleaseWindows)
{
    ini("Tipo de Venda", "AUTOMACAO/CONVENIENCIA");
    abreTela();
    ui.expectMessage("Deseja realmente mudar o período do caixa atual para o próximo periodo de caixa?", kvt::ui::vbNo);
    driver->menu(tela->mnuFuncao, tela->mnuMudaProximoTurno);
    cLiberacaoDigitacao l;
    ASSERT_TRUE(l.LocalizarCodigo(1, 2));
    EXPECT_EQ(l.PeriodoInicial, "1");
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 26"), 1);

    struct Caso {
        const char* inicial;
        const char* final;
        QDate data;
        const char* novoInicial;
        const char* novoFinal;
    };
    const Caso casos[] = {
        {"1", "2", QDate(2024, 6, 15), "2", "3"},   // the end is not bound by the periods of a day
        {"2", "2", QDate(2024, 6, 16), "1", "1"},
    };
    janela(QDate(2024, 6, 15), "1", "2");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.novoInicial);
        ui.expectMessage("Deseja realmente mudar o período", kvt::ui::vbYes);
        driver->menu(tela->mnuFuncao, tela->mnuMudaProximoTurno);
        for (int tipo : {2, 3}) {
            ASSERT_TRUE(l.LocalizarCodigo(1, tipo));
            EXPECT_EQ(l.DataInicial, c.data);
            EXPECT_EQ(l.DataFinal, c.data);
            EXPECT_EQ(l.PeriodoInicial, c.novoInicial);
            EXPECT_EQ(l.PeriodoFinal, c.novoFinal);
        }
        EXPECT_EQ(gDataInicial, c.data);
        EXPECT_EQ(gPeriodoInicial, c.novoInicial);
        EXPECT_EQ(tela->motor().periodoVenda, QString::fromLatin1(c.novoInicial).toInt());
        janela(QDate(2024, 6, 15), "2", "2");
    }
    EXPECT_TRUE(sim.comandosRecebidos().empty());
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// With the Monday-to-Thursday skip on, four periods a day: closing period 3 on a Wednesday jumps
// to the next day's first period, the same closing on a Saturday goes to period 4.
TEST_F(FechamentoCaixaTest, PeriodThreeIsSkippedFromMondayToThursday)
{
    gQuantidadePeriodos = 4;
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("PulaPeriodoSegQui");
    p.ValorLogico = true;
    ASSERT_TRUE(p.Incluir());
    abreTela();
    struct Caso {
        QDate dia;
        QDate novaData;
        const char* novoPeriodo;
    };
    const Caso casos[] = {
        {QDate(2024, 6, 12), QDate(2024, 6, 13), "1"},   // Wednesday
        {QDate(2024, 6, 15), QDate(2024, 6, 15), "4"},   // Saturday
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.novoPeriodo);
        janela(c.dia, "3", "3");
        esperaFechamento(kvt::ui::vbYes, c.dia != QDate(2024, 6, 15));
        fechamento();
        EXPECT_EQ(gDataInicial, c.novaData);
        EXPECT_EQ(gPeriodoInicial, c.novoPeriodo);
        // Logged once, by the Wednesday.
        EXPECT_EQ(arquivo(ArquivoLogCupom()).count("Foi mudado Periodo 3 para 4 porque dia da semana é: 4"), 1);
    }
    ui.expectMessage("", kvt::ui::vbYes);
    driver->close();
}

// The typed-items screen closes the period in its period box: the closing record holds the
// period's coupons and times, a second closing of the same period replaces it, and the window
// becomes the next period alone (the next day after the last one).
TEST_F(FechamentoCaixaTest, TypedItemsScreenWritesTheClosingRecord)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    movimento_cupom_fiscal t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_TRUE(t.btnMudaPeriodo->isEnabled());

    struct Caso {
        const char* periodo;
        QDate novaData;
        const char* novoPeriodo;
    };
    const Caso casos[] = {{"1", QDate(2024, 6, 15), "2"}, {"2", QDate(2024, 6, 16), "1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        d.choose("cbo_periodo", QString::fromLatin1(c.periodo));
        ui.expectMessage("Deseja realmente mudar para o próximo PERIODO?", kvt::ui::vbYes);
        const int cupom = t.motor().cupom.numero;
        const QTime hora = QTime::fromString(t.msk_hora->text(), QStringLiteral("HH:mm:ss"));
        d.click("btnMudaPeriodo");
        EXPECT_EQ(ui.messages().back().title, "Mudança de PERIODO!");
        cFechamentoCaixa f;
        ASSERT_TRUE(f.LocalizarCodigo(1, QDate(2024, 6, 15), QString::fromLatin1(c.periodo).toInt()));
        EXPECT_EQ(f.NumeroCupomInicial, 1);
        EXPECT_EQ(f.NumeroCupom, cupom - 1);
        EXPECT_EQ(f.DataFechamento, QTime(0, 0, 2));
        // An empty time field closes at the time now.
        EXPECT_EQ(f.HoraFechamento, (hora.isValid() ? hora : kvt::clock::time()).addSecs(-1));
        cLiberacaoDigitacao l;
        ASSERT_TRUE(l.LocalizarCodigo(1, 2));
        EXPECT_EQ(l.DataInicial, c.novaData);
        EXPECT_EQ(l.DataFinal, c.novaData);
        EXPECT_EQ(l.PeriodoInicial, c.novoPeriodo);
        EXPECT_EQ(l.PeriodoFinal, c.novoPeriodo);
        EXPECT_EQ(gDataInicial, c.novaData);
        EXPECT_EQ(gPeriodoInicial, c.novoPeriodo);
        janela(QDate(2024, 6, 15), "1", "2");
    }

    // Period 1 closed again: it begins where the first closing ended.
    cFechamentoCaixa antes;
    ASSERT_TRUE(antes.LocalizarCodigo(1, QDate(2024, 6, 15), 1));
    antes.NumeroCupom = 41;
    antes.HoraFechamento = QTime(9, 59, 59);
    ASSERT_TRUE(antes.Alterar(1, QDate(2024, 6, 15), 1));
    d.choose("cbo_periodo", "1");
    ui.expectMessage("Deseja realmente mudar para o próximo PERIODO?", kvt::ui::vbYes);
    d.click("btnMudaPeriodo");
    cFechamentoCaixa f;
    ASSERT_TRUE(f.LocalizarCodigo(1, QDate(2024, 6, 15), 1));
    EXPECT_EQ(f.NumeroCupomInicial, 42);
    EXPECT_EQ(f.DataFechamento, QTime(10, 0, 0));
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM Fechamento_Caixa"), 2);

    // Declined: nothing moves.
    ui.expectMessage("Deseja realmente mudar para o próximo PERIODO?", kvt::ui::vbNo);
    d.click("btnMudaPeriodo");
    EXPECT_EQ(gPeriodoInicial, "2");
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// Till 1 writes a totalizer reading of 15/06's shift 1 and is held inside it after its first
// statement, while till 2 writes a reading of the same shift.
TEST(LeituraEncerranteFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(14, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    LancamentoEncerrantes leitura(QStringLiteral("movimento_cupom_fiscal_auto"), 4);
    leitura.setTurno(QDate(2024, 6, 15), 1);
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado([&] { EXPECT_TRUE(leitura.Grava(false)); });
        return;
    }
    kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
    EXPECT_TRUE(leitura.Grava(false));
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
}

// The later of the two readings gives the earlier one's slice the shift's next sub-cash number
// and writes its own from where that one ended.
TEST_F(FechamentoCaixaTest, TwoReadingsOfOneShiftAtOnceTakeTurns)
{
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE SituacaoBico SET Encerrante = 1100 WHERE Empresa = 1")), 4);
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("LeituraEncerranteFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
        SCOPED_TRACE(tabela);
        QStringList fatias;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT SubCaixa, COUNT(*), SUM([Quantidade da Saida]) FROM %1 WHERE Empresa = 1"
                                                         " AND Data = ? AND Periodo = 1 GROUP BY SubCaixa ORDER BY SubCaixa")
                                              .arg(QString::fromLatin1(tabela)),
                                          {QDate(2024, 6, 15)});
        for (int r = 0; r < rs.count(); ++r)
            fatias << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toString() + u'|' + rs.at(r, 2).toCurrency().toPlainString();
        EXPECT_EQ(fatias, (QStringList{QStringLiteral("1|4|400"), QStringLiteral("999|4|0")}));
    }
    QStringList vendas;
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Dados Interno], Valor FROM MovimentoCaixaPista WHERE Empresa = 1"
                                                     " ORDER BY [Dados Interno], Valor"));
    for (int r = 0; r < rs.count(); ++r) vendas << rs.at(r, 0).toString() + rs.at(r, 1).toCurrency().toPlainString();
    EXPECT_EQ(vendas, (QStringList{QStringLiteral("BOMBA|@|1|@|399.9"), QStringLiteral("BOMBA|@|1|@|612.9"),
                                   QStringLiteral("BOMBA|@|1|@|1179.8"), QStringLiteral("BOMBA|@|999|@|0")}));
}

}  // namespace
