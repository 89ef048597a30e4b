#pragma once
// "Resumo da Venda de Cupom Fiscal": for each day of a range, what the fiscal printer recorded
// (the day's Mapa Resumo sheet of printer 1) against what the coupon lines add up to, split by
// tax situation, with the difference, and the grand totals of the three rows.

#include "shell/kvt_relatorio_datas.h"

namespace kvt::fiscal_reports {

class EmissaoResumoCupomFiscal : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit EmissaoResumoCupomFiscal(QWidget* parent = nullptr);

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

}  // namespace kvt::fiscal_reports
