/*
 * Checks the figures of an LMC page, and the page numbers taken from the registry, against rows
 * written by the fixture. A day is computed alone by CalculaPaginaLmc or within a run by
 * PaginasLmc, and both must agree. The tests also bound or fix the number of SQL statements, so
 * the connection's counter is reset after the rows are written and read before anything else
 * queries. Tests that loop over cases empty the tables first, since the cases share one database.
 */
#include "fuel/lmc_pagina.h"
#include "lmc_livro_fixture.h"
#include "platform/db/conexao.h"
#include "support/livros.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace kvt::test {
namespace {

using kvt::Currency;
using kvt::fuel::CalculaPaginaLmc;
using kvt::fuel::ForaDaPaginaLmc;
using kvt::fuel::PaginaLivroLmc;

// In mid-month, so that the day before and the day after, which holds the closing, fall in the
// same month.
const QDate kDia(2024, 6, 15);

class LmcPaginaTest : public LmcLivroTest {
protected:
    // Sums by plain SQL, apart from the code under test. The statement needs three parameters, in
    // the order company, first day, last day. No fuel is filtered, so the sum matches a page only
    // while all rows are gasoline.
    static Currency soma(const char* sql, const QDate& de, const QDate& ate)
    {
        return gConexao->ExecutaEscalar(QString::fromLatin1(sql), {1, de, ate}).toCurrency();
    }
};

TEST_F(LmcPaginaTest, WorkedDayAgreesWithTheRowsInAFixedNumberOfStatements)
{
    diaTrabalhado();
    // Reset after the inserts, so that only the statements of the calculation count.
    gConexao->resetStatementCount();
    const auto p = CalculaPaginaLmc(1, QStringLiteral("G "), kDia);
    EXPECT_LE(gConexao->statementCount(), 8);

    // The closing is the next day's measurement, so it is summed on D + 1.
    const QDate d1 = kDia.addDays(1);
    EXPECT_EQ(p.estoqueAbertura, soma("SELECT SUM(Quantidade) FROM MedicaoCombustivelLMC WHERE Empresa = ? AND Data BETWEEN ? AND ?", kDia, kDia));
    EXPECT_EQ(p.totalRecebido, soma("SELECT SUM(Quantidade) FROM Entrada_Combustivel_LMC WHERE Empresa = ? AND Data BETWEEN ? AND ?", kDia, kDia));
    EXPECT_EQ(p.totalFechamento, soma("SELECT SUM(Quantidade) FROM MedicaoCombustivelLMC WHERE Empresa = ? AND Data BETWEEN ? AND ?", d1, d1));
    EXPECT_EQ(p.vendasDia, soma("SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba_LMC WHERE Empresa = ? AND Data BETWEEN ? AND ?", kDia, kDia) -
                               soma("SELECT SUM(Quantidade) FROM Movimento_Afericao_LMC WHERE Empresa = ? AND Data BETWEEN ? AND ?", kDia, kDia));
    // The worked relations of the book.
    EXPECT_EQ(p.estoqueAbertura, Currency(10000));
    // Opening plus deliveries: 10.000 + 5.000.
    EXPECT_EQ(p.volumeDisponivel, Currency(15000));
    // 4.100 litres through the pumps less the 20 calibrated, which went back to the tank.
    EXPECT_EQ(p.vendasDia, Currency(4080));
    // Available less sold: 15.000 - 4.080.
    EXPECT_EQ(p.estoqueEscritural, Currency(10920));
    EXPECT_EQ(p.estoqueFechamento, Currency(10850));
    // Measured less book stock, 10.850 - 10.920: a loss is negative.
    EXPECT_EQ(p.perdasSobras, Currency(-70));
    // 10.1: 2000 x 5,99 + 1000 x 6,09 + 1100 x 5,99 - 120,80 calibrated - 5,00 discounted on D + 1.
    EXPECT_EQ(p.valorDia, L("11980") + L("6090") + L("6589") - L("120.80") - L("5"));
    // On the 15th, 10.2 is the month to date; the discount booked on the 16th is 10.1's.
    EXPECT_EQ(p.valorMes, p.valorDia);
    EXPECT_EQ(p.observacao[0], "TANQUE 1 LIMPO");
    ASSERT_EQ(p.abertura.size(), 2u);
    // The second entry is tank 4: the list holds the measured tanks one after another, without
    // gaps for tanks 2 and 3.
    EXPECT_EQ(p.abertura[1].numero, 4);

    // Nozzle 1: the first non-zero opening, the last row's closing and tank, both calibration rows.
    ASSERT_EQ(p.bicos.size(), 2u);
    const auto& b1 = p.bicos[0];
    EXPECT_EQ(b1.abertura, Currency(50000));
    EXPECT_EQ(b1.fechamento, Currency(53000));
    EXPECT_EQ(b1.tanque, 4);
    EXPECT_EQ(b1.afericao, Currency(20));
    // 2.000 + 0 + 1.000 litres less 20 calibrated. With the 1.100 of nozzle 2 this gives the 4.080
    // of the day.
    EXPECT_EQ(b1.vendas(), Currency(2980));
    EXPECT_EQ(b1.vendas() + p.bicos[1].vendas(), p.vendasDia);
    // 21 invoice lines and 12 nozzle lines are the room on the page; an empty list means that
    // everything fits.
    EXPECT_TRUE(ForaDaPaginaLmc(p, 21, 12).isEmpty());
}

TEST_F(LmcPaginaTest, Days)
{
    // monta writes the rows, then confere receives the page computed for dia. Each case has its
    // own check because each looks at different figures.
    struct Caso {
        const char* nome;
        std::function<void()> monta;
        QDate dia;
        std::function<void(const kvt::fuel::PaginaLmc&)> confere;
    };
    const QDate primeiro(2024, 6, 1);
    // The first case skips two zero openings and takes 150 from the third row. In the second, 30
    // litres count as sold although the nozzle has no totalizer reading. In the third, 1,2345 x
    // 2,999 = 3,7022... is rounded to 3,70 in the day and in the month.
    const Caso casos[] = {
        {"opening 0 then non-zero", [] { bomba(kDia, 1, 1, "0", "100", "100"); bomba(kDia, 2, 1, "0", "150", "50");
                                         bomba(kDia, 3, 1, "150", "170", "20"); },
         kDia, [](const auto& p) { EXPECT_EQ(p.bicos.at(0).abertura, Currency(150)); EXPECT_EQ(p.bicos.at(0).fechamento, Currency(170)); }},
        {"both totalizers 0 count in 5.7", [] { bomba(kDia, 1, 2, "0", "0", "30"); },
         kDia, [](const auto& p) { EXPECT_FALSE(p.bicos.at(0).temTotalizador()); EXPECT_EQ(p.vendasDia, Currency(30)); }},
        {"1,2345 l at 2,999 adds 3,70", [] { bomba(kDia, 1, 1, "1", "2", "1.2345", "2.999"); },
         kDia, [](const auto& p) { EXPECT_EQ(p.valorDia, L("3.70")); EXPECT_EQ(p.valorMes, L("3.70")); }},
        {"10.2 = 10.1 on a first", [primeiro] { bomba(primeiro.addDays(-1), 1, 1, "1", "2", "100", "6");
                                                // 10 x 6 less the 4 discounted on the 2nd gives 56.
                                                // The 600 of 31 May belong to the month before and
                                                // must not enter 10.2.
                                                bomba(primeiro, 1, 1, "2", "3", "10", "6");
                                                medicao(primeiro.addDays(1), 1, "10", "4"); },
         primeiro, [](const auto& p) { EXPECT_EQ(p.valorDia, L("56")); EXPECT_EQ(p.valorMes, L("56")); }},
        {"no D+1 measurement", [] { medicao(kDia, 1, "500"); bomba(kDia, 1, 1, "1", "7", "6"); },
         kDia, [](const auto& p) { EXPECT_FALSE(p.temFechamento); EXPECT_EQ(p.perdasSobras, -p.estoqueEscritural);
                                   // Without a closing measurement the closing counts as 0, so the
                                   // whole book stock, 500 - 6 = 494, appears as a loss.
                                   // temFechamento tells this case from a real one.
                                   EXPECT_EQ(p.perdasSobras, Currency(-494)); }},
        {"9 invoice lines", [] { for (int i = 1; i <= 9; ++i) entrada(kDia, QByteArray::number(100 + i).constData(), 1, "1000"); },
         kDia, [](const auto& p) { EXPECT_EQ(p.entradas.size(), 9u); EXPECT_EQ(p.totalRecebido, Currency(9000));
                                   EXPECT_EQ(p.entradas.front().nota, "101"); EXPECT_TRUE(ForaDaPaginaLmc(p, 21, 12).isEmpty());
                                   // The same nine invoices with room for eight: only the excess
                                   // is reported, and the total still covers all nine.
                                   EXPECT_EQ(ForaDaPaginaLmc(p, 8, 12), QStringList{"1 nota(s) de entrada além das 8"}); }},
        {"13 nozzles and one above 30", [] { for (int b = 1; b <= 13; ++b) bomba(kDia, 1, b, "1", "11", "10");
                                             // Nozzle 31 is left out for its number, nozzle 13 for
                                             // lack of a line. The sales still include both: 14 x
                                             // 10 = 140.
                                             bomba(kDia, 1, 31, "1", "11", "10"); },
         kDia, [](const auto& p) { EXPECT_EQ(p.vendasDia, Currency(140));
                                   EXPECT_EQ(ForaDaPaginaLmc(p, 21, 12),
                                             (QStringList{"bico(s) 31 (acima de 30)", "bico(s) 13 (além das 12 linhas)"})); }},
        {"a 7th tank", [] { for (int t = 1; t <= 7; ++t) { medicao(kDia, t, "100"); medicao(kDia.addDays(1), t, "100"); } },
         kDia, [](const auto& p) { EXPECT_EQ(p.estoqueAbertura, Currency(700)); EXPECT_EQ(p.perdasSobras, Currency());
                                   // Tank 7 is reported once for the opening and once for the
                                   // closing. Its litres are in both totals, 700 and 700, so the
                                   // difference is zero.
                                   EXPECT_EQ(ForaDaPaginaLmc(p, 21, 12),
                                             (QStringList{"abertura: tanque(s) 7", "fechamento: tanque(s) 7"})); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows of the case before would be added to this one's totals, as all cases but one use
        // the same day.
        for (const char* t : {"MedicaoCombustivelLMC", "Movimento_Bomba_LMC", "Entrada_Combustivel_LMC", "Movimento_Afericao_LMC"})
            ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)), 0);
        c.monta();
        c.confere(CalculaPaginaLmc(1, QStringLiteral("G "), c.dia));
    }
}

TEST_F(LmcPaginaTest, MissingMeasurementsAndWhatDoesNotFitAreToldOnce)
{
    // No measurement is written, so opening and closing are both missing, and the thirteenth
    // nozzle exceeds the 12 lines. The three messages come in that order.
    for (int b = 1; b <= 13; ++b) bomba(kDia, 1, b, "1", "11", "10");
    ui.expectMessage("Não existe medição de combustíveis de abertura nesta data!")
        .expectMessage("Não existe medição de combustíveis de fechamento para esta data!")
        .expectMessage("A página de 15/06/2024 não mostra: bico(s) 13 (além das 12 linhas). Os totais os incluem.");
    kvt::fuel::AvisaPaginaLmc(CalculaPaginaLmc(1, QStringLiteral("G "), kDia), 21, 12);
}

// A run of pages over a month end reads its rows once and carries 10.2 from day to day: June's
// days before the run are summed from the rows, 1 July starts the month again, and a run built
// after a posting shows it. Each page of a run is the page of its day read alone.
TEST_F(LmcPaginaTest, ARunCarriesTheMonthToDateAndTheFirstStartsItAgain)
{
    bomba({2024, 5, 31}, 1, 1, "1", "2", "1000", "6");     // May's: in no figure of the run
    medicao({2024, 6, 1}, 1, "100", "50");                 // May 31's discount
    // The run starts on the 28th, so this day reaches 10.2 only through the sum of June's earlier
    // days. The 50 discounted on 1 June stay out of it, as they belong to 31 May.
    bomba({2024, 6, 27}, 1, 1, "2", "3", "100", "6");      // 600 before the run
    bomba({2024, 6, 28}, 1, 1, "3", "4", "10", "6");
    // 28 June: 60 - 6 calibrated - 2 discounted on the 29th = 52, and 600 + 52 = 652 for the
    // month.
    afericao({2024, 6, 28}, 1, 1, "1", "6");
    medicao({2024, 6, 29}, 1, "100", "2");                 // 28 June's discount
    bomba({2024, 6, 29}, 1, 1, "4", "5", "20", "6");
    bomba({2024, 6, 30}, 1, 1, "5", "6", "5", "6");
    medicao({2024, 7, 1}, 1, "100", "4");                  // 30 June's: June's 10.2, not July's
    bomba({2024, 7, 1}, 1, 1, "6", "7", "10", "6");
    medicao({2024, 7, 2}, 1, "100", "1");
    bomba({2024, 7, 2}, 1, 1, "7", "8", "1", "6");
    // The expected month to date goes 652, 652 + 120 = 772, 772 + 26 = 798, then starts again with
    // 59 on 1 July and reaches 59 + 6 = 65 on the 2nd.
    const QDate de(2024, 6, 28), ate(2024, 7, 2);
    struct Dia {
        QDate dia;
        const char* valorDia;
        const char* valorMes;
    };
    // Builds a new run on each call, so rows posted between two calls are seen by the second.
    const auto confere = [&](std::initializer_list<Dia> dias, int comandos) {
        gConexao->resetStatementCount();
        kvt::fuel::PaginasLmc run(1, QStringLiteral("G "), de, ate);
        std::vector<kvt::fuel::PaginaLmc> paginas;
        // All pages are taken before the counter is read; the single-day calculations further down
        // run their own statements and would spoil the count.
        for (const Dia& d : dias) paginas.push_back(run.pagina(d.dia));
        EXPECT_EQ(gConexao->statementCount(), comandos);
        for (std::size_t i = 0; i < paginas.size(); ++i) {
            // An initializer_list has no index operator, so the element is reached through its
            // begin pointer.
            const Dia& d = dias.begin()[i];
            const kvt::fuel::PaginaLmc& p = paginas[i];
            SCOPED_TRACE(d.dia.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(p.valorDia, L(d.valorDia));
            EXPECT_EQ(p.valorMes, L(d.valorMes));
            // The same day computed alone has to give the same figures, whatever the order in
            // which the run was asked.
            const auto s = CalculaPaginaLmc(1, QStringLiteral("G "), d.dia);
            EXPECT_EQ(p.valorMes, s.valorMes);
            EXPECT_EQ(p.valorDia, s.valorDia);
            EXPECT_EQ(p.vendasDia, s.vendasDia);
            EXPECT_EQ(p.perdasSobras, s.perdasSobras);
        }
    };
    // The four sets of the run, and June's days before it once.
    confere({{{2024, 6, 28}, "52", "652"}, {{2024, 6, 29}, "120", "772"}, {{2024, 6, 30}, "26", "798"},
             {{2024, 7, 1}, "59", "59"}, {{2024, 7, 2}, "6", "65"}},
            4 + 3);
    // Two more litres on the 29th, 12 in value: that day rises from 120 to 132, and June's later
    // totals by the same 12, while July is unchanged.
    bomba({2024, 6, 29}, 2, 1, "5", "5", "2", "6");
    // Asked out of order, a page sums its month's earlier days again (2 July and 29 June).
    confere({{{2024, 7, 2}, "6", "65"}, {{2024, 6, 29}, "132", "784"}, {{2024, 6, 30}, "26", "810"},
             {{2024, 7, 1}, "59", "59"}},
            4 + 3 + 3);
    kvt::test::ConfereLivros(db.con());
}

TEST_F(LmcPaginaTest, PageNumbersOfTheRegistry)
{
    struct Caso {
        const char* nome;
        std::function<void()> monta;
        // The fuel's place in the list, counted from 1. It matters in a "TC" volume, where each
        // month gives every fuel a block of one page a day.
        int posicao;
        QDate dia;
        int pagina;   // -1: none
        bool todos;
    };
    // In a volume of one fuel the page is the first page plus the days since the volume began: 1
    // March to 5 May is 31 + 30 + 4 = 65, so page 66. The count runs on over the new year: 30 + 31
    // + 31 + 4 = 96, page 97. In the shared volume the third fuel skips two blocks of 30, so 1
    // June is page 61 and 30 June page 90.
    const Caso casos[] = {
        {"volume from 1 March: 5 May", [] { livro("G ", {2024, 3, 1}, {2024, 12, 31}, 1, 400); }, 1, {2024, 5, 5}, 66, false},
        {"volume starting on the month", [] { livro("G ", {2024, 6, 1}, {2024, 6, 30}, 31, 60); }, 1, {2024, 6, 5}, 35, false},
        {"TC third fuel, first day", [] { livro("TC", {2024, 6, 1}, {2024, 6, 30}, 1, 200); }, 3, {2024, 6, 1}, 61, true},
        {"TC third fuel, last day", [] { livro("TC", {2024, 6, 1}, {2024, 6, 30}, 1, 200); }, 3, {2024, 6, 30}, 90, true},
        {"volume of the year before", [] { livro("G ", {2023, 11, 1}, {2024, 12, 31}, 1, 900); }, 1, {2024, 2, 5}, 97, false},
        {"terms volume only", [] { livro("G ", {2024, 6, 1}, {2024, 6, 30}, 1, 30, "T"); }, 1, {2024, 6, 5}, -1, false},
        {"no volume", [] {}, 1, {2024, 6, 5}, -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A volume left by the case before could cover this day and give a page where none is
        // expected.
        ASSERT_GE(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM LivroLMC")), 0);
        c.monta();
        const auto r = PaginaLivroLmc(1, QStringLiteral("G "), c.posicao, c.dia);
        ASSERT_EQ(r.has_value(), c.pagina >= 0);
        // Without a volume there is no page to compare, and the empty result must not be
        // dereferenced.
        if (!r) continue;
        EXPECT_EQ(r->pagina, c.pagina);
        EXPECT_EQ(r->todos, c.todos);
    }
}

}  // namespace
}  // namespace kvt::test
