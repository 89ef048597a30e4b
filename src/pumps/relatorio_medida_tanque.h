#pragma once
// "Emissão de Medida de Tanques": the stock reconciliation of the tanks between two measurement
// dates (taken at 06:00), per company with a measurement on the final date and per fuel; as a
// text report, or as an e-mail page opened in the browser.

#include "pumps/relatorio_base.h"

class QCheckBox;

namespace kvt::pumps {

class emissao_medida_tanque : public RelatorioBombas {
    Q_OBJECT
public:
    explicit emissao_medida_tanque(QWidget* parent = nullptr);

    QCheckBox* chkVersaoEmail;

    // The installation's files of the e-mail page.
    static QString ModeloCabecalho();
    static QString ModeloRodape();
    static QString PaginaEmail();
    static QString Navegador();

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    // The e-mail version is built without a printer choice.
    kvt::shell::ImpressoraRelatorio Impressora(bool imprimir) override;
    QWidget* FocoDepois(bool imprimir, bool emitido) override;
    bool GeraRelatorio(bool imprimir) override;

private:
    // The page of the e-mail version from the finished script's view copy; false when told.
    bool AbrePaginaEmail(const QString& roteiro);
    QString tabelaMedicao_;
    QString tabelaEntrada_;
    QString tabelaBomba_;
};

}  // namespace kvt::pumps
