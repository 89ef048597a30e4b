/*
 * Finds a company's fiscal printer by workstation address, by serial number or as the first one
 * registered. Each search loads the row it finds into this record, and the address and serial
 * searches have an index each.
 */
#include "records/cEcf.h"

KVT_TABELA(cEcf, "Ecf", KVT_COLUNAS_cEcf,
           .chave = {"Empresa", "Numero da Ecf"},
           .indices = {{"id_ecf_ip", {"Empresa", "Endereco IP"}}, {"id_ecf_serie", {"Empresa", "Serie"}}})

bool cEcf::LocalizarIP(int pEmpresa, const QString& pEnderecoIP)
{
    // Blanks are trimmed from the value searched for, not from the stored column.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Endereco IP] = ?"), {pEmpresa, pEnderecoIP.trimmed()});
}

bool cEcf::LocalizarSerie(int pEmpresa, const QString& pSerie)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Serie = ?"), {pEmpresa, pSerie.trimmed()});
}

bool cEcf::LocalizarEmpresa(int pEmpresa)
{
    return localizarOnde(QStringLiteral("Empresa = ?"), {pEmpresa}, QStringLiteral("[Numero da Ecf]"));
}
