#include "records/cLimiteCreditoCliente.h"

KVT_TABELA(cLimiteCreditoCliente, "Limite_Credito_Cliente", KVT_COLUNAS_cLimiteCreditoCliente,
           .chave = {"Codigo do Cliente"})
