#include "records/cMovimentoDespesaCaixa.h"

KVT_TABELA(cMovimentoDespesaCaixa, "Movimento_Despesa_Caixa", KVT_COLUNAS_cMovimentoDespesaCaixa,
           .chave = {"Empresa", "Registro"},
           .indices = {{"id_despesa_caixa_turno", {"Empresa", "Data do Movimento", "Periodo", "Tipo do Movimento"}}})

kvt::Currency cMovimentoDespesaCaixa::TotalizaValor(int pEmpresa, const QDate& pDataMovimento, int pPeriodo,
                                                    int pTipoMovimento)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Despesa_Caixa WHERE Empresa = ?"
                                       " AND [Data do Movimento] = ? AND Periodo = ? AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataMovimento, pPeriodo, pTipoMovimento})
        .toCurrency();
}
