#pragma once
// "Baixa de Duplicatas à Receber": an open trade bill picked from the grid is paid in cash, by
// at-sight and by post-dated cheque, with interest, discount and a remainder that becomes a new
// bill. The post-dated part is captured on the cheque screen first; the settlement itself (entry,
// settled bill, remainder) is one transaction, as are its change and its reversal. Writes no
// audit rows.

#include "receivables/lancamentos_receber.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cDuplicataReceber.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::receivables {

class baixa_duplicata_receber : public QDialog {
    Q_OBJECT
public:
    explicit baixa_duplicata_receber(QWidget* parent = nullptr);

    QComboBox* dtcboCliente;
    QTableWidget* MSFlexGrid;
    QPushButton* cmdPesquisaValor;
    QLabel* lbl_numero_documento;
    QLabel* lbl_nome_cliente;
    QLabel* lbl_numero_duplicata;
    QLabel* lbl_data_emissao;
    QLabel* lbl_data_periodo_inicial;
    QLabel* lbl_data_periodo_final;
    QLabel* lbl_data_vencimento;
    QLabel* lbl_valor_vencimento;
    QLabel* lbl_custo_bancario;
    QGroupBox* frmDados;
    QLineEdit* msk_data_pagamento;
    QComboBox* cbo_periodo;
    QLineEdit* txt_valor_pago_dinheiro;
    QLineEdit* txt_valor_pago_ch_vista;
    QLineEdit* txt_valor_pago_ch_prazo;
    QLineEdit* txt_valor_juros;
    QLineEdit* txtValorDesconto;
    QLineEdit* txtValorRestante;
    QLineEdit* mskDataVencimentoRestante;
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

    // The open bill of the company with that number in hand, its payment fields cleared.
    bool BuscaRegistroDuplicata(int documento);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_KeyDown(int& keyCode, int shift);
    void dtcboCliente_LostFocus();
    void MSFlexGrid_Click();
    void MSFlexGrid_KeyPress(int& keyAscii);
    void cmdPesquisaValor_Click();
    void cmd_alterar_KeyPress(int& keyAscii);
    void cmd_alterar_Click();
    void cmd_extornar_Click();
    void cmd_pesquisa_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();

private:
    void PreencheGrid(int cliente);
    void MostraDuplicata();
    void PreencheCampos();
    void LimpaCampos();
    void HabilitaBotoes();
    void BotoesDigitacao();
    void MostraUltima();
    bool ValidaCampos();
    PagamentoDuplicata Pagamento() const;
    void ProcessaBaixaDuplicataReceber();
    void Move(int qual);
    void propoe(QLineEdit* campo);
    int clienteEscolhido() const;

    cDuplicataReceber dup_;
    cBaixaDuplicataReceber baixa_;
    QString modo_ = QStringLiteral("0");
    int documento_ = 0;
    int empresaAtiva_ = -1;
    bool desativada_ = false;
    bool temBaixa_ = false;
};

}  // namespace kvt::receivables
