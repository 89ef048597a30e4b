#pragma once
// "Emissão das Vendas de Conveniencia": the shop's sales of a range of dates, periods and cash
// boxes, line by line or added up by product, then every cancelled line with its justification,
// the totals of sales and cancellations and the check of the convenience cash composition.

#include "shell/kvt_relatorio_datas.h"
#include "platform/currency.h"

#include <QDate>
#include <QTime>
#include <vector>

class QCheckBox;
class QComboBox;

namespace kvt::convenience {

// What a run of the report selects: dates, periods, cash boxes (islands), sale types.
struct SelecaoVendas {
    QDate inicial, final, emissao;
    QString periodoInicial, periodoFinal;
    int caixaInicial = 1, caixaFinal = 1;
    bool notaFiscal = true, cupomFiscal = false, acumulado = false;
};

// One shop line as the listing reads it (the total net of its discount).
struct LinhaVenda {
    QDate data;
    QTime hora;
    int produto = 0;
    QString nome, unidade;
    kvt::Currency quantidade, preco, total;
    bool cancelada = false;
    long justificativa = 0;
    bool temJustificativa = false;
    long codigoJustificativa = 0;
    QString textoJustificativa, computador, funcionario;
    QDate dataJustificativa;
    QTime horaJustificativa;
    bool temFuncionario = false;
};

// The company's shop lines of the selection with product, justification and employee joined, in
// order of date, time, product name, period and operator: one query.
std::vector<LinhaVenda> SelecionaVendasConveniencia(const SelecaoVendas& s);

class lst_venda_conveniencia : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_venda_conveniencia(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cboCaixaInicial;
    QComboBox* cboCaixaFinal;
    QCheckBox* chkNotaFiscal;
    QCheckBox* chkCupomFiscal;
    QCheckBox* chk_acumulado;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cbo_periodo_f_KeyPress(int& keyAscii);
    void cboCaixaInicial_KeyPress(int& keyAscii);
    void cboCaixaFinal_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

}  // namespace kvt::convenience
