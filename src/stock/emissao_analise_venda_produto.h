#pragma once
// "Emissão da Análise da Venda de Produtos": each product sold at the station over a range of
// dates and shifts with its quantity, cost, sales, mark-up, margin and profit, and its share of
// the total cost and sales.

#include "stock/analise_saida.h"

namespace kvt::stock {

class emissao_analise_venda_produto : public TelaAnaliseProdutos {
    Q_OBJECT
public:
    explicit emissao_analise_venda_produto(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::stock
