#pragma once
// "Emissão de Recibo": the receipt in which an employee acknowledges an amount received from the
// company, printed onto the pre-printed receipt form (values only) or on plain paper with its own
// frame and title. "&Novo" moves on to the next employee of the list. Nothing is stored.

#include "platform/currency.h"
#include "platform/printer.h"
#include "shell/tela_cadastro.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::staff {

struct DadosRecibo {
    QString empresa;
    kvt::Currency valor;   // the value box's amount
    QString proveniente, funcionario;
    QDate data;
};
// The two layouts; the caller ends the print job.
void ImprimeReciboFormulario(kvt::print::Printer& p, const DadosRecibo& d);
void ImprimeReciboPapel(kvt::print::Printer& p, const DadosRecibo& d);

class emissao_recibo : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_recibo(QWidget* parent = nullptr);

    QLineEdit* txt_empresa;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* txt_valor;
    QComboBox* dtcboFuncionario;
    QLineEdit* txt_funcionario;
    QLineEdit* txt_proveniente;
    QCheckBox* chk_formulario;
    QPushButton* cmd_novo;

    void Form_KeyDown(int& keyCode, int shift) override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void cmd_novo_Click();
    void txt_empresa_GotFocus();
    void txt_valor_GotFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void txt_proveniente_GotFocus();
    void dtcboFuncionario_GotFocus();
    void dtcboFuncionario_LostFocus();
    void txt_funcionario_Click();

protected:
    bool ValidaCampos() override;
    bool Visualizar() override { return false; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_novo; }

private:
    void ProximoFuncionario();
};

}  // namespace kvt::staff
