#include "records/cLancamentoPadrao.h"

KVT_TABELA(cLancamentoPadrao, "LancamentoPadrao", KVT_COLUNAS_cLancamentoPadrao, .chave = {"Empresa", "Codigo"},
           .colunaNome = "Nome")
