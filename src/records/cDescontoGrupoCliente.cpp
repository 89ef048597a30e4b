/*
 * Binds the group discounts under group and product, and steps through a group's rules by product
 * code.
 */
#include "records/cDescontoGrupoCliente.h"

KVT_TABELA(cDescontoGrupoCliente, "Desconto_Grupo_Cliente", KVT_COLUNAS_cDescontoGrupoCliente,
           .chave = {"Codigo do Grupo de Cliente", "Codigo do Produto"})

bool cDescontoGrupoCliente::LocalizarProximoProduto(int grupo, int produto)
{
    // The strict comparison leaves out the product passed in, so handing back the code just found
    // moves on.
    return localizarOnde(QStringLiteral("[Codigo do Grupo de Cliente] = ? AND [Codigo do Produto] > ?"), {grupo, produto});
}
