#include "pos/pedido_nfce.h"

#include "pos/motor_venda.h"

namespace kvt::pos {

void EnviaDadosParaNFCe(MotorVenda& /*motor*/, int /*numeroCupom*/, const QDate& /*data*/) {}

}  // namespace kvt::pos
