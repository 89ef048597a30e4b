/*
 * Keys till closings by company, date and period.
 */
#include "records/cFechamentoCaixa.h"

KVT_TABELA(cFechamentoCaixa, "Fechamento_Caixa", KVT_COLUNAS_cFechamentoCaixa,
           .chave = {"Empresa", "Data", "Periodo"})
