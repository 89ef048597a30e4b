/*
 * Checks that MostraAvisos accepts an empty list and returns; the test makes no other assertion.
 */
#include "pos_services/lancamentos_venda.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvt::test {

class LancamentosVenda : public KvtDbTest {};

TEST_F(LancamentosVenda, NothingCollectedShowsNothing)
{
    kvt::pos_services::MostraAvisos({});
}

}  // namespace kvt::test
