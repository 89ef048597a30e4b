/*
 * Binds the adjustments table and finds a row by its full key, trimming only the fuel code passed
 * in.
 */
#include "records/cMovimentoAcertoVendaEcf.h"

KVT_TABELA(cMovimentoAcertoVendaEcf, "Movimento_Acerto_Venda_Ecf", KVT_COLUNAS_cMovimentoAcertoVendaEcf,
           .chave = {"Empresa", "Data", "Tipo de Combustivel"})

bool cMovimentoAcertoVendaEcf::LocalizarCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    return LocalizarCodigo(pEmpresa, pData, pTipoCombustivel.trimmed());
}
