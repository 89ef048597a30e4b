// The simplified cash report: the nozzles of a shift with the calibrations taken off, the summary
// against the composition to the cent, the responsible employee of one shift, the composition
// entries past the left column, the negative surcharge, the deposit tables, and the question when
// the shift has no composition.

#include "reports/emissao_caixa_simplificado.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cBomba.h"
#include "records/cComposicaoCaixa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cParametro.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "copia_roteiro.h"
#include "posto_relatorio.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::reports::emissao_caixa_simplificado;
using kvt::test::ScreenDriver;

Currency montante(const char* texto) { return *Currency::parse(QString::fromLatin1(texto)); }

class CaixaSimplificado : public kvt::test::KvtDbTest, protected kvt::test::RespostasRelatorio {
protected:
    CaixaSimplificado() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        kvt::test::EntraNoPostoCentroComoAna();
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 7;
        f.Nome = QStringLiteral("JOAO DA SILVA");
        ASSERT_TRUE(f.Incluir());
        for (const auto& [n, comb, preco] : {std::tuple{1, "G", "V"}, std::tuple{2, "D", "P"}, std::tuple{3, "G", "V"}}) {
            cBomba b;
            b.Empresa = 1;
            b.Codigo = n;
            b.NumeroIlha = 1;
            b.TipoCombustivel = QString::fromLatin1(comb);
            b.TipoPreco = QString::fromLatin1(preco);
            ASSERT_TRUE(b.Incluir());
        }
        // The day before closes nozzle 1 at 1.000 and nozzle 2 at 2.000.
        leitura(kDia.addDays(-1), 4, 1, 1, "900", "100", "5.00", "G");
        leitura(kDia.addDays(-1), 4, 2, 1, "1950", "50", "4.00", "D");
        leitura(kDia, 1, 1, 1, "1000", "100", "5.00", "G");
        leitura(kDia, 1, 2, 1, "2000", "50", "4.00", "D");
        // Nozzle 3 sold nothing: the period's own reading gives its price.
        leitura(kDia, 1, 3, 999, "3000", "0", "5.10", "G");
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = kDia;
        a.Periodo = 1;
        a.CodigoBomba = 1;
        a.Quantidade = 10;
        a.PrecoVenda = 5;
        a.ValorTotal = 50;
        a.TipoCombustivel = QStringLiteral("G");
        a.NumeroIlha = 1;
        ASSERT_TRUE(a.Incluir());
        for (const auto& [codigo, nome] : {std::pair{1, "DINHEIRO"}, std::pair{2, "Cheque à vista"}, std::pair{3, "CARTAO"}}) {
            cComposicaoCaixa c;
            c.Codigo = codigo;
            c.Nome = QString::fromUtf8(nome);
            c.Ordem = codigo;
            ASSERT_TRUE(c.Incluir());
        }
        composicao(1, 1, "480.00");
        composicao(1, 2, "20.00");
        composicao(2, 1, "200.00");
        composicao(3, 1, "195.00");
        auto insere = [](const char* sql, const kvt::db::Params& p) { ASSERT_GE(gConexao->ExecutaSQL(QString::fromLatin1(sql), p), 1); };
        insere("INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
               " [Codigo do Tipo do SubEstoque], [Codigo do Produto2], [Codigo do Funcionario], Quantidade, [Valor Total])"
               " VALUES (1, ?, 1, 1, 2, 2, 101, 7, 2, 30)",
               {kDia});
        insere("INSERT INTO Produto (Codigo, Nome) VALUES (101, 'OLEO 20W50')", {});
        insere("INSERT INTO Movimento_Vale_Abastecimento_Emitido (Empresa, [Numero do Vale], Data, Periodo, [Tipo de Movimento], Valor)"
               " VALUES (1, 1, ?, 1, 1, 12)",
               {kDia});
        insere("INSERT INTO Movimento_Vale_Abastecimento_Recebido (Empresa, [Numero do Vale], [Data do Recebimento],"
               " [Periodo do Recebimento], [Tipo de Movimento do Recebimento], Valor) VALUES (1, 2, ?, 1, 1, 8)",
               {kDia});
        insere("INSERT INTO MovimentoCartaFrete (Empresa, Data, Numero, Periodo, [Tipo do Movimento], [Valor da Carta])"
               " VALUES (1, ?, '77', 1, 1, 40)",
               {kDia});
        insere("INSERT INTO Suprimento_Caixa (Empresa, Data, Periodo, [Numero da Ilha], Sequencia, Valor) VALUES (1, ?, 1, 1, 1, 100)",
               {kDia});
        insere("INSERT INTO Movimento_Cupom_Fiscal_Item (Empresa, [Codigo da Ecf], Data, [Numero do Cupom], Ordem, Periodo,"
               " [Valor do Acrescimo], Cancelado) VALUES (1, 1, ?, 10, 1, 1, 5, 0)",
               {kDia});
    }
    void TearDown() override
    {
        gCidadeEmpresa.clear();
        gNomeUsuario.clear();
    }
    static void leitura(const QDate& dia, int periodo, int bico, int subcaixa, const char* abertura, const char* litros,
                        const char* preco, const char* comb, int ilha = 1)
    {
        cMovimentoBomba m;
        m.setTabela(QStringLiteral("Movimento_Bomba"));
        m.Empresa = 1;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = bico;
        m.SubCaixa = subcaixa;
        m.Abertura = montante(abertura);
        m.QuantidadeSaida = montante(litros);
        m.Encerrante = m.Abertura + m.QuantidadeSaida;
        m.PrecoVenda = montante(preco);
        m.TipoCombustivel = QString::fromLatin1(comb);
        m.NumeroIlha = ilha;
        ASSERT_TRUE(m.Incluir());
    }
    static void composicao(int codigo, int tipo, const char* valor, int periodo = 1, int ilha = 1)
    {
        cMovimentoComposicaoCaixa m;
        m.Empresa = 1;
        m.Data = kDia;
        m.Periodo = periodo;
        m.NumeroIlha = ilha;
        m.TipoMovimento = tipo;
        m.CodigoFuncionario = 7;
        m.CodigoComposicao = codigo;
        m.Valor = montante(valor);
        ASSERT_TRUE(m.Incluir());
    }
    static void parametro(const char* nome)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = QString::fromLatin1(nome);
        p.ValorLogico = true;
        ASSERT_TRUE(p.Incluir());
    }
    // The preview of the selection as the screen stands after `ajusta`.
    QString relatorio(const std::function<void(ScreenDriver&)>& ajusta = {})
    {
        emissao_caixa_simplificado t;
        ScreenDriver d(&t);
        if (ajusta) ajusta(d);
        aceitaImpressora();
        esperaPreview();
        roteiro.clear();
        d.key(Qt::Key_F9);
        return kvt::test::CopiaDoRoteiro(roteiro);
    }
    static inline const QDate kDia{2024, 6, 11};
};

// One shift: the nozzles, the calibrations off gasoline, every amount of the left column, the
// composition beside it with the responsible employee, and a cash that balances.
TEST_F(CaixaSimplificado, AShiftThatBalances)
{
    emissao_caixa_simplificado t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Emissão do Caixa Simplificado"));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("11/06/2024"));
    EXPECT_EQ(t.txt_ilha_i->text(), QStringLiteral("1"));
    aceitaImpressora();
    esperaPreview();
    gConexao->resetStatementCount();
    d.key(Qt::Key_F9);
    const int instrucoes = gConexao->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Caixa (Simplificado)"));
    const QString c = kvt::test::CopiaDoRoteiro(roteiro);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("caixa_simplificado_turno.txt"), c.toUtf8())) << qPrintable(c);
    // The left column's total against the tables' own sums.
    auto soma = [](const char* sql) { return gConexao->ExecutaEscalar(QString::fromLatin1(sql)).toCurrency(); };
    const Currency esperado = soma("SELECT SUM([Preco de Venda] * [Quantidade da Saida]) FROM Movimento_Bomba WHERE Data = '2024-06-11'") +
                              soma("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante") +
                              soma("SELECT SUM(Valor) FROM Movimento_Vale_Abastecimento_Emitido") +
                              soma("SELECT SUM(Valor) FROM Movimento_Vale_Abastecimento_Recebido") +
                              soma("SELECT SUM([Valor da Carta]) FROM MovimentoCartaFrete") + soma("SELECT SUM(Valor) FROM Suprimento_Caixa") +
                              soma("SELECT SUM([Valor do Acrescimo]) FROM Movimento_Cupom_Fiscal_Item");
    EXPECT_TRUE(c.contains(QStringLiteral("| TOT. GERAL|       150,00|%1 | CAIXA OK").arg(Format(esperado, QStringLiteral("#,###,##0.00")), 12)))
        << qPrintable(c);
    EXPECT_EQ(soma("SELECT SUM(Valor) FROM Movimento_Composicao_Caixa"), esperado);
    // The same statements for a year of the shift's readings.
    for (int dia = 7; dia < 365; dia += 7) leitura(kDia.addDays(-dia), 1, 1, 1, "100", "1", "5.00", "G");
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("11/06/2023"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("11/06/2024"));
    aceitaImpressora();
    esperaPreview();
    gConexao->resetStatementCount();
    d.key(Qt::Key_F9);
    EXPECT_EQ(gConexao->statementCount(), instrucoes);
}

// A second island's nozzle, calibration, supply and composition: a run for island 1 counts island
// 1 on both sides (its nozzles, its calibrations, its supply, its composition) and balances as the
// shift alone does; a run for both islands counts both and balances too.
TEST_F(CaixaSimplificado, EachIslandOnBothSidesOfTheVerdict)
{
    // Island 2: nozzle 4 sells 200 litres of gasoline for 1.000,00 and calibrates 10 of them;
    // nozzle 5 of island 1 shows its price only, so nozzle 4 falls inside island 1's list.
    leitura(kDia, 1, 4, 1, "4000", "200", "5.00", "G", 2);
    leitura(kDia, 1, 5, 999, "5000", "0", "5.00", "G");
    cMovimentoAfericao a;
    a.Empresa = 1;
    a.Data = kDia;
    a.Periodo = 1;
    a.CodigoBomba = 4;
    a.Quantidade = 10;
    a.PrecoVenda = 5;
    a.ValorTotal = 50;
    a.TipoCombustivel = QStringLiteral("G");
    a.NumeroIlha = 2;
    ASSERT_TRUE(a.Incluir());
    ASSERT_EQ(gConexao->ExecutaSQL(QStringLiteral("INSERT INTO Suprimento_Caixa (Empresa, Data, Periodo, [Numero da Ilha], Sequencia, Valor)"
                                                  " VALUES (1, ?, 1, 2, 1, 70)"),
                                   {kDia}),
              1);
    composicao(1, 1, "1070.00", 1, 2);
    const struct {
        const char* final;
        bool bico4;
        const char* liquido;
    } casos[] = {{"1", false, "| SUB-TOTAL |       140,00|      650,00 |"}, {"2", true, "| SUB-TOTAL |       330,00|    1.600,00 |"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.final);
        const QString c = relatorio([&](ScreenDriver& d) { d.replace(QStringLiteral("txt_ilha_f"), QString::fromLatin1(caso.final)); });
        EXPECT_TRUE(c.contains(QString::fromLatin1(caso.liquido))) << qPrintable(c);
        EXPECT_EQ(c.contains(QStringLiteral("|04|")), caso.bico4) << qPrintable(c);
        EXPECT_TRUE(c.contains(QStringLiteral("|05|")));
        EXPECT_TRUE(c.contains(QStringLiteral("| CAIXA OK"))) << qPrintable(c);
    }
}

// The verdict to the cent; one cent short reads FALTOU with a trailing minus.
TEST_F(CaixaSimplificado, TheVerdictToTheCent)
{
    const struct {
        const char* cartao;
        const char* texto;
    } casos[] = {{"194.99", "FALTOU NO CAIXA                0,01- |"}, {"195.01", "PASSOU NO CAIXA                 0,01 |"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Composicao_Caixa SET Valor = ? WHERE [Codigo da Composicao] = 3"),
                             {montante(caso.cartao)});
        EXPECT_TRUE(relatorio().contains(QString::fromLatin1(caso.texto))) << qPrintable(relatorio());
    }
}

// Two shifts name nobody; a negative surcharge is neither printed nor added; the composition
// entries past the left column go on below it until one is not positive, and every entry counts
// in the total however many there are.
TEST_F(CaixaSimplificado, TheCompositionBesideTheLeftColumn)
{
    gConexao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cupom_Fiscal_Item SET [Valor do Acrescimo] = -5"));
    for (int codigo = 4; codigo <= 40; ++codigo) {
        cComposicaoCaixa c;
        c.Codigo = codigo;
        c.Nome = QStringLiteral("ENTRADA %1").arg(codigo);
        c.Ordem = codigo;
        ASSERT_TRUE(c.Incluir());
        // The 13th entry (code 15) is zero: the list below the left column stops there.
        composicao(codigo, 1, codigo == 15 ? "0" : "1.00", 2);
    }
    const QString c = relatorio([](ScreenDriver& d) { d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2")); });
    EXPECT_FALSE(c.contains(QStringLiteral("ACRES.PREÇ"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("| Responsavel:                         |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("ENTRADA 14")));
    EXPECT_FALSE(c.contains(QStringLiteral("ENTRADA 16")));
    // 895 + 36 entries of 1,00; the cash is 5,00 (the surcharge left out) plus 36,00 over.
    EXPECT_TRUE(c.contains(QStringLiteral("| Total Geral:                  931,00 |"))) << qPrintable(c);
    EXPECT_TRUE(c.contains(QStringLiteral("PASSOU NO CAIXA                41,00 |")));
}

// Both deposit tables, the blank one first; the filled one with the cash of the fuel and of the
// oils and the at-sight cheques, found by name without regard to case.
TEST_F(CaixaSimplificado, TheDepositTables)
{
    parametro("ImprimeQuadroDepositoEmBranco");
    parametro("ImprimeQuadroDepositoPreenchido");
    const QString c = relatorio();
    const int branco = c.indexOf(QStringLiteral("| Combustiveis Dinheiro   |             |"));
    const int preenchido = c.indexOf(QStringLiteral("| Combustiveis Dinheiro   |       480,00|"));
    EXPECT_GE(branco, 0) << qPrintable(c);
    EXPECT_GT(preenchido, branco);
    EXPECT_TRUE(c.contains(QStringLiteral("| Lub.Adit.Outros Dinheiro|        20,00|")));
    EXPECT_TRUE(c.contains(QStringLiteral("| Combustíveis Cheques    |       200,00|")));
    EXPECT_TRUE(c.contains(QStringLiteral("| *** TOTAIS              |       700,00|")));
}

// No composition for the first shift: the question; No ends the run in the initial date, Yes
// goes on. A level-4 user then finds the next day in both dates.
TEST_F(CaixaSimplificado, AShiftWithoutComposition)
{
    gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Composicao_Caixa"));
    emissao_caixa_simplificado t;
    ScreenDriver d(&t);
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Composição não cadastrada!"), kvt::ui::vbNo);
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i")) << (d.focused() ? d.focused()->metaObject()->className() : "none");
    EXPECT_TRUE(titulo.isEmpty());
    gNivelAcessoUsuario = 4;
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Composição não cadastrada!"), kvt::ui::vbYes);
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{&t};
    EXPECT_TRUE(kvt::test::CopiaDoRoteiro(roteiro).contains(QStringLiteral("FALTOU NO CAIXA              895,00- |")));
    EXPECT_EQ(t.msk_data_i->text(), QStringLiteral("12/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
}

TEST_F(CaixaSimplificado, TheChecksOfTheSelection)
{
    const struct {
        const char* campo;
        const char* texto;
        const char* mensagem;
    } casos[] = {{"msk_data_i", "", "Informe a data inicial."},
                 {"txt_ilha_i", "0", "A ilha inicial deve ser maior que 0."},
                 {"txt_ilha_f", "", "A ilha final deve ser igual ou maior que 1."}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        emissao_caixa_simplificado t;
        ScreenDriver d(&t);
        d.replace(QString::fromLatin1(caso.campo), QString::fromLatin1(caso.texto));
        ui.expectMessage(QString::fromUtf8(caso.mensagem));
        d.key(Qt::Key_F9);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(caso.campo));
    }
}

}  // namespace
