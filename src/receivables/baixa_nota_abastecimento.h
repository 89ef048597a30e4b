#pragma once
// "Baixa de Notas de Abastecimento": a credit customer's open fuelling-note lines in a grid; one
// chosen, the settlement date and the amount received typed, Ok settles it (the line moves to the
// settled notes and its total is posted to the cash book). The customer's settled lines are
// browsed here, altered (date and amount) and reversed ("&Extornar").

#include "receivables/lancamentos_receber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoNotaAbastecimento.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::receivables {

class baixa_nota_abastecimento : public QDialog {
    Q_OBJECT
public:
    explicit baixa_nota_abastecimento(QWidget* parent = nullptr);

    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;
    QTableWidget* MSFlexGrid;
    QGroupBox* frmDados;
    QLabel* lbl_cliente;
    QLabel* lbl_data_abastecimento;
    QLabel* lbl_periodo;
    QLabel* lbl_tipo_movimento;
    QLabel* lbl_numero_nota;
    QLabel* lblOrdem;
    QLabel* lbl_codigo_produto;
    QLabel* lbl_nome_produto;
    QLabel* lbl_quantidade;
    QLabel* lbl_total;
    QLineEdit* msk_data_baixa;
    QLineEdit* txt_valor_baixado;
    QPushButton* cmd_alterar;
    QPushButton* cmd_extornar;
    QPushButton* cmd_pesquisa;
    QPushButton* cmd_sair;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QWidget* frm_move;
    QPushButton* cmd_primeiro;
    QPushButton* cmd_anterior;
    QPushButton* cmd_proximo;
    QPushButton* cmd_ultimo;

    // "0" browsing, "1" settling a chosen line, "2" altering the settled line on show.
    int modo() const { return modo_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void txt_cliente_GotFocus();
    void txt_cliente_KeyPress(int& keyAscii);
    void txt_cliente_LostFocus();
    void dtcboCliente_KeyPress(int& keyAscii);
    void dtcboCliente_LostFocus();
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyPress(int& keyAscii);
    void msk_data_baixa_KeyPress(int& keyAscii);
    void txt_valor_baixado_KeyPress(int& keyAscii);
    void txt_valor_baixado_LostFocus();
    void cmd_alterar_Click();
    void cmd_extornar_Click();
    void cmd_pesquisa_Click();
    void cmd_primeiro_Click();
    void cmd_anterior_Click();
    void cmd_proximo_Click();
    void cmd_ultimo_Click();
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();

    // The customer's last settled line on show (true), or the fields cleared (false).
    bool BuscaBaixaCliente();
    bool ValidaCampos();

private:
    void MontaGrid();
    void CarregaGrid();
    void SelecionaNota();
    void MostraNota();
    void MostraBaixa();
    void LimpaTela();
    void Navegacao(bool comBaixa);
    void Edicao();
    void RecarregaCliente();
    int cliente() const;

    cMovimentoNotaAbastecimento nota_;
    cBaixaNotaAbastecimento baixa_;
    ChaveNota chave_;          // the line on show
    int modo_ = 0;
    bool desativada_ = false;
    bool fechando_ = false;
};

}  // namespace kvt::receivables
