#pragma once
// "Processamento de Estoque de Combustível": the current stock of the company's fuels rebuilt in
// the steps the user ticks, each asked for on its own (fuel/estoque_combustivel.h).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::fuel {

class processamento_estoque_combustivel : public QDialog {
    Q_OBJECT
public:
    explicit processamento_estoque_combustivel(QWidget* parent = nullptr);

    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;
    QCheckBox* chk_zera_estoque;
    QCheckBox* chk_move_entrada_estoque;
    QCheckBox* chk_calcula_entrada;
    QCheckBox* chk_calcula_saida;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_inicial_GotFocus();
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_GotFocus();
    void msk_data_final_KeyPress(int& keyAscii);
    void chk_zera_estoque_KeyPress(int& keyAscii);
    void chk_move_entrada_estoque_KeyPress(int& keyAscii);
    void chk_calcula_entrada_KeyPress(int& keyAscii);
    void chk_calcula_saida_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

    bool ValidaCampos();

private:
    kvt::shell::EventWiring* eventos_;
};

}  // namespace kvt::fuel
