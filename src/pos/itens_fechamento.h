#pragma once
// The coupon's items as two TEF operations need them: the Ticket Car Smart item list with the
// printer's non-fiscal operation counter, and the coupon lines as plain text lines.

#include <QDate>
#include <QString>

namespace kvt::pos {

class MotorVenda;

// Fills motor.tef.itensCupom and motor.tef.contadorNaoFiscal from the live lines of the coupon.
void MontaItensCupom(MotorVenda& motor, qint32 numeroCupom, const QDate& dataCupom);
// The live lines of the screen's current coupon, one "code|@|name|@|quantity|@|total|@|fuel|@|"
// line each (CR LF ended); empty without lines.
QString SqlItensCombustivelCupom(MotorVenda& motor);

}  // namespace kvt::pos
