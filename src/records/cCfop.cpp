#include "records/cCfop.h"

KVT_TABELA(cCfop, "Cfop", KVT_COLUNAS_cCfop, .chave = {"Codigo"}, .escopo = {}, .colunaNome = "Descricao")
