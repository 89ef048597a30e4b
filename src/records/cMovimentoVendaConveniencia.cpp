#include "records/cMovimentoVendaConveniencia.h"

KVT_TABELA(cMovimentoVendaConveniencia, "Movimento_Venda_Conveniencia", KVT_COLUNAS_cMovimentoVendaConveniencia,
           .chave = {"Empresa", "Numero do Cupom", "Data", "Ilha", "Origem da Venda", "Ordem"},
           .indices = {{"id_venda_conveniencia_data", {"Empresa", "Data", "Periodo"}}})

bool cMovimentoVendaConveniencia::CancelarCupom(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                                const QString& pOrigem)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Cupom Cancelado] = 1 WHERE Empresa = ?"
                              " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?"),
               {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem}) > 0;
}

bool cMovimentoVendaConveniencia::CancelarItem(int pEmpresa, int pNumeroCupom, const QDate& pData, int pIlha,
                                               const QString& pOrigem, int pOrdem)
{
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Venda_Conveniencia SET [Item Cancelado] = 1 WHERE Empresa = ?"
                              " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ? AND Ordem = ?"),
               {pEmpresa, pNumeroCupom, pData, pIlha, pOrigem, pOrdem}) > 0;
}
