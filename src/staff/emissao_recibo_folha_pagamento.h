#pragma once
// "Emite Recibo da Folha de Pagamento": the pay slips of a month for one employee or for all, one
// print job per slip; employees not registered (work-card series "NR") get none.

#include "shell/tela_cadastro.h"
#include "staff/motor_folha.h"

#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::staff {

class emissao_recibo_folha_pagamento : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_recibo_folha_pagamento(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* txt_funcionario;
    QComboBox* dbcbo_funcionario;

    // The chosen month ("yyyymm", set only for a month with a payroll table) and employee (0: all).
    const QString& mesEscolhido() const { return mes_; }
    int funcionarioEscolhido() const { return funcionario_; }

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_LostFocus();
    void cmd_data_Click();
    void txt_funcionario_GotFocus();
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dbcbo_funcionario_Click();
    void dbcbo_funcionario_KeyPress(int& keyAscii);
    void dbcbo_funcionario_LostFocus();

protected:
    bool Visualizar() override { return false; }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool) override
    {
        ImprimeRecibos();
        return true;
    }
    // The slips' run places the focus itself.
    QWidget* FocoDepois(bool, bool) override { return nullptr; }

private:
    void CarregaFuncionarios();
    bool VerificaFuncionario();
    void ImprimeRecibos();

    QString mes_;
    int funcionario_ = 0;
    std::unique_ptr<MotorFolha> motor_;
};

}  // namespace kvt::staff
