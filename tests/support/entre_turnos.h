#pragma once
// Another workstation at work while a re-run goes: once the run's first turn has committed, at the
// run's next statement outside a transaction (its walk's next move), `acao` runs once, on the
// other workstation's own connection. A run over a list read whole before its turns has no
// statement between them: there `acao` runs once the list is read (`depoisDaLista`).

#include "platform/db/conexao.h"

#include <functional>

namespace kvt::test {

struct EntreTurnos {
    static inline std::function<void()> acao;
    static inline bool houveTurno = false;
    static inline bool feito = false;
    static inline bool depoisDaLista = false;
    static void sonda(bool emTransacao)
    {
        if (feito) return;
        if (depoisDaLista) houveTurno = true;
        if (emTransacao) {
            houveTurno = true;
            return;
        }
        if (!houveTurno) return;
        feito = true;
        acao();
    }
};

// Runs `corre` (the re-run) with `acao` done between its first and second turn; true when it was.
inline bool ComOutraEstacaoEntreTurnos(const std::function<void()>& acao, const std::function<void()>& corre,
                                       bool depoisDaLista = false)
{
    EntreTurnos::acao = acao;
    EntreTurnos::depoisDaLista = depoisDaLista;
    EntreTurnos::houveTurno = EntreTurnos::feito = false;
    kvt::db::cConexao::setStatementProbe(&EntreTurnos::sonda);
    corre();
    kvt::db::cConexao::setStatementProbe(nullptr);
    EntreTurnos::acao = nullptr;
    return EntreTurnos::feito;
}

}  // namespace kvt::test
