#pragma once
// "Emissão da Análise de Vendas dos Funcionários": what each employee of every station sold of
// oils, filters and sundries over a range of dates and shifts, against the month's sales target,
// with the premium of the tier reached.

#include "stock/analise_saida.h"

class QCheckBox;

namespace kvt::stock {

class emissao_analise_vendas_funcionarios : public TelaAnaliseProdutos {
    Q_OBJECT
public:
    explicit emissao_analise_vendas_funcionarios(QWidget* parent = nullptr);

    QComboBox* cbo_tipo_movimento;
    QCheckBox* chkExclusivoPosto;
    QCheckBox* chkExclusivoLoja;

    // The highest station code the analysis visits ([ANALISE FUNCIONARIOS] "Ultima Empresa", 11).
    static int UltimaEmpresa();

protected:
    bool ValidaProprios() override;
    void PadroesProprios() override;
    QString TextoAguarde(bool) const override { return {}; }
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::stock
