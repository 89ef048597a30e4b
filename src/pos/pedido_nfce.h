#pragma once
// The NFC-e request of a closed sale (PedidoNFCe) and its hand-off to the NFC-e issuer.

#include <QDate>

namespace kvt::pos {

class MotorVenda;

// Hands one closed sale to the NFC-e issuer; reports its own failures (the sale stays closed).
void EnviaDadosParaNFCe(MotorVenda& motor, int numeroCupom, const QDate& data);

}  // namespace kvt::pos
