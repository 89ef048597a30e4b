/*
 * Binds the bank register to its table, keyed by code alone, without company scope.
 */
#include "records/cBancos.h"

KVT_TABELA(cBancos, "Bancos", KVT_COLUNAS_cBancos,
           .chave = {"Codigo"}, .escopo = {}, .colunaNome = "Nome",
           .indices = {{"id_bancos_nome", {"Nome"}}})
