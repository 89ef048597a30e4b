#include "pos/encerramento_ecf.h"

#include "pos/motor_venda.h"

namespace kvt::pos {

bool ImprimeEncerramentoCupomFiscal(MotorVenda& /*motor*/, const FechamentoCupom& /*fechamento*/)
{
    return false;
}

}  // namespace kvt::pos
