#pragma once
// The shop sale's text: the only document of a shop sale, a fixed-width text of 48-column lines
// rebuilt from the sale's lines and shown on the till. The newer till also shows the totals in its
// large labels and the reseller in its contact label; the older writes them into the text.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace kvt::convenience {

// One line of the sale as the text reads it (the line with its product and tax rate).
struct LinhaTextoVenda {
    int numeroCupom = 0;
    QDate data;
    QTime hora;
    int ordem = 0;
    int codigoProduto = 0;
    bool produtoEncontrado = false;
    QString nomeProduto;
    QString unidade;
    kvt::Currency quantidade;
    kvt::Currency valorUnitario;
    kvt::Currency valorTotal;
    kvt::Currency valorDesconto;
    kvt::Currency valorRecebido;
    int formaPagamento = 0;
    bool itemCancelado = false;
    bool cupomCancelado = false;
    bool aliquotaEncontrada = false;
    QString codigoFiscal;
};

// The sale's lines in item order, one query (product and tax rate of the series joined).
std::vector<LinhaTextoVenda> LinhasTextoVenda(int empresa, int numero, const QDate& data, int ilha,
                                              const QString& origem, const QString& serieEcf);

struct TextoVenda {
    QString texto;              // lines ended by CR LF; empty when the sale has no line
    int linhas = 0;             // lines read
    int aliquotasFaltando = 0;  // lines whose tax rate was not found (one message each)
    // The newer till's labels; `defineRotulos` false: they keep what they showed.
    bool defineRotulos = false;
    QString totalCompra, valorRecebido, troco;
    bool defineRecebido = false;  // valorRecebido and troco were set (emptied or filled)
    QString contato;            // the contact label ("" on the older till)
    kvt::Currency totalBruto;   // the live items before discount
};

// The supplier's contact line, the last line of the newer till's text, and the older till's own
// shorter variant (48 characters).
QString LinhaContatoFornecedor();
QString LinhaContatoFornecedorCurta();
// The supplier's name, the text the newer till selects in its text box.
QString NomeFornecedor();

// The text of the sale's lines. `rotulos`: the newer till (totals in labels, contact label);
// otherwise the older till (totals, payment and reseller lines in the text). `nomeRevenda` and
// `telefoneRevenda` are the settings "Nome" and "Telefone" of section "REVENDA".
TextoVenda MontaTexto(const std::vector<LinhaTextoVenda>& linhas, bool rotulos, const QString& nomeRevenda,
                      const QString& telefoneRevenda);

}  // namespace kvt::convenience
