/*
 * Maps the cheque layouts to their table, several per company.
 */
#include "records/cConfiguracaoCheque.h"

KVT_TABELA(cConfiguracaoCheque, "Configuracao_Cheque", KVT_COLUNAS_cConfiguracaoCheque,
           .chave = {"Empresa", "Numero"})
