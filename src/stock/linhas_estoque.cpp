#include "stock/linhas_estoque.h"

#include "records/cProduto.h"

#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace kvt::stock {

QTableWidget* GradeLinhasEstoque(QWidget* pai, const char* nome)
{
    auto* g = new QTableWidget(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setMinimumHeight(180);
    kvt::shell::PreparaGrade(g);
    // The long headings wrap within their columns, so the lines fit the window.
    g->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    return g;
}

void LimpaGradeLinhasEstoque(QTableWidget* grade, std::span<const ColunaLinhaEstoque> colunas, int linhas)
{
    // clear() drops items and headings but keeps the old dimensions, so both counts are set again
    // before the new headings go in.
    grade->clear();
    grade->setColumnCount(static_cast<int>(colunas.size()));
    grade->setRowCount(linhas);
    const QFontMetrics fm(grade->font());
    for (int c = 0; c < grade->columnCount(); ++c) {
        grade->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(colunas[c].titulo)));
        // The width is that of `digitos` zeros in the grid's font plus 12 pixels: 6 digits give
        // the width of "000000" plus 12.
        grade->setColumnWidth(c, fm.horizontalAdvance(QString(colunas[c].digitos, u'0')) + 12);
    }
    // Each heading wrapped in its column, measured in the bold face the current column's takes.
    kvt::shell::AjustaGrade(grade);
}

void PreencheLinhaGrade(QTableWidget* grade, int linha, std::span<const ColunaLinhaEstoque> colunas,
                        std::span<const QString> textos)
{
    // The shorter of columns and texts ends the loop; cells beyond the texts get no item, which
    // LinhaDaGrade reads as empty.
    for (int c = 0; c < grade->columnCount() && c < static_cast<int>(textos.size()); ++c) {
        auto* it = new QTableWidgetItem(textos[c]);
        it->setTextAlignment(colunas[c].alinhamento);
        grade->setItem(linha, c, it);
    }
}

void EncheListaCodigoNome(QComboBox* lista, const QString& sql, const kvt::db::Params& p)
{
    lista->clear();
    const auto rs = gConexao->AbreRecordset(sql, p);
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    // Qt selects the first item added to an empty list, so the choice is undone here. The query
    // must give the code first and the name second.
    lista->setCurrentIndex(-1);
}

int CodigoDaLista(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

// A code not in the list gives index -1, which leaves nothing chosen.
void EscolheCodigo(QComboBox* lista, int codigo) { lista->setCurrentIndex(lista->findData(codigo)); }

void TeclaValorLinha(int& k, QWidget* seguinte, bool negativo)
{
    if (k == 13) {
        k = 0;
        seguinte->setFocus();
        return;
    }
    // The point becomes a comma before the filters run, so they judge the key that will be typed.
    if (k == '.') k = ',';
    if (negativo) FiltraTeclaValor(k);
    else FiltraTeclaDecimal(k);
}

bool ConfirmaExclusaoLinha(const QLineEdit* produto)
{
    // Empty or non-numeric text converts to 0, so no question is asked and the answer is no.
    if (produto->text().trimmed().toInt() <= 0) return false;
    return kvt::ui::MsgBox(QStringLiteral("Deseja excluir este registro?"),
                           kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                           QStringLiteral("Exclusão de Registro!")) == kvt::ui::vbYes;
}

std::optional<LinhaEscolhida> LinhaDaConsulta()
{
    if (gString.isEmpty()) return std::nullopt;
    LinhaEscolhida l{LeData(RetiraGString(1)), RetiraGString(2).toInt(), RetiraGString(3)};
    // Cleared only after the three parts are taken; a second call then finds nothing instead of
    // the same line again.
    gString.clear();
    return l;
}

std::optional<LinhaEscolhida> LinhaDaGrade(const QTableWidget* grade)
{
    const int r = grade->currentRow();
    auto celula = [grade, r](int c) {
        const QTableWidgetItem* it = grade->item(r, c);
        return it ? it->text() : QString();
    };
    // A cell without an item reads as empty text, so a blank row is refused by its date column.
    if (r < 0 || celula(0).isEmpty()) return std::nullopt;
    return LinhaEscolhida{LeData(celula(0)), celula(8).toInt(), celula(1)};
}

void NovoEmSeguida(bool& pendente, const kvt::shell::TelaCadastro* tela, QPushButton* novo)
{
    if (!pendente) return;
    // Cleared before the click is queued, so a further call does not queue a second one. The state
    // is tested inside the timer because it may change until then; with `novo` as context, the
    // click is dropped if the button is destroyed first.
    pendente = false;
    QTimer::singleShot(0, novo, [tela, novo] {
        if (tela->estado() == kvt::shell::TelaCadastro::Estado::Navegando && novo->isEnabled()) novo->click();
    });
}

QComboBox* ListaNomeada(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

void EncheListaComTodos(QComboBox* lista, const QString& primeiro, const QString& sql)
{
    EncheListaCodigoNome(lista, sql);
    // Inserted after the fill, since the fill empties the list first.
    lista->insertItem(0, primeiro, 0);
}

QComboBox* ListaTodosGrupos(QWidget* pai, const char* nome)
{
    QComboBox* c = ListaNomeada(pai, nome);
    EncheListaComTodos(c, QStringLiteral("Todos os Grupos"), QStringLiteral("SELECT Codigo, Nome FROM Grupo ORDER BY Nome, Codigo"));
    c->setCurrentIndex(0);
    return c;
}

QComboBox* ListaTodosProdutos(QWidget* pai, const char* nome)
{
    QComboBox* c = ListaNomeada(pai, nome);
    EncheListaComTodos(c, QStringLiteral("Todos os Produtos"), QStringLiteral("SELECT Codigo, Nome FROM Produto ORDER BY Nome, Codigo"));
    c->setCurrentIndex(0);
    return c;
}

void EnterEncadeado(kvt::shell::EventWiring& eventos, std::span<QWidget* const> ordem)
{
    // Written as i + 1 < size because size - 1 would wrap around on an empty span.
    for (size_t i = 0; i + 1 < ordem.size(); ++i) {
        QWidget* proximo = ordem[i + 1];
        eventos.keyPress(ordem[i], [proximo](int& k) {
            if (kvt::shell::TeclaEnter(k)) proximo->setFocus();
        });
    }
}

bool CodigoDeBarraNoCampo(QLineEdit* produto, QString& texto)
{
    // The length decides, not the value: "00123" passes as a code, while "000123" is looked up as
    // a barcode.
    if (texto.size() <= 5) return true;
    cProduto p;
    if (!p.LocalizarCodigoBarra(texto)) {
        kvt::ui::MsgBox(QStringLiteral("Codigo de Barra não cadastrado!"), kvt::ui::vbInformation, QStringLiteral("Erro de Leitura!"));
        produto->clear();
        produto->setFocus();
        return false;
    }
    texto = QString::number(p.Codigo);
    produto->setText(texto);
    return true;
}

}  // namespace kvt::stock
