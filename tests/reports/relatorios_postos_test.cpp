// The reports over the stations of the group: the sales analysis per station and fuel or product
// group. Stations are read by their code whatever it is (one above 39 included), inactive ones
// too; each figure is one statement for every station, so a run costs the same statements for
// two stations as for ten.

#include "reports/emissao_analise_movimentacao_postos.h"
#include "reports/emissao_analise_geral.h"
#include "reports/emissao_balanco.h"
#include "reports/emissao_resumo_movimentacao_postos.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoCartaoCredito.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "copia_roteiro.h"
#include "posto_relatorio.h"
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
        kvt::test::EntraNoPostoCentroComoAna();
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
    static void pagamento(int empresa, int registro, int conta, const char* valor, const char* nome = "FORNECEDOR",
                          const char* complemento = "")
    {
        sql("INSERT INTO Baixa_Pagar (Empresa, Registro, Codigo_Fornecedor, Nome_Fornecedor, Data_Pagamento, Valor,"
            " Valor_Pagamento, Codigo_Conta, Complemento) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?)",
            {empresa, registro, QString::fromLatin1(nome), kDia, *Currency::parse(QString::fromLatin1(valor)),
             *Currency::parse(QString::fromLatin1(valor)), conta, QString::fromLatin1(complemento)});
    }
    static void cartao(int empresa, int lancamento, int codigo, const char* valor, const char* taxa, const QDate& vencimento = kDia)
    {
        sql("INSERT INTO Movimento_Cartao_Credito (Empresa, [Data de Emissao], Periodo, [Tipo do Movimento], [Numero do Lancamento],"
            " [Codigo do Cartao], [Data do Vencimento], Valor, [Taxa de Administracao], Baixado) VALUES (?, ?, '1', '1', ?, ?, ?, ?, ?, 0)",
            {empresa, kDia, lancamento, codigo, vencimento, *Currency::parse(QString::fromLatin1(valor)),
             *Currency::parse(QString::fromLatin1(taxa))});
    }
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

using kvt::reports::emissao_balanco;

// The balance of stations 1 to 11: a page closed before station 6 and before 11, station 45 out;
// the expenses by account, the card administrators, the other income and the profits; the
// group's block equal to the tables' sums.
TEST_F(RelatoriosPostos, TheBalanceOfTheGroup)
{
    sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (6, 'POSTO SEIS', 0)", {});
    sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (11, 'POSTO ONZE', 0)", {});
    bomba(6, 1, 1, "G", 10, "4.00", "5.00");
    bomba(11, 1, 1, "G", 20, "4.00", "5.00");
    sql("INSERT INTO Grupo (Codigo, Nome) VALUES (1, 'OLEOS')", {});
    sql("INSERT INTO Grupo (Codigo, Nome) VALUES (2, 'FILTROS')", {});
    sql("INSERT INTO Grupo (Codigo, Nome) VALUES (5, 'DIVERSOS')", {});
    pagamento(1, 1, 2, "100.00");
    pagamento(1, 2, 3, "40.00");
    pagamento(1, 3, 4, "30.00");
    pagamento(1, 4, 5, "20.00");
    pagamento(1, 5, 6, "15.00", "ALUGUEL BOX", "LOJA 2");
    pagamento(2, 6, 2, "-12.00");
    cartao(1, 1, 1, "100.00", "3.5");
    int instrucoes = 0;
    const QString c = relatorio<emissao_balanco>({}, &instrucoes);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Balanço"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("balanco_postos.txt"), c.toUtf8())) << qPrintable(c);
    EXPECT_EQ(c.count(QStringLiteral("Página,")), 3);
    EXPECT_LT(c.indexOf(QStringLiteral("Página, 002")), c.indexOf(QStringLiteral("POSTO SEIS")));
    EXPECT_LT(c.indexOf(QStringLiteral("POSTO SEIS")), c.indexOf(QStringLiteral("Página, 003")));
    EXPECT_FALSE(c.contains(QStringLiteral("NORTE")));
    // Station 1: 605,00 sold (550 fuel after every calibration, 55 products) at 490,00; expenses
    // 100 + 30 + 20 + 3,50 (3,5 on 100,00); other income 15; net 605 - 490 - 153,50 + 15 = -23,50;
    // capitalised -63,50.
    EXPECT_TRUE(c.contains(QStringLiteral("| Administradoras de Cartões     |              |              |         3,50 |")));
    EXPECT_EQ(cMovimentoCartaoCredito().TotalizaTaxaAdministracao(1, kDia, kDia), *Currency::parse(QStringLiteral("3.50")));
    EXPECT_EQ(cMovimentoCartaoCredito().TotalizaTaxaAdministracao(1, kDia.addDays(1), kDia.addDays(9)), Currency());
    EXPECT_TRUE(c.contains(QStringLiteral("| ALUGUEL BOX                    |              |              |        15,00 |        |LOJA 2")));
    EXPECT_TRUE(c.contains(QStringLiteral("| *** Lucro Líquido              |              |              |        23,50-|")));
    EXPECT_TRUE(c.contains(QStringLiteral("| *** Lucro Líquido Capitalizado |              |              |        63,50-|")));
    EXPECT_TRUE(c.contains(QStringLiteral("| Despesas Fixas                 |              |              |        12,00-|")));
    // The group's sales against the tables' own sums.
    auto soma = [](const char* s) { return gConexao->ExecutaEscalar(QString::fromLatin1(s)).toCurrency(); };
    const Currency vendas = soma("SELECT SUM([Quantidade da Saida] * [Preco de Venda]) FROM Movimento_Bomba WHERE Empresa < 12") -
                            soma("SELECT SUM(Quantidade * [Preco de Venda]) FROM Movimento_Afericao WHERE Empresa < 12") +
                            soma("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante WHERE Empresa < 12");
    const int grupo = c.indexOf(QStringLiteral("*** TODOS OS POSTOS ***"));
    ASSERT_GT(grupo, 0);
    const int linha = c.indexOf(QStringLiteral("| ** Total das Vendas            |"), grupo);
    ASSERT_GT(linha, 0);
    EXPECT_EQ(c.mid(c.lastIndexOf(u'\n', linha) + 1 + 82, 13).trimmed(), Format(vendas, QStringLiteral("##,###,##0.00")));
    for (int e = 4; e <= 5; ++e) {
        sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (?, ?, 0)", {e, QStringLiteral("POSTO %1").arg(e)});
        bomba(e, 1, 1, "G", 100, "4.00", "5.00");
    }
    int mais = 0;
    relatorio<emissao_balanco>({}, &mais);
    EXPECT_EQ(mais, instrucoes);
}

// A station whose sale and cost carry a third decimal: each line's profit is its printed sale less
// its printed cost (50,005 prints 50,01 and 40,004 prints 40,00: 10,01, not 10,00), and so is the
// net profit.
TEST_F(RelatoriosPostos, TheProfitIsThePrintedSaleLessThePrintedCost)
{
    sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (8, 'POSTO OITO', 0)", {});
    bomba(8, 1, 1, "G", 10, "4.0004", "5.0005");
    const QString c = relatorio<emissao_balanco>();
    const int posto = c.indexOf(QStringLiteral("| POSTO OITO "));
    ASSERT_GT(posto, 0) << qPrintable(c);
    const QString bloco = c.mid(posto, c.indexOf(QStringLiteral("*** Lucro Líquido"), posto) + 100 - posto);
    // The fuel's line, the fuels' subtotal and the sales' total.
    EXPECT_EQ(bloco.count(QStringLiteral("|        40,00 |        50,01 |        10,01 | 20,02  |")), 3) << qPrintable(bloco);
    EXPECT_TRUE(bloco.contains(QStringLiteral("| *** Lucro Líquido              |              |              |        10,01 |"))) << qPrintable(bloco);
}

using kvt::reports::emissao_resumo_movimentacao_postos;

// The movement summary: the card code 4 sales inside the notes; a card receipt of 100,00 at a fee
// of 3,5 counts 96,50 and the code 4 receipts nowhere; the cash of island 1 only; no station
// coded above 11; the totals hold the stations whose line is not written.
TEST_F(RelatoriosPostos, TheMovementSummaryOfTheStations)
{
    sql("INSERT INTO Cartao_Credito (Codigo, Nome, [Taxa de Administracao]) VALUES (1, 'VISA', 3.5)", {});
    sql("INSERT INTO Cartao_Credito (Codigo, Nome, [Taxa de Administracao]) VALUES (4, 'FROTA', 2)", {});
    cartao(1, 1, 1, "100.00", "3.5");
    cartao(1, 2, 4, "50.00", "2");
    cartao(45, 3, 1, "70.00", "3.5");
    sql("INSERT INTO Movimento_Nota_Abastecimento (Empresa, [Codigo do Cliente], [Data do Abastecimento], [Numero da Nota], Ordem,"
        " [Codigo do Produto2], Periodo, [Valor Total]) VALUES (1, 10, ?, 501, 1, 1, '1', 80)",
        {kDia});
    sql("INSERT INTO Movimento_Cheque (Empresa, [Data de Emissao], [Numero da Conta], [Numero do Cheque], Periodo, [Tipo do Movimento],"
        " Valor, [Data do Vencimento]) VALUES (1, ?, '1', '000001', '1', '1', 300, ?)",
        {kDia, kDia.addDays(30)});
    sql("INSERT INTO Baixa_Cheque (Empresa, [Data de Emissao], [Numero da Conta], [Numero do Cheque], Periodo, [Tipo do Movimento],"
        " Valor, [Data do Vencimento]) VALUES (1, ?, '1', '000002', '1', '1', 120, ?)",
        {kDia.addDays(-30), kDia});
    sql("INSERT INTO Movimento_Cheque_Avista (Empresa, [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao], Valor)"
        " VALUES (2, ?, '1', '1', 1, 30)",
        {kDia});
    // Station 2's notes take back its cheque: its line totals 0 and is not written.
    sql("INSERT INTO Movimento_Nota_Abastecimento (Empresa, [Codigo do Cliente], [Data do Abastecimento], [Numero da Nota], Ordem,"
        " [Codigo do Produto2], Periodo, [Valor Total]) VALUES (2, 10, ?, 9, 1, 1, '1', -30)",
        {kDia});
    sql("INSERT INTO Duplicata_Receber (Empresa, [Numero do Documento], [Codigo do Cliente], [Data do Vencimento], [Valor do Vencimento])"
        " VALUES (1, 7001, 10, ?, 250)",
        {kDia});
    sql("INSERT INTO Composicao_Caixa (Codigo, Nome, Ordem) VALUES (1, 'CHEQUE', 1)", {});
    sql("INSERT INTO Composicao_Caixa (Codigo, Nome, Ordem) VALUES (5, 'Dinheiro', 2)", {});
    sql("INSERT INTO Composicao_Caixa (Codigo, Nome, Ordem) VALUES (7, 'DINHEIRO TROCO', 3)", {});
    for (const auto& [ilha, valor] : {std::pair{1, 400}, std::pair{2, 900}})
        sql("INSERT INTO Movimento_Composicao_Caixa (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento], [Codigo da Composicao],"
            " Valor) VALUES (1, ?, 1, ?, 1, 5, ?)",
            {kDia, ilha, valor});
    int instrucoes = 0;
    const QString c = relatorio<emissao_resumo_movimentacao_postos>({}, &instrucoes);
    EXPECT_EQ(titulo, QStringLiteral("Análise do Resumo da Movimentação dos Postos"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_postos.txt"), c.toUtf8())) << qPrintable(c);
    EXPECT_FALSE(c.contains(QStringLiteral("NORTE")));
    EXPECT_FALSE(c.left(c.indexOf(QStringLiteral("C  R  É  D  I  T  O  S"))).contains(QStringLiteral("RODOVIA")));
    // Debits of station 1: 300 pre-dated, 100 VISA, 80 + 50 notes, 400 cash: 930.
    EXPECT_TRUE(c.contains(QStringLiteral("| POSTO KAVETRA CENTRO          |      300,00|        0,00|        0,00|      100,00|"
                                          "      130,00|        0,00|      400,00|      930,00|")))
        << qPrintable(c);
    // Credits of station 1: 300 + 120 pre-dated, 96,50 VISA, 250 bills, 400 cash.
    EXPECT_TRUE(c.contains(QStringLiteral("| POSTO KAVETRA CENTRO          |      420,00|        0,00|        0,00|       96,50|"
                                          "      250,00|        0,00|      400,00|    1.166,50|")));
    // The debits' total holds station 2's cheque at sight and its negative notes.
    EXPECT_TRUE(c.contains(QStringLiteral("| ** Total Geral                |      300,00|        0,00|        0,00|      100,00|"
                                          "      100,00|       30,00|      400,00|      930,00|")));
    for (int e = 4; e <= 10; ++e) sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (?, ?, 0)", {e, QStringLiteral("POSTO %1").arg(e)});
    int mais = 0;
    relatorio<emissao_resumo_movimentacao_postos>({}, &mais);
    EXPECT_EQ(mais, instrucoes);
}

using kvt::reports::emissao_analise_geral;

// The general analysis: receivables in the columns of stations 1 to 7 by code, the product stock
// in the columns of the active stations' list (station 45 third, under the third short name);
// the returned cheques printed outside every total; the second total less the payables.
TEST_F(RelatoriosPostos, TheGeneralAnalysisOfTheGroup)
{
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    root.write(gArquivoIni, QByteArray("[GRUPO DE EMPRESAS]\r\nNome do Grupo=GRUPO KAVETRA\r\n"
                                       "Nome Abreviado das Empresas=CENTRO|@|RODOVIA|@|NORTE|@|QUATRO|@|CINCO|@|SEIS|@|SETE|@|OITO|@|\r\n"));
    sql("UPDATE Produto SET [Preco de Custo] = 10", {});
    for (const auto& [empresa, produto, quantidade] : {std::tuple{1, 101, 5}, std::tuple{3, 101, 7}, std::tuple{45, 101, 2}, std::tuple{45, 102, 1}})
        sql("INSERT INTO Estoque (Empresa, [Codigo do Produto2], Quantidade) VALUES (?, ?, ?)", {empresa, produto, quantidade});
    sql("INSERT INTO Grupo (Codigo, Nome) VALUES (1, 'OLEOS')", {});
    sql("INSERT INTO Grupo (Codigo, Nome) VALUES (2, 'FILTROS')", {});
    sql("INSERT INTO Movimento_Cheque (Empresa, [Data de Emissao], [Numero da Conta], [Numero do Cheque], Periodo, [Tipo do Movimento],"
        " Valor, [Data do Vencimento]) VALUES (3, ?, '1', '000001', '1', '1', 300, ?)",
        {kDia, kDia.addDays(30)});
    sql("INSERT INTO Movimento_Cheque_Devolvido (Empresa, [Data de Digitacao], [Data de Emissao], [Numero da Conta], [Numero do Cheque],"
        " Periodo, [Tipo do Movimento], Valor) VALUES (1, ?, ?, '9', '000009', '1', '1', 77)",
        {kDia, kDia});
    sql("INSERT INTO Contas_Pagar (Empresa, Registro, Data_Vencimento, Valor) VALUES (2, 1, ?, 40)", {kDia});
    sql("INSERT INTO Bomba (Empresa, Codigo, [Tipo de Combustivel], [Preco de Venda], [Numero da Ilha]) VALUES (1, 1, 'G', 5, 1)", {});
    for (const auto& [empresa, litros] : {std::pair{1, 1000}, std::pair{2, 500}})
        sql("INSERT INTO MedicaoCombustivelLMC (Empresa, Data, [Numero do Tanque], [Tipo de Combustivel], Quantidade) VALUES (?, ?, 1, 'G', ?)",
            {empresa, QDate(2024, 6, 15), litros});
    int instrucoes = 0;
    const QString c = relatorio<emissao_analise_geral>({}, &instrucoes);
    EXPECT_EQ(titulo, QStringLiteral("Relatório da Análise Geral dos Postos"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_geral.txt"), c.toUtf8())) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| HISTÓRICO            |    CENTRO   |   RODOVIA   |    NORTE    |    QUATRO   |    CINCO    |"
                                          "     SEIS    |     SETE    | TOTAL  GERAL |")));
    // Station 3's cheque in column 3; station 45's oils (20,00) in column 3 too.
    EXPECT_TRUE(c.contains(QStringLiteral("| CH.PRÉ-DATADO        |        0,00 |        0,00 |      300,00 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| OLEOS                |       50,00 |        0,00 |       20,00 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| CH.DEVOLVIDO         |       77,00 |")));
    // Station 1's gasoline at its nozzle's price; station 2 has no nozzle of it.
    EXPECT_TRUE(c.contains(QStringLiteral("| ESTOQUE GASOLINA     |    5.000,00 |        0,00 |")));
    // 300 + 50 + 20 + 10 + 5.000 without the returned cheque; less the 40,00 payable.
    EXPECT_TRUE(c.contains(QStringLiteral("| *** TOTAL GERAL      |    5.050,00 |        0,00 |      330,00 |")));
    EXPECT_TRUE(c.contains(QStringLiteral("| *** TOTAL GERAL      |    5.050,00 |      -40,00 |      330,00 |")));
    EXPECT_EQ(cContasPagar().TotalizaValor(2, kDia, kDia), Currency(40));
    EXPECT_EQ(cContasPagar().TotalizaValor(2, kDia.addDays(1), kDia.addDays(9)), Currency());
    sql("INSERT INTO Empresas (Codigo, Nome, Inativo) VALUES (5, 'POSTO CINCO', 0)", {});
    int mais = 0;
    relatorio<emissao_analise_geral>({}, &mais);
    EXPECT_EQ(mais, instrucoes);
    gArquivoIni.clear();
}

}  // namespace
