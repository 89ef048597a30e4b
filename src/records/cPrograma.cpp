#include "records/cPrograma.h"

KVT_TABELA(cPrograma, "Programa", KVT_COLUNAS_cPrograma,
           .chave = {"Codigo"},
           .indices = {{"id_tipo_nome", {"Tipo", "Nome para Menu"}},
                       {"id_nome_interno", {"Nome Interno"}}})

// The catalogue may list a caption or a program name more than once; the lowest code wins, so
// the answer does not depend on the engine's row order.
bool cPrograma::LocalizarTipoNome(const QString& tipo, const QString& nomeParaMenu)
{
    return localizarOnde(QStringLiteral("Tipo = ? AND [Nome para Menu] = ?"), {tipo, nomeParaMenu},
                         QStringLiteral("Codigo"));
}

bool cPrograma::LocalizarNomeInterno(const QString& nomeInterno)
{
    return localizarOnde(QStringLiteral("[Nome Interno] = ?"), {nomeInterno}, QStringLiteral("Codigo"));
}
