#pragma once
// "Relação dos Cheques (Avulso)": the register's cheques of a period, by situation and holder, in
// the order of date or number, drawn by the report layer (report file rel_cheque_folha.rpt).

#include "shell/kvt_relatorio.h"
#include "shell/tela_cadastro.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::payables {

// The definition of rel_cheque_folha.
kvt::shell::DefinicaoRelatorio RelatorioChequeFolha();

class relatorio_cheque_folha : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit relatorio_cheque_folha(QWidget* parent = nullptr);

    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* msk_data_inicial;
    QPushButton* cmd_data_inicial;
    QLineEdit* msk_data_final;
    QPushButton* cmd_data_final;
    QRadioButton* opt_aberto;
    QRadioButton* opt_baixado;
    QRadioButton* opt_cancelado;
    QRadioButton* opt_todos;
    QRadioButton* opt_ordem_data;
    QRadioButton* opt_ordem_numero;
    QComboBox* cbo_cheque_posse;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_emissao_Click();
    void cmd_data_inicial_Click();
    void cmd_data_final_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    QRadioButton* situacaoEscolhida() const;
};

}  // namespace kvt::payables
