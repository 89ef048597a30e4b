/*
 * Binds the program's users to their table, keyed by code and indexed by name.
 */
#include "records/cUsuario.h"

KVT_TABELA(cUsuario, "Usuario", KVT_COLUNAS_cUsuario,
           .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Nome"}}})
