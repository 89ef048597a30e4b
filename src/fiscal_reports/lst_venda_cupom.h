#pragma once
// "Emissão das Vendas de Cupom Fiscal": what the company sold on fiscal coupons in a range of
// dates and periods, filtered by sale type, employee, payment form, product, customer, group and
// tax rate, grouped by product group: one line per product and tax code or every coupon line
// under its product, once for the range or once per day; printed, previewed or sent to the
// fiscal printer as a management report. Ctrl+R on "Visualizar" runs the coupon discount repair.

#include "shell/kvt_relatorio_datas.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QComboBox;

namespace kvt::fiscal_reports {

// What a run selects (codes 0: every one).
struct SelecaoVendaCupom {
    QDate emissao, inicial, final;
    QString periodoInicial, periodoFinal;
    int tipoVenda = 3;   // 1 forecourt, 2 shop, 3 all
    int funcionario = 0, formaPagamento = 0, produto = 0, cliente = 0, grupo = 0, aliquota = 0;
    QString textoFuncionario, textoFormaPagamento;
    bool detalhado = false, porData = false, somenteCancelados = false;
};

// The brands the fiscal run drives (none: the run sends nothing).
enum class MarcaRelatorioEcf { Nenhuma, Bematech, Daruma, Quick, Outra };

// The whole run of the report: to the preview or printer (`imprimir`), or to the fiscal printer
// of `marca` when `fiscal`. Answers whether anything was produced.
bool EmiteVendaCupom(const SelecaoVendaCupom& s, bool imprimir, bool fiscal, MarcaRelatorioEcf marca);

// The hidden repair: the first line of every live coupon of the range whose received value is its
// gross total although discounts are recorded on it loses its discount. One transaction; the
// clerk is told at the end.
void ZzLoopRecalculaDescontoCupom(const QDate& inicial, const QDate& final, const QString& periodoInicial,
                                  const QString& periodoFinal);

class lst_venda_cupom : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_venda_cupom(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cboTipoVenda;
    QComboBox* cboFuncionario;
    QComboBox* cboFormaPagamento;
    QComboBox* cboProduto;
    QComboBox* cboCliente;
    QComboBox* cboGrupoProduto;
    QComboBox* cboTributacao;
    QCheckBox* chkImprimeDetalhe;
    QCheckBox* chkDetalhadaData;
    QCheckBox* chkSomenteCancelado;

    bool ValidaCampos() override;
    // The settings' printer: "ECF Instalada" and the brand (also in the caption).
    void AtualizaConstantes();

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cbo_periodo_f_KeyPress(int& keyAscii);
    void cboTipoVenda_KeyPress(int& keyAscii);
    void cboFuncionario_KeyPress(int& keyAscii);
    void cboFormaPagamento_KeyPress(int& keyAscii);
    void cmd_visualizar_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    // A print asks whether it goes to the fiscal printer, where one is installed.
    kvt::shell::ImpressoraRelatorio Impressora(bool imprimir) override;
    QString TextoAuditoria(bool imprimir) const override;
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    bool fiscal_ = false;   // the run in hand prints on the fiscal printer
    SelecaoVendaCupom selecao() const;
    bool ecfInstalada_ = false;
    MarcaRelatorioEcf marca_ = MarcaRelatorioEcf::Nenhuma;
};

}  // namespace kvt::fiscal_reports
