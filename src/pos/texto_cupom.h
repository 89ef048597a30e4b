#pragma once
// The coupon text view of the sale screens (`txt_cupom_fiscal`): the current coupon as the fiscal
// printer's 48-column paper shows it — a header, two lines per item (three for a cancelled one),
// the totals, the payment of a closed coupon and the reseller line — and the totals the closing
// uses. The item lines are kept line by line: recording an item appends its lines, and only the
// totals and the footer are written again; the whole text is rebuilt from the database only when
// a screen shows a coupon it did not record (activation, closing, cancellation).

#include "platform/currency.h"
#include "records/cMovimentoCupomFiscal.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kvt::pos {

class TextoCupom {
public:
    // manual: the typed-items screen's layout (its quantity and price columns, its payment labels,
    // its discount rule and the check of quantities it cannot show).
    explicit TextoCupom(bool manual = false) : manual_(manual) {}
    void defineManual(bool manual) { manual_ = manual; }

    // Empties the view (a new coupon).
    void limpa();
    // The coupon the view holds.
    int numero() const { return numero_; }
    QDate data() const { return data_; }

    // Appends an item line of the coupon (the first one writes the header). A line of another
    // coupon starts the view again. nome and unidade: the product's (empty when not found);
    // codigoFiscal: the tax code of the line's rate (empty when not found).
    // discountFromLine: whether the line's discount counts into the coupon discount (the typed-items
    // screen counts only lines whose item detail carries no discount of its own).
    void adiciona(const cMovimentoCupomFiscal& l, const QString& nome, const QString& unidade,
                  const QString& codigoFiscal, bool descontoDaLinha = true);
    // The payment part of a closed coupon, from one of its lines.
    void definePagamento(const cMovimentoCupomFiscal& l);

    // MontaTextoCupom: the coupon read again from its lines. The typed-items screen deletes a line
    // whose quantity it cannot show (after telling), and tells of a missing tax rate.
    void MontaTextoCupom(int empresa, int codigoEcf, int numero, const QDate& data, const QString& serieEcf);

    // The text of txt_cupom_fiscal (lines ended by CR LF); empty when no line is shown.
    QString texto() const;
    QStringList linhas() const;
    Currency totalBruto() const { return g_; }
    Currency totalDesconto() const { return q_; }
    Currency diferencaArredondamento() const { return e_; }
    int itensMostrados() const { return mostrados_; }

private:
    bool manual_;
    int numero_ = 0;
    QDate data_;
    QStringList itens_;      // header and item lines
    QStringList pagamento_;
    Currency g_, q_, e_;
    bool cancelado_ = false;   // the coupon's lines are marked cancelled
    int mostrados_ = 0;
};

}  // namespace kvt::pos
