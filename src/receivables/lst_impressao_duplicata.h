#pragma once
// "Impressão de Duplicatas": one trade bill of a mercantile sale from data typed on the screen
// (nothing is read from or written to the bill tables). Visualizar writes its text version as a
// print script for the preview (pre-printed forms); Imprimir draws the whole form with its data and
// the issuer's picture on the page printer, and a failure of that printer is told as the routine's
// error. The issuer's trade name and phones on the form are the company's parameters
// "NomeFantasiaDuplicata" and "TelefonesDuplicata" (nothing printed where they are empty).

#include "shell/tela_cadastro.h"

class QGroupBox;
class QImage;
class QLineEdit;
class QPushButton;

namespace kvt::receivables {

class lst_impressao_duplicata : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    explicit lst_impressao_duplicata(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txtRazaoSocial;
    QLineEdit* txtEndereco;
    QLineEdit* txtCidade;
    QLineEdit* txtUF;
    QLineEdit* txtCep;
    QLineEdit* txtTelefone;
    QLineEdit* txtPracaPagamento;
    QLineEdit* txtLocalCobranca;
    QLineEdit* mskCpf;
    QLineEdit* mskCnpj;
    QLineEdit* txtInscricaoEstadual;
    QLineEdit* mskDataEmissao;
    QLineEdit* mskDataVencimento;
    QLineEdit* txtValorFatura;
    QLineEdit* txtNumeroFatura;
    QLineEdit* txtValorDuplicata;
    QLineEdit* txtNumeroDuplicata;
    QPushButton* cmdDataEmissao;
    QPushButton* cmdDataVencimento;

    // The script of the last preview (its local path), for tests and the preview.
    QString roteiro() const { return roteiro_; }

public Q_SLOTS:
    void Form_Activate();
    void cmdDataEmissao_Click();
    void cmdDataVencimento_Click();

protected:
    bool ValidaCampos() override;
    // The form is drawn on the page printer; its text version goes to the text printer's preview.
    kvt::shell::ImpressoraRelatorio Impressora(bool imprimir) override
    {
        return imprimir ? kvt::shell::ImpressoraRelatorio::Grafica : kvt::shell::ImpressoraRelatorio::Texto;
    }
    // Nothing is recorded of a bill printed from typed data.
    bool AuditaRelatorio(bool) const override { return false; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;

private:
    void ImpDuplicata(bool grafico);
    void ImprimeCabecalhoTexto();
    void ImprimeSacadoTexto(kvt::Currency valor);
    void ImprimeFormularioDuplicata();
    void ImprimeSacado(kvt::Currency valor);
    QString roteiro_;
    int formularios_ = 0;
};

// The issuer's picture of the drawn form, a bitmap of the program's own (96 x 88 dots, one inch
// wide on the page).
QImage LogotipoDuplicata();

// The amount in words filled with "*" to 132 characters (cut there).
QString ExtensoDuplicata(kvt::Currency valor);

}  // namespace kvt::receivables
