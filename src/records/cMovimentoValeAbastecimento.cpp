/*
 * Ties both voucher classes to their tables. Each is keyed by company and voucher number, with an
 * index for reading one shift's vouchers by company, date and shift.
 */
#include "records/cMovimentoValeAbastecimento.h"

KVT_TABELA(cMovimentoValeAbastecimentoEmitido, "Movimento_Vale_Abastecimento_Emitido",
           KVT_COLUNAS_cMovimentoValeAbastecimentoEmitido, .chave = {"Empresa", "Numero do Vale"},
           .indices = {{"id_vale_emitido_data", {"Empresa", "Data", "Periodo"}}})

KVT_TABELA(cMovimentoValeAbastecimentoRecebido, "Movimento_Vale_Abastecimento_Recebido",
           KVT_COLUNAS_cMovimentoValeAbastecimentoRecebido, .chave = {"Empresa", "Numero do Vale"},
           .indices = {{"id_vale_recebido_data", {"Empresa", "Data do Recebimento", "Periodo do Recebimento"}}})
