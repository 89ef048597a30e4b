#pragma once
// "Movimento da Folha de Pagamento": the payroll lines of the current company typed one at a time,
// the shown employee's month in a grid with its totals and net pay, the automatic processing of a
// month ("&Processamento"), the query screen and the shown employee's pay slip.

#include "records/cMovimentoFolha.h"
#include "shell/tela_cadastro.h"
#include "staff/motor_folha.h"

#include <QString>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kvt::staff {

class movimento_folha : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_folha(QWidget* parent = nullptr);
    ~movimento_folha() override;

    QGroupBox* frmDados;
    QLineEdit* msk_data;
    QLineEdit* txt_funcionario;
    QComboBox* dbcbo_funcionario;
    QLineEdit* txt_provento_desconto;
    QComboBox* dbcbo_provento_desconto;
    QLineEdit* txt_quantidade;
    QLineEdit* txt_valor;
    QPushButton* cmd_processamento;
    QPushButton* cmd_imprimir;
    QTabWidget* tab_movimento;
    QTableWidget* grid_provento_desconto;
    QLabel* lbl_liquido;

    // The keys of the line shown.
    struct Chaves {
        QString mesAno;
        int funcionario = 0;
        int codigo = 0;
    };
    const Chaves& chaves() const { return chaves_; }
    bool manterMesFuncionario() const { return manter_; }

    // Whether the line exists; when it does it becomes the shown one.
    bool BuscaRegistro(const QString& mesAno, int funcionario, int codigo);

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_LostFocus();
    void txt_funcionario_GotFocus();
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dbcbo_funcionario_KeyDown(int& keyCode, int shift);
    void dbcbo_funcionario_LostFocus();
    void txt_provento_desconto_GotFocus();
    void txt_provento_desconto_KeyPress(int& keyAscii);
    void txt_provento_desconto_LostFocus();
    void dbcbo_provento_desconto_KeyPress(int& keyAscii);
    void dbcbo_provento_desconto_LostFocus();
    void txt_quantidade_GotFocus();
    void txt_quantidade_KeyPress(int& keyAscii);
    void txt_quantidade_LostFocus();
    void txt_valor_GotFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void grid_provento_desconto_DblClick();
    void grid_provento_desconto_KeyPress(int& keyAscii);
    void cmd_processamento_Click();
    void cmd_imprimir_Click();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    bool ConfirmaExclusao() override;
    bool LocalizaDepoisDeExcluir() override;

private:
    void Recarrega();
    void CarregaListas();
    void MontaGrade();
    bool CarregaLinha(const QString& condicao, const kvt::db::Params& params, const QString& ordem);
    bool VerificaFuncionario();
    bool VerificaItem();
    void PreparaContexto();
    void RecalculaValor();
    int funcionarioDaLista() const;
    int itemDaLista() const;

    Chaves chaves_;
    // The line shown, as it was read.
    cMovimentoFolha mostrado_;
    bool manter_ = false;
    bool excluiGrade_ = false;   // the deletion takes every line of the grid (the answer Sim)
    bool silencioso_ = true;
    bool ativada_ = false;
    int empresaCarga_ = -1;
    QString mesTela_;   // the last month accepted by the month box ("yyyymm")
    std::unique_ptr<MotorFolha> motor_;
};

}  // namespace kvt::staff
