#pragma once
// "Emissão do Cupom Complementar": the fuel a date range left without a fiscal coupon. Per fuel
// the pumps' litres (or one employee's fuellings) less calibrations are compared with what the
// coupons and other fiscal documents hold; "Visualizar" previews the comparison, "Imprimir"
// prints it, writes the coupon work file and issues one complementary coupon per line of
// difference. Opened from the menu, and modally by the sale screens' end of day and till
// closing, which read "imprimiu" from the parameter string when it closes.

#include "fiscal/cupom_complementar_arquivo.h"
#include "fiscal/cupom_complementar_ecf.h"
#include "fiscal/emissao_cupom_complementar_apuracao.h"
#include "fiscal/emissao_cupom_complementar_relatorio.h"
#include "shell/kvt_relatorio_datas.h"

#include <memory>

class QCheckBox;

namespace kvt::fiscal {

class emissao_cupom_complementar : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_cupom_complementar(QWidget* parent = nullptr);

    QCheckBox* chbPorFuncionario;
    QPushButton* cmdImprimiEncerranteAtual;

    bool TestaImprimeEncerrante();
    bool ValidaCampos() override;
    // The comparison of the range: report, work file and, printing, the coupons.
    void EmiteCupomComplementar();

    // The settings, company and printer read when the screen loaded; the run's mode and dates.
    const EstadoCupomComplementar& estado() const { return estado_; }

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
    void cmdImprimiEncerranteAtual_Click();

protected:
    // The run: its trail, the coupon work file while printing, the comparison previewed or
    // printed with its coupons issued; then the pumps' readings on the fiscal printer and, after
    // a print, the day's automatic Z.
    bool IniciaRodada(bool imprimir) override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAuditoria(bool) const override;
    bool GeraRelatorio(bool imprimir) override;
    void EncerraRodada(bool imprimir, bool conferida) override;
    QWidget* FocoDepois(bool, bool) override { return nullptr; }

private:
    void AtualizaConstantes();
    // The totals and the report shown or printed; printing, the work file ended and the coupons
    // issued.
    void Conclui();
    bool ValidaECF();
    // One line of the report and, printing with a positive difference, of the work file.
    void GravaLinha(const ProdutoComplementarCombustivel& produto, kvt::Currency preco, kvt::Currency litrosCupom,
                    kvt::Currency valorCupom, kvt::Currency litrosBomba, kvt::Currency valorBomba);
    // The trail's text, in the log and as an audit row.
    void Rastro(const QString& texto);
    void Log(const QString& texto);

    EstadoCupomComplementar estado_;

    GravacaoCupomComplementar arquivo_{kLayoutCupomCombustivel};
    std::unique_ptr<RelatorioCupomComplementar> relatorio_;
    // Stops the run: the program is being ended.
    bool encerrado_ = false;
    // The print run broke off (its work file could not be written): no readings after it.
    bool interrompida_ = false;
    // The last print run left a fuel without its coupon or stopped: no automatic Z after it.
    bool emissaoIncompleta_ = false;
    // The fuels of the run whose line the printer's fields cannot hold: never on a coupon.
    QStringList foraDoCupom_;
};

// The screen on the program opener.
void registraCupomComplementar();

}  // namespace kvt::fiscal
