/*
 * Numbers, totals, settles and reopens card receivables through SQL on the record's connection.
 * Settlement, reversal and the period totals of one company take their WHERE clause from
 * selecaoPeriodo and add condicaoBaixado where open and settled rows must be told apart, so a
 * total shown first and the settlement after it select by the same rule. Fees are worked out here
 * by TaxaDoValor and not in SQL, because each is rounded to the cent before it is added.
 */
#include "records/cMovimentoCartaoCredito.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"

// The entry number is unique only within its company, day and shift. The two indexes match the two
// date columns selecaoPeriodo can choose from.
KVT_TABELA(cMovimentoCartaoCredito, "Movimento_Cartao_Credito", KVT_COLUNAS_cMovimentoCartaoCredito,
           .chave = {"Empresa", "Data de Emissao", "Periodo", "Numero do Lancamento"},
           .indices = {{"id_data_emissao", {"Empresa", "Data de Emissao", "Periodo"}},
                       {"id_data_vencimento2", {"Empresa", "Data do Vencimento", "Periodo"}}})

int cMovimentoCartaoCredito::BuscaProximoLancamento(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo)
{
    // An empty shift gives 0 + 1 = 1, and entries 1, 2 and 5 give 6: gaps are not filled. This
    // only reads, so the number is not held for the caller as it is in ReservaProximoLancamento.
    const auto f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX([Numero do Lancamento]), 0) + 1 FROM Movimento_Cartao_Credito"
                       " WHERE Empresa = ? AND [Data de Emissao] = ? AND Periodo = ?"),
        {pEmpresa, pDataEmissao, pPeriodo});
    // COALESCE leaves no NULL in a result, so a null field means the query gave no answer. The 0
    // returned then cannot be mistaken for the first number of a shift, which is 1.
    return f.isNull() ? 0 : f.toInt();
}

int cMovimentoCartaoCredito::ReservaProximoLancamento()
{
    // These are the key columns without the number itself: they bound the group in which it counts
    // up, the same group BuscaProximoLancamento searches.
    return ReservaProximoNumero(QStringLiteral("Numero do Lancamento"),
                                {QStringLiteral("Empresa"), QStringLiteral("Data de Emissao"), QStringLiteral("Periodo")});
}

kvt::Currency cMovimentoCartaoCredito::TotalizaTipoMovimento(int pEmpresa, const QDate& pDataEmissao,
                                                             const QString& pPeriodo, const QString& pTipoMovimento,
                                                             int pCodigoCartao)
{
    // Open and settled rows both count, as Baixado is not tested. Card 0 is compared like any
    // other code here, while in selecaoPeriodo it drops the card condition.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cartao_Credito WHERE Empresa = ?"
                                       " AND [Data de Emissao] = ? AND Periodo = ? AND [Tipo do Movimento] = ?"
                                       " AND [Codigo do Cartao] = ?"),
                        {pEmpresa, pDataEmissao, pPeriodo.trimmed(), pTipoMovimento.trimmed(), pCodigoCartao})
        .toCurrency();
}

namespace {

// The condition of a period's selection and its values, in that order.
struct Selecao {
    QString condicao;
    kvt::db::Params valores;
};

// The text starts with WHERE and is complete, so callers may append only further AND conditions,
// then GROUP BY or ORDER BY.
Selecao selecaoPeriodo(int empresa, bool porEmissao, const QDate& inicial, const QDate& final_, int cartao)
{
    Selecao s;
    s.condicao = porEmissao ? QStringLiteral(" WHERE Empresa = ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?")
                            : QStringLiteral(" WHERE Empresa = ? AND [Data do Vencimento] >= ? AND [Data do Vencimento] <= ?");
    // The values must stay in the order of the question marks: company, first day, last day, then
    // the card if there is one.
    s.valores = {empresa, inicial, final_};
    if (cartao != 0) {
        s.condicao += QStringLiteral(" AND [Codigo do Cartao] = ?");
        s.valores.push_back(cartao);
    }
    return s;
}

// Splits the rows in two with none left over: a NULL in Baixado counts as open through COALESCE,
// and NULL <> 0 is not true, so the settled side leaves it out.
QString condicaoBaixado(bool aberto)
{
    return aberto ? QStringLiteral(" AND COALESCE(Baixado, 0) = 0") : QStringLiteral(" AND Baixado <> 0");
}

}  // namespace

kvt::Currency cMovimentoCartaoCredito::TaxaDoValor(kvt::Currency valor, kvt::Currency percentual)
{
    // valor × percentual / 100 in cents, rounded once from the exact product.
    const int64_t centavos = kvt::roundScaled(kvt::Int128(valor.raw()) * percentual.raw(), 100000000,
                                              kvt::Rounding::HalfAwayFromZero);
    // Back from cents to ten-thousandths: 3 cents become raw 300, which is 0.03.
    return kvt::Currency::fromRaw(centavos * 100);
}

// Locks and adds up the open rows, marks them settled, checks that both steps met the same number
// of rows, then confirms. The early exits return a result whose ok is still false.
cMovimentoCartaoCredito::BaixaPeriodo cMovimentoCartaoCredito::BaixarPeriodo(
    int pEmpresa, int pUsuario, bool pPorEmissao, const QDate& pDataInicial, const QDate& pDataFinal, int pCodigoCartao,
    const QDate& pDataAntecipacao, kvt::Currency pTaxaAntecipacao)
{
    BaixaPeriodo b;
    const Selecao s = selecaoPeriodo(pEmpresa, pPorEmissao, pDataInicial, pDataFinal, pCodigoCartao);
    // The four SET values come first because their question marks stand before those of the WHERE
    // clause. Without a valid anticipation date the rate is stored as 0 too, even if the caller
    // passed one.
    kvt::db::Params p{kvt::clock::today(), pUsuario, pDataAntecipacao.isValid() ? pDataAntecipacao : QDate(),
                      pDataAntecipacao.isValid() ? pTaxaAntecipacao : kvt::Currency()};
    p.insert(p.end(), s.valores.begin(), s.valores.end());
    kvt::db::cConexao& con = conexao();
    kvt::db::Transacao t(con);
    if (!t.aberta()) return b;
    // The rows this settlement takes, held until it ends: what it tells is what it settled.
    const auto abertos = con.AbreParaAtualizar(
        QStringLiteral("SELECT Valor FROM Movimento_Cartao_Credito") + s.condicao + condicaoBaixado(true), s.valores);
    // A failed read must stop here: taken as zero rows, it would be confirmed and reported as a
    // successful settlement of nothing.
    if (abertos.failed()) return b;
    for (int r = 0; r < abertos.count(); ++r) b.total += abertos.at(r, 0).toCurrency();
    b.quantidade = abertos.count();
    // With no open rows the UPDATE is skipped and the settlement succeeds with quantity 0.
    // Otherwise the count must match: if 12 rows were read and the UPDATE reports 11 or an error,
    // a fresh result goes back, so the caller never gets the amount of a settlement that did not
    // happen.
    if (b.quantidade > 0 &&
        con.ExecutaSQL(QStringLiteral("UPDATE Movimento_Cartao_Credito SET Baixado = 1, [Data da Baixa] = ?,"
                                      " [Usuario da Baixa] = ?, [Data da Antecipacao] = ?, [Taxa de Antecipacao] = ?") +
                           s.condicao + condicaoBaixado(true),
                       p) != b.quantidade)
        return {};
    if (!t.Confirma()) return {};
    // Set only once the transaction is confirmed, as callers test the result through this flag.
    b.ok = true;
    return b;
}

bool cMovimentoCartaoCredito::EstornarPeriodo(int pEmpresa, bool pPorEmissao, const QDate& pDataInicial,
                                              const QDate& pDataFinal, int pCodigoCartao)
{
    const Selecao s = selecaoPeriodo(pEmpresa, pPorEmissao, pDataInicial, pDataFinal, pCodigoCartao);
    // One statement does the whole reversal. It selects by date and card, not by settlement, so
    // rows settled on different days or by different users are reopened together. Zero rows
    // reopened is still a success; only a negative count is a failure.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Cartao_Credito SET Baixado = 0, [Data da Baixa] = NULL,"
                                               " [Usuario da Baixa] = 0, [Data da Antecipacao] = NULL, [Taxa de Antecipacao] = 0") +
                                    s.condicao + condicaoBaixado(false),
                                s.valores) >= 0;
}

kvt::Currency cMovimentoCartaoCredito::TotalizaValorPeriodo(int pEmpresa, bool pPorEmissao, bool pAberto,
                                                            const QDate& pDataInicial, const QDate& pDataFinal,
                                                            int pCodigoCartao)
{
    const Selecao s = selecaoPeriodo(pEmpresa, pPorEmissao, pDataInicial, pDataFinal, pCodigoCartao);
    // With pAberto true this adds up the rows BaixarPeriodo would take for the same arguments, as
    // long as none changes in between.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cartao_Credito") + s.condicao +
                            condicaoBaixado(pAberto),
                        s.valores)
        .toCurrency();
}

std::map<int, kvt::Currency> cMovimentoCartaoCredito::TotalizaTaxaAdministracaoEmpresas(const QDate& pDataInicial,
                                                                                     const QDate& pDataFinal)
{
    // Sales of one amount and one rate have one fee: each pair is rounded once and counted.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Empresa, Valor, [Taxa de Administracao], COUNT(*) FROM Movimento_Cartao_Credito"
                       " WHERE [Data de Emissao] >= ? AND [Data de Emissao] <= ? GROUP BY Empresa, Valor, [Taxa de Administracao]"),
        {pDataInicial, pDataFinal});
    // A company gets its entry, starting from zero, with its first group; one without sales in the
    // range is absent from the map.
    std::map<int, kvt::Currency> total;
    for (int r = 0; r < rs.count(); ++r)
        total[rs.at(r, 0).toInt()] +=
            TaxaDoValor(rs.at(r, 1).toCurrency(), rs.at(r, 2).toCurrency()) * kvt::Currency(rs.at(r, 3).toInt());
    return total;
}

kvt::Currency cMovimentoCartaoCredito::TotalizaTaxaAdministracao(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal)
{
    // The open and settled halves together cover every row issued in the range. The 0 stands for
    // all cards.
    return TotalizaTaxaPeriodo(pEmpresa, true, true, pDataInicial, pDataFinal, 0) +
           TotalizaTaxaPeriodo(pEmpresa, true, false, pDataInicial, pDataFinal, 0);
}

kvt::Currency cMovimentoCartaoCredito::TotalizaTaxaPeriodo(int pEmpresa, bool pPorEmissao, bool pAberto,
                                                           const QDate& pDataInicial, const QDate& pDataFinal,
                                                           int pCodigoCartao)
{
    // Rows of one amount and one percentage have one fee: each pair is rounded once and counted.
    const Selecao s = selecaoPeriodo(pEmpresa, pPorEmissao, pDataInicial, pDataFinal, pCodigoCartao);
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Valor, [Taxa de Administracao], COUNT(*) FROM Movimento_Cartao_Credito") + s.condicao +
            condicaoBaixado(pAberto) + QStringLiteral(" GROUP BY Valor, [Taxa de Administracao]"),
        s.valores);
    // Each rounded fee is multiplied by its number of rows. Three sales of 1.00 at 2.5 percent
    // give 3 × 0.03 = 0.09, while rounding once on their sum of 3.00 would give 0.08.
    kvt::Currency total;
    for (int r = 0; r < rs.count(); ++r)
        total += TaxaDoValor(rs.at(r, 0).toCurrency(), rs.at(r, 1).toCurrency()) * kvt::Currency(rs.at(r, 2).toInt());
    return total;
}

std::map<QDate, cMovimentoCartaoCredito::SomaCartao>
cMovimentoCartaoCredito::TotalizaDiasPeriodo(int pEmpresa, bool pPorEmissao, const QDate& pDataInicial,
                                             const QDate& pDataFinal, int pCodigoCartao)
{
    const Selecao s = selecaoPeriodo(pEmpresa, pPorEmissao, pDataInicial, pDataFinal, pCodigoCartao);
    // A column name cannot be bound as a value, so it is joined into the SQL; it is one of two
    // fixed texts and must be the column selecaoPeriodo filters by.
    const QString dia = pPorEmissao ? QStringLiteral("[Data de Emissao]") : QStringLiteral("[Data do Vencimento]");
    // In the index's order, each row's fee rounded on its own.
    const auto rs = conexao().AbreRecordset(QStringLiteral("SELECT ") + dia +
                                                QStringLiteral(", Valor, [Taxa de Administracao] FROM Movimento_Cartao_Credito") +
                                                s.condicao + QStringLiteral(" ORDER BY Empresa, ") + dia,
                                            s.valores);
    std::map<QDate, SomaCartao> dias;
    for (int r = 0; r < rs.count(); ++r) {
        // The first row of a day creates its entry with both sums at zero. Days without rows are
        // absent, so a caller listing a calendar has to fill them in.
        SomaCartao& d = dias[rs.at(r, 0).toDate()];
        const kvt::Currency v = rs.at(r, 1).toCurrency();
        d.valor += v;
        d.taxa += TaxaDoValor(v, rs.at(r, 2).toCurrency());
    }
    return dias;
}
