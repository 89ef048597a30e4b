#pragma once
// The last sections of the forecourt cash report: what the shifts took in besides sales and what
// they paid out. The fuelling notes (open and settled, with their net total), the cheques settled
// and the returned cheques settled, the cash expenses and the trade bills received. The totals of
// the bills and of the cheques settled also stand in the cash summary, so the three receipt
// readings run before any section prints; companies that leave the receipts out of the report
// (`OmiteRecebimentosCaixa`) get neither those totals nor their sections.

#include "platform/currency.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QString>
#include <functional>

namespace kvt::shell {
class RoteiroTexto;
}

namespace kvt::reports {

struct SelecaoRecebimentos {
    int empresa = 0;
    QDate inicial, final;
    int periodoI = 1, periodoF = 1, ilhaI = 1, ilhaF = 1;
    int tipoCaixa = 0;  // the number at the start of the cash-type entry; 0 every type
    // The sections kept to the shifts the employee opened (a range of days and one employee).
    bool listaFuncionario = false;
    int funcionario = 0;
    bool notas = false;     // "Imprime Notas de Abastecimento"
    bool despesas = false;  // "Imprime Despesas de Caixa"
    bool omite = false;     // OmiteRecebimentosCaixa
};

class RecebimentosCaixaPista {
public:
    // `linhas` is the report's line counter of the page; `novaPagina` writes the page header.
    RecebimentosCaixaPista(const SelecaoRecebimentos& s, kvt::shell::RoteiroTexto& r, int& linhas,
                           std::function<void()> novaPagina);

    // The three receipt readings (nothing when the company leaves them out).
    void leTotais();
    kvt::Currency duplicatasRecebidas() const { return duplicatas_; }
    kvt::Currency chequesBaixados() const { return cheques_; }
    kvt::Currency devolvidosBaixados() const { return devolvidos_; }

    // The sections, in the report's order: notes and cheques (the notes box), expenses (their box),
    // trade bills.
    void emite();

private:
    void linha(const QString& texto);
    void notas();
    void cheques(const kvt::db::Recordset& rs, const QString& rotuloTotal, kvt::Currency total);
    void despesas();
    void duplicatas();

    const SelecaoRecebimentos& s_;
    kvt::shell::RoteiroTexto& r_;
    int& linhas_;
    std::function<void()> novaPagina_;
    kvt::db::Recordset duplicatasRs_, chequesRs_, devolvidosRs_;
    kvt::Currency duplicatas_, cheques_, devolvidos_;
};

}  // namespace kvt::reports
