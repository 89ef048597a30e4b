#pragma once
// "Processamento de Custo de Combustível": the unit cost of each fuel of the current company day
// by day over a range, by the real, real average or average method (fuel/custo_combustivel.h),
// stamped on the day's pump movements and calibrations of the user's record set.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::fuel {

class processamento_custo_combustivel : public QDialog {
    Q_OBJECT
public:
    explicit processamento_custo_combustivel(QWidget* parent = nullptr);

    QRadioButton* optCustoReal;
    QRadioButton* optCustoMedio;
    QRadioButton* optCustoRealMedio;
    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;
    QCheckBox* chkMovimentoPista;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void optCustoReal_KeyPress(int& keyAscii);
    void optCustoMedio_KeyPress(int& keyAscii);
    void optCustoRealMedio_KeyPress(int& keyAscii);
    void msk_data_inicial_GotFocus();
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_GotFocus();
    void msk_data_final_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    bool ValidaCampos();
    bool LmcLiberado(QLineEdit* campo);
    kvt::shell::EventWiring* eventos_;
};

}  // namespace kvt::fuel
