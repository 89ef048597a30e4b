#pragma once
// The payables reports drawn by the report layer: the company's payables by due date
// (lst_contas_pagar.rpt), every company's payables by supplier (lst_contas_a_pagar_fornecedor.rpt)
// and every company's settlements by supplier (lst_baixa_contas_a_pagar_fornecedor.rpt, also
// under its server twin's name), with their three selection screens.

#include "payables/relatorio_pagar_tela.h"

namespace kvt::payables {

void registraRelatoriosPagar();

class lst_contas_pagar : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_contas_pagar(QWidget* parent = nullptr);

protected:
    kvt::shell::PedidoRelatorio MontaPedido() override;
};

class lst_contas_a_pagar_fornecedor : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_contas_a_pagar_fornecedor(QWidget* parent = nullptr);

protected:
    kvt::shell::PedidoRelatorio MontaPedido() override;
};

class lst_baixa_contas_a_pagar_fornecedor : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_baixa_contas_a_pagar_fornecedor(QWidget* parent = nullptr);

protected:
    kvt::shell::PedidoRelatorio MontaPedido() override;
};

}  // namespace kvt::payables
