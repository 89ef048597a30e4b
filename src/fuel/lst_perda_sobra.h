#pragma once
// "Perda x Sobra do L.M.C.": for each day of a range and each nozzle, the LMC set's closing
// totalizer beside the forecourt cash's and their difference, and the check that each LMC closing
// is the one before plus the day's LMC litres, an error line and a warning where it is not.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QLineEdit;

namespace kvt::fuel {

class lst_perda_sobra : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_perda_sobra(QWidget* parent = nullptr);

    QLineEdit* txtBico;
    QCheckBox* chkAcumulaDiferenca;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void txtBico_KeyPress(int& keyAscii);
    void chkAcumulaDiferenca_KeyPress(int& keyAscii);
    void txtBico_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QString TextoAuditoria(bool imprimir) const override;
    QWidget* FocoDepois(bool imprimir, bool emitido) override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::fuel
