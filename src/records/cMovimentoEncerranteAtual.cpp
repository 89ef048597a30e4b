/*
 * Finds and deletes a company's rows by day, although the key goes down to Periodo and Ordem.
 */
#include "records/cMovimentoEncerranteAtual.h"

KVT_TABELA(cMovimentoEncerranteAtual, "MovimentoEncerranteAtual", KVT_COLUNAS_cMovimentoEncerranteAtual,
           .chave = {"Empresa", "Data", "Periodo", "Ordem"})

bool cMovimentoEncerranteAtual::LocalizarCodigo(int pEmpresa, const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ?"), {pEmpresa, pData});
}

bool cMovimentoEncerranteAtual::LocalizarAnterior(int pEmpresa, const QDate& pData)
{
    // The nearest earlier day is found first, then loaded: with rows on the 3rd and the 5th,
    // asking for the 8th gives the 5th.
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT MAX(Data) FROM MovimentoEncerranteAtual WHERE Empresa = ? AND Data < ?"), {pEmpresa, pData});
    // MAX over no rows is NULL: there is no earlier day.
    if (f.isNull()) return false;
    return LocalizarCodigo(pEmpresa, f.toDate());
}

bool cMovimentoEncerranteAtual::LocalizarProximo(int pEmpresa, const QDate& pData)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND Data > ?"), {pEmpresa, pData});
}

bool cMovimentoEncerranteAtual::Excluir(int pEmpresa, const QDate& pData)
{
    // Removes all periods of the day at once.
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM MovimentoEncerranteAtual WHERE Empresa = ? AND Data = ?"),
                                {pEmpresa, pData}) > 0;
}
