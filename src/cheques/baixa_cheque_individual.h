#pragma once
// "Baixa de Cheque (Individual)": a pending post-dated cheque chosen in the grid is settled on the
// day and shift typed; a settlement's day and shift can be corrected, the settled cheques browsed
// and one settlement reversed. Each move between the two tables is one transaction, so a cheque is
// never pending and settled at once; nothing is posted to any ledger.

#include <QDate>
#include <QDialog>
#include <QString>

#include "records/cBaixaCheque.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kvt::cheques {

struct ChaveCheque {
    QDate emissao;
    QString conta;
    QString cheque;
};

enum class ResultadoMovimento { Feito, NaoIncluiu, NaoExcluiu, NaoAlterou, Alterado };

// The company's pending cheque of that key settled on the day and shift, built from the stored
// cheque read under lock; refused (nothing written) when the cheque is no longer pending or the
// copy is refused, and (Alterado) when it no longer is the cheque `mostrado` the screen showed.
ResultadoMovimento BaixaChequeIndividual(int empresa, const ChaveCheque& chave, const QDate& data, int periodo,
                                         const cMovimentoCheque* mostrado = nullptr);
// The settled cheque's day and shift corrected, the same way.
ResultadoMovimento AlteraBaixaChequeIndividual(int empresa, const ChaveCheque& chave, const QDate& data, int periodo,
                                               const cBaixaCheque* mostrado = nullptr);
// The settled cheque back to pending, as it is stored, the same way.
ResultadoMovimento EstornaBaixaChequeIndividual(int empresa, const ChaveCheque& chave, const cBaixaCheque* mostrado = nullptr);

class baixa_cheque_individual : public QDialog {
    Q_OBJECT
public:
    explicit baixa_cheque_individual(QWidget* parent = nullptr);

    QLineEdit* mskDataInicial;
    QPushButton* cmdDataInicial;
    QLineEdit* mskDataFinal;
    QPushButton* cmdDataFinal;
    QRadioButton* optEmissao;
    QRadioButton* optVencimento;
    QTableWidget* MSFlexGrid;
    QGroupBox* frmDados;
    QLabel* lblDataEmissao;
    QLabel* lblPeriodo;
    QLabel* lblTipoMovimento;
    QLabel* lblCpfCnpj;
    QLabel* lblCodigoFuncionario;
    QLabel* lblNomeFuncionario;
    QLabel* lblValor;
    QLabel* lblDataVencimento;
    QLabel* lblEmitente;
    QLabel* lblBanco;
    QLabel* lblAgencia;
    QLabel* lblConta;
    QLabel* lblNumeroCheque;
    QLabel* lblTelefone;
    QLabel* lblIlha;
    QLabel* lblDataCustodia;
    QLineEdit* mskDataBaixa;
    QLineEdit* txtPeriodoBaixa;
    QPushButton* cmd_alterar;
    QPushButton* cmd_pesquisa;
    QPushButton* cmd_extornar;
    QPushButton* cmd_sair;
    QWidget* frm_move;
    QPushButton* cmd_primeiro;
    QPushButton* cmd_anterior;
    QPushButton* cmd_proximo;
    QPushButton* cmd_ultimo;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;

    bool ValidaCampos();
    QString modo() const { return modo_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void mskDataInicial_GotFocus();
    void mskDataInicial_KeyPress(int& keyAscii);
    void mskDataFinal_GotFocus();
    void mskDataFinal_KeyPress(int& keyAscii);
    void mskDataFinal_LostFocus();
    void mskDataBaixa_GotFocus();
    void mskDataBaixa_KeyPress(int& keyAscii);
    void txtPeriodoBaixa_KeyPress(int& keyAscii);
    void cmdDataInicial_Click();
    void cmdDataFinal_Click();
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyDown(int& keyCode, int shift);
    void MSFlexGrid_KeyPress(int& keyAscii);
    void cmd_alterar_Click();
    void cmd_pesquisa_Click();
    void cmd_extornar_Click();
    void cmd_primeiro_Click();
    void cmd_anterior_Click();
    void cmd_proximo_Click();
    void cmd_ultimo_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();

private:
    void CarregaGrade();
    void EscolheCheque();
    void MostraCheque(const cMovimentoCheque& c);
    void MostraBaixa();
    void MostraPainel(const cMovimentoCheque& c, const QString& agencia);
    void LimpaCampos();
    void Navegacao();
    void Edicao();
    void Erro(const QString& texto);
    void AvisaAlterado();

    QString modo_ = QStringLiteral("0");
    ChaveCheque chave_;
    cBaixaCheque baixa_;
    cBaixaCheque baixaMostrada_;  // the settled cheque on the panel
    cMovimentoCheque pendente_;   // the pending cheque shown for settlement
    bool ativada_ = false;
    bool pularDigito_ = false;
};

}  // namespace kvt::cheques
