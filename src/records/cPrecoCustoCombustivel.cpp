/*
 * Stores the daily fuel cost rows, filling in the output cost on insert, and clears a range of
 * days for a company.
 */
#include "records/cPrecoCustoCombustivel.h"

KVT_TABELA(cPrecoCustoCombustivel, "Preco_Custo_Combustivel", KVT_COLUNAS_cPrecoCustoCombustivel,
           .chave = {"Empresa", "Tipo de Combustivel", "Data", "Periodo"},
           .indices = {{"id_preco_custo_data", {"Empresa", "Data"}}})

bool cPrecoCustoCombustivel::Incluir(const QString& pMetodo)
{
    // Checked first, so a refused name leaves both record and table unchanged.
    if (pMetodo != u"CustoReal" && pMetodo != u"CustoRealMedio") return false;
    CustoSaida = PrecoCusto;
    return Registro::Incluir();
}

bool cPrecoCustoCombustivel::ExcluirPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal)
{
    // Both end dates are included, and a range without rows still counts as success, since 0
    // passes the test.
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Preco_Custo_Combustivel WHERE Empresa = ? AND Data >= ? AND Data <= ?"),
                                {pEmpresa, pDataInicial, pDataFinal}) >= 0;
}
