#pragma once
// What the entry screens of these registers do after a move: the focus where the button protocol
// puts it, or the message of a move that found nothing.

#include "shell/tela_cadastro.h"

namespace kvt::receivables {

// `achou` the move's answer; `aberta` false while the screen opens (its first look at the last
// record is quiet); `semRegistros` the message of a first or last move that found nothing
// ("Não há registros nesta empresa."). Answers `achou`.
bool DepoisDoMovimento(kvt::shell::TelaCadastro& tela, kvt::shell::TelaCadastro::Movimento movimento, bool achou, bool aberta,
                       const QString& semRegistros);

}  // namespace kvt::receivables
