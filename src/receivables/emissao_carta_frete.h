#pragma once
// "Emissão da Carta Frete": the freight letters the company accepted over a period. Without a
// customer, the list of every letter with its customer; with one, a letter to the customer that
// lists its freight letters and asks for their payment to the company's bank account.

#include "receivables/relatorio_notas.h"
#include "records/cCliente.h"

class QComboBox;
class QLineEdit;

namespace kvt::receivables {

class EmissaoCartaFrete : public RelatorioNotas {
    Q_OBJECT
public:
    explicit EmissaoCartaFrete(QWidget* parent = nullptr);

    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;

public Q_SLOTS:
    void txt_cliente_LostFocus();
    void dtcboCliente_LostFocus();

protected:
    void PrimeiraAtivacao() override;
    bool GeraRelatorio(bool imprimir) override;

private:
    bool ImprimeRelacaoCartas(kvt::shell::RoteiroTexto& r);
    bool ImprimeCartaCliente(kvt::shell::RoteiroTexto& r, int cliente);

    cCliente cliente_;
};

}  // namespace kvt::receivables
