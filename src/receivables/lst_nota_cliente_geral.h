#pragma once
// "Emissão das Notas de Abastecimento/Duplicata": the open fuelling notes of each customer of a
// group over the period, with the age of the customer's oldest note, then the trade bills due in
// the period with their standing against the emission date and the totals of the overdue, due
// today and future ones.

#include "receivables/relatorio_notas.h"

class QCheckBox;
class QComboBox;

namespace kvt::receivables {

class lst_nota_cliente_geral : public RelatorioNotas {
    Q_OBJECT
public:
    explicit lst_nota_cliente_geral(QWidget* parent = nullptr);

    QCheckBox* chkUnificaEmpresa;
    QComboBox* cboGrupoCliente;

protected:
    void PrimeiraAtivacao() override;
    bool GeraRelatorio(bool imprimir) override;

private:
    void SugerePeriodo();
    bool ImprimeNotasDuplicatas(kvt::shell::RoteiroTexto& r);
};

}  // namespace kvt::receivables
