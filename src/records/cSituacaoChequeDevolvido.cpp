/*
 * Binds the situations of returned cheques to their table, keyed by code and indexed by name.
 */
#include "records/cSituacaoChequeDevolvido.h"

KVT_TABELA(cSituacaoChequeDevolvido, "Situacao_Cheque_Devolvido", KVT_COLUNAS_cSituacaoChequeDevolvido,
           .chave = {"Codigo"}, .escopo = {}, .colunaNome = "Nome",
           .indices = {{"id_situacao_cheque_devolvido_nome", {"Nome"}}})
