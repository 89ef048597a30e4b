/*
 * Keeps the fuel codes and their names in two lists matched by position, and looks codes up
 * without regard to case or outer spaces.
 */
#include "common/combustiveis.h"

namespace kvt {

const QStringList& codigosCombustivel()
{
    static const QStringList c{QStringLiteral("A"), QStringLiteral("AA"), QStringLiteral("D"),
                               QStringLiteral("DA"), QStringLiteral("G"), QStringLiteral("GA")};
    return c;
}

QString nomeCombustivel(const QString& codigo)
{
    // Must follow the order of codigosCombustivel: " ga " becomes "GA", index 5, "gasolina
    // aditivada".
    static const QStringList nomes{QStringLiteral("álcool"), QStringLiteral("álcool aditivado"),
                                   QStringLiteral("diesel"), QStringLiteral("diesel aditivado"),
                                   QStringLiteral("gasolina"), QStringLiteral("gasolina aditivada")};
    const int i = codigosCombustivel().indexOf(codigo.trimmed().toUpper());
    return i < 0 ? QString() : nomes[i];
}

bool ehCodigoCombustivel(const QString& codigo) { return codigosCombustivel().contains(codigo.trimmed().toUpper()); }

}  // namespace kvt
