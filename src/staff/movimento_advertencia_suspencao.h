#pragma once
// "Movimento de Advertência / Suspenção": the disciplinary measures of the company's employees,
// a warning or a suspension of some days, with up to four reason lines.

#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "staff/tela_movimento_funcionario.h"

#include <QDate>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kvt::staff {

class movimento_advertencia_suspencao : public TelaMovimentoFuncionario {
    Q_OBJECT
public:
    explicit movimento_advertencia_suspencao(QWidget* parent = nullptr);

    QGroupBox* fra_tipo;
    QRadioButton* opt_advertencia;
    QRadioButton* opt_suspensao;
    QLineEdit* txt_dias;
    QLineEdit* txt_motivo[4];

public Q_SLOTS:
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void opt_advertencia_KeyPress(int& keyAscii);
    void opt_suspensao_KeyPress(int& keyAscii);
    void txt_dias_KeyPress(int& keyAscii);

public:
    // The four reason lines share one handler (a control array).
    void txt_motivo_KeyPress(int indice, int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    QString MensagemExclusaoRecusada() const override;
    QString DescricaoRegistro() const override;
    kvt::records::Registro& registro() override { return medida_; }
    std::pair<QDate, int> chaveRegistro() const override;
    bool ExisteRegistro(const QDate& data, int funcionario) const override;
    QWidget* focoAlteracao() const override;

private:
    cMovimentoAdvertenciaSuspencao medida_;
};

}  // namespace kvt::staff
