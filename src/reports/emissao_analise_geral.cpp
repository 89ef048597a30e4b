/*
 * Prints a one-page-wide matrix of station figures, with seven station columns and a grand total
 * column. Cheques, cards, bills, notes and tank fuel are read by station code, product stock by
 * the list of active stations. The window reads its dates and stations, then hands a report script
 * to a single-use object that runs the queries while it prints. Each block of lines feeds a
 * running subtotal that is printed and cleared. A separate grand total adds the blocks up, is
 * printed once, then again with the accounts payable taken off.
 */
#include "reports/emissao_analise_geral.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoCheque.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

// Seven station columns and the total.
using ColunasGeral = std::array<Currency, 8>;
// The columns of the figures taken by station code: stations 1 to 7.
constexpr int kPostosPorCodigo = 7;

// The corner signs stand at columns 1, 24, 38 and so on to 137, the same positions as the bars
// that `linha` draws, so a change of width has to be made in both and in the title line.
const QString kReguaAnaliseGeral = QStringLiteral(
    "+----------------------+-------------+-------------+-------------+-------------+-------------+-------------+-------------+--------------+");

// One object serves one printing: `emite` adds into `total_` without clearing it first, so a
// second call on the same object would carry the first totals along. `carregaEmpresas` has to run
// before `emite`, because the product stock takes its columns from the list.
class AnaliseGeral {
public:
    AnaliseGeral(kvt::shell::RoteiroTexto& r, const QDate& emissao, const QDate& inicial, const QDate& final)
        : r_(r), emissao_(emissao), inicial_(inicial), final_(final)
    {
    }

    // The station list: the active stations in code order, eight at most, the others code 15.
    void carregaEmpresas(const std::vector<Posto>& postos)
    {
        // Slots left over keep 15. With stations 1, 2 (inactive) and 3 the list becomes 1, 3, 15,
        // 15 and so on, so an inactive station leaves no gap and the later ones move one column to
        // the left.
        lista_.fill(15);
        size_t k = 0;
        for (const Posto& p : postos) {
            if (p.inativo) continue;
            if (k == lista_.size()) break;
            lista_[k++] = p.codigo;
        }
    }

    // Columns 1 to 7 from a figure per station: by station code, or by the station list.
    static ColunasGeral porCodigo(const std::map<int, Currency>& m)
    {
        ColunasGeral c{};
        for (int k = 1; k <= kPostosPorCodigo; ++k) {
            // Column k sits at index k - 1, and index 7 gathers the seven as they are filled, so
            // the last column is the sum of the columns shown and not of every station in the map.
            c[size_t(k - 1)] = DoPosto(m, k);
            c[7] += c[size_t(k - 1)];
        }
        return c;
    }
    ColunasGeral porLista(const std::map<int, Currency>& m) const
    {
        ColunasGeral c{};
        // Stops at the seventh slot although the list holds eight, since index 7 of the row is its
        // total.
        for (size_t k = 0; k < 7; ++k) {
            c[k] = DoPosto(m, lista_[k]);
            c[7] += c[k];
        }
        return c;
    }

    // Prints the blocks in a fixed order, each one added to `subTotal_` before `subTotal` prints
    // and clears it. `abreviados` gives the column headings by position.
    void emite(const QStringList& abreviados)
    {
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.imprime(kReguaAnaliseGeral);
        LinhaModelo titulo(QStringLiteral("| HISTÓRICO            |             |             |             |             |             |"
                                          "             |             | TOTAL  GERAL |"));
        for (int k = 1; k <= 7 && k <= abreviados.size(); ++k) {
            const QString nome = abreviados[k - 1].trimmed();
            if (nome.isEmpty()) continue;
            // Centres the name in its 13 places, which start at 14 * k + 11. For the first column
            // that is 25, and a six-letter name gets (13 - 6 + 1) / 2 = 4 more and starts at 29.
            titulo.escreve(14 * k + 11 + (13 - int(nome.size()) + 1) / 2, nome, 13);
        }
        r_.imprime(titulo);
        r_.imprime(kReguaAnaliseGeral);

        const ColunasGeral pre = porCodigo(preDatados());
        // The day before today, whatever issue date was typed. A bill due yesterday therefore
        // counts as overdue and one due today as still to fall due.
        const QDate referencia = kvt::clock::today().addDays(-1);
        const auto somas = SomasPorPosto(movimentos(referencia));
        // The indexes into `somas` follow the order in which `movimentos` lists its five figures;
        // a figure inserted there shifts them all.
        const ColunasGeral devolvidos = porCodigo(somas[0]), cartoes = porCodigo(somas[1]);
        linha(QStringLiteral("CH.PRÉ-DATADO"), pre);
        linha(QStringLiteral("CH.DEVOLVIDO"), devolvidos);
        linha(QStringLiteral("CARTÕES DE CRÉDITO"), cartoes);
        // The returned cheques have a line of their own but enter neither this subtotal nor the
        // grand total.
        soma(subTotal_, pre);
        soma(subTotal_, cartoes);
        subTotal();
        const ColunasGeral vencidos = porCodigo(somas[2]), aVencer = porCodigo(somas[3]);
        linha(QStringLiteral("MOV.TITULOS VENCIDOS"), vencidos);
        linha(QStringLiteral("MOV.TITULOS A VENCER"), aVencer);
        soma(subTotal_, vencidos);
        soma(subTotal_, aVencer);
        subTotal();
        const ColunasGeral notas = porCodigo(somas[4]);
        linha(QStringLiteral("NOTAS"), notas);
        soma(subTotal_, notas);
        subTotal();
        ColunasGeral produtos{};
        estoqueProdutos(produtos);
        subTotal();
        ColunasGeral combustiveis{};
        estoqueCombustiveis(combustiveis);
        subTotal();
        // The rows are kept until here because `subTotal` has already cleared the running sums.
        // The pointers spare a copy of each row.
        for (const ColunasGeral* c : std::initializer_list<const ColunasGeral*>{&pre, &cartoes, &vencidos, &aVencer, &notas, &produtos, &combustiveis})
            soma(total_, *c);
        totalGeral();
        r_.imprime(kReguaAnaliseGeral);
        const ColunasGeral pagar = porCodigo(cContasPagar().TotalizaValorEmpresas(inicial_, final_));
        linha(QStringLiteral("CONTAS À PAGAR"), pagar);
        soma(subTotal_, pagar);
        subTotal();
        // `pagar` carries its own sum at index 7, so the total column stays equal to its stations.
        // With 1,000.00 in a column and 300.00 payable, the first grand total shows 1,000.00 and
        // the second 700.00.
        for (size_t i = 0; i < total_.size(); ++i) total_[i] -= pagar[i];
        totalGeral();
        r_.imprime(QStringLiteral("+--- Varneto Rezivezode. ------------+-------------+-------------+-------------+-------------+-------------+"
                                  "-------------+--------------+"));
        // Puts the font back to 10 cpi after the condensed one that the 137-column lines use.
        r_.fonte(QStringLiteral("Draft 10cpi"));
        r_.imprime(QStringLiteral(" "));
    }

private:
    // Covers index 7 as well, so a sum of rows keeps a correct total column without adding across
    // again.
    static void soma(ColunasGeral& a, const ColunasGeral& b)
    {
        for (size_t i = 0; i < a.size(); ++i) a[i] += b[i];
    }
    // The stations of columns 1 to 7 (by code), whose figures alone the page shows: the totals read
    // their rows only, each station through its own range of an index by company and date.
    static std::vector<int> postosPorCodigo()
    {
        std::vector<int> postos;
        for (int k = 1; k <= kPostosPorCodigo; ++k) postos.push_back(k);
        return postos;
    }
    // "Empresa IN (?, ...)" of those stations, their codes bound after `p`.
    static QString dosPostos(kvt::db::Params& p)
    {
        // Appends the codes to `p` in the order of the question marks, so the call has to come at
        // the point where the clause stands among the statement's parameters. The comma test
        // relies on the first code being 1.
        QString sql = QStringLiteral("Empresa IN (");
        for (int k : postosPorCodigo()) {
            sql += k == 1 ? QStringLiteral("?") : QStringLiteral(", ?");
            p.push_back(k);
        }
        return sql + u')';
    }
    std::map<int, Currency> preDatados() const
    {
        std::map<int, Currency> m;
        const auto t = cMovimentoCheque().TotalizaEmpresas(postosPorCodigo(), inicial_, final_, QStringLiteral("1"), QStringLiteral("9"),
                                                           QStringLiteral("0"), QStringLiteral("P"));
        for (auto it = t.cbegin(); it != t.cend(); ++it) m[it.key()] = it.value().valor;
        return m;
    }
    // The returned cheques, the open card amounts by due date (every card), the bills issued in
    // the range overdue at the reference date and those still to fall due, and the fuelling notes:
    // their figures by station in one statement.
    std::vector<SomaPorPosto> movimentos(const QDate& referencia) const
    {
        // The placeholders are bound by position: the seven station codes, the two dates of the
        // range, then whatever `depois` holds. For the overdue bills that makes ten values, the
        // reference date last. The conditions are built before the dates are pushed for that
        // reason.
        const auto total = [this](const QString& figura, const QString& tabela, const QString& condicoes, kvt::db::Params depois) {
            SomaPorPosto s{figura, tabela, QString(), {}};
            s.condicoes = dosPostos(s.params) + condicoes;
            s.params.push_back(inicial_);
            s.params.push_back(final_);
            s.params.insert(s.params.end(), depois.begin(), depois.end());
            return s;
        };
        // The two bill figures split at the same date with <= and >, so a bill with a due date
        // falls in exactly one of them.
        return {total(QStringLiteral("Valor"), QStringLiteral("Movimento_Cheque_Devolvido"), QStringLiteral(" AND [Data de Emissao] BETWEEN ? AND ?"),
                     {}),
                total(QStringLiteral("Valor"), QStringLiteral("Movimento_Cartao_Credito"),
                     QStringLiteral(" AND [Data do Vencimento] BETWEEN ? AND ? AND COALESCE(Baixado, 0) = 0"), {}),
                total(QStringLiteral("[Valor do Vencimento]"), QStringLiteral("Duplicata_Receber"),
                     QStringLiteral(" AND [Data de Emissao] BETWEEN ? AND ? AND [Data do Vencimento] <= ?"), {referencia}),
                total(QStringLiteral("[Valor do Vencimento]"), QStringLiteral("Duplicata_Receber"),
                     QStringLiteral(" AND [Data de Emissao] BETWEEN ? AND ? AND [Data do Vencimento] > ?"), {referencia}),
                total(QStringLiteral("[Valor Total]"), QStringLiteral("Movimento_Nota_Abastecimento"),
                     QStringLiteral(" AND [Data do Abastecimento] BETWEEN ? AND ?"), {})};
    }

    // The products in stock at cost, one line per product group (but the fuels' group 4), in the
    // station list's columns.
    void estoqueProdutos(ColunasGeral& todos)
    {
        const auto grupos = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Grupo WHERE Codigo <> 4 ORDER BY Nome, Codigo"));
        // Neither the date range nor the issue date limits this reading: it values the quantities
        // the stock table holds at the time of printing. Rows with zero or negative quantity are
        // left out, so they don't reduce a group's value.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Estoque.Empresa, Produto.[Codigo do Grupo], SUM(Estoque.Quantidade * Produto.[Preco de Custo])"
                           " FROM Estoque LEFT JOIN Produto ON Produto.Codigo = Estoque.[Codigo do Produto2]"
                           " WHERE Estoque.Quantidade > 0 GROUP BY Estoque.Empresa, Produto.[Codigo do Grupo]"));
        // Keyed by group, then by station. Group 4 is read into it too, but the loop below walks
        // the group list, which lacks it, so its value is neither printed nor added.
        std::map<int, std::map<int, Currency>> porGrupo;
        for (int i = 0; i < rs.count(); ++i) porGrupo[rs.at(i, 1).toInt()][rs.at(i, 0).toInt()] += rs.at(i, 2).toCurrency();
        for (int g = 0; g < grupos.count(); ++g) {
            const ColunasGeral c = porLista(porGrupo[grupos.at(g, 0).toInt()]);
            // Added before the test for a line, so the subtotal holds each group's figures whether
            // or not the group gets a line.
            soma(subTotal_, c);
            soma(todos, c);
            if (c[7] > Currency()) linha(grupos.at(g, 1).toString(), c);
        }
    }

    // The fuel measured in the tanks on the issue date at the sale price of a nozzle of that fuel.
    void estoqueCombustiveis(ColunasGeral& todos)
    {
        // Price by station and fuel. `try_emplace` keeps the first entry, and the rows come in
        // nozzle code order, so the lowest code decides: with nozzle 1 at 5.00 and nozzle 2 at
        // 5.20 for the same fuel, 5.00 is used.
        std::map<std::pair<int, QString>, Currency> precos;
        const auto bombas = gConexao->AbreRecordset(
            QStringLiteral("SELECT Empresa, [Tipo de Combustivel], [Preco de Venda] FROM Bomba ORDER BY Empresa, Codigo"));
        for (int i = 0; i < bombas.count(); ++i)
            precos.try_emplace({bombas.at(i, 0).toInt(), bombas.at(i, 1).toString().trimmed()}, bombas.at(i, 2).toCurrency());
        kvt::db::Params p;
        const QString postos = dosPostos(p);
        p.push_back(emissao_);
        const auto medidas = gConexao->AbreRecordset(QStringLiteral("SELECT Empresa, [Tipo de Combustivel], SUM(Quantidade) FROM MedicaoCombustivelLMC WHERE ") +
                                                         postos + QStringLiteral(" AND Data = ? GROUP BY Empresa, [Tipo de Combustivel]"),
                                                     p);
        std::map<QString, std::map<int, Currency>> valores;
        for (int i = 0; i < medidas.count(); ++i) {
            const int empresa = medidas.at(i, 0).toInt();
            // Trimmed like the key of `precos`; padding on one side alone would make the lookup
            // miss and drop the fuel's value.
            const QString tipo = medidas.at(i, 1).toString().trimmed();
            // A station without a nozzle of the fuel gives it no value.
            const auto preco = precos.find({empresa, tipo});
            // Each measured sum is rounded to cents before it is added, so the columns add up to
            // the printed figures.
            if (preco != precos.end()) valores[tipo][empresa] += (medidas.at(i, 2).toCurrency() * preco->second).round(2);
        }
        static const char* const fuels[][2] = {{"A", "ESTOQUE ALCOOL"}, {"AA", "ESTOQUE ALCOOL AD."}, {"D", "ESTOQUE DIESEL"},
                                               {"DA", "ESTOQUE DIESEL AD."}, {"G", "ESTOQUE GASOLINA"}, {"GA", "ESTOQUE GASOLINA AD."}};
        // Fuel kinds outside this table may have a value in `valores` but get no line and enter no
        // total.
        for (const auto& f : fuels) {
            const ColunasGeral c = porCodigo(valores[QString::fromLatin1(f[0])]);
            soma(subTotal_, c);
            soma(todos, c);
            if (c[7] > Currency()) linha(QString::fromLatin1(f[1]), c);
        }
    }

    void linha(const QString& rotulo, const ColunasGeral& c)
    {
        // Last column of each figure, two before the bar that closes it: 36 for the bar at 38, 135
        // for the one at 137. The two lists have to change together.
        static constexpr int fins[] = {36, 50, 64, 78, 92, 106, 120, 135};
        QString base(137, u' ');
        for (const int b : {1, 24, 38, 52, 66, 80, 94, 108, 122, 137}) base[b - 1] = u'|';
        LinhaModelo l(base);
        l.escreve(3, rotulo, 20);
        for (size_t i = 0; i < c.size(); ++i) l.direita(fins[i], Format(c[i], QStringLiteral("#####,##0.00")));
        r_.fonte(QStringLiteral("Sans Serif 17cpi"));
        r_.imprime(l);
    }
    void subTotal()
    {
        r_.imprime(kReguaAnaliseGeral);
        r_.negrito(true);
        linha(QStringLiteral("** SUB TOTAL"), subTotal_);
        r_.negrito(false);
        // Cleared here so that the next block starts from zero; callers add their rows before the
        // call.
        subTotal_ = {};
        r_.imprime(kReguaAnaliseGeral);
    }
    void totalGeral()
    {
        r_.negrito(true);
        linha(QStringLiteral("*** TOTAL GERAL"), total_);
        r_.negrito(false);
    }

    kvt::shell::RoteiroTexto& r_;
    QDate emissao_, inicial_, final_;
    std::array<int, 8> lista_{};
    // `subTotal_` lives from one `subTotal` call to the next, `total_` for the whole report.
    ColunasGeral subTotal_{}, total_{};
};

}  // namespace

emissao_analise_geral::emissao_analise_geral(QWidget* parent)
    : RelatorioPostos(QStringLiteral("emissao_analise_geral"), QStringLiteral("Emissão de Análise Geral"), false, parent)
{
    encadeia(cmd_imprimir);
}

void emissao_analise_geral::PrimeiraAtivacao()
{
    // The range from 1900 to 2500 leaves the dated figures practically unrestricted until the user
    // narrows it, while the issue date, which picks the tank measurements, starts as today.
    msk_data->setText(kvt::shell::DataTexto(kvt::clock::today()));
    msk_data_i->setText(QStringLiteral("01/01/1900"));
    msk_data_f->setText(QStringLiteral("31/12/2500"));
    cmd_imprimir->setFocus();
}

bool emissao_analise_geral::GeraRelatorio(bool imprimir)
{
    const std::vector<Posto> postos = LePostos();
    const GrupoEmpresas grupo = LeGrupoEmpresas();
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório da Análise Geral dos Postos"), [&](kvt::shell::RoteiroTexto& r) {
        // Built inside the script, so each run starts with zero totals. The heading goes out
        // before the matrix.
        AnaliseGeral a(r, dataEmissao(), dataInicial(), dataFinal());
        a.carregaEmpresas(postos);
        cabecalho(r, QStringLiteral("ANALISE GERAL DOS POSTOS"), false);
        a.emite(grupo.abreviados);
        return true;
    });
}

}  // namespace kvt::reports
