// The forecourt cash report: the frame and the nozzle readings of one closed shift, the summary
// and its verdict to the cent, the calibrations taken off the calibration exit once, the open-cash
// security rule by access level, the date step, the fuel record sets and the island-cash
// program's request with its end signal.

#include "reports/emissao_caixa_pista.h"

#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cAberturaCaixa.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cConfiguracao.h"
#include "records/cEntradaCombustivel.h"
#include "records/cGrupo.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cProduto.h"
#include "records/cFuncionario.h"
#include "records/cFuncionarioPonto.h"
#include "records/cLancamentoPadrao.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBancario.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cParametro.h"
#include "records/cSituacaoBico.h"
#include "records/cTipoMovimentoCaixa.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "copia_roteiro.h"
#include "posto_relatorio.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::reports::emissao_caixa_pista;
using kvt::test::ScreenDriver;

Currency v(const char* texto) { return *Currency::parse(QString::fromLatin1(texto)); }

class CaixaPista : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    CaixaPista() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        kvt::test::EntraNoPostoCentroComoAna();
        gDiretorioAplicativo = QStringLiteral("\\Varneto.Net\\");
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadeIlhas = 2;
        c.QuantidadeBicos = 3;
        ASSERT_TRUE(c.Incluir());
        for (const auto& [codigo, nome] : {std::pair{1, "CONVENIENCIA"}, std::pair{2, "PISTA"}}) {
            cTipoMovimentoCaixa t;
            t.Codigo = codigo;
            t.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(t.Incluir());
        }
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 7;
        f.Nome = QStringLiteral("JOAO DA SILVA");
        f.Situacao = QStringLiteral("A");
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
        abertura(1, true);
        abertura(2, false);
        for (const auto& [n, comb, preco] : {std::tuple{1, "G", "V"}, std::tuple{2, "D", "P"}, std::tuple{3, "G", "V"}}) {
            cBomba b;
            b.Empresa = 1;
            b.Codigo = n;
            b.NumeroIlha = 1;
            b.TipoCombustivel = QString::fromLatin1(comb);
            b.TipoPreco = QString::fromLatin1(preco);
            ASSERT_TRUE(b.Incluir());
        }
        leitura(1, 1, "1000", "100", "5.00", "G");
        leitura(1, 2, "2000", "50", "4.00", "D");
        leitura(1, 3, "3000", "20", "5.00", "G");
        leitura(2, 1, "1100", "30", "5.00", "G");
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = kDia;
        a.Periodo = 1;
        a.CodigoBomba = 3;
        a.Quantidade = 10;
        a.ValorTotal = 50;
        a.TipoCombustivel = QStringLiteral("G");
        a.NumeroIlha = 1;
        ASSERT_TRUE(a.Incluir());
        for (const auto& [codigo, nome, contaEntrada, contaSaida] :
             {std::tuple{1, "VENDA A VISTA", true, true}, std::tuple{3, "VENDA CARTAO", true, true},
              std::tuple{4, "TRANSFERENCIA", true, true}, std::tuple{7, "AFERICAO", true, false},
              std::tuple{8, "DESPESA", true, true}}) {
            cLancamentoPadrao l;
            l.Empresa = 1;
            l.Codigo = codigo;
            l.Nome = QString::fromLatin1(nome);
            l.ImprimeContaEntrada = contaEntrada;
            l.ImprimeContaSaida = contaSaida;
            ASSERT_TRUE(l.Incluir());
        }
        for (const auto& [codigo, nome] : {std::pair{"111010001", "CAIXA GERAL"}, std::pair{"311010001", "DINHEIRO"},
                                           std::pair{"112030001", "CARTAO VISA"}, std::pair{"411010001", "AFERICAO DE BOMBA"},
                                           std::pair{"421030001", "DESPESAS GERAIS"}}) {
            cPlanoConta p;
            p.Empresa = 1;
            p.Codigo = QString::fromLatin1(codigo);
            p.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(p.Incluir());
        }
        lancamento(1, "311010001", "111010001", "600.00");
        lancamento(3, "112030001", "111010001", "150.00");
        lancamento(7, "111010001", "411010001", "800.00");
        lancamento(4, "311010001", "111010001", "999.00");
    }
    void TearDown() override
    {
        gString.clear();
        gCidadeEmpresa.clear();
        gNomeUsuario.clear();
        gDiretorioAplicativo.clear();
    }
    static void abertura(int periodo, bool fechada)
    {
        cAberturaCaixa a;
        a.Empresa = 1;
        a.DataAbertura = kDia;
        a.TipoCaixa = QStringLiteral("NF");
        a.Periodo = periodo;
        a.Ilha = 1;
        a.Situacao = 2;
        a.CodigoFuncionario = 7;
        a.HoraAbertura = QTime(6, 0);
        if (fechada) {
            a.DataFechamento = kDia;
            a.HoraFechamento = QTime(14, 5, 30);
            a.CodigoUsuarioFechamento = 2;
        }
        ASSERT_TRUE(a.Incluir());
    }
    static void leitura(int periodo, int bico, const char* abertura, const char* litros, const char* preco, const char* comb,
                        const char* tabela = "Movimento_Bomba", const QDate& dia = kDia, int ilha = 1)
    {
        cMovimentoBomba m;
        m.setTabela(QString::fromLatin1(tabela));
        m.Empresa = 1;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.SubCaixa = 1;
        m.Abertura = v(abertura);
        m.QuantidadeSaida = v(litros);
        m.Encerrante = m.Abertura + m.QuantidadeSaida;
        m.PrecoVenda = v(preco);
        m.TipoCombustivel = QString::fromLatin1(comb);
        m.NumeroIlha = ilha;
        ASSERT_TRUE(m.Incluir());
    }
    static void lancamento(int codigo, const char* debito, const char* credito, const char* valor, int periodo = 1, int ilha = 1)
    {
        cMovimentoCaixaPista e;
        e.Empresa = 1;
        e.Data = kDia;
        e.Valor = v(valor);
        e.CodigoLancamentoPadrao = codigo;
        e.NumeroContaDebito = QString::fromLatin1(debito);
        e.NumeroContaCredito = QString::fromLatin1(credito);
        e.TipoMovimento = 2;
        e.Periodo = periodo;
        e.NumeroIlha = ilha;
        ASSERT_TRUE(e.Incluir());
    }
    static void parametro(const char* nome, bool ligado, int empresa = 1, int inteiro = 0)
    {
        cParametro p;
        p.Empresa = empresa;
        p.Nome = QString::fromUtf8(nome);
        p.ValorLogico = ligado;
        p.ValorInteiro = inteiro;
        ASSERT_TRUE(p.Incluir());
    }
    std::unique_ptr<emissao_caixa_pista> abre()
    {
        auto t = std::make_unique<emissao_caixa_pista>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        EXPECT_EQ(d().focusedName(), QStringLiteral("cbo_periodo_i"));
        d().choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("2 PISTA"));
        return t;
    }
    ScreenDriver& d() { return *d_; }
    // A preview by F9 with the focus still where it is.
    void visualiza()
    {
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    // The plain view copy of the last script.
    QString copia() const { return kvt::test::CopiaDoRoteiro(roteiro); }
    QList<int> operacoes() const
    {
        QList<int> ops;
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Operacao FROM Auditoria WHERE [Nome Interno do Programa] = 'emissao_caixa_pista'"
                                                               " ORDER BY Codigo"));
        for (int i = 0; i < rs.count(); ++i) ops << rs.at(i, 0).toInt();
        return ops;
    }
    static inline const QDate kDia{2024, 6, 11};
    // A sale of `quantidade` of product `produto` on island 1 in the first shift of the day, by
    // employee 7, from sub-stock `estoque`.
    static bool vendeLubrificante(int produto, int quantidade, const char* total, int estoque, const char* custo = nullptr)
    {
        cMovimentoLubrificante m;
        m.Empresa = 1;
        m.Data = kDia;
        m.Periodo = 1;
        m.CodigoFuncionario = 7;
        m.CodigoProduto2 = produto;
        m.Quantidade = quantidade;
        m.ValorTotal = v(total);
        if (custo) m.ValorCusto = v(custo);
        m.NumeroIlha = 1;
        m.CodigoTipoSubEstoque = estoque;
        m.TipoMovimento = 2;
        return m.Incluir();
    }
    std::unique_ptr<ScreenDriver> d_;
};

// One closed shift of the forecourt cash: the seventh header line, the nozzle table with its
// calibration, the summary named by the standard entries where they ask, and the verdict.
TEST_F(CaixaPista, AClosedShiftWithItsReadingsSummaryAndVerdict)
{
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Emissão do Caixa de Pista"));
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("11/06/2024"));
    EXPECT_EQ(t->cbo_funcionario->currentText(), QStringLiteral("Todos os Funcionários"));
    visualiza();
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Caixa de Pista"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("caixa_pista_turno.txt"), copia().toUtf8()));
    const QString c = copia();
    // The ledger's own sums: the entries without code 4, the exits less the calibrations.
    const Currency entradas = gConexao
                                  ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Periodo = 1"
                                                                  " AND [Numero da Conta Credito] LIKE '11101%'"
                                                                  " AND [Codigo do Lancamento Padrao] <> 4"))
                                  .toCurrency();
    const Currency saidas = gConexao
                                ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Periodo = 1"
                                                                " AND [Numero da Conta Debito] LIKE '11101%'"))
                                .toCurrency() -
                            50;
    EXPECT_TRUE(c.contains(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |        |       %1 |       %2 |")
                               .arg(Format(entradas, QStringLiteral("#,###,##0.00")), Format(saidas, QStringLiteral("#,###,##0.00")))))
        << qPrintable(c);
    // Litres: 100 + 20 - 10 of gasoline, 50 of diesel.
    EXPECT_TRUE(c.contains(QStringLiteral("| GASOLINA  |       110,00|      550,00 +---")));
    EXPECT_TRUE(c.contains(QStringLiteral("| TOTAL     |       160,00|      750,00 |        RESPONSAVEL PELO CAIXA        |")));
    EXPECT_EQ(operacoes(), (QList<int>{1, 6, 1})) << "the screen is active again after the preview";
}

// A printer the reports cannot use (the bills' printer): told, no report, no preview, no audit
// row of a run.
TEST_F(CaixaPista, ARefusedPrinterRunsNothing)
{
    auto t = abre();
    recusaImpressora();
    d().key(Qt::Key_F9);
    ScreenDriver{d().form()};
    EXPECT_TRUE(titulo.isEmpty());
    EXPECT_EQ(operacoes(), (QList<int>{1}));
}

// A card account under code 1 is neither a sale in cash nor a sale on credit (the credit sales
// are those of codes 2, 3 and 5); under code 3 it is a sale on credit (the golden of one shift).
TEST_F(CaixaPista, ACardAccountUnderCode1IsNoCreditSale)
{
    gConexao->ExecutaSQL(QStringLiteral("UPDATE MovimentoCaixaPista SET [Codigo do Lancamento Padrao] = 1 WHERE [Codigo do Lancamento Padrao] = 3"));
    auto t = abre();
    visualiza();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|   1 | CARTAO VISA                              |       150,00 |              |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| *** | VENDA A VISTA                            |       600,00 |              |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| *** | VENDA A PRAZO                            |         0,00 |              |")));
}

// A station with a fiscal printer: the header says so, and the readings come from the fiscal set.
TEST_F(CaixaPista, TheFiscalPrinterMarkInTheHeader)
{
    root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"), "[CUPOM FISCAL]\r\nECF Instalada=SIM\r\n");
    leitura(1, 1, "1000", "80", "5.00", "G", "Movimento_Bomba_Cupom");
    auto t = abre();
    EXPECT_EQ(t->tabelaBomba(), QStringLiteral("Movimento_Bomba_Cupom"));
    visualiza();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("| CAIXA DE PISTA       - E.C.F."))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("|01|     1.000,00|     1.080,00|     0,00|    80,00|   5,0000|     400,00|VI|G |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| GASOLINA  |        70,00|      350,00 |"))) << "80 litres less the 10 calibrated";
}

// The difference to the cent: no tolerance either way.
TEST_F(CaixaPista, TheVerdictToTheCent)
{
    const struct {
        const char* debito;
        const char* credito;
        int codigo;
        const char* texto;
    } casos[] = {{"421030001", "111010001", 8, "| ESTÁ FALTANDO NO CAIXA         -0,01 |"},
                 {nullptr, nullptr, 0, "|   O CAIXA ESTÁ CORRETO          0,00 |"},
                 {"311010001", "111010001", 1, "|   ESTÁ PASSANDO NO CAIXA        0,01 |"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        gConexao->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Valor = 0.01"));
        if (caso.debito) {
            // An exit of a cent names the cash in its debit; an entry in its credit.
            if (caso.codigo == 8) lancamento(8, "111010001", "421030001", "0.01");
            else lancamento(1, "311010001", "111010001", "0.01");
        }
        auto t = abre();
        visualiza();
        EXPECT_TRUE(copia().contains(QString::fromUtf8(caso.texto))) << qPrintable(copia());
    }
}

// The calibrations come off the first calibration exit of the run only; code 4 never counts.
TEST_F(CaixaPista, CalibrationsComeOffOnceAndCode4IsIgnored)
{
    gConexao->ExecutaSQL(QStringLiteral("UPDATE MovimentoCaixaPista SET Valor = 5000 WHERE [Codigo do Lancamento Padrao] = 7"));
    lancamento(7, "111010001", "421030001", "30.00");
    auto t = abre();
    visualiza();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|   7 | AFERICAO                                 |              |     4.950,00 |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("|   7 | AFERICAO                                 |              |        30,00 |")));
    EXPECT_FALSE(c.contains(QStringLiteral("999,00")));
    EXPECT_TRUE(c.contains(QStringLiteral("|       750,00 |     4.980,00 |")));
}

// The goods sections: two oils of one group as one line (their average price), each oil on its
// own line when detailed; the profit of 1.000 litres sold for 5.000,00 at 4.000,00 and of the
// products; the stock closing on the day after the range.
TEST_F(CaixaPista, LubricantsProfitAndFuelStock)
{
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba"));
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Afericao"));
    leitura(1, 1, "1000", "1000", "5.00", "G");
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Preco de Custo] = 4"));
    cGrupo g;
    g.Codigo = 5;
    g.Nome = QStringLiteral("OLEOS");
    ASSERT_TRUE(g.Incluir());
    for (const auto& [codigo, nome, qtd, total, custo] :
         {std::tuple{101, "OLEO 20W50", 3, "60.00", "12.00"}, std::tuple{102, "OLEO 15W40", 1, "25.00", "15.00"}}) {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.CodigoGrupo = 5;
        ASSERT_TRUE(p.Incluir());
        ASSERT_TRUE(vendeLubrificante(codigo, qtd, total, 2, custo));
    }
    cCombustivel comb;
    comb.Empresa = 1;
    comb.Codigo = QStringLiteral("G");
    comb.Nome = QStringLiteral("GASOLINA C");
    ASSERT_TRUE(comb.Incluir());
    for (const auto& [dia, qtd] : {std::pair{kDia, 8000}, std::pair{kDia.addDays(1), 11950}}) {
        cMedicaoCombustivel m;
        m.Empresa = 1;
        m.Data = dia;
        m.NumeroTanque = 1;
        m.TipoCombustivel = QStringLiteral("G");
        m.Quantidade = qtd;
        ASSERT_TRUE(m.Incluir());
    }
    cEntradaCombustivel e;
    e.Empresa = 1;
    e.Data = kDia;
    e.TipoCombustivel = QStringLiteral("G");
    e.NumeroNota = QStringLiteral("5501");
    e.Quantidade = 5000;
    ASSERT_TRUE(e.Incluir());

    auto t = abre();
    // Both islands: the report covers the day whole, the tanks' measurements bound it.
    d().choose(QStringLiteral("cboIlhaF"), QStringLiteral("2"));
    d().click(QStringLiteral("chkImprimeLucro")).click(QStringLiteral("chkImprimeMedidaTanque"));
    visualiza();
    QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|   5|OLEOS                                   |       21,25|     4|       85,00|"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| GASOLINA  |     1.000,00|    5.000,00 |     1,0000 |    1.000,00|    20,0000 |")));
    // Products: sold 85,00 at a cost of 3 x 12 + 15 = 51,00.
    EXPECT_TRUE(c.contains(QStringLiteral("| PRODUTOS  |         4,00|       85,00 |     8,5000 |       34,00|    40,0000 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| TOTAL     |     1.004,00|    5.085,00 |     1,0299 |    1.034,00|    20,3343 |")));
    // 8.000 + 5.000 - 1.000 = 12.000 in the book, 11.950 measured the next day.
    EXPECT_TRUE(c.contains(QStringLiteral("|GASOLINA C |    8.000,0|    5.000|   1.000,00|   12.000,00|   11.950|   -50,00|")));

    d().click(QStringLiteral("chkImprimeLubrificante"));
    visualiza();
    c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("| 102|OLEO 15W40                              |       25,00|     1|       25,00|"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| 101|OLEO 20W50                              |       20,00|     3|       60,00|")));
}

// The fuel stock of a run: its shifts' and islands' sales; the tanks' measurements, the book stock
// and the loss or surplus only for a run over whole days, every shift and island (a tank is
// measured once a day and feeds every island). Island 2 alone sells alcohol.
TEST_F(CaixaPista, TheFuelStockOfAShiftOrAnIslandIsWhatItSold)
{
    ASSERT_EQ(gConexao->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Quantidade de Periodos] = 2 WHERE Empresa = 1")), 1);
    leitura(1, 4, "4000", "40", "3.00", "A", "Movimento_Bomba", kDia, 2);
    for (const auto& [codigo, nome] : {std::pair{"G", "GASOLINA C"}, std::pair{"D", "DIESEL S10"}, std::pair{"A", "ALCOOL"}}) {
        cCombustivel comb;
        comb.Empresa = 1;
        comb.Codigo = QString::fromLatin1(codigo);
        comb.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(comb.Incluir());
    }
    for (const auto& [dia, tanque, comb, qtd] : {std::tuple{kDia, 1, "G", 8000}, std::tuple{kDia.addDays(1), 1, "G", 7850},
                                                 std::tuple{kDia, 2, "D", 3000}, std::tuple{kDia.addDays(1), 2, "D", 2950},
                                                 std::tuple{kDia, 3, "A", 1000}, std::tuple{kDia.addDays(1), 3, "A", 960}}) {
        cMedicaoCombustivel m;
        m.Empresa = 1;
        m.Data = dia;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QString::fromLatin1(comb);
        m.Quantidade = qtd;
        ASSERT_TRUE(m.Incluir());
    }
    const struct {
        const char *periodoI, *periodoF, *ilhaF;
        QStringList linhas, ausentes;
    } casos[] = {
        // The day: 100 + 20 + 30 - 10 of calibration of gasoline, 50 of diesel, 40 of alcohol.
        {"1", "2", "2",
         {"|GASOLINA C |    8.000,0|        0|     140,00|    7.860,00|    7.850|   -10,00|",
          "|DIESEL S10 |    3.000,0|        0|      50,00|    2.950,00|    2.950|     0,00|",
          "|ALCOOL     |    1.000,0|        0|      40,00|      960,00|      960|     0,00|"},
         {}},
        // Island 1's first shift: what it sold, nothing measured; no alcohol.
        {"1", "1", "1",
         {"|GASOLINA C |           |        0|     110,00|            |         |         |",
          "|DIESEL S10 |           |        0|      50,00|            |         |         |"},
         {"|ALCOOL"}},
        {"1", "2", "1", {"|GASOLINA C |           |        0|     140,00|            |         |         |"}, {"|ALCOOL"}},
        {"2", "2", "2", {"|GASOLINA C |           |        0|      30,00|            |         |         |"}, {"|ALCOOL", "|DIESEL"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.periodoI) + caso.periodoF + caso.ilhaF);
        auto t = abre();
        d().choose(QStringLiteral("cbo_periodo_i"), QString::fromLatin1(caso.periodoI))
            .choose(QStringLiteral("cbo_periodo_f"), QString::fromLatin1(caso.periodoF))
            .choose(QStringLiteral("cboIlhaF"), QString::fromLatin1(caso.ilhaF));
        d().click(QStringLiteral("chkImprimeMedidaTanque"));
        visualiza();
        const QString c = copia();
        for (const QString& l : caso.linhas) EXPECT_TRUE(c.contains(l)) << qPrintable(l) << '\n' << qPrintable(c);
        for (const QString& l : caso.ausentes) EXPECT_FALSE(c.contains(l)) << qPrintable(l);
        // The employee's entry is printed whole.
        EXPECT_TRUE(c.contains(QStringLiteral("11/06/2024   Todos os Funcionários    |"))) << qPrintable(c);
    }
}

// The lubricants' section in its order (by name, then code), grouped or detailed, the detailed
// one from the stock of an employee who clocks in where the shift's employee is one: alike where
// the run found the shift's opening (a cash type) and where the first page reads it (every type
// of a one-shift report).
TEST_F(CaixaPista, TheLubricantsInTheirOrderFromTheStockOfTheShiftsEmployee)
{
    for (const auto& [codigo, nome] : {std::pair{5, "OLEOS"}, std::pair{6, "ADITIVOS"}}) {
        cGrupo g;
        g.Codigo = codigo;
        g.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(g.Incluir());
    }
    for (const auto& [codigo, nome, grupo, estoque, total] :
         {std::tuple{101, "OLEO 20W50", 5, 2, "60.00"}, std::tuple{102, "ADITIVO X", 6, 2, "30.00"},
          std::tuple{103, "OLEO DO PONTO", 5, 3, "45.00"}}) {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.CodigoGrupo = grupo;
        ASSERT_TRUE(p.Incluir());
        ASSERT_TRUE(vendeLubrificante(codigo, 3, total, estoque));
    }
    const QString aditivos = QStringLiteral("|   6|ADITIVOS                                |       10,00|     3|       30,00|");
    const QString oleos = QStringLiteral("|   5|OLEOS                                   |       20,00|     3|       60,00|");
    const QString aditivo = QStringLiteral("| 102|ADITIVO X                               |       10,00|     3|       30,00|");
    const QString oleo = QStringLiteral("| 101|OLEO 20W50                              |       20,00|     3|       60,00|");
    const QString doPonto = QStringLiteral("| 103|OLEO DO PONTO                           |       15,00|     3|       45,00|");
    const struct {
        bool ponto, detalhado;
        QStringList linhas, ausentes;
    } casos[] = {{false, false, {aditivos, oleos}, {doPonto}},
                 {true, false, {aditivos, oleos}, {doPonto}},
                 {false, true, {aditivo, oleo}, {doPonto}},
                 {true, true, {doPonto}, {aditivo, oleo}}};
    for (const auto& caso : casos) {
        gConexao->ExecutaSQL(QStringLiteral("DELETE FROM FuncionarioPonto"));
        if (caso.ponto) {
            cFuncionarioPonto f;
            f.Empresa = 1;
            f.Codigo = 7;
            f.Periodo = 1;
            ASSERT_TRUE(f.Incluir());
        }
        // Every type reads the opening of its own situation, 0.
        for (const auto& [tipo, situacao] : {std::pair{"2 PISTA", 2}, std::pair{"Todos os Tipos de Caixa", 0}}) {
            gConexao->ExecutaSQL(QStringLiteral("UPDATE AberturaCaixa SET Situacao = ? WHERE Periodo = 1"), {situacao});
            auto t = abre();
            d().choose(QStringLiteral("cboTipoCaixa"), QString::fromLatin1(tipo));
            if (caso.detalhado) d().click(QStringLiteral("chkImprimeLubrificante"));
            visualiza();
            const QString c = copia();
            qsizetype antes = -1;
            for (const QString& l : caso.linhas) {
                const qsizetype em = c.indexOf(l);
                EXPECT_GT(em, antes) << tipo << ' ' << caso.ponto << caso.detalhado << '\n' << qPrintable(l) << '\n' << qPrintable(c);
                antes = em;
            }
            for (const QString& l : caso.ausentes) EXPECT_FALSE(c.contains(l)) << tipo << ' ' << caso.ponto << caso.detalhado;
        }
    }
}

// Island 2 sells, calibrates and takes cash too: a run for island 1 sets island 1's litres
// against island 1's costs and its own calibrations; a run for both islands counts both.
TEST_F(CaixaPista, TheProfitAndTheCalibrationsOfTheIslandsRun)
{
    leitura(1, 4, "4000", "200", "5.00", "G", "Movimento_Bomba", kDia, 2);
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Preco de Custo] = 4"));
    cMovimentoAfericao a;
    a.Empresa = 1;
    a.Data = kDia;
    a.Periodo = 1;
    a.CodigoBomba = 4;
    a.Quantidade = 10;
    a.ValorTotal = 50;
    a.PrecoCusto = 4;
    a.TipoCombustivel = QStringLiteral("G");
    a.NumeroIlha = 2;
    ASSERT_TRUE(a.Incluir());
    lancamento(7, "111010001", "411010001", "300.00", 1, 2);
    const struct {
        int final;
        const char* lucro;
        const char* afericao;
    } casos[] = {
        // 100 + 20 - 10 litres for 550,00 at a cost of 120 x 4 = 480,00; its calibration of 50,00.
        {1, "| GASOLINA  |       110,00|      550,00 |     0,6364 |       70,00|    12,7273 |",
         "|   7 | AFERICAO                                 |              |       750,00 |"},
        // And island 2's 200 - 10 litres for 950,00 at 800,00 - 40,00; both calibrations.
        {2, "| GASOLINA  |       300,00|    1.500,00 |     0,8667 |      260,00|    17,3333 |",
         "|   7 | AFERICAO                                 |              |     1.000,00 |"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.final);
        auto t = abre();
        d().click(QStringLiteral("chkImprimeLucro"));
        d().choose(QStringLiteral("cboIlhaF"), QString::number(caso.final));
        visualiza();
        const QString c = copia();
        EXPECT_TRUE(c.contains(QString::fromLatin1(caso.lucro))) << qPrintable(c);
        EXPECT_TRUE(c.contains(QString::fromLatin1(caso.afericao))) << qPrintable(c);
    }
}

// Ledger rows whose accounts the chart of accounts lacks stay in the summary and its verdict,
// each under its account's code and told; an exit without a credit account too. An entry without
// a debit account is an entry under its standard entry's name.
TEST_F(CaixaPista, ARowOutsideTheChartOfAccountsIsListedAndCounted)
{
    lancamento(1, "319990001", "111010001", "15.75");
    lancamento(8, "111010001", "429990001", "110.75");
    lancamento(8, "111010001", "", "30.50");
    lancamento(3, "", "111010001", "40.00");
    auto t = abre();
    visualiza();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|   1 | 319990001 - FORA DO PLANO DE CONTAS      |        15,75 |              |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("|   8 | 429990001 - FORA DO PLANO DE CONTAS      |              |       110,75 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("|   8 | SEM CONTA - FORA DO PLANO DE CONTAS      |              |        30,50 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("|   3 | VENDA CARTAO                             |        40,00 |              |")));
    const auto soma = [](const char* conta) {
        return gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Periodo = 1 AND %1 LIKE '11101%'"
                                            " AND [Codigo do Lancamento Padrao] <> 4")
                                 .arg(QString::fromLatin1(conta)))
            .toCurrency();
    };
    const Currency entradas = soma("[Numero da Conta Credito]");
    const Currency saidas = soma("[Numero da Conta Debito]") - 50;
    EXPECT_TRUE(c.contains(QStringLiteral("|       %1 |       %2 |")
                               .arg(Format(entradas, QStringLiteral("#,###,##0.00")), Format(saidas, QStringLiteral("#,###,##0.00")))))
        << qPrintable(c);
}

// With the mechanical totalizers compared: equal litres add nothing, a difference adds the
// "E.MEC" line and its warning, a nozzle without mechanical movement the line numbered 99.
TEST_F(CaixaPista, TheMechanicalComparison)
{
    parametro("Usar Encerrante Mecanico", true);
    leitura(1, 1, "1000", "100", "5.00", "G", "Movimento_Bomba_Mec");
    leitura(1, 2, "2000", "48", "4.00", "D", "Movimento_Bomba_Mec");
    auto t = abre();
    visualiza();
    const QStringList linhas = copia().split(u'\n');
    const auto indice = [&](const QString& inicio) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(inicio)) return i;
        return -1;
    };
    const int b1 = indice(QStringLiteral("|01|"));
    ASSERT_GE(b1, 0) << qPrintable(copia());
    EXPECT_TRUE(linhas[b1 + 1].startsWith(QStringLiteral("|02|     2.000,00|     2.050,00|"))) << qPrintable(copia());
    EXPECT_EQ(linhas[b1 + 2], QStringLiteral("|02|     2.000,00|     2.048,00|     0,00|    48,00|   4,0000|     192,00|E.MEC|"));
    EXPECT_TRUE(linhas[b1 + 3].startsWith(QStringLiteral("**  DIFERENÇA NA VENDA DO BICO ACIMA.")));
    EXPECT_TRUE(linhas[b1 + 4].startsWith(QStringLiteral("|03|")));
    EXPECT_EQ(linhas[b1 + 5], QStringLiteral("|99| **  SEM     | MOVIMENTO   |         |         |         |           |  |  |"));
}

// An employee over a range of days keeps every section to his own shifts; an employee who opened
// no cash in the range leaves them empty.
TEST_F(CaixaPista, TheEmployeesOwnShifts)
{
    cFuncionario f;
    f.Empresa = 1;
    f.Codigo = 8;
    f.Nome = QStringLiteral("MARIA SOUZA");
    f.Situacao = QStringLiteral("A");
    f.Periodo = 2;
    ASSERT_TRUE(f.Incluir());
    gConexao->ExecutaSQL(QStringLiteral("UPDATE AberturaCaixa SET [Codigo do Funcionario] = 8 WHERE Periodo = 2"));
    lancamento(1, "311010001", "111010001", "70.00", 2);
    for (const auto& [nome, periodo, entradas] : {std::tuple{"JOAO DA SILVA", "1", "750,00"}, std::tuple{"MARIA SOUZA", "2", "70,00"}}) {
        SCOPED_TRACE(nome);
        auto t = abre();
        d().replace(QStringLiteral("txtDataFinal"), QStringLiteral("12/06/2024"))
            .choose(QStringLiteral("cbo_funcionario"), QString::fromLatin1(nome))
            .choose(QStringLiteral("cbo_periodo_i"), QString::fromLatin1(periodo))
            .choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
        visualiza();
        EXPECT_TRUE(copia().contains(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |        |%1 |").arg(QString::fromLatin1(entradas), 13)))
            << qPrintable(copia());
    }
    // Every cash type: no opening is looked up, and no shift of hers qualifies.
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM AberturaCaixa WHERE Periodo = 2"));
    auto t = abre();
    d().choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("Todos os Tipos de Caixa"))
        .replace(QStringLiteral("txtDataFinal"), QStringLiteral("12/06/2024"))
        .choose(QStringLiteral("cbo_funcionario"), QStringLiteral("MARIA SOUZA"))
        .choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    visualiza();
    EXPECT_TRUE(copia().contains(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |        |         0,00 |         0,00 |")))
        << qPrintable(copia());
}

// No movement in the range at a station with automation: the live totalizers against each
// nozzle's last closing, a turnover of the million counted (50 + 120 litres), and the partial fuel
// sale among the exits.
TEST_F(CaixaPista, LiveTotalizersWithATurnover)
{
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba"));
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Afericao"));
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Bomba SET [Preco de Venda] = 5"));
    // The day before: the last closing of nozzle 1.
    leitura(2, 1, "999000", "950", "5.00", "G", "Movimento_Bomba", kDia.addDays(-1));
    cSituacaoBico sb;
    sb.Empresa = 1;
    sb.Bico = 1;
    sb.Encerrante = 120;
    ASSERT_TRUE(sb.Incluir());
    gAutomacao = true;
    auto t = abre();
    visualiza();
    gAutomacao = false;
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|01|   999.950,00| 1.000.120,00|     0,00|   170,00|   5,0000|     850,00|VI|G |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| *** | VENDA PARCIAL DE COMBUSTIVEIS            |              |       850,00 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("|       750,00 |     1.650,00 |")));
}

// The nozzle table counts the nozzles moved in any island; one that sold nothing in the islands
// shows the price its period set (its SubCaixa 999 row).
TEST_F(CaixaPista, ANozzleWithoutSalesShowsItsPeriodsPrice)
{
    cMovimentoBomba m;
    m.Empresa = 1;
    m.Data = kDia;
    m.Periodo = 1;
    m.CodigoBomba = 4;
    m.SubCaixa = 999;
    m.PrecoVenda = v("6.25");
    m.TipoCombustivel = QStringLiteral("G");
    m.NumeroIlha = 2;
    ASSERT_TRUE(m.Incluir());
    auto t = abre();
    visualiza();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|04|         0,00|         0,00|     0,00|     0,00|   6,2500|       0,00|  |  |")))
        << qPrintable(c);
}

// Two shifts: the first shift's opening, the second's closing, both shifts' litres, and no
// seventh header line. The shop's cash: its own header, no nozzle table, blank fuel columns.
TEST_F(CaixaPista, TwoShiftsAndTheShopsCash)
{
    {
        auto t = abre();
        d().choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
        visualiza();
        const QString c = copia();
        EXPECT_TRUE(c.contains(QStringLiteral("|01|     1.000,00|     1.130,00|     0,00|   130,00|   5,0000|     650,00|VI|G |"))) << qPrintable(c);
        EXPECT_FALSE(c.contains(QStringLiteral("CAIXA FECHADO EM")));
        EXPECT_FALSE(c.contains(QStringLiteral("CAIXA NAO ESTÁ FECHADO")));
    }
    cAberturaCaixa a;
    a.Empresa = 1;
    a.DataAbertura = kDia;
    a.TipoCaixa = QStringLiteral("NF");
    a.Periodo = 1;
    a.Ilha = 1;
    a.Situacao = 1;
    a.CodigoFuncionario = 7;
    ASSERT_TRUE(a.Incluir());
    auto t = abre();
    d().choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("1 CONVENIENCIA"));
    visualiza();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("| CAIXA DE CONVENIENCIA      "))) << qPrintable(c);
    EXPECT_FALSE(c.contains(QStringLiteral("|N.|")));
    EXPECT_TRUE(c.contains(QStringLiteral("|                                       |   O CAIXA ESTÁ CORRETO          0,00 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("|                                       +--------------------------------------+")));
    EXPECT_TRUE(c.contains(QStringLiteral("+---------------------------------------+--------------------------------------+")));
}

// A week of both shifts and islands costs the statements of one shift: every section reads its
// totals grouped, never a statement a day, shift, island or nozzle.
TEST_F(CaixaPista, AWeekCostsTheStatementsOfAShift)
{
    for (int dia = 1; dia <= 6; ++dia)
        for (int periodo = 1; periodo <= 2; ++periodo)
            for (int bico = 1; bico <= 3; ++bico)
                leitura(periodo, bico, "5000", "10", "5.00", bico == 2 ? "D" : "G", "Movimento_Bomba", kDia.addDays(dia), 1 + bico % 2);
    const auto comandos = [&](int dias, const QString& ultimoPeriodo, const QString& ultimaIlha) {
        auto t = abre();
        d().replace(QStringLiteral("txtDataFinal"), kDia.addDays(dias - 1).toString(QStringLiteral("dd/MM/yyyy")));
        d().choose(QStringLiteral("cbo_periodo_f"), ultimoPeriodo);
        d().choose(QStringLiteral("cboIlhaF"), ultimaIlha);
        gConexao->resetStatementCount();
        visualiza();
        EXPECT_TRUE(copia().contains(QStringLiteral("|N.|   ABERTURA  |"))) << dias;
        return gConexao->statementCount();
    };
    const int umTurno = comandos(1, QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(comandos(7, QStringLiteral("2"), QStringLiteral("2")), umTurno);
}

// A summary longer than the page: its footer with the banner, page 002 with the header and the
// summary's heading again.
TEST_F(CaixaPista, TheSummaryGoesOnToPage002)
{
    for (int i = 0; i < 60; ++i) {
        cPlanoConta p;
        p.Empresa = 1;
        p.Codigo = QStringLiteral("3120%1").arg(i, 5, 10, QLatin1Char('0'));
        p.Nome = QStringLiteral("RECEITA %1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(p.Incluir());
        lancamento(1, qPrintable(p.Codigo), "111010001", "1.00");
    }
    auto t = abre();
    visualiza();
    const QString c = copia();
    const int pagina2 = c.indexOf(QStringLiteral("Página, 002"));
    ASSERT_GT(pagina2, 0) << qPrintable(c);
    EXPECT_TRUE(c.left(pagina2).contains(QStringLiteral("+-----+-- Varneto Informatica -------------------+--------------+--------------+")));
    EXPECT_TRUE(c.mid(pagina2).contains(QStringLiteral("| COD | DESCRICAO DA CONTA                       | VLR. ENTRADA | VLR.   SAIDA |")));
    EXPECT_TRUE(c.mid(pagina2).contains(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |        |       810,00 |       750,00 |")));
}

// A company of Pará reads each nozzle's chain of closings: the closing before the first shift
// opens the range whatever that shift's own opening says; the litres of every island.
TEST_F(CaixaPista, APaCompanyReadsTheChainOfClosings)
{
    // The day before: the last closing of nozzle 1.
    leitura(2, 1, "900", "90", "5.00", "G", "Movimento_Bomba", kDia.addDays(-1));
    gUfEmpresa = QStringLiteral("PA");
    auto t = abre();
    d().choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    visualiza();
    gUfEmpresa.clear();
    const QString c = copia();
    EXPECT_TRUE(c.contains(QStringLiteral("|01|       990,00|     1.130,00|     0,00|   130,00|   5,0000|     650,00|VI|G |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("|03|         0,00|     3.020,00|    10,00|    10,00|   5,0000|      50,00|VI|G |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| GASOLINA  |       140,00|      700,00 +"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| TOTAL     |       190,00|      900,00 |")));
}

// "Prioriza Segurança" and the shift still open: level 3 is refused, level 2 asked.
TEST_F(CaixaPista, AnOpenShiftUnderTheSecurityRule)
{
    parametro("Prioriza Segurança", true);
    const struct {
        int nivel;
        bool pergunta;
        int resposta;
        bool roda;
    } casos[] = {{3, false, 0, false}, {2, true, kvt::ui::vbNo, false}, {2, true, kvt::ui::vbYes, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nivel);
        gNivelAcessoUsuario = caso.nivel;
        auto t = abre();
        d().choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("2")).choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
        ui.expectMessage(QStringLiteral("Este caixa ainda não está fechado!"));
        if (caso.pergunta) ui.expectMessage(QStringLiteral("O usuário logado tem privilégio"), caso.resposta);
        titulo.clear();
        if (caso.roda) {
            visualiza();
            EXPECT_EQ(titulo, QStringLiteral("Relatório do Caixa de Pista"));
            EXPECT_TRUE(copia().contains(QStringLiteral("CAIXA NAO ESTÁ FECHADO")));
        } else {
            d().focus(QStringLiteral("cboTipoCaixa")).key(Qt::Key_F9);
            EXPECT_EQ(d().focusedName(), QStringLiteral("txtDataInicial"));
        }
    }
}

// A level-4 user finds the next day in both dates after a run; level 3 does not.
TEST_F(CaixaPista, TheDateStepOfLevel4)
{
    for (const int nivel : {3, 4}) {
        gNivelAcessoUsuario = nivel;
        auto t = abre();
        visualiza();
        EXPECT_EQ(t->msk_data_i->text(), nivel == 4 ? QStringLiteral("12/06/2024") : QStringLiteral("11/06/2024"));
        EXPECT_EQ(t->msk_data_f->text(), t->msk_data_i->text());
        EXPECT_EQ(d().focusedName(), nivel == 4 ? QStringLiteral("cmd_imprimir") : QStringLiteral("cmd_sair"));
    }
}

TEST_F(CaixaPista, TheFuelRecordSetOfTheUser)
{
    const struct {
        const char* usuario;
        const char* tabela;
        const char* titulo;
    } casos[] = {{"L.M.C.", "Movimento_Bomba_LMC", "Emissão do Caixa de Pista - LMC"},
                 {"l.m.c.", "Movimento_Bomba", "Emissão do Caixa de Pista"},
                 {"cupom fiscal", "Movimento_Bomba_Cupom", "Emissão do Caixa de Pista - ECF"}};
    for (const auto& caso : casos) {
        gNomeUsuario = QString::fromLatin1(caso.usuario);
        emissao_caixa_pista t;
        EXPECT_EQ(t.tabelaBomba(), QString::fromLatin1(caso.tabela));
        EXPECT_EQ(t.windowTitle(), QString::fromUtf8(caso.titulo));
    }
}

// The island-cash program's request previews the shift by itself, closes and leaves the end
// signal; a request naming an island the station lacks is refused and still ends with it.
TEST_F(CaixaPista, TheRequestOfTheIslandCashProgram)
{
    const QString retorno = QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI");
    QDir().mkpath(root.local(QStringLiteral("C:\\Varneto.Net")));
    for (const bool valido : {true, false}) {
        SCOPED_TRACE(valido);
        QFile::remove(root.local(retorno));
        gString = valido ? QStringLiteral("CaixaPista|@|Visualizar|@|11/06/2024|@|1|@|2|@|1|@|")
                         : QStringLiteral("CaixaPista|@|Visualizar|@|11/06/2024|@|1|@|2|@|9|@|");
        titulo.clear();
        if (valido) {
            aceitaImpressora();
            esperaPreview();
        } else {
            ui.expectMessage(QStringLiteral("Pedido de impressão do caixa inválido"));
        }
        emissao_caixa_pista t;
        ScreenDriver d(&t);
        for (int i = 0; i < 100 && t.isVisible(); ++i) QCoreApplication::processEvents();
        EXPECT_FALSE(t.isVisible());
        EXPECT_EQ(titulo, valido ? QStringLiteral("Relatório do Caixa de Pista") : QString());
        EXPECT_TRUE(root.read(retorno).startsWith("[Outras]\r\ngString="));
        EXPECT_TRUE(gString.isEmpty());
    }
}

}  // namespace
