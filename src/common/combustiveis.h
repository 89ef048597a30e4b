#pragma once
// The six fuels of the forecourt and their codes.

#include <QString>
#include <QStringList>

namespace kvt {

// A, AA, D, DA, G, GA in this order.
const QStringList& codigosCombustivel();
// "álcool", "álcool aditivado", "diesel", "diesel aditivado", "gasolina", "gasolina aditivada";
// empty for an unknown code.
QString nomeCombustivel(const QString& codigo);
bool ehCodigoCombustivel(const QString& codigo);

// Product group of the fuels in every sale screen.
constexpr int GrupoCombustiveis = 4;

}  // namespace kvt
