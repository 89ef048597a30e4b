#pragma once
// The one way a kind of posting is run again (Ctrl+P on the movement screens): each row of the
// run is read again at its turn, under its lock, inside a transaction of its own, and posted from
// what it holds then, never from what a walk or a list read before. A row another workstation
// deleted since the list was read is passed over and counted; a row whose posting fails is rolled
// back alone (its earlier entries stay) and counted, and the run goes on with the next.

#include "platform/db/conexao.h"
#include "records/registro.h"

#include <QStringList>
#include <type_traits>
#include <utility>

namespace kvt::records {

enum class Turno { Postado, Falhou, Ausente };

struct Reprocessamento {
    int processados = 0;
    int falhas = 0;
    int ausentes = 0;    // deleted on another workstation before their turn
    void conta(Turno t)
    {
        if (t == Turno::Postado) ++processados;
        else if (t == Turno::Ausente) ++ausentes;
        else ++falhas;
    }
};

// One turn: a transaction opened, `rele()` reads the rows the posting follows from under their
// lock (answering a Registro::Relido), `posta()` posts from them and answers true when all of it
// was done; committed then, else rolled back.
template <class Rele, class Posta>
Turno ReprocessaTurno(db::cConexao& con, Rele&& rele, Posta&& posta)
{
    db::Transacao t(con);
    if (!t.aberta()) return Turno::Falhou;
    switch (rele()) {
    case Registro::Relido::Ausente: return Turno::Ausente;
    case Registro::Relido::Falhou: return Turno::Falhou;
    case Registro::Relido::Lido: break;
    }
    if (!posta()) return Turno::Falhou;
    return t.Confirma() ? Turno::Postado : Turno::Falhou;
}

// One row's turn: a copy of `modelo` (its table and connection) holding the row's key, read again
// under its lock after `guarda()` (a table's write guard the posting needs, true when taken); a
// row that no longer passes `filtro(const R&)` (moved out of the run meanwhile) is passed over as gone.
template <class R, class Filtro, class Guarda, class Posta, class Depois>
void ReprocessaLinha(Reprocessamento& r, R&& linha, Filtro& filtro, Guarda& guarda, Posta& posta, Depois& depois)
{
    const Turno t = ReprocessaTurno(
        linha.conexao(),
        [&] {
            if (!guarda()) return Registro::Relido::Falhou;
            const Registro::Relido lido = linha.ReleParaAtualizar();
            if (lido == Registro::Relido::Lido && !filtro(static_cast<const std::decay_t<R>&>(linha)))
                return Registro::Relido::Ausente;
            return lido;
        },
        [&] { return posta(linha); });
    r.conta(t);
    depois(static_cast<const std::decay_t<R>&>(linha), t);
}

// The run over the rows of a walk in the record engine's order, from the row `walk` holds (the
// caller's LocalizarPrimeiro found it) to the end of its scope; the walk reads outside the turns,
// so rows another workstation adds or deletes meanwhile are seen as the moves see them. Only
// rows for which `filtro(const R&)` holds take a turn, each handed as stored to `posta(R&)`;
// `depois(const R&, Turno)` runs once the turn's transaction is over, to tell its messages (a row
// gone holds only its key).
template <class R, class Filtro, class Guarda, class Posta, class Depois>
Reprocessamento ReprocessaPercurso(R& walk, Filtro&& filtro, Guarda&& guarda, Posta&& posta, Depois&& depois)
{
    Reprocessamento r;
    do {
        if (filtro(static_cast<const R&>(walk))) ReprocessaLinha(r, R(walk), filtro, guarda, posta, depois);
    } while (walk.LocalizarProximo());
    return r;
}

// The run over the rows whose keys `chaves` lists, in its order (its columns named as the table's
// key columns), each row's turn as in the walk above.
template <class R, class Guarda, class Posta, class Depois>
Reprocessamento Reprocessa(const R& modelo, const db::Recordset& chaves, Guarda&& guarda, Posta&& posta,
                           Depois&& depois)
{
    Reprocessamento r;
    const QStringList nomes = chaves.fieldNames();
    const auto todas = [](const R&) { return true; };
    for (int i = 0; i < chaves.count(); ++i) {
        R linha = modelo;
        for (int c = 0; c < nomes.size(); ++c) linha.setValor(nomes[c], chaves.at(i, c));
        ReprocessaLinha(r, std::move(linha), todas, guarda, posta, depois);
    }
    return r;
}

template <class R, class Guarda, class Posta, class Depois>
Reprocessamento Reprocessa(const db::Recordset& chaves, Guarda&& guarda, Posta&& posta, Depois&& depois)
{
    return Reprocessa(R(), chaves, guarda, posta, depois);
}

template <class R, class Posta, class Depois>
Reprocessamento Reprocessa(const db::Recordset& chaves, Posta&& posta, Depois&& depois)
{
    return Reprocessa(R(), chaves, [] { return true; }, posta, depois);
}

}  // namespace kvt::records
