/*
 * Binds the cash supplies to their table and totals them over ranges of dates, periods and
 * islands.
 */
#include "records/cSuprimentoCaixa.h"

KVT_TABELA(cSuprimentoCaixa, "Suprimento_Caixa", KVT_COLUNAS_cSuprimentoCaixa,
           .chave = {"Empresa", "Data", "Periodo", "Numero da Ilha", "Sequencia"})

kvt::Currency cSuprimentoCaixa::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                              int pPeriodoInicial, int pPeriodoFinal, int pIlhaInicial, int pIlhaFinal)
{
    // Each range includes both its ends and applies on its own: days 1 to 3 with periods 2 to 3
    // leave out period 1 on all three days, not just on the first.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Suprimento_Caixa WHERE Empresa = ? AND Data >= ?"
                                       " AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                                       " AND [Numero da Ilha] BETWEEN ? AND ?"),
                        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pIlhaInicial, pIlhaFinal})
        .toCurrency();
}
