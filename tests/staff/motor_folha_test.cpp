// The payroll engine: each earning and deduction computed by the rules of the processing, with the
// expected amounts worked out by hand, and the run over the employees of a company.

#include "folha_fixture.h"
#include "staff/motor_folha.h"

#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::test;
using kvt::staff::MotorFolha;

namespace {

using Linhas = std::map<int, std::pair<Currency, Currency>>;

// Turns the map of item code to (quantity, amount) into text such as "1:(30, 1500) ", so a failed
// comparison shows which payroll line differs. The map keeps the codes in ascending order, so two
// printouts can be compared by eye.
std::string descreve(const Linhas& l)
{
    std::string s;
    for (const auto& [c, qv] : l)
        s += std::to_string(c) + ":(" + qv.first.toPlainString().toStdString() + ", " +
             qv.second.toPlainString().toStdString() + ") ";
    return s;
}

// Adds to the payroll fixture a shortcut for runs that are expected to succeed. Tests that expect
// a refusal or a failed employee drive MotorFolha themselves, because processa marks the test as
// failed when the run gives no result.
class MotorFolhaTest : public FolhaTest {
protected:
    // Builds a new engine on each call, so nothing held in memory passes from one month to the
    // next and later runs see only what the database holds. Employee 0 stands for the whole
    // company. A failed run is recorded with the engine's own message and an empty result goes
    // back, so the caller carries on without touching an empty optional.
    MotorFolha::Resultado processa(const char* mesAno, int funcionario = 0)
    {
        MotorFolha motor(db.con(), 1);
        EXPECT_TRUE(motor.DefineMes(QString::fromLatin1(mesAno)));
        QString erro;
        auto r = motor.ProcessaFuncionarios(funcionario, &erro);
        EXPECT_TRUE(r.has_value()) << erro.toStdString();
        return r.value_or(MotorFolha::Resultado{});
    }
};

TEST(RegrasFolha, MonthPeriodAndBaseListReading)
{
    EXPECT_EQ(staff::MesAnoDaTela("03/2005"), "200503");
    EXPECT_EQ(staff::TelaDoMesAno("200514"), "14/2005");
    // The payroll month runs from the 26th of the month before to the 25th. January therefore
    // starts in the previous year, and months 13 and 14 take the periods of November and December.
    const struct { const char* mes; QDate inicio, fim; } periodos[] = {
        {"200501", QDate(2004, 12, 26), QDate(2005, 1, 25)},
        {"200503", QDate(2005, 2, 26), QDate(2005, 3, 25)},
        {"200513", QDate(2005, 10, 26), QDate(2005, 11, 25)},
        {"200514", QDate(2005, 11, 26), QDate(2005, 12, 25)},
    };
    for (const auto& p : periodos) {
        const auto r = staff::PeriodoDaFolha(p.mes);
        EXPECT_EQ(r.inicio, p.inicio) << p.mes;
        EXPECT_EQ(r.fim, p.fim) << p.mes;
    }
    // Each entry takes five characters: a two-character code, the "@" and two separators whose
    // content does not matter, as the "xx" row shows. The last entry may end at its "@", which is
    // why 13 characters hold three codes and 12 hold two.
    const struct { const char* base; QList<int> codigos; } bases[] = {
        {"", {}},
        {"01@, 05@, ", {1, 5}},
        {"01@, 05@, 10", {1, 5}},        // 12 characters: two codes
        {"01@, 05@, 10@", {1, 5, 10}},   // 13 characters: three
        {" 7@xx15@xx", {7, 15}},
    };
    for (const auto& b : bases) {
        QList<int> lidos;
        // Positions count from 1, and the quantity comes from the length of the text alone, so the
        // two functions must agree on where each code starts.
        for (int k = 1; k <= staff::QuantidadeCodigosBase(b.base); ++k) lidos << staff::RetiraString(b.base, k);
        EXPECT_EQ(lidos, b.codigos) << b.base;
    }
    // Reading past the last code gives 0 and no error, so 0 can never serve as a real item code in
    // a base list.
    EXPECT_EQ(staff::RetiraString("01@, 05@, ", 3), 0);
    EXPECT_EQ(staff::RetiraString("01@, 05", 2), 0);   // a code without its "@"
}

TEST(RegrasFolha, AmountsAreRoundedOnceToCentsHalvesAwayFromZero)
{
    // The product is divided before the single rounding. Rounding the day's pay first would change
    // the second case: 1234.57 / 30 becomes 41.15, and 21 days of it make 864.15 instead of
    // 864.20. The negative case shows that the half cent moves away from zero, not upwards.
    EXPECT_EQ(staff::MultiplicaDivide(R("9"), R("1000.50"), 100), R("90.05"));    // 90,045
    EXPECT_EQ(staff::MultiplicaDivide(R("21"), R("1234.57"), 30), R("864.20"));   // 864,199
    EXPECT_EQ(staff::MultiplicaDivide(R("-9"), R("1000.50"), 100), R("-90.05"));
    EXPECT_EQ(staff::MultiplicaDivide(R("10"), R("1234.57"), 24), R("514.40"));   // 514,4041…
}

TEST(RegrasFolha, InssBracketsWithAGapOrAnOverlapAreReported)
{
    // The four values are the upper bounds of the INSS brackets. Zeros are accepted only at the
    // end, where they mean unused brackets; a zero followed by a filled bound is a gap. A bound
    // may equal the one before it but not fall below it.
    struct Caso { const char* nome; const char* vf[4]; bool valida; };
    const Caso casos[] = {
        {"four ascending", {"1000", "2000", "3000", "4000"}, true},
        {"three brackets, the fourth unused", {"1000", "2000", "3000", "0"}, true},
        {"no brackets", {"0", "0", "0", "0"}, true},
        {"overlap", {"1000", "900", "3000", "4000"}, false},
        {"two brackets ending together", {"1000", "2000", "2000", "4000"}, true},
        {"gap", {"1000", "0", "3000", "4000"}, false},
        {"negative", {"-1", "2000", "3000", "4000"}, false},
    };
    for (const Caso& c : casos) {
        cTabelaFolha t;
        t.MesAno = "200503";
        t.ValorFinal1 = R(c.vf[0]);
        t.ValorFinal2 = R(c.vf[1]);
        t.ValorFinal3 = R(c.vf[2]);
        t.ValorFinal4 = R(c.vf[3]);
        // The check returns its complaint as text, so an empty answer means a table the payroll
        // can run on.
        EXPECT_EQ(staff::VerificaFaixasINSS(t).isEmpty(), c.valida) << c.nome;
    }
}

// Ordinary month, March 2005: salary days, INSS across each bracket boundary, the percentage and
// fixed items.
TEST_F(MotorFolhaTest, OrdinaryMonthCases)
{
    struct Caso { const char* nome; Funcionario f; Linhas esperado; };
    // Salary days count from the admission to a 30th, whatever the length of the month: the 10th
    // gives 30 - 10 + 1 = 21 days and 1500 * 21 / 30 = 1050, while the 31st leaves no day and so
    // no line at all. INSS applies one rate to the whole base, not bracket by bracket: 1000.01
    // pays 9% of everything, 90.00. Above the last bound the line is missing, not capped. Hazard
    // pay is 30% of the salary and joins the base: (1500 + 450) * 9% = 175.50.
    const std::vector<Caso> casos = {
        {"whole month", {1, "A", "1500"}, {{1, {R("30"), R("1500")}}, {520, {R("9"), R("135")}}}},
        {"admitted on the 10th", {2, "B", "1500", QDate(2005, 3, 10)}, {{1, {R("21"), R("1050")}}, {520, {R("9"), R("94.50")}}}},
        {"admitted on the 31st", {3, "C", "1500", QDate(2005, 3, 31)}, {}},
        {"1/30 rounded", {4, "D", "1234.57", QDate(2005, 3, 10)}, {{1, {R("21"), R("864.20")}}, {520, {R("8"), R("69.14")}}}},
        {"INSS at 1.000,00", {5, "E", "1000"}, {{1, {R("30"), R("1000")}}, {520, {R("8"), R("80")}}}},
        {"INSS at 1.000,01", {6, "F", "1000.01"}, {{1, {R("30"), R("1000.01")}}, {520, {R("9"), R("90")}}}},
        {"INSS half cent", {7, "G", "1000.50"}, {{1, {R("30"), R("1000.50")}}, {520, {R("9"), R("90.05")}}}},
        {"INSS at 2.000,00", {8, "H", "2000"}, {{1, {R("30"), R("2000")}}, {520, {R("9"), R("180")}}}},
        {"INSS at 2.000,01", {9, "I", "2000.01"}, {{1, {R("30"), R("2000.01")}}, {520, {R("11"), R("220")}}}},
        {"INSS at 4.000,00", {10, "J", "4000"}, {{1, {R("30"), R("4000")}}, {520, {R("11"), R("440")}}}},
        {"above the last bracket", {11, "K", "4000.01"}, {{1, {R("30"), R("4000.01")}}}},
        {"hazard pay in the INSS base", {12, "L", "1500", QDate(2000, 1, 10), true},
         {{1, {R("30"), R("1500")}}, {5, {R("30"), R("450")}}, {520, {R("9"), R("175.50")}}}},
        {"transport, insurance, food basket", {13, "M", "1500", QDate(2000, 1, 10), false, true, true, true},
         {{1, {R("30"), R("1500")}}, {520, {R("9"), R("135")}}, {530, {R("6"), R("90")}}, {550, {R("1"), R("5.50")}},
          {560, {R("5"), R("5")}}}},
    };
    // All the employees are created first and processed in one run, so the cases also show that no
    // amount leaks from one employee into the next.
    for (const Caso& c : casos) funcionario(c.f);
    const auto r = processa("200503");
    // The employee admitted on the 31st counts as processed although no line is written for that
    // month.
    EXPECT_EQ(r.processados, int(casos.size()));
    EXPECT_TRUE(r.falhas.isEmpty());
    for (const Caso& c : casos) {
        // The whole map is compared, so an item that should not be there fails the case just as a
        // wrong amount does.
        const Linhas l = mes("200503", c.f.codigo);
        EXPECT_EQ(l, c.esperado) << c.nome << ": " << descreve(l);
    }
    // Every automatic line says so.
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Folha WHERE Status <> 'Automatico'").toInt(), 0);
}

// The quota per dependent depends on the salary: 20 for the employee on 400 and 15 for the one on
// 600, with the same three dependents. The child stops counting in the month of the 14th birthday,
// so June falls from two quotas to one. Month 13 pays no allowance.
TEST_F(MotorFolhaTest, FamilyAllowanceQuotaAndAgeLimit)
{
    funcionario({1, "ATE O LIMITE", "400"});
    funcionario({2, "ACIMA DO LIMITE", "600"});
    for (int f : {1, 2}) {
        dependente(f, 1, QDate(1991, 6, 1));         // 14 in June 2005
        dependente(f, 2, QDate(1970, 2, 1), true);   // invalid: always counts
        dependente(f, 3, QDate(1980, 2, 1));         // grown up
    }
    processa("200501");
    processa("200503");
    processa("200506");
    processa("200513");
    // Indexing a missing item creates a pair of zeros, so an absent line fails the comparison
    // instead of stopping the test. Where absence is the expected result, count is used.
    EXPECT_EQ(mes("200501", 1)[15], std::make_pair(R("2"), R("40")));
    EXPECT_EQ(mes("200503", 1)[15], std::make_pair(R("2"), R("40")));
    EXPECT_EQ(mes("200503", 2)[15], std::make_pair(R("2"), R("30")));
    EXPECT_EQ(mes("200506", 1)[15], std::make_pair(R("1"), R("20")));
    EXPECT_EQ(mes("200513", 1).count(15), 0u);
    // The allowance is outside the INSS base.
    EXPECT_EQ(mes("200503", 1)[520], std::make_pair(R("8"), R("32")));
}

// Two items come from the same absences. Item 510 charges each unjustified and unpaid day, here 26
// February and 7, 8 and 25 March. Item 515 charges one day for each week touched, here weeks 1, 3,
// 4 and 5, so two absences in week 3 count once and a justified one still marks its week. Each
// item is 1500 / 30 * 4 = 200.
TEST_F(MotorFolhaTest, AbsencesCountDaysAndWeeksOfThePayrollPeriod)
{
    funcionario({1, "FALTOSO", "1500", QDate(2000, 1, 10), false, false, false, true});
    falta(1, QDate(2005, 2, 25));        // before the period
    falta(1, QDate(2005, 2, 26));        // its first day, a Saturday: week 1 alone
    falta(1, QDate(2005, 3, 7));         // week 3, twice
    falta(1, QDate(2005, 3, 8));
    falta(1, QDate(2005, 3, 15), 0, 1);  // justified: marks week 4 only
    falta(1, QDate(2005, 3, 22), 1, 0);  // paid off: never counts
    falta(1, QDate(2005, 3, 25));        // last day, week 5
    falta(1, QDate(2005, 3, 26));        // after the period
    processa("200503");
    // INSS is 9% of 1500 - 200 - 200 = 1100, which gives 99. The food basket share doubles from
    // the 5 of a month without absences to 10.
    const Linhas esperado{{1, {R("30"), R("1500")}},
                          {510, {R("4"), R("200")}},
                          {515, {R("4"), R("200")}},
                          {520, {R("9"), R("99")}},    // 1.500,00 less both absence items
                          {560, {R("10"), R("10")}}};  // the share charged with absences
    EXPECT_EQ(mes("200503", 1), esperado) << descreve(mes("200503", 1));
}

// The amounts inside the period are summed with their sign, whatever the kind: 30 - 10 + 20.50 =
// 40.50. Both end days are included and the days just outside are not. The January run covers 26
// December to 25 January, so it finds only the 12.34. The quantity of this item stays 0.
TEST_F(MotorFolhaTest, CashShortagesOfThePeriodWhateverTheirKind)
{
    funcionario({1, "CAIXA", "1500"});
    faltaCaixa(1, QDate(2005, 2, 25), "99");
    faltaCaixa(1, QDate(2005, 2, 26), "30");
    faltaCaixa(1, QDate(2005, 3, 10), "-10", "S");
    faltaCaixa(1, QDate(2005, 3, 25), "20.50", "V");
    faltaCaixa(1, QDate(2005, 3, 26), "77");
    faltaCaixa(1, QDate(2004, 12, 25), "5");
    faltaCaixa(1, QDate(2004, 12, 26), "12.34");
    processa("200503");
    processa("200501");
    EXPECT_EQ(mes("200503", 1)[570], std::make_pair(R("0"), R("40.50")));
    EXPECT_EQ(mes("200501", 1)[570], std::make_pair(R("0"), R("12.34")));
}

// A month counts when at least 15 of its days remain from the admission on. 17 March leaves 15
// days and counts, 20 March leaves 12 and does not, and 20 February leaves 9, so counting starts
// in March. The first instalment is salary * months / 24 and the final amount salary * months /
// 12: ten months of 1200 give 500 and 1000. 18 December leaves 14 days, so there is nothing to
// pay.
TEST_F(MotorFolhaTest, ThirteenthSalaryInstalments)
{
    struct Caso { const char* nome; QDate admissao; const char* meses; const char* primeira; const char* final; };
    const Caso casos[] = {
        {"earlier year", QDate(2000, 1, 10), "12", "600", "1200"},
        {"10 March", QDate(2005, 3, 10), "10", "500", "1000"},
        {"17 March: 15 days to the month end", QDate(2005, 3, 17), "10", "500", "1000"},
        {"20 March", QDate(2005, 3, 20), "9", "450", "900"},
        {"20 February", QDate(2005, 2, 20), "10", "500", "1000"},
        {"18 December", QDate(2005, 12, 18), nullptr, nullptr, nullptr},
    };
    int codigo = 0;
    // Codes are given in the order of the table, and the checking loop below counts again from 0
    // in the same order. The extra employees use 20 and 21 to stay clear of them.
    for (const Caso& c : casos) funcionario({++codigo, QString::fromLatin1(c.nome), "1200", c.admissao});
    funcionario({20, "ARREDONDA", "1234.57", QDate(2005, 3, 10)});
    funcionario({21, "PERICULOSO", "1200", QDate(2000, 1, 10), true, true, true, true});
    processa("200513");
    processa("200514");
    codigo = 0;
    for (const Caso& c : casos) {
        ++codigo;
        const Linhas m13 = mes("200513", codigo), m14 = mes("200514", codigo);
        if (!c.meses) {
            EXPECT_TRUE(m13.empty() && m14.empty()) << c.nome;
            continue;
        }
        // at() throws when the salary line is missing, so that absence is not taken for a line of
        // zeros.
        EXPECT_EQ(m13.at(1), std::make_pair(R(c.meses), R(c.primeira))) << c.nome;
        EXPECT_EQ(m14.at(1), std::make_pair(R(c.meses), R(c.final))) << c.nome;
    }
    // The final amount is computed from the salary and not by doubling the rounded instalment:
    // 1234.57 * 10 / 12 gives 1028.81, while twice 514.40 would be 1028.80.
    EXPECT_EQ(mes("200513", 20).at(1).second, R("514.40"));
    EXPECT_EQ(mes("200514", 20).at(1).second, R("1028.81"));
    // Month 13 computes the items up to code 5; month 14 adds the first instalment back and INSS.
    EXPECT_EQ(mes("200513", 21), (Linhas{{1, {R("12"), R("600")}}, {5, {R("30"), R("180")}}}));
    // Item 505 takes back the 600 + 180 of month 13, which is half of the 1200 + 360 now due. INSS
    // is charged on the full 1560 before that deduction, giving 140.40. Transport, insurance and
    // food basket do not appear in either month although the employee is entitled to them.
    EXPECT_EQ(mes("200514", 21), (Linhas{{1, {R("12"), R("1200")}},
                                         {5, {R("30"), R("360")}},
                                         {505, {R("50"), R("780")}},
                                         {520, {R("9"), R("140.40")}}}));
}

// A missing admission date leaves the months of service unknown. The employee gets a warning and
// no line, and the run goes on to the next one instead of stopping.
TEST_F(MotorFolhaTest, ThirteenthWithoutAdmissionDateIsToldAfterItsEmployeeIsSaved)
{
    funcionario({1, "SEM ADMISSAO", "1200", QDate()});
    funcionario({2, "COM ADMISSAO", "1200"});
    const auto r = processa("200513");
    EXPECT_EQ(r.avisos, QStringList{"Funcionario.: SEM ADMISSAO"});
    EXPECT_TRUE(mes("200513", 1).empty());
    EXPECT_EQ(mes("200513", 2).at(1).second, R("600"));
}

// A run replaces the lines of automatic items and leaves the others as typed. The typed overtime
// raises the INSS base to 1700, so the deduction is 153; with the advance in the base as well it
// would be 180. The typed insurance line disappears and does not return, because this employee is
// not entitled to insurance.
TEST_F(MotorFolhaTest, RunningAgainKeepsTypedLinesOfItemsThatAreNotAutomatic)
{
    funcionario({1, "DIGITADO", "1500"});
    funcionario({2, "INATIVO", "1500", QDate(2000, 1, 10), false, false, false, false, "0010", "I"});
    funcionario({3, "SEM SALARIO", "0"});
    linha("200503", 1, 50, "10", "200");    // typed overtime: in the INSS base
    linha("200503", 1, 600, "1", "300");    // typed advance
    linha("200503", 1, 550, "1", "5.50");   // typed line of an automatic item: replaced
    processa("200503");
    const Linhas esperado{{1, {R("30"), R("1500")}}, {50, {R("10"), R("200")}}, {520, {R("9"), R("153")}},
                          {600, {R("1"), R("300")}}};
    EXPECT_EQ(mes("200503", 1), esperado) << descreve(mes("200503", 1));
    // The second run must give the same lines: typed amounts are neither lost nor doubled, and
    // INSS is not computed on top of its own earlier result.
    const auto r = processa("200503");
    EXPECT_EQ(mes("200503", 1), esperado);
    // Only one employee counts as processed, since the inactive one and the one without salary are
    // passed over. The last code reported is 520, the last item computed, although the typed item
    // 600 comes after it in the payroll.
    EXPECT_EQ(r.processados, 1);
    EXPECT_TRUE(mes("200503", 2).empty());
    EXPECT_TRUE(mes("200503", 3).empty());
    EXPECT_EQ(r.ultimoFuncionario, 1);
    EXPECT_EQ(r.ultimoCodigo, 520);
}

// Two brackets with the same upper bound are a table the payroll runs on: the first of them
// takes the bases up to it.
TEST_F(MotorFolhaTest, EqualInssUpperBoundsAreAValidTable)
{
    // Exactly one row must change; otherwise the amounts below would be checked against the
    // unmodified table.
    ASSERT_EQ(db->ExecutaSQL("UPDATE Tabela_Folha SET [Valor Final 3] = 2000 WHERE [Mes Ano] = '200503'"), 1);
    funcionario({1, "UM", "1500"});
    funcionario({2, "DOIS", "2500"});
    processa("200503");
    EXPECT_EQ(mes("200503", 1)[520], std::make_pair(R("9"), R("135")));
    // 2500 is above both bounds of 2000, so it falls to the fourth bracket: 11% gives 275.
    EXPECT_EQ(mes("200503", 2)[520], std::make_pair(R("11"), R("275")));
}

// An empty (NULL) yes/no flag of the employee does not refuse its item; a flag set to no does.
TEST_F(MotorFolhaTest, EmptyEntitlementFlagsDoNotRefuseTheirItems)
{
    funcionario({1, "VAZIO", "1500"});
    funcionario({2, "NAO", "1500"});
    // The flags are emptied by SQL after the employee is created, because the employees made here
    // carry a definite yes or no. Employee 2 keeps its flags at no and serves as the comparison.
    ASSERT_EQ(db->ExecutaSQL("UPDATE Funcionario SET [Adicional de Periculosidade] = NULL, [Adicional Noturno] = NULL,"
                             " [Vale Transporte] = NULL, [Seguro de Vida] = NULL, [Cesta Basica] = NULL WHERE Codigo = 1"),
              1);
    processa("200503");
    const Linhas vazio = mes("200503", 1);
    for (int codigo : {5, 530, 550, 560}) EXPECT_EQ(vazio.count(codigo), 1u) << codigo << ": " << descreve(vazio);
    const Linhas nao = mes("200503", 2);
    for (int codigo : {5, 530, 550, 560}) EXPECT_EQ(nao.count(codigo), 0u) << codigo << ": " << descreve(nao);
}

TEST_F(MotorFolhaTest, OneEmployeeAloneWhenGiven)
{
    funcionario({1, "UM", "1500"});
    funcionario({2, "DOIS", "1500"});
    // Both employees qualify, so only the code passed to the run explains why the first has no
    // lines.
    processa("200503", 2);
    EXPECT_TRUE(mes("200503", 1).empty());
    EXPECT_FALSE(mes("200503", 2).empty());
}

// The table is checked before any line is touched. The salary is raised between the two runs so
// that a rewritten payroll would show 1800 and could not pass for the old one.
TEST_F(MotorFolhaTest, InconsistentBracketsChangeNothing)
{
    funcionario({1, "UM", "1500"});
    processa("200503");
    const Linhas antes = mes("200503", 1);
    ASSERT_EQ(db->ExecutaSQL("UPDATE Tabela_Folha SET [Valor Final 2] = 900 WHERE [Mes Ano] = '200503'"), 1);
    db->ExecutaSQL("UPDATE Funcionario SET [Salario Base] = 1800");
    MotorFolha motor(db.con(), 1);
    // Choosing the month still succeeds with a bad table; the refusal comes only when the
    // employees are processed.
    ASSERT_TRUE(motor.DefineMes("200503"));
    QString erro;
    EXPECT_FALSE(motor.ProcessaFuncionarios(0, &erro).has_value());
    EXPECT_TRUE(erro.contains("sobrepostas")) << erro.toStdString();
    EXPECT_EQ(mes("200503", 1), antes);
}

// A database that refuses one line of one employee: that employee keeps the month it had, the
// others are processed.
TEST_F(MotorFolhaTest, AFailedEmployeeKeepsItsPayroll)
{
    funcionario({1, "UM", "1500"});
    funcionario({2, "RECUSADO", "1500"});
    funcionario({3, "TRES", "1500"});
    processa("200503");
    const Linhas antes = mes("200503", 2);
    ASSERT_FALSE(antes.empty());
    db->ExecutaSQL("UPDATE Funcionario SET [Salario Base] = 1800");
    // The trigger is created only after the first run, which has to write employee 2 normally. It
    // refuses the INSS line alone, so the salary line of the same employee may already be written
    // when the failure comes. PostgreSQL needs a separate function for the trigger body.
    if (onPostgres()) {
        ASSERT_GE(db->ExecutaSQL("CREATE FUNCTION recusa_linha() RETURNS trigger AS $$ BEGIN "
                                 "IF NEW.\"codigo do funcionario\" = 2 AND NEW.\"codigo do movimento\" = 520 THEN "
                                 "RAISE EXCEPTION 'recusada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"), 0);
        ASSERT_GE(db->ExecutaSQL("CREATE TRIGGER recusa BEFORE INSERT ON movimento_folha "
                                 "FOR EACH ROW EXECUTE FUNCTION recusa_linha()"), 0);
    } else {
        // ABORT in SQLite undoes just the refused statement and leaves the transaction open, so
        // lines already written for that employee go away only if the engine rolls them back.
        ASSERT_GE(db->ExecutaSQL("CREATE TRIGGER recusa BEFORE INSERT ON movimento_folha "
                                 "WHEN NEW.[Codigo do Funcionario] = 2 AND NEW.[Codigo do Movimento] = 520 "
                                 "BEGIN SELECT RAISE(ABORT, 'recusada'); END"), 0);
    }
    MotorFolha motor(db.con(), 1);
    ASSERT_TRUE(motor.DefineMes("200503"));
    QString erro;
    const auto r = motor.ProcessaFuncionarios(0, &erro);
    // A failed employee does not make the run fail: the result is still there, counts the two who
    // were saved and names the third in its list of failures.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->processados, 2);
    ASSERT_EQ(r->falhas.size(), 1);
    EXPECT_TRUE(r->falhas[0].startsWith("RECUSADO: ")) << r->falhas[0].toStdString();
    EXPECT_EQ(mes("200503", 2), antes);
    EXPECT_EQ(mes("200503", 1).at(1).second, R("1800"));
    EXPECT_EQ(mes("200503", 3).at(1).second, R("1800"));
}

}  // namespace
