/*
 * Declares the table of freight letters with its key and index, and has the database add up their
 * value, so no row is loaded for a total.
 */
#include "records/cMovimentoCartaFrete.h"

KVT_TABELA(cMovimentoCartaFrete, "MovimentoCartaFrete", KVT_COLUNAS_cMovimentoCartaFrete,
           .chave = {"Empresa", "Data", "Numero"}, .indices = {{"id_carta_frete_cliente", {"Empresa", "Codigo do Cliente", "Data"}}})

kvt::Currency cMovimentoCartaFrete::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                  int pPeriodoInicial, int pPeriodoFinal, int pTipoMovimento)
{
    // The period range applies to each day: periods 2 to 3 over two days leave out period 1 of the
    // second day.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT SUM([Valor da Carta]) FROM MovimentoCartaFrete WHERE Empresa = ?"
                                       " AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                                       " AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoMovimento})
        .toCurrency();
}
