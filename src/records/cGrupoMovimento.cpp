#include "records/cGrupoMovimento.h"

KVT_TABELA(cGrupoMovimento, "GrupoMovimento", KVT_COLUNAS_cGrupoMovimento, .chave = {"Codigo do Grupo"})
