/*
 * Reads the balances brought forward to a date, for one company and movement type, in a single
 * query that returns them by account code. An account with no earlier row is absent from the map.
 */
#include "records/cSaldoFinanceiro.h"

#include "platform/db/conexao.h"

KVT_TABELA(cSaldoFinanceiro, "SaldoFinanceiro", KVT_COLUNAS_cSaldoFinanceiro,
           .chave = {"Empresa", "Codigo da Conta", "Codigo do Tipo de Movimento", "Data"})

std::map<QString, kvt::Currency> cSaldoFinanceiro::BuscaSaldosAnteriores(int pEmpresa, int pTipoMovimento,
                                                                          const QDate& pData, bool* falhou)
{
    std::map<QString, kvt::Currency> saldos;
    // The inner query picks each account's own newest date before pData, so accounts last updated
    // on different days all appear.
    const auto rs = conexao().AbreRecordset(QStringLiteral(R"(SELECT s.[Codigo da Conta], s.Saldo FROM SaldoFinanceiro s
 WHERE s.Empresa = ? AND s.[Codigo do Tipo de Movimento] = ? AND s.Data < ?
 AND s.Data = (SELECT MAX(u.Data) FROM SaldoFinanceiro u WHERE u.Empresa = s.Empresa
  AND u.[Codigo da Conta] = s.[Codigo da Conta] AND u.[Codigo do Tipo de Movimento] = s.[Codigo do Tipo de Movimento]
  AND u.Data < ?))"),
                                            {pEmpresa, pTipoMovimento, pData, pData});
    // An empty map can mean no balances or a failed query; only this optional flag tells them
    // apart.
    if (falhou) *falhou = rs.failed();
    // Codes are trimmed, so look accounts up without surrounding blanks.
    for (int i = 0; i < rs.count(); ++i) saldos[rs.at(i, 0).toString().trimmed()] = rs.at(i, 1).toCurrency();
    return saldos;
}
