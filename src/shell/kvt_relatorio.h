#pragma once
// The reports the program draws itself. Each report file of the system ("lst_falta_funcionario.rpt",
// its database-server twin "SQL_lst_falta_funcionario.rpt") is a report definition registered
// here by its name, as screens are: its query with bound parameters, its sort, its groups and
// totals, its header values and its page layout. A screen asks for a report with a typed request
// (file, destination, sort fields, named values, selection values); the layer runs the one query,
// lays the rows out in pages and hands the print script to the preview, which shows it or prints
// it on the chosen printer (a CUPS queue or the PDF printer).
//
// Page layout: a title block on every page (company, "Página n de m", title, emission date and
// the definition's header lines), the column heads repeated on each page, group heads (repeated
// with "(continuação)" when a group goes on over a page), group and final totals, the
// definition's closing block, and the closing rule with the banner at the foot of each page.

#include "platform/currency.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace kvt::shell {

// What a screen asks for.
struct PedidoRelatorio {
    enum class Destino { Janela, Impressora };
    QString arquivo;                   // the report file, with or without folder and "SQL_"
    Destino destino = Destino::Janela;
    QStringList ordenacao;             // "+{Tabela.Campo}" or "-{Tabela.Campo}", in order
    QMap<QString, QString> valores;    // named values of the header ("f_empresa" ...)
    QVariantMap selecao;               // typed selection values (company, dates, codes, flags)
    int copias = 1;                    // copies printed (a preview shows one)

    QDate data(const QString& nome) const { return selecao.value(nome).toDate(); }
    int inteiro(const QString& nome) const { return selecao.value(nome).toInt(); }
    bool tem(const QString& nome) const { return selecao.contains(nome) && !selecao.value(nome).isNull(); }
};

// The one query of a report: the text without ORDER BY (the layer adds the sort) and its
// parameters.
struct ConsultaRelatorio {
    QString sql;
    kvt::db::Params parametros;
};

enum class Alinhamento { Esquerda, Direita, Centro };
enum class TipoColuna { Texto, Data, Valor, Inteiro };

struct ColunaRelatorio {
    QString titulo;                 // the column head
    QString campo;                  // the query's column
    int largura = 10;
    TipoColuna tipo = TipoColuna::Texto;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    // The cell's text; without it dates are dd/mm/yyyy, amounts in `formato` and the rest as read.
    std::function<QString(const kvt::db::Field&)> texto;
    // An amount's format, in its cells and in its totals alike.
    QString formato = QStringLiteral("###,###,##0.00");
    bool totaliza = false;          // summed (as an amount) in the group and final totals
};

struct GrupoRelatorio {
    QString campo;                  // a new group starts when this column changes
    // The group's head line, from its first row (the rows and that row's index).
    std::function<QString(const kvt::db::Recordset&, int linha)> cabecalho;
    // The text of its total line before the totals, from the count of its rows.
    std::function<QString(int linhas)> total;
};

struct DefinicaoRelatorio {
    QString nome;                   // the report file's name, without folder, "SQL_" and extension
    QString titulo;                 // the title of the report, on every page and in the preview
    int largura = 80;               // 80 (Draft 10cpi) or 137 characters (Sans Serif 17cpi)
    int linhasPagina = 60;          // body lines a page holds
    // Values of the title block, "{nome}" replaced by the request's named values.
    QString empresa = QStringLiteral("{f_empresa}");
    QString emissao = QStringLiteral("{f_data_hoje}");
    QStringList linhasCabecalho;
    std::function<ConsultaRelatorio(const PedidoRelatorio&)> consulta;
    // The sort fields a request may name ("Tabela.Campo") and the query's expression for each.
    QMap<QString, QString> ordenaveis;
    QStringList ordenacaoPadrao;    // when the request names none
    std::vector<ColunaRelatorio> colunas;
    std::vector<GrupoRelatorio> grupos;   // outermost first; the sort must begin with them
    std::function<QString(int linhas)> totalGeral;   // empty: no final total
    // Closing block after the final total (signature lines ...), "{nome}" replaced as above.
    QStringList rodape;
    // Told when the query finds nothing; the preview does not open.
    QString semRegistros = QStringLiteral("Não existe movimento no período informado!");
};

// Registry of the definitions, by report file (without regard to case, folder, "SQL_" and
// extension).
void RegistraRelatorio(DefinicaoRelatorio definicao);
const DefinicaoRelatorio* DefinicaoRelatorioDe(const QString& arquivo);
QString NomeRelatorio(const QString& arquivo);
void EsvaziaRegistroRelatorios();   // tests

// The pages of a report, each its text lines (title block, heads, body, closing rule).
struct RelatorioMontado {
    const DefinicaoRelatorio* definicao = nullptr;
    std::vector<QStringList> paginas;
    int registros = 0;
};

// Runs the query and lays out the pages. False with the reason in `erro` for a request no
// definition serves, a sort field the definition does not know, or a query the database refuses.
bool MontaRelatorio(const PedidoRelatorio& pedido, RelatorioMontado& montado, QString* erro);
// The layout alone, over rows already read.
RelatorioMontado PaginasRelatorio(const DefinicaoRelatorio& definicao, const PedidoRelatorio& pedido,
                                  const kvt::db::Recordset& linhas);
// The print script of a laid-out report (the script's name; the files stay for the preview).
QString GravaRoteiroRelatorio(const RelatorioMontado& montado);

// The whole run: query, layout, script, preview (destination window) or print at once
// (destination printer). Messages are the user's: a request without definition or a refused
// query is told as an error, a report without rows with the definition's message. Answers
// whether a report was shown or printed.
bool EmiteRelatorio(const PedidoRelatorio& pedido);

}  // namespace kvt::shell
