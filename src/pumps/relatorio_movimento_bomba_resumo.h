#pragma once
// The sections that close the page of the shift pump report: the summary by fuel with the
// margins and the cash difference, the pre-dated cheques, the trade bills received, the payables
// paid, the at-sight cheques and cash, the tank stock table and the posting boxes.

#include "pumps/relatorio_movimento_bomba.h"

namespace kvt::shell {
class RoteiroTexto;
}

namespace kvt::pumps {

class ResumoMovimentoBomba {
public:
    // `apuracao`: the run's gathering, whose delivery costs the summary prices again; `contabil`:
    // the logged-in user is the accountant's.
    ResumoMovimentoBomba(kvt::shell::RoteiroTexto& r, const FigurasMovimentoBomba& f, const SelecaoMovimentoBomba& s,
                         const TabelasMovimentoBomba& tabelas, ApuracaoMovimentoBomba& apuracao, bool contabil)
        : r_(r), f_(f), s_(s), tabelas_(tabelas), apuracao_(apuracao), contabil_(contabil)
    {
    }

    void Imprime();

private:
    void ImprimeResumoCombustiveis();
    void ImprimeLinhaResumo(const QString& rotulo, kvt::Currency litros, kvt::Currency valor, kvt::Currency margem,
                            const QString& codigo);
    void ImprimeChequesPreDatados();
    void ImprimeDuplicatasRecebidas();
    void ImprimeContasPagas();
    void ImprimeChequesVistaDinheiro();
    void ImprimeEstoqueCombustiveis();
    void ImprimeQuadroLancamentos();
    bool usuarioContabil() const { return contabil_; }

    kvt::shell::RoteiroTexto& r_;
    const FigurasMovimentoBomba& f_;
    const SelecaoMovimentoBomba& s_;
    const TabelasMovimentoBomba& tabelas_;
    ApuracaoMovimentoBomba& apuracao_;
    bool contabil_;
};

}  // namespace kvt::pumps
