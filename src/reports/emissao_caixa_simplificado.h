#pragma once
// "Emissão do Caixa Simplificado": the simplified cash report of a range of days, shifts and
// islands. Each nozzle's readings, litres and value, optionally the oils and sundries sold, and a
// two-column summary that sets what the cash desk should hold (fuel net of calibrations, oils,
// calibrations, fuel vouchers, price surcharges, freight letters, cash supply) against the cash
// composition typed for the shifts, with the difference and its verdict; the company's deposit
// tables after it where its settings ask for them.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::reports {

class emissao_caixa_simplificado : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_caixa_simplificado(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QLineEdit* txt_ilha_i;
    QLineEdit* txt_ilha_f;
    QCheckBox* chkImprimeLubrificante;

    bool ValidaCampos() override;
    // The pump movement table the report reads (the fuel record set of the user).
    const QString& tabelaBomba() const { return tabelaBomba_; }

public Q_SLOTS:
    void Form_Activate();
    void msk_data_i_LostFocus();
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return nullptr; }

private:
    QString tabelaBomba_, tabelaAfericao_;
};

}  // namespace kvt::reports
