/*
 * Maps the audit trail, keyed by its counter, with indexes for date and user.
 */
#include "records/cAuditoria.h"

KVT_TABELA(cAuditoria, "Auditoria", KVT_COLUNAS_cAuditoria,
           .chave = {"Codigo"},
           .indices = {{"id_data", {"Data", "Hora"}},
                       {"id_usuario", {"Codigo do Usuario", "Data"}}})
