/*
 * Ties cOperacaoAuditoria to its table, keyed by Codigo, with Nome as name column.
 */
#include "records/cOperacaoAuditoria.h"

KVT_TABELA(cOperacaoAuditoria, "Operacao_Auditoria", KVT_COLUNAS_cOperacaoAuditoria,
           .chave = {"Codigo"}, .colunaNome = "Nome")
