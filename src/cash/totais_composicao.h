#pragma once
// The amounts a new shift composition proposes for its lines, from what the other entry screens
// recorded for the shift: each kind's configuration code names its source (cards "CAR" + the
// card's code, calibrations "AFERI", cheques "CHVIS" and "CHPRE", expenses "DESPC", fuel vouchers
// "VLTRE" and "VLTRR", fuelling notes "NOTAA", transfers "TRANS", freight letters "CFRET",
// shortages "FALCX", staff vouchers "VALEF"); any other code proposes 0.

#include "cash/lancamento_composicao.h"
#include "platform/currency.h"

#include <QString>

class cMovimentoAfericao;

namespace kvt::cash {

// The company's (gEmpresa) amount of the source `configuracao` names for the shift; the
// calibrations and transfers are read from the table `afericao` serves.
kvt::Currency BuscaTotais(const QString& configuracao, const ChaveComposicao& turno, cMovimentoAfericao& afericao);

// The cheques at sight of the shift and cash type.
kvt::Currency BuscaChequeAvista(const ChaveComposicao& turno);
// The fuel vouchers issued, and received back, at the shift and cash type.
kvt::Currency BuscaValeTrocoEmitido(const ChaveComposicao& turno);
kvt::Currency BuscaValeTrocoRecebido(const ChaveComposicao& turno);

}  // namespace kvt::cash
