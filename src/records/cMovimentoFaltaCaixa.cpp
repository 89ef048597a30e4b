/*
 * Keeps the cash-desk rows of Movimento_Falta_Caixa and sums them. Insertion and change share one
 * numbering scope, given by turnoDoFuncionario, so Ordem runs separately for each company, date,
 * period, employee and type. The record's properties must hold the new values before either is
 * called. The public totals go through two private sums, one filtered by dates, shift and island,
 * the other by employee and dates; the public methods supply the type letter and, for the island
 * totals, whether only pista rows count.
 */
#include "records/cMovimentoFaltaCaixa.h"

KVT_TABELA(cMovimentoFaltaCaixa, "Movimento_Falta_Caixa", KVT_COLUNAS_cMovimentoFaltaCaixa,
           .chave = {"Empresa", "Data", "Periodo", "Codigo do Funcionario", "Tipo de Movimento", "Ordem"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario", "Data"}}})

namespace {

// The key of the table less "Ordem". If the key in KVT_TABELA changes, this list has to follow, or
// numbers would be taken over the wrong set of rows.
const QStringList& turnoDoFuncionario()
{
    static const QStringList escopo{QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Periodo"),
                                    QStringLiteral("Codigo do Funcionario"), QStringLiteral("Tipo de Movimento")};
    return escopo;
}

}  // namespace

bool cMovimentoFaltaCaixa::Incluir() { return incluirNumerado(Ordem, QStringLiteral("Ordem"), turnoDoFuncionario()); }

bool cMovimentoFaltaCaixa::Alterar(int pEmpresa, const QDate& pData, const QString& pPeriodo, int pFuncionario,
                                   const QString& pTipo, int pOrdem)
{
    // The properties hold the new key and the parameters the stored one. Text parts compare
    // exactly, so "1" and "1 " count as different keys.
    const bool mesmaChave = Empresa == pEmpresa && Data == pData && Periodo == pPeriodo &&
                            CodigoFuncionario == pFuncionario && TipoMovimento == pTipo;
    const kvt::db::Params antiga{pEmpresa, pData, pPeriodo, pFuncionario, pTipo, pOrdem};
    if (mesmaChave) {
        // The row stays in its scope and keeps its number, whatever Ordem held before: row 3 is
        // rewritten as row 3.
        Ordem = pOrdem;
        return alterarComChave(antiga);
    }
    // In another scope the old number may belong to a different row, so a new one is taken there.
    // The update still finds the row by its former key: moving row 3 to a shift whose next number
    // is 5 stores it as 5.
    return kvt::records::GravaComProximoNumero(
               conexao(), [&] { return ProximoNumero(QStringLiteral("Ordem"), turnoDoFuncionario()); },
               [&](int n) {
                   Ordem = n;
                   return alterarComChave(antiga);
               }) > 0;
}

bool cMovimentoFaltaCaixa::LocalizarChave(int pEmpresa, const QDate& pData, const QString& pPeriodo, int pFuncionario,
                                          const QString& pTipo, int pOrdem)
{
    if (LocalizarCodigo(pEmpresa, pData, pPeriodo, pFuncionario, pTipo, pOrdem)) return true;
    // Success here may mean a different row from the one asked for: with rows 1 and 2 stored, a
    // request for 4 finds 1. Callers that care must compare Ordem afterwards.
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND Periodo = ? AND [Codigo do Funcionario] = ?"
                                        " AND [Tipo de Movimento] = ?"),
                         {pEmpresa, pData, pPeriodo, pFuncionario, pTipo}, QStringLiteral("Ordem"));
}

kvt::Currency cMovimentoFaltaCaixa::totaliza(const QString& tipo, int pEmpresa, const QDate& pDataInicial,
                                             const QDate& pDataFinal, const QString& pPeriodo, int pNumeroIlha,
                                             bool soCaixaPista)
{
    const QString periodo = pPeriodo.trimmed();
    // Both dates are included, and COALESCE turns the NULL sum of no rows into zero.
    QString sql = QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Falta_Caixa WHERE Empresa = ?"
                                 " AND Data >= ? AND Data <= ? AND [Tipo de Movimento] = ?");
    kvt::db::Params params{pEmpresa, pDataInicial, pDataFinal, tipo};
    // Placeholders are positional, so each optional condition must append its value in the same
    // order as its text.
    if (periodo != QLatin1String("0")) {
        sql += QStringLiteral(" AND Periodo = ?");
        params.push_back(periodo);
    }
    if (pNumeroIlha != 0) {
        sql += QStringLiteral(" AND [Numero da Ilha] = ?");
        params.push_back(pNumeroIlha);
    }
    if (soCaixaPista) sql += QStringLiteral(" AND [Caixa da Pista] = 1");
    return conexao().ExecutaEscalar(sql, params).toCurrency();
}

kvt::Currency cMovimentoFaltaCaixa::TotalizaFalta(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                  const QString& pPeriodo, int pNumeroIlha)
{
    return totaliza(QStringLiteral("F"), pEmpresa, pDataInicial, pDataFinal, pPeriodo, pNumeroIlha, false);
}

kvt::Currency cMovimentoFaltaCaixa::TotalizaVale(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                 const QString& pPeriodo, int pNumeroIlha)
{
    // Here the pista condition applies, unlike in the employee's voucher total, so the two can
    // differ for the same dates.
    return totaliza(QStringLiteral("V"), pEmpresa, pDataInicial, pDataFinal, pPeriodo, pNumeroIlha, true);
}

kvt::Currency cMovimentoFaltaCaixa::totalizaFuncionario(const QString& tipo, int pEmpresa, int pFuncionario,
                                                        const QDate& pInicio, const QDate& pFim)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Falta_Caixa WHERE Empresa = ?"
                                       " AND [Codigo do Funcionario] = ? AND Data >= ? AND Data <= ?"
                                       " AND [Tipo de Movimento] = ?"),
                        {pEmpresa, pFuncionario, pInicio, pFim, tipo})
        .toCurrency();
}

kvt::Currency cMovimentoFaltaCaixa::TotalizaFaltaFuncionario(int pEmpresa, int pFuncionario, const QDate& pInicio,
                                                             const QDate& pFim)
{
    return totalizaFuncionario(QStringLiteral("F"), pEmpresa, pFuncionario, pInicio, pFim);
}

kvt::Currency cMovimentoFaltaCaixa::TotalizaValeFuncionario(int pEmpresa, int pFuncionario, const QDate& pInicio,
                                                            const QDate& pFim)
{
    return totalizaFuncionario(QStringLiteral("V"), pEmpresa, pFuncionario, pInicio, pFim);
}
