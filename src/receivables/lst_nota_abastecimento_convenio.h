#pragma once
// "Emissão das Notas de Abastecimento por Convênio": the fuelling notes of an agreement
// customer's members over a period, in every company, grouped by member with a total each, and
// the grand total in figures and in words under a courtesy close and the company's signature.

#include "receivables/relatorio_notas.h"
#include "records/cCliente.h"

class QComboBox;

namespace kvt::receivables {

class lst_nota_abastecimento_convenio : public RelatorioNotas {
    Q_OBJECT
public:
    explicit lst_nota_abastecimento_convenio(QWidget* parent = nullptr);

    QComboBox* dtcboCliente;
    QComboBox* cbo_cliente_conveniado;

public Q_SLOTS:
    void dtcboCliente_LostFocus();

protected:
    void PrimeiraAtivacao() override;
    bool ValidaProprios() override;
    bool GeraRelatorio(bool imprimir) override;

private:
    void CarregaConveniados();
    bool ImprimeNotasConvenio(kvt::shell::RoteiroTexto& r);

    cCliente cliente_;
};

}  // namespace kvt::receivables
