// The opening of the operator's cash.
#include "venda_fixture.h"

#include "../devices/child_process.h"

#include "platform/clock.h"
#include "records/cAberturaCaixa.h"

namespace kvt::test {

using namespace kvt::pos_services;

class AberturaCaixa : public PostoTest {};

TEST_F(AberturaCaixa, AfterMidnightTheCashOfTheLastPeriodOpensWithTodaysDate)
{
    SetClock depois(2024, 6, 16, 0, 30, 15);
    Avisos avisos;
    ASSERT_TRUE(CriaAberturaCaixa(manual(), 2, 3, 7, &avisos));
    EXPECT_TRUE(avisos.empty());
    cAberturaCaixa a;
    ASSERT_TRUE(a.ExisteCaixaAberto(1, QDate(2024, 6, 16), QStringLiteral("NF"), 3, 2, 2));
    EXPECT_EQ(a.CodigoFuncionario, 7);
    EXPECT_EQ(a.HoraAbertura, QTime(0, 30, 15));
    EXPECT_FALSE(a.DataFechamento.isValid());
    EXPECT_FALSE(a.HoraFechamento.isValid());
    EXPECT_EQ(a.CodigoUsuarioFechamento, 0);

    // The same cash is not opened twice: a second opening finds the first and uses it.
    EXPECT_TRUE(CriaAberturaCaixa(manual(), 2, 3, 7, &avisos));
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")), 1);
}

// Two tills (their own processes) whose operators both found the island's cash closed open it at
// the same moment, period after period: one opening each, of whichever till came first.
TEST_F(AberturaCaixa, TwoTillsOpeningTheClosedCashAtOnceMakeOneOpening)
{
    constexpr int kPeriodos = 30;
    StartGate portao;
    auto abre = [&](int operador) {
        return startChild([&, operador] {
            auto con = db.another();
            gConexao = con.get();
            portao.wait();
            for (int periodo = 1; periodo <= kPeriodos; ++periodo) {
                cAberturaCaixa a;
                if (a.ExisteCaixaAberto(1, kvt::clock::today(), QStringLiteral("NF"), periodo, 2, 2)) continue;
                Avisos avisos;
                if (!CriaAberturaCaixa(manual(), 2, periodo, operador, &avisos)) return 1;
            }
            return 0;
        });
    };
    const pid_t um = abre(7), outro = abre(8);
    portao.open();
    EXPECT_EQ(waitChild(um).code, 0);
    EXPECT_EQ(waitChild(outro).code, 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")), kPeriodos);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT Periodo) FROM AberturaCaixa")), kPeriodos);
}

}  // namespace kvt::test
