// The stock turnover analysis and the average stock report: the sundry sales of the three months
// ending with the emission date's month, their total and average, and the stock now.

#include "analise_fixture.h"

#include "stock/giro_estoque.h"
#include "support/golden.h"

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;

// Seeds sales around month ends, then lets each test drive a screen through visualiza and read the
// printed lines back with figuras. Product 101 sells in five consecutive months, so each window of
// three has its own numbers. If only the month number were compared, the sale of January 2015
// would turn January's 5 into 16. figuras must be public because windows() is a free function.
class GiroEstoque : public kvt::test::AnaliseTest {
public:
    void SetUp() override
    {
        AnaliseTest::SetUp();
        struct V {
            int ano, mes, dia, produto;
            const char* qtd;
        } vendas[] = {{2015, 11, 5, 101, "2"}, {2015, 12, 10, 101, "3"}, {2016, 1, 31, 101, "5"}, {2016, 2, 1, 101, "7"},
                      {2015, 1, 15, 101, "11"},   // the same month of another year
                      {2016, 3, 15, 101, "13"}, {2016, 1, 20, 103, "10"}};
        for (const V& v : vendas) linha(QDate(v.ano, v.mes, v.dia), 1, 7, v.produto, v.qtd, "1");
        for (auto [codigo, nome, inativo] : {std::tuple{103, "ADITIVO", false}, std::tuple{104, "ANTIGO", true}}) {
            cProduto p;
            p.Codigo = codigo;
            p.Nome = QString::fromLatin1(nome);
            p.Inativo = inativo;
            ASSERT_TRUE(p.Incluir());
        }
        cEstoque e;   // the old product keeps stock; the additive has no stock row
        e.Empresa = 1;
        e.CodigoProduto = 104;
        e.Quantidade = Currency(9);
        ASSERT_TRUE(e.Incluir());
    }
    // The figures of a product's line: three months, total, average, stock.
    static QStringList figuras(const QStringList& linhas, const QString& nome)
    {
        for (const QString& l : linhas)
            if (l.contains(nome)) {
                QStringList c = l.split(u'|');
                for (QString& t : c) t = t.trimmed();
                // Blank cells go first, so mid(2) drops the first two filled cells and the figures
                // start at index 0. A figure printed blank instead of 0 would shorten the list and
                // fail the comparison. A name without a line gives the empty list, which the check
                // of the inactive product relies on.
                c.removeAll(QString());
                return c.mid(2);
            }
        return {};
    }
};

template <class Tela>
void windows(GiroEstoque& t, const char* golden, const char* titulo)
{
    // The window takes whole months: emission on 15/01/2016 still counts the 5 sold on 31 January.
    // Averages print without a fraction, so 2 + 3 + 5 = 10 gives 3 and 5 + 7 + 13 = 25 gives 8.
    // The last figure is the stock now and is the same in every window.
    struct Caso {
        const char* data;
        const char* meses;   // as the heading names them
        QStringList oleo, aditivo;
    } casos[] = {
        {"15/01/2016", "11/2015 12/2015 01/2016", {"2", "3", "5", "10", "3", "50"}, {"0", "0", "10", "10", "3", "0"}},
        {"10/02/2016", "12/2015 01/2016 02/2016", {"3", "5", "7", "15", "5", "50"}, {"0", "10", "0", "10", "3", "0"}},
        {"31/03/2016", "01/2016 02/2016 03/2016", {"5", "7", "13", "25", "8", "50"}, {"10", "0", "0", "10", "3", "0"}},
    };
    for (const Caso& c : casos) {
        Tela tela;
        ScreenDriver d(&tela);
        kvt::test::expectAllHandlersWired(&tela);
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
        d.replace(QStringLiteral("msk_data"), QString::fromLatin1(c.data));
        const QStringList l = t.visualiza(d);
        EXPECT_EQ(t.titulo, QString::fromUtf8(titulo));
        const QString texto = l.join(u'\n');
        for (const QString& mes : QString::fromLatin1(c.meses).split(u' ')) EXPECT_TRUE(texto.contains(mes)) << c.data << " " << qPrintable(mes);
        EXPECT_EQ(t.figuras(l, QStringLiteral("OLEO 20W50")), c.oleo) << c.data;
        EXPECT_EQ(t.figuras(l, QStringLiteral("ADITIVO")), c.aditivo) << c.data;
        EXPECT_EQ(t.figuras(l, QStringLiteral("FILTRO DE OLEO")), (QStringList{"0", "0", "0", "0", "0", "50"})) << c.data;
        EXPECT_TRUE(t.figuras(l, QStringLiteral("ANTIGO")).isEmpty()) << "inactive";
        // Only 15/01/2016 has a 5 as its second character, so the golden file is compared once,
        // with the January window.
        if (c.data[1] == '5') EXPECT_TRUE(kvt::test::matchesGolden(QString::fromLatin1(golden), t.roteiro));
    }
}

TEST_F(GiroEstoque, TurnoverOverTheThreeMonthsEndingWithTheEmissionDate)
{
    windows<kvt::stock::emissao_analise_giro_estoque>(*this, "giro_estoque.txt", "Análise do Giro de Estoque");
    // The March window against the table's sum of those months.
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT SUM(Quantidade) FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 101"
                                               " AND Data >= ? AND Data <= ?"),
                                {QDate(2016, 1, 1), QDate(2016, 3, 31)})
                  .at(0, 0)
                  .toCurrency(),
              Currency(25));
}

TEST_F(GiroEstoque, AverageStockOverTheSameMonths)
{
    windows<kvt::stock::lst_estoque_medio>(*this, "estoque_medio.txt", "Relatório do Estoque Médio");
}

TEST_F(GiroEstoque, OneQueryHoweverManyProducts)
{
    kvt::stock::lst_estoque_medio tela;
    ScreenDriver d(&tela);
    db->resetStatementCount();
    visualiza(d);
    const int instrucoes = db->statementCount();
    for (int i = 0; i < 40; ++i) {
        cProduto p;
        p.Codigo = 300 + i;
        p.Nome = QStringLiteral("PRODUTO %1").arg(i);
        ASSERT_TRUE(p.Incluir());
        linha(QDate(2024, 6, 1), 1, 7, 300 + i, "1", "1");
    }
    // The inserts ran statements of their own, so the count restarts here. The one sale of PRODUTO
    // 39 falls in the window's third month: total 1, and 1/3 prints as an average of 0.
    db->resetStatementCount();
    EXPECT_EQ(figuras(visualiza(d), QStringLiteral("PRODUTO 39")), (QStringList{"0", "0", "1", "1", "0", "0"}));
    EXPECT_EQ(db->statementCount(), instrucoes);
}

}  // namespace
