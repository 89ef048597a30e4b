/*
 * Ties cParametro to its table, keyed by company and name, so companies can hold different values
 * under one name.
 */
#include "records/cParametro.h"

KVT_TABELA(cParametro, "Parametro", KVT_COLUNAS_cParametro,
           .chave = {"Empresa", "Nome"}, .colunaNome = "Nome")
