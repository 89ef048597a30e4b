/*
 * Two text-report screens that fill in the hooks of their base classes: the fields are prepared or
 * checked first, then GeraRelatorio builds the script and returns false when there is nothing to
 * list.
 */
#pragma once
// The bank statement of one account (lst_extrato_bancario) and the chart of accounts printout
// (emissao_plano_conta): print scripts for the preview.

#include "payables/relatorio_pagar_tela.h"

class QComboBox;

namespace kvt::payables {

class lst_extrato_bancario : public TelaRelatorioPagar {
    Q_OBJECT
public:
    explicit lst_extrato_bancario(QWidget* parent = nullptr);

    QComboBox* dtcbo_conta;

public Q_SLOTS:
    void dtcbo_conta_KeyPress(int& keyAscii);

protected:
    void PrimeiraAtivacao() override;
    bool GeraRelatorio(bool imprimir) override;
    // Both flags are ignored: the focus goes to the exit button in every case.
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    // Code of the selected account, or a null string while none is selected.
    QString conta() const;
};

class emissao_plano_conta : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_plano_conta(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    bool ValidaCampos() override;
    // The flag is ignored, so the text printer is the answer for either value.
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

}  // namespace kvt::payables
