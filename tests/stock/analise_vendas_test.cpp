// The staff sales analysis and the product sales analysis as the manager runs them: the figures
// of each line against the sales of the range, the premium tier reached, and the shares of the
// product report.

#include "analise_fixture.h"

#include "records/cEmpresa.h"
#include "records/cGrupo.h"
#include "records/cTabelaPremiacao.h"
#include "stock/emissao_analise_venda_produto.h"
#include "stock/emissao_analise_vendas_funcionarios.h"
#include "support/golden.h"
#include "support/livros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::stock::emissao_analise_venda_produto;
using kvt::stock::emissao_analise_vendas_funcionarios;
using kvt::test::ScreenDriver;

class AnaliseVendas : public kvt::test::AnaliseTest {
protected:
    void SetUp() override
    {
        AnaliseTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "POSTO CENTRAL"}, std::pair{3, "POSTO DA SERRA"}, std::pair{12, "POSTO DE FORA"}}) {
            cEmpresa e;
            e.Codigo = codigo;
            e.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(e.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{1, "LUBRIFICANTES"}, std::pair{2, "FILTROS"}}) {
            cGrupo g;
            g.Codigo = codigo;
            g.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(g.Incluir());
        }
        for (auto [empresa, codigo, nome] : {std::tuple{3, 9, "PEDRO ALVES"}, std::tuple{12, 10, "ANA LIMA"}, std::tuple{1, 11, "CARLOS REIS"}}) {
            cFuncionario f;
            f.Empresa = empresa;
            f.Codigo = codigo;
            f.Nome = QString::fromLatin1(nome);
            f.Situacao = QStringLiteral("A");
            f.Periodo = 1;
            ASSERT_TRUE(f.Incluir());
        }
        // The filter is the shop's, the oil the forecourt's.
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Exclusivo Posto] = 0, [Exclusivo Loja] = 1 WHERE Codigo = 102"));
    }

    void premiacao(const QDate& mes, const char* meta)
    {
        cTabelaPremiacao t;
        t.Empresa = 1;
        t.Data = mes;
        t.MetaVenda = *Currency::parse(QString::fromLatin1(meta));
        t.IndiceFaixa1 = Currency(120);
        t.PercentualFaixa1 = Currency(10);
        t.IndiceFaixa2 = Currency(100);
        t.PercentualFaixa2 = Currency(5);
        t.IndiceFaixa3 = Currency(80);
        t.PercentualFaixa3 = Currency(2);
        ASSERT_TRUE(t.Incluir());
    }
    // A line of another station, or one with its own cost.
    void venda(int empresa, const QDate& dia, int periodo, int funcionario, int produto, const char* qtd, const char* preco,
               const char* custo = "0")
    {
        linha(dia, periodo, funcionario, produto, qtd, preco, 2, 2, 1, false);
        db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Lubrificante SET Empresa = ?, [Valor Custo] = ? WHERE Empresa = 1 AND Data = ?"
                                      " AND Periodo = ? AND [Codigo do Funcionario] = ? AND [Codigo do Produto2] = ? AND Quantidade = ?"),
                       {empresa, *Currency::parse(QString::fromLatin1(custo)), dia, periodo, funcionario, produto,
                        *Currency::parse(QString::fromLatin1(qtd))});
        kvt::test::AcertaLancamentosDeLubrificantes(*gConexao);
    }

    // Nothing to show: no printer is asked for and no preview opens.
    void semRelatorio(ScreenDriver& d)
    {
        aceitaImpressora();
        d.key(Qt::Key_F9);
        ScreenDriver{d.form()};
        EXPECT_TRUE(roteiro.isEmpty());
    }
    Currency soma(const QString& sql, const kvt::db::Params& p = {})
    {
        return db->AbreRecordset(sql, p).at(0, 0).toCurrency();
    }
};

const QDate kDia(2024, 6, 14);

TEST_F(AnaliseVendas, StaffAnalysisListsEveryStationUpToTheSettingWithTheCurrentStationsTiers)
{
    premiacao(QDate(2024, 6, 1), "100");
    venda(1, kDia, 1, 7, 101, "5", "20");    // 100,00: index 100, middle tier
    venda(1, kDia, 2, 8, 102, "1", "20");    // 20,00: below every tier
    venda(1, kDia, 1, 11, 101, "-1", "20");  // a return: no line, yet in the totals
    venda(3, kDia, 1, 9, 101, "6.5", "20");  // 130,00 at another station, on station 1's tiers
    venda(12, kDia, 1, 10, 101, "9", "20");  // above the highest station analysed
    emissao_analise_vendas_funcionarios tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    EXPECT_EQ(tela.cbo_tipo_movimento->currentText(), QStringLiteral("Caixa de Óleo/Diversos"));
    const QStringList l = visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Análise de Vendas dos Funcionários"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_vendas_funcionarios.txt"), roteiro));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("CARLOS REIS")).isEmpty());
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ANA LIMA")).isEmpty());
    EXPECT_TRUE(linhaCom(l, QStringLiteral("POSTO DE FORA")).isEmpty());
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("JOAO DA SILVA"))),
              (QStringList{"007", "JOAO DA SILVA", "100,00", "100,00%", "5,00%", "5,00", "POSTO CENTRAL"}));
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("MARIA SOUZA"))),
              (QStringList{"008", "MARIA SOUZA", "20,00", "20,00%", "0,00%", "0,00", "POSTO CENTRAL"}));
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("PEDRO ALVES"))),
              (QStringList{"009", "PEDRO ALVES", "130,00", "130,00%", "10,00%", "13,00", "POSTO DA SERRA"}));
    // The group's total against the sales of stations 1 to 11 in the range.
    const Currency total = soma(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante WHERE Empresa <= 11 AND Data = ?"),
                                {kDia});
    EXPECT_EQ(total, Currency(230));
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("** TOTAL GERAL DAS EMPRESAS"))),
              (QStringList{"", "** TOTAL GERAL DAS EMPRESAS", "230,00", "", "18,00", ""}));
    // Station 1: 100 + 20 - 20 of the return.
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("** TOTAL DA EMPRESA"))),
              (QStringList{"", "** TOTAL DA EMPRESA", "100,00", "", "", "5,00", "POSTO CENTRAL"}));

    // A setting of 20 brings station 12 in.
    root.write(gArquivoIni, "[ANALISE FUNCIONARIOS]\r\nUltima Empresa=20\r\n");
    EXPECT_FALSE(linhaCom(visualiza(d), QStringLiteral("ANA LIMA")).isEmpty());
}

// The tier reached by one attendant's sales against a target of 100,00.
TEST_F(AnaliseVendas, PremiumTiers)
{
    struct Caso {
        const char* vendas;
        const char* meta;   // nullptr: no premium row for the month
        QStringList esperado;   // index, percent, premium
    } casos[] = {
        {"120", "100", {"120,00%", "10,00%", "12,00"}},   // equal to the top tier
        {"110", "100", {"110,00%", "5,00%", "5,50"}},     // between two tiers
        {"80", "100", {"80,00%", "2,00%", "1,60"}},
        {"50", "100", {"50,00%", "0,00%", "0,00"}},       // below every tier
        {"120", "0", {"0,00%", "0,00%", "0,00"}},         // a row without a target grants no tier
        {"120", nullptr, {"0,00%", "0,00%", "0,00"}},
    };
    for (const Caso& c : casos) {
        // The sales deleted with their oils entries.
        db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'LUBRI%'"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Lubrificante"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Tabela_Premiacao"));
        if (c.meta) premiacao(QDate(2024, 6, 1), c.meta);
        venda(1, kDia, 1, 7, 101, c.vendas, "1");
        emissao_analise_vendas_funcionarios tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(celulas(linhaCom(visualiza(d), QStringLiteral("JOAO DA SILVA"))).mid(3, 3), c.esperado)
            << c.vendas << " " << (c.meta ? c.meta : "-");
    }
}

// The range's shifts and dates, the exclusive boxes and the month of the premium row.
TEST_F(AnaliseVendas, SelectionOfTheStaffAnalysis)
{
    premiacao(QDate(2024, 5, 1), "10");
    const QDate maio(2024, 5, 31);
    venda(1, maio, 2, 7, 101, "1", "20");    // forecourt, shift 2
    venda(1, kDia, 2, 7, 102, "1", "35");    // shop, shift 2, June
    venda(1, kDia, 1, 7, 101, "1", "100");   // shift 1
    venda(1, kDia, 3, 7, 101, "1", "100");   // shift 3
    struct Caso {
        bool posto, loja;
        const char* vendas;
    } casos[] = {{true, false, "20,00"}, {false, true, "35,00"}, {true, true, "55,00"}, {false, false, "55,00"}};
    for (const Caso& c : casos) {
        emissao_analise_vendas_funcionarios tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("31/05/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
        d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("2"));
        d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
        if (tela.chkExclusivoPosto->isChecked() != c.posto) d.click(QStringLiteral("chkExclusivoPosto"));
        if (tela.chkExclusivoLoja->isChecked() != c.loja) d.click(QStringLiteral("chkExclusivoLoja"));
        d.focus(QStringLiteral("cbo_grupo"));
        const QStringList l = celulas(linhaCom(visualiza(d), QStringLiteral("JOAO DA SILVA")));
        ASSERT_EQ(l.size(), 7) << c.posto << c.loja;
        EXPECT_EQ(l[2], QString::fromLatin1(c.vendas)) << c.posto << c.loja;
        // May's row (target 10,00) from the initial date: 20,00 is 200 %, the top tier.
        if (c.posto && !c.loja) EXPECT_EQ(l.mid(3, 3), (QStringList{"200,00%", "10,00%", "2,00"}));
    }
}

TEST_F(AnaliseVendas, StaffAnalysisStatementsDoNotGrowWithEmployeesAndProducts)
{
    premiacao(QDate(2024, 6, 1), "100");
    venda(1, kDia, 1, 7, 101, "5", "20");
    emissao_analise_vendas_funcionarios tela;
    ScreenDriver d(&tela);
    db->resetStatementCount();
    visualiza(d);
    const int instrucoes = db->statementCount();
    for (int i = 0; i < 30; ++i) {
        cFuncionario f;
        f.Empresa = 3;
        f.Codigo = 100 + i;
        f.Nome = QStringLiteral("FRENTISTA %1").arg(i, 2, 10, QChar(u'0'));
        ASSERT_TRUE(f.Incluir());
        cProduto p;
        p.Codigo = 500 + i;
        p.Nome = QStringLiteral("ADITIVO %1").arg(i);
        p.CodigoGrupo = 1;
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
        venda(3, kDia, 1, 100 + i, 500 + i, "1", "10");
    }
    db->resetStatementCount();
    EXPECT_FALSE(linhaCom(visualiza(d), QStringLiteral("FRENTISTA 29")).isEmpty());
    EXPECT_EQ(db->statementCount(), instrucoes);
}

TEST_F(AnaliseVendas, StaffAnalysisRefusesAndShowsNothingWithoutSales)
{
    emissao_analise_vendas_funcionarios tela;
    ScreenDriver d(&tela);
    semRelatorio(d);   // nothing sold
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("01/01/2024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior ou igual a 14/06/2024."));
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
}

TEST_F(AnaliseVendas, ProductAnalysisSharesAndTotals)
{
    venda(1, kDia, 1, 7, 101, "3", "20", "12");     // 60,00 at a cost of 36,00
    venda(1, kDia, 1, 8, 102, "2", "35");           // no cost: 100 % mark-up
    venda(1, kDia, 1, 7, 1, "1", "20", "5");        // returned below
    venda(1, kDia, 2, 7, 1, "-1", "20", "5");       // a return: no line, the totals keep it
    venda(1, kDia, 3, 7, 101, "1", "20", "12");     // outside shifts 1 to 2
    emissao_analise_venda_produto tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    d.focus(QStringLiteral("cbo_grupo"));
    db->resetStatementCount();
    const QStringList l = visualiza(d);
    const int instrucoes = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Análise da Venda dos Produto"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_venda_produto.txt"), roteiro));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("GASOLINA")).isEmpty());
    // Cost 36 + 0 + 5 - 5, sales 60 + 70 + 20 - 20, as the table sums them.
    const kvt::db::Params p{kDia};
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(Quantidade * [Valor Custo]) FROM Movimento_Lubrificante WHERE Data = ? AND Periodo <= 2"), p),
              Currency(36));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante WHERE Data = ? AND Periodo <= 2"), p),
              Currency(130));
    // Quantity, cost, mark-up, cost share, sales, margin ("###.##" as it prints), sales share, profit.
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("*** TOTAL"))),
              (QStringList{"*** TOTAL", "5", "", "36,00", "261,11%", "100,00%", "", "130,00", "72,31%", "100,00%", "94,00"}));
    // No cost: a mark-up of 100 % and no share of the cost.
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("FILTRO DE OLEO"))),
              (QStringList{"102", "FILTRO DE OLEO", "UN", "2", "0,00", "0,00", "100,00%", "0,00%", "35,00", "70,00", "100,00%",
                           "53,85%", "70,00"}));
    EXPECT_EQ(celulas(linhaCom(l, QStringLiteral("OLEO 20W50"))),
              (QStringList{"101", "OLEO 20W50", "UN", "3", "12,00", "36,00", "66,67%", "100,00%", "20,00", "60,00", "40,00%",
                           "46,15%", "24,00"}));

    // Ten times the products: the same statements.
    for (int i = 0; i < 30; ++i) {
        cProduto r;
        r.Codigo = 200 + i;
        r.Nome = QStringLiteral("ADITIVO %1").arg(i, 2, 10, QChar(u'0'));
        r.CodigoGrupo = 1;
        r.Unidade = QStringLiteral("UN");
        ASSERT_TRUE(r.Incluir());
        venda(1, kDia, 1, 7, 200 + i, "1", "10", "4");
    }
    db->resetStatementCount();
    visualiza(d);
    EXPECT_EQ(db->statementCount(), instrucoes);
}

TEST_F(AnaliseVendas, ProductAnalysisWithNothingSoldOrOnlyReturns)
{
    venda(1, kDia, 1, 7, 101, "-2", "20", "12");
    emissao_analise_venda_produto tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    semRelatorio(d);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("31/02/2024"));
    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(QStringLiteral("msk_data_i"), Qt::Key_F9);
}

}  // namespace
