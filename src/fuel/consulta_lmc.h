#pragma once
// "Consulta Dados do L.M.C.": for one fuel and day the figures that decide the LMC page's balance
// (opening, received, calibrations, sales, book stock, closing, loss or surplus), walked day by day
// with "+" and "-". The screen writes nothing: a day whose next day has no measurement of the fuel
// shows its book stock as the closing, told, and the measurement is left to the measurement
// screen. The losses and surpluses the book shows are only ever measured.

#include "platform/currency.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::shell { class EventWiring; }

namespace kvt::fuel {

class consulta_lmc : public QDialog {
    Q_OBJECT
public:
    explicit consulta_lmc(QWidget* parent = nullptr);

    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QComboBox* cbo_combustivel;
    QLabel* lbl_distribuicao;
    QComboBox* cbo_distribuicao;     // never shown: the screen distributes nothing
    QLabel* lbl_zerar_tanque;
    QLineEdit* txtZerarTanque;       // belongs to the distribution: never shown
    QGroupBox* frm_resumo;
    QLabel* lbl_estoque_abertura;
    QLabel* lbl_total_recebido;
    QLabel* lbl_afericao;
    QLabel* lbl_vendas_dia;
    QLabel* lbl_estoque_escritural;
    QLabel* lbl_estoque_fechamento;
    QLineEdit* txt_perdas_sobras;    // read only
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QPushButton* cmd_mais;
    QPushButton* cmd_menos;

    // The record set of the logged-in user: "L.M.C." the LMC set, any other the cash set.
    const QString& tabelaMedicao() const { return tabelaMedicao_; }

public Q_SLOTS:
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_i_GotFocus();
    void msk_data_i_LostFocus();
    void msk_data_i_KeyPress(int& keyAscii);
    void cbo_combustivel_LostFocus();
    void cbo_combustivel_KeyPress(int& keyAscii);
    void txt_perdas_sobras_GotFocus();
    void cmd_data_i_Click();
    void cmd_ok_Click();
    void cmd_mais_Click();
    void cmd_menos_Click();
    void cmd_sair_Click();

private:
    bool ValidaCampos();
    bool ValidaLiberacaoLMC();
    void ConsultaDia();
    void anda(int dias);

    kvt::shell::EventWiring* eventos_;
    QString tabelaMedicao_, tabelaEntrada_, tabelaBomba_, tabelaAfericao_;
    QDate data_;
    QString combustivel_;
};

}  // namespace kvt::fuel
