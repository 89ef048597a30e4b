#pragma once
// The letters of the disciplinary measures: "Emissão de Advertência" and "Emissão de Suspenção".
// Each shows or prints its one-page letter for an employee, with two witnesses, and records the
// measure (a letter for a company, date and employee that already has a record rewrites it).

#include "shell/tela_cadastro.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::staff {

class CartaMedida : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QComboBox* dbcbo_funcionario;
    QLineEdit* txt_dias = nullptr;   // the suspension's letter only
    QLineEdit* txt_motivo[4];
    QLineEdit* txt_testemunha[2];

public Q_SLOTS:
    void Form_Activate();
    void msk_data_emissao_KeyPress(int& keyAscii);
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void dbcbo_funcionario_LostFocus();
    void cmd_data_emissao_Click();

public:
    // The days (the suspension's letter), and the reason and witness lines, each a control array.
    void txt_dias_KeyPress(int& keyAscii);
    void txt_motivo_KeyPress(int indice, int& keyAscii);
    void txt_testemunha_KeyPress(int indice, int& keyAscii);

protected:
    CartaMedida(const QString& nomeTela, bool suspensao, QWidget* parent);
    bool ValidaCampos() override;
    // Both buttons record the measure once the letter has gone out.
    bool GeraRelatorio(bool imprimir) override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    int funcionarioDaLista() const;
    // Records the measure of the letter just shown or printed.
    void GravaMedida();
    bool suspensao_;
    bool ativada_ = false;
};

class emissao_advertencia : public CartaMedida {
    Q_OBJECT
public:
    explicit emissao_advertencia(QWidget* parent = nullptr);
};

class emissao_suspencao : public CartaMedida {
    Q_OBJECT
public:
    explicit emissao_suspencao(QWidget* parent = nullptr);
};

}  // namespace kvt::staff
