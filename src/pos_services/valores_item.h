#pragma once
// The amounts of a sale item, the rules of the quantity, unit-price and total boxes of every till
// (the forecourt sale screens and the shop's): the total cut to the cent, the quantity of a typed
// total, a box's text read the Brazilian way, and a weighing scale's label.

#include "platform/currency.h"

#include <QString>
#include <optional>

namespace kvt::pos_services {


// The item total: unit price × quantity cut (not rounded) to the cent: 3,4567 × 10,000 = 34,56.
Currency TotalItem(Currency unitario, Currency quantidade);
// The quantity of a typed total: total ÷ unit price to three decimals (half away from zero, as
// the quantity box shows it); 0 when either is not above 0.
Currency QuantidadePeloTotal(Currency total, Currency unitario);
// No decimal part (products outside the fuel group are sold in whole units on A and N).
bool QuantidadeInteira(Currency quantidade);
// A box's text read the Brazilian way ("1.234,56", "3,4567", "10"); nothing when it is no number.
// An empty text reads 0.
std::optional<Currency> LeValor(const QString& texto);

// A 13-digit label of a weighing scale: "2", the scale's item code (positions 2-5), the value
// (positions 6-12) and a check digit. By price the value is reais and cents (5 + 2 digits); by
// weight it is kilograms (4 + 3 digits).
enum class ModoEtiqueta { Preco, Peso };
struct EtiquetaBalanca {
    QString chave;      // the bar code the product is looked up by
    Currency valor;     // price or weight
};
std::optional<EtiquetaBalanca> LeEtiquetaBalanca(const QString& texto, ModoEtiqueta modo, bool codigoCompleto);

}  // namespace kvt::pos_services
