/*
 * Maps the kinds of cash composition line to their table.
 */
#include "records/cComposicaoCaixa.h"

KVT_TABELA(cComposicaoCaixa, "Composicao_Caixa", KVT_COLUNAS_cComposicaoCaixa, .chave = {"Codigo"}, .colunaNome = "Nome")
