/*
 * Keeps and totals the fuel delivered without a sale, and rewrites its cost price. The statements
 * built here take their table name from Tabela(), so the same methods serve the cash table and its
 * LMC copy, whichever the object is set to. Three range totals share the private total() and
 * differ only in the expression summed. The single-fuel cost is picked out of the per-fuel map,
 * and the one-day price change is a range of one day. Copying between the two tables is left to
 * shared helpers.
 */
#include "records/cMovimentoAfericao.h"

#include "records/copia_tabela.h"
#include "records/custo_combustivel.h"

#include <limits>

// Transferencia is part of the key, so a calibration and a transfer of the same nozzle, date and
// period can exist side by side.
KVT_TABELA(cMovimentoAfericao, "Movimento_Afericao", KVT_COLUNAS_cMovimentoAfericao,
           .chave = {"Empresa", "Data", "Periodo", "Codigo da Bomba", "Transferencia"},
           .copias = {"Movimento_Afericao_LMC"})

using kvt::Currency;

namespace {

// Only the word "True", in upper or lower case, counts as a transfer; other text, such as "1" or
// an empty string, means a calibration or return.
bool flag(const QString& texto) { return texto.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0; }

}  // namespace

bool cMovimentoAfericao::Alterar(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba,
                                 const QString& pTransferencia)
{
    // These are the old key's values, in the order the key is declared, with the flag as 1 or 0.
    // The new key comes from the properties, so changing those moves the row.
    return alterarComChave({pEmpresa, pData, pPeriodo, pCodigoBomba, flag(pTransferencia) ? 1 : 0});
}

bool cMovimentoAfericao::Excluir(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba,
                                 const QString& pTransferencia)
{
    return excluir({pEmpresa, pData, pPeriodo, pCodigoBomba, flag(pTransferencia) ? 1 : 0});
}

Currency cMovimentoAfericao::TotalizaValor(int pEmpresa, const QDate& pData, int pPeriodo, bool pTransferencia)
{
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT SUM([Valor Total]) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data = ? AND Periodo = ? AND Transferencia = ?"),
        {pEmpresa, pData, pPeriodo, pTransferencia ? 1 : 0});
    // SUM over no rows is NULL, which is answered as zero.
    return f.isNull() ? Currency{} : f.toCurrency();
}

Currency cMovimentoAfericao::total(const QString& expressao, int pEmpresa, const QDate& pDataInicial,
                                   const QDate& pDataFinal, int pPeriodoInicial, int pPeriodoFinal,
                                   const QString& pTipoCombustivel, const QString& pOpcao)
{
    // The expression goes into the statement as text, so it must be SQL over this table's columns;
    // the other values are bound. Each condition added below must push its value at the same
    // moment, since the placeholders are matched by order.
    QString sql = QStringLiteral("SELECT SUM(") + expressao + QStringLiteral(") FROM [") + Tabela() +
                  QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?");
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal};
    // A blank fuel code adds no condition and so totals every fuel. Otherwise the code is compared
    // as passed, without trimming.
    if (!pTipoCombustivel.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND [Tipo de Combustivel] = ?");
        p.push_back(pTipoCombustivel);
    }
    // Case and outer blanks are ignored: " t " becomes "T" and selects Transferencia = 1, "A"
    // selects 0. Other text adds no condition, so both kinds are summed.
    const QString opcao = pOpcao.trimmed().toUpper();
    if (opcao == u"T" || opcao == u"A") {
        sql += QStringLiteral(" AND Transferencia = ?");
        p.push_back(opcao == u"T" ? 1 : 0);
    }
    const kvt::db::Field f = conexao().ExecutaEscalar(sql, p);
    return f.isNull() ? Currency{} : f.toCurrency();
}

QMap<QString, cMovimentoAfericao::TotaisCombustivel> cMovimentoAfericao::TotalizaPorCombustivel(
    int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial, int pPeriodoFinal,
    int pIlhaInicial, int pIlhaFinal)
{
    // Each row is valued at its own prices before summing: 10 litres at a cost of 5.00 and 20 at
    // 5.50 give 160.00, not a total at one average price. Valor Total is not used.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade), SUM(Quantidade * [Preco de Custo]),"
                       " SUM(Quantidade * [Preco de Venda]) FROM [") +
            Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                           " AND [Numero da Ilha] BETWEEN ? AND ? GROUP BY [Tipo de Combustivel]"),
        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pIlhaInicial, pIlhaFinal});
    QMap<QString, TotaisCombustivel> totais;
    // The column order of the SELECT must follow the member order of TotaisCombustivel, because
    // the struct is filled by position. A fuel without rows in the range gets no entry.
    for (int i = 0; i < rs.count(); ++i)
        totais.insert(rs.at(i, 0).toString(), {rs.at(i, 1).toCurrency(), rs.at(i, 2).toCurrency(), rs.at(i, 3).toCurrency()});
    return totais;
}

Currency cMovimentoAfericao::TotalizaQuantidade(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                int pPeriodoInicial, int pPeriodoFinal,
                                                const QString& pTipoCombustivel, const QString& pOpcao)
{
    return total(QStringLiteral("Quantidade"), pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal,
                 pTipoCombustivel, pOpcao);
}

Currency cMovimentoAfericao::TotalizaValorCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                      int pPeriodoInicial, int pPeriodoFinal,
                                                      const QString& pTipoCombustivel, const QString& pOpcao)
{
    return total(QStringLiteral("Quantidade * [Preco de Custo]"), pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial,
                 pPeriodoFinal, pTipoCombustivel, pOpcao);
}

Currency cMovimentoAfericao::TotalizaValorVendaCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                           const QDate& pDataFinal, int pPeriodoInicial,
                                                           int pPeriodoFinal, const QString& pTipoCombustivel,
                                                           const QString& pOpcao)
{
    return total(QStringLiteral("Quantidade * [Preco de Venda]"), pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial,
                 pPeriodoFinal, pTipoCombustivel, pOpcao);
}

bool cMovimentoAfericao::TransfereLmc(int pEmpresa, bool pSomenteVerifica)
{
    return kvt::records::TransfereNovas(*this, QStringLiteral("Data"), pEmpresa, pSomenteVerifica);
}

QDate cMovimentoAfericao::BuscaDataInicialLmc(int pEmpresa)
{
    return kvt::records::DataTransferencia(*this, QStringLiteral("Data"), pEmpresa);
}

bool cMovimentoAfericao::AlterarPrecoCusto(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel, Currency pPrecoCusto)
{
    // Both ends of the range are inclusive, so the same date twice covers exactly that day.
    return AlterarPrecoCustoPeriodo(pEmpresa, pData, pData, pTipoCombustivel, pPrecoCusto);
}

bool cMovimentoAfericao::AlterarPrecoCustoPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                  const QString& pTipoCombustivel, Currency pPrecoCusto)
{
    // Blanks are trimmed on both sides, so a code stored with padding is still found. Only the
    // cost price changes; Valor Total and the sale price stay.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE [") + Tabela() +
                                    QStringLiteral("] SET [Preco de Custo] = ? WHERE Empresa = ? AND Data >= ? AND Data <= ?"
                                                   " AND TRIM([Tipo de Combustivel]) = ?"),
                                {pPrecoCusto, pEmpresa, pDataInicial, pDataFinal, pTipoCombustivel.trimmed()}) >= 0;
}

QMap<QString, QMap<QDate, Currency>> cMovimentoAfericao::TotalizaPorDia(int pEmpresa, const QDate& pDataInicial,
                                                                        const QDate& pDataFinal)
{
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT TRIM([Tipo de Combustivel]), Data, SUM(Quantidade) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= 1 AND Periodo <= 9"
                           " GROUP BY TRIM([Tipo de Combustivel]), Data"),
        {pEmpresa, pDataInicial, pDataFinal});
    QMap<QString, QMap<QDate, Currency>> dias;
    // Grouping by the trimmed code merges padded and plain spellings, so each fuel and day comes
    // once and insert overwrites nothing. Days without rows are absent from the inner map rather
    // than zero.
    for (int i = 0; i < rs.count(); ++i) dias[rs.at(i, 0).toString()].insert(rs.at(i, 1).toDate(), rs.at(i, 2).toCurrency());
    return dias;
}

QMap<QString, Currency> cMovimentoAfericao::TotalizaCustoPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                                        const QDate& pDataFinal, int pPeriodoInicial,
                                                                        int pPeriodoFinal, int pIlhaInicial, int pIlhaFinal,
                                                                        const QString& pCondicao,
                                                                        const kvt::db::Params& pParams)
{
    return kvt::records::CustoPorCombustivel(conexao(), Tabela(), QStringLiteral("Quantidade"), pEmpresa, pDataInicial,
                                             pDataFinal, pPeriodoInicial, pPeriodoFinal, pIlhaInicial, pIlhaFinal, pCondicao,
                                             pParams);
}

Currency cMovimentoAfericao::TotalizaCustoCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                      int pPeriodoInicial, int pPeriodoFinal,
                                                      const QString& pTipoCombustivel, const QString& pCondicao,
                                                      const kvt::db::Params& pParams)
{
    // Islands from 0 to the largest int stand for all of them. The query totals every fuel and one
    // is picked, so a caller needing several fuels does better to call TotalizaCustoPorCombustivel
    // once. The map's keys are trimmed, hence the trim here; a fuel not in it gives a default
    // Currency.
    return TotalizaCustoPorCombustivel(pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, 0,
                                       std::numeric_limits<int>::max(), pCondicao, pParams)
        .value(pTipoCombustivel.trimmed());
}
