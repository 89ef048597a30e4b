#pragma once
// The closing of the fiscal coupon on the workstation's printer (ImprimeEncerramentoCupomFiscal):
// start of closing with the discount or surcharge, the payment line and the end of closing with the
// closing message, in the order each brand expects; a credit-note sale's customer copy after it.

#include "pos/fechamento_cupom.h"

#include <QString>

namespace kvt::pos {

class MotorVenda;

// True when the printer took the closing; false when it is not ready or refused (the coupon is
// still open on it). A brand the screen closes nothing on answers true. `tela`, when given,
// receives the boxes the closing changes on the screen: the purchase and received amounts after
// an unloading discount, txt_cpf and txt_nome_cliente emptied for a customer shown by its code.
bool ImprimeEncerramentoCupomFiscal(MotorVenda& motor, const FechamentoCupom& fechamento,
                                    FechamentoCupom* tela = nullptr);

// The closing message a QUICK coupon's closing prints (the closing prefix, the customer's code, the
// CPF and name lines, the two observations), for a coupon the TEF client has ended itself.
QString MensagemFechamentoQuick(MotorVenda& motor, const FechamentoCupom& fechamento);

// The amount texts the printers take: 12,50 gives "00000000001250" (14 digits), "00000000012,50"
// (comma form) and "000000000012,50" (Daruma form).
QString ValorEcf14(Currency valor);   // the Bematech value text of src/fiscal
QString ValorEcfVirgula(Currency valor);
QString ValorEcfDaruma(Currency valor);

// The SCHALTER payment: the register's code by payment form ("01" cash, "04" and "02" cheques,
// "06" cards, "05" note) and the amount as its cents' digits (150,00 gives "15000").
QString CodigoPagamentoSchalter(int forma);
QString ValorSchalter(Currency valor);
// A SCHALTER coupon `numero` left open in its payment: what the printer has not yet taken of the
// payment `recebido` in form `forma` (and at least what its subtotal still lacks) is paid. True
// when the coupon's payment is now whole on the printer.
bool PagaRestanteSchalter(int numero, int forma, Currency recebido);
// The rest of a SCHALTER closing of coupon `numero` once the printer holds its whole payment: the
// closing message's lines, a cheque's authentication (unless `autentica` is false: the closing's
// marker tells it was made) and the end of the transaction, as the closing prints them. True when
// the printer ended the coupon.
bool TerminaCupomSchalter(MotorVenda& motor, const FechamentoCupom& fechamento, int numero, bool autentica);

// The end of a MECAF closing whose payment the printer holds: the end of closing with the closing
// message and its waits, as the closing makes it. True when the printer ended the coupon.
bool TerminaCupomMecaf(MotorVenda& motor, const FechamentoCupom& fechamento);

// The payment descriptions by payment form (1 … 17).
enum class DescricaoPagamento { BematechAutomacao, BematechManualDaruma, Quick, Elgin };
QString TextoFormaPagamento(DescricaoPagamento tabela, int forma);
// The employee text of the payment line: "Funcionario:" + code "000" + " " + 15 characters of the name.
QString TextoFuncionario(int codigo, const QString& nome);
// The additional text of a BEMATECH or DARUMA payment line on the automation screens: for a
// cheque, the cheque text from column 1 and the employee text from column 49 of 80 blanks;
// otherwise the employee text over `largura` blanks (80, DARUMA 81).
QString TextoAdicionalPagamento(bool cheque, const QString& numeroCheque, const QString& telefone,
                                const QString& funcionario, int largura = 80);

// The MECAF waits: 500 ms after the totals, 2000 ms before the payment, 3000 ms before the end,
// then L ÷ 48 seconds for a message of L characters (in whole milliseconds, halves to even).
qint64 EsperaMensagemMecaf(int comprimento);

}  // namespace kvt::pos
