#include "records/cMovimentoFaltaCaixa.h"

KVT_TABELA(cMovimentoFaltaCaixa, "Movimento_Falta_Caixa", KVT_COLUNAS_cMovimentoFaltaCaixa,
           .chave = {"Empresa", "Data", "Periodo", "Codigo do Funcionario", "Tipo de Movimento", "Ordem"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario", "Data"}}})

kvt::Currency cMovimentoFaltaCaixa::totaliza(const QString& tipo, int pEmpresa, const QDate& pDataInicial,
                                             const QDate& pDataFinal, const QString& pPeriodo, int pNumeroIlha)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Falta_Caixa WHERE Empresa = ?"
                                       " AND Data >= ? AND Data <= ? AND Periodo = ? AND [Numero da Ilha] = ?"
                                       " AND [Tipo de Movimento] = ?"),
                        {pEmpresa, pDataInicial, pDataFinal, pPeriodo.trimmed(), pNumeroIlha, tipo})
        .toCurrency();
}

kvt::Currency cMovimentoFaltaCaixa::TotalizaFalta(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                  const QString& pPeriodo, int pNumeroIlha)
{
    return totaliza(QStringLiteral("F"), pEmpresa, pDataInicial, pDataFinal, pPeriodo, pNumeroIlha);
}

kvt::Currency cMovimentoFaltaCaixa::TotalizaVale(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                 const QString& pPeriodo, int pNumeroIlha)
{
    return totaliza(QStringLiteral("V"), pEmpresa, pDataInicial, pDataFinal, pPeriodo, pNumeroIlha);
}
