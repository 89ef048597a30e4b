/*
 * Binds the product code pairs to their table, keyed by the station's own code.
 */
#include "records/cTicketCarDePara.h"

KVT_TABELA(cTicketCarDePara, "TicketCarDePara", KVT_COLUNAS_cTicketCarDePara, .chave = {"Codigo AC"})
