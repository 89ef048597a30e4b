/*
 * Maps the expense accounts to their table, keyed by code.
 */
#include "records/cConta.h"

KVT_TABELA(cConta, "Contas", KVT_COLUNAS_cConta, .chave = {"Codigo"}, .colunaNome = "Nome")
