#pragma once
// "Emissão do Fluxo do Caixa": the current company's financial movements of a date range, for one
// holder or for all, account by account of the chart of accounts, with the previous balance, the
// running balance, entry/exit marks and the period's totals, and on request the summary of the
// accounts with sub-totals per group. A print script shown in the preview.
//
// The financial program also asks for it ("Financeiro|@|Visualizar|@|<date>|@|<holder>|@|"): the
// screen runs the report of that day by itself and closes, answering with the end reply.

#include "platform/currency.h"
#include "shell/kvt_relatorio_datas.h"

#include <QString>
#include <map>

class QCheckBox;
class QComboBox;

namespace kvt::shell {
class RoteiroTexto;
}

namespace kvt::cash {

class EmissaoFluxoCaixa : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit EmissaoFluxoCaixa(QWidget* parent = nullptr);

    QComboBox* cboPortador;
    QCheckBox* chkContaFinanceiro;
    QCheckBox* chkResumoContas;
    QCheckBox* chkContaDisponivel;

    // An account of the run: its movements' totals and its balances.
    struct Conta {
        QString nome;
        kvt::Currency totalDebito;
        kvt::Currency totalCredito;
        kvt::Currency saldoInicial;
        kvt::Currency saldoFinal;
    };

public Q_SLOTS:
    void Form_Activate();
    void Form_Unload(int& cancel);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void CarregaPortadores();
    void ExecutaChamada();
    bool ImprimeFluxoCaixa(kvt::shell::RoteiroTexto& r);
    void fecha();

    bool fechada_ = false;
};

}  // namespace kvt::cash
