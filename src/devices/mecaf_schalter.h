#pragma once
// The Mecaf (ECF32M.DLL) and Schalter (dll32phi.dll) libraries over the simulated fiscal printer,
// as far as the system calls them. Mecaf answers 0 when done, -1 no answer, -92 out of paper, -97
// while the reply of the last command is not ready, -2 other refusals; Schalter answers 0 when done,
// 1 no answer, 2 out of paper, 3 other refusals. Both have their own codes of a failed fiscal memory
// and of a command that could not be recorded (full disk), below. Library fault: LibraryMissing at
// every call.

#include <QString>

namespace kvt::devices::mecaf {

enum : int { ErroMemoriaFiscal = -3, ErroGravacao = -4 };

int OpenCif();
int CloseCif();
// 40 characters "0"/"1" in five groups of eight, each group's highest bit first. Bit 0: the open
// coupon's closing has begun (no item can follow); bit 1: a coupon is open; bit 5: a Redução Z is
// pending; bit 7: the coupon can still be cancelled.
int TransStatus(int tipo, QString& status);
int ObtemRetorno(QString& retorno);           // the data of the last reading command
int AbreCupomFiscal();
// quantity and price with a comma; tax "FF", "II", "NN" or an index "01".."16".
int VendaItem(const QString& codigo, const QString& descricao, const QString& quantidade,
              const QString& precoUnitario, const QString& aliquota);
// The fixed-width form of the sale screens: quantity as six digits with three implied decimals,
// unit price as eleven digits with two, the tax ("F00", "I00", "N00" or "T" and the printer's
// index), a delimiter code, the discount as fifteen digits with two, the unit, the code (13
// characters), the discount kind code, the description (38 characters) and a complement.
int VendaItem(int modo, const QString& quantidade, const QString& precoUnitario, const QString& aliquota, int delimitador,
              const QString& desconto, const QString& unidade, const QString& codigo, int tipoDesconto,
              const QString& descricao, const QString& complemento);
int CancelamentoItem(int item);
int TotalizarCupom(const QString& descontoAcrescimo, const QString& valor);   // "D" or "A"
int Pagamento(const QString& forma, const QString& valor);
int FechaCupomFiscal(const QString& mensagem);
int CancelaCupomFiscal();
// reply: the Z, restart and non-fiscal counters (4, 3, 4 digits), the COO at 12 to 17, the coupons (6)
int TransTotCont();
int TransDataHora();                          // reply: "DATA dd/mm/yy hh:mm:ss"
int LeituraX();
int ReducaoZ(int modo);
int ProgramaHorarioVerao();
int ProgramaLegenda(const QString& legenda);
int LeMemFiscalData(const QString& dataInicial, const QString& dataFinal, int tipo);   // "ddmmyy"

// The closing as the coupon screens send it: the adjustment type as a character code ('Z' a
// discount, '@' a surcharge, 0 none), the code of the "&" flag, the amount as 15 digits with two
// implied decimals and an empty text; the payment register's code ("01" …), the amount as 15
// digits and the code of "0"; "S" with the message length as three digits, and the message.
int TotalizarCupom(int tipo, int sinal, const QString& valor, const QString& texto);
int Pagamento(const QString& codigo, const QString& valor, int flag);
int FechaCupomFiscal(const QString& cabecalho, const QString& mensagem);

// Test control of the simulated library: the next `vezes` calls of ObtemRetorno answer -97 (the
// reply is not ready yet).
void SimulaRetornoPendente(int vezes);

}  // namespace kvt::devices::mecaf

namespace kvt::devices::schalter {

enum : int { ErroMemoriaFiscal = 4, ErroGravacao = 5 };

// Three one-character texts; the second receives the state ("A", "Z", "d", "q", "s", "z", "{" or
// the character 0 when free).
int ecfParamStatusImp(QString& texto1, QString& texto2, QString& texto3);
// The coupon in course: the ECF's number, "1" while a coupon is open, the coupon's number (the open
// one's, else the number the next coupon takes), the date as dd/mm/yy, the time as hhmmss, and of
// an open coupon its subtotal and the payment taken so far, as 14 digits with two implied decimals
// (zeros when none is open).
int ecfParamStatusCup(QString& numeroEcf, QString& tipoDocumento, QString& numeroCupom, QString& data,
                      QString& hora, QString& texto6, QString& texto7);
int ecfImpCab(int n);
// code, description, quantity ("1,000"), price ("5,99"), tax index or "FF"/"II"/"NN".
int ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade,
                   const QString& preco, const QString& aliquota);
// The sale screens' form: the price as digits with `casas` implied decimals ("5990" and "3" is
// 5,990), the tax index or "FF"/"II"/"NN", and the unit.
int ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& preco,
                   const QString& aliquota, const QString& unidade, const QString& casas);
int ecfPagamento(int forma, const QString& codigo, const QString& valor, int flag);   // value in cents
int ecfImpLinha(const QString& texto);
int ecfLineFeed(int linhas);
int ecfLineFeed(int estacao, int linhas);
int ecfFimTrans(QString& texto);
int ecfCancDoc(QString& texto);
int ecfLeituraX(const QString& texto);
int ecfReducaoZ(const QString& texto);
int ecfAcertaData(const QString& texto);
int ecfLeitMemFisc(int tipo, const QString& dataInicial, const QString& dataFinal, int reducaoInicial,
                   int reducaoFinal, const QString& arquivo);
// Answers 127 when there is no paper to authenticate on.
int ecfAutentica(const QString& texto);

}  // namespace kvt::devices::schalter
