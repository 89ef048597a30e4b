#include "pos/itens_fechamento.h"

#include "pos/motor_venda.h"

namespace kvt::pos {

void MontaItensCupom(MotorVenda& motor, qint32 /*numeroCupom*/, const QDate& /*dataCupom*/)
{
    motor.tef.itensCupom.clear();
    motor.tef.contadorNaoFiscal = QStringLiteral("000000");
}

QString SqlItensCombustivelCupom(MotorVenda& /*motor*/) { return {}; }

}  // namespace kvt::pos
