/*
 * Totals the amounts recorded for one cash shift, finds earlier shifts that have such amounts but
 * no history record, and works out which cash follows a given one. The single-source functions
 * each ask a record class for one total. The look-back instead loads a window of days with grouped
 * queries and walks the shifts in memory, matching history and sums through one text key. The
 * rules that give zero for certain kinds of cash stand in both places, so a change to one has to
 * be made in the other.
 */
#include "cash/historico_fontes.h"

#include "platform/format.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/kvt_variaveis_globais.h"

#include <QHash>
#include <QSet>
#include <tuple>

namespace kvt::cash {

using kvt::Currency;

Currency BuscaChequePreDatado(int empresa, const QDate& data, const QString& periodo, const QString& tipo)
{
    cMovimentoCheque c;
    return c.TotalizaValor(empresa, data, data, periodo, periodo, tipo, QStringLiteral("*"));
}

Currency BuscaChequeAvista(int empresa, const QDate& data, const QString& periodo, const QString& tipo)
{
    // Kind 3 answers zero without a query, the same rule the look-back applies to its cheque sums.
    if (tipo.trimmed() == QLatin1String("3")) return {};
    cMovimentoChequeAvista c;
    return c.TotalizaValor(empresa, data, periodo, tipo);
}

Currency BuscaNotasFirma(int empresa, const QDate& data, const QString& periodo, const QString& tipo)
{
    cMovimentoNotaAbastecimento n;
    return n.TotalizaTipoMovimento(empresa, data, periodo, tipo);
}

Currency BuscaCartaoCredito(int empresa, const QDate& data, const QString& periodo, const QString& tipo, int cartao)
{
    cMovimentoCartaoCredito c;
    return c.TotalizaTipoMovimento(empresa, data, periodo, tipo, cartao);
}

Currency BuscaAfericao(int empresa, const QDate& data, const QString& periodo, const QString& tipo, bool transferencia)
{
    // The query takes no kind, so without this test each kind of the same shift would be given the
    // same pump test amount.
    if (tipo.trimmed() != QLatin1String("1")) return {};
    cMovimentoAfericao a;
    return a.TotalizaValor(empresa, data, periodo.trimmed().toInt(), transferencia);
}

Currency BuscaDespesaCaixa(int empresa, const QDate& data, const QString& periodo, const QString& tipo)
{
    cMovimentoDespesaCaixa d;
    return d.TotalizaValor(empresa, data, periodo.trimmed().toInt(), tipo.trimmed().toInt());
}

namespace {

using Turno = std::tuple<QDate, int, int>;   // date, shift, kind of cash
using Somas = QHash<QString, Currency>;

// Shift 2, kind 1 of 5 March 2024 gives "2024-03-05|2|1|0". Stored rows and lookups must both
// build their keys here, with the same `extra`, or the lookup silently finds nothing.
QString chaveTurno(const QDate& d, int p, int t, int extra = 0)
{
    return d.toString(Qt::ISODate) + u'|' + QString::number(p) + u'|' + QString::number(t) + u'|' + QString::number(extra);
}

// One grouped query: the sums by date, shift, kind (and a fourth grouping column, or 0).
Somas somas(const QString& sql, const kvt::db::Params& params, bool comTipo = true, bool comExtra = false)
{
    Somas out;
    const auto rs = gConexao->AbreRecordset(sql, params);
    for (int r = 0; r < rs.count(); ++r) {
        const int tipo = comTipo ? rs.at(r, 2).toString().trimmed().toInt() : 1;
        const int extra = comExtra ? rs.at(r, 3).toInt() : 0;
        // Adds instead of assigning, because groups whose shift or kind differ only in surrounding
        // spaces become the same key after trimming. The sum is the last column, so its position
        // moves from 3 to 4 when there is an extra grouping column.
        out[chaveTurno(rs.at(r, 0).toDate(), rs.at(r, 1).toString().trimmed().toInt(), tipo, extra)] +=
            rs.at(r, comExtra ? 4 : 3).toCurrency();
    }
    return out;
}

}  // namespace

// Walks back from the given cash, which is not itself checked, and returns one text for each
// positive amount of a shift without history. An invalid date gives an empty list, and so does a
// history table with no rows at all, whatever the company.
QStringList AvisosPeriodoAnterior(int empresa, const QDate& data, int periodo, int tipo, int ilha)
{
    QStringList avisos;
    if (!data.isValid()) return avisos;
    const QDate inicio = data.addDays(-2);
    const kvt::db::Params janela{empresa, inicio, data};
    QSet<QString> historicos;
    {
        // Only the history is narrowed to the island; the sums below cover the whole company.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Data, Periodo, [Tipo do Movimento] FROM Movimento_Historico WHERE Empresa = ?"
                           " AND Data >= ? AND Data <= ? AND [Numero da Ilha] = ?"),
            {empresa, inicio, data, ilha});
        for (int r = 0; r < rs.count(); ++r)
            historicos.insert(chaveTurno(rs.at(r, 0).toDate(), rs.at(r, 1).toInt(), rs.at(r, 2).toInt()));
        // An empty history table warns of nothing.
        if (gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Movimento_Historico LIMIT 1) h"))
                .toInt() == 0)
            return avisos;
    }
    const Somas cheques = somas(QStringLiteral("SELECT [Data de Emissao], Periodo, [Tipo do Movimento], SUM(Valor) FROM Movimento_Cheque"
                                               " WHERE Empresa = ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?"
                                               " GROUP BY [Data de Emissao], Periodo, [Tipo do Movimento]"),
                                janela);
    const Somas avista = somas(QStringLiteral("SELECT [Data de Emissao], Periodo, [Tipo do Movimento], SUM(Valor) FROM Movimento_Cheque_Avista"
                                              " WHERE Empresa = ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?"
                                              " GROUP BY [Data de Emissao], Periodo, [Tipo do Movimento]"),
                               janela);
    const Somas notas = somas(QStringLiteral("SELECT [Data do Abastecimento], Periodo, [Tipo do Movimento], SUM([Valor Total])"
                                             " FROM Movimento_Nota_Abastecimento WHERE Empresa = ? AND [Data do Abastecimento] >= ?"
                                             " AND [Data do Abastecimento] <= ?"
                                             " GROUP BY [Data do Abastecimento], Periodo, [Tipo do Movimento]"),
                              janela);
    // The card code goes into the key as `extra`, so each card is looked up separately.
    const Somas cartoes = somas(QStringLiteral("SELECT [Data de Emissao], Periodo, [Tipo do Movimento], [Codigo do Cartao], SUM(Valor)"
                                               " FROM Movimento_Cartao_Credito WHERE Empresa = ? AND [Data de Emissao] >= ?"
                                               " AND [Data de Emissao] <= ?"
                                               " GROUP BY [Data de Emissao], Periodo, [Tipo do Movimento], [Codigo do Cartao]"),
                                janela, true, true);
    // Pump tests and transfers belong to the fuel cash: kind 1.
    const Somas afericoes = somas(QStringLiteral("SELECT Data, Periodo, 1, Transferencia, SUM([Valor Total]) FROM Movimento_Afericao"
                                                 " WHERE Empresa = ? AND Data >= ? AND Data <= ? GROUP BY Data, Periodo, Transferencia"),
                                  janela, true, true);
    QDate d = data;
    int p = periodo;
    int t = tipo;
    // The step back comes before the check, so the last slot examined lies on the day that ends
    // the loop. From the 10th, shift 1, kind 1, the walk goes to the 9th, shift 4, kind 3, down to
    // shift 1, kind 1, then checks the 8th, shift 4, kind 3, and stops. That is why the queries
    // start two days back.
    while (d != data.addDays(-2)) {
        if (t > 1) {
            --t;
        } else {
            if (p > 1) --p;
            else {
                // Each earlier day is entered at shift 4, kind 3, however many shifts are in use;
                // slots without movements have no sums and so give no warning.
                d = d.addDays(-1);
                p = 4;
            }
            t = 3;
        }
        if (historicos.contains(chaveTurno(d, p, t))) continue;
        const QString cabeca = QStringLiteral("Não existe histórico!\nData: ") + d.toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral("\nPeríodo: ") + QString::number(p);
        const QString comTipo = cabeca + QStringLiteral("\nTipo de Movimento: ") + QString::number(t) + u'\n';
        // A key missing from the sums yields a zero amount, so only amounts above zero produce a
        // text.
        auto aviso = [&](const QString& texto, const char* rotulo, Currency valor) {
            if (valor > Currency{})
                avisos << texto + QString::fromUtf8(rotulo) + Format(valor, QStringLiteral("###,###,##0.00"));
        };
        aviso(comTipo, "Total em cheque pré-datado: ", cheques.value(chaveTurno(d, p, t)));
        aviso(comTipo, "Total em cheque a vista: ", t == 3 ? Currency{} : avista.value(chaveTurno(d, p, t)));
        aviso(comTipo, "Total em nota abastecimento: ", notas.value(chaveTurno(d, p, t)));
        aviso(comTipo, "Total em cartão Amex/Sollo: ", cartoes.value(chaveTurno(d, p, t, 3)));
        aviso(comTipo, "Total em cartão Visa: ", cartoes.value(chaveTurno(d, p, t, 1)));
        aviso(comTipo, "Total em cartão Credicard/Dinners: ", cartoes.value(chaveTurno(d, p, t, 2)));
        aviso(comTipo, "Total em cartão Hipercheque: ", cartoes.value(chaveTurno(d, p, t, 4)));
        // Looked up at kind 1 only, otherwise the same amount would be repeated for kinds 2 and 3;
        // the heading therefore leaves the kind out. The last key part is the transfer column: 0
        // for tests, 1 for transfers.
        aviso(cabeca + u'\n', "Total em Aferição: ", t == 1 ? afericoes.value(chaveTurno(d, p, 1, 0)) : Currency{});
        aviso(cabeca + u'\n', "Total em Transferência: ", t == 1 ? afericoes.value(chaveTurno(d, p, 1, 1)) : Currency{});
    }
    return avisos;
}

ProximoHistorico ProximoCaixaHistorico(const QDate& data, int periodo, int tipo, int quantidadePeriodos)
{
    // After the fuel cash the oil cash of the same shift; after it (or the third cash) the next
    // shift's fuel cash.
    ProximoHistorico p{data, tipo == 1 ? periodo : periodo + 1, tipo == 1 ? 2 : 1};
    // With three shifts, shift 3 of kind 2 moves on to 4, which is past the limit, and becomes
    // shift 1, kind 1 of the next day.
    if (p.periodo > quantidadePeriodos) return {data.addDays(1), 1, 1};
    // Reached only when four or more shifts are in use: shift 4 is always given kind 2, so after
    // shift 3, kind 2 comes shift 4, kind 2, and with four shifts the next day follows.
    if (p.periodo == 4) p.tipo = 2;
    return p;
}

}  // namespace kvt::cash
