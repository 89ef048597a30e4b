#pragma once
// "Movimento de Faltas de Funcionários": one row per employee and day of absence, half or whole
// period, paid off (abonada) or justified, with its reason. The payroll processing reads them.

#include "records/cMovimentoFaltaFuncionario.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace kvt::staff {

class movimento_falta_funcionario : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_falta_funcionario(QWidget* parent = nullptr);

    QGroupBox* fra_dados;
    QLineEdit* msk_data;
    QComboBox* dbcbo_funcionario;
    QGroupBox* fra_tipo_falta;
    QRadioButton* opt_meio_periodo;
    QRadioButton* opt_periodo_integral;
    QCheckBox* chk_abonada;
    QCheckBox* chk_justificada;
    QLineEdit* txt_motivo;
    QTableWidget* grid_falta;

    // Finds the company's absence of that day and employee and shows it.
    bool BuscaRegistro(const QDate& data, int funcionario);

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void dbcbo_funcionario_LostFocus();
    void opt_meio_periodo_KeyPress(int& keyAscii);
    void opt_periodo_integral_KeyPress(int& keyAscii);
    void chk_abonada_KeyPress(int& keyAscii);
    void chk_justificada_KeyPress(int& keyAscii);
    void txt_motivo_KeyPress(int& keyAscii);
    void grid_falta_Click();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    QString DescricaoRegistro() const override;

private:
    void CarregaFuncionarios();
    void MontaGrade();
    int funcionarioDaLista() const;
    // Whether another absence than the one being altered has this day and employee.
    bool Duplicada(const QDate& data, int funcionario) const;

    cMovimentoFaltaFuncionario falta_;
    bool primeiraAtivacao_ = true;
    // The next find of the last absence is not a user's move (the opening, after a deletion).
    bool ultimoSilencioso_ = true;
    bool gravou_ = false;   // the entry just closed was saved
};

}  // namespace kvt::staff
