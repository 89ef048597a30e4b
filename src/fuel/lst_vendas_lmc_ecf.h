#pragma once
// "Vendas do L.M.C. x E.C.F.": day by day and fuel by fuel, the sales the pump totalizers give
// (less calibrations and the previous-day discount) against the fiscal sales (coupon items, NF-e
// outputs less returns), their differences, the totals per fuel and the discounts granted; for
// the "L.M.C." user with the extended LMC mode, the previous-day discount written so that a day's
// LMC value meets its fiscal value.

#include "platform/currency.h"
#include "shell/kvt_relatorio_datas.h"

class QCheckBox;

namespace kvt::fuel {

enum class DescontoGravado { Nenhum, Gravado, Falhou };

// Sets the first measurement of the fuel on `seguinte` (the day after the sales) so that the
// previous-day discounts of that day total `diferenca`, in one transaction with its audit row
// (operation 26). Nenhum when the fuel has no measurement that day, the day's discounts already
// total it, or the other tanks' discounts alone exceed it.
DescontoGravado GravaDescontoDiaAnterior(const QString& tabelaMedicao, int empresa, const QDate& seguinte,
                                         const QString& combustivel, kvt::Currency diferenca);

class lst_vendas_lmc_ecf : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_vendas_lmc_ecf(QWidget* parent = nullptr);

    QCheckBox* chkSomaCupomFiscal;
    QCheckBox* chkCalculaNFe;
    QCheckBox* chkSomenteResumo;
    QCheckBox* chkImprimirDescontoUnitario;
    QCheckBox* chkSemDesconto;
    QCheckBox* chkGeraDesconto;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QString TextoAuditoria(bool) const override { return QString(); }
    QWidget* FocoDepois(bool, bool) override;
    bool GeraRelatorio(bool imprimir) override;

private:
    bool lmc_ = false;
    bool ecf_ = false;
    QString tabelaMedicao_, tabelaBomba_, tabelaAfericao_;
};

}  // namespace kvt::fuel
