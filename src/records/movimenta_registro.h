#pragma once
// A row moved out of its table into another (settled, reversed, filed as discounted): one
// transaction that reads the stored row under lock first, then inserts the copy built from that
// stored row and deletes the original by its key. A row another workstation changed since the
// screen showed it is refused, never moved as either copy; one it moved or deleted meanwhile is
// not found.

#include "platform/db/conexao.h"
#include "records/registro.h"

#include <QString>

namespace kvt::records {

enum class Movimentacao { Feita, NaoEncontrado, Alterado, NaoIncluiu, NaoExcluiu };

// The system's words for a row changed at another workstation since it was shown.
inline QString TextoRegistroAlterado()
{
    return QStringLiteral("Este registro foi alterado em outra estação.\nOs dados foram recarregados: confira e repita a operação.");
}

// The system's words for a row deleted (or settled out of its table) at another workstation since
// it was shown.
inline QString TextoRegistroExcluido() { return QStringLiteral("Este registro foi excluído em outra estação."); }

// What a screen tells when Registro::ReleMostrado refused its change or deletion.
inline QString TextoReleitura(Releitura r)
{
    return r == Releitura::Alterado ? TextoRegistroAlterado() : TextoRegistroExcluido();
}

// Columns a routine sets on a row it found some time before (a password rewritten, the badge's
// place in the controller, a step of the daylight-saving change done): the row of the key `r`
// holds, read again under its lock in a transaction of its own (or a savepoint of the caller's),
// takes what `muda` sets and is written back, so whatever another workstation changed on its other
// columns since `r` was loaded stays. `muda` answers false to leave the row unwritten. `r` then
// holds the stored row, as stored when nothing was written. False when the row is gone, `muda`
// declined, or the write failed.
template <class R, class Muda>
bool AlteraGuardado(R& r, Muda&& muda)
{
    db::Transacao t(r.conexao());
    if (!t.aberta() || r.ReleParaAtualizar() != Registro::Relido::Lido) return false;
    const R guardado = r;
    if (muda(r) && static_cast<Registro&>(r).Alterar() && t.Confirma()) return true;
    r = guardado;
    return false;
}

// Inside a transaction: reads again, under lock, the row of the key `atual` holds (left with the
// stored values); Alterado when `mostrado` (the copy the screen showed, or null) differs from it.
template <class Origem>
Movimentacao RelerParaAtualizar(Origem& atual, const Origem* mostrado)
{
    if (!atual.LocalizarCodigoParaAtualizar()) return Movimentacao::NaoEncontrado;
    if (mostrado && !atual.MesmosValores(*mostrado)) return Movimentacao::Alterado;
    return Movimentacao::Feita;
}

// Moves the row of the key `chave` holds: `copia(stored row)` gives the row to insert. A
// transaction of its own, or a savepoint of the caller's, so a refusal leaves both tables as they
// were.
template <class Origem, class Copia>
Movimentacao MovimentaRegistro(const Origem& chave, const Origem* mostrado, Copia copia)
{
    db::cConexao& con = chave.conexao();
    db::Transacao t(con);
    if (!t.aberta()) return Movimentacao::NaoIncluiu;
    Origem atual = chave;
    const Movimentacao lida = RelerParaAtualizar(atual, mostrado);
    if (lida != Movimentacao::Feita) return lida;
    auto destino = copia(atual);
    if (!destino.Incluir()) return Movimentacao::NaoIncluiu;
    if (!atual.Excluir()) return Movimentacao::NaoExcluiu;
    return t.Confirma() ? Movimentacao::Feita : Movimentacao::NaoIncluiu;
}

}  // namespace kvt::records
