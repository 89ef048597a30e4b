#pragma once
// The current stock of the company's fuels (`Combustivel.Quantidade`) rebuilt from the cash set
// in up to four steps: zeroed; the inventory of the first date (delivery rows of invoice 1) taken
// as the stock; the period's purchases added; the period's pump outputs subtracted. Each step is
// one statement in a transaction of its own; a failure leaves the step's stock as it was.

#include "fuel/custo_combustivel.h"

#include <QDate>
#include <QString>

namespace kvt::fuel {

enum class PassoEstoque { Zera = 1, Inventario = 2, Entradas = 3, Saidas = 4 };

// The step's question, its title and its closing sentence, with the dates as typed.
QString PerguntaEstoque(PassoEstoque passo, const QString& nomeEmpresa, const QString& inicial, const QString& final);
QString TituloPerguntaEstoque(PassoEstoque passo);

// The step on the shared connection; the answer is its completion message or the database's
// error (the step undone).
AvisoProcessamento ProcessaEstoqueCombustivel(PassoEstoque passo, int empresa, const QString& nomeEmpresa,
                                              const QDate& inicial, const QDate& final);

}  // namespace kvt::fuel
