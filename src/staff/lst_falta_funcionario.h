#pragma once
// "Relação das Faltas dos Funcionários": the absences of a date range, of one employee or all,
// drawn by the report layer (report file lst_falta_funcionario.rpt).

#include "shell/tela_cadastro.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::staff {

class lst_falta_funcionario : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit lst_falta_funcionario(QWidget* parent = nullptr);

    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* msk_data_inicial;
    QPushButton* cmd_data_inicial;
    QLineEdit* msk_data_final;
    QPushButton* cmd_data_final;
    QComboBox* dbcbo_funcionario;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_emissao_KeyPress(int& keyAscii);
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_KeyPress(int& keyAscii);
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void cmd_data_emissao_Click();
    void cmd_data_inicial_Click();
    void cmd_data_final_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    void Calendario(QLineEdit* campo, QWidget* proximo);
    bool ativada_ = false;
};

}  // namespace kvt::staff
