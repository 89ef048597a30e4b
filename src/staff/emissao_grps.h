#pragma once
// "Emissão de GPS": the social-security slip of a month, printed straight onto the pre-printed GPS
// form (values only) from the payroll of the registered employees and the amount paid to
// employers and self-employed persons.

#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/printer.h"
#include "records/cEmpresa.h"
#include "shell/tela_cadastro.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace kvt::staff {

// The figures of the slip, from the month's lines of registered employees that exist.
struct ValoresGps {
    kvt::Currency base;             // B: remuneration
    int empregados = 0;             // N: registered employees with a salary line
    kvt::Currency contribuicoes;    // W: employees' contributions (520)
    kvt::Currency salarioFamilia;   // F: family allowance (15)
    kvt::Currency empregadores;     // E: the employers and self-employed amount typed

    kvt::Currency valorINSS() const;
    kvt::Currency outrasEntidades() const;
    kvt::Currency total() const { return valorINSS() + outrasEntidades(); }
};

// B, N, W and F of the company's month, in one query.
ValoresGps CalculaValorEmpregado(db::cConexao& con, int empresa, const QString& mesAno);

// The setting of the company telephone printed in the identification box (empty by default).
QString TelefoneEmpresaGps();

// Draws the slip; the caller ends the print job. `empresa` null: the company row is missing.
void ImprimeGps(kvt::print::Printer& p, const ValoresGps& v, const QString& mesAno, const cEmpresa* empresa,
                const QString& telefone);

class emissao_grps : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_grps(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* txt_valor;

    const QString& mesEscolhido() const { return mes_; }

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_LostFocus();
    void cmd_data_Click();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();

protected:
    bool Visualizar() override { return false; }
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void EmiteGps();

    QString mes_;
};

}  // namespace kvt::staff
