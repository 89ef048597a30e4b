#pragma once
// "Análise das Notas de Abastecimento": how the customers' credit moved over a period, in every
// company: each customer's notes issued (open and settled) and trade-bill payments received, with
// a running balance from the receivables' balance before the period, and the closing line of the
// previous balance, the period's entries and exits and the balance open today.

#include "receivables/relatorio_notas.h"

namespace kvt::receivables {

class EmissaoAnaliseNotaAbast : public RelatorioNotas {
    Q_OBJECT
public:
    explicit EmissaoAnaliseNotaAbast(QWidget* parent = nullptr);

protected:
    void PrimeiraAtivacao() override;
    bool GeraRelatorio(bool imprimir) override;

private:
    bool ImprimeAnalise(kvt::shell::RoteiroTexto& r);
};

}  // namespace kvt::receivables
