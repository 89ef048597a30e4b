#pragma once
// The postings of a product entry line and of a transfer between companies, each run inside the
// caller's transaction: the lines, both companies' stocks, the document's header and the product's
// cost. A step the database refuses throws std::runtime_error with the message to show, so the
// caller rolls the whole back.

#include "platform/currency.h"
#include "records/cEntradaProduto.h"
#include "records/cSaidaTransferenciaProduto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kvt::stock {

// The line the screen shows was changed or deleted at another workstation since it was loaded:
// nothing is written, and the screen shows the line as stored.
class AlteradoEmOutraEstacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// What a posting of a stock line tells of a line changed (or deleted) at another workstation.
QString TextoAlteradoEmOutraEstacao(bool excluido);

// How an entry line moves the stock, as its posting moves it and the stock processing replays it:
// an invoice (type 1) by the sign of its CFOP in the register ("-" takes the quantity out, "="
// leaves the stock alone; a code without its register row brings it in, as the processing tells);
// every other type brings it in. A transfer received (type 4) moves the stock alone, the others
// their sub-stock too.
struct EfeitoEntrada {
    int sentido = 1;          // +1 in, -1 out, 0 nothing moves
    bool subEstoque = true;   // the line's sub-stock moves with the stock
};
EfeitoEntrada EfeitoDaEntrada(int tipo, const std::optional<QString>& sinalCfop);
// The sign a line keeps of its move ("+", "-", "="), and the move a kept sign stands for.
QString SinalDoEfeito(const EfeitoEntrada& efeito);
std::optional<EfeitoEntrada> EfeitoDoSinal(int tipo, const QString& sinalGuardado);

// The key of an entry line and what decided its stock move: quantity, type and CFOP.
struct ChaveEntrada {
    int empresa = 0;
    QDate data;
    int produto = 0;
    QString documento;
    kvt::Currency quantidade;
    int tipo = EntradaNormal;
    QString cfop;

    static ChaveEntrada de(const cEntradaProduto& e)
    {
        return {e.Empresa, e.DataEntrada, e.CodigoProduto, e.NumeroDocumento, e.Quantidade, e.TipoEntrada, e.CFOP};
    }
};

// An entry line saved: inserted (no `antiga`) or rewritten under its old key, the old line's move
// taken back from the stock as it was posted (the sign the stored line keeps) and the new one's
// made by EfeitoDaEntrada, its sign kept on the line, the header of each
// document touched made right; with `novoCusto` the product's cost price is stamped too (answers
// false when that was refused: the rest stands). The old line is read as stored, locked, before
// anything is written: the stock gives back what it moved; a line another workstation changed
// (quantity, type or CFOP) or deleted since `antiga` was loaded throws AlteradoEmOutraEstacao. The saves of entry lines run one after the other, so a
// document's header total holds every line saved at the same time elsewhere.
bool GravaEntradaProduto(cEntradaProduto& linha, const std::optional<ChaveEntrada>& antiga,
                         std::optional<kvt::Currency> novoCusto);
// An entry line deleted, the move it was posted with taken back from the stock, its document's header made right
// (the same reading under lock as a save).
void ExcluiEntradaProduto(const ChaveEntrada& linha);
// The header of one document after its lines changed: created when missing (from `modelo`),
// its totals the sum of its lines, deleted when no line is left.
void AjustaCabecalhoEntrada(int empresa, const QDate& data, const QString& documento, const cEntradaProduto* modelo);

// The document number as the receiving company's entry line stores it ("007" is "7").
QString DocumentoEntradaTransferencia(int numeroDocumento);

// What a transfer line moved: sending company, key, receiving company and quantity.
struct ChaveTransferencia {
    int empresa = 0;
    QDate data;
    int produto = 0;
    int documento = 0;
    int destino = 0;
    kvt::Currency quantidade;

    static ChaveTransferencia de(const cSaidaTransferenciaProduto& t)
    {
        return {t.Empresa, t.DataTransferencia, t.CodigoProduto2, t.NumeroDocumento, t.EntrouNaEmpresa, t.Quantidade};
    }
};

// A transfer saved (new, or rewritten under its old key): its line, the receiving company's entry
// line of type 4, and the stock of both companies (a company without a stock row is left alone).
// The old line is read as stored, locked, first, as for an entry line.
void GravaTransferenciaProduto(const cSaidaTransferenciaProduto& linha, int codigoUsuario,
                               const std::optional<ChaveTransferencia>& antiga);
void ExcluiTransferenciaProduto(const ChaveTransferencia& linha);

}  // namespace kvt::stock
