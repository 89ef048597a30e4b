#pragma once
// The posting of a shift's cash composition to the company cash book, as automatic entries
// ("2 - Automático") under the integration table: one entry per line of cash, coins, cash expenses
// and cheques at sight ("COMPOSICAO CAIXA-" + the line's word), and the shift's sales — one entry
// per fuel on the fuel cash ("VENDA DE COMBUSTIVEIS"), one total on the oil and sundries cash
// ("VENDA DE LUBRIFICANTES"). Each runs inside the caller's transaction and tells its failures
// as messages for the caller to show once the transaction is over.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class cMovimentoBomba;

namespace kvt::cash {

// The shift key of a composition (the company is gEmpresa).
struct ChaveComposicao {
    QDate data;
    int periodo = 0;
    int ilha = 0;
    int tipoMovimento = 0;   // 1 fuel, 2 oils and sundries, 3 convenience
};

// A line of the composition as the grid holds it.
struct LinhaComposicao {
    int codigo = 0;
    QString nome;              // the kind's name
    kvt::Currency valor;
    int numeroMovimentoCaixa = 0;
};

struct AvisoLancamento {
    QString texto;
    QString titulo;
};

// The list texts of the cash types ("1 Caixa de combustíveis" …) and the shift list.
const QStringList& TiposMovimentoComposicao();

// The word a line is posted under, from its kind's name ("DINHEIRO", "MOEDA", "DESPESA CAIXA",
// "CHEQUE A VISTA"); empty: the line is not posted.
QString PalavraDaComposicao(const QString& nome);

struct LancamentoComposicao {
    std::vector<int> numeros;   // per line: the entry posted, 0 when none
    bool lancou = false;        // at least one entry (line or sales) was posted
    std::vector<AvisoLancamento> avisos;
};

// Taken first inside every transaction that posts, re-posts or deletes a composition: whether the
// shift's sales stand or go is decided on what every other workstation has committed.
bool TravaComposicoes();

// Posts the lines (amounts above 0 only) and the shift's sales, read from the pump movement
// table `bomba` serves. The sales of a shift and cash type are one entry per fuel for the company,
// whatever the island: an entry standing at the amount sold is kept, one at another amount (a
// reading corrected since) is replaced. With `mantemLinhas`, a line whose entry still says what
// it would post keeps it; any other entry of the line is taken back before the new one.
LancamentoComposicao LancaComposicao(const ChaveComposicao& chave, const std::vector<LinhaComposicao>& linhas,
                                     cMovimentoBomba& bomba, bool mantemLinhas = false);

// Removes the entries of an earlier posting of the composition: the lines' entries, then the
// sales postings of the shift and cash type — only when no other island's composition of the
// shift is left, which still stands on them. Failures are added to `avisos`.
void ExcluiLancamentosComposicao(const ChaveComposicao& chave, const std::vector<int>& numeros,
                                 std::vector<AvisoLancamento>& avisos);

}  // namespace kvt::cash
