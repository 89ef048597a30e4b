/*
 * Ties cPortadorFinanceiro to its table, keyed by Codigo, and adds a lookup by Referencia, which
 * is outside that key.
 */
#include "records/cPortadorFinanceiro.h"

KVT_TABELA(cPortadorFinanceiro, "PortadorFinanceiro", KVT_COLUNAS_cPortadorFinanceiro,
           .chave = {"Codigo"}, .colunaNome = "Nome")

bool cPortadorFinanceiro::LocalizarReferencia(const QString& pReferencia)
{
    return localizarOnde(QStringLiteral("Referencia = ?"), {pReferencia});
}
