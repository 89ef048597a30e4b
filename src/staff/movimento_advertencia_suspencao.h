#pragma once
// "Movimento de Advertência / Suspenção": the disciplinary measures of the company's employees,
// a warning or a suspension of some days, with up to four reason lines.

#include "records/cMovimentoAdvertenciaSuspencao.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kvt::staff {

class movimento_advertencia_suspencao : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_advertencia_suspencao(QWidget* parent = nullptr);

    QGroupBox* fra_dados;
    QLineEdit* msk_data;
    QComboBox* dbcbo_funcionario;
    QGroupBox* fra_tipo;
    QRadioButton* opt_advertencia;
    QRadioButton* opt_suspensao;
    QLineEdit* txt_dias;
    QLineEdit* txt_motivo[4];

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void dbcbo_funcionario_LostFocus();
    void opt_advertencia_KeyPress(int& keyAscii);
    void opt_suspensao_KeyPress(int& keyAscii);
    void txt_dias_KeyPress(int& keyAscii);

public:
    // The four reason lines share one handler (a control array).
    void txt_motivo_KeyPress(int indice, int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    QString MensagemExclusaoRecusada() const override;
    QString DescricaoRegistro() const override;

private:
    void CarregaFuncionarios();
    int funcionarioDaLista() const;
    // Whether another record than the one being altered has this date and employee.
    bool Duplicado(const QDate& data, int funcionario) const;

    cMovimentoAdvertenciaSuspencao medida_;
    bool primeiraAtivacao_ = true;
    bool ultimoSilencioso_ = true;
    bool gravou_ = false;
};

}  // namespace kvt::staff
