/*
 * Binds the card register to its table, shared by all companies.
 */
#include "records/cCartaoCredito.h"

KVT_TABELA(cCartaoCredito, "Cartao_Credito", KVT_COLUNAS_cCartaoCredito, .chave = {"Codigo"}, .escopo = {},
           .colunaNome = "Nome")
