#include "records/cVendaTransferidaLubrificante.h"

KVT_TABELA(cVendaTransferidaLubrificante, "Venda_Transferida_Lubrificante", KVT_COLUNAS_cVendaTransferidaLubrificante,
           .chave = {"Empresa", "Data", "Periodo", "Origem", "Codigo do Tipo do SubEstoque", "Codigo do Funcionario", "Codigo do Produto"})
