/*
 * Binds the settled trade bills to their table, keyed by company and document number, and adds a
 * find by bill number.
 */
#include "records/cBaixaDuplicataReceber.h"

KVT_TABELA(cBaixaDuplicataReceber, "Baixa_Duplicata_Receber", KVT_COLUNAS_cBaixaDuplicataReceber,
           .chave = {"Empresa", "Numero do Documento"},
           .indices = {{"id_baixa_duplicata_pagamento", {"Empresa", "Data do Pagamento", "Periodo"}}})

bool cBaixaDuplicataReceber::LocalizarNumeroDuplicata(int pEmpresa, const QString& pNumeroDuplicata)
{
    // No order is given, so among bills sharing a number the row found is unspecified.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Numero da Duplicata] = ?"), {pEmpresa, pNumeroDuplicata});
}
