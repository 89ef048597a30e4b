#pragma once
// "Emissão das Notas de Abastecimento por Cliente (Matricial)": one credit customer's fuelling
// notes of a period as a dot-matrix script, open lines and optionally settled ones, narrowed to a
// group or a product, with the discount or surcharge, the amount to settle and the receipt the
// customer signs. A note from a fiscal coupon can show the paper number kept on its coupon line.

#include "receivables/relatorio_notas.h"
#include "records/cCliente.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvt::receivables {

class emissao_nota_cliente_matricial : public RelatorioNotas {
    Q_OBJECT
public:
    explicit emissao_nota_cliente_matricial(QWidget* parent = nullptr);

    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;
    QComboBox* cboGrupo;
    QComboBox* cboProduto;
    QCheckBox* chkUnificaEmpresa;
    QCheckBox* chkNotaConferida;
    QCheckBox* chkSomenteNotaBaixada;
    QCheckBox* chkNotaBaixada;
    QCheckBox* chkValorLiquido;
    QCheckBox* chkImprimirNumeroNota;

public Q_SLOTS:
    void txt_cliente_LostFocus();
    void dtcboCliente_LostFocus();

protected:
    void PrimeiraAtivacao() override;
    // The emission date, then the customer, then the dates, then the group and the product.
    bool ValidaCampos() override;
    bool ValidaProprios() override;
    // The run's audit row carries the statement's value, so the run writes it.
    bool AuditaRelatorio(bool) const override { return false; }
    bool GeraRelatorio(bool imprimir) override;

private:
    // Writes the script; `valor` the statement's total value.
    bool ImprimeRelatorio(kvt::shell::RoteiroTexto& r, kvt::Currency& valor);
    void Audita(bool imprimir, const kvt::Currency& valor);

    cCliente cliente_;
};

}  // namespace kvt::receivables
