#include "records/cProduto.h"

KVT_TABELA(cProduto, "Produto", KVT_COLUNAS_cProduto,
           .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Nome"}},
                       {"id_codigo_barra", {"Codigo de Barra"}},
                       {"id_grupo", {"Codigo do Grupo", "Codigo"}}})
