#pragma once
// The open fuelling notes of a credit customer on the screen, of every company, with their total:
// `consulta_nota_cliente` ("Consulta Notas de Abastecimento por Cliente") with the customer's
// credit limit, the credit left and a warning when the credit is exhausted or a bill is overdue;
// `consulta_nota_conveniado` ("... por Conveniado") for one agreement member of a customer. The
// listing runs from the customer's first note to the last, or to the final date kept with
// "&Mantém última data fixa".

#include "platform/currency.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::receivables {

class consulta_nota_base : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;
    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;
    QCheckBox* chk_fixar_data_final;
    QLabel* lblTotal;
    QTableWidget* MSFlexGrid;
    QPushButton* cmd_sair;

    // Reads the open lines and sets both dates and the total; true when the total is above 0.
    bool BuscaDatas();
    bool ValidaCampos();

public Q_SLOTS:
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_KeyPress(int& keyAscii);
    void cmd_sair_Click();

protected:
    consulta_nota_base(const QString& nome, const QString& titulo, QWidget* parent);
    // The frame of both screens around what each adds under the customer.
    void Monta(QWidget* entreClienteEDatas, QWidget* abaixoDoTotal);
    void MontaGrid();
    // The rows of the last query inside the two dates.
    void CarregaLinhas();
    void LimpaDatas();
    QDate dataFinalFixa_;
    kvt::Currency total_;
    int conveniado_ = 0;
    // The customer's listing: all its lines, each less its discount, the grid laid out anew by
    // every query; else one member's lines at their value.
    bool porCliente_ = true;
    QString semNotas_;

private:
    struct Linha {
        QDate data;
        QStringList textos;
        kvt::Currency liquido;
    };
    std::vector<Linha> linhas_;
};

class consulta_nota_cliente : public consulta_nota_base {
    Q_OBJECT
public:
    explicit consulta_nota_cliente(QWidget* parent = nullptr);
    QLabel* lblLimiteCredito;
    QLabel* lblSaldoCredito;
    QLabel* lblObservacao;

    // True, told, when the installation refuses the customer to this user.
    bool BloqueiaCliente(int codigo);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void txt_cliente_GotFocus();
    void txt_cliente_KeyPress(int& keyAscii);
    void txt_cliente_LostFocus();
    void dtcboCliente_KeyPress(int& keyAscii);
    void dtcboCliente_LostFocus();
    void msk_data_final_GotFocus();
    void msk_data_final_LostFocus();
    void chk_fixar_data_final_KeyPress(int& keyAscii);
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyPress(int& keyAscii);

private:
    void Consulta();
    void MostraCredito();
    bool ativada_ = false;
    bool desativada_ = false;
    bool dataFinalComFoco_ = false;
};

class consulta_nota_conveniado : public consulta_nota_base {
    Q_OBJECT
public:
    explicit consulta_nota_conveniado(QWidget* parent = nullptr);
    QLineEdit* txt_conveniado;
    QComboBox* dtcboClienteConveniado;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void txt_cliente_GotFocus();
    void txt_cliente_KeyPress(int& keyAscii);
    void txt_cliente_LostFocus();
    void dtcboCliente_KeyPress(int& keyAscii);
    void dtcboCliente_LostFocus();
    void txt_conveniado_GotFocus();
    void txt_conveniado_KeyPress(int& keyAscii);
    void txt_conveniado_LostFocus();
    void dtcboClienteConveniado_KeyPress(int& keyAscii);
    void dtcboClienteConveniado_LostFocus();
    void msk_data_final_LostFocus();
    void chk_fixar_data_final_KeyPress(int& keyAscii);
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyPress(int& keyAscii);

private:
    void CarregaConveniados();
    void CarregaGrid();
    void LimpaConveniado();
    bool desativada_ = false;
};

}  // namespace kvt::receivables
