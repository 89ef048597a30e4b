/*
 * Builds the lookup screens: a field, operator and value above a result grid, whose chosen row is
 * answered through gString. A DefinicaoPesquisa steers TelaPesquisa: Form_Load fills the lists,
 * activation restores the condition and may search, Pesquisa checks, queries and fills the grid,
 * and Escolhe writes the answer and closes. The free functions do the work that needs no such
 * definition: layout, shortcut keys, the saved condition and the grid itself. Headings must be in
 * place before a fill, because the fill takes its column count from the grid.
 */
#include "shell/kvt_tela_pesquisa.h"

#include "platform/db/conexao.h"
#include "platform/db/recordset.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <array>
#include <cmath>
#include <vector>

namespace kvt::shell {

// Every widget gets a parent under tela, so Qt deletes them with the dialog; the returned struct
// holds plain pointers that the caller must not delete.
ControlesPesquisa MontaControlesPesquisa(QDialog* tela, const QString& nomeGrade, int largura, int altura)
{
    ControlesPesquisa c;
    c.fra_selecao = new QGroupBox(QStringLiteral("S&elecionar por..."), tela);
    c.fra_selecao->setObjectName(QStringLiteral("fra_selecao"));
    c.cbo_campo = new QComboBox(c.fra_selecao);
    c.cbo_campo->setObjectName(QStringLiteral("cbo_campo"));
    c.cbo_operador = new QComboBox(c.fra_selecao);
    c.cbo_operador->setObjectName(QStringLiteral("cbo_operador"));
    c.txt_condicao = new QLineEdit(c.fra_selecao);
    c.txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    c.cmd_ok = new QPushButton(QStringLiteral("&Ok"), tela);
    c.cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    c.cmd_sair = new QPushButton(QStringLiteral("&Sair"), tela);
    c.cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in the
    // condition field could then press one on top of the screen's own handling of that key.
    for (QPushButton* b : {c.cmd_ok, c.cmd_sair}) b->setAutoDefault(false);
    c.grade = new QTableWidget(tela);
    c.grade->setObjectName(nomeGrade);
    c.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.grade->setSelectionMode(QAbstractItemView::SingleSelection);
    c.grade->verticalHeader()->setVisible(false);
    PreparaGrade(c.grade);

    c.selecao = new QHBoxLayout(c.fra_selecao);
    const std::pair<const char*, QWidget*> rotulos[] = {
        {"&Campo", c.cbo_campo}, {"O&perador", c.cbo_operador}, {"Co&ndição", c.txt_condicao}};
    for (const auto& [texto, w] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(texto), c.fra_selecao);
        // The buddy gives the label's mnemonic its target. The TelaPesquisa constructor also
        // relies on it to tell which label belongs to which control.
        l->setBuddy(w);
        c.selecao->addWidget(l);
        c.selecao->addWidget(w, 1);
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(c.fra_selecao, 1);
    topo->addWidget(c.cmd_ok);
    topo->addWidget(c.cmd_sair);
    auto* raiz = new QVBoxLayout(tela);
    raiz->addLayout(topo);
    raiz->addWidget(c.grade, 1);
    tela->resize(largura, altura);
    return c;
}

// F11 presses Ok and F6 presses Sair. The code is zeroed before the click, so the key already
// counts as taken while the button's handler runs, which may close the window.
void TeclaDaPesquisa(int& keyCode, QAbstractButton* ok, QAbstractButton* sair)
{
    if (keyCode == vbKeyF11) {
        keyCode = 0;
        clickByKey(ok);
    } else if (keyCode == vbKeyF6) {
        keyCode = 0;
        clickByKey(sair);
    }
}

// Stops at the first missing part, in the order the row is filled in, so the user gets one message
// at a time. A list with no selection and one whose selected entry is blank both count as missing.
// The condition is tested as typed, so a single space passes.
bool CondicaoPesquisaCompleta(QComboBox* campo, QComboBox* operador, QLineEdit* condicao)
{
    const auto falta = [](const QString& texto, QWidget* foco) { return RecusaCampo(texto, foco); };
    if (campo->currentIndex() < 0 || campo->currentText().isEmpty())
        return falta(QStringLiteral("Informe o campo a ser testado."), campo);
    if (operador->currentIndex() < 0 || operador->currentText().isEmpty())
        return falta(QStringLiteral("Informe o operando a ser testado."), operador);
    if (condicao->text().isEmpty()) return falta(QStringLiteral("Informe a condição testada."), condicao);
    return true;
}

void MostraCondicaoInicial(const QString& programa, QComboBox* campo, QComboBox* operador, QLineEdit* condicao,
                           const QString& campoPadrao, const QString& operadorPadrao, const QString& condicaoPadrao,
                           ItemAusente ausente)
{
    QString c = campoPadrao, o = operadorPadrao, v = condicaoPadrao;
    // A saved condition arrives in gString as three fields and replaces the three defaults
    // together: if its third field is empty, the box stays empty and does not fall back to
    // condicaoPadrao. The fields must be read before gString is cleared.
    if (BuscaConfiguracaoPesquisa(programa)) {
        c = RetiraGString(1);
        o = RetiraGString(2);
        v = RetiraGString(3);
        gString.clear();
    }
    const auto escolhe = [ausente](QComboBox* lista, const QString& texto) {
        // MatchFixedString ignores case. A text not in the list gives -1, which clears the
        // selection under ItemAusente::Nenhum and otherwise turns into the last entry; in an empty
        // list count() - 1 is -1 again.
        const int i = lista->findText(texto, Qt::MatchFixedString);
        lista->setCurrentIndex(i >= 0 || ausente == ItemAusente::Nenhum ? i : lista->count() - 1);
    };
    escolhe(campo, c);
    escolhe(operador, o);
    condicao->setText(v);
}

namespace {

// The header row, the grid holding no row, measured again only when its headings or the widths
// it is given changed since the last time; else the widths it gave then (a heading may widen its
// column) are given again.
QString chaveCabecalho(const QTableWidget* grade)
{
    QString chave;
    for (int c = 0; c < grade->columnCount(); ++c) {
        const QTableWidgetItem* it = grade->horizontalHeaderItem(c);
        chave += (it ? it->text() + u'\t' + QString::number(it->textAlignment()) : QString()) + u'\t' +
                 QString::number(grade->columnWidth(c)) + u'\t';
    }
    return chave;
}

void AjustaCabecalhoPesquisa(QTableWidget* grade)
{
    static const char* const kMedido = "kvtCabecalhoMedido";
    // The key is taken before AjustaGrade runs, so it records the widths the columns were given
    // and not those that came out. When a later fill gives the same widths, the stored results can
    // be put back without measuring.
    const QString chave = chaveCabecalho(grade);
    const QVariantList medido = grade->property(kMedido).toList();
    // The property holds the key followed by one width per column, so three columns make four
    // entries. A grid not yet measured gives an empty list and fails the size test.
    if (medido.size() == grade->columnCount() + 1 && medido.at(0).toString() == chave) {
        for (int c = 0; c < grade->columnCount(); ++c)
            if (grade->columnWidth(c) != medido.at(c + 1).toInt()) grade->setColumnWidth(c, medido.at(c + 1).toInt());
        return;
    }
    AjustaGrade(grade);
    QVariantList novo{chave};
    for (int c = 0; c < grade->columnCount(); ++c) novo << grade->columnWidth(c);
    grade->setProperty(kMedido, novo);
}

// The rows whose texts size the columns: all of a short list; of a long one the first and the last
// hundred and, in each column, the longest text.
constexpr int kAmostra = 100;

// How wide a cell's text is drawn: a text of plain ASCII as the sum of its characters' advances
// (each measured once), any other text measured whole.
class LarguraTexto {
public:
    explicit LarguraTexto(const QFont& fonte) : fm_(fonte) { avancos_.fill(-1); }
    int operator()(const QString& texto)
    {
        qreal soma = 0;
        for (const QChar ch : texto) {
            const char16_t u = ch.unicode();
            // One character above 127 drops the sum and has the whole text measured. For plain
            // text the sum ignores kerning between neighbours, and rounding up turns 20.3 into 21.
            if (u >= avancos_.size()) return fm_.horizontalAdvance(texto);
            if (avancos_[u] < 0) avancos_[u] = fm_.horizontalAdvance(ch);
            soma += avancos_[u];
        }
        return int(std::ceil(soma));
    }

private:
    QFontMetricsF fm_;
    // Indexed by character code, with -1 for an advance not measured yet. The values hold for the
    // font given to the constructor, so a grid with another font needs its own object.
    std::array<qreal, 128> avancos_;
};

// A lookup cell: its text and alignment kept in the item itself, not in the list of roles a
// table item builds for each value set; a filled grid holds thousands of them. A value set later
// goes to that list and is told to the grid as on any item.
class CelulaPesquisa final : public QTableWidgetItem {
public:
    // A zero alignment counts as none: data() then leaves the role to the base class and the view
    // uses its default.
    CelulaPesquisa(const QString& texto, Qt::Alignment alinhamento)
        : texto_(texto), alinhamento_(alinhamento), temTexto_(true), temAlinhamento_(alinhamento != Qt::Alignment())
    {
    }

    QVariant data(int role) const override
    {
        if (temTexto_ && (role == Qt::DisplayRole || role == Qt::EditRole)) return texto_;
        if (temAlinhamento_ && role == Qt::TextAlignmentRole) return QVariant::fromValue(alinhamento_);
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& valor) override
    {
        bool* proprio = role == Qt::DisplayRole || role == Qt::EditRole ? &temTexto_
                        : role == Qt::TextAlignmentRole                 ? &temAlinhamento_
                                                                        : nullptr;
        // The flag goes off before the base class stores the value; left on, data() would go on
        // answering with the constructor's text. Nothing turns it on again, so from then on the
        // base class answers for that role. Display and edit share one flag because
        // QTableWidgetItem keeps them as one value. Setting an equal value returns early and
        // signals no change.
        if (proprio && *proprio) {
            if (data(role) == valor) return;
            *proprio = false;
        }
        QTableWidgetItem::setData(role, valor);
    }

    // The inherited clone would make a plain QTableWidgetItem and lose the text and alignment held
    // in these members.
    QTableWidgetItem* clone() const override { return new CelulaPesquisa(*this); }

private:
    QString texto_;
    Qt::Alignment alinhamento_;
    bool temTexto_, temAlinhamento_;
};

// dd/MM/yyyy, as QDate::toString writes it, without reading the pattern for each cell.
QString DataDaGrade(const QDate& d)
{
    int ano = 0, mes = 0, dia = 0;
    if (!d.isValid()) return QString();
    d.getDate(&ano, &mes, &dia);
    // The buffer below has room for exactly four year digits, so other years take the slower
    // general path.
    if (ano < 1000 || ano > 9999) return d.toString(u"dd/MM/yyyy");
    // For 5 March 2024 the day gives 0 and 5, the month 0 and 3, and the year 2, 0, 2 and 4, which
    // makes "05/03/2024".
    const char16_t t[10] = {char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10), u'/', char16_t(u'0' + mes / 10),
                            char16_t(u'0' + mes % 10), u'/', char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10),
                            char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    // QChar has the size and layout of char16_t, which allows the cast. The length is passed
    // because t has no terminator, and QString copies the characters before t goes away.
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

}  // namespace

// Empties the grid and replaces only the headings that differ, so it can run before every search
// without losing the column widths. A change in the number of columns or in one heading has the
// header row measured again.
void MontaGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, bool alinhaTitulos)
{
    grade->setRowCount(0);
    bool mudou = grade->columnCount() != int(colunas.size());
    grade->setColumnCount(int(colunas.size()));
    for (int i = 0; i < int(colunas.size()); ++i) {
        const ColunaGrade& c = colunas[size_t(i)];
        const QString texto = QString::fromUtf8(c.titulo);
        // The word-wrap flag is masked out of the comparison because a heading may carry it
        // besides the alignment given here; otherwise such a heading would be rebuilt at each
        // call.
        const QTableWidgetItem* atual = grade->horizontalHeaderItem(i);
        // The same heading keeps its item and the width the last fill gave its column.
        if (atual && atual->text() == texto && (!alinhaTitulos || (atual->textAlignment() & ~Qt::TextWordWrap) == int(c.alinhamento)))
            continue;
        auto* titulo = new QTableWidgetItem(texto);
        if (alinhaTitulos) titulo->setTextAlignment(c.alinhamento);
        grade->setHorizontalHeaderItem(i, titulo);
        // A definition's width is fifteen times the column's, so 1500 gives 100.
        // EncheGradePesquisa divides the same way, and the two must agree or the columns would
        // change size between heading and fill.
        grade->setColumnWidth(i, c.largura / 15);
        mudou = true;
    }
    // The same headings keep the header row the last fill measured.
    if (mudou) AjustaCabecalhoPesquisa(grade);
}

// Takes linhas rows of ready texts, laid out row after row. The span must hold at least linhas
// times the grid's column count, which can differ from colunas.size(). The work runs in a fixed
// order: rows cleared, columns sized, header measured, then cells created.
void EncheGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, int linhas, std::span<const QString> textos)
{
    const int nc = grade->columnCount();
    grade->setRowCount(0);
    // Each column sized once: its own width, widened to its widest text (of a sample of a long list).
    LarguraTexto largura(grade->font());
    const int folga = 2 * grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 8;
    // With four columns, row 2 and column 1 read textos[9].
    const auto texto = [&](int r, int c) -> const QString& { return textos[size_t(r) * size_t(nc) + size_t(c)]; };
    for (int c = 0; c < nc; ++c) {
        // Starting from the defined width, and not the current one, lets a column shrink again
        // after a search that brought long texts. A column outside colunas starts from the width
        // it has.
        int maior = size_t(c) < colunas.size() ? colunas[size_t(c)].largura / 15 : grade->columnWidth(c);
        const auto mede = [&](int r) {
            if (!texto(r, c).isEmpty()) maior = std::max(maior, largura(texto(r, c)) + folga);
        };
        // Up to 201 rows every text is measured. Beyond that a column costs 201 measurements
        // however long the list: 100 at each end and the text with the most characters, the first
        // one when several tie.
        if (linhas <= 2 * kAmostra + 1) {
            for (int r = 0; r < linhas; ++r) mede(r);
        } else {
            int maisLongo = 0;
            for (int r = 0; r < linhas; ++r)
                if (texto(r, c).size() > texto(maisLongo, c).size()) maisLongo = r;
            for (int r = 0; r < kAmostra; ++r) mede(r);
            for (int r = linhas - kAmostra; r < linhas; ++r) mede(r);
            mede(maisLongo);
        }
        if (maior != grade->columnWidth(c)) grade->setColumnWidth(c, maior);
    }
    // Must come before setRowCount, since the header is measured while the grid holds no row.
    AjustaCabecalhoPesquisa(grade);

    grade->setRowCount(linhas);
    {
        // The cells set in one pass with the model quiet, the view painted once afterwards (a sorted
        // grid moves its rows at every cell, and is told each one).
        const QSignalBlocker quieto(grade->isSortingEnabled() ? nullptr : grade->model());
        std::vector<Qt::Alignment> alinhamentos(static_cast<size_t>(nc));
        // Without a vertical part an alignment would draw the text at the top of its cell, so
        // AlignVCenter is added. Columns with no alignment keep zero, which CelulaPesquisa treats
        // as none.
        for (int c = 0; c < nc && size_t(c) < colunas.size(); ++c)
            if (colunas[size_t(c)].alinhamento) alinhamentos[size_t(c)] = colunas[size_t(c)].alinhamento | Qt::AlignVCenter;
        for (int r = 0; r < linhas; ++r)
            for (int c = 0; c < nc; ++c) grade->setItem(r, c, new CelulaPesquisa(texto(r, c), alinhamentos[size_t(c)]));
    }
    // While the model's signals were blocked the view heard nothing of the new cells, so the
    // repaint has to be asked for.
    grade->viewport()->update();
    // Gives the grid a current row, so that Enter can choose at once. An empty result leaves it
    // without one, and RespostaDaLinha then answers with an empty text.
    if (linhas > 0) grade->setCurrentCell(0, 0);
}

void PreencheGradePesquisa(QTableWidget* grade, const kvt::db::Recordset& rs, std::span<const kvt::records::Tipo> tipos,
                           std::span<const ColunaGrade> colunas)
{
    using kvt::records::Tipo;
    const int nc = grade->columnCount();
    // Each cell starts as an empty string, and null fields and columns without a type stay that
    // way. The index uses nc, the same layout EncheGradePesquisa reads.
    std::vector<QString> textos(size_t(rs.count()) * size_t(nc));
    const QString moeda = QStringLiteral("###,###,##0.00");
    for (int r = 0; r < rs.count(); ++r)
        for (int c = 0; c < nc && size_t(c) < tipos.size(); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            if (f.isNull()) continue;
            QString& texto = textos[size_t(r) * size_t(nc) + size_t(c)];
            switch (tipos[size_t(c)]) {
            case Tipo::Moeda: texto = Format(f.toCurrency(), moeda); break;
            case Tipo::Data: texto = DataDaGrade(f.toDate()); break;
            // Shown in the system's words; the item keeps the value for the answer.
            case Tipo::Logico: texto = f.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não"); break;
            default: texto = f.toString(); break;
            }
        }
    EncheGradePesquisa(grade, colunas, rs.count(), textos);
    for (int c = 0; c < nc && size_t(c) < tipos.size(); ++c) {
        // This second pass has to follow the fill, which creates the items. The cell shows "Sim"
        // or "Não" while its UserRole holds "True" or "False", which RespostaDaLinha prefers to
        // the text. A null gets no such value and answers as empty.
        if (tipos[size_t(c)] != Tipo::Logico) continue;
        for (int r = 0; r < rs.count(); ++r)
            if (QTableWidgetItem* it = grade->item(r, c); it && !rs.at(r, c).isNull())
                it->setData(Qt::UserRole, rs.at(r, c).toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// ---------------------------------------------------------------------------------------------
// The lookup base

TelaPesquisa::TelaPesquisa(DefinicaoPesquisa definicao, QWidget* parent)
    : QDialog(parent), definicao_(std::move(definicao))
{
    setObjectName(definicao_.nome);
    setWindowTitle(definicao_.titulo);
    const ControlesPesquisa c =
        MontaControlesPesquisa(this, definicao_.nomeGrade, definicao_.tamanho.width(), definicao_.tamanho.height());
    fra_selecao = c.fra_selecao;
    cbo_campo = c.cbo_campo;
    cbo_operador = c.cbo_operador;
    txt_condicao = c.txt_condicao;
    cmd_ok = c.cmd_ok;
    cmd_sair = c.cmd_sair;
    grade_ = c.grade;
    selecao_ = c.selecao;
    for (QLabel* rotulo : fra_selecao->findChildren<QLabel*>()) {
        if (definicao_.campoFixo && rotulo->buddy() == cbo_campo) rotulo->hide();
        if (!definicao_.rotuloCondicao.isEmpty() && rotulo->buddy() == txt_condicao) rotulo->setText(definicao_.rotuloCondicao);
    }
    if (definicao_.campoFixo) cbo_campo->hide();

    auto* w = new EventWiring(this);
    w->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .gotFocus(txt_condicao, [this] { txt_condicao_GotFocus(); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); })
        .uncheckedButton(cmd_sair)
        .dblClick(grade_, [this] { Escolhe(); })
        .keyPress(grade_, [this](int& k) {
            // The digit of a keypad key that walked the grid types nothing.
            if (std::exchange(teclaDaGrade_, false)) {
                k = 0;
                return;
            }
            // Enter and the space bar choose the row just as a double click does; other keys pass
            // through untouched.
            if (k != vbKeyReturn && k != vbKeySpace) return;
            k = 0;
            Escolhe();
        });
    if (definicao_.listasAbrem) {
        w->gotFocus(cbo_campo, [this] { AbreLista(cbo_campo); })
            .lostFocus(cbo_campo, [this] { cbo_campo->hidePopup(); })
            .gotFocus(cbo_operador, [this] { AbreLista(cbo_operador); });
    }
    // Key-down comes before key-press, so teclaDaGrade_ carries the fact that a keypad key has
    // already moved the row. The key-press handler reads and resets it in one step, leaving the
    // next key to be handled normally.
    if (definicao_.teclasNumericas)
        w->keyDown(grade_, [this](int& k, int) {
            if (AndaGradePeloTeclado(grade_, k)) teclaDaGrade_ = true;
        });
}


// Binds the markers of definicao_.sql, in their order: here a single one, for gEmpresa.
kvt::db::Params TelaPesquisa::ParametrosPesquisa() const { return {gEmpresa}; }

QString TelaPesquisa::CondicaoPadrao() const { return Format(gDataDef, QStringLiteral("dd/mm/yyyy")); }

void TelaPesquisa::Form_Load()
{
    // Takes back one override cursor, such as a wait cursor set before the screen opened; with
    // none set, Qt does nothing.
    QApplication::restoreOverrideCursor();
    CentralizaForm(this);
    // Runs before gString is cleared at the end of the load, so what the caller left there can
    // still be read. The clearing then makes the screen start with an empty answer.
    LeParametros();
    cbo_campo->clear();
    // With colchetes set, a column named "Data Venda" is listed as "[Data Venda]". The listed text
    // is also what Pesquisa hands to MontaCondicaoPesquisa and what cmd_ok_Click saves.
    for (const kvt::records::Coluna& c : definicao_.tabela->colunas)
        cbo_campo->addItem(definicao_.colchetes && c.nome.contains(u' ') ? u'[' + c.nome + u']' : c.nome);
    for (const QString& c : definicao_.outrosCampos) cbo_campo->addItem(c);
    CarregaOperadores(cbo_operador);
    gString.clear();
}

// Coming back after a message box does not look up again.
void TelaPesquisa::Form_Activate()
{
    if (ativada_ && !definicao_.cadaAtivacao) return;
    // Set before anything below can show a message, because closing a message box activates this
    // window again and would otherwise start a second lookup.
    ativada_ = true;
    MontaGrade();
    if (!definicao_.chaveCondicao.isEmpty()) {
        MostraCondicaoInicial(definicao_.chaveCondicao, cbo_campo, cbo_operador, txt_condicao, definicao_.campoPadrao,
                              definicao_.operadorPadrao, CondicaoPadrao(), definicao_.ausente);
        // The saved condition may name another field, and with the list hidden the user could not
        // correct it, so the fixed field is selected again.
        if (definicao_.campoFixo) cbo_campo->setCurrentIndex(cbo_campo->findText(definicao_.campoPadrao));
    } else {
        cbo_campo->setCurrentIndex(cbo_campo->findText(definicao_.campoPadrao));
        cbo_operador->setCurrentIndex(cbo_operador->findText(definicao_.operadorPadrao));
        txt_condicao->setText(CondicaoPadrao());
    }
    if (definicao_.pesquisaAoAbrir) Pesquisa();
    txt_condicao->setFocus();
}

// The result tells cmd_ok_Click what is left to do: after Incompleta the focus has been dealt
// with, after Recusada it goes back to the condition, and after Feita the grid holds the new rows.
// Each refusal returns before the grid is touched, so the previous result stays on view.
TelaPesquisa::Resultado TelaPesquisa::Pesquisa()
{
    if (!CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return Resultado::Incompleta;
    if (!PesquisaPermitida()) return Resultado::Recusada;
    const QString erroConsulta = QStringLiteral("Erro de Consulta");
    // The typed value is read for the column's type and bound, never pasted into the text.
    const bool outro = std::ranges::find(definicao_.outrosCampos, cbo_campo->currentText()) != definicao_.outrosCampos.end();
    // A field from outrosCampos takes its type from outraTabela, which must therefore be set
    // whenever outrosCampos has entries.
    const CondicaoPesquisa c = MontaCondicaoPesquisa(outro ? *definicao_.outraTabela : *definicao_.tabela, cbo_campo->currentText(),
                                                     cbo_operador->currentText(), txt_condicao->text(),
                                                     definicao_.qualificada);
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), definicao_.iconeErro, erroConsulta);
        return Resultado::Recusada;
    }
    const kvt::db::Recordset rs = ConsultaPesquisa(c);
    if (rs.failed()) {
        kvt::ui::MsgBox(definicao_.erroDoBanco && !rs.error().isEmpty() ? rs.error() : QStringLiteral("Condição inválida."),
                        definicao_.iconeErro, erroConsulta);
        return Resultado::Recusada;
    }
    // The grid is painted once, when its rows are all in. Hidden and shown again in the same
    // pass it would show nothing else, save moving the focus out of it: it is hidden only then.
    const QWidget* foco = QApplication::focusWidget();
    if (definicao_.ocultaAoEncher && foco && (foco == grade_ || grade_->isAncestorOf(foco))) grade_->setVisible(false);
    grade_->setUpdatesEnabled(false);
    MontaGrade();
    EncheGrade(rs);
    grade_->setUpdatesEnabled(true);
    // Has no effect when the grid was not hidden above.
    grade_->setVisible(true);
    return Resultado::Feita;
}

void TelaPesquisa::cmd_ok_Click()
{
    const Resultado r = Pesquisa();
    // A refused condition is never saved, so the next opening does not greet with it.
    if (r == Resultado::Feita && !definicao_.chaveCondicao.isEmpty())
        GravaConfiguracaoPesquisa(definicao_.chaveCondicao, cbo_campo->currentText(), cbo_operador->currentText(),
                                  txt_condicao->text());
    if (r == Resultado::Incompleta) return;
    // A condition the lookup refused is typed again.
    if (r == Resultado::Recusada) {
        FocoNoCampoRecusado(txt_condicao);
        return;
    }
    // FocoDepoisDoOk may answer null or a control that is not visible; the focus then stays where
    // it is.
    if (QWidget* foco = FocoDepoisDoOk(); foco && foco->isVisible()) foco->setFocus();
}

kvt::db::Recordset TelaPesquisa::ConsultaPesquisa(const CondicaoPesquisa& c)
{
    kvt::db::Params p = ParametrosPesquisa();
    // Parameters are bound by position. The definition's SQL stands before the condition in the
    // statement, so its values go first and the condition's after them.
    p.insert(p.end(), c.parametros.begin(), c.parametros.end());
    return gConexao->AbreRecordset(definicao_.sql + c.sql + definicao_.ordem, p);
}

void TelaPesquisa::MontaGrade() { MontaGradePesquisa(grade_, definicao_.colunas, definicao_.alinhaTitulos); }

void TelaPesquisa::EncheGrade(const kvt::db::Recordset& rs)
{
    PreencheGradePesquisa(grade_, rs, definicao_.tipos, definicao_.colunas);
}

QWidget* TelaPesquisa::FocoDepoisDoOk() { return grade_; }

// Builds the answer in the form RetiraGString reads. A row index of -1, a missing marker cell or
// an empty one gives an empty answer, so a row with nothing in colunaMarca cannot be chosen as a
// record.
QString TelaPesquisa::RespostaDaLinha(int r) const
{
    const QTableWidgetItem* marca = r >= 0 ? grade_->item(r, definicao_.colunaMarca) : nullptr;
    if (!marca || marca->text().isEmpty()) return {};
    QString resposta;
    for (int c : definicao_.resposta) {
        const QTableWidgetItem* celula = grade_->item(r, c);
        // A logical column answers as the callers read it ("True" or "False").
        const QVariant valor = celula ? celula->data(Qt::UserRole) : QVariant();
        // A row with 12 in one answer column and a true logical in the next gives "12|@|True|@|".
        // A missing cell still adds its separator, so the fields after it keep their numbers.
        resposta += (valor.isValid() ? valor.toString() : celula ? celula->text() : QString()) + QStringLiteral("|@|");
    }
    return resposta;
}

void TelaPesquisa::cmd_sair_Click()
{
    if (definicao_.saiLimpa) gString.clear();
    EventWiring::of(this)->unloadMe();
}

// With soMostra the grid is for reading and choosing does nothing. Otherwise gString is set before
// the window unloads, and it closes even when the row gave no answer, leaving the caller an empty
// gString.
void TelaPesquisa::Escolhe()
{
    if (definicao_.soMostra) return;
    gString = RespostaDaLinha(grade_->currentRow());
    EventWiring::of(this)->unloadMe();
}

void TelaPesquisa::cbo_campo_KeyPress(int& keyAscii)
{
    // Enter walks the condition row from field to operator to value, and the focus moves on when
    // EnterNaLista says the key was its own.
    if (EnterNaLista(cbo_campo, keyAscii)) cbo_operador->setFocus();
}

void TelaPesquisa::cbo_operador_KeyPress(int& keyAscii)
{
    if (EnterNaLista(cbo_operador, keyAscii)) txt_condicao->setFocus();
}

void TelaPesquisa::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKeyReturn) return;
    keyAscii = 0;
    // A screen with a further control after the condition sends Enter there; without one, Enter
    // starts the search through the Ok button, so the condition is also saved as on a click.
    if (QWidget* proximo = DepoisDaCondicao()) proximo->setFocus();
    else clickByKey(cmd_ok);
}

void TelaPesquisa::txt_condicao_GotFocus()
{
    // The partial selection covers five characters: in "31/12/2024" that is "31/12", so typing
    // replaces the day and month and keeps the year.
    if (definicao_.condicaoInteira) txt_condicao->selectAll();
    else txt_condicao->setSelection(0, 5);
}

void TelaPesquisa::Form_KeyDown(int& keyCode, int)
{
    TeclaDaPesquisa(keyCode, cmd_ok, cmd_sair);
}

}  // namespace kvt::shell
