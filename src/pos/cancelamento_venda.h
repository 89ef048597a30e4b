#pragma once
// Cancelling an item of the open coupon and the last fiscal coupon on the three sale screens.
//
// The fiscal printer is asked first and decides whether the item or coupon may still be cancelled:
// a refusal is told ("Tempo excedido!", title "Cancelamento Não Permitido!") and nothing in the
// database changes. Once the printer has cancelled (or when no printer is ready), the records
// follow in one transaction: the line and item flags, and the reversal of what the sale posted
// (stock and sub-stock, the fuel register, the product sale and its oils-and-sundries entry, the
// fuelling note with its entries, the cash, cheque and card entries of the closing, the shop sale
// lines, the fuelling given back to its nozzle's unpaid queue). Each reversal runs under its own
// savepoint: one that fails is undone whole, the others are kept, and every failure is logged,
// audited and told once the transaction is over.

#include "pos/motor_venda.h"

namespace kvt::pos {

// The item of order `ordem` of the screen's current coupon. True when the line and its item row
// were marked cancelled.
bool CancelamentoCupomFiscalItem(MotorVenda& motor, int ordem);
// The automation screens' form: the last item of the coupon (the next order − 1).
bool CancelamentoCupomFiscalItem(MotorVenda& motor);

// The last coupon of the screen's printer (automation screens) or the screen's coupon (typed-items
// screen, whose printer commands of the F12 key are sent here too). True when at least one line
// of the coupon was found and reversed.
bool CancelamentoCupomFiscal(MotorVenda& motor);

// The records of the screen's printer's coupon `numero` that the printer itself has cancelled while
// it held it open (the latest coupon of that number, unpaid): reversed as a cancellation
// reverses them. True when lines were found and reversed. With `devolveAbastecimentos` every
// fuelling of this till the coupon took (one printed on it and cut before its line too) goes back
// to unpaid and the coupon's cancellation mark (cFechamentoPendente::kACancelar) goes, all in the
// lines' transaction; true then also when only fuellings went back.
bool CancelaCupomCanceladoNaImpressora(MotorVenda& motor, int numero, bool devolveAbastecimentos = false);
// The date of this till's latest coupon of that number (invalid when it has none): the one the
// printer held open (a coupon of an earlier round of the printer's numbers stays as it is).
QDate DataUltimoCupomDoNumero(const MotorVenda& motor, int numero);

// The typed-items screen's F12 check before it asks: on a ready Bematech printer, the fiscal flags
// must read 32 or 36; otherwise the refusal is audited and told. True lets the question be asked.
bool PermiteCancelarUltimoCupom(MotorVenda& motor);

}  // namespace kvt::pos
