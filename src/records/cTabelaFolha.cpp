/*
 * Binds the payroll parameters to table Tabela_Folha, one row per month.
 */
#include "records/cTabelaFolha.h"

KVT_TABELA(cTabelaFolha, "Tabela_Folha", KVT_COLUNAS_cTabelaFolha, .chave = {"Mes Ano"})
