/*
 * Binds the collection cheques to their table; the account is part of the key.
 */
#include "records/cChequeCobranca.h"

KVT_TABELA(cChequeCobranca, "Cheque_Cobranca", KVT_COLUNAS_cChequeCobranca,
           .chave = {"Empresa", "Numero do Cheque", "Numero do Banco", "Numero da Agencia", "Numero da Conta"},
           .indices = {{"id_emitente", {"Empresa", "Emitente"}}})
