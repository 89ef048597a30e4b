/*
 * Keeps a running quantity and total for one key: an UPDATE adds to the stored row, Incluir
 * creates it when none matched, and a DELETE clears it once both amounts reach zero. The key
 * members must be filled before the call.
 */
#include "records/cVendaTransferidaLubrificante.h"

#include "platform/db/conexao.h"

KVT_TABELA(cVendaTransferidaLubrificante, "Venda_Transferida_Lubrificante", KVT_COLUNAS_cVendaTransferidaLubrificante,
           .chave = {"Empresa", "Data", "Periodo", "Origem", "Codigo do Tipo do SubEstoque", "Codigo do Funcionario", "Codigo do Produto"})

bool cVendaTransferidaLubrificante::Acumula(kvt::Currency pQuantidade, kvt::Currency pValorTotal)
{
    static const QString chave = QStringLiteral(
        " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND Origem = ? AND [Codigo do Tipo do SubEstoque] = ?"
        " AND [Codigo do Funcionario] = ? AND [Codigo do Produto] = ?");
    const kvt::db::Params k{Empresa, Data, Periodo, Origem, SubEstoque, CodigoFuncionario, CodigoProduto};
    kvt::db::Params p{pQuantidade, pValorTotal};
    // The two increments fill the SET placeholders, so they must precede the seven key values of
    // the WHERE.
    p.insert(p.end(), k.begin(), k.end());
    const int n = conexao().ExecutaSQL(QStringLiteral("UPDATE Venda_Transferida_Lubrificante SET Quantidade ="
                                                      " ROUND(COALESCE(Quantidade, 0) + ?, 4), [Valor Total] ="
                                                      " ROUND(COALESCE([Valor Total], 0) + ?, 4)") +
                                           chave,
                                       p);
    if (n < 0) return false;
    if (n == 0) {
        Quantidade = pQuantidade;
        ValorTotal = pValorTotal;
        return Incluir();
    }
    // Runs after every successful update: a row holding 5 and 20.00 that receives -5 and -20.00 is
    // deleted, while one with a total left stays. Deleting nothing still counts as success.
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Venda_Transferida_Lubrificante") + chave +
                                    QStringLiteral(" AND Quantidade = 0 AND [Valor Total] = 0"),
                                k) >= 0;
}
