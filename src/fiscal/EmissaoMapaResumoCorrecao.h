#pragma once
// "Emissão do Mapa Resumo do ECF (Correção)": the corrected Mapa Resumo of the current company for
// a range of dates, one line per day from MapaResumoCorrecao on the book's page frame, whose last
// three columns reconcile the day's sales: the ECF's product sales, the fuel sales less the
// discount the LMC book records for the day, and their sum.

#include "fiscal/mapa_resumo_folha.h"
#include "platform/db/recordset.h"
#include "records/cEmpresa.h"
#include "records/cMedicaoCombustivel.h"

#include <memory>

namespace kvt::fiscal {

class EmissaoMapaResumoCorrecao : public TelaEmissaoMapaResumo {
    Q_OBJECT
public:
    explicit EmissaoMapaResumoCorrecao(QWidget* parent = nullptr);
    ~EmissaoMapaResumoCorrecao() override;

    void ImprimeMapaResumo() override;

private:
    bool PreparaImpressao();
    void ImprimeCabecalho();
    void ImprimeMovimento();
    void ImprimeLinha();
    void ImprimeRodape();
    void liberaObjetos() override;

    struct Totais {
        kvt::Currency vendaBruta, cancelamentos, valorContabil, isentas, substituicao, icms17, produtoEcf,
            combustivelLmc, totalConciliado;
    };
    MargensMapaResumo margens_;
    double Y_ = 0;
    Totais totais_;
    std::unique_ptr<cEmpresa> empresa_;
    std::unique_ptr<cMedicaoCombustivel> medicao_;
    kvt::db::Recordset rs_;
};

}  // namespace kvt::fiscal
