#pragma once
// "Emissão de R.P.A.": the receipt for services paid to a self-employed person, printed straight
// onto the pre-printed RPA form from what is typed on the screen (values only). Nothing is read
// from or written to the database; no deduction is computed.

#include "platform/currency.h"
#include "platform/printer.h"
#include "shell/tela_cadastro.h"

#include <QString>
#include <functional>
#include <utility>

class QLineEdit;
class QPushButton;

namespace kvt::staff {

using LarguraTexto = std::function<double(const QString&)>;

// The longest beginning of the text whose width is at most `limite` and the rest, from the first
// character that did not fit (words are not kept whole).
std::pair<QString, QString> DivideTexto(const QString& texto, double limite, const LarguraTexto& largura);
// The text with as many "*" appended as keep its width within `limite` (at most 1000).
QString ComAsteriscos(const QString& texto, double limite, const LarguraTexto& largura);

// The payee defaults of the settings (empty without them).
struct PadroesRpa {
    QString cpf, identidade, orgaoEmissor, nome;
};
PadroesRpa LePadroesRpa();

struct DadosRpa {
    QString razaoSocial, cgc, servicos;
    kvt::Currency valor;   // the value box's amount, printed "###,##0.00" and in words
    QString cpf, identidade, orgaoEmissor, cidade, data, nome;
};
// Draws the receipt; the caller ends the print job.
void ImprimeRpa(kvt::print::Printer& p, const DadosRpa& d);

class emissao_rpa : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit emissao_rpa(QWidget* parent = nullptr);

    QLineEdit* txt_razao_social;
    QLineEdit* msk_cgc;
    QLineEdit* txt_proveniente;
    QLineEdit* txt_valor;
    QLineEdit* txt_cpf;
    QLineEdit* txt_identidade;
    QLineEdit* txt_orgao_emissor;
    QLineEdit* txt_cidade;
    QLineEdit* msk_data;
    QLineEdit* txt_nome;
    QPushButton* cmd_data;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void msk_cgc_LostFocus();
    void txt_proveniente_GotFocus();
    void txt_valor_GotFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();

protected:
    bool ValidaCampos() override;
    bool Visualizar() override { return false; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void CarregaPadroesRpa();
};

}  // namespace kvt::staff
