#pragma once
// The staff roster by shift period: printed ("Emissão do Quadro de Funcionários", a print script
// shown or printed by the preview) and on the screen ("Consulta Quadro de Funcionários"). Only
// active employees of periods 0 to 5 appear.

#include "platform/db/conexao.h"
#include "shell/tela_cadastro.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kvt::staff {

// The active employees of the company by period (0 to 5) and name: per period its lines'
// name, job title and admission date.
struct FuncionarioQuadro {
    QString nome;
    QString cargo;
    QDate admissao;
};
std::vector<std::vector<FuncionarioQuadro>> FuncionariosPorPeriodo(db::cConexao& con, int empresa);

// The screen roster's text, lines ended by CR LF.
QString TextoQuadroFuncionario(const std::vector<std::vector<FuncionarioQuadro>>& periodos);

class lst_quadro_funcionario : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit lst_quadro_funcionario(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
};

class consulta_quadro_funcionario : public QDialog {
    Q_OBJECT
public:
    explicit consulta_quadro_funcionario(QWidget* parent = nullptr);

    QTextEdit* rtf_quadro;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_sair_Click();

private:
    bool mostrado_ = false;
};

}  // namespace kvt::staff
