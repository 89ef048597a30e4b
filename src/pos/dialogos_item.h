#pragma once
// The two small dialogs of the sale item: the litre calculator `calc_litro` (a sale value turned
// into litres at the price in gPrecoVenda) and the item-cancel dialog `CancelamentoItemCupom` (the
// one item of the open coupon to cancel, marked with "X" in its grid). Both answer their caller
// through the parameter string gString.

#include "platform/currency.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::shell {
class EditorCelula;
}

namespace kvt::pos {

void registraDialogosItem();

class calc_litro : public QDialog {
    Q_OBJECT
public:
    explicit calc_litro(QWidget* parent = nullptr);

    QLineEdit* txt_total_venda;
    QLabel* lbl_preco_venda;
    QLabel* lbl_quantidade_litros;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;

public Q_SLOTS:
    void Form_Load();
    void Form_KeyDown(int& keyCode, int shift);
    void txt_total_venda_KeyPress(int& keyAscii);
    void txt_total_venda_LostFocus();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
};

class CancelamentoItemCupom : public QDialog {
    Q_OBJECT
public:
    explicit CancelamentoItemCupom(QWidget* parent = nullptr);

    QTableWidget* fgd_composicao_caixa;
    QLineEdit* txt_celula;
    QLabel* lblData;
    QLabel* lblNumeroCupom;
    QLabel* lbl_total;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    // The order marked for cancellation (0: none).
    int ordemMarcada() const { return marcada_; }

    void FormataGradeItens();
    void CarregaItensCupom();
    void TotalizaItensNormais();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void fgd_composicao_caixa_Click();
    void fgd_composicao_caixa_DblClick();
    void fgd_composicao_caixa_KeyPress(int& keyAscii);
    void txt_celula_KeyPress(int& keyAscii);
    void txt_celula_LostFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    int codigoEcf_ = 0;
    QDate data_;
    int numero_ = 0;
    int empresaCarregada_ = -1;
    int marcada_ = 0;
    std::vector<bool> jaCancelado_;
    kvt::shell::EditorCelula* editor_;
};

}  // namespace kvt::pos
