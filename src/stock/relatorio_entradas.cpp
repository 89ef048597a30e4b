/*
 * Prints the product entries of a period in one of two forms, chosen by `conferencia`: a list for
 * the current company, filtered by product, entry type and group, or a check list across active
 * companies with a total for each. `emite` drives the run: it takes the rows from `seleciona`,
 * skips those whose product or group is missing with a message, and opens pages through `pagina`
 * as lines are written. Text, fonts and page breaks all collect in `roteiro_`, which is shown or
 * printed only at the end. The first page opens with the first accepted row, so a run that accepts
 * none shows no report.
 */
#include "stock/relatorio_entradas.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <map>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

// The three rules share their column positions, counted from 1: bars at 12, 23, 30, 70, 74, 84,
// 98, 112 and 137. The numbers passed to `escreve` and `direita` depend on them; quantity, for
// example, fills 75 to 83 and is right-aligned at 83. Moving a bar means changing the rules, the
// headings, the total templates and those numbers together.
const QString kReguaLista = QStringLiteral(
    "+----------+----------+------+---------------------------------------+---+---------+-------------+-------------+------------------------+");
// The last 24 columns of the list are split here into 21 for the observation, a bar at 134 and 2
// for the company code, so the amounts stay in the same place in both forms.
const QString kReguaConferencia = QStringLiteral(
    "+----------+----------+------+---------------------------------------+---+---------+-------------+-------------+---------------------+--+");
// The first five columns are merged into one of 72, because the total line above it has no bars
// there.
const QString kReguaFinal = QStringLiteral(
    "+------------------------------------------------------------------------+---------+-------------+-------------+------------------------+");

// Turns a rule into an empty detail row with the same bars: "+--+" becomes "|  |".
QString moldura(const QString& regua)
{
    QString t = regua;
    t.replace(u'-', u' ').replace(u'+', u'|');
    return t;
}

QString dataRel(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }

// `custo` sums line totals already rounded to the cent, not unit costs.
struct Totais {
    Currency quantidade;
    Currency custo;
};

class RelatorioEntradas {
public:
    explicit RelatorioEntradas(const SelecaoEntradas& s) : s_(s) {}

    bool emite(bool imprimir)
    {
        const auto rs = seleciona();
        // -1 means no company has been met yet. The break below fires when the code changes, so it
        // relies on the query's ordering by company first.
        int empresa = -1;
        // The totals of every company code, however high (the general total apart).
        std::map<int, Totais> totais;
        Totais geral;
        for (int r = 0; r < rs.count(); ++r) {
            const int e = rs.at(r, 0).toInt();
            if (s_.conferencia && e != empresa) {
                // The break comes before the row is checked, so a company whose rows are all
                // skipped still gets a zero total, provided a page is already open.
                if (empresa >= 0) totalEmpresa(empresa, totais[empresa]);
                empresa = e;
                totais[e];
            }
            // The LEFT JOIN keeps entries whose product no longer matches, with a null `p.Codigo`.
            // The message therefore shows the code held by the entry itself, and appears once for
            // each such row.
            if (rs.at(r, 4).isNull()) {
                kvt::ui::MsgBox(QStringLiteral("Produto inexistente!\n") + rs.at(r, 3).toString(), kvt::ui::vbInformation,
                                QStringLiteral("Erro de integridade!"));
                continue;
            }
            if (!s_.conferencia) {
                if (rs.at(r, 10).isNull()) {
                    kvt::ui::MsgBox(QStringLiteral("Grupo inexistente!\n") + rs.at(r, 11).toString(), kvt::ui::vbInformation,
                                    QStringLiteral("Erro de integridade!"));
                    continue;
                }
                // The group is filtered here and not in the SQL, after the missing-group test, so
                // a product with a broken group is reported even when another group was chosen.
                if (s_.grupo != 0 && rs.at(r, 11).toInt() != s_.grupo) continue;
            }
            const Currency quantidade = rs.at(r, 7).toCurrency();
            // For a cost of 0.335 and a quantity of 3, the product 1.005 becomes 1.01; two such
            // lines add up to 2.02, where unrounded sums would give 2.01.
            const Currency custo = rs.at(r, 8).toCurrency();
            // Each line's total at the cent it is printed with, so the lines add up to the totals.
            const Currency total = (custo * quantidade).round(2, kvt::Rounding::HalfAwayFromZero);
            // Tested only before a detail line, so total lines stay on the current page even past
            // the 60th line.
            if (!roteiro_.aberto() || roteiro_.linhas() >= 60) pagina();
            roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
            LinhaModelo l(moldura(s_.conferencia ? kReguaConferencia : kReguaLista));
            l.escreve(2, dataRel(rs.at(r, 1).toDate()))
                .escreve(13, rs.at(r, 2).toString(), 10)
                .direita(28, Format(rs.at(r, 4).toInt(), QStringLiteral("##000")))
                .escreve(31, rs.at(r, 5).toString(), 39)
                .escreve(71, rs.at(r, 6).toString(), 3)
                .direita(83, Format(quantidade, QStringLiteral("##,##0.00")))
                .direita(96, Format(custo, QStringLiteral("#####,##0.00")))
                .direita(110, Format(total, QStringLiteral("#####,##0.00")))
                .escreve(113, rs.at(r, 9).toString(), s_.conferencia ? 21 : 24);
            if (s_.conferencia) l.direita(136, Format(e, QStringLiteral("#0")));
            roteiro_.imprime(l.texto());
            totais[e].quantidade += quantidade;
            totais[e].custo += total;
            geral.quantidade += quantidade;
            geral.custo += total;
        }
        // No later row triggers the break for the last company, so its total is written here.
        if (s_.conferencia && empresa >= 0) totalEmpresa(empresa, totais[empresa]);
        if (!roteiro_.aberto()) return false;
        if (s_.conferencia) {
            negrito(LinhaModelo(QStringLiteral("|                                                *** Total Geral         |         |             |             |                        |"))
                        .direita(83, Format(geral.quantidade, QStringLiteral("##,##0.00")))
                        .direita(110, Format(geral.custo, QStringLiteral("#####,##0.00"))));
        } else {
            // The check list needs no rule at this point, since `totalEmpresa` has just closed its
            // block with one.
            roteiro_.cabecalho(kReguaLista);
            negrito(LinhaModelo(QStringLiteral("|                                                     TOTAL DO RELATÓRIO |         |             |             |                        |"))
                        .direita(83, Format(geral.quantidade, QStringLiteral("##,##0.00")))
                        .direita(110, Format(geral.custo, QStringLiteral("#####,##0.00"))));
        }
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaFinal, 5));
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral("  "));
        roteiro_.mostra(s_.conferencia ? QStringLiteral("Relatório de Entrada de Produto p/ Conferência")
                                       : QStringLiteral("Relatório de Entrada de Produtos"),
                        imprimir);
        return true;
    }

private:
    // One query with the products (and, for the list, their groups) joined.
    kvt::db::Recordset seleciona() const
    {
        // `emite` reads these columns by position, 0 to 11, for both queries; a new column belongs
        // at the end, or the indexes there must follow.
        const QString colunas = QStringLiteral(
            "SELECT e.Empresa, e.[Data da Entrada], e.[Numero do Documento], e.[Codigo do Produto], p.Codigo, p.Nome,"
            " p.Unidade, e.Quantidade, e.[Preco de Custo], e.Observacao, g.Codigo, p.[Codigo do Grupo]");
        // The period is matched against the typing date while the line prints the entry date, so
        // printed dates may fall outside the heading's period. The `<> 3` test also drops entries
        // with a null type.
        if (s_.conferencia)
            return gConexao->AbreRecordset(
                colunas + QStringLiteral(" FROM ((Entrada_Produto e INNER JOIN Empresas x ON x.Codigo = e.Empresa)"
                                         " LEFT JOIN Produto p ON p.Codigo = e.[Codigo do Produto])"
                                         " LEFT JOIN Grupo g ON g.Codigo = p.[Codigo do Grupo]"
                                         " WHERE COALESCE(x.Inativo, 0) = 0 AND e.[Data da Digitacao] >= ?"
                                         " AND e.[Data da Digitacao] <= ? AND e.[Tipo da Entrada] <> 3"
                                         " ORDER BY e.Empresa, e.[Data da Digitacao], e.[Codigo do Produto], e.[Numero do Documento]"),
                {s_.inicial, s_.final});
        QString sql = colunas + QStringLiteral(" FROM (Entrada_Produto e LEFT JOIN Produto p ON p.Codigo = e.[Codigo do Produto])"
                                               " LEFT JOIN Grupo g ON g.Codigo = p.[Codigo do Grupo]"
                                               " WHERE e.Empresa = ? AND e.[Data da Entrada] >= ? AND e.[Data da Entrada] <= ?");
        // Values are bound by position: each optional condition must append its `?` and its value
        // in the same order. A product or type of 0 adds no condition.
        kvt::db::Params p{gEmpresa, s_.inicial, s_.final};
        if (s_.produto != 0) {
            sql += QStringLiteral(" AND e.[Codigo do Produto] = ?");
            p.push_back(s_.produto);
        }
        if (s_.tipo != 0) {
            sql += QStringLiteral(" AND e.[Tipo da Entrada] = ?");
            p.push_back(s_.tipo);
        }
        sql += QStringLiteral(" ORDER BY e.[Codigo do Produto], e.[Data da Entrada], e.[Numero do Documento]");
        return gConexao->AbreRecordset(sql, p);
    }

    void pagina()
    {
        // A page already open gets its closing rule before the break; the first page has nothing
        // to close.
        if (roteiro_.aberto()) {
            roteiro_.cabecalho(kvt::shell::ComBanner(kReguaLista, 34));
            roteiro_.quebraPagina();
        } else {
            roteiro_.iniciaPagina();
        }
        roteiro_.diretiva(QStringLiteral("@@Printer.Print   "));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        roteiro_.cabecalho(QStringLiteral("+") + QString(78, u'-') + QStringLiteral("+"));
        roteiro_.negrito(true);
        // The check list covers several companies, so it is headed by the group's name from the
        // ini file.
        const QString nome = s_.conferencia ? LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni)
                                            : gNomeEmpresa;
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página: ___ |"))
                               .escreve(3, nome.trimmed(), 40)
                               .escreve(76, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        roteiro_.cabecalho(LinhaModelo(s_.conferencia
                                           ? QStringLiteral("| ENTRADAS DE PRODUTOS (CONFERÊNCIA)                              , __/__/____ |")
                                           : QStringLiteral("| RELAÇÃO DAS ENTRADAS DE PRODUTOS                                , __/__/____ |"))
                               .direita(66, gCidadeEmpresa.trimmed())
                               .escreve(69, dataRel(s_.emissao)));
        if (s_.conferencia) {
            roteiro_.cabecalho(LinhaModelo(QStringLiteral("| PERÍODO DA DIGITAÇÃO.: __/__/____ A __/__/____                               |"))
                                   .escreve(26, dataRel(s_.inicial))
                                   .escreve(39, dataRel(s_.final)));
        } else {
            roteiro_.cabecalho(LinhaModelo(QStringLiteral("| PERÍODO DE MOVIMENTAÇÃO.: __/__/____ A __/__/____                            |"))
                                   .escreve(29, dataRel(s_.inicial))
                                   .escreve(42, dataRel(s_.final)));
            roteiro_.cabecalho(LinhaModelo(QStringLiteral("| GRUPO...................:                                                    |"))
                                   .escreve(29, s_.textoGrupo, 30));
            roteiro_.cabecalho(LinhaModelo(QStringLiteral("| TIPO DE ENTRADA.........:                                                    |"))
                                   .escreve(29, s_.textoTipo, 30));
        }
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        const QString regua = s_.conferencia ? kReguaConferencia : kReguaLista;
        roteiro_.cabecalho(regua);
        roteiro_.cabecalho(s_.conferencia
                               ? QStringLiteral("|  D A T A |DOCUMENTO |CODIGO|DISCRIMINACAO DOS PRODUTOS             |UN.|  QUANT. |VLR. UNITARIO| TOTAL CUSTO |OBSERVACAO           |EM|")
                               : QStringLiteral("|  D A T A |DOCUMENTO |CODIGO|DISCRIMINACAO DOS PRODUTOS             |UN.|  QUANT. |VLR. UNITARIO| TOTAL CUSTO |OBSERVACAO              |"));
        roteiro_.cabecalho(regua);
    }

    // A total line in bold over the text font.
    void negrito(const QString& linha)
    {
        // `y_local` holds the height at which the line starts. It is restored before the text, so
        // the text prints at that height, and again after it, so the closing `Printer.Print`
        // advances from there.
        roteiro_.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        roteiro_.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        roteiro_.negrito(true);
        roteiro_.cabecalho(linha);
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        roteiro_.diretiva(QStringLiteral("@@Printer.Print   "));
        roteiro_.negrito(false);
    }

    void totalEmpresa(int empresa, const Totais& t)
    {
        // With every row so far skipped no page exists, and a total must not be written outside
        // one.
        if (!roteiro_.aberto()) return;
        negrito(LinhaModelo(QStringLiteral(
                    "|          |          |      |                   ** Total da Empresa |   |         |             |             |                     |  |"))
                    .direita(83, Format(t.quantidade, QStringLiteral("##,##0.00")))
                    .direita(110, Format(t.custo, QStringLiteral("#####,##0.00")))
                    .direita(136, Format(empresa, QStringLiteral("#0"))));
        roteiro_.cabecalho(kReguaConferencia);
    }

    // Held by reference, so the caller's selection must outlive this object.
    const SelecaoEntradas& s_;
    kvt::shell::RoteiroTexto roteiro_;
};

}  // namespace

// A new object for each call starts with an unopened `roteiro_`, on which the first-page test and
// the false result depend.
bool EmiteRelatorioEntradas(const SelecaoEntradas& s, bool imprimir) { return RelatorioEntradas(s).emite(imprimir); }

}  // namespace kvt::stock
