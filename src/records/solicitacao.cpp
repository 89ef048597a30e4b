/*
 * Retries a record's insert at once after each refusal, answering false when the tries run out.
 */
#include "records/solicitacao.h"

namespace kvt::records {

bool IncluiSolicitacao(Registro& r, const std::function<void(const QString&)>& recusada, int tentativas)
{
    for (int i = 0; i < tentativas; ++i) {
        if (r.Incluir()) return true;
        if (recusada) recusada(r.conexao().lastError());
    }
    return false;
}

}  // namespace kvt::records
