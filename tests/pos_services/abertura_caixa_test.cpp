// The opening of the operator's cash.
#include "venda_fixture.h"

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

    // The same cash cannot be opened twice.
    EXPECT_FALSE(CriaAberturaCaixa(manual(), 2, 3, 7, &avisos));
    EXPECT_EQ(textos(avisos), "Não foi possível abrir o caixa!");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")), 1);
}

}  // namespace kvt::test
