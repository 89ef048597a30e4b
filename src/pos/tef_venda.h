#pragma once
// Card payments through the TEF client: the request at closing, the card read from the client's
// reply and the card sale booked.

#include "pos/fechamento_cupom.h"

namespace kvt::pos {

class MotorVenda;

// The card step of the closing: true when the network approved the payment. A refusal has told
// the operator and nothing of the payment may be written.
bool SolicitaPagamentoTef(MotorVenda& motor, FechamentoCupom& fechamento);
// After an approval: the card of the reply found in the card register (fills `cartaoCorreios`).
bool IdentificaCartaoTef(MotorVenda& motor, FechamentoCupom& fechamento);
// After an identified card: the card amount into the cash ledger and the card sale record.
void AtualizaTabelaCartaoCredito(MotorVenda& motor, const FechamentoCupom& fechamento);

}  // namespace kvt::pos
