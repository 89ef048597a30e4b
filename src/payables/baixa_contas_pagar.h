#pragma once
// "Baixa de Contas à Pagar": the open payables of the company in a grid; one chosen, its payment
// date and amount typed and the payment form chosen, Ok settles it. The settlements made are
// browsed here, altered and reversed ("&Extornar"); Ctrl+P on "&Alterar" re-posts them. Also
// opened by the companion program's "Financeiro" request.

#include "records/cBaixaPagar.h"
#include "records/cContasPagar.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::payables {

class baixa_contas_pagar : public QDialog {
    Q_OBJECT
public:
    explicit baixa_contas_pagar(QWidget* parent = nullptr);

    enum class Modo { Navegando, Baixando, Alterando };
    Modo modo() const { return modo_; }
    int registroAtual() const { return registro_; }

    QTableWidget* grid_contas_pagar;
    QLabel* lbl_registro;
    QLabel* lbl_fornecedor;
    QLabel* lbl_data_emissao;
    QLabel* lbl_numero_documento;
    QLabel* lbl_data_vencimento;
    QLabel* lbl_valor_vencimento;
    QLabel* lbl_local_cobranca;
    QLabel* lbl_conta;
    QLabel* lbl_complemento;
    QCheckBox* chk_despesa_caixa;
    QGroupBox* fra_pagamento;
    QLineEdit* msk_data_pagamento;
    QLineEdit* txt_valor_pagamento;
    QPushButton* cmd_alterar;
    QPushButton* cmd_extornar;
    QPushButton* cmd_pesquisa;
    QPushButton* cmd_primeiro;
    QPushButton* cmd_anterior;
    QPushButton* cmd_proximo;
    QPushButton* cmd_ultimo;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void grid_contas_pagar_Click();
    void grid_contas_pagar_KeyPress(int& keyAscii);
    void msk_data_pagamento_GotFocus();
    void msk_data_pagamento_KeyPress(int& keyAscii);
    void txt_valor_pagamento_GotFocus();
    void txt_valor_pagamento_KeyPress(int& keyAscii);
    void txt_valor_pagamento_LostFocus();
    void cmd_alterar_Click();
    void cmd_alterar_KeyPress(int& keyAscii);
    void cmd_extornar_Click();
    void cmd_pesquisa_Click();
    void cmd_primeiro_Click();
    void cmd_anterior_Click();
    void cmd_proximo_Click();
    void cmd_ultimo_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();

private:
    void PreencheGrade();
    void MostraContaPagar(int registro);
    void MostraBaixa();
    void MostraRotulos(int codigoFornecedor, const QString& nomeGuardado, const QDate& emissao,
                       const QString& documento, const QDate& vencimento, kvt::Currency valor, int local, int conta,
                       const QString& complemento);
    void LimpaCampos();
    void BotoesNavegacao();
    void BotoesEdicao();
    bool ValidaCampos();
    QString FormaPagamento();
    void Extorna(bool perguntar);
    void Fecha();
    void Requisicao();

    cContasPagar cp_;
    cBaixaPagar b_;
    Modo modo_ = Modo::Navegando;
    bool mostrandoBaixa_ = false;
    int registro_ = 0;
    bool desativada_ = false;
    // The request of the companion program.
    QDate dataRequisicao_;
    int flagFechar_ = 0;
    bool requisicao_ = false;   // opened by the companion program's "Financeiro" request
    int codigoPortador_ = 0;
    int movimentoRequisicao_ = 0;
};

}  // namespace kvt::payables
