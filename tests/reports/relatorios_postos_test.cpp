// The reports over the stations of the group: the sales analysis per station and fuel or product
// group. Stations are read by their code whatever it is (one above 39 included), inactive ones
// too; each figure is one statement for every station, so a run costs the same statements for
// two stations as for ten.

#include "reports/emissao_analise_movimentacao_postos.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "copia_roteiro.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>

namespace {

using kvt::Currency;
using kvt::test::ScreenDriver;

class RelatoriosPostos : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    RelatoriosPostos() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        gUsuario = 1;
        gNomeUsuario = QStringLiteral("ANA");
        gNivelAcessoUsuario = 1;
        gDataDef = QDate(2024, 6, 12);
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        for (const auto& [codigo, nome, inativo] : {std::tuple{1, "POSTO KAVETRA CENTRO", 0}, std::tuple{2, "POSTO KAVETRA RODOVIA", 0},
                                                    std::tuple{3, "POSTO KAVETRA VELHO", 1}, std::tuple{45, "POSTO KAVETRA NORTE", 0}})
            sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (?, ?, ?)", {codigo, QString::fromLatin1(nome), inativo});
        for (const auto& [codigo, nome, grupo] : {std::tuple{101, "OLEO 20W50", 1}, std::tuple{102, "FILTRO AR", 2}, std::tuple{103, "ADITIVO", 5}})
            sql("INSERT INTO Produto (Codigo, Nome, [Codigo do Grupo]) VALUES (?, ?, ?)", {codigo, QString::fromLatin1(nome), grupo});
        // Per station: gasoline 100 L at 5,00 (cost 4,00) and diesel 50 L at 4,00 (cost 3,50),
        // scaled by the station's code.
        for (const int e : {1, 2, 3, 45}) {
            const Currency escala(e == 45 ? 4 : e);
            bomba(e, 1, 1, "G", Currency(100) * escala, "4.00", "5.00");
            bomba(e, 2, 1, "D", Currency(50) * escala, "3.50", "4.00");
            produto(e, 101, Currency(2) * escala, Currency(30) * escala, "10.00");
            produto(e, 102, escala, Currency(25) * escala, "15.00");
        }
        // A calibration lowers the sale; a transfer does not.
        afericao(1, 1, "G", "10", false);
        afericao(1, 2, "G", "20", true);
        produto(2, 103, 3, 12, "2.00");
    }
    void TearDown() override { gCidadeEmpresa.clear(); }
    static void sql(const char* texto, const kvt::db::Params& p) { ASSERT_GE(gConexao->ExecutaSQL(QString::fromLatin1(texto), p), 1); }
    static void bomba(int empresa, int bico, int periodo, const char* comb, Currency litros, const char* custo, const char* venda)
    {
        sql("INSERT INTO Movimento_Bomba (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura, Encerrante,"
            " [Quantidade da Saida], [Preco de Custo], [Preco de Venda], [Tipo de Combustivel], [Numero da Ilha])"
            " VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, 1)",
            {empresa, kDia, periodo, bico, litros, litros, *Currency::parse(QString::fromLatin1(custo)),
             *Currency::parse(QString::fromLatin1(venda)), QString::fromLatin1(comb)});
    }
    static void afericao(int empresa, int bico, const char* comb, const char* litros, bool transferencia)
    {
        sql("INSERT INTO Movimento_Afericao (Empresa, Data, Periodo, [Codigo da Bomba], Transferencia, Quantidade, [Preco de Custo],"
            " [Preco de Venda], [Tipo de Combustivel], [Numero da Ilha]) VALUES (?, ?, 1, ?, ?, ?, 4, 5, ?, 1)",
            {empresa, kDia, bico, transferencia ? 1 : 0, *Currency::parse(QString::fromLatin1(litros)), QString::fromLatin1(comb)});
    }
    static void produto(int empresa, int codigo, Currency quantidade, Currency total, const char* custo)
    {
        sql("INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
            " [Codigo do Tipo do SubEstoque], [Codigo do Produto2], [Codigo do Funcionario], Quantidade, [Valor Total], [Valor Custo])"
            " VALUES (?, ?, 2, 1, 2, 2, ?, 1, ?, ?, ?)",
            {empresa, kDia, codigo, quantidade, total, *Currency::parse(QString::fromLatin1(custo))});
    }
    // A preview of the screen as `ajusta` leaves it; the statements it ran.
    template <class Tela>
    QString relatorio(const std::function<void(ScreenDriver&)>& ajusta = {}, int* instrucoes = nullptr)
    {
        Tela t;
        ScreenDriver d(&t);
        if (ajusta) ajusta(d);
        aceitaImpressora();
        esperaPreview();
        roteiro.clear();
        gConexao->resetStatementCount();
        d.key(Qt::Key_F9);
        if (instrucoes) *instrucoes = gConexao->statementCount();
        return kvt::test::CopiaDoRoteiro(roteiro);
    }
    static inline const QDate kDia{2024, 6, 11};
};

using kvt::reports::emissao_analise_movimentacao_postos;

// Every station, the inactive one and one coded 45 included: the fuel lines net of the
// calibrations (not of the transfer), the station lines, the total of the stations and, after
// the page the fuel section filled, the products per group.
TEST_F(RelatoriosPostos, TheSalesAnalysisOfEveryStation)
{
    int instrucoes = 0;
    const QString c = relatorio<emissao_analise_movimentacao_postos>(
        [](ScreenDriver& d) {
            EXPECT_TRUE(d.get<QCheckBox>(QStringLiteral("chkSomenteUmaEmpresa"))->isChecked());
            d.click(QStringLiteral("chkSomenteUmaEmpresa"));
        },
        &instrucoes);
    EXPECT_EQ(titulo, QStringLiteral("Análise da Movimentação dos Postos"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_postos.txt"), c.toUtf8())) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("POSTO KAVETRA VELHO")));
    EXPECT_TRUE(c.contains(QStringLiteral("POSTO KAVETRA NORTE")));
    EXPECT_EQ(c.count(QStringLiteral("Página, 002")), 1);
    // The total of the stations against the tables' own sums.
    auto soma = [](const char* s) { return gConexao->ExecutaEscalar(QString::fromLatin1(s)).toCurrency(); };
    const Currency venda = soma("SELECT SUM([Quantidade da Saida] * [Preco de Venda]) FROM Movimento_Bomba") -
                           soma("SELECT SUM(Quantidade * [Preco de Venda]) FROM Movimento_Afericao WHERE Transferencia = 0");
    EXPECT_TRUE(c.contains(QStringLiteral("| *** TOTAL DOS POSTOS           | ** |   1.490,0 |%1 |").arg(Format(venda, QStringLiteral("##,###,##0.00")), 13)))
        << qPrintable(c);
    const Currency produtos = soma("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante");
    EXPECT_TRUE(c.contains(QStringLiteral("| *** TOTAL GERAL      |%1 |").arg(Format(produtos, QStringLiteral("##,###,##0.00")), 14)));

    // Ten stations cost the statements two do.
    for (int e = 4; e <= 10; ++e) {
        sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (?, ?, 0)", {e, QStringLiteral("POSTO %1").arg(e)});
        bomba(e, 1, 1, "G", 100, "4.00", "5.00");
    }
    int dez = 0;
    relatorio<emissao_analise_movimentacao_postos>([](ScreenDriver& d) { d.click(QStringLiteral("chkSomenteUmaEmpresa")); }, &dez);
    EXPECT_EQ(dez, instrucoes);
}

// The current company only: its total of the stations is its own line, and the products follow
// on the same page.
TEST_F(RelatoriosPostos, TheCurrentCompanyOnly)
{
    const QString c = relatorio<emissao_analise_movimentacao_postos>();
    EXPECT_FALSE(c.contains(QStringLiteral("RODOVIA")));
    EXPECT_FALSE(c.contains(QStringLiteral("Página, 002")));
    // 90 L of gasoline and 50 of diesel: 650,00 sold at a cost of 535,00.
    EXPECT_TRUE(c.contains(QStringLiteral("| POSTO KAVETRA CENTRO           | ** |     140,0 |       650,00 |       535,00 |"
                                          "       115,00 |  21,50 |  17,69 |               0,8214 |")))
        << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| *** TOTAL DOS POSTOS           | ** |     140,0 |       650,00 |       535,00 |")));
}

// Neither box: refused; a shift range upside down: refused.
TEST_F(RelatoriosPostos, TheChecksOfTheSalesAnalysis)
{
    emissao_analise_movimentacao_postos t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("chkVendaCombustivel")).click(QStringLiteral("chkVendaProduto"));
    ui.expectMessage(QStringLiteral("Escolha um tipo de venda."));
    d.key(Qt::Key_F9);
    d.click(QStringLiteral("chkVendaProduto")).choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3"))
        .choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    ui.expectMessage(QStringLiteral("Periodo final deve ser maior."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_f"));
}

}  // namespace
