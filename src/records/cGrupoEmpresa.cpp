/*
 * Links companies to groups and walks a group's companies in ascending order.
 */
#include "records/cGrupoEmpresa.h"

KVT_TABELA(cGrupoEmpresa, "Grupo_Empresa", KVT_COLUNAS_cGrupoEmpresa, .chave = {"Codigo", "Empresa"},
           .indices = {{"id_grupo_empresa_empresa", {"Empresa"}}})

bool cGrupoEmpresa::LocalizarEmpresa(int pEmpresa)
{
    // A company in several groups gets the one with the lowest code.
    return localizarOnde(QStringLiteral("Empresa = ?"), {pEmpresa}, QStringLiteral("Codigo"));
}

bool cGrupoEmpresa::LocalizarPrimeiro(int pCodigo)
{
    return localizarOnde(QStringLiteral("Codigo = ?"), {pCodigo}, QStringLiteral("Empresa"));
}

bool cGrupoEmpresa::LocalizarProximo(int pCodigo)
{
    // Continues from the loaded `Empresa`, so LocalizarPrimeiro must come first: with companies 2
    // and 5, it goes from 2 to 5, then returns false.
    return localizarOnde(QStringLiteral("Codigo = ? AND Empresa > ?"), {pCodigo, Empresa}, QStringLiteral("Empresa"));
}

bool cGrupoEmpresa::LocalizarCodigo(int pCodigo, int pEmpresa)
{
    return localizarOnde(QStringLiteral("Codigo = ? AND Empresa = ?"), {pCodigo, pEmpresa});
}
