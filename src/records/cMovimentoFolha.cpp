/*
 * Answers whether an employee has payroll lines in a month and loads those lines as records. Both
 * queries filter by company, month and employee, the leading part of an index, and leave the item
 * code open. The month is compared as text, so callers must pass it in the stored form.
 */
#include "records/cMovimentoFolha.h"

KVT_TABELA(cMovimentoFolha, "Movimento_Folha", KVT_COLUNAS_cMovimentoFolha,
           .chave = {"Empresa", "Mes Ano", "Codigo do Funcionario", "Codigo do Movimento"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario", "Mes Ano", "Codigo do Movimento"}},
                       {"id_movimento", {"Empresa", "Codigo do Movimento", "Mes Ano", "Codigo do Funcionario"}}})

bool cMovimentoFolha::ExisteMovimento(int pEmpresa, const QString& pMesAno, int pCodigoFuncionario)
{
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COUNT(*) FROM Movimento_Folha"
                       " WHERE Empresa = ? AND [Mes Ano] = ? AND [Codigo do Funcionario] = ?"),
        {pEmpresa, pMesAno, pCodigoFuncionario});
    return f.toInt() > 0;
}

std::vector<cMovimentoFolha> cMovimentoFolha::BuscaMovimentoFuncionario(int pEmpresa, const QString& pMesAno,
                                                                         int pCodigoFuncionario)
{
    // Selecting the record's own column list keeps the query in step with what carregar reads when
    // a column is added.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT ") + listaColunas() +
            QStringLiteral(" FROM Movimento_Folha WHERE Empresa = ? AND [Mes Ano] = ? AND [Codigo do Funcionario] = ?"
                           " ORDER BY [Codigo do Movimento]"),
        {pEmpresa, pMesAno, pCodigoFuncionario});
    std::vector<cMovimentoFolha> linhas;
    for (int i = 0; i < rs.count(); ++i) {
        // The recordset is const, so a copy is positioned on the row to be loaded.
        kvt::db::Recordset r = rs;
        r.setPosition(i);
        cMovimentoFolha l(&conexao());
        l.carregar(r);
        linhas.push_back(std::move(l));
    }
    return linhas;
}
