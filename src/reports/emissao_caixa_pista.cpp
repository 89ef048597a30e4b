/*
 * Prints the forecourt cash report for a range of days, shifts and islands: nozzle readings,
 * lubricants, cash entries and exits, the verdict on the drawer, and optional profit, stock and
 * receipt sections. The screen validates the choices, applies the closed-cash rule, copies the
 * options into a Selecao and hands it with the cash opening to RelatorioCaixaPista. There emite()
 * first reads the movement into running totals, then prints sections that share those totals and
 * the page's line counter. Their order matters: the summary feeds the verdict, and the profit
 * section adds products to the fuel totals the verdict prints.
 */
#include "reports/emissao_caixa_pista.h"

#include "reports/caixa_pista_recebimentos.h"
#include "reports/kvt_relatorios_caixa.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAberturaCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cFuncionario.h"
#include "records/cLancamentoPadrao.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kvt::reports {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTela = QStringLiteral("emissao_caixa_pista");
const QString kTitulo = QStringLiteral("Relatório do Caixa de Pista");

// The position of a fuel in this table is also its index in litrosComb_, valorComb_ and the cost
// array, all fixed at six entries. A fuel added to the table needs those arrays widened with it,
// since the loops run to the table's size.
constexpr const auto& kCombustiveis = kCombustiveisCaixa;
int indiceCombustivel(const QString& codigo) { return IndiceCombustivelCaixa(codigo); }

QString valor(Currency v) { return Format(v, QStringLiteral("#,###,##0.00")); }

// A calibration of a fuel the summary counts: its code, blanks at either end aside, is one of
// the fuels (SQL's TRIM of the code).
bool ehCombustivelAfericao(const QString& codigo)
{
    // Only the space character is stripped, as SQL's TRIM does. QString::trimmed would also take
    // tabs and line ends, and the calibration value summed here could then differ from the one
    // valorAfericoes() gets from its query.
    qsizetype de = 0, ate = codigo.size();
    while (de < ate && codigo[de] == u' ') ++de;
    while (ate > de && codigo[ate - 1] == u' ') --ate;
    const QStringView c = QStringView(codigo).sliced(de, ate - de);
    // The same six codes stand in the IN list of valorAfericoes(); a change to one list has to be
    // made in the other, or the calibrations taken off the summary depend on which table was read.
    for (const char* f : {"A", "AA", "D", "DA", "G", "GA"})
        if (c == QLatin1String(f)) return true;
    return false;
}

// The choices of one run, copied from the screen by GeraRelatorio before anything is printed. The
// report class reads its options from here and not from the widgets, so what it prints cannot
// shift while the preview is on screen.
struct Selecao {
    QDate emissao, inicial, final;
    int periodoI = 1, periodoF = 1, ilhaI = 1, ilhaF = 1;
    // Taken from the item data of the list. The layout treats 1 as the convenience shop and 2 as
    // the forecourt; with 0 the cash type condition is left out of the queries.
    int tipoCaixa = 0;  // the entry's code; 0 all
    int funcionario = 0;
    // True only when an employee is chosen and the range spans more than one day. On a single day
    // the choice merely prints the name in the header and filters nothing.
    bool listaFuncionario = false;  // the sections are kept to the employee's own shifts
    QString textoFuncionario;
    bool lubrificanteDetalhado = false, lucro = false, medida = false;
    // Table names are spliced into the SQL as text, not bound. GeraRelatorio fills them from the
    // fixed names the screen picks, never from something typed.
    QString tabelaBomba, tabelaAfericao, tabelaMedicao, tabelaEntrada;
    // Swaps the opening and closing columns of the nozzle table, headings and values alike; the
    // readings themselves are stored the same way.
    bool inverte = false;
    bool comparaMecanico = false;
    bool lubrificanteAposMedicao = false;
    // The configured number of nozzles, used only when the range has no movement and the live
    // totalizers are listed instead.
    int quantidadeBicos = 0;
    bool notas = false, despesas = false, omiteRecebimentos = false;
    bool ecf = false;  // the fiscal printer installed, as the run starts
    // The run covers its days whole: from the first shift to the company's last, every island.
    // Only then do the tanks' day measurements bound what it sold.
    bool diasInteiros = false;
    bool aberturaLida = false;  // the first shift's cash opening of the cash type, found by the run's check
};

// The conditions every section shares on a table with Empresa, a date, Periodo and the island:
// bound, the employee's shifts as a subquery on the cash openings (none: nothing qualifies).
struct Filtro {
    // The text and the values grow together: each ? added to sql needs its value pushed in the
    // same order, because the parameters are positional. Whoever joins two filters has to append
    // both halves in the order of the text.
    QString sql;
    kvt::db::Params p;

    // Builds the WHERE clause for table or alias t. An empty ilha or tipo means the table is not
    // to be filtered on that column. With an island column and cash type 2 the clause carries
    // eight values: company, two dates, two shifts, two islands and the type.
    static Filtro de(const Selecao& s, const QString& t, const QString& data, const QString& periodo,
                     const QString& ilha, const QString& tipo)
    {
        Filtro f;
        f.sql = QStringLiteral(" WHERE %1.Empresa = ? AND %1.%2 BETWEEN ? AND ? AND %1.%3 BETWEEN ? AND ?")
                    .arg(t, data, periodo);
        f.p = {gEmpresa, s.inicial, s.final, s.periodoI, s.periodoF};
        if (!ilha.isEmpty()) {
            f.sql += QStringLiteral(" AND %1.%2 BETWEEN ? AND ?").arg(t, ilha);
            f.p.push_back(s.ilhaI);
            f.p.push_back(s.ilhaF);
        }
        // Cash type 0 stands for all types, so no condition is added rather than one that would
        // compare with 0.
        if (!tipo.isEmpty() && s.tipoCaixa != 0) {
            f.sql += QStringLiteral(" AND %1.%2 = ?").arg(t, tipo);
            f.p.push_back(s.tipoCaixa);
        }
        return f;
    }
    // Appends the employee's condition and returns the filter itself. It starts with AND, so it
    // works after de() and also on an empty Filtro whose text is handed to a query that already
    // has its WHERE.
    Filtro& funcionario(const Selecao& s, const QString& t, const QString& data, const QString& periodo)
    {
        // Without the employee's own shifts being asked for, the filter is left untouched, so
        // callers can call this unconditionally.
        if (!s.listaFuncionario) return *this;
        // A row qualifies when the employee has a cash opening on that same day and shift. EXISTS
        // is used rather than a join so that two openings in one shift, say for two islands, do
        // not count the row twice in the sums.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM AberturaCaixa ac WHERE ac.Empresa = ?"
                              " AND ac.[Codigo do Funcionario] = ? AND ac.[Data Abertura] BETWEEN ? AND ?"
                              " AND ac.[Data Abertura] = %1.%2 AND ac.Periodo = %1.%3)")
                   .arg(t, data, periodo);
        p.push_back(gEmpresa);
        p.push_back(s.funcionario);
        p.push_back(s.inicial);
        p.push_back(s.final);
        return *this;
    }
};

// One nozzle of the range. The litres and value are net of the calibrations, while the opening and
// closing stay as read, so closing less opening can exceed the litres shown by the calibrated
// amount.
struct Bico {
    Currency abertura, encerrante, litrosAfericao, valorAfericao, litros, valor;
    QString tipoPreco, combustivel;
    bool leitura = false;
};

// Reads and prints one run. It is built for a single call of emite(): the totals are accumulated
// in members and are not reset, so a second call on the same object would add to the first.
class RelatorioCaixaPista {
public:
    RelatorioCaixaPista(const Selecao& s, kvt::shell::RoteiroTexto& r, cAberturaCaixa& abertura)
        : s_(s), r_(r), abertura_(abertura), selecaoRecebimentos_(recebimentosDe(s)),
          recebimentos_(selecaoRecebimentos_, r, linhas_, [this] { cabecalho(); })
    {
    }

    // The order of calls is part of the result. leTotais() comes before resumo(), which prints two
    // of the receipts' totals; leituras() and valorAfericoes() come before any section uses the
    // sums; resumo() fills the entry and exit totals veredito() compares; and veredito() comes
    // before lucro(), which adds the products to the fuel totals.
    void emite()
    {
        recebimentos_.leTotais();
        leituras();
        valorAfericoes();
        // The first page starts after the reads. For a one-shift report of all cash types, this
        // call is also what loads the cash opening into abertura_, which the detailed lubricants
        // and the signature then use.
        cabecalho();
        if (s_.tipoCaixa == 2) tabelaBicos();
        if (!s_.lubrificanteAposMedicao) lubrificantes();
        resumo();
        veredito();
        if (s_.lucro) lucro();
        if (s_.medida) estoque();
        if (s_.lubrificanteAposMedicao) lubrificantes();
        recebimentos_.emite();
    }

private:
    static SelecaoRecebimentos recebimentosDe(const Selecao& s)
    {
        return {.empresa = gEmpresa, .inicial = s.inicial, .final = s.final, .periodoI = s.periodoI, .periodoF = s.periodoF,
                .ilhaI = s.ilhaI, .ilhaF = s.ilhaF, .tipoCaixa = s.tipoCaixa, .listaFuncionario = s.listaFuncionario,
                .funcionario = s.funcionario, .notas = s.notas, .despesas = s.despesas, .omite = s.omiteRecebimentos};
    }
    // Writes a line and counts it. The page breaks test linhas_, so a line sent straight to r_ has
    // to be counted by hand, as the page header does, or be the last of its page.
    void linha(const QString& texto)
    {
        r_.cabecalho(texto);
        ++linhas_;
    }

    // --- Nozzle readings.
    Bico& bico(int n)
    {
        if (n > int(bicos_.size())) bicos_.resize(size_t(n));
        return bicos_[size_t(n - 1)];
    }
    // Adds signed amounts: sales come in positive, calibrations negative. A fuel outside the six
    // still counts in the grand totals, though it has no line of its own, so the total may be
    // larger than the sum of the lines shown.
    void somaCombustivel(const QString& codigo, Currency litros, Currency v)
    {
        const int i = indiceCombustivel(codigo);
        if (i >= 0) {
            litrosComb_[size_t(i)] += litros;
            valorComb_[size_t(i)] += v;
        }
        totalLitros_ += litros;
        totalValor_ += v;
    }

    // The calibrations of the islands by nozzle and fuel.
    struct AfericaoLida {
        int bico = 0;
        QString combustivel;
        Currency quantidade, valor;
    };
    // Takes the calibrations out of the nozzles and of the fuel totals. It runs before the sales
    // are added, so a nozzle goes through a negative stage: 20 litres calibrated leaves -20, and
    // 500 litres sold then brings it to 480.
    void afericoes(const std::vector<AfericaoLida>& lidas)
    {
        // The calibrations' value the summary takes off: of the fuels only, read here where the
        // table is the one the summary reads.
        const bool valorAqui = s_.tabelaAfericao == QLatin1String("Movimento_Afericao");
        // Tells valorAfericoes() that the value is already summed, even when it came to zero
        // because there were no calibrations.
        valorAfericaoLido_ = valorAqui;
        for (const AfericaoLida& a : lidas) {
            const int n = a.bico;
            const Currency q = a.quantidade;
            const Currency v = a.valor;
            if (valorAqui && ehCombustivelAfericao(a.combustivel)) valorAfericao_ += v;
            // A calibration without a valid nozzle number cannot be shown in the table but still
            // comes off the fuel and the grand totals below.
            if (n >= 1) {
                Bico& b = bico(n);
                b.litrosAfericao += q;
                b.valorAfericao += v;
                b.litros -= q;
                b.valor -= v;
            }
            somaCombustivel(a.combustivel, -q, -v);
        }
    }

    // One combined read, then the calibrations, then the sales by the rule of the company's state.
    // The calibrations must go first: the Pará branch clears the fuel totals and rebuilds them
    // from nozzles that already have the calibrations taken off.
    void leituras()
    {
        std::vector<AfericaoLida> afericoesLidas;
        std::vector<SaidaLida> saidasLidas;
        leMovimento(afericoesLidas, saidasLidas);
        afericoes(afericoesLidas);
        if (gUfEmpresa == u"PA") {
            leiturasPara(saidasLidas);
        } else {
            leiturasPorLinha(saidasLidas);
        }
        // The highest nozzle moved in any island and the highest seen in the chosen ones can
        // differ; the table runs to the larger. Asking for that nozzle once grows the list to full
        // size, so the loops that follow do not reallocate it.
        contaBicos_ = std::max(contaBicos_, int(bicos_.size()));
        if (contaBicos_ > 0) bico(contaBicos_);
        continuaLeituras();
    }

    // The sales of the rows the filter `de` builds (over the table named as it is given), grouped
    // on the server by nozzle and fuel (each movement rounded to the cent as the program rounds
    // it), with each nozzle's first opening, last closing and last fuel in the rows' key order.
    struct SaidaLida {
        cMovimentoBomba::SaidaBico saida;
        Currency abertura, encerrante;
        QString ultimoCombustivel;
    };
    // The query of those sales (columns: nozzle, fuel, litres, cents, first opening, last closing,
    // last fuel) over the rows `de` keeps, and its values.
    template <class De>
    std::pair<QString, kvt::db::Params> sqlSaidas(De de) const
    {
        const QString t = s_.tabelaBomba;
        const Filtro x = de(QStringLiteral("x"));
        const Filtro m = de(QStringLiteral("m"));
        // The filter's text is joined in before arg() fills %1 and %2, so it must not contain
        // markers of its own. %1 becomes the column wanted and %2 is either empty, for the
        // earliest row, or DESC on all three keys, for the latest.
        const QString ponta = QStringLiteral("(SELECT x.%1 FROM ") + t + QStringLiteral(" x") + x.sql +
                              QStringLiteral(" AND x.[Codigo da Bomba] = s.Bico ORDER BY x.Data%2, x.Periodo%2, x.SubCaixa%2 LIMIT 1)");
        const QString desc = QStringLiteral(" DESC");
        kvt::db::Params p;
        // The filter appears three times as x, once in each lookup, and then once as m inside the
        // grouped query. With a company, two dates, two shifts and two islands that makes 4 x 7 =
        // 28 values, in the order of the text.
        for (int i = 0; i < 3; ++i) p.insert(p.end(), x.p.begin(), x.p.end());
        p.insert(p.end(), m.p.begin(), m.p.end());
        // The fixed 4 in the last column marks these rows in the combined read of leMovimento(),
        // whose other parts must keep the same eight columns.
        return {QStringLiteral("SELECT s.Bico, s.Combustivel, s.Litros, s.Centavos, ") + ponta.arg(QStringLiteral("Abertura"), QString()) +
                    QStringLiteral(", ") + ponta.arg(QStringLiteral("Encerrante"), desc) + QStringLiteral(", ") +
                    ponta.arg(QStringLiteral("[Tipo de Combustivel]"), desc) + QStringLiteral(", 4 FROM (") +
                    cMovimentoBomba::SqlSaidaBicos(t, m.sql, gConexao->isPostgres()) + QStringLiteral(") s"),
                p};
    }

    // In one read (each part named by its last column): the sales of each nozzle (4), the
    // calibrations of the islands by nozzle and fuel (3), the nozzles' register (0), the highest
    // nozzle moved in the range's shifts in any island (1), the own prices of the last shift's
    // period (2) and, where the shift's cash opening is already read, its employee (5).
    void leMovimento(std::vector<AfericaoLida>& afericoesLidas, std::vector<SaidaLida>& saidasLidas)
    {
        const bool para = gUfEmpresa == u"PA";
        auto [sql, p] = sqlSaidas([this, para](const QString& t) {
            if (para) {
                // Pará: the whole range whatever the island, kept to the employee's shifts.
                Filtro f = Filtro::de(s_, t, QStringLiteral("Data"), QStringLiteral("Periodo"), {}, {});
                f.funcionario(s_, t, QStringLiteral("Data"), QStringLiteral("Periodo"));
                return f;
            }
            return Filtro::de(s_, t, QStringLiteral("Data"), QStringLiteral("Periodo"), QStringLiteral("[Numero da Ilha]"), {});
        });
        Filtro fa = Filtro::de(s_, QStringLiteral("Movimento_Afericao"), QStringLiteral("Data"), QStringLiteral("Periodo"),
                               QStringLiteral("[Numero da Ilha]"), {});
        fa.funcionario(s_, QStringLiteral("Movimento_Afericao"), QStringLiteral("Data"), QStringLiteral("Periodo"));
        sql += QStringLiteral(" UNION ALL SELECT [Codigo da Bomba], [Tipo de Combustivel], NULL, NULL, SUM(Quantidade), SUM([Valor Total]),"
                              " NULL, 3 FROM Movimento_Afericao") +
               fa.sql + QStringLiteral(" GROUP BY [Codigo da Bomba], [Tipo de Combustivel]");
        p.insert(p.end(), fa.p.begin(), fa.p.end());
        // The highest nozzle moved in a range of a few days is found among the range's own rows; in
        // a longer one, walking the nozzles' index down from the highest, as the engines do for a
        // bare MAX (which for a short range passes over every later day of the top nozzle).
        const QString maior = s_.inicial.daysTo(s_.final) < 7 ? QStringLiteral("MAX([Codigo da Bomba] + 0)")
                                                              : QStringLiteral("MAX([Codigo da Bomba])");
        // Three parts in one text. Their values follow the same order: the company for the
        // register, then company, days and shifts for the highest nozzle, then company, last day
        // and last shift for the prices.
        sql += QStringLiteral(" UNION ALL SELECT Codigo, [Tipo de Preco], NULL, NULL, [Preco de Venda], NULL, [Tipo de Combustivel], 0"
                              " FROM Bomba WHERE Empresa = ?"
                              " UNION ALL SELECT %2, NULL, NULL, NULL, NULL, NULL, NULL, 1 FROM %1"
                              " WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
                              " UNION ALL SELECT [Codigo da Bomba], NULL, NULL, NULL, [Preco de Venda], NULL, NULL, 2 FROM %1"
                              " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND SubCaixa = 999")
                   .arg(s_.tabelaBomba, maior);
        p.insert(p.end(), {gEmpresa, gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, gEmpresa, s_.final, s_.periodoF});
        // abertura_ already holds the shift's opening here, so the employee's name can travel with
        // this read. The flag records that he was asked for, not that he was found; veredito()
        // then makes no second search.
        if (s_.aberturaLida) {
            sql += QStringLiteral(" UNION ALL SELECT Codigo, Nome, NULL, NULL, NULL, NULL, NULL, 5 FROM Funcionario"
                                  " WHERE Empresa = ? AND Codigo = ?");
            p.insert(p.end(), {gEmpresa, abertura_.CodigoFuncionario});
            funcionarioLido_ = true;
        }
        // The lubricants' section, numbered in its order (7), where what it follows is known now.
        const bool lubrificantesAqui = !s_.lubrificanteDetalhado || aberturaFixa();
        if (lubrificantesAqui) {
            const auto [lubrificantes, pl] = sqlLubrificantes(true);
            // The section's query is wrapped as a subquery so that its four values fall into the
            // shared columns, with the row number in the third.
            sql += QStringLiteral(" UNION ALL SELECT l.Codigo, l.Nome, l.Ordem, NULL, l.Quantidade, l.Valor, NULL, 7 FROM (") + lubrificantes +
                   QStringLiteral(") l");
            p.insert(p.end(), pl.begin(), pl.end());
        }
        const auto rs = gConexao->AbreRecordset(sql, p);
        std::vector<std::pair<qint64, LubrificanteLido>> lubrificantes;
        for (int i = 0; i < rs.count(); ++i) {
            // The first column is a nozzle in most parts, but a group or product code in part 7
            // and the employee's code in part 5.
            const int n = rs.at(i, 0).toInt();
            switch (rs.at(i, 7).toInt()) {
            case 7:
                lubrificantes.emplace_back(rs.at(i, 2).toInt64(), LubrificanteLido{n, rs.at(i, 1).toString(), rs.at(i, 4).toCurrency(),
                                                                                   rs.at(i, 5).toCurrency()});
                break;
            case 4:
                saidasLidas.push_back({cMovimentoBomba::LeSaidaBico(rs, i), rs.at(i, 4).toCurrency(), rs.at(i, 5).toCurrency(),
                                       rs.at(i, 6).toString()});
                break;
            case 3:
                afericoesLidas.push_back({n, rs.at(i, 1).toString(), rs.at(i, 4).toCurrency(), rs.at(i, 5).toCurrency()});
                break;
            // The register's price sits in the column the other parts use for quantities or
            // prices, and its fuel in the one used for the last fuel. All registered nozzles are
            // kept, moved or not, because leiturasAutomacao() needs them when nothing moved.
            case 0: bombas_[n] = {rs.at(i, 1).toString().trimmed(), rs.at(i, 4).toCurrency(), rs.at(i, 6).toString()}; break;
            case 1: contaBicos_ = n; break;
            case 2: precosPeriodo_.emplace_back(n, rs.at(i, 4).toCurrency()); break;
            default: funcionario_ = rs.at(i, 1).toString();
            }
        }
        if (lubrificantesAqui) {
            // UNION ALL promises no order across its parts, so the order is restored from the row
            // number the database gave under its own collation. Sorting by name here could place
            // accented names differently from the ORDER BY of the separate query.
            std::sort(lubrificantes.begin(), lubrificantes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            // The list is created even when no row came, which marks the section as read and empty
            // rather than unread.
            lubrificantesLidos_.emplace();
            for (auto& [ordem, lido] : lubrificantes) lubrificantesLidos_->push_back(std::move(lido));
        }
    }

    // Every company but those of Pará: the rows of the range in the islands, each nozzle opened by
    // its first row and closed by its last.
    void leiturasPorLinha(const std::vector<SaidaLida>& lidas)
    {
        for (const SaidaLida& l : lidas) {
            const int n = l.saida.bico;
            if (n < 1) continue;
            Bico& b = bico(n);
            b.abertura = l.abertura;
            b.encerrante = l.encerrante;
            b.combustivel = l.ultimoCombustivel;
            b.leitura = true;
            b.litros += l.saida.litros;
            b.valor += l.saida.valor;
            // Each row goes to its own fuel, not to the nozzle's last one, so a nozzle that
            // changed fuel within the range is split correctly between the two.
            somaCombustivel(l.saida.combustivel, l.saida.litros, l.saida.valor);
        }
    }

    // The closing of each nozzle's last movement before (or, `inclusive`, up to) the day and shift.
    std::map<int, Currency> encerrantes(const QDate& dia, int periodo, bool inclusive)
    {
        const QString t = s_.tabelaBomba;
        const QString ate = inclusive ? QStringLiteral("<=") : QStringLiteral("<");
        const QString antes = QStringLiteral("(%1.Data < ? OR (%1.Data = ? AND %1.Periodo %2 ?))");
        const QString sql = QStringLiteral("SELECT m.[Codigo da Bomba], m.Encerrante FROM ") + t + QStringLiteral(" m WHERE m.Empresa = ? AND ") +
                            antes.arg(QStringLiteral("m"), ate) + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + t +
                            QStringLiteral(" x WHERE x.Empresa = m.Empresa AND x.[Codigo da Bomba] = m.[Codigo da Bomba] AND ") +
                            antes.arg(QStringLiteral("x"), ate) +
                            QStringLiteral(" AND (x.Data > m.Data OR (x.Data = m.Data AND (x.Periodo > m.Periodo"
                                           " OR (x.Periodo = m.Periodo AND x.SubCaixa > m.SubCaixa)))))");
        // The cut-off condition occurs in the outer query and again in the NOT EXISTS, hence day,
        // day and shift twice. The inner one has to use the same limit, or a row after the cut-off
        // would hide the one wanted.
        const auto rs = gConexao->AbreRecordset(sql, {gEmpresa, dia, dia, periodo, dia, dia, periodo});
        std::map<int, Currency> m;
        for (int i = 0; i < rs.count(); ++i) m[rs.at(i, 0).toInt()] = rs.at(i, 1).toCurrency();
        return m;
    }

    // Pará: each nozzle's readings from its chain of closings, its litres and value over the whole
    // range whatever the island, kept to the employee's shifts where they are asked for.
    void leiturasPara(const std::vector<SaidaLida>& lidas)
    {
        // The calibrations stay in the nozzles, which carry them into the totals once.
        litrosComb_ = {};
        valorComb_ = {};
        totalLitros_ = totalValor_ = Currency();
        // The readings are bounded by the shifts chosen on the screen, or by the employee's first
        // and last shifts when the report follows him. With no opening of his in the range the
        // screen's shifts stand.
        int periodoAbertura = s_.periodoI, periodoEncerramento = s_.periodoF;
        if (s_.listaFuncionario) {
            const auto turnos = gConexao->AbreRecordset(
                QStringLiteral("SELECT Periodo FROM AberturaCaixa WHERE Empresa = ? AND [Codigo do Funcionario] = ?"
                               " AND [Data Abertura] BETWEEN ? AND ? ORDER BY [Data Abertura], Periodo"),
                {gEmpresa, s_.funcionario, s_.inicial, s_.final});
            if (turnos.count() > 0) {
                periodoAbertura = turnos.at(0, 0).toInt();
                periodoEncerramento = turnos.at(turnos.count() - 1, 0).toInt();
            }
        }
        // The opening of the range is the closing that came just before it, and its closing the
        // last one up to its end. Since the search is not limited to the range, a nozzle that did
        // not move still shows where it stands.
        const auto aberturas = encerrantes(s_.inicial, periodoAbertura, false);
        const auto fechamentos = encerrantes(s_.final, periodoEncerramento, true);
        for (const SaidaLida& l : lidas) {
            const int n = l.saida.bico;
            if (n < 1) continue;
            Bico& b = bico(n);
            b.litros += l.saida.litros;
            b.valor += l.saida.valor;
            b.combustivel = l.ultimoCombustivel;
        }
        contaBicos_ = std::max(contaBicos_, int(bicos_.size()));
        // Goes through all nozzles and not just those that sold, so that idle ones also receive
        // their readings. A nozzle missing from either map keeps zero for that reading.
        for (int n = 1; n <= contaBicos_; ++n) {
            Bico& b = bico(n);
            if (auto it = aberturas.find(n); it != aberturas.end()) b.abertura = it->second;
            if (auto it = fechamentos.find(n); it != fechamentos.end()) b.encerrante = it->second;
            somaCombustivel(b.combustivel, b.litros, b.valor);
        }
    }

    // Runs after either reading rule, since it needs the final nozzle count. It adds the price
    // type from the register and the fallback prices for nozzles that sold nothing.
    void continuaLeituras()
    {
        // A count of zero means that neither a movement nor a calibration named a nozzle. Only
        // then, and only with automation on, are the live totalizers used.
        if (contaBicos_ == 0 && gAutomacao) leiturasAutomacao();
        for (int n = 1; n <= contaBicos_; ++n)
            if (auto it = bombas_.find(n); it != bombas_.end()) bico(n).tipoPreco = it->second.tipoPreco;
        for (const auto& [n, preco] : precosPeriodo_)
            if (n >= 1 && n <= contaBicos_) precoPeriodo_[n] = preco;
    }

    // No movement in the range: the live totalizers against the last closing of each nozzle.
    void leiturasAutomacao()
    {
        automacao_ = true;
        contaBicos_ = s_.quantidadeBicos;
        if (contaBicos_ > 0) bico(contaBicos_);
        std::map<int, Currency> vivos;
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Bico, Encerrante FROM SituacaoBico WHERE Empresa = ?"), {gEmpresa});
        for (int i = 0; i < rs.count(); ++i) vivos[rs.at(i, 0).toInt()] = rs.at(i, 1).toCurrency();
        cMovimentoBomba m;
        m.setTabela(s_.tabelaBomba);
        for (int n = 1; n <= contaBicos_; ++n) {
            const auto vivo = vivos.find(n);
            // A nozzle needs both a live reading and a recorded closing; with one of them missing
            // there is no difference to take, and its line stays at zero.
            if (vivo == vivos.end() || !m.LocalizarBomba(gEmpresa, s_.inicial, s_.periodoF, n)) continue;
            Bico& b = bico(n);
            // A nozzle absent from the register is valued at 1 a litre, so its value equals its
            // litres.
            Currency preco = 1;
            if (auto it = bombas_.find(n); it != bombas_.end()) {
                preco = it->second.preco;
                b.combustivel = it->second.combustivel;
            }
            b.abertura = m.Encerrante;
            b.encerrante = vivo->second;
            // The totalizer turned over a million litres.
            for (int i = 0; i < 10 && b.abertura - b.encerrante > Currency(800000); ++i) b.encerrante += Currency(1000000);
            b.litros = b.encerrante - b.abertura;
            // Rounded to the cent with halves going away from zero: 10.5 litres at 5.99 make
            // 62.895, which becomes 62.90.
            b.valor = (b.litros * preco).round(2, kvt::Rounding::HalfAwayFromZero);
            somaCombustivel(b.combustivel, b.litros, b.valor);
        }
    }

    // The value resumo() takes off the calibration exit. leMovimento() reads Movimento_Afericao,
    // so the sum is already known when that is also the summary's table; for the L.M.C. record set
    // it is queried here from its own table.
    void valorAfericoes()
    {
        if (valorAfericaoLido_) return;
        Filtro f = Filtro::de(s_, s_.tabelaAfericao, QStringLiteral("Data"), QStringLiteral("Periodo"), QStringLiteral("[Numero da Ilha]"), {});
        f.funcionario(s_, s_.tabelaAfericao, QStringLiteral("Data"), QStringLiteral("Periodo"));
        // The fuel test follows ehCombustivelAfericao(), so both ways of summing count the same
        // rows.
        f.sql += QStringLiteral(" AND TRIM([Tipo de Combustivel]) IN ('A', 'AA', 'D', 'DA', 'G', 'GA')");
        // SUM over no rows is NULL in SQL; COALESCE turns it into the zero the summary expects.
        valorAfericao_ = gConexao
                             ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM ") +
                                                  s_.tabelaAfericao + f.sql,
                                              f.p)
                             .toCurrency();
    }

    // --- Page frame.
    void cabecalho()
    {
        if (!r_.aberto()) r_.abre();
        r_.iniciaPagina();
        linhas_ = 0;
        const QString moldura = kvt::shell::Moldura(80);
        r_.cabecalho(kvt::shell::Regua(80));
        r_.negrito(true);
        r_.cabecalho(LinhaEmpresaPagina(r_.pagina()));
        r_.negrito(false);
        LinhaModelo l3(moldura);
        // Only cash type 1 gets the convenience title; all types together are headed as the
        // forecourt.
        l3.escreve(3, s_.tipoCaixa == 1 ? QStringLiteral("CAIXA DE CONVENIENCIA      ") : QStringLiteral("CAIXA DE PISTA"));
        if (gNomeUsuario == u"L.M.C.") l3.escreve(24, QStringLiteral("- L.M.C."));
        if (s_.ecf) l3.escreve(24, QStringLiteral("- E.C.F."));
        l3.direita(66, gCidadeEmpresa.trimmed()).escreve(67, QStringLiteral(", ")).escreve(69, DataTexto(s_.emissao));
        r_.cabecalho(l3);
        r_.cabecalho(LinhaModelo(moldura)
                         .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
                         .escreve(29, DataTexto(s_.inicial))
                         .escreve(40, QStringLiteral("A "))
                         .escreve(42, DataTexto(s_.final))
                         .escreve(55, s_.textoFuncionario, 25));
        r_.cabecalho(QStringLiteral("| PERIODO INICIAL.: %1   PERIODO FINAL.: %2    ILHA INICIAL.: %3   ILHA FINAL.: %4 |")
                         .arg(QString::number(s_.periodoI).left(1), QString::number(s_.periodoF).left(1),
                              QString::number(s_.ilhaI).left(1), QString::number(s_.ilhaF).left(1)));
        r_.cabecalho(LinhaModelo(moldura)
                         .escreve(3, QStringLiteral("IMPRESSO EM.....: "))
                         .escreve(21, DataTexto(kvt::clock::today()))
                         .escreve(32, QStringLiteral("AS "))
                         .escreve(35, kvt::clock::time().toString(QStringLiteral("HH:mm:ss")))
                         .escreve(44, QStringLiteral("POR.: "))
                         .escreve(50, gNomeUsuario, 29));
        // The six lines above went straight to r_ and are counted here in one go. Adding or
        // removing a header line means changing this number, or the page breaks drift.
        linhas_ += 6;
        // Only a report of one day and one shift can be tied to a single cash opening. The test
        // comes before aberturaDoTurno() so that longer ranges do not trigger its search, which
        // would overwrite abertura_.
        if (s_.inicial == s_.final && s_.periodoI == s_.periodoF && aberturaDoTurno()) {
            if (abertura_.DataFechamento.isValid()) {
                linha(LinhaModelo(moldura)
                          .escreve(3, QStringLiteral("CAIXA FECHADO EM.: "))
                          .escreve(22, DataTexto(abertura_.DataFechamento))
                          .escreve(33, QStringLiteral("AS "))
                          .escreve(36, abertura_.HoraFechamento.toString(QStringLiteral("HH:mm:ss")))
                          .escreve(47, QStringLiteral("FECHADO NO NIVEL:"))
                          .escreve(65, NomeNivelAcesso(abertura_.CodigoUsuarioFechamento), 14));
            } else {
                linha(QStringLiteral("| *****  CAIXA NAO ESTÁ FECHADO - CUIDADO, VERIFIQUE O MOTIVO            ***** |"));
            }
        }
    }

    // The cash opening of a one-shift report, for every page's header: the one the run's check
    // found, else read at the first page.
    bool aberturaDoTurno()
    {
        if (!aberturaDoTurno_)
            aberturaDoTurno_ = s_.aberturaLida ||
                               abertura_.ExisteCaixaAberto(gEmpresa, s_.inicial, QStringLiteral("NF"), s_.periodoI, s_.ilhaI, s_.tipoCaixa);
        return *aberturaDoTurno_;
    }

    // --- Nozzle table (forecourt cash only).
    void tabelaBicos()
    {
        const QString regua = QStringLiteral("+--+-------------+-------------+---------+---------+---------+-----------+--+--+");
        linha(regua);
        linha(s_.inverte ? QStringLiteral("|N.|  ENCERRANTE |   ABERTURA  |LT.AFERIC|LTS.SAIDA|VLR LITRO|VALOR SAIDA|PR|CB|")
                         : QStringLiteral("|N.|   ABERTURA  |  ENCERRANTE |LT.AFERIC|LTS.SAIDA|VLR LITRO|VALOR SAIDA|PR|CB|"));
        linha(regua);
        const QString modelo = QStringLiteral("|  |             |             |         |         |         |           |  |  |");
        if (s_.comparaMecanico) leMecanico();
        for (int n = 1; n <= contaBicos_; ++n) {
            const Bico& b = bico(n);
            Currency preco;
            // The price shown is the average actually charged: 250.00 for 50 litres gives 5.0000,
            // even if the price changed within the range. An idle nozzle shows its price in the
            // last shift instead, when one was recorded, and otherwise zero.
            if (!b.litros.isZero()) preco = b.valor / b.litros;
            else if (auto it = precoPeriodo_.find(n); it != precoPeriodo_.end()) preco = it->second;
            const Currency primeira = s_.inverte ? b.encerrante : b.abertura;
            const Currency segunda = s_.inverte ? b.abertura : b.encerrante;
            LinhaModelo l(modelo);
            l.escreve(2, Format(n, QStringLiteral("00")), 2)
                .direita(17, valor(primeira))
                .direita(31, valor(segunda))
                .direita(41, Format(b.litrosAfericao, QStringLiteral("##,##0.00")))
                .direita(51, Format(b.litros, QStringLiteral("##,##0.00")))
                .direita(61, Format(preco, QStringLiteral("###0.0000")))
                .direita(73, Format(b.valor, QStringLiteral("##,###,##0.00")))
                .escreve(75, b.tipoPreco == u"V" ? QStringLiteral("VI") : b.tipoPreco == u"P" ? QStringLiteral("PR") : QString(), 2)
                .escreve(78, b.combustivel.trimmed(), 2);
            linha(l);
            // The comparison goes right under the nozzle's own line, because its warning text
            // refers to the nozzle above.
            if (s_.comparaMecanico) comparaMecanico(n, b, modelo);
        }
    }

    // The mechanical totalizers of the range, every nozzle in one read.
    struct Mecanico {
        Currency abertura, encerrante, litros, valor;
    };
    // Sums the mechanical readings per nozzle over the range. The ORDER BY matters: the first row
    // met for a nozzle gives its opening, and each later one overwrites the closing, so the last
    // wins.
    void leMecanico()
    {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo da Bomba], Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda]"
                           " FROM Movimento_Bomba_Mec WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
                           " ORDER BY Data, Periodo, [Codigo da Bomba], SubCaixa"),
            {gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF});
        for (int i = 0; i < rs.count(); ++i) {
            const int n = rs.at(i, 0).toInt();
            const Currency q = rs.at(i, 3).toCurrency();
            auto [it, novo] = mecanico_.try_emplace(n);
            if (novo) it->second.abertura = rs.at(i, 1).toCurrency();
            it->second.encerrante = rs.at(i, 2).toCurrency();
            it->second.litros += q;
            // The value is rounded row by row before summing, so it can differ by cents from the
            // total litres times one price.
            it->second.valor += (rs.at(i, 4).toCurrency() * q).round(2);
        }
    }
    // Adds lines only where something needs attention: a nozzle with no mechanical movement, or
    // one whose mechanical litres differ. Matching litres print nothing, even when the two
    // counters show different readings.
    void comparaMecanico(int n, const Bico& b, const QString& modelo)
    {
        const auto it = mecanico_.find(n);
        if (it == mecanico_.end()) {
            linha(LinhaModelo(modelo).escreve(2, QStringLiteral("99")).escreve(5, QStringLiteral(" **  SEM    ")).escreve(19, QStringLiteral(" MOVIMENTO  ")));
            return;
        }
        const Mecanico& m = it->second;
        if (m.litros == b.litros) return;
        linha(LinhaModelo(modelo)
                  .escreve(2, Format(n, QStringLiteral("00")), 2)
                  .direita(17, valor(s_.inverte ? m.encerrante : m.abertura))
                  .direita(31, valor(s_.inverte ? m.abertura : m.encerrante))
                  .direita(41, Format(Currency(), QStringLiteral("##,##0.00")))
                  .direita(51, Format(m.litros, QStringLiteral("##,##0.00")))
                  .direita(61, Format(m.litros.isZero() ? Currency() : m.valor / m.litros, QStringLiteral("###0.0000")))
                  .direita(73, Format(m.valor, QStringLiteral("##,###,##0.00")))
                  .escreve(75, QStringLiteral("E.MEC")));
        linha(QStringLiteral("**  DIFERENÇA NA VENDA DO BICO ACIMA. ENCERRANTE ELETRONICO X MECANICO        **"));
    }


    // --- Lubricants (oils and sundries) of the shifts.
    void cabecalhoLubrificante(bool junta)
    {
        linha(junta && s_.tipoCaixa == 2
                  ? QStringLiteral("+--+-+-----------+-------------+---------+----+-----+------+------++--------+--+")
                  : kReguaLubrificante);
        linha(QStringLiteral("|COD.|NOME DO PRODUTO                         |VLR.UNITARIO|QUANT.| VLR. TOTAL |"));
        linha(kReguaLubrificante);
    }
    // The lubricants of the shifts grouped for their section (by group, or by product where the
    // detailed sale is asked for), in the section's order: its query, without an ORDER BY when
    // `numerado`, which numbers the rows in that order instead (column Ordem), for the read of
    // another section to carry it.
    struct LubrificanteLido {
        int codigo = 0;
        QString nome;
        Currency quantidade, valor;
    };
    std::pair<QString, kvt::db::Params> sqlLubrificantes(bool numerado) const
    {
        const QString m = QStringLiteral("Movimento_Lubrificante");
        Filtro f = Filtro::de(s_, m, QStringLiteral("Data"), QStringLiteral("Periodo"), QStringLiteral("[Numero da Ilha]"),
                              QStringLiteral("[Tipo do Movimento]"));
        f.funcionario(s_, m, QStringLiteral("Data"), QStringLiteral("Periodo"));
        // The text stops at an equals sign on purpose: each branch below completes it, one with
        // the stock chosen by a CASE, the other with a bound 2. The values must be pushed in that
        // same place, before any later condition.
        f.sql += QStringLiteral(" AND Produto.Codigo = Movimento_Lubrificante.[Codigo do Produto2]"
                                " AND Movimento_Lubrificante.[Codigo do Tipo do SubEstoque] = ");
        QString codigo, nome, de;
        if (s_.lubrificanteDetalhado) {
            // The stock of the products the employee of the shift sells, where he is one who clocks in.
            f.sql += QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM FuncionarioPonto WHERE Empresa = ? AND Codigo = ?) THEN 3 ELSE 2 END");
            // The CASE reads the employee of the cash opening as it stands when this method runs.
            // Called before the opening is loaded, it would be decided on an employee not yet
            // known, which is why aberturaFixa() is consulted first.
            f.p.push_back(gEmpresa);
            f.p.push_back(abertura_.CodigoFuncionario);
            codigo = QStringLiteral("Movimento_Lubrificante.[Codigo do Produto2]");
            nome = QStringLiteral("Produto.Nome");
            de = QStringLiteral(" FROM Movimento_Lubrificante, Produto");
        } else {
            f.sql += QStringLiteral("?");
            f.p.push_back(2);
            f.sql += QStringLiteral(" AND Grupo.Codigo = Produto.[Codigo do Grupo]");
            codigo = QStringLiteral("Grupo.Codigo");
            nome = QStringLiteral("Grupo.Nome");
            de = QStringLiteral(" FROM Movimento_Lubrificante, Produto, Grupo");
        }
        // Name first for reading, code second so that two groups or products with the same name
        // stay apart. The same text serves GROUP BY, ORDER BY and the row number, which keeps the
        // two ways of reading the section in the same order.
        const QString ordem = nome + QStringLiteral(", ") + codigo;
        QString sql = QStringLiteral("SELECT ") + codigo + QStringLiteral(" AS Codigo, ") + nome + QStringLiteral(" AS Nome, ") +
                      (numerado ? QStringLiteral("ROW_NUMBER() OVER (ORDER BY ") + ordem + QStringLiteral(") AS Ordem, ") : QString()) +
                      QStringLiteral("SUM(Movimento_Lubrificante.Quantidade) AS Quantidade, SUM(Movimento_Lubrificante.[Valor Total]) AS Valor") +
                      de + f.sql + QStringLiteral(" GROUP BY ") + ordem;
        if (!numerado) sql += QStringLiteral(" ORDER BY ") + ordem;
        return {sql, f.p};
    }
    // The opening whose employee the detailed lubricants follow stays as the run found it, unless
    // a one-shift report reads it at its first page.
    bool aberturaFixa() const { return s_.aberturaLida || s_.inicial != s_.final || s_.periodoI != s_.periodoF; }
    void lubrificantes()
    {
        // An unset list means the combined read left the section out; a set but empty one means it
        // was read and nothing was sold, and then no heading is printed.
        if (!lubrificantesLidos_) {
            const auto [sql, p] = sqlLubrificantes(false);
            const auto rs = gConexao->AbreRecordset(sql, p);
            lubrificantesLidos_.emplace();
            for (int i = 0; i < rs.count(); ++i)
                lubrificantesLidos_->push_back({rs.at(i, 0).toInt(), rs.at(i, 1).toString(), rs.at(i, 2).toCurrency(), rs.at(i, 3).toCurrency()});
        }
        const std::vector<LubrificanteLido>& lidos = *lubrificantesLidos_;
        if (lidos.empty()) return;
        cabecalhoLubrificante(true);
        const QString modelo = QStringLiteral("|    |                                        |            |      |            |");
        for (const LubrificanteLido& lido : lidos) {
            if (linhas_ > 62) {
                // This closing rule bypasses the line count, which is harmless because the page
                // header resets it right after.
                r_.cabecalho(QStringLiteral("+----+-- Varneto Informatica -----------------+------------+------+------------+"));
                r_.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
                cabecalhoLubrificante(false);
            }
            const Currency q = lido.quantidade;
            const Currency total = lido.valor;
            LinhaModelo l(modelo);
            l.direita(5, Format(lido.codigo, QStringLiteral("###0"))).escreve(7, lido.nome, 40);
            // A quantity summing to zero has no unit price.
            if (!q.isZero())
                l.direita(59, Format((total / q).round(2, kvt::Rounding::HalfAwayFromZero), QStringLiteral("#,###,###.00")));
            l.direita(66, Format(q, QStringLiteral("##,###"))).direita(79, Format(total, QStringLiteral("#,###,###.00")));
            linha(l);
        }
    }

    // --- Profit of the fuel and product sales.
    // Cost of each fuel sold in the islands less its calibrations' cost there, one grouped read each.
    std::array<Currency, 6> custosCombustivel()
    {
        std::array<Currency, 6> custos{};
        // The totalling methods receive the range as arguments, so only the employee's condition
        // is passed to them; it is empty unless the report follows an employee.
        const auto doFuncionario = [&](const QString& tabela) {
            Filtro f;
            f.funcionario(s_, tabela, QStringLiteral("Data"), QStringLiteral("Periodo"));
            return f;
        };
        const auto soma = [&](const QMap<QString, Currency>& porCombustivel, Currency sinal) {
            // Costs of fuels outside the six are dropped here, since they have no line to stand
            // on.
            for (auto it = porCombustivel.begin(); it != porCombustivel.end(); ++it)
                if (const int c = indiceCombustivel(it.key()); c >= 0) custos[size_t(c)] += sinal * it.value();
        };
        cMovimentoBomba bomba;
        bomba.setTabela(s_.tabelaBomba);
        const Filtro fb = doFuncionario(s_.tabelaBomba);
        soma(bomba.TotalizaCustoPorCombustivel(gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF, fb.sql,
                                               fb.p),
             1);
        cMovimentoAfericao afericao;
        afericao.setTabela(s_.tabelaAfericao);
        const Filtro fa = doFuncionario(s_.tabelaAfericao);
        soma(afericao.TotalizaCustoPorCombustivel(gEmpresa, s_.inicial, s_.final, s_.periodoI, s_.periodoF, s_.ilhaI, s_.ilhaF,
                                                  fa.sql, fa.p),
             -1);
        return custos;
    }
    // Prints one line of the profit table. With 100 litres sold for 600.00 that cost 510.00, the
    // profit is 90.00, the average 0.9000 a litre and the percentage 100 x 90 / 600 = 15.0000.
    void linhaLucro(const QString& nome, Currency litros, Currency v, Currency custo)
    {
        const Currency lucro = v - custo;
        LinhaModelo l(QStringLiteral("|           |             |             |            |            |            |"));
        l.escreve(3, nome, 10).direita(26, valor(litros)).direita(39, valor(v));
        // No litres: no average profit.
        if (!litros.isZero()) l.direita(52, Format((lucro / litros).round(4), QStringLiteral("#,##0.0000")));
        l.direita(66, valor(lucro));
        // The percentage is taken over the sale, not the cost. A sale of zero or less prints zero,
        // which also avoids dividing by zero.
        const Currency percentual = v > Currency() ? (Currency(100) * lucro / v).round(4) : Currency();
        l.direita(78, Format(percentual, QStringLiteral("#,##0.0000")));
        linha(l);
    }
    void lucro()
    {
        const QString regua = QStringLiteral("+-----------+-------------+-------------+------------+------------+------------+");
        linha(regua);
        linha(QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |LUCRO  MEDIO|LUCRO  VENDA| % DO LUCRO |"));
        linha(regua);
        const auto custos = custosCombustivel();
        Currency custoTotal;
        for (size_t i = 0; i < kCombustiveis.size(); ++i) {
            // A fuel whose calibrations equal or exceed its sales has no line, and its cost is
            // left out of the total as well.
            if (litrosComb_[i] <= Currency()) continue;
            linhaLucro(QString::fromUtf8(kCombustiveis[i].nome), litrosComb_[i], valorComb_[i], custos[i]);
            custoTotal += custos[i];
        }
        // The products, kept to the employee's shifts as the lubricant section is.
        const QString m = QStringLiteral("Movimento_Lubrificante");
        Filtro f = Filtro::de(s_, m, QStringLiteral("Data"), QStringLiteral("Periodo"), QStringLiteral("[Numero da Ilha]"),
                              QStringLiteral("[Tipo do Movimento]"));
        f.funcionario(s_, m, QStringLiteral("Data"), QStringLiteral("Periodo"));
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT SUM([Valor Total]) AS TotalVenda, SUM([Valor Custo] * Quantidade) AS TotalCusto,"
                           " SUM(Quantidade) AS TotalQuantidade FROM Movimento_Lubrificante") +
                f.sql + QStringLiteral(" AND [Codigo do Tipo do SubEstoque] = 2"),
            f.p);
        Currency venda, custo, quantidade;
        // The query returns a row even when nothing matched, with NULL sums. The three figures
        // then stay at zero and no products line is printed.
        if (rs.count() > 0 && !rs.at(0, QStringLiteral("TotalCusto")).isNull()) {
            venda = rs.at(0, QStringLiteral("TotalVenda")).toCurrency();
            custo = rs.at(0, QStringLiteral("TotalCusto")).toCurrency();
            quantidade = rs.at(0, QStringLiteral("TotalQuantidade")).toCurrency();
        }
        if (custo > Currency()) linhaLucro(QStringLiteral("PRODUTOS  "), quantidade, venda, custo);
        custoTotal += custo;
        // From here on the grand totals include products and are no longer fuel only. It is safe
        // to change them because veredito() has already printed the fuel totals and no later
        // section reads them.
        totalLitros_ += quantidade;
        totalValor_ += venda;
        linha(regua);
        linhaLucro(QStringLiteral("TOTAL      "), totalLitros_, totalValor_, custoTotal);
        // When the stock table follows, its first rule closes this table and opens the next, so
        // none is drawn here.
        if (!s_.medida) linha(regua);
    }

    // --- Fuel stock: measured, delivered, sold.
    std::map<QString, Currency> porCombustivel(const QString& sql, const kvt::db::Params& p)
    {
        std::map<QString, Currency> m;
        const auto rs = gConexao->AbreRecordset(sql, p);
        for (int i = 0; i < rs.count(); ++i) m[rs.at(i, 0).toString().trimmed()] += rs.at(i, 1).toCurrency();
        return m;
    }
    // Compares what the tanks should hold with what was measured. The measured columns are filled
    // only for runs of whole days over all shifts and islands; a partial run shows deliveries and
    // sales alone.
    void estoque()
    {
        if (linhas_ > 64) {
            r_.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalho();
        }
        const QString regua = QStringLiteral("+-----------+-----------+---------+-----------+------------+---------+---------+");
        linha(s_.lucro ? QStringLiteral("+-----------+-----------+-+-------+-----+-----+------+-----+------+--+---------+") : regua);
        linha(QStringLiteral("|COMBUSTÍVEL|EST.INICIAL| ENTRADAS|QTD. SAIDAS| EST.ESCRIT.|EST.FINAL|PERD/SOBR|"));
        linha(regua);
        const QString medida = QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade) FROM %1 WHERE Empresa = ? AND Data = ?"
                                              " GROUP BY [Tipo de Combustivel]")
                                   .arg(s_.tabelaMedicao);
        const auto inicial = porCombustivel(medida, {gEmpresa, s_.inicial});
        // The closing stock is the measurement of the day after the range, as each day's
        // measurement stands for its start. A range from the 1st to the 10th therefore opens with
        // the reading of the 1st and closes with that of the 11th.
        const auto final = porCombustivel(medida, {gEmpresa, s_.final.addDays(1)});
        const auto entradas = porCombustivel(
            QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade) FROM %1 WHERE Empresa = ? AND Data BETWEEN ? AND ?"
                           " GROUP BY [Tipo de Combustivel]")
                .arg(s_.tabelaEntrada),
            {gEmpresa, s_.inicial, s_.final});
        // What the run's shifts and islands sold, as every other section counts it.
        const Filtro fb = Filtro::de(s_, s_.tabelaBomba, QStringLiteral("Data"), QStringLiteral("Periodo"),
                                     QStringLiteral("[Numero da Ilha]"), {});
        const auto saidas = porCombustivel(QStringLiteral("SELECT [Tipo de Combustivel], SUM([Quantidade da Saida]) FROM ") +
                                               s_.tabelaBomba + fb.sql + QStringLiteral(" GROUP BY [Tipo de Combustivel]"),
                                           fb.p);
        Filtro fa = Filtro::de(s_, s_.tabelaAfericao, QStringLiteral("Data"), QStringLiteral("Periodo"),
                               QStringLiteral("[Numero da Ilha]"), {});
        fa.funcionario(s_, s_.tabelaAfericao, QStringLiteral("Data"), QStringLiteral("Periodo"));
        const auto afericoes = porCombustivel(QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade) FROM ") +
                                                  s_.tabelaAfericao + fa.sql + QStringLiteral(" GROUP BY [Tipo de Combustivel]"),
                                              fa.p);
        std::map<QString, QString> nomes;
        const auto rn = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ?"), {gEmpresa});
        for (int i = 0; i < rn.count(); ++i) nomes[rn.at(i, 0).toString().trimmed()] = rn.at(i, 1).toString();
        // A fuel absent from a map counts as zero. find() is used because the maps are const and
        // must not gain entries by being asked.
        auto de = [](const std::map<QString, Currency>& m, const QString& c) {
            const auto it = m.find(c);
            return it == m.end() ? Currency() : it->second;
        };
        const QString modelo = QStringLiteral("|           |           |         |           |            |         |         |");
        for (const CombustivelCaixa& c : kCombustiveis) {
            const QString codigo = QString::fromLatin1(c.codigo);
            const Currency abre = de(inicial, codigo), fecha = de(final, codigo), entra = de(entradas, codigo);
            // Calibrated fuel is taken off the sales, since the pump counted it without its having
            // left as a sale.
            const Currency sai = de(saidas, codigo) - de(afericoes, codigo);
            // On whole days a fuel that sold nothing is still listed if either measurement is
            // non-zero, because a loss can show without a sale. In a partial run nothing but the
            // sale can justify the line.
            if (s_.diasInteiros ? abre.isZero() && fecha.isZero() && sai.isZero() : sai.isZero()) continue;
            LinhaModelo l(modelo);
            if (auto it = nomes.find(codigo); it != nomes.end()) l.escreve(2, it->second, 11);
            l.direita(34, Format(entra, QStringLiteral("#,###,##0"))).direita(46, Format(sai, QStringLiteral("####,##0.00")));
            // A tank is measured once a day and feeds every island: a shift or an island has no
            // measured stock of its own, nor a loss or surplus.
            if (s_.diasInteiros) {
                // Opening 10,000 plus 5,000 delivered less 4,200 sold gives a book stock of
                // 10,800. If 10,750 was measured, the last column shows -50, a loss; a positive
                // figure is a surplus.
                const Currency escritural = abre + entra - sai;
                l.direita(24, Format(abre, QStringLiteral("#,###,##0.0")))
                    .direita(59, valor(escritural))
                    .direita(69, Format(fecha, QStringLiteral("#,###,##0")))
                    .direita(79, Format(fecha - escritural, QStringLiteral("##,##0.00")));
            }
            linha(l);
        }
        linha(regua);
        r_.fonte(QStringLiteral("Draft 10cpi"));
    }

    // --- Cash summary.
    void cabecalhoResumo(bool junta)
    {
        if (junta)
            linha(s_.lubrificanteDetalhado && s_.tipoCaixa == 1
                      ? QStringLiteral("+----++---------------------------------------+--+---------+----+-+------------+")
                      : QStringLiteral("+--+--+----------+-------------+---------+-------+-+---------+--+--------+--+"));
        else
            linha(kReguaResumo);
        linha(QStringLiteral("| COD | DESCRICAO DA CONTA                       | VLR. ENTRADA | VLR.   SAIDA |"));
        linha(kReguaResumo);
    }
    // The closing rule is not counted, as cabecalho() restarts the count. The flag is false when
    // only the closing totals are left, which need no column heading.
    void quebraResumo(bool cabecalhoDeNovo)
    {
        r_.cabecalho(QStringLiteral("+-----+-- Varneto Informatica -------------------+--------------+--------------+"));
        r_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
        if (cabecalhoDeNovo) cabecalhoResumo(false);
    }

    // Prints the cash account's entries and exits by account and accumulates the totals for the
    // verdict. One statement does the reading: a common table expression sums the movement, and
    // three parts joined by UNION ALL name and sort it.
    void resumo()
    {
        // The shifts' entries of the cash account's three kinds, read once: summed by standard
        // entry and accounts. Each part then sums its own kind of them by standard entry and
        // account and names them (the registers' keys are unique, so the sums are those of the
        // rows joined one by one), the standard entry's printing choices with it.
        const QString caixa = QStringLiteral("'11101%'");
        Filtro f = Filtro::de(s_, QStringLiteral("MovimentoCaixaPista"), QStringLiteral("Data"), QStringLiteral("Periodo"),
                              QStringLiteral("[Numero da Ilha]"), QStringLiteral("[Tipo do Movimento]"));
        f.funcionario(s_, QStringLiteral("MovimentoCaixaPista"), QStringLiteral("Data"), QStringLiteral("Periodo"));
        kvt::db::Params p = f.p;
        // arg() applies only to the last literal, so the filter's text is not searched for
        // markers. The movement table is named in full rather than by an alias because the filter
        // was built with that name.
        QString sql = QStringLiteral("WITH m AS (SELECT MovimentoCaixaPista.[Codigo do Lancamento Padrao] AS Codigo,"
                                     " MovimentoCaixaPista.[Numero da Conta Debito] AS Debito,"
                                     " MovimentoCaixaPista.[Numero da Conta Credito] AS Credito, SUM(MovimentoCaixaPista.Valor) AS Valor"
                                     " FROM MovimentoCaixaPista") +
                      f.sql +
                      QStringLiteral(" AND (MovimentoCaixaPista.[Numero da Conta Credito] LIKE %1"
                                     " OR MovimentoCaixaPista.[Numero da Conta Debito] LIKE %1"
                                     " OR COALESCE(MovimentoCaixaPista.[Numero da Conta Debito], '') = '')"
                                     " GROUP BY MovimentoCaixaPista.[Codigo do Lancamento Padrao], MovimentoCaixaPista.[Numero da Conta Debito],"
                                     " MovimentoCaixaPista.[Numero da Conta Credito]) ")
                          .arg(caixa);
        const QString padrao = QStringLiteral("LancamentoPadrao.ImprimeContaEntrada, LancamentoPadrao.ImprimeContaSaida");
        // Builds one of the three parts and pushes its values to the shared list as it goes. The
        // calls must therefore be made in the order the parts are joined. An empty conta means the
        // part has no account to look up and skips the chart of accounts.
        auto parte = [&](const QString& colunas, const QString& conta, const QString& condicao) {
            const bool plano = !conta.isEmpty();
            QString sql = QStringLiteral("SELECT LancamentoPadrao.Nome AS NomeLancamento, g.Codigo AS CodigoLancamento, ") + padrao +
                          QStringLiteral(", ") + colunas + QStringLiteral(" FROM (SELECT m.Codigo AS Codigo, ") +
                          (plano ? QStringLiteral("m.") + conta + QStringLiteral(" AS Conta, ") : QString()) +
                          QStringLiteral("SUM(m.Valor) AS Valor FROM m WHERE ") + condicao + QStringLiteral(" GROUP BY m.Codigo") +
                          (plano ? QStringLiteral(", m.") + conta : QString()) + QStringLiteral(") g");
            // An account missing from the chart keeps its rows: they are named by the account's code.
            if (plano) {
                sql += QStringLiteral(" LEFT JOIN Plano_Conta ON Plano_Conta.Empresa = ? AND Plano_Conta.Codigo = g.Conta");
                p.push_back(gEmpresa);
            }
            sql += QStringLiteral(", LancamentoPadrao WHERE LancamentoPadrao.Empresa = ? AND LancamentoPadrao.Codigo = g.Codigo");
            p.push_back(gEmpresa);
            if (plano) {
                // Accounts of the chart that share a name, standard entry and printing choices
                // come out as one line. Accounts the chart lacks are kept apart by the CASE, which
                // yields their code for them and NULL for the others.
                sql += QStringLiteral(" GROUP BY Plano_Conta.Nome, LancamentoPadrao.Nome, g.Codigo, ") + padrao +
                       QStringLiteral(", CASE WHEN Plano_Conta.Codigo IS NULL THEN g.Conta END");
            } else {
                sql += QStringLiteral(" GROUP BY LancamentoPadrao.Nome, g.Codigo, ") + padrao;
            }
            return sql;
        };
        // The cash account's credits are entries, named by the account debited; its debits exits.
        const QString nomePlano =
            QStringLiteral(", COALESCE(Plano_Conta.Nome, MAX(CASE WHEN Plano_Conta.Codigo IS NULL THEN COALESCE(g.Conta, '') END))"
                           " AS NomePlano, MAX(CASE WHEN Plano_Conta.Codigo IS NULL THEN 1 ELSE 0 END) AS ForaDoPlano");
        // A row with an empty debit is left to the third part, so it is not counted twice. A
        // transfer between two cash accounts meets both this condition and the next, and appears
        // once as an entry and once as an exit, with no effect on the balance.
        sql += parte(QStringLiteral("0 AS ValorSaida, SUM(g.Valor) AS ValorEntrada") + nomePlano, QStringLiteral("Debito"),
                     QStringLiteral("m.Credito LIKE %1 AND COALESCE(m.Debito, '') <> ''").arg(caixa));
        sql += QStringLiteral(" UNION ALL ");
        sql += parte(QStringLiteral("SUM(g.Valor) AS ValorSaida, 0 AS ValorEntrada") + nomePlano, QStringLiteral("Credito"),
                     QStringLiteral("m.Debito LIKE %1").arg(caixa));
        sql += QStringLiteral(" UNION ALL ");
        // Rows without a debit account count as entries whatever their credit, and carry the
        // standard entry's name where the others have an account's.
        sql += parte(QStringLiteral("0 AS ValorSaida, SUM(g.Valor) AS ValorEntrada, LancamentoPadrao.Nome AS NomePlano, 0 AS ForaDoPlano"), {},
                     QStringLiteral("COALESCE(m.Debito, '') = ''"));
        sql += QStringLiteral(" ORDER BY NomePlano, NomeLancamento, CodigoLancamento");
        const auto rs = gConexao->AbreRecordset(sql, p);

        cabecalhoResumo(true);
        const QString modelo = QStringLiteral("|     |                                          |              |              |");
        bool afericaoDescontada = false;
        for (int i = 0; i < rs.count(); ++i) {
            const int codigo = rs.at(i, QStringLiteral("CodigoLancamento")).toInt();
            // Skipped before the totals are touched, so entries of this code neither print nor
            // weigh in the verdict.
            if (codigo == 4) continue;
            if (linhas_ > 64) quebraResumo(true);
            const Currency entrada = rs.at(i, QStringLiteral("ValorEntrada")).toCurrency();
            Currency saida = rs.at(i, QStringLiteral("ValorSaida")).toCurrency();
            const QString plano = rs.at(i, QStringLiteral("NomePlano")).toString();
            const bool foraDoPlano = rs.at(i, QStringLiteral("ForaDoPlano")).toInt() != 0;
            LinhaModelo l(modelo);
            l.direita(5, Format(codigo, QStringLiteral("##0")));
            // Told on its line: the account's code and that the chart lacks it.
            if (foraDoPlano)
                l.escreve(9, (plano.trimmed().isEmpty() ? QStringLiteral("SEM CONTA") : plano.trimmed()) +
                                 QStringLiteral(" - FORA DO PLANO DE CONTAS"),
                          40);
            else
                l.escreve(9, plano, 40);
            if (!foraDoPlano) {
                const bool contaEntrada = rs.at(i, QStringLiteral("ImprimeContaEntrada")).toBool();
                const bool contaSaida = rs.at(i, QStringLiteral("ImprimeContaSaida")).toBool();
                // The standard entry chooses, separately for entries and exits, whether its
                // account's name is shown. When it is not, the field is blanked first, or the tail
                // of a longer account name would remain behind the shorter text.
                if ((entrada > Currency() && !contaEntrada) || (saida > Currency() && !contaSaida))
                    l.escreve(9, QString(40, u' ')).escreve(9, rs.at(i, QStringLiteral("NomeLancamento")).toString(), 40);
            }
            if (entrada > Currency()) l.direita(63, valor(entrada));
            // The calibrations come off the first calibration exit of the run, once.
            if (codigo == 7 && saida > Currency() && !afericaoDescontada) {
                afericaoDescontada = true;
                saida -= valorAfericao_;
                l.escreve(66, QString(14, u' ')).direita(78, valor(saida));
            } else if (saida > Currency()) {
                l.direita(78, valor(saida));
            }
            linha(l);
            totalEntrada_ += entrada;
            totalSaida_ += saida;
            // The split between cash and credit sales goes by the account names of the chart,
            // letter by letter. Renaming one of these accounts moves its entries out of the two
            // lines printed below, though not out of the totals.
            if (plano == u"DINHEIRO" || plano == u"CHEQUE À VISTA") {
                vendaVista_ += entrada;
            } else if ((codigo == 2 || codigo == 3 || codigo == 5) &&
                       (plano.startsWith(u"CHEQUE") || plano == u"NOTAS DE ABASTECIMENTO" || plano.startsWith(u"CARTAO"))) {
                vendaPrazo_ += entrada;
            }
        }
        linha(kReguaResumo);
        const QString venda = QStringLiteral("| *** |                                          |              |              |");
        // These lines, like the receipts below, only inform: their amounts are already in the
        // entries or lie outside them, and they are not added to the totals.
        for (const auto& [rotulo, v] : {std::pair{QStringLiteral("VENDA A VISTA"), vendaVista_},
                                        std::pair{QStringLiteral("VENDA A PRAZO"), vendaPrazo_}}) {
            if (linhas_ > 64) quebraResumo(true);
            linha(LinhaModelo(venda).escreve(9, rotulo, 40).direita(63, valor(v)));
        }
        for (const auto& [rotulo, v] : {std::pair{QStringLiteral("RECEBIMENTO DE DUPLICATAS (NOTAS)"), recebimentos_.duplicatasRecebidas()},
                                        std::pair{QStringLiteral("CHEQUES BAIXADOS"), recebimentos_.chequesBaixados()}}) {
            // The receipts' lines appear only with an amount, while the two sales lines above are
            // printed even at zero.
            if (v <= Currency()) continue;
            if (linhas_ > 64) quebraResumo(true);
            linha(LinhaModelo(venda).escreve(9, rotulo, 40).direita(63, valor(v)));
        }
        if (automacao_) {
            linha(LinhaModelo(QStringLiteral("| *** | VENDA PARCIAL DE COMBUSTIVEIS            |              |              |"))
                      .direita(78, valor(totalValor_)));
            // The sale estimated from the live totalizers has no movement recorded, so it is added
            // here; otherwise the verdict would compare the entries with exits that lack the fuel
            // sold.
            totalSaida_ += totalValor_;
        }
        // The limit is lower than the 64 used above because three lines of totals and the whole
        // verdict block, at least six lines more, follow without a page break of their own.
        if (linhas_ > 57) quebraResumo(false);
        const bool conveniencia = s_.tipoCaixa == 1;
        linha(conveniencia ? kReguaResumo
                           : QStringLiteral("+-----+-----+-------------+-------------+--------+--------------+--------------+"));
        linha(LinhaModelo(conveniencia ? QStringLiteral("|                                                |              |              |")
                                       : QStringLiteral("|COMBUSTÍVEL|    LITROS   |    VALOR    |        |              |              |"))
                  .direita(63, valor(totalEntrada_))
                  .direita(78, valor(totalSaida_)));
        linha(conveniencia ? QStringLiteral("|                                       +--------+--------------+--------------+")
                           : QStringLiteral("+-----------+-------------+-------------+--------+--------------+--------------+"));
    }

    // --- Verdict and signature block beside the fuel lines.
    void veredito()
    {
        // Entries less exits: 4,900.00 received against 5,000.00 due gives -100.00, printed as
        // missing; a positive difference is printed as cash in excess. Only an exact zero is
        // called correct.
        const Currency diferenca = totalEntrada_ - totalSaida_;
        std::array<QString, 6> celulas;
        LinhaModelo v(QString(36, u' '));
        if (diferenca < Currency()) v.escreve(1, QStringLiteral("ESTÁ FALTANDO NO CAIXA "));
        else if (diferenca.isZero()) v.escreve(3, QStringLiteral("O CAIXA ESTÁ CORRETO    "));
        else v.escreve(3, QStringLiteral("ESTÁ PASSANDO NO CAIXA  "));
        v.direita(36, valor(diferenca));
        celulas[0] = v;
        celulas[1] = QString(36, u'-');
        celulas[2] = QString(36, u' ');
        celulas[3] = QString(36, u'_');
        celulas[4] = QString(36, u' ');
        // Reached when the combined read did not ask for the employee, as with all cash types or
        // an employee's own shifts. If he is not found the name's row stays blank above the title.
        if (!funcionarioLido_) {
            cFuncionario f;
            if (f.LocalizarCodigo(gEmpresa, abertura_.CodigoFuncionario)) funcionario_ = f.Nome;
        }
        if (funcionario_) {
            const QString nome = funcionario_->trimmed().left(36);
            // Centres the name in the 36 columns. Ten letters leave 26 free, so it starts at
            // column 1 + 13 = 14. The name was cut to 36 beforehand, which keeps the start from
            // falling below 1.
            const int inicio = 1 + int(std::lrint((36 - nome.size()) / 2.0));
            celulas[4] = LinhaModelo(celulas[4]).escreve(inicio, nome);
        }
        celulas[5] = QStringLiteral("       RESPONSAVEL PELO CAIXA       ");

        const QString modelo = QStringLiteral("|           |             |             |                                      |");
        std::vector<QString> corpo;
        for (size_t i = 0; i < kCombustiveis.size(); ++i) {
            if (litrosComb_[i] <= Currency()) continue;
            LinhaModelo l(modelo);
            l.escreve(3, QString::fromUtf8(kCombustiveis[i].nome)).direita(26, valor(litrosComb_[i]));
            if (valorComb_[i] > Currency()) l.direita(39, valor(valorComb_[i]));
            corpo.push_back(l);
        }
        while (corpo.size() < 4) corpo.push_back(modelo);
        corpo.push_back(LinhaModelo(modelo).escreve(1, QStringLiteral("+-----------+-------------+-------------+")));
        LinhaModelo total(modelo);
        total.escreve(3, QStringLiteral("TOTAL     "));
        if (totalLitros_ > Currency()) total.direita(26, valor(totalLitros_));
        if (totalValor_ > Currency()) total.direita(39, valor(totalValor_));
        corpo.push_back(total);
        for (size_t k = 0; k < corpo.size(); ++k) {
            // With more than four fuels the rows outnumber the six cells and the index starts
            // over, so the verdict is blanked first to keep it from being printed again.
            if (k == 6) celulas[0] = QString(36, u' ');
            const size_t c = k % 6;
            LinhaModelo l(corpo[k]);
            l.escreve(43, celulas[c], 36);
            if (c == 1) l.escreve(41, QStringLiteral("+--------------------------------------+"));
            // The convenience shop's cash has no fuel columns, so the left side is painted over
            // after it was filled, keeping only the frame.
            if (s_.tipoCaixa == 1) l.escreve(1, QStringLiteral("|") + QString(39, u' '));
            linha(l);
        }
        // The profit table opens with its own rule, which then closes this block.
        if (!s_.lucro)
            linha(s_.tipoCaixa == 1 ? QStringLiteral("+---------------------------------------+--------------------------------------+")
                                    : QStringLiteral("+-----------+-------------+-------------+--------------------------------------+"));
    }

    inline static const QString kReguaLubrificante =
        QStringLiteral("+----+----------------------------------------+------------+------+------------+");
    inline static const QString kReguaResumo =
        QStringLiteral("+-----+------------------------------------------+--------------+--------------+");

    // The selection, the script and the opening are held by reference and belong to the caller, so
    // they have to outlive this object. GeraRelatorio keeps them alive for the whole of emite().
    const Selecao& s_;
    kvt::shell::RoteiroTexto& r_;
    cAberturaCaixa& abertura_;
    // Lines on the current page. Members are initialised in the order they are declared, so this
    // one and selecaoRecebimentos_ must stay above recebimentos_, whose constructor takes both.
    int linhas_ = 0;
    SelecaoRecebimentos selecaoRecebimentos_;
    RecebimentosCaixaPista recebimentos_;
    // The highest nozzle to print, from the movement, the calibrations or, with live totalizers,
    // the configuration. bicos_ holds at least this many once leituras() is over.
    int contaBicos_ = 0;
    std::vector<Bico> bicos_;
    std::map<int, Currency> precoPeriodo_;
    std::vector<std::pair<int, Currency>> precosPeriodo_;  // as read, before the nozzles are counted
    std::map<int, Mecanico> mecanico_;
    std::optional<std::vector<LubrificanteLido>> lubrificantesLidos_;  // read with the movement, in the section's order
    struct Cadastro {
        QString tipoPreco;
        Currency preco;
        QString combustivel;
    };
    std::map<int, Cadastro> bombas_;
    bool automacao_ = false;
    // Net litres and value per fuel, in the order of kCombustiveis.
    std::array<Currency, 6> litrosComb_{}, valorComb_{};
    // The grand totals also hold fuels outside the six and, after lucro(), the products.
    Currency totalLitros_, totalValor_, valorAfericao_;
    bool valorAfericaoLido_ = false;
    // Unset until the first one-shift header asks, then the answer for the rest of the run.
    std::optional<bool> aberturaDoTurno_;
    // The name of the shift's employee, where the movement's read found him (funcionarioLido_).
    bool funcionarioLido_ = false;
    std::optional<QString> funcionario_;
    Currency totalEntrada_, totalSaida_, vendaVista_, vendaPrazo_;
};

QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Reads the number a text begins with and stops at the first character that is not a digit. A list
// item such as "2 Pista" gives 2, and one that begins with a word gives 0, which here means all
// cash types.
int numeroDoTexto(const QString& texto)
{
    int n = 0;
    for (QChar ch : texto) {
        if (!ch.isDigit()) break;
        n = n * 10 + ch.digitValue();
    }
    return n;
}

// A company setting of the report's variants: a named parameter of the current company.
bool Variante(const char* nome) { return kvt::shell::ParametroLigado(gEmpresa, QString::fromLatin1(nome)); }

}  // namespace

// Builds the fields, picks the tables for the current user, fills the lists from the database and
// wires the events. The choices that have no sensible default, such as the cash type, are left
// empty for ValidaCampos to insist on.
emissao_caixa_pista::emissao_caixa_pista(QWidget* parent)
    : RelatorioComDatas(kTela, QStringLiteral("Emissão do Caixa de Pista"), true, parent)
{
    // The inherited date fields receive this screen's own object names.
    msk_data->setObjectName(QStringLiteral("txtDataEmissao"));
    msk_data_i->setObjectName(QStringLiteral("txtDataInicial"));
    msk_data_f->setObjectName(QStringLiteral("txtDataFinal"));
    cbo_funcionario = lista(frm_dados, "cbo_funcionario");
    cbo_periodo_i = lista(frm_dados, "cbo_periodo_i");
    cbo_periodo_f = lista(frm_dados, "cbo_periodo_f");
    cboIlhaI = lista(frm_dados, "cboIlhaI");
    cboIlhaF = lista(frm_dados, "cboIlhaF");
    cboTipoCaixa = lista(frm_dados, "cboTipoCaixa");
    linha(QStringLiteral("F&uncionário"), cbo_funcionario);
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("Ilha Inicial"), cboIlhaI);
    linha(QStringLiteral("Ilha Final"), cboIlhaF);
    linha(QStringLiteral("&Tipo de Caixa"), cboTipoCaixa);
    // Adds an option on the next free row of the grid. The texts are taken as UTF-8 because they
    // contain accented letters.
    auto caixa = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(c, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
        return c;
    };
    chkImprimeLubrificante = caixa("chkImprimeLubrificante", "Imprime Venda de Lubrificante Detalhada");
    chkImprimeLucro = caixa("chkImprimeLucro", "Imprime Lucro das Vendas");
    chkImprimeMedidaTanque = caixa("chkImprimeMedidaTanque", "Imprime Medida de Combustíveis");
    chkImprimeNotaAbastecimento = caixa("chkImprimeNotaAbastecimento", "Imprime Notas de Abastecimento");
    chkImprimeDespesaCaixa = caixa("chkImprimeDespesaCaixa", "Imprime Despesas de Caixa");

    // The fuel record set of the user.
    tabelaAfericao_ = QStringLiteral("Movimento_Afericao");
    // The logged-in name decides the record set. The L.M.C. user gets his own movement and
    // calibration tables; the fiscal coupon set replaces only the movement table, so its
    // calibrations still come from Movimento_Afericao.
    if (gNomeUsuario == u"L.M.C.") {
        tabelaBomba_ = QStringLiteral("Movimento_Bomba_LMC");
        tabelaAfericao_ = QStringLiteral("Movimento_Afericao_LMC");
        setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    } else if (EcfInstalada() || gNomeUsuario.toUpper() == u"CUPOM FISCAL") {
        tabelaBomba_ = QStringLiteral("Movimento_Bomba_Cupom");
        setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));
    } else {
        tabelaBomba_ = QStringLiteral("Movimento_Bomba");
    }

    cConfiguracao cfg;
    // Without a configuration the island lists stay empty, no island can be selected and
    // ValidaCampos refuses the run.
    if (cfg.LocalizarCodigo(gEmpresa)) {
        for (int i = 1; i <= cfg.QuantidadeIlhas; ++i) {
            cboIlhaI->addItem(QString::number(i), i);
            cboIlhaF->addItem(QString::number(i), i);
        }
        quantidadeBicos_ = cfg.QuantidadeBicos;
        if (cfg.QuantidadeIlhas >= 1) {
            inverteColunas_ = cfg.InverteAberturaEncerrante;
            chkImprimeNotaAbastecimento->setChecked(cfg.ImprimeNotaAbastecimento);
        }
    }
    for (int i = 1; i <= 4; ++i) {
        cbo_periodo_i->addItem(QString::number(i), i);
        cbo_periodo_f->addItem(QString::number(i), i);
    }
    // This item holds position 0 and the types follow by code. rodaPedido() selects by position,
    // so the order of the list is part of what a print request means.
    cboTipoCaixa->addItem(QStringLiteral("Todos os Tipos de Caixa"), 0);
    const auto tipos = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM TipoMovimentoCaixa ORDER BY Codigo"));
    for (int i = 0; i < tipos.count(); ++i)
        cboTipoCaixa->addItem(QString::number(tipos.at(i, 0).toInt()) + u' ' + tipos.at(i, 1).toString(), tipos.at(i, 0).toInt());
    cbo_funcionario->addItem(QStringLiteral("Todos os Funcionários"), 0);
    const auto funcionarios = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Funcionario WHERE Empresa = ? AND Situacao = 'A' AND Periodo < 5"
                       " ORDER BY Nome, Codigo"),
        {gEmpresa});
    for (int i = 0; i < funcionarios.count(); ++i)
        cbo_funcionario->addItem(funcionarios.at(i, 1).toString(), funcionarios.at(i, 0).toInt());
    cbo_funcionario->setCurrentIndex(0);
    msk_data->setText(DataTexto(kvt::clock::today()));
    // Both dates start at the day before the default date, the report being usually of a day
    // already over.
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(DataTexto(gDataDef.addDays(-1)));
    for (QComboBox* c : {cbo_periodo_i, cbo_periodo_f, cboIlhaI, cboIlhaF}) c->setCurrentIndex(c->count() ? 0 : -1);
    // Left unselected on purpose: the user has to choose the cash type, and the check refuses the
    // run until he does.
    cboTipoCaixa->setCurrentIndex(-1);
    // Read from company 1 whatever the current company, so the setting holds for the whole
    // installation.
    comparaMecanico_ = kvt::shell::ParametroLigado(1, QStringLiteral("Usar Encerrante Mecanico"));

    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_funcionario, cbo_periodo_i, cbo_periodo_f,
                        cboIlhaI, cboIlhaF,   cboTipoCaixa, cmd_visualizar};
    // Links each field to the next, stopping one short of the end since the last has no successor.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    const auto enter = EnterVaiPara;
    eventos()
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) {
            Form_Unload(cancel);
            FinalizaProcessoCaixa();
        })
        .keyPress(msk_data, enter(msk_data_i))
        .keyPress(msk_data_i, enter(msk_data_f))
        .keyPress(msk_data_f, enter(cbo_funcionario))
        .keyPress(cbo_funcionario, enter(cbo_periodo_i))
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .keyPress(cbo_periodo_f, enter(cboIlhaI))
        .keyPress(cboIlhaI, [this](int& k) { cboIlhaI_KeyPress(k); })
        .keyPress(cboIlhaF, enter(cboTipoCaixa))
        .keyPress(cboTipoCaixa, enter(cmd_visualizar))
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void emissao_caixa_pista::cbo_periodo_i_KeyPress(int& k)
{
    EnterCopiaLista(k, cbo_periodo_i, cbo_periodo_f);
}

void emissao_caixa_pista::cboIlhaI_KeyPress(int& k)
{
    EnterCopiaLista(k, cboIlhaI, cboIlhaF);
}

void emissao_caixa_pista::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_periodo_i, QString()); }
void emissao_caixa_pista::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_funcionario, QString()); }
void emissao_caixa_pista::cmd_data_f_Click() { Calendario(msk_data_f, cbo_funcionario, cbo_funcionario, QString()); }

// Serves both the user and other screens. After the opening chores it looks for a print request in
// the global string and, finding one, runs it and closes the screen.
void emissao_caixa_pista::Form_Activate()
{
    GravaAuditoria(1, kTela, kvt::shell::AuditoriaAbertura);
    // Coming back from the run's own preview keeps the focus the run left (Sair, or Imprimir for
    // the next day).
    if (!std::exchange(voltaDoRelatorio_, false)) cbo_periodo_i->setFocus();
    if (RetiraGString(1) != u"CaixaPista") return;
    const QString pedido = gString;
    // Cleared before the run, because a preview can bring this screen to the front again, and an
    // activation that still found the request would start it a second time.
    gString.clear();
    rodaPedido(pedido);
    // The request ends with the screen, once the activation is over.
    QTimer::singleShot(0, this, [this] { cmd_sair->click(); });
}

// Runs a request of the form name, mode, day, shift, cash type and island by setting the widgets
// as a user would, then starting the normal run. One day, one shift and one island fill both ends
// of their ranges.
bool emissao_caixa_pista::rodaPedido(const QString& pedido)
{
    auto campo = [&](int n) { return RetiraCampoTexto(n, pedido).trimmed(); };
    const QDate dia = QDate::fromString(FormataData(campo(3)), QStringLiteral("dd/MM/yyyy"));
    bool okP = false, okT = false, okI = false;
    // toInt() gives 0 for text that is not a number, and 0 is a valid cash type, so the flags are
    // needed to tell a bad field from a real zero.
    const int periodo = campo(4).toInt(&okP);
    const int tipo = campo(5).toInt(&okT);
    const int ilha = campo(6).toInt(&okI);
    // A request naming a day, shift, cash type or island the lists do not hold is refused.
    if (!dia.isValid() || !okP || periodo < 1 || periodo > cbo_periodo_i->count() || !okT || tipo < 0 ||
        tipo >= cboTipoCaixa->count() || !okI || ilha < 1 || ilha > cboIlhaI->count()) {
        kvt::ui::MsgBox(QStringLiteral("Pedido de impressão do caixa inválido: ") + pedido, kvt::ui::vbInformation,
                        QStringLiteral("Atenção!"));
        return false;
    }
    msk_data_i->setText(DataTexto(dia));
    msk_data_f->setText(DataTexto(dia));
    // The lists of shifts and islands start at 1 and their positions at 0, hence the subtraction.
    // The cash type needs none because its list begins with the item for all types.
    cbo_periodo_i->setCurrentIndex(periodo - 1);
    cbo_periodo_f->setCurrentIndex(periodo - 1);
    cboTipoCaixa->setCurrentIndex(tipo);
    cboIlhaI->setCurrentIndex(ilha - 1);
    cboIlhaF->setCurrentIndex(ilha - 1);
    chkImprimeLubrificante->setChecked(!Variante("LubrificanteResumidoNoPedido"));
    // When the chosen table has no movement for that day and shift, the report falls back to the
    // fiscal coupon one. The change lasts as long as the screen, which a request closes anyway.
    if (!EcfInstalada() && tabelaBomba_ != u"Movimento_Bomba_Cupom") {
        cMovimentoBomba m;
        m.setTabela(tabelaBomba_);
        if (!m.ExisteMovimento(gEmpresa, dia, dia, periodo, periodo)) {
            tabelaBomba_ = QStringLiteral("Movimento_Bomba_Cupom");
            setWindowTitle(windowTitle() + QStringLiteral(" - ECF"));
        }
    }
    // Only the exact word "Visualizar" previews; any other mode prints.
    return Roda(campo(2) != u"Visualizar");
}

void emissao_caixa_pista::FinalizaProcessoCaixa() { GravaRetornoFim(); }

// An employee filter makes sense over several days, where it picks out his shifts. On one day the
// shift itself names him, so the choice is ignored as a filter.
bool emissao_caixa_pista::usaListaFuncionario() const
{
    return cbo_funcionario->currentData().toInt() != 0 && msk_data_i->text() != msk_data_f->text();
}

// Looks for the cash opening the run starts from, and fills `a` for the caller. When the report
// follows an employee the opening has to be his.
bool emissao_caixa_pista::localizaAbertura(cAberturaCaixa& a, const QDate& dia, int periodo, int ilha, int tipoCaixa) const
{
    if (!usaListaFuncionario()) return a.ExisteCaixaAberto(gEmpresa, dia, QStringLiteral("NF"), periodo, ilha, tipoCaixa);
    return a.ExisteCaixaAbertoFuncionario(gEmpresa, dia, QStringLiteral("NF"), periodo, ilha, tipoCaixa,
                                          cbo_funcionario->currentData().toInt());
}

// Reads five settings in one query, four of the current company and one of company 1. A setting
// with no row keeps the default of the structure.
emissao_caixa_pista::Variantes emissao_caixa_pista::leVariantes()
{
    const QString dispensa = QStringLiteral("DispensaSegurancaCaixa"), apos = QStringLiteral("LubrificanteAposMedicao"),
                  omite = QStringLiteral("OmiteRecebimentosCaixa"), avanca = QStringLiteral("CodigoUsuarioAvancaData"),
                  prioriza = QStringLiteral("Prioriza Segurança");
    // The company's own, and the security rule of the installation (company 1).
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Empresa, Nome, [Valor Logico], [Valor Inteiro] FROM Parametro"
                                                           " WHERE (Empresa = ? AND Nome IN (?, ?, ?, ?)) OR (Empresa = ? AND Nome = ?)"),
                                            {gEmpresa, dispensa, apos, omite, avanca, 1, prioriza});
    Variantes v;
    for (int i = 0; i < rs.count(); ++i) {
        const int empresa = rs.at(i, 0).toInt();
        const QString nome = rs.at(i, 1).toString();
        const bool ligado = rs.at(i, 2).toBool();
        // Tested before the company check so that it is also taken when another company is the
        // current one. When company 1 is current, its row passes here and the others go on below.
        if (empresa == 1 && nome == prioriza) v.priorizaSeguranca = ligado;
        if (empresa != gEmpresa) continue;
        if (nome == dispensa) v.dispensaSeguranca = ligado;
        else if (nome == apos) v.lubrificanteAposMedicao = ligado;
        else if (nome == omite) v.omiteRecebimentos = ligado;
        else if (nome == avanca) v.usuarioAvancaData = int(rs.at(i, 3).toInt64());
    }
    return v;
}

// Decides whether a cash that is still open may be printed. It passes when the rule is off or
// waived, when the opening at the start of the range is closed, or when a user of level 2 or below
// confirms. The later shifts of a longer range are not examined.
bool emissao_caixa_pista::regraSeguranca()
{
    // Kept for GeraRelatorio, which uses the same settings without reading them again.
    variantes_ = leVariantes();
    if (variantes_->dispensaSeguranca || !variantes_->priorizaSeguranca) return true;
    const int tipo = numeroDoTexto(cboTipoCaixa->currentText());
    cAberturaCaixa a;
    const QDate dia = dataInicial();
    const int periodo = cbo_periodo_i->currentData().toInt();
    const int ilha = cboIlhaI->currentData().toInt();
    if (!localizaAbertura(a, dia, periodo, ilha, tipo)) {
        return Recusa(msk_data_i, QStringLiteral("Não foi possível localizar a abertura do caixa inicial!"),
                      QStringLiteral("Erro de Integridade!"));
    }
    if (a.DataFechamento.isValid()) return true;
    kvt::ui::MsgBox(QStringLiteral("Este caixa ainda não está fechado!\nPor este motivo não será possível imprimi-lo ou visualiza-lo."),
                    kvt::ui::vbInformation, QStringLiteral("Segurança Ativada!"));
    bool passa = false;
    if (gNivelAcessoUsuario <= 2)
        passa = kvt::ui::MsgBox(QStringLiteral("O usuário logado tem privilégio a imprimir o caixa mesmo aberto!\nDeseja realmente imprimi-lo?"),
                                kvt::ui::vbQuestion | kvt::ui::vbYesNo, QStringLiteral("Segurança Ativada!")) == kvt::ui::vbYes;
    // The focus returns to the first date for another choice after either a refusal or the user's
    // own no.
    if (!passa) msk_data_i->setFocus();
    return passa;
}

// Checks from top to bottom and stops at the first problem, with the focus on its field. The
// security rule comes last because it queries the database with values the earlier checks have
// shown to be selected and in order.
bool emissao_caixa_pista::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."));
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."));
    if (cbo_periodo_i->currentData().toInt() > cbo_periodo_f->currentData().toInt())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."));
    if (cboIlhaI->currentIndex() < 0) return Recusa(cboIlhaI, QStringLiteral("Selecione uma ilha inicial."));
    if (cboIlhaF->currentIndex() < 0) return Recusa(cboIlhaF, QStringLiteral("Selecione uma ilha final."));
    if (cboIlhaI->currentData().toInt() > cboIlhaF->currentData().toInt())
        return Recusa(cboIlhaF, QStringLiteral("A ilha final deve ser maior."));
    if (cboTipoCaixa->currentIndex() < 0) return Recusa(cboTipoCaixa, QStringLiteral("Selecione um tipo de caixa."));
    return regraSeguranca();
}

// Collects the run's choices, confirms that the opening exists and emits the report. It returns
// false when there is nothing to print, and otherwise what EmiteRoteiro answers.
bool emissao_caixa_pista::GeraRelatorio(bool imprimir)
{
    // The focus wanted at the end is set first and replaced further on if the run is refused or
    // the dates move forward.
    FocoAoFim(cmd_sair);
    Selecao s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.periodoI = cbo_periodo_i->currentData().toInt();
    s.periodoF = cbo_periodo_f->currentData().toInt();
    s.ilhaI = cboIlhaI->currentData().toInt();
    s.ilhaF = cboIlhaF->currentData().toInt();
    s.tipoCaixa = cboTipoCaixa->currentData().toInt();
    s.funcionario = cbo_funcionario->currentData().toInt();
    s.listaFuncionario = usaListaFuncionario();
    s.textoFuncionario = cbo_funcionario->currentText();
    s.lubrificanteDetalhado = chkImprimeLubrificante->isChecked();
    s.lucro = chkImprimeLucro->isChecked();
    s.medida = chkImprimeMedidaTanque->isChecked();
    s.tabelaBomba = tabelaBomba_;
    s.tabelaAfericao = tabelaAfericao_;
    // The tank measurements and deliveries must come from the same record set as the movement, so
    // they follow the calibration table's suffix.
    const bool lmc = tabelaAfericao_.endsWith(QStringLiteral("_LMC"));
    s.tabelaMedicao = lmc ? QStringLiteral("MedicaoCombustivelLMC") : QStringLiteral("MedicaoCombustivel");
    s.tabelaEntrada = lmc ? QStringLiteral("Entrada_Combustivel_LMC") : QStringLiteral("Entrada_Combustivel");
    // The settings the run's checks read.
    const Variantes variantes = variantes_ ? *variantes_ : leVariantes();
    variantes_.reset();
    s.lubrificanteAposMedicao = variantes.lubrificanteAposMedicao;
    s.inverte = inverteColunas_;
    s.comparaMecanico = comparaMecanico_;
    s.quantidadeBicos = quantidadeBicos_;
    s.notas = chkImprimeNotaAbastecimento->isChecked();
    s.despesas = chkImprimeDespesaCaixa->isChecked();
    s.omiteRecebimentos = variantes.omiteRecebimentos;
    s.ecf = EcfInstalada();
    {
        cConfiguracao cfg;
        const bool achou = cfg.LocalizarCodigo(gEmpresa);
        const int periodos = achou ? std::max<int>(1, int(cfg.QuantidadePeriodos)) : 1;
        const int ilhas = achou ? std::max<int>(1, int(cfg.QuantidadeIlhas)) : 1;
        // With three shifts and two islands configured, shifts 1 to 3 on islands 1 to 2 cover
        // whole days, while shifts 1 to 2 do not. Without a configuration one shift and one island
        // are assumed, so a run from 1 qualifies.
        s.diasInteiros = s.periodoI <= 1 && s.periodoF >= periodos && s.ilhaI <= 1 && s.ilhaF >= ilhas;
    }

    cAberturaCaixa abertura;
    // With all cash types there is no single opening to demand, so the check is skipped and
    // `abertura` stays unfilled until a one-shift header loads it.
    if (s.tipoCaixa != 0) {
        if (!localizaAbertura(abertura, s.inicial, s.periodoI, s.ilhaI, s.tipoCaixa)) {
            // The waiting notice is closed before the message, so that it does not stay up behind
            // the question.
            FechaAguarde();
            Recusa(msk_data_i, QStringLiteral("Não existe caixa aberto nesta data!"), QStringLiteral("Caixa Inexistente!"));
            FocoAoFim(msk_data_i);
            return false;
        }
        // An opening found for an employee's own shifts is not marked as the shift's opening,
        // though `abertura` is still filled and gives veredito() the code to search the name by.
        s.aberturaLida = !s.listaFuncionario;
    }
    // Set before the preview opens, since the activation that follows its closing is what reads
    // it.
    voltaDoRelatorio_ = true;
    const bool emitido = EmiteRoteiro(imprimir, kTitulo, [&](kvt::shell::RoteiroTexto& r) {
        // The report lives only for this call, and the selection and the opening it refers to are
        // locals that outlast it.
        RelatorioCaixaPista(s, r, abertura).emite();
        return true;
    });
    // When the dates are moved on for the next run, the focus goes to the print button so that the
    // following day can be printed straight away.
    if (AvancaDatasAposRodada(msk_data_i, msk_data_f, s.inicial, s.final, variantes.usuarioAvancaData)) FocoAoFim(cmd_imprimir);
    return emitido;
}


}  // namespace kvt::reports
