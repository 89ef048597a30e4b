#pragma once
// "Emissão das Notas de Abastecimento por Emissão": the fuelling notes the company issued over a
// range of dates and shifts, optionally of one cash type, note by note with their item lines,
// the net value after unit discounts, a total per note and the grand total.

#include "receivables/relatorio_notas.h"

class QCheckBox;
class QComboBox;

namespace kvt::receivables {

class lst_nota_cliente_emissao : public RelatorioNotas {
    Q_OBJECT
public:
    explicit lst_nota_cliente_emissao(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cbo_tipo_movimento;
    QCheckBox* chkOrdemAlfabetica;

protected:
    void PrimeiraAtivacao() override;
    bool ValidaProprios() override;
    bool GeraRelatorio(bool imprimir) override;

private:
    bool ImprimeNotasEmissao(kvt::shell::RoteiroTexto& r);
};

}  // namespace kvt::receivables
