#pragma once
// "Emissão do Caixa de Pista": the forecourt cash report of a range of days, shifts and islands,
// for one cash type or all and one employee or all: the nozzle readings, the cash summary with
// its verdict and the signature block. The island-cash program asks for it with a request in
// gString ("CaixaPista|@|Visualizar|@|<date>|@|<period>|@|<cash type>|@|<island>|@|"): the screen
// then runs the report by itself and closes. Every close leaves the end signal that program waits
// for.

#include "shell/kvt_relatorio_datas.h"

#include <optional>

class QCheckBox;
class cAberturaCaixa;
class QComboBox;

namespace kvt::reports {

class emissao_caixa_pista : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_caixa_pista(QWidget* parent = nullptr);

    QComboBox* cbo_funcionario;
    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cboIlhaI;
    QComboBox* cboIlhaF;
    QComboBox* cboTipoCaixa;
    QCheckBox* chkImprimeLubrificante;
    QCheckBox* chkImprimeLucro;
    QCheckBox* chkImprimeMedidaTanque;
    QCheckBox* chkImprimeNotaAbastecimento;
    QCheckBox* chkImprimeDespesaCaixa;

    bool ValidaCampos() override;
    void FinalizaProcessoCaixa();
    // The pump movement table the report reads (the fuel record set of the user).
    const QString& tabelaBomba() const { return tabelaBomba_; }

public Q_SLOTS:
    void Form_Activate();
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cboIlhaI_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;

private:
    bool usaListaFuncionario() const;
    // The cash opening of the shift, the chosen employee's where the sections are kept to his shifts.
    bool localizaAbertura(cAberturaCaixa& a, const QDate& dia, int periodo, int ilha, int tipoCaixa) const;
    bool regraSeguranca();
    bool rodaPedido(const QString& pedido);

    // The company settings a run follows, read in one query at its checks.
    struct Variantes {
        bool dispensaSeguranca = false, priorizaSeguranca = false, lubrificanteAposMedicao = false, omiteRecebimentos = false;
        int usuarioAvancaData = 0;
    };
    static Variantes leVariantes();
    std::optional<Variantes> variantes_;

    QString tabelaBomba_, tabelaAfericao_;
    bool inverteColunas_ = false;
    bool comparaMecanico_ = false;
    bool voltaDoRelatorio_ = false;
    int quantidadeBicos_ = 0;
};

}  // namespace kvt::reports
