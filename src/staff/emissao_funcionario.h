#pragma once
// The employee lists of the report layer: the individual sheet of one employee ("Emissão de
// Funcionário (Ficha Individual)"), with the employee's warnings and suspensions for the
// management, and the company's active employees by name ("Emissão de Funcionário (Por Empresa)").

#include "shell/tela_cadastro.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::staff {

// The report definitions lst_funcionario_ficha, lst_funcionario_ficha2 and lst_funcionario.
void registraRelatoriosFuncionario();

class emissao_funcionario_ficha : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_funcionario_ficha(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QGroupBox* fra_advertencia;
    QRadioButton* opt_sim;
    QRadioButton* opt_nao;
    QComboBox* dbcbo_funcionario;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void opt_sim_KeyPress(int& keyAscii);
    void opt_nao_KeyPress(int& keyAscii);
    void dbcbo_funcionario_KeyPress(int& keyAscii);

protected:
    bool ValidaCampos() override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    bool comMedidas() const;
};

class emissao_funcionario : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_funcionario(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::PedidoRelatorio MontaPedido() override;
};

}  // namespace kvt::staff
