#pragma once
// "Emissão da Falta de Caixa / Vales de Funcionários": the shortages, surpluses and staff vouchers
// of a date and shift range, one line per employee with the employee's total, or one employee's
// entries with the total to deduct or refund and the declaration the employee signs. A print
// script shown in the preview.

#include "shell/kvt_relatorio_datas.h"

class QComboBox;
class QLineEdit;

namespace kvt::cash {

class lst_falta_caixa : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_falta_caixa(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cboTipoMovimento;
    QLineEdit* txt_funcionario;
    QComboBox* cboFuncionario;

public Q_SLOTS:
    void Form_Activate();
    void txt_funcionario_GotFocus();
    void txt_funcionario_LostFocus();
    void cboFuncionario_LostFocus();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;

private:
    bool ativada_ = false;
};

}  // namespace kvt::cash
