#pragma once
// The NFC-e request of a closed sale (PedidoNFCe) and its hand-off to the NFC-e issuer KvtNet.
//
// The request is a text of numbered fields, one a line ended by CR LF, "KKK-SSS = value": the
// sale header (sequence 000), an empty line, one block of item fields per coupon line (sequence
// 001, 002 ...) and the end line "999-999 = 0". Values are written as they are: the format has no
// quoting, so a value holding a line end or a NUL is refused before anything is written.

#include "platform/db/recordset.h"

#include <QDate>
#include <QString>

class cSolicitacaoFuncaoNFe;

namespace kvt::pos {

class MotorVenda;

inline const QString kFuncaoNFCe = QStringLiteral("NFCe 3.10");
inline const QString kParametroNFCe = QStringLiteral("9999999");

// The cheque a closing took (forms 2 and 3; empty otherwise). The NFC-e screen's lines hold each
// fuelling's nozzle reference and totalizer in the cheque and telephone columns until the request
// has read them; the hand-off then writes the cheque into the lines, with the request.
struct ChequeFechamento {
    QString numero;
    QString telefone;   // digits only
    bool vazio() const { return numero.isEmpty() && telefone.isEmpty(); }
};

// Hands one closed sale to the NFC-e issuer; reports its own failures (the sale stays closed).
void EnviaDadosParaNFCe(MotorVenda& motor, int numeroCupom, const QDate& data, const ChequeFechamento& cheque = {});

// The sale's live lines of the screen's printer and company, in coupon-line order, with their
// item, product and tax-rate columns (a line without a rate row for the printer's series is left
// out).
kvt::db::Recordset AbreVendaNFCe(const MotorVenda& motor, int numeroCupom, const QDate& data);

// The request text being built; the first value that would break a line is kept to be told.
class PedidoNFCe {
public:
    void campo(int chave, int sequencia, const QString& valor);
    void linhaVazia() { texto_ += QStringLiteral("\r\n"); }
    void fim() { campo(999, 999, QStringLiteral("0")); }
    const QString& texto() const { return texto_; }
    // "" when every value could be written; else what is wrong, in the user's words.
    const QString& recusa() const { return recusa_; }
private:
    QString texto_;
    QString recusa_;
};

// The header lines from the current row (fields 000 to 324); `numeroNFCe` feeds field 111.
// Throws ErroNFCe when a value cannot be read.
void MontaCabecalhoNFCe(PedidoNFCe& pedido, const kvt::db::Recordset& rs, int numeroNFCe);
// The item blocks from the current row to the end, and the end line.
void MontaItensNFCe(PedidoNFCe& pedido, kvt::db::Recordset& rs);
// The request of the test button: fixed sample data in place of a sale.
PedidoNFCe MontaPedidoNFCeTeste();

// An error inside the hand-off, with the number and description the log and the message give.
struct ErroNFCe {
    int numero;
    QString descricao;
};

// The next NFC-e number of the current company.
int BuscaNumeroNFCe();
// Fills the request record (header, function, parameter, text, number) and inserts it.
bool GravaSolicitacaoNFe(cSolicitacaoFuncaoNFe& r, const QString& funcao, const QString& parametro,
                         const QString& texto, int numero);
// The insert tried up to 30 times; after the last refusal the message is shown and false answered.
bool IncluiSolicitacaoNFe(cSolicitacaoFuncaoNFe& r);

// The issuer settings (named parameters of the current company, text values; "" when missing).
QString FirmaNFCe();
QString MunicipioNFCe();
QString UfNFCe();

}  // namespace kvt::pos
