/*
 * Finds, walks, deletes and totals the settlements of payables. The finds pass through achou,
 * which remembers the company of the row found, and the moves then combine that company with the
 * current Registro. A find must therefore come before any move.
 */
#include "records/cBaixaPagar.h"

KVT_TABELA(cBaixaPagar, "Baixa_Pagar", KVT_COLUNAS_cBaixaPagar,
           .chave = {"Empresa", "Registro"},
           .indices = {{"id_baixa_pagar_pagamento", {"Empresa", "Data_Pagamento"}},
                       {"id_baixa_pagar_data_pagamento", {"Data_Pagamento"}}})

bool cBaixaPagar::achou(bool ok)
{
    // A failed find keeps the earlier company, so reaching either end does not lose the walk.
    // Until a first success the company is 0.
    if (ok) empresaBusca_ = Empresa;
    return ok;
}

bool cBaixaPagar::LocalizarCodigo(int pEmpresa, int pRegistro)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Registro = ?"), {pEmpresa, pRegistro}));
}

bool cBaixaPagar::LocalizarPrimeiro()
{
    return achou(localizarOnde(QStringLiteral("Empresa = ?"), {empresaBusca_}, QStringLiteral("Registro")));
}

bool cBaixaPagar::LocalizarUltimo(int pEmpresa)
{
    return achou(localizarOnde(QStringLiteral("Empresa = ?"), {pEmpresa}, QStringLiteral("Registro DESC")));
}

bool cBaixaPagar::LocalizarProximo()
{
    // Comparing with > steps over gaps: with registers 3, 7 and 9, the move from 7 lands on 9.
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Registro > ?"), {empresaBusca_, Registro},
                               QStringLiteral("Registro")));
}

bool cBaixaPagar::LocalizarAnterior()
{
    // The descending order gives the nearest lower number: from 9 it finds 7, where ascending
    // order would give 3.
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Registro < ?"), {empresaBusca_, Registro},
                               QStringLiteral("Registro DESC")));
}

int cBaixaPagar::ExcluirRegistro(int pEmpresa, int pRegistro)
{
    // Deletes by the given key directly, so the loaded row and the remembered company stay
    // unchanged.
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Baixa_Pagar WHERE Empresa = ? AND Registro = ?"),
                                {pEmpresa, pRegistro});
}

kvt::Currency cBaixaPagar::TotalizaValor(int pEmpresa, const QDate& pInicio, const QDate& pFim, int pConta)
{
    QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(Valor_Pagamento), 0) FROM Baixa_Pagar WHERE Empresa = ? AND Data_Pagamento >= ? AND Data_Pagamento <= ?");
    kvt::db::Params p{pEmpresa, pInicio, pFim};
    if (pConta > 0) {
        sql += QStringLiteral(" AND Codigo_Conta = ?");
        p.push_back(pConta);
    }
    const auto f = conexao().ExecutaEscalar(sql, p);
    // A null result also counts as zero, so a zero total does not prove that the query ran.
    return f.isNull() ? kvt::Currency() : f.toCurrency();
}

bool cBaixaPagar::LocalizarUltimoFornecedor(int pEmpresa, int pFornecedor)
{
    // Sets the company for the moves as well, but they then walk all its suppliers, not just this
    // one.
    return achou(localizarOnde(QStringLiteral("Empresa = ? AND Codigo_Fornecedor = ?"), {pEmpresa, pFornecedor},
                               QStringLiteral("Data_Emissao DESC, Registro DESC")));
}
