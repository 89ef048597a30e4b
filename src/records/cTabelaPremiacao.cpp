/*
 * Binds the sales premiums to table Tabela_Premiacao, one row per company and date.
 */
#include "records/cTabelaPremiacao.h"

KVT_TABELA(cTabelaPremiacao, "Tabela_Premiacao", KVT_COLUNAS_cTabelaPremiacao, .chave = {"Empresa", "Data"})
