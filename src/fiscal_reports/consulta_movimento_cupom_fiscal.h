#pragma once
// "Consulta Movimento de Cupom Fiscal": the company's coupon lines that meet one condition
// (field, operator, value) with the customer, product and employee names beside them; every
// activation lists the lines of the default date onward. The chosen line goes back in the
// parameter string: its date, coupon number, customer name, order and product code.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::fiscal_reports {

class consulta_movimento_cupom_fiscal : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_cupom_fiscal(QWidget* parent = nullptr);

    QTableWidget* TDBGrid1;
};

}  // namespace kvt::fiscal_reports
