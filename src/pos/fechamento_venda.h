#pragma once
// The closing of a sale on the three sale screens, over the sale engine: the payment forms of the
// closing frame, the card step, the closing on the fiscal printer, the payment written into every
// line of the coupon and the postings that depend on it (the discount, the cash and at-sight cheque
// entries of the forecourt ledger, the fuelling notes of a credit customer).
//
// The printer is asked before the database: a coupon is recorded as paid only once the printer has
// closed it. A printer that refuses the closing leaves the sale open with nothing of its payment
// written. After the printer has closed the coupon every database step (the card sale and its cash
// entry, the Correios discount, the payment in the lines, the cash and cheque entries, the notes)
// runs in one transaction, each under its own step, so a failed step is told and the others are
// still kept; the card transaction is confirmed after that transaction.
//
// Before the print the closing writes a marker of what it is about to do (coupon, form, amounts,
// the card read by the TEF client); the payment's transaction removes it. A marker found at the
// next start or activation is a closing cut on the way: the printer's state settles it. Closed on
// the printer: the payment is written from the marker and the card confirmed; still open: the card
// is undone and the coupon stays open.

#include "platform/currency.h"
#include "pos/fechamento_cupom.h"
#include "pos/pedido_nfce.h"
#include "pos_services/lancamentos_venda.h"

#include <QString>

class QComboBox;

namespace kvt::pos {

class MotorVenda;
class ItemVenda;

// What the screen's printer shows of its coupons: the last document's number (COO, -1 when the
// printer tells nothing), whether a coupon is open (and its closing begun), and the items printed
// on the open (or last) coupon (-1 where the brand does not tell).
struct CupomImpressora {
    int coo = -1;
    bool aberto = false;
    bool fechamentoIniciado = false;
    int itens = -1;
    // The open coupon's net total, where the brand tells it instead of the items (QUICK); -1 otherwise.
    Currency totalAberto = Currency(-1);
};
CupomImpressora LeCupomImpressora(const MotorVenda& m);

// Cheque forms (2, 3): the frame asks for the cheque number and the telephone.
bool FormaCheque(int forma);
// The cheque of a cheque closing as the lines keep it (its telephone in digits); empty otherwise.
ChequeFechamento ChequeDoFechamento(const FechamentoCupom& f);
// Forms that go through the TEF client (4, 6 to 15, 17).
bool FormaTef(int forma);
// The payment list of the closing frame: the 17 forms with their code as item data.
void CarregaFormasPagamento(QComboBox* lista);

class FechamentoVenda {
public:
    FechamentoVenda(MotorVenda& motor, ItemVenda& item);

    // The boxes as the closing print left them (purchase and received amounts, customer boxes).
    FechamentoCupom depoisImpressao;
    // A, N: the discount of a discount card (Correios or loyalty card) applied in the frame.
    Currency valorCartaoDesconto;
    // The purchase value kept for the closing print.
    Currency valorCompra;

    enum class Resultado {
        Recusado,     // the card was refused or the printer does not answer: nothing written
        SemCupom,     // M: the printer has no coupon open; nothing paid
        NaoFechado,   // the printer refused the closing: the sale stays open, nothing written
        Fechado,      // closed on the printer; the payment and postings written (failures told)
    };
    // The closing of the open coupon with what the frame holds (steps after the frame's check).
    Resultado Fecha(FechamentoCupom& f);

    // The coupon's gross total: its live lines.
    Currency TotalBruto() const;

    // A closing of this till cut between its marker and its payment, settled from the printer's
    // state (the screen's start and activation, before the TEF client starts).
    void RecuperaFechamentoPendente();
    // The coupon of this till the start closed in cash on the printer: while its lines are unpaid
    // and not cancelled, its payment is written as this screen's cash closing writes it.
    void PagaCupomFechadoNaCarga(int numero);

private:
    void gravaMarcador(const FechamentoCupom& f, bool cartaoIdentificado);
    // What a paid closing still owes: the card made final, the sale handed to KvtNet (N); the
    // marker goes once nothing is due.
    void concluiPago(qint64 transacaoTef, int numeroCupom, const QDate& data, const ChequeFechamento& cheque);
    // The card of a paid closing made final; false while it stays pending.
    bool confirmaCartaoPago(qint64 transacaoTef);
    // The payment and every posting of the closed coupon in one transaction that also removes the
    // marker; the messages are collected and shown by the caller after it.
    bool escrevePagamento(const FechamentoCupom& f, bool cartaoIdentificado, kvt::pos_services::Avisos& avisos);
    void postaDescontoCorreios(const FechamentoCupom& f, kvt::pos_services::Avisos& avisos);
    void gravaPagamento(const FechamentoCupom& f, kvt::pos_services::Avisos& avisos);

    MotorVenda& motor_;
    ItemVenda& item_;
};

}  // namespace kvt::pos
