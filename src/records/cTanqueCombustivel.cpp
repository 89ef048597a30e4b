/*
 * Binds the tank register to its table and answers, for one fuel of a company, the total capacity
 * and the first tank.
 */
#include "records/cTanqueCombustivel.h"
#include "platform/db/conexao.h"

KVT_TABELA(cTanqueCombustivel, "Tanque_Combustivel", KVT_COLUNAS_cTanqueCombustivel,
           .chave = {"Empresa", "Numero do Tanque"},
           .indices = {{"id_combustivel", {"Empresa", "Tipo de Combustivel", "Numero do Tanque"}}})

long cTanqueCombustivel::TotalizaCapacidade(int pEmpresa, const QString& pTipoCombustivel)
{
    // The fuel code is matched as given and trimmed, so a padded "G " also finds tanks stored as
    // "G". When both forms are equal, IN still counts a tank once.
    return long(conexao()
                    .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Capacidade), 0) FROM Tanque_Combustivel"
                                                   " WHERE Empresa = ? AND [Tipo de Combustivel] IN (?, ?)"),
                                    {pEmpresa, pTipoCombustivel, pTipoCombustivel.trimmed()})
                    .toInt64());
}

bool cTanqueCombustivel::LocalizarCombustivel(int pEmpresa, const QString& pTipoCombustivel)
{
    // Matches the code in the same two forms; the order by tank number decides which tank is
    // found.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Combustivel] IN (?, ?)"),
                         {pEmpresa, pTipoCombustivel, pTipoCombustivel.trimmed()}, QStringLiteral("[Numero do Tanque]"));
}
