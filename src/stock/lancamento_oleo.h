#pragma once
// The forecourt sundry sales (oils, filters, sundries): one line per product and attendant in a
// cash combination (company, date, period, island, sub-stock, cash type). Saving, altering or
// deleting a line is one transaction that also moves the product's stock and sub-stock, keeps the
// pending replenishment of the sale's sub-stock from sub-stock 1 and keeps the combination's
// forecourt cash entry ("VENDA DE LUBRIFICANTES") equal to the total of its lines.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class cMovimentoLubrificante;

namespace kvt::stock {

// One sundry-sale line as the postings pass it.
struct LinhaOleo {
    int empresa = 0;
    QDate data;
    int periodo = 0;
    int ilha = 0;
    int tipoMovimento = 0;   // cash type
    int subEstoque = 0;
    int produto = 0;
    int funcionario = 0;
    kvt::Currency quantidade;
    kvt::Currency valorCusto;
    kvt::Currency valorVenda;
    kvt::Currency valorTotal;
    int ordem = 0;           // typing order

    static LinhaOleo de(const cMovimentoLubrificante& m);
    void preenche(cMovimentoLubrificante& m) const;
    bool mesmaChave(const LinhaOleo& o) const;
};

// "LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2", cut to 50 characters.
QString ComplementoOleo(int periodo, int ilha, int subEstoque, int tipoMovimento);

enum class OperacaoOleo { Inclusao = 1, Alteracao = 2, Exclusao = 3 };

// What the entry screen hands to a posting.
struct LancamentoOleo {
    OperacaoOleo operacao = OperacaoOleo::Inclusao;
    LinhaOleo nova;          // the typed values (inclusion, alteration)
    LinhaOleo atual;         // the line as it was shown before the change (alteration, deletion)
    int tipoMovimentoCaixa = 2;   // the ledger entry's cash type, origin and user
    int origem = 1;
    int codigoUsuario = 0;
    bool caixaIndividual = false; // "CAIXA DE PISTA INDIVIDUAL": entries per user, totals per attendant
    bool chamada = false;         // typed for the cash program's call (one user's cash), not from the menu
    QString tela = QStringLiteral("movimento_oleo_diverso");
};

struct AvisoOleo {
    QString texto;
    int estilo = 0;
    QString titulo;
};

struct ResultadoOleo {
    bool ok = false;
    std::vector<AvisoOleo> avisos;   // to be shown once the transaction is over
    LinhaOleo gravada;               // the line as written (inclusion, alteration)
    bool alteradaEmOutraEstacao = false;   // refused: the line is no longer the one `atual` holds
};

// The posting in one transaction of the shared connection (a savepoint when one is open); on any
// failure nothing of it stays. An alteration or deletion follows from the line as stored, read
// under lock: one another workstation changed or deleted since `atual` was loaded is refused. Its audit rows are written once its transaction is over. Shows no
// message: the caller shows `avisos`.
ResultadoOleo LancaVendaOleo(const LancamentoOleo& l);
void MostraAvisosOleo(const std::vector<AvisoOleo>& avisos);
// The total of a combination's lines (of one attendant when `funcionario` is above 0).
kvt::Currency TotalCombinacaoOleo(const LinhaOleo& combinacao, int funcionario = 0);

}  // namespace kvt::stock
