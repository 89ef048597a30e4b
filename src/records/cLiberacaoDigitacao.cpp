#include "records/cLiberacaoDigitacao.h"

KVT_TABELA(cLiberacaoDigitacao, "LiberacaoDigitacao", KVT_COLUNAS_cLiberacaoDigitacao,
           .chave = {"Empresa", "Tipo do Movimento"})
