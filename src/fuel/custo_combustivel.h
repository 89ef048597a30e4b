#pragma once
// The fuel cost of a company's days, by one of three methods, written into the day cost chain
// (Preco_Custo_Combustivel) and stamped on the day's pump movements and calibrations:
// - Custo Real: a day's deliveries blend into the cost from the next day on;
// - Custo Real Médio: a day's deliveries blend into that same day's cost;
// - Custo Médio: one weighted average of the range's deliveries for every day of it.
// A run is one transaction: any failure leaves the chain and the movements as they were, and its
// message is told once the transaction is over.

#include "fuel/conjunto_combustivel.h"
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace kvt::fuel {

enum class MetodoCusto { Real, RealMedio, Medio };


// A message for the user: text, style and title as the message box takes them.
struct AvisoProcessamento {
    QString texto;
    int estilo = 0;
    QString titulo;
    bool concluido = false;   // the run was committed
    // What the run told of the fuels it left out (text, title; information icon), each shown
    // before the result, once the run is over.
    std::vector<std::pair<QString, QString>> avisos;
};

struct PedidoCusto {
    MetodoCusto metodo = MetodoCusto::Real;
    int empresa = 0;
    QString nomeEmpresa;
    QDate inicial;
    QDate final;
    ConjuntoCombustivel tabelas;   // the record set of the user (the cash set unless set)
};

// The method's name in the audit trail ("Custo Real" …) and in the chain ("CustoReal" …).
QString NomeMetodoCusto(MetodoCusto metodo);
// The confirmation question and its title.
QString PerguntaCusto(const PedidoCusto& pedido);
QString TituloPerguntaCusto(MetodoCusto metodo);

// The weighted cost of a stock and a delivery, rounded to four places: a stock below 0 weighs
// as none; without litres delivered the cost is carried.
kvt::Currency MisturaCusto(kvt::Currency custo, kvt::Currency estoque, kvt::Currency custoEntrada,
                           kvt::Currency litrosEntrada);

// The run, on the shared connection; the answer is its completion or its failure. The chain
// methods open each fuel with the cost in force on the first day: its latest purchase before it,
// else the chain's last cost before it, else its purchase of that day; a fuel with none, or (Custo
// Real) without its opening measurement, is told and left as it was, and the others are run.
AvisoProcessamento ProcessaCustoCombustivel(const PedidoCusto& pedido);

}  // namespace kvt::fuel
