#pragma once
// "Resumo do L.M.C.": day by day, the movement of one fuel as the LMC book sees it (opening,
// deliveries, sales, calibration, book and closing stock, loss or surplus, cost and sale value),
// with month partials, the period's total and its warnings; optionally the nozzle or tank lines of
// each day, draft LMC day blocks in place of the day lines, and the list of the period's fuel
// deliveries continuing the pages. The LMC set for the "L.M.C." user, the cash set otherwise.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvt::fuel {

class lst_resumo_lmc : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_resumo_lmc(QWidget* parent = nullptr);

    QComboBox* cbo_combustivel;
    QLineEdit* txtPaginaInicial;
    QCheckBox* chkImprimeResumo;
    QCheckBox* chkImprimeEntrada;
    QLineEdit* txtFornecedor;
    QCheckBox* chkDetalhadaBico;
    QCheckBox* chkDetalhadaTanque;
    QCheckBox* chkRescunhoLmc;
    QCheckBox* chkCustoDoEstoque;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cbo_combustivel_KeyPress(int& keyAscii);
    void cbo_combustivel_LostFocus();
    void txtFornecedor_KeyPress(int& keyAscii);
    void txtPaginaInicial_KeyPress(int& keyAscii);
    void txtPaginaInicial_GotFocus();
    void txtPaginaInicial_LostFocus();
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

private:
    bool lmc_ = false;
    // The deliveries list; `ultimaPagina`: the summary's last page in this run (0: none).
    bool listaEntradas(bool imprimir, int ultimaPagina);
};

}  // namespace kvt::fuel
