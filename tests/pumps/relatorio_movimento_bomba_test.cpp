// The shift pump report: its checks, the composition question, the page of one shift and of a
// day, the cash difference, unified cash desks, long compositions, the high nozzles and the date
// step; the gathering's statements do not grow with the rows.

#include "relatorios_fixture.h"

#include "pumps/relatorio_movimento_bomba.h"
#include "records/cComposicaoCaixa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoValeAbastecimento.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cSuprimentoCaixa.h"
#include "shell/kvt_listas_empresas.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::Currency;
using kvt::test::litros;
using kvt::test::ScreenDriver;

// The date the bomb report screen is expected to open with in both date fields, so tests that
// leave the dates alone report on the rows stored under it.
const QDate kDia(2024, 6, 14);

// Seeds the composition, employee and product records, then gives the tests small writers for
// readings, cash, calibrations and product sales. A test first stores its rows, then opens the
// screen with abre() and runs it with emite(); the printed script and its title are then read from
// roteiro and titulo, which the base fixture fills.
class MovimentoBombas : public kvt::test::RelatoriosTest {
protected:
    void SetUp() override
    {
        RelatoriosTest::SetUp();
        // A global outlives the test that sets it, and one test below turns this one on; clearing
        // it here keeps the others on separate cashes whatever order they run in.
        gCaixaUnificado = false;
        const char* nomes[] = {"DINHEIRO", "CHEQUE A VISTA", "CARTAO", "VALE", "TICKET", "NOTAS", "PIX", "CHEQUE PRE",
                               "DESPESAS", "SANGRIA", "MOEDAS", "CREDITO", "DEBITO", "OUTROS"};
        // The code doubles as the order, so the position of a name in the list fixes its place on
        // the page: CREDITO is the 12th and DEBITO the 13th, which the test of long compositions
        // relies on.
        for (int c = 1; c <= 14; ++c) {
            cComposicaoCaixa k;
            k.Codigo = c;
            k.Nome = QString::fromLatin1(nomes[c - 1]);
            k.Ordem = c;
            k.Ativo = true;
            ASSERT_TRUE(k.Incluir());
        }
        // Employee 5 is the one composicao() and produto() write into their rows, and his name is
        // looked for in the printed line of the person responsible.
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 5;
        f.Nome = QStringLiteral("JOSE DA SILVA");
        ASSERT_TRUE(f.Incluir());
        cProduto p;
        p.Codigo = 77;
        p.Nome = QStringLiteral("OLEO 20W50");
        ASSERT_TRUE(p.Incluir());
        // The same object is stored a second time with a new key and name; its other fields go in
        // as they were.
        p.Codigo = 78;
        p.Nome = QStringLiteral("ADITIVO");
        ASSERT_TRUE(p.Incluir());
    }
    // A nozzle's reading of a shift with its prices (the fixture's nozzles: 1 and 2 gasoline on
    // tank 1, 3 diesel on tank 2).
    void bico(const QDate& dia, int periodo, int codigo, const char* abertura, const char* saida, const char* custo,
              const QString& tabela = QStringLiteral("Movimento_Bomba"))
    {
        cMovimentoBomba m;
        m.setTabela(tabela);
        m.Empresa = 1;
        m.Data = dia;
        m.Periodo = periodo;
        m.CodigoBomba = codigo;
        m.SubCaixa = 999;
        m.Abertura = litros(abertura);
        m.QuantidadeSaida = litros(saida);
        // The closing counter is derived, so a reading always agrees with itself: an opening of
        // 1000 and 100 litres out give 1100. To chain two shifts of a nozzle, the next one must
        // open at that value, as 1100 does in period 2 of the day test.
        m.Encerrante = m.Abertura + m.QuantidadeSaida;
        // Code 3 alone is diesel, at 6.1990 on tank 2; any other code, the high nozzles 16 and 25
        // included, becomes gasoline at 5.8990 on tank 1.
        m.PrecoVenda = codigo == 3 ? litros("6.1990") : litros("5.8990");
        m.PrecoCusto = litros(custo);
        m.TipoCombustivel = codigo == 3 ? QStringLiteral("D ") : QStringLiteral("G ");
        m.NumeroTanque = codigo == 3 ? 2 : 1;
        m.NumeroIlha = 1;
        // A failed ASSERT leaves this helper but not the test that called it, so the database's
        // own message is added to explain the failures that follow.
        ASSERT_TRUE(m.Incluir()) << db->lastError().toStdString();
    }
    void composicao(const QDate& dia, int periodo, int tipo, int codigo, const char* valor)
    {
        // The movement type keeps cashes apart: turno() stores 900.00 and 200.00 under type 1 and
        // 60.00 under type 2. Island 1 and employee 5 are fixed, so rows of one shift differ by
        // type and composition code.
        cMovimentoComposicaoCaixa c;
        c.Empresa = 1;
        c.Data = dia;
        c.Periodo = periodo;
        c.NumeroIlha = 1;
        c.TipoMovimento = tipo;
        c.CodigoFuncionario = 5;
        c.CodigoComposicao = codigo;
        c.Valor = litros(valor);
        ASSERT_TRUE(c.Incluir()) << db->lastError().toStdString();
    }
    void afericao(const QDate& dia, int periodo, int codigo, const char* quantidade)
    {
        cMovimentoAfericao a;
        a.Empresa = 1;
        a.Data = dia;
        a.Periodo = periodo;
        a.CodigoBomba = codigo;
        a.Transferencia = false;
        a.Quantidade = litros(quantidade);
        a.PrecoCusto = litros("4.9000");
        a.PrecoVenda = litros("5.8990");
        // Valued at the sale price: 5 litres at 5.8990 make 29.495. The cost and price are those
        // of gasoline, so the code passed should be a gasoline nozzle.
        a.ValorTotal = a.Quantidade * a.PrecoVenda;
        a.TipoCombustivel = QStringLiteral("G ");
        a.NumeroIlha = 1;
        ASSERT_TRUE(a.Incluir()) << db->lastError().toStdString();
    }
    void produto(const QDate& dia, int periodo, long codigo, const char* quantidade, const char* total)
    {
        // Quantity and total are given separately and are not checked against each other, which
        // lets turno() store product 78 with no quantity and a value of 3.50.
        cMovimentoLubrificante l;
        l.Empresa = 1;
        l.Data = dia;
        l.Periodo = periodo;
        l.CodigoFuncionario = 5;
        l.CodigoProduto2 = codigo;
        l.Quantidade = litros(quantidade);
        l.ValorTotal = litros(total);
        l.NumeroIlha = 1;
        l.TipoMovimento = 2;
        ASSERT_TRUE(l.Incluir()) << db->lastError().toStdString();
    }
    // The shift of the 14th, period 1: 150 litres of gasoline and 40 of diesel, a 5-litre
    // calibration, a delivery priced at 4.80 before it, oil sold, the composition short of the sales.
    void turno()
    {
        // The delivery costs, 4.80 and 5.50, differ on purpose from the 4.90 and 5.60 stored in
        // the readings: a margin worked out from the wrong cost changes the page. The second
        // delivery takes order 2, which gives it invoice 102 instead of 101.
        entrada(1, QDate(2024, 6, 10), "G ", "5000", "4.8000");
        entrada(1, QDate(2024, 6, 10), "D ", "3000", "5.5000", 2);
        bico(kDia, 1, 1, "1000", "100", "4.9000");
        bico(kDia, 1, 2, "2000", "50", "4.9000");
        bico(kDia, 1, 3, "500", "40", "5.6000");
        afericao(kDia, 1, 1, "5");
        produto(kDia, 1, 77, "2", "64.00");
        produto(kDia, 1, 78, "0", "3.50");
        composicao(kDia, 1, 1, 1, "900.00");
        composicao(kDia, 1, 1, 3, "200.00");
        composicao(kDia, 1, 2, 1, "60.00");
    }
    std::unique_ptr<kvt::pumps::emissao_movimento_bomba> abre()
    {
        auto t = std::make_unique<kvt::pumps::emissao_movimento_bomba>();
        return t;
    }
    void emite(ScreenDriver& d)
    {
        // The answers are queued before the key because the printer choice and the preview come up
        // while F9 is being handled; queued afterwards, they would come too late.
        aceitaImpressora();
        esperaPreview();
        d.key(Qt::Key_F9);
    }
};

TEST_F(MovimentoBombas, TheChecksRefuseEachFieldInTurn)
{
    auto t = abre();
    ScreenDriver d(t.get());
    kvt::test::expectAllHandlersWired(t.get());
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(t->msk_data_f->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    // Each case names the field to spoil, the text put in it, the message expected and the field
    // that must hold the focus afterwards.
    const struct {
        const char* campo;
        const char* texto;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"msk_data_f", "13/06/2024", "Data final deve ser maior ou igual a 14/06/2024.", "msk_data_f"},
        {"txt_ilha_i", "0", "A ilha inicial deve ser maior que 0.", "txt_ilha_i"},
        {"txt_ilha_f", "", "A ilha final deve ser igual ou maior que 2.", "txt_ilha_f"},
    };
    for (const auto& c : casos) {
        // All three fields go back to valid values before one is spoiled, so a case cannot fail
        // because of the one before it. The islands are 2 to 3, which is why the message for an
        // empty final island names 2.
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
        d.replace(QStringLiteral("txt_ilha_i"), QStringLiteral("2")).replace(QStringLiteral("txt_ilha_f"), QStringLiteral("3"));
        d.replace(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto));
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click(QStringLiteral("cmd_visualizar"));
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco)) << c.mensagem;
    }
    // Periods 3 to 1 are refused even over later dates.
    d.replace(QStringLiteral("txt_ilha_i"), QStringLiteral("1")).replace(QStringLiteral("txt_ilha_f"), QStringLiteral("1"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("20/06/2024"));
    // Leaving the initial period with Enter copies it into the final one, so the range starts as 3
    // to 3 and has to be lowered to 1 by hand to become invalid.
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3")).enter();
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("3"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_f"));
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("1"));
    ui.expectMessage(QStringLiteral("Periodo final deve ser maior."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_f"));
}

// Each period list drops down as it takes the focus; Enter takes the entry marked in it.
TEST_F(MovimentoBombas, ThePeriodListsDropDownOnFocus)
{
    auto t = abre();
    ScreenDriver d(t.get());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    EXPECT_TRUE(t->cbo_periodo_i->view()->isVisible());
    // One step down from the first entry marks 2. Enter then closes the list, copies 2 into the
    // final period and moves there, so a single step down in the second list reaches 3.
    d.key(Qt::Key_Down).enter();
    EXPECT_EQ(t->cbo_periodo_i->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(t->cbo_periodo_i->view()->isVisible());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_f"));
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(t->cbo_periodo_f->view()->isVisible());
    d.key(Qt::Key_Down).enter();
    EXPECT_EQ(t->cbo_periodo_f->currentText(), QStringLiteral("3"));
    EXPECT_FALSE(t->cbo_periodo_f->view()->isVisible());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_ilha_i"));
}

TEST_F(MovimentoBombas, WithoutACompositionTheClerkIsAskedAndNoStopsTheRun)
{
    // A reading with no composition row is what brings the question up; the movement itself is
    // there to be printed.
    bico(kDia, 1, 1, "1000", "100", "4.9000");
    auto t = abre();
    ScreenDriver d(t.get());
    aceitaImpressora();
    // No preview is awaited in this run, because answering No must end it before anything is
    // shown.
    ui.expectMessage(QStringLiteral("Composição não cadastrada!"), kvt::ui::vbNo);
    d.key(Qt::Key_F9);
    // A temporary second driver over the same screen, built for its constructor alone before the
    // focus is read.
    ScreenDriver{t.get()};
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    // Yes runs the report all the same.
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Composição não cadastrada!"), kvt::ui::vbYes);
    esperaPreview();
    d.key(Qt::Key_F9);
    // The whole line follows from the one reading: it opens at 1000, closes at 1100, and 100
    // litres at 5.8990 are 589.90.
    EXPECT_TRUE(roteiro.contains("|01|   1.000,0|   1.100,0|    100,0|       589,90 |"));
}

TEST_F(MovimentoBombas, OneShiftPricesTheMarginAtTheLastDeliveryAndDeductsTheCalibration)
{
    turno();
    auto t = abre();
    ScreenDriver d(t.get());
    emite(d);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Movimento de Bomba/Composição do Caixa"));
    // The recorded page is compared whole, so a change of a margin, a deduction or a column shows
    // up here even where no separate check names it.
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimento_bomba_turno.txt"), roteiro));
    ScreenDriver{t.get()};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("14/06/2024"));   // level 3: no date step
}

TEST_F(MovimentoBombas, ADayOfFourPeriodsAddsTheStockTableAndTheAccountantsBoxes)
{
    turno();
    // Opens at 1100, where period 1 closed; the reading of nozzle 2 below likewise opens at 2050,
    // after 2000 and 50 litres out.
    bico(kDia, 2, 1, "1100", "80", "4.9000");
    bico(kDia, 4, 2, "2050", "20", "4.9000");
    bico(kDia, 3, 16, "7000", "10", "4.9000");   // a high nozzle with a reading: listed
    bico(kDia, 3, 25, "100", "10", "4.9000");    // outside 1 to 20: in the totals only
    // The stock table needs a measurement at both ends, this morning's and the next day's. For
    // diesel, 2500 less the 40 litres sold is 2460 against 2455 measured, so the two ends do not
    // simply agree.
    medicao(1, kDia, 1, "G ", "4000");
    medicao(1, kDia, 2, "D ", "2500");
    entrada(1, kDia, "G ", "4000", "4.8000", 3, "1");   // the inventory of the morning: a count, no delivery
    medicao(1, kDia.addDays(1), 1, "G ", "3800");
    medicao(1, kDia.addDays(1), 2, "D ", "2455");
    cMovimentoValeAbastecimentoEmitido v;
    v.Empresa = 1;
    v.NumeroVale = 1;
    v.Data = kDia;
    v.Periodo = 2;
    v.TipoMovimento = 1;
    v.Valor = litros("30");
    ASSERT_TRUE(v.Incluir());
    // The user counts as the accountant because this number equals the value of the parameter
    // stored below for the company; both have to be 9 for the extra boxes and the date step.
    gUsuario = 9;
    cParametro p;
    p.Empresa = 1;
    p.Nome = QStringLiteral("CodigoUsuarioContabil");
    p.ValorInteiro = 9;
    ASSERT_TRUE(p.Incluir());

    auto t = abre();
    ScreenDriver d(t.get());
    // The order matters: Enter on the initial period overwrites the final one, so 4 has to be
    // chosen after it or the report would cover period 1 alone.
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("1")).enter();
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("4"));
    emite(d);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimento_bomba_dia.txt"), roteiro));
    // The accountant's user moves on to the next day.
    ScreenDriver{t.get()};
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
}

TEST_F(MovimentoBombas, UnifiedCashCountsEveryCashAndSubtractsTheSuppliesTwice)
{
    turno();
    // Worked through: 150 litres at 5.8990 are 884.85, 40 at 6.1990 are 247.96, and the products
    // add 67.50, in all 1,200.31. The cashes hold 900.00 + 200.00 + 60.00 = 1,160.00, which is
    // 40.31 less; taking off the 10.00 supply twice gives 60.31, printed with its minus sign
    // behind.
    gCaixaUnificado = true;
    cSuprimentoCaixa su;
    su.Empresa = 1;
    su.Data = kDia;
    su.Periodo = 1;
    su.NumeroIlha = 1;
    su.Sequencia = 1;
    su.Valor = litros("10");
    ASSERT_TRUE(su.Incluir());
    auto t = abre();
    ScreenDriver d(t.get());
    emite(d);
    EXPECT_FALSE(roteiro.contains("COMPOSIÇÃO DOS CAIXAS UNIFICADOS"));
    // The page is in a single-byte encoding, so the accented capitals are written as bytes. The
    // literal is split after \xc7 because the letter A is also a hexadecimal digit and would be
    // read as part of the escape.
    EXPECT_FALSE(roteiro.contains("DIFEREN\xc7" "A CAIXA \xd3LEOS"));
    EXPECT_TRUE(roteiro.contains("+--+--------+-+----------++--------+----+---------+--+------------+------------+"));
    // All cashes (1,160.00) against 1,200.31 of fuel, oil and calibration: 40.31 short; the oil
    // sales leave and come back, the supply of 10.00 leaves twice.
    EXPECT_TRUE(roteiro.contains("|TOTAL GERAL|        190,0|    1.200,31 | DIFEREN\xc7" "A DE CAIXA...:        60,31- |"));
    EXPECT_TRUE(roteiro.contains("| SUPR. CAIX|             |       10,00 |"));
}

TEST_F(MovimentoBombas, ThirteenCompositionLinesShowTwelveAndCountAll)
{
    bico(kDia, 1, 1, "1000", "100", "4.9000");
    // Thirteen rows of 10.00 are one more than the page has room for. The 13th must vanish from
    // the list yet stay in the total: 130.00, not 120.00.
    for (int c = 1; c <= 13; ++c) composicao(kDia, 1, 1, c, "10.00");
    auto t = abre();
    ScreenDriver d(t.get());
    emite(d);
    EXPECT_TRUE(roteiro.contains("|CREDITO               10,00 |"));
    EXPECT_FALSE(roteiro.contains("|DEBITO"));
    EXPECT_TRUE(roteiro.contains("|Responsavel: JOSE DA SILVA  |"));
    EXPECT_TRUE(roteiro.contains("|Total Geral:         130,00 |"));
    // Nozzle 1 alone has a reading here, so no line for a nozzle 15 may appear.
    EXPECT_FALSE(roteiro.contains("|15|"));
}

TEST_F(MovimentoBombas, ALevelFourUserSeesTheDatesMoveOnEvenWithoutMovement)
{
    // At level 4 the dates move on after a run, while the same screen at level 3 stays on the
    // 14th, as the one-shift test checks.
    gNivelAcessoUsuario = 4;
    // The composition row keeps the question about a missing composition from coming up; with no
    // reading there is nothing to print, so no preview is awaited either.
    composicao(kDia, 1, 1, 1, "10.00");
    auto t = abre();
    ScreenDriver d(t.get());
    aceitaImpressora();
    d.click(QStringLiteral("cmd_visualizar"));
    ScreenDriver{t.get()};
    EXPECT_EQ(t->msk_data_i->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(t->msk_data_f->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
}

// The gathering sends as many statements for a month of rows as for one.
TEST_F(MovimentoBombas, TheGatheringsStatementsDoNotGrowWithTheRows)
{
    entrada(1, QDate(2024, 5, 1), "G ", "5000", "4.8000");
    entrada(1, QDate(2024, 5, 1), "D ", "3000", "5.5000", 2);
    auto conta = [&](const QDate& de, const QDate& ate) {
        // Built before the counter is reset, so whatever the construction itself sends is left out
        // and the count covers Apura() alone.
        kvt::pumps::ApuracaoMovimentoBomba a(kvt::pumps::TabelasMovimentoBomba::DoUsuario());
        db->resetStatementCount();
        a.Apura({de, ate, 1, 4, 1, 1}, false);
        return db->statementCount();
    };
    bico(QDate(2024, 5, 1), 1, 1, "0", "10", "4.9000");
    // Both baselines are taken while the table holds a single gasoline row; they have to come
    // before the loop that fills the month.
    const int mesUmaLinha = conta(QDate(2024, 5, 1), QDate(2024, 5, 31));
    const int diaUmaLinha = conta(QDate(2024, 5, 1), QDate(2024, 5, 1));
    // Starts on the 2nd because the 1st already holds its row. It adds 30 days of 4 periods and 3
    // nozzles, 360 rows, with diesel among them.
    for (int dia = 2; dia <= 31; ++dia)
        for (int p = 1; p <= 4; ++p)
            for (int b = 1; b <= 3; ++b) bico(QDate(2024, 5, dia), p, b, "0", "10", "4.9000");
    EXPECT_EQ(conta(QDate(2024, 5, 1), QDate(2024, 5, 31)), mesUmaLinha);
    // One day prices at the last delivery's cost: read once for each fuel of its rows.
    EXPECT_EQ(conta(QDate(2024, 5, 31), QDate(2024, 5, 31)), diaUmaLinha + 1);
}

}  // namespace
