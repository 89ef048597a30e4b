#pragma once
// "Emissão do Movimento de Diversos (Óleo/Borr.)": the forecourt sundry sales of a range of dates
// and periods, one line per sale or one per product, optionally for one attendant with the
// attendant's premium, closed with the shift's cash summary.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class emissao_movimento_lubrificante : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_movimento_lubrificante(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cboTipoSubEstoque;
    QComboBox* cbo_grupo;
    QComboBox* cbo_produto;
    QComboBox* cbo_funcionario;
    QCheckBox* chk_acumulado;
    QCheckBox* chk_comissao;
    QCheckBox* chkComissaoProduto;
    QCheckBox* chkPeriodoInicial;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void txtDataEmissao_KeyPress(int& keyAscii);
    void txtDataInicial_KeyPress(int& keyAscii);
    void txtDataInicial_LostFocus();
    void txtDataFinal_KeyPress(int& keyAscii);
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool ConfirmaRelatorio(bool imprimir) override;
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool emitido) override;

private:
    bool gerou_ = false;   // the run got as far as the report
};

}  // namespace kvt::stock
