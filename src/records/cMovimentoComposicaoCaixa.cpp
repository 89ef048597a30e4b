/*
 * Checks for and deletes the whole cash composition of a shift, addressed by the key without its
 * last column, the composition code, so both methods cover all its lines together.
 */
#include "records/cMovimentoComposicaoCaixa.h"

KVT_TABELA(cMovimentoComposicaoCaixa, "Movimento_Composicao_Caixa", KVT_COLUNAS_cMovimentoComposicaoCaixa,
           .chave = {"Empresa", "Data", "Periodo", "Numero da Ilha", "Tipo do Movimento", "Codigo da Composicao"})

bool cMovimentoComposicaoCaixa::ExisteComposicao(int pEmpresa, const QDate& pData, int pNumeroIlha, int pPeriodo,
                                                 int pTipoMovimento)
{
    // The values follow the question marks, period before island, while the arguments come island
    // first. Both are int, so a swap would compile and look up another shift.
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COUNT(*) FROM Movimento_Composicao_Caixa WHERE Empresa = ? AND Data = ? AND Periodo = ?"
                       " AND [Numero da Ilha] = ? AND [Tipo do Movimento] = ?"),
        {pEmpresa, pData, pPeriodo, pNumeroIlha, pTipoMovimento});
    return f.toInt() > 0;
}

bool cMovimentoComposicaoCaixa::ExcluirComposicao(int pEmpresa, const QDate& pData, int pNumeroIlha, int pPeriodo,
                                                  int pTipoMovimento)
{
    // Deleting no rows still counts as success, so a shift without a composition gives true; only
    // a negative result gives false.
    return conexao().ExecutaSQL(
               QStringLiteral("DELETE FROM Movimento_Composicao_Caixa WHERE Empresa = ? AND Data = ? AND Periodo = ?"
                              " AND [Numero da Ilha] = ? AND [Tipo do Movimento] = ?"),
               {pEmpresa, pData, pPeriodo, pNumeroIlha, pTipoMovimento}) >= 0;
}
