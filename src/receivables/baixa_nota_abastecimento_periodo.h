#pragma once
// "Baixa de Notas de Abastecimento p/ Período": every open fuelling-note line of a customer in a
// range of fuelling dates (or of conference dates) settled at once under one trade bill, open or
// already paid, each line with its own cash-book entry; "&Extornar" takes the range's settled
// lines back. Also run by the companion program's "ConfereNotaAbastecimento" request, which
// settles the notes conferred on one day.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::receivables {

class baixa_nota_abastecimento_periodo : public QDialog {
    Q_OBJECT
public:
    explicit baixa_nota_abastecimento_periodo(QWidget* parent = nullptr);

    QComboBox* dtcboCliente;
    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;
    QLineEdit* msk_data_baixa;
    QCheckBox* chkNotaConferida;
    QPushButton* cmd_baixa;
    QPushButton* cmd_extornar;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void dtcboCliente_KeyPress(int& keyAscii);
    void dtcboCliente_LostFocus();
    void msk_data_inicial_GotFocus();
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_GotFocus();
    void msk_data_final_KeyPress(int& keyAscii);
    void msk_data_baixa_GotFocus();
    void msk_data_baixa_KeyPress(int& keyAscii);
    void cmd_baixa_Click();
    void cmd_extornar_Click();
    void cmd_sair_Click();

    bool ValidaCampos();

private:
    void BaixaNotas();
    void ExtornaNotas();
    int ultimoCliente_ = 0;
    bool desativada_ = false;
    bool fechando_ = false;
};

}  // namespace kvt::receivables
