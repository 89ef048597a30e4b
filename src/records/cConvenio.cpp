/*
 * Binds the agreements to their table, keyed by code alone and indexed by name.
 */
#include "records/cConvenio.h"

KVT_TABELA(cConvenio, "Convenio", KVT_COLUNAS_cConvenio, .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_convenio_nome", {"Nome"}}})
