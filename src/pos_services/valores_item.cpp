#include "pos_services/valores_item.h"

#include "platform/typed_amount.h"
#include "shell/kvt_rotinas_sql.h"

namespace kvt::pos_services {

using kvt::Int128;
using kvt::Rounding;

Currency TotalItem(Currency unitario, Currency quantidade) { return (unitario * quantidade).cut(2); }

Currency QuantidadePeloTotal(Currency total, Currency unitario)
{
    if (total <= Currency() || unitario <= Currency()) return Currency();
    // Exact quotient to three decimals, half away from zero.
    const Int128 n = Int128(total.raw()) * 1000;
    const int64_t milesimos = roundScaled(n, unitario.raw(), Rounding::HalfAwayFromZero);
    return Currency::fromRaw(milesimos * 10);
}

bool QuantidadeInteira(Currency quantidade) { return quantidade.raw() % Currency::Scale == 0; }

// The sale boxes read as every amount box of the program reads (the four places of a unit price
// at most); an amount beyond what a box takes is no amount.
std::optional<Currency> LeValor(const QString& texto) { return kvt::parseTypedAmount(texto, 4, true); }

std::optional<EtiquetaBalanca> LeEtiquetaBalanca(const QString& texto, ModoEtiqueta modo, bool codigoCompleto)
{
    const QString t = texto.trimmed();
    if (t.size() <= 10 || !t.startsWith(u'2')) return std::nullopt;
    EtiquetaBalanca e;
    const QString item = t.mid(1, 4);
    e.chave = codigoCompleto ? QStringLiteral("2") + item + QStringLiteral("00") : QString::number(item.toInt());
    const QString digitos = t.mid(5, 7);
    if (modo == ModoEtiqueta::Preco)
        e.valor = ConverteValor(digitos.left(5) + u',' + digitos.mid(5, 2));
    else
        e.valor = ConverteValor(digitos.left(4) + u',' + digitos.mid(4, 3));
    return e;
}

}  // namespace kvt::pos_services
