/*
 * Walks through a customer's price rules: each call asks for a product code above the last one
 * found, starting from 0.
 */
#include "records/cMovimentoDescontoPersonalizado.h"

KVT_TABELA(cMovimentoDescontoPersonalizado, "Movimento_Desconto_Personalizado",
           KVT_COLUNAS_cMovimentoDescontoPersonalizado, .chave = {"Codigo do Cliente", "Codigo do Produto"})

bool cMovimentoDescontoPersonalizado::LocalizarProximoProduto(int cliente, int produto)
{
    return localizarOnde(QStringLiteral("[Codigo do Cliente] = ? AND [Codigo do Produto] > ?"), {cliente, produto});
}
