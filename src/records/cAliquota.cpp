#include "records/cAliquota.h"

KVT_TABELA(cAliquota, "Aliquota", KVT_COLUNAS_cAliquota,
           .chave = {"Serie Ecf", "Codigo"}, .escopo = {"Serie Ecf"}, .colunaNome = "Nome",
           .indices = {{"id_aliquota_codigo", {"Codigo", "Aliquota Imposto"}}})
