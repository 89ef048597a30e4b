/*
 * Prints two grids, debits then credits, with one row per station and its cheques, cards, notes or
 * trade bills and cash over a range of dates and shifts. GeraRelatorio picks the stations and
 * hands their codes to a ResumoPostos, whose le() runs the queries and adds the amounts into two
 * maps keyed by station code. secaoResumoPostos then walks the station list, looks each code up in
 * one of the maps and draws a row through linhaResumoPostos, summing a grand total as it goes. The
 * maps are empty until le() has run, so the reading has to come before the drawing.
 */
#include "reports/emissao_resumo_movimentacao_postos.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cMovimentoCheque.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/event_wiring.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

// The columns of a line: CH. PRED., AMEX, CREDICARD, VISA, NOTA ABAST. (or DUPLICATA), CH.  VISTA,
// DINHEIRO; the card code 4 kept aside.
enum ColunaResumo { PreDatado, Amex, Credicard, Visa, NotaDuplicata, Vista, Dinheiro, Colunas };
// One station's row in one section. cartao4 stays outside `v`, so total() misses it until le()
// adds it to NotaDuplicata as its last step; from then on the amount is in both places and must
// not be added again.
struct LinhaResumo {
    std::array<Currency, Colunas> v{};
    Currency cartao4;
    Currency total() const
    {
        Currency t;
        for (const Currency& c : v) t += c;
        return t;
    }
};

// The card code's column (1 VISA, 2 CREDICARD, 3 AMEX); -1 for code 4 and any other.
int colunaCartao(int codigo) { return codigo == 1 ? Visa : codigo == 2 ? Credicard : codigo == 3 ? Amex : -1; }

// Rule, empty row and headings share one grid of 137 characters: a bar, 31 for the name, a bar,
// then eight columns of 12 with a bar after each (33 + 8 x 13 = 137). A change of width here must
// also be made in the empty row, the headings and the column numbers of linhaResumoPostos.
const QString kReguaResumoPostos = QStringLiteral(
    "+-------------------------------+------------+------------+------------+------------+------------+------------+------------+------------+");
const QString kVaziaResumoPostos = QStringLiteral(
    "|                               |            |            |            |            |            |            |            |            |");

// Gathers the figures of both sections. le() only ever adds to the maps, so it is meant to run
// once per object; a second call would double the amounts.
class ResumoPostos {
public:
    // `postos`: the codes of the stations listed; only their rows are read, each station through
    // its own range of an index by company and date.
    ResumoPostos(const QDate& inicial, const QDate& final, int periodoI, int periodoF, std::vector<int> postos)
        : inicial_(inicial), final_(final), pi_(QString::number(periodoI)), pf_(QString::number(periodoF)), periodoI_(periodoI),
          periodoF_(periodoF), postos_(std::move(postos))
    {
    }

    // Every figure of both sections for every listed station, each grouped by station.
    void le()
    {
        // With no stations the clause built by dosPostos would be "IN ()", which is not valid SQL;
        // both maps simply stay empty.
        if (postos_.empty()) return;
        const auto pre = cMovimentoCheque().TotalizaEmpresas(postos_, inicial_, final_, pi_, pf_, QStringLiteral("0"), QStringLiteral("P"));
        const auto vista = cMovimentoCheque().TotalizaEmpresas(postos_, inicial_, final_, pi_, pf_, QStringLiteral("0"), QStringLiteral("V"));
        // Cheques from this source weigh the same in debits and credits. The sections part later,
        // when the cleared cheques are added to the credits alone.
        for (auto it = pre.cbegin(); it != pre.cend(); ++it) {
            debitos_[it.key()].v[PreDatado] += it.value().valor;
            creditos_[it.key()].v[PreDatado] += it.value().valor;
        }
        for (auto it = vista.cbegin(); it != vista.cend(); ++it) {
            debitos_[it.key()].v[Vista] += it.value().valor;
            creditos_[it.key()].v[Vista] += it.value().valor;
        }
        // The at-sight cheques of the separate table, the pre-dated cheques cleared, the fuelling
        // notes and the trade bills falling due: one statement.
        const auto somas = SomasPorPosto({noTurno(QStringLiteral("Valor"), QStringLiteral("Movimento_Cheque_Avista"), QStringLiteral("[Data de Emissao]")),
                                          noTurno(QStringLiteral("Valor"), QStringLiteral("Baixa_Cheque"), QStringLiteral("[Data do Vencimento]")),
                                          noTurno(QStringLiteral("[Valor Total]"), QStringLiteral("Movimento_Nota_Abastecimento"),
                                                  QStringLiteral("[Data do Abastecimento]")),
                                          duplicatas()});
        // The results are taken by position, in the order of the list passed above: at-sight
        // cheques, cleared cheques, fuelling notes, trade bills. Reordering that list means
        // renumbering these loops.
        for (const auto& [empresa, v] : somas[0]) {
            debitos_[empresa].v[Vista] += v;
            creditos_[empresa].v[Vista] += v;
        }
        // Added on top of the pre-dated cheques already there: 500.00 from the cheque totals and
        // 200.00 cleared show as 500.00 in the debits and 700.00 in the credits.
        for (const auto& [empresa, v] : somas[1]) creditos_[empresa].v[PreDatado] += v;
        for (const auto& [empresa, v] : somas[2]) debitos_[empresa].v[NotaDuplicata] += v;
        for (const auto& [empresa, v] : somas[3]) creditos_[empresa].v[NotaDuplicata] += v;
        // The debit side of the cards takes gross sales by date of issue; the credit side further
        // down goes by due date and deducts the fee.
        kvt::db::Params p{inicial_, final_, pi_, pf_};
        QString sql = QStringLiteral("SELECT Empresa, [Codigo do Cartao], SUM(Valor) FROM Movimento_Cartao_Credito WHERE [Data de Emissao]"
                                     " BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?");
        const auto vendas = gConexao->AbreRecordset(sql + dosPostos(p) + QStringLiteral(" GROUP BY Empresa, [Codigo do Cartao]"), p);
        for (int i = 0; i < vendas.count(); ++i) {
            // Indexing the map creates an empty row for a station met for the first time, so the
            // sources can come in any order.
            LinhaResumo& l = debitos_[vendas.at(i, 0).toInt()];
            const int codigo = vendas.at(i, 1).toInt();
            if (codigo == 4) l.cartao4 += vendas.at(i, 2).toCurrency();
            else if (const int c = colunaCartao(codigo); c >= 0) l.v[size_t(c)] += vendas.at(i, 2).toCurrency();
        }
        // Receipts net of each card's fee, each sale rounded to the cent (sales of one amount
        // rounded once and counted).
        std::map<int, Currency> taxas;
        const auto cartoes = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, [Taxa de Administracao] FROM Cartao_Credito"));
        for (int i = 0; i < cartoes.count(); ++i) taxas[cartoes.at(i, 0).toInt()] = cartoes.at(i, 1).toCurrency();
        p = {inicial_, final_, pi_, pf_};
        sql = QStringLiteral("SELECT Empresa, [Codigo do Cartao], Valor, COUNT(*) FROM Movimento_Cartao_Credito WHERE [Data do Vencimento]"
                             " BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?");
        // Grouping by amount keeps the per-sale rounding without reading every sale. If the fee on
        // one sale of 10.00 comes to 0.25, three such sales add 9.75 x 3 = 29.25.
        const auto recebidos = gConexao->AbreRecordset(sql + dosPostos(p) + QStringLiteral(" GROUP BY Empresa, [Codigo do Cartao], Valor"), p);
        for (int i = 0; i < recebidos.count(); ++i) {
            const int codigo = recebidos.at(i, 1).toInt();
            const int c = colunaCartao(codigo);
            // Code 4 has no column of its own and is left out here, so cartao4 is filled in the
            // debits only.
            if (c < 0) continue;
            const Currency valor = recebidos.at(i, 2).toCurrency();
            const auto taxa = taxas.find(codigo);
            // A card code without a row in Cartao_Credito is worked out with an empty rate.
            const Currency liquido = valor - cMovimentoCartaoCredito::TaxaDoValor(valor, taxa == taxas.end() ? Currency() : taxa->second);
            creditos_[recebidos.at(i, 0).toInt()].v[size_t(c)] += liquido * Currency(recebidos.at(i, 3).toInt());
        }
        // Cash: the composition line named for it (the lowest code whose name holds "DINHEIRO",
        // without regard to case; code 1 when none), island 1 only.
        p = {inicial_, final_, periodoI_, periodoF_, QStringLiteral("%DINHEIRO%")};
        sql = QStringLiteral("SELECT Movimento_Composicao_Caixa.Empresa, SUM(Movimento_Composicao_Caixa.Valor) FROM Movimento_Composicao_Caixa"
                             " WHERE Movimento_Composicao_Caixa.Data BETWEEN ? AND ? AND Movimento_Composicao_Caixa.Periodo BETWEEN ? AND ?"
                             " AND Movimento_Composicao_Caixa.[Numero da Ilha] = 1 AND Movimento_Composicao_Caixa.[Tipo do Movimento] >= 1"
                             " AND Movimento_Composicao_Caixa.[Codigo da Composicao] = COALESCE((SELECT MIN(Codigo) FROM Composicao_Caixa"
                             " WHERE UPPER(Nome) LIKE ?), 1)");
        const auto dinheiro =
            gConexao->AbreRecordset(sql + dosPostos(p, QStringLiteral("Movimento_Composicao_Caixa.")) +
                                        QStringLiteral(" GROUP BY Movimento_Composicao_Caixa.Empresa"),
                                    p);
        // The same cash amount enters both sections.
        for (int i = 0; i < dinheiro.count(); ++i) {
            debitos_[dinheiro.at(i, 0).toInt()].v[Dinheiro] += dinheiro.at(i, 1).toCurrency();
            creditos_[dinheiro.at(i, 0).toInt()].v[Dinheiro] += dinheiro.at(i, 1).toCurrency();
        }
        // The card code 4 sales count with the notes.
        for (auto& [empresa, l] : debitos_) l.v[NotaDuplicata] += l.cartao4;
    }

    // A station for which no query returned a row has no entry, so readers must look it up with
    // find() and cope with its absence.
    const std::map<int, LinhaResumo>& debitos() const { return debitos_; }
    const std::map<int, LinhaResumo>& creditos() const { return creditos_; }

private:
    // " AND Empresa IN (?, ...)" of the listed stations, their codes bound after `p`.
    QString dosPostos(kvt::db::Params& p, const QString& tabela = QString()) const
    {
        // Text and values grow together: for stations 1 and 3 it returns " AND Empresa IN (?, ?)"
        // and appends 1 and 3 to `p`. The clause must therefore stand after every other question
        // mark of the statement, with the earlier values already in `p`.
        QString sql = QStringLiteral(" AND ") + tabela + QStringLiteral("Empresa IN (");
        for (size_t i = 0; i < postos_.size(); ++i) {
            sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            p.push_back(postos_[i]);
        }
        return sql + u')';
    }
    // The figure of `tabela` over the dates (by `data`) and shifts, by listed station.
    SomaPorPosto noTurno(const QString& figura, const QString& tabela, const QString& data) const
    {
        // `data` arrives with its brackets, ready for the SQL. The four values match the two
        // BETWEEN pairs, and the station codes follow them.
        SomaPorPosto s{figura, tabela, data + QStringLiteral(" BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"), {inicial_, final_, pi_, pf_}};
        s.condicoes += dosPostos(s.params);
        return s;
    }
    // The trade bills falling due in the dates, whatever their shift.
    SomaPorPosto duplicatas() const
    {
        SomaPorPosto s{QStringLiteral("[Valor do Vencimento]"), QStringLiteral("Duplicata_Receber"),
                       QStringLiteral("[Data do Vencimento] BETWEEN ? AND ?"), {inicial_, final_}};
        s.condicoes += dosPostos(s.params);
        return s;
    }

    QDate inicial_, final_;
    // The same shift bounds as periodoI_ and periodoF_, kept as text for the queries that bind
    // them that way.
    QString pi_, pf_;
    int periodoI_, periodoF_;
    std::vector<int> postos_;
    std::map<int, LinhaResumo> debitos_, creditos_;
};

// Draws one row and an empty one below it. A total of zero or less prints neither, so stations
// without movement take up no paper.
void linhaResumoPostos(kvt::shell::RoteiroTexto& r, const QString& nome, const LinhaResumo& l)
{
    const Currency total = l.total();
    if (total <= Currency()) return;
    LinhaModelo linha(kVaziaResumoPostos);
    linha.escreve(3, nome, 29);
    // Last character of each column, one before its bar: the first amount ends at 45 with the bar
    // at 46, and each next column is 13 further on. An amount such as 1,234,567.89 has 12
    // characters and exactly fills its column.
    static constexpr int fins[] = {45, 58, 71, 84, 97, 110, 123};
    static constexpr ColunaResumo ordem[] = {PreDatado, Amex, Credicard, Visa, NotaDuplicata, Vista, Dinheiro};
    for (size_t i = 0; i < std::size(ordem); ++i) linha.direita(fins[i], Format(l.v[ordem[i]], QStringLiteral("#,###,##0.00")));
    linha.direita(136, Format(total, QStringLiteral("#,###,##0.00")));
    // Bold is chosen by the leading "**" of the name, which is how the grand total row gets it,
    // and is switched off again before the empty row.
    const bool negrito = nome.startsWith(u"**");
    if (negrito) r.negrito(true);
    r.imprime(linha);
    if (negrito) r.negrito(false);
    r.imprime(kVaziaResumoPostos);
}

// Draws one whole section from one of the two maps. `coluna` is the only heading that differs
// between them and must be 13 characters long, its closing bar included, to keep the grid aligned.
void secaoResumoPostos(kvt::shell::RoteiroTexto& r, const QString& titulo, const QString& coluna, const std::vector<Posto>& postos,
                       const std::map<int, LinhaResumo>& figuras)
{
    // At 17 characters per inch the 137 columns take about 8.1 inches; at 10 they would need 13.7.
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    for (int i = 0; i < 4; ++i) r.imprime(QStringLiteral(" "));
    r.negrito(false);
    r.imprime(u'+' + QString(135, u'-') + u'+');
    r.imprime(LinhaModelo(u'|' + QString(135, u' ') + u'|').centro(2, 136, titulo));
    r.imprime(kReguaResumoPostos);
    r.imprime(QStringLiteral("| EMPRESA                       |  CH. PRED. |    AMEX    |  CREDICARD |    VISA    |") + coluna +
              QStringLiteral(" CH.  VISTA |  DINHEIRO  |    TOTAL   |"));
    r.imprime(kReguaResumoPostos);
    r.imprime(kVaziaResumoPostos);
    LinhaResumo total;
    for (const Posto& p : postos) {
        const auto it = figuras.find(p.codigo);
        const LinhaResumo l = it == figuras.end() ? LinhaResumo{} : it->second;
        // Summed before linhaResumoPostos decides whether the row is printed. cartao4 needs no sum
        // of its own, being already inside NotaDuplicata.
        for (size_t c = 0; c < l.v.size(); ++c) total.v[c] += l.v[c];
        linhaResumoPostos(r, p.nome, l);
    }
    r.imprime(kReguaResumoPostos);
    r.imprime(kVaziaResumoPostos);
    linhaResumoPostos(r, QStringLiteral("** Total Geral"), total);
    r.imprime(kReguaResumoPostos);
    // Goes back to the wider font after the grid; the next section sets the condensed one again
    // for itself.
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.imprime(QStringLiteral(" "));
}

}  // namespace

emissao_resumo_movimentacao_postos::emissao_resumo_movimentacao_postos(QWidget* parent)
    : RelatorioPostos(QStringLiteral("emissao_resumo_movimentacao_postos"), QStringLiteral("Emissão do Resumo da Movimentação dos Postos"),
                      true, parent)
{
    encadeia(cmd_imprimir);
    eventos()
        .gotFocus(cbo_periodo_i, [this] { kvt::shell::AbreLista(cbo_periodo_i); })
        .gotFocus(cbo_periodo_f, [this] { kvt::shell::AbreLista(cbo_periodo_f); });
}

bool emissao_resumo_movimentacao_postos::GeraRelatorio(bool imprimir)
{
    // The stations in code order up to the first one coded above 11.
    std::vector<Posto> postos = LePostos();
    // Everything from the first code above 11 onwards is dropped, so the cut relies on the
    // ascending order: 1, 5, 11, 12, 20 leaves 1, 5, 11. It is made before the codes are
    // collected, so queries, rows and grand total cover the same stations.
    if (const auto fora = std::find_if(postos.begin(), postos.end(), [](const Posto& p) { return p.codigo > 11; }); fora != postos.end())
        postos.erase(fora, postos.end());
    // The drawing function holds `postos` by reference, so it has to run before GeraRelatorio
    // returns.
    return EmiteRoteiro(imprimir, QStringLiteral("Análise do Resumo da Movimentação dos Postos"), [&](kvt::shell::RoteiroTexto& r) {
        std::vector<int> codigos;
        for (const Posto& p : postos) codigos.push_back(p.codigo);
        // Only the codes are moved into the reader; `postos` stays whole because both sections
        // need its names and its order.
        ResumoPostos resumo(dataInicial(), dataFinal(), periodoInicial(), periodoFinal(), std::move(codigos));
        resumo.le();
        // 137 is the width of the grid, so the heading spans the same columns.
        cabecalho(r, QStringLiteral("RESUMO DA MOVIMENTAÇÃO DOS POSTOS"), true, 137, true);
        secaoResumoPostos(r, QStringLiteral("D  É  B  I  T  O  S"), QStringLiteral(" NOTA ABAST.|"), postos, resumo.debitos());
        secaoResumoPostos(r, QStringLiteral("C  R  É  D  I  T  O  S"), QStringLiteral("  DUPLICATA |"), postos, resumo.creditos());
        return true;
    });
}

}  // namespace kvt::reports
