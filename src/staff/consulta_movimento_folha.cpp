/*
 * Searches the current company's payroll movements with conditions that pile up: each search
 * appends one more to the Pesquisa box, and all of them are joined by AND. The base screen
 * TelaPesquisa is built from definicaoConsulta, ConsultaPesquisa turns the box's text into a query
 * with bound values, and EncheGrade formats the rows for the grid. The three depend on one shared
 * column order.
 */
#include "staff/consulta_movimento_folha.h"

#include "platform/format.h"
#include "records/cMovimentoFolha.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

namespace kvt::staff {

namespace {

// The columns stand in the order of the SELECT in ConsultaPesquisa, and EncheGrade picks quantity
// and value by their positions 5 and 6. A column moved or added here has to follow in both places.
kvt::shell::DefinicaoPesquisa definicaoConsulta()
{
    return {.nome = QStringLiteral("consulta_movimento_folha"),
            .titulo = QStringLiteral("Consulta Movimento da Folha de Pagamento"),
            .nomeGrade = QStringLiteral("TDBGrid1"),
            .tabela = &cMovimentoFolha::declaracao(),
            .colchetes = true,
            .colunas = {{"Ano/Mês", 800, Qt::AlignCenter},
                        {"Func.", 600, Qt::AlignCenter},
                        {"Nome do Funcionario", 2800, Qt::AlignLeft | Qt::AlignVCenter},
                        {"Cod.", 600, Qt::AlignCenter},
                        {"Nome do Provento/Desconto", 2000, Qt::AlignLeft | Qt::AlignVCenter},
                        {"Quant.", 700, Qt::AlignRight | Qt::AlignVCenter},
                        {"Valor", 700, Qt::AlignRight | Qt::AlignVCenter},
                        {"Status", 1000, Qt::AlignLeft | Qt::AlignVCenter}},
            .resposta = {0, 1, 3},
            .campoPadrao = QStringLiteral("[Codigo do Funcionario]"),
            .operadorPadrao = QStringLiteral("Igual"),
            .erroDoBanco = true,
            .pesquisaAoAbrir = false,
            .condicaoInteira = true,
            .tamanho = {900, 480}};
}

}  // namespace

consulta_movimento_folha::consulta_movimento_folha(QWidget* parent) : TelaPesquisa(definicaoConsulta(), parent)
{
    // The base constructor has already run, so its selection frame, selection row and grid exist
    // and can be extended here.
    txt_pesquisa = new QLineEdit(fra_selecao);
    txt_pesquisa->setObjectName(QStringLiteral("txt_pesquisa"));
    auto* rotulo = new QLabel(QStringLiteral("Pes&quisa"), fra_selecao);
    rotulo->setBuddy(txt_pesquisa);
    linhaSelecao()->addWidget(rotulo);
    linhaSelecao()->addWidget(txt_pesquisa, 1);
    TDBGrid1 = grade();
    kvt::shell::EventWiring::of(this)->gotFocus(txt_pesquisa, [this] { txt_pesquisa_GotFocus(); });
}

void consulta_movimento_folha::txt_pesquisa_GotFocus() { txt_pesquisa->selectAll(); }

// Each condition is a column of the table, an operator word and a bound value: the text of the
// "Pesquisa" box never reaches the SQL as it is, and every condition in it is checked again.
kvt::db::Recordset consulta_movimento_folha::ConsultaPesquisa(const CondicaoPesquisa&)
{
    // The condition passed in is ignored; the one on screen is appended as field, operator and
    // value, each closed by a separator. The box is the only store of earlier conditions, so
    // editing its text changes the next search.
    txt_pesquisa->setText(txt_pesquisa->text() + cbo_campo->currentText().trimmed() + QStringLiteral("|@|") +
                          cbo_operador->currentText().trimmed() + QStringLiteral("|@|") + txt_condicao->text().trimmed() +
                          QStringLiteral("|@|"));
    const QString acumulado = txt_pesquisa->text();
    // Three separators make one condition. Rounding tolerates text edited by hand: 6 separators
    // give 2 conditions, 5 (1.67) still give 2, and 4 (1.33) give 1.
    const int triplas = int(std::lround(acumulado.count(QStringLiteral("|@|")) / 3.0));
    QString filtro;
    kvt::db::Params params{gEmpresa};
    for (int n = 1; n <= triplas; ++n) {
        // Condition n takes fields 3n-2 to 3n, so the second one reads fields 4, 5 and 6.
        const CondicaoPesquisa c =
            MontaCondicaoPesquisa(cMovimentoFolha::declaracao(), RetiraCampoTexto(3 * n - 2, acumulado),
                                  RetiraCampoTexto(3 * n - 1, acumulado), RetiraCampoTexto(3 * n, acumulado));
        // One invalid condition refuses the whole search before the database is asked. Skipping it
        // instead would show more rows than the user asked for.
        if (!c.valida) {
            kvt::db::Recordset recusada;
            recusada.setFailed(QStringLiteral("Condição inválida."));
            return recusada;
        }
        filtro += QStringLiteral(" AND ") + c.sql;
        params.insert(params.end(), c.parametros.begin(), c.parametros.end());
    }
    // The bound values must follow the order of the question marks: the company of the inner
    // SELECT, the values of the conditions, then the company of the employee table.
    params.push_back(gEmpresa);
    // The filter sits inside the subselect, where only Movimento_Folha is in scope, so its
    // unqualified column names cannot clash with Empresa, Codigo or Nome of the joined tables.
    // Both joins are inner: a movement whose employee or movement code has no match does not
    // appear.
    return gConexao->AbreRecordset(
        QStringLiteral("SELECT m.[Mes Ano], m.[Codigo do Funcionario], f.Nome, m.[Codigo do Movimento],"
                       " t.Nome AS NomeProventoDesconto, m.Quantidade, m.Valor, m.Status"
                       " FROM (SELECT * FROM Movimento_Folha WHERE Empresa = ?") + filtro +
            QStringLiteral(") m, Funcionario f, Tabela_Provento_Desconto t"
                           " WHERE f.Empresa = ? AND f.Codigo = m.[Codigo do Funcionario]"
                           " AND t.Codigo = m.[Codigo do Movimento]"
                           " ORDER BY m.[Mes Ano], m.[Codigo do Funcionario], m.[Codigo do Movimento]"),
        params);
}

// The quantity in the payroll's form, the value as currency.
void consulta_movimento_folha::EncheGrade(const kvt::db::Recordset& rs)
{
    const int colunas = int(definicao().colunas.size());
    // One flat list, row after row: with 8 columns, column 5 of row 2 is at 2 * 8 + 5 = 21. Every
    // cell must push exactly one text, or the cells after it shift.
    std::vector<QString> textos;
    textos.reserve(size_t(rs.count()) * size_t(colunas));
    for (int i = 0; i < rs.count(); ++i)
        for (int c = 0; c < colunas; ++c) {
            if (c == 5) textos.push_back(Format(rs.at(i, c).toCurrency(), QStringLiteral("###,##0.00")));
            else if (c == 6) textos.push_back(Format(rs.at(i, c).toCurrency(), QStringLiteral("Currency")));
            else textos.push_back(rs.at(i, c).toString());
        }
    kvt::shell::EncheGradePesquisa(grade(), definicao().colunas, rs.count(), textos);
}

}  // namespace kvt::staff
