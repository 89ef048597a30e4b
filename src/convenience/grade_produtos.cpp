/*
 * Lays out, fills and reads a product grid whose columns are matched by position: the column
 * table, the SELECT list and the grid cells share one order. MontaGradeProdutos must run first,
 * because it creates the columns that PreencheGradeProdutos writes into from the rows of
 * BuscaProdutos. ProdutoDaGrade then reads the choice back from the text of column 0. The query
 * depends on the global connection and the current company; the grid itself holds all other state.
 */
#include "convenience/grade_produtos.h"

#include "platform/db/conexao.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_variaveis_globais.h"

#include <QTableWidget>
#include <iterator>

namespace kvt::convenience {

namespace {

struct ColunaProduto {
    const char* titulo;
    int largura;       // twips
    bool doBalcao;     // shown in the sale-counter view
};
// Keep the order of the SELECT list in BuscaProdutos: a column added here needs its field at the
// same place there, and one put before the commission moves kColunaComissao.
const ColunaProduto kColunas[] = {
    {"Código", 600, true},          {"Nome do Produto", 3600, true}, {"Un.", 450, true},
    {"Preço de Custo", 1000, false}, {"Mardem de Lucro Desejada", 1000, false}, {"Preço de Venda", 1000, true},
    {"Quantidade", 950, false},     {"Grupo", 2000, true},           {"SubGrupo", 2000, true},
    {"Comissão", 900, false},       {"Código de Barra", 1300, true},
};
// The name column's 3600 twips become 240 pixels.
constexpr int kTwipsPorPixel = 15;
constexpr int kColunaComissao = 9;

}  // namespace

void MontaGradeProdutos(QTableWidget* grade, bool balcao)
{
    grade->clear();
    grade->setRowCount(0);
    // The column count comes before the headings, since the widget labels just the columns it
    // already has.
    grade->setColumnCount(int(std::size(kColunas)));
    QStringList titulos;
    for (const ColunaProduto& c : kColunas) titulos << QString::fromUtf8(c.titulo);
    grade->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < int(std::size(kColunas)); ++i) {
        const bool oculta = balcao && !kColunas[i].doBalcao;
        // Set for shown columns too, so a grid built earlier for the counter gets its hidden
        // columns back.
        grade->setColumnHidden(i, oculta);
        if (!oculta) grade->setColumnWidth(i, kColunas[i].largura / kTwipsPorPixel);
    }
    kvt::shell::AjustaGrade(grade);
}

kvt::db::Recordset BuscaProdutos(const QString& condicao, const kvt::db::Params& parametros, bool soAtivos)
{
    // The values follow the question marks in the text: the condition's own, then 0 for Inativo
    // when asked, then the company. A condition containing OR must bring its own parentheses, as
    // AND binds tighter.
    kvt::db::Params p = parametros;
    if (soAtivos) p.push_back(0);
    p.push_back(gEmpresa);
    // The condition names the product's own columns: it is applied to the product alone.
    return gConexao->AbreRecordset(
        QStringLiteral("SELECT p.Codigo, p.Nome, p.Unidade, p.[Preco de Custo], p.[Margem de Lucro Desejada],"
                       "       p.[Preco de Venda], e.Quantidade, g.Nome AS NomeGrupo, s.Nome AS NomeSubGrupo, p.Comissao,"
                       "       p.[Codigo de Barra]"
                       "  FROM (SELECT * FROM Produto WHERE ") +
            condicao + (soAtivos ? QStringLiteral(" AND Inativo = ?") : QString()) +
            QStringLiteral(") p"
                           "  JOIN Estoque e ON e.Empresa = ? AND e.[Codigo do Produto2] = p.Codigo"
                           "  JOIN Grupo g ON g.Codigo = p.[Codigo do Grupo]"
                           "  JOIN Sub_Grupo s ON s.Codigo = p.[Codigo do SubGrupo]"
                           " ORDER BY p.Nome"),
        p);
}

void PreencheGradeProdutos(QTableWidget* grade, const kvt::db::Recordset& rs)
{
    grade->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int c = 0; c < int(std::size(kColunas)); ++c) {
            const auto f = rs.at(r, c);
            QString texto;
            if (c == kColunaComissao) texto = f.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
            else if (!f.isNull()) texto = f.toString();
            // The grid takes ownership of each item.
            grade->setItem(r, c, new QTableWidgetItem(texto));
        }
    }
    kvt::shell::AjustaGrade(grade);
    // The first row becomes current, so ProdutoDaGrade has an answer before the operator moves.
    if (rs.count() > 0) grade->setCurrentCell(0, 0);
}

int ProdutoDaGrade(const QTableWidget* grade)
{
    const int r = grade->currentRow();
    const QTableWidgetItem* it = r >= 0 ? grade->item(r, 0) : nullptr;
    const int codigo = it ? it->text().toInt() : 0;
    return codigo > 0 ? codigo : 0;
}

}  // namespace kvt::convenience
