#pragma once
// "Emissão da Análise da Movimentação do Estoque": for each product of the station, its stock
// before a range of dates (the archived inventory of the day before), its entries and its coupon
// sales in the range and the resulting stock.

#include "stock/analise_saida.h"

namespace kvt::stock {

class EmissaoAnaliseMovEstoque : public TelaAnaliseProdutos {
    Q_OBJECT
public:
    explicit EmissaoAnaliseMovEstoque(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::stock
