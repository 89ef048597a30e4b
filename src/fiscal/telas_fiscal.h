/*
 * Declares two dialogs whose public slots are handlers, attached to the widgets and to the form's
 * own events by their constructors. The widgets are public members, owned by the dialog through
 * Qt's parent link.
 */
#pragma once
// The screens of the fiscal-printer layer: the ECF log viewer and the fiscal-memory report.

#include "fiscal/kvt_fiscal.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kvt::fiscal {

// Must run before the shell can open these screens by name; it also registers the Mapa Resumo
// screens.
void registraTelasFiscal();

class visualizador_log : public QDialog {
    Q_OBJECT
public:
    explicit visualizador_log(QWidget* parent = nullptr);
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QPushButton* cmd_visualizar;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void msk_data_GotFocus();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_visualizar_Click();
    void cmd_sair_Click();
    void Form_Unload(int& cancel);
};

class emissao_memoria_fiscal : public QDialog {
    Q_OBJECT
public:
    explicit emissao_memoria_fiscal(QWidget* parent = nullptr);
    QLineEdit* msk_data;
    QLineEdit* msk_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data;
    QPushButton* cmd_data_i;
    QPushButton* cmd_data_f;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;

    // Set by TestaImpressora in the constructor; Nenhuma also covers brands the report cannot
    // serve.
    MarcaEcf marca = MarcaEcf::Nenhuma;
    int retorno = 0;   // answer of the last library call

    void TestaImpressora();
    // True only when all three dates are valid and the end is not before the start.
    bool ValidaCampos();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_GotFocus();
    void msk_data_f_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();
    void Form_Unload(int& cancel);

private:
    // Private because it expects dates already checked; cmd_imprimir_Click is the way in.
    void Imprime();
};

}  // namespace kvt::fiscal
