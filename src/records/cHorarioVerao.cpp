#include "records/cHorarioVerao.h"

KVT_TABELA(cHorarioVerao, "HorarioVerao", KVT_COLUNAS_cHorarioVerao, .chave = {"Empresa", "Numero da Ecf"})
