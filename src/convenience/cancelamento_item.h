#pragma once
// The item dialog `CancelamentoItemConveniencia` ("Cancelamento de Ítem de Conveniência"): the
// lines of the open shop sale, one of which the operator marks to cancel. Called with gString =
// the sale's date |@| number |@| the till's island |@| origin |@|; answers gString = the marked
// item |@|, or empty. It writes nothing.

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

namespace kvt::convenience {

class CancelamentoItemConveniencia : public QDialog {
    Q_OBJECT
public:
    explicit CancelamentoItemConveniencia(QWidget* parent = nullptr);

    QLabel* lblData;
    QLabel* lblNumeroCupom;
    QLabel* lbl_total;
    QTableWidget* fgd_composicao_caixa;
    QLineEdit* txt_celula;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    int marcado() const { return marcado_; }
    void BuscaItens();
    void TotalizaItens();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void fgd_composicao_caixa_DblClick();
    void fgd_composicao_caixa_KeyPress(int& keyAscii);
    void txt_celula_KeyPress(int& keyAscii);
    void txt_celula_LostFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    kvt::shell::EditorCelula* editor_;
    QDate data_;
    int numero_ = 0;
    int ilha_ = 0;
    QString origem_;
    int marcado_ = 0;
    int empresaCarregada_ = -1;
    std::vector<bool> jaCancelado_;
};

}  // namespace kvt::convenience
