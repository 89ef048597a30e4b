#pragma once
// "Movimento de Faltas de Funcionários": one row per employee and day of absence, half or whole
// period, paid off (abonada) or justified, with its reason. The payroll processing reads them.

#include "records/cMovimentoFaltaFuncionario.h"
#include "staff/tela_movimento_funcionario.h"

#include <QDate>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace kvt::staff {

class movimento_falta_funcionario : public TelaMovimentoFuncionario {
    Q_OBJECT
public:
    explicit movimento_falta_funcionario(QWidget* parent = nullptr);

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
    void dbcbo_funcionario_KeyPress(int& keyAscii);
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
    QString DescricaoRegistro() const override;
    kvt::records::Registro& registro() override { return falta_; }
    std::pair<QDate, int> chaveRegistro() const override;
    bool ExisteRegistro(const QDate& data, int funcionario) const override;
    QWidget* focoAlteracao() const override;
    bool avisaSemRegistros() const override;

private:
    void MontaGrade();

    cMovimentoFaltaFuncionario falta_;
};

}  // namespace kvt::staff
