/*
 * Checks the fuel codes: how many there are, their names and the refusal of unknown ones.
 */
#include "common/combustiveis.h"

#include <gtest/gtest.h>

TEST(Combustiveis, CodesAndNames)
{
    EXPECT_EQ(kvt::codigosCombustivel().size(), 6);
    EXPECT_EQ(kvt::nomeCombustivel("GA"), QStringLiteral("gasolina aditivada"));
    // Blanks around the code and lower case are accepted.
    EXPECT_EQ(kvt::nomeCombustivel(" da "), QStringLiteral("diesel aditivado"));
    EXPECT_TRUE(kvt::nomeCombustivel("X").isEmpty());
    EXPECT_FALSE(kvt::ehCodigoCombustivel("GG"));
}
