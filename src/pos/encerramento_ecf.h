#pragma once
// The closing of the fiscal coupon on the workstation's printer (ImprimeEncerramentoCupomFiscal):
// start of closing with the discount or surcharge, the payment line and the end of closing with the
// closing message, in the order each brand expects; a credit-note sale's customer copy after it.

#include "pos/fechamento_cupom.h"

namespace kvt::pos {

class MotorVenda;

// True when the printer took the closing; false when it is not ready or refused (the coupon is
// still open on it).
bool ImprimeEncerramentoCupomFiscal(MotorVenda& motor, const FechamentoCupom& fechamento);

}  // namespace kvt::pos
