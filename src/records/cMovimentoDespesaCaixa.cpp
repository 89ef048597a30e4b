/*
 * Totals a shift's cash expenses, finds a supplier's latest one and manages the expense numbers.
 * Expenses, payables and settlements draw on one numbering per company, so both number methods
 * query all three tables. A proposed number is not reserved, and RegistroEmUso tells whether a row
 * already holds it.
 */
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

bool cMovimentoDespesaCaixa::LocalizarUltimoFornecedor(int pEmpresa, int pFornecedor)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo do Fornecedor] = ?"), {pEmpresa, pFornecedor},
                         QStringLiteral("[Data do Movimento] DESC, Registro DESC"));
}

int cMovimentoDespesaCaixa::BuscaProximoRegistro(int pEmpresa)
{
    // With highest numbers 7, 12 and 9 in the three tables the result is 13; a company without
    // rows gets 1.
    const auto f = conexao().ExecutaEscalar(QStringLiteral(R"(SELECT COALESCE(MAX(Registro), 0) + 1
  FROM (SELECT Registro FROM Movimento_Despesa_Caixa WHERE Empresa = ?
        UNION ALL
        SELECT Registro FROM Contas_Pagar WHERE Empresa = ?
        UNION ALL
        SELECT Registro FROM Baixa_Pagar WHERE Empresa = ?) registros)"),
                                            {pEmpresa, pEmpresa, pEmpresa});
    // The COALESCE rules out NULL from a query that ran, so 0 means that no value came back.
    return f.isNull() ? 0 : f.toInt();
}

int cMovimentoDespesaCaixa::RegistroEmUso(int pEmpresa, int pRegistro)
{
    const auto rs = conexao().AbreRecordset(QStringLiteral(R"(SELECT 1 FROM Movimento_Despesa_Caixa WHERE Empresa = ? AND Registro = ?
UNION ALL
SELECT 2 FROM Contas_Pagar WHERE Empresa = ? AND Registro = ?
UNION ALL
SELECT 3 FROM Baixa_Pagar WHERE Empresa = ? AND Registro = ?)"),
                                            {pEmpresa, pRegistro, pEmpresa, pRegistro, pEmpresa, pRegistro});
    // Tested before the loop, as a failed query would otherwise pass for a free number.
    if (rs.failed()) return -1;
    int menor = 0;
    for (int r = 0; r < rs.count(); ++r) {
        const int t = rs.at(r, 0).toInt();
        // UNION ALL promises no row order, so the lowest table code is kept: rows 3 and 2 give 2.
        if (menor == 0 || t < menor) menor = t;
    }
    return menor;
}
