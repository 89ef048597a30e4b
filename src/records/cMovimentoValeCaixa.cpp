/*
 * Maps the cash desk vouchers to their table and lists those of one shift, island and kind of cash
 * together with the employee's name.
 */
#include "records/cMovimentoValeCaixa.h"

KVT_TABELA(cMovimentoValeCaixa, "Movimento_Vale_Caixa", KVT_COLUNAS_cMovimentoValeCaixa,
           .chave = {"Empresa", "Data", "Periodo", "Numero da Ilha", "Tipo do Movimento", "Numero do Documento"})

kvt::db::Recordset cMovimentoValeCaixa::ValesDoCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha,
                                                    int pTipoMovimento)
{
    // The left join keeps vouchers whose employee is not registered, with a null name. Employees
    // are matched by company and code together. The document number is text, so "10" sorts before
    // "9".
    return conexao().AbreRecordset(
        QStringLiteral("SELECT v.Data, v.Periodo, v.[Numero da Ilha], v.[Tipo do Movimento], v.[Codigo do Funcionario],"
                       " f.Nome, v.[Tipo do Vale], v.[Tipo do Documento], v.[Numero do Documento], v.Valor, v.Observacao"
                       " FROM Movimento_Vale_Caixa v LEFT JOIN Funcionario f ON f.Empresa = v.Empresa"
                       " AND f.Codigo = v.[Codigo do Funcionario]"
                       " WHERE v.Empresa = ? AND v.Data = ? AND v.Periodo = ? AND v.[Numero da Ilha] = ?"
                       " AND v.[Tipo do Movimento] = ? ORDER BY v.[Numero do Documento]"),
        {pEmpresa, pData, pPeriodo, pIlha, pTipoMovimento});
}
