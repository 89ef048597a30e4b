#pragma once
// "Emissão do Mapa Resumo do ECF": the Mapa Resumo book of the current company for a range of
// dates, one line per day and ECF on ruled landscape sheets of 31 lines with the header repeated,
// a totals line for the range and the footer box with two observation lines.

#include "fiscal/mapa_resumo_folha.h"
#include "platform/db/recordset.h"
#include "records/cEmpresa.h"

#include <array>
#include <memory>

namespace kvt::fiscal {

class emissao_mapa_resumo : public TelaEmissaoMapaResumo {
    Q_OBJECT
public:
    explicit emissao_mapa_resumo(QWidget* parent = nullptr);
    ~emissao_mapa_resumo() override;

    std::array<QLineEdit*, 2> txtObservacao{};   // "txtObservacao_0", "txtObservacao_1"

    void ImprimeMapaResumo() override;
    // Lines per sheet before the header is drawn again.
    static constexpr int kLinhasPorFolha = 31;

private:
    bool PreparaImpressao();
    void ImprimeCabecalho();
    void ImprimeMovimento();
    void ImprimeLinha();
    void ImprimeRodape();
    void liberaObjetos() override;

    struct Totais {
        kvt::Currency vendaBruta, descontosCancelamentos, valorContabil, isentas, naoIncidencia,
            substituicao, icms12, icms17, impostoDebitado;
    };
    MargensMapaResumo margens_;
    double Y_ = 0;
    Totais totais_;
    std::unique_ptr<cEmpresa> empresa_;
    kvt::db::Recordset rs_;
};

}  // namespace kvt::fiscal
