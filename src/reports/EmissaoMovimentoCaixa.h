#pragma once
// "Emissão do Movimento do Caixa": the entries of the forecourt cash ledger of a range of days and
// shifts, for one cash type, standard entry and user or all, with the total of the listed values.

#include "shell/kvt_relatorio_datas.h"

class QComboBox;

namespace kvt::reports {

class EmissaoMovimentoCaixa : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit EmissaoMovimentoCaixa(QWidget* parent = nullptr);

    QComboBox* cboPeriodoI;
    QComboBox* cboPeriodoF;
    QComboBox* cboTipoCaixa;
    QComboBox* cboLancamentoPadrao;
    QComboBox* cboUsuario;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cboPeriodoI_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAuditoria(bool imprimir) const override;
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

}  // namespace kvt::reports
