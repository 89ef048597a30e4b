#pragma once
// The postings of a sale on the three forecourt sale screens and the shop till: stock and
// sub-stock, the fuel register, the product-sale record with its oils-and-sundries cash entry, the
// fuelling notes of a credit customer, the forecourt cash ledger entries ("registro especial") and
// their reversals, and the opening of the operator's cash.
//
// Each routine is one posting and runs as one transaction (a step of the caller's transaction when
// one is open): either everything it writes is kept or nothing is. Counters and running totals are
// changed by single UPDATE ... SET x = x + ? statements or under the row's lock, so two tills
// posting the same shift never lose each other's sale.
//
// Messages are never shown while a transaction is open. A routine given an `Avisos` list appends
// its messages there for the caller to show once its own work is over (MostraAvisos); without one
// the routine shows them itself after its transaction has ended.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class cMovimentoCupomFiscal;
class cMovimentoVendaConveniencia;
class cMovimentoNotaAbastecimento;

namespace kvt::pos_services {

struct Aviso {
    QString texto;
    int estilo = 0;
    QString titulo;
};
using Avisos = std::vector<Aviso>;
// Shows the collected messages, in order.
void MostraAvisos(const Avisos& avisos);

// What the postings read of the sale screen. Company and user are the run's gEmpresa and gUsuario.
struct ContextoVenda {
    QString formulario = QStringLiteral("movimento_cupom_fiscal_auto");   // audit records
    bool manual = false;              // the typed-items screen `movimento_cupom_fiscal`
    int ilha = 1;                     // the screen's island (1 on the automation screens)
    int tipoMovimento = 2;            // the screen's cash type
    int codigoEcf = 1;                // the screen's ECF
    bool caixaPistaIndividual = false;     // "CAIXA DE PISTA INDIVIDUAL" (automation screens)
    bool descontoEspecialCliente = false;  // "DESCONTO ESPECIAL PARA CLIENTE" (manual screen)
    bool loja = false;                // the shop till (its messages and log texts)
    bool semLancamentoSegue = false;  // a take-back whose shift holds no product-sale entry has
                                      // nothing to take off the ledger and goes on (the shop's
                                      // order-cancellation screen)
};

// The per-unit discount (positive) or surcharge (negative) of a customer's price rule for a
// product: the screen's DescontoPersonalizado (customer code, product code, unit price).
using DescontoCliente = std::function<kvt::Currency(int cliente, int produto, kvt::Currency precoUnitario)>;

// What the manual screen keeps of the item beside its coupon line.
struct ItemDigitado {
    kvt::Currency valorUnitario;          // the unit price kept by the screen
    kvt::Currency valorTotalSemDesconto;  // the item total without surcharge or discount
    kvt::Currency totalCombinado;         // the agreed total of an ECF price rule (0: none); used once
};

// --- Cash ledger (MovimentoCaixaPista) -----------------------------------------------------

// One automatic entry. `tipo` is the kind: "NotaAbastecimento", "VENDA DE LUBRIFICANTES",
// "CartaoCredito", "DINHEIRO", "CHEQUE A VISTA", "DESCONTO AUTORIZADO",
// "DescontoCartaoFidelidade", "DescontoCartaoCorreios".
struct LancamentoCaixa {
    QDate data;                       // the posting's date and period
    int periodo = 1;
    bool desconto = false;            // the discount/surcharge entry of a note
    QString tipo;
    kvt::Currency valor;              // the amount of the kinds that take it
    QString complementoDadosInterno;  // appended to the key of "DESCONTO AUTORIZADO"
    QString complementoCaixa;         // the complement of the kinds that take it
    // What the kinds read of the sale.
    const cMovimentoCupomFiscal* linha = nullptr;   // the current coupon line
    int codigoCliente = 0;            // the customer of the note (0: the line's)
    QString nomeCliente;              // the customer's RazaoSocial
    int subEstoque = 0;               // the sub-stock chosen
    QString numeroCheque;             // "CHEQUE A VISTA"
    int codigoCartao = 0;             // "CartaoCredito": the card brand ...
    QString nomeCartao;
    int diasVencimentoCartao = 0;
    kvt::Currency valorCartao;        // ... the card amount of the sale and its entry number
    int numeroCartao = 0;
    kvt::Currency descontoUnitarioNota;   // the note just written: its unit discount and quantity
    kvt::Currency quantidadeNota;
};

// Posts one entry; answers its number, 0 when nothing was written (the message is told).
int IncluiMovimentoCaixa(const ContextoVenda& ctx, const LancamentoCaixa& l, Avisos* avisos = nullptr);

// Takes back the entry the sale of `linha` wrote under the posting name ("VENDA DE LUBRIFICANTES",
// "NOTA ABASTECIMENTO", "NOTA ABASTECIMENTO DESCONTO", "NOTA ABASTECIMENTO ACRESCIMO"). True when
// the entry was changed or deleted; on false the ledger is as it was.
bool ExcluiMovimentoCaixa(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, const QString& nomeLancamento,
                          Avisos* avisos = nullptr);

// --- Stock --------------------------------------------------------------------------------

// The product's stock and sub-stock, lowered or raised by the quantity. True when both changed.
bool SubtraiEstoque(const ContextoVenda& ctx, int produto, kvt::Currency quantidade, int subEstoque,
                    Avisos* avisos = nullptr);
bool AdicionaEstoque(const ContextoVenda& ctx, int produto, kvt::Currency quantidade, int subEstoque,
                     Avisos* avisos = nullptr);
// The fuel register of the product's fuel lowered by the quantity (automation screens). A product
// whose fuel has no register row changes nothing and answers true.
bool SubtraiEstoqueCombustivel(const ContextoVenda& ctx, int produto, kvt::Currency quantidade,
                               Avisos* avisos = nullptr);
// The same quantity given back to the fuel register when the item is cancelled.
bool AdicionaEstoqueCombustivel(const ContextoVenda& ctx, int produto, kvt::Currency quantidade,
                                Avisos* avisos = nullptr);

// The coupon line into the product-sale record (Movimento_Lubrificante) and the oils-and-sundries
// cash entry, and back out of both. `item` is the manual screen's kept values.
bool AdicionaVendaProduto(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, const ItemDigitado& item = {},
                          Avisos* avisos = nullptr);
bool SubtraiVendaProduto(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, Avisos* avisos = nullptr);

// The shop sale line (Movimento_Venda_Conveniencia) of a coupon line sold on the manual screen
// used as a shop till: origin "ECF" and the screen's printer in two digits, the screen's island,
// the product's tax code, group and cost price. False when it could not be written (the caller
// tells the user).
bool GravaVendaConveniencia(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha);

// --- The shop till (Movimento_Venda_Conveniencia) -------------------------------------------

// What the shop till's postings read of it: its screen, its island; the shop posts cash type 1 on
// sub-stock 2 and names no ECF.
ContextoVenda ContextoLoja(const QString& formulario, int ilha);

// The shop line just recorded into the shift's product-sale entry (key LUBRI|@|2|@|) and the
// operator's product-sale record, and back out of both; the same postings as a coupon line's.
bool AdicionaVendaProduto(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Avisos* avisos = nullptr);
bool SubtraiVendaProduto(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Avisos* avisos = nullptr);
// The sale's discount (each live line's `ValorDesconto`, written at the closing) taken out of the
// shift's product-sale entry and the operators' product-sale records: the shop posts what the
// sale took. `venda` is a line of the sale. All or nothing, inside the open transaction; without
// the product-sale integration nothing was posted and nothing changes.
bool AbateDescontoVenda(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& venda, Avisos* avisos = nullptr);
// The shift's product-sale entry lowered by the line (deleted at 0). Only "VENDA DE LUBRIFICANTES"
// is taken back; any other name answers false at once.
bool ExcluiMovimentoCaixa(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, const QString& nomeLancamento,
                          Avisos* avisos = nullptr);

// A shop sale closed as "5 - Nota Vinculada": one "NOTA ABASTECIMENTO" entry of the amount received
// (the customer's name, key NOTAA|@|customer|@|product|@|) and one note per live item carrying the
// entry's number, all or nothing. `linha` is the sale's line loaded at the closing, with its
// payment and customer. Answers the notes written, 0 when nothing was (told).
int GravaNotasAbastecimento(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& linha, Avisos* avisos = nullptr);

// The notes a shop sale of this till (ctx.codigoEcf) wrote at its closing and their "NOTA
// ABASTECIMENTO" entry taken back, inside the open transaction: `venda` is a line of the sale; each
// live item's note (company, ECF, its note number, date) goes, lowering the entry, and the entry
// goes with the last of them; `ordem` above 0 takes back that item's note alone. A note the
// receivables already settled (gone from the open notes) refuses it all before anything changes.
// False (told) when nothing was taken back.
bool ExcluiNotasVendaLoja(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& venda, Avisos* avisos = nullptr,
                          int ordem = 0);
// A line of a shop sale on note put back: its note (as the closing wrote it) back under the sale's
// entry, raised by the item, or under an entry of its own when the sale has no note left; a note
// still there is left as it is. Inside the open transaction; false (told) when nothing was written.
bool RestauraNotaVendaLoja(const ContextoVenda& ctx, const cMovimentoVendaConveniencia& item, Avisos* avisos = nullptr);

// --- Fuelling notes (Movimento_Nota_Abastecimento) ----------------------------------------

// The notes of a coupon paid on note, written at its closing by the automation screens.
struct NotasCupom {
    int codigoCliente = 0;
    int numeroCupom = 0;
    QDate dataCupom;
    std::array<kvt::Currency, 21> totaisItem{};   // the screen's per-item totals, by item order
    QString placa;                    // plate letters, plate number and odometer of the dialog
    int numeroPlaca = 0;
    int kilometragem = 0;
    DescontoCliente desconto;         // the screen's DescontoPersonalizado (none: no discount)
};
// Answers how many notes were written; each failed item is told and the next one tried.
int IncluiNotaAbastecimento(const ContextoVenda& ctx, const NotasCupom& n, Avisos* avisos = nullptr);

// The manual screen's note of the current coupon line, written as the line is recorded.
bool AtualizaTabelaNotaAbastecimento(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha,
                                     int numeroCupom, ItemDigitado& item, const DescontoCliente& desconto,
                                     Avisos* avisos = nullptr);

// The number of a coupon item's note: the coupon × 100 + the item order (coupon 1234, item 3:
// 123403). Two tills give coupons of one number, so a till's note carries its ECF (1 to 20) in
// front, ECF × 100 000 000 (ECF 3: 300123403), and the notes two tills write for the same coupon
// number, item, customer, product, period and day never share a key; the receivables read the
// number as any other note number. ECF 0 (the shop, a note typed in the back office), an ECF
// above 20 or a coupon past six digits keeps the plain number. 0 when it leaves the signed
// 32-bit range (no note number).
int NumeroNotaAbastecimento(int codigoEcf, int cupom, int ordem);
// The note a coupon line of this till wrote: under its number with the till's ECF, or under the
// plain number as notes were numbered before (this till's, or of ECF 0 where SemEcfSaoDoCupom).
bool LocalizaNotaDaLinha(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, cMovimentoNotaAbastecimento& nota);

// Whether the note the coupon line wrote has left the open notes for the receivables' settlement
// (settled on its own, by period or by a trade bill): found under its key among the settled lines,
// by the same numbers and till as LocalizaNotaDaLinha.
bool NotaDaLinhaBaixada(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha);

// Takes back the note of the coupon line and its ledger entries. True when the note is gone.
bool ExcluiNotaAbastecimento(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha, Avisos* avisos = nullptr);

// Entries, card sales and notes written before the tills kept their ECF on them carry ECF 0. A
// cancellation takes such a row as its coupon's own only where it finds none of its own ECF and
// no other till had a coupon of that number on that date (else it could be that till's).
bool SemEcfSaoDoCupom(const ContextoVenda& ctx, const cMovimentoCupomFiscal& linha);

// --- Till cash opening (AberturaCaixa) ----------------------------------------------------

// Opens the operator's cash of today for the period and cash type on the screen's island.
bool CriaAberturaCaixa(const ContextoVenda& ctx, int tipoCaixa, int periodo, int codigoFuncionario,
                       Avisos* avisos = nullptr);

}  // namespace kvt::pos_services
