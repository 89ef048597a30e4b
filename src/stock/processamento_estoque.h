#pragma once
// "Processamento de Estoque" and its fiscal twin "Processamento de Estoque Fiscal": the user ticks
// the steps, a group and a product (or all) and the period; Ok asks each ticked step's question
// and runs the accepted ones in one transaction (stock/processamento_estoque_motor.h), then tells
// what each step did.

#include "shell/tela_processamento.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvt::stock {

class processamento_estoque : public kvt::shell::TelaProcessamento {
    Q_OBJECT
public:
    explicit processamento_estoque(QWidget* parent = nullptr) : processamento_estoque(false, parent) {}

    QCheckBox* chk_zera_estoque;
    QCheckBox* chkSomaEntradaInventario;
    QCheckBox* chkMoveInventarioContabil;
    QCheckBox* chk_calcula_entrada;
    QCheckBox* chk_calcula_saida;
    QCheckBox* chkVendaInterna = nullptr;
    QCheckBox* chkVendaCupom = nullptr;
    QCheckBox* chkVendaConveniencia = nullptr;
    QCheckBox* chkTransferenciaSubEstoque = nullptr;
    QCheckBox* chkCalculoInverso;
    QComboBox* cboGrupo;
    QComboBox* cboProduto;
    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;

    bool ValidaCampos();

protected:
    processamento_estoque(bool fiscal, QWidget* parent);
    bool Processa() override;

private:
    bool fiscal_;
};

class processamento_estoque_fiscal : public processamento_estoque {
    Q_OBJECT
public:
    explicit processamento_estoque_fiscal(QWidget* parent = nullptr) : processamento_estoque(true, parent) {}
};

}  // namespace kvt::stock
