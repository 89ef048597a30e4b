#include "pos/tef_venda.h"

#include "pos/motor_venda.h"

namespace kvt::pos {

bool SolicitaPagamentoTef(MotorVenda& /*motor*/, FechamentoCupom& /*fechamento*/)
{
    return false;
}

bool IdentificaCartaoTef(MotorVenda& /*motor*/, FechamentoCupom& /*fechamento*/)
{
    return false;
}

void AtualizaTabelaCartaoCredito(MotorVenda& /*motor*/, const FechamentoCupom& /*fechamento*/) {}

}  // namespace kvt::pos
