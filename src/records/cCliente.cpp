/*
 * Maps the customer record to its table, keyed by code alone across companies.
 */
#include "records/cCliente.h"

KVT_TABELA(cCliente, "Cliente", KVT_COLUNAS_cCliente,
           .chave = {"Codigo"}, .colunaNome = "Razao Social",
           .indices = {{"id_razao_social", {"Razao Social"}},
                       {"id_empresa", {"Empresa", "Razao Social"}}})
