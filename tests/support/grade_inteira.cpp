/*
 * Judges from font and style metrics, without painting, whether texts fit the room their widgets
 * have. The functions keep no state and read the sizes of the moment, so the layout must be
 * settled before a call. Each compares a needed width with the room left after margins, and an
 * exact fit counts as whole. Results are the cut texts themselves or a yes or no, except for the
 * plain list of field widths.
 */
#include "support/grade_inteira.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableWidget>

namespace kvt::test {

QStringList textosCortados(const QTableWidget* grade)
{
    QStringList cortados;
    const QHeaderView* cabecalho = grade->horizontalHeader();
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    const int margem = cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
    // A cell's text is drawn inside the focus frame's margin on each side.
    const int margemCelula = grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1;
    for (int c = 0; c < grade->columnCount(); ++c) {
        if (grade->isColumnHidden(c)) continue;
        const QTableWidgetItem* it = grade->horizontalHeaderItem(c);
        const QString cabeca = it ? it->text() : QString();
        // A head's own alignment, when set, replaces the header's default; its wrap flag decides
        // whether the text may take several lines.
        const bool quebra = (it && it->data(Qt::TextAlignmentRole).isValid() ? it->textAlignment()
                                                                              : int(cabecalho->defaultAlignment())) &
                            Qt::TextWordWrap;
        const int largura = cabecalho->sectionSize(c) - 2 * margem;
        // The 10000 height leaves wrapping unbounded, so the result shows the height really
        // needed. A single word too long for the column fails on width, too many lines fail on
        // height.
        const QRect r = fm.boundingRect(QRect(0, 0, largura, 10000), quebra ? int(Qt::TextWordWrap) : 0, cabeca);
        if (r.width() > largura || r.height() > cabecalho->height() - 2 * margem) cortados << cabeca;
        // With a cell margin of 3, a text 95 wide needs 101 and is listed for a column of 100.
        // Equal texts in several rows are listed once for each.
        for (int l = 0; l < grade->rowCount(); ++l)
            if (const QTableWidgetItem* cel = grade->item(l, c))
                if (grade->fontMetrics().horizontalAdvance(cel->text()) + 2 * margemCelula > grade->columnWidth(c))
                    cortados << cel->text();
    }
    return cortados;
}

bool escolhaCortada(const QComboBox* lista)
{
    // initFrom fills only the general widget state; the style needs the editable flag too to place
    // the text field, leaving out the arrow.
    QStyleOptionComboBox op;
    op.initFrom(lista);
    op.editable = lista->isEditable();
    op.currentText = lista->currentText();
    const QRect campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &op, QStyle::SC_ComboBoxEditField, lista);
    return lista->fontMetrics().horizontalAdvance(lista->currentText()) > campo.width();
}

// Takes the text apart from the box, so a value can be tried without typing it in.
bool textoCortado(const QLineEdit* caixa, const QString& texto)
{
    QStyleOptionFrame op;
    op.initFrom(caixa);
    op.rect = caixa->rect();
    op.lineWidth = caixa->hasFrame() ? caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &op, caixa) : 0;
    const QRect conteudo =
        caixa->style()->subElementRect(QStyle::SE_LineEditContents, &op, caixa).marginsRemoved(caixa->textMargins());
    // The line edit keeps 2 pixels on each side of its text, and one for the cursor.
    return caixa->fontMetrics().horizontalAdvance(texto) + 1 > conteudo.width() - 2 * 2;
}

bool textoCortado(const QLineEdit* caixa) { return textoCortado(caixa, caixa->text()); }

QStringList rotulosCortados(const QWidget* janela)
{
    QStringList cortados;
    const QRect area = janela->rect();
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        // A child that is a window of its own has its own frame and is not measured against this
        // one.
        if (!w->isVisibleTo(janela) || w->isWindow()) continue;
        const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // mapTo carries the position through nested parents, so both rectangles are in the
        // window's coordinates.
        if (!area.contains(QRect(w->mapTo(janela, QPoint()), w->size()))) cortados << nome + QStringLiteral(" fora da janela");
        if (const auto* r = qobject_cast<const QLabel*>(w); r && r->textFormat() != Qt::RichText && !r->wordWrap()) {
            QString texto = r->text();
            // With a buddy the ampersand only marks the shortcut key and is not drawn; without one
            // it is drawn and takes width.
            if (r->buddy()) texto.remove(u'&');
            if (texto.isEmpty() || texto.contains(u'\n')) continue;
            const QRect tinta = r->fontMetrics().boundingRect(texto);
            const int largura = std::max(tinta.width(), r->fontMetrics().horizontalAdvance(texto));
            if (largura > r->contentsRect().width() - 2 * r->margin())
                cortados << texto;
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->width() < b->minimumSizeHint().width()) {
            cortados << b->text();
        }
    }
    return cortados;
}

QStringList largurasDosCampos(const QWidget* janela)
{
    QStringList larguras;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(janela) || w->objectName().isEmpty()) continue;
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w))
            larguras << w->objectName() + u'=' + QString::number(w->width());
    }
    // Sorting makes lists taken before and after a change comparable, whatever order the children
    // come in.
    larguras.sort();
    return larguras;
}

bool tituloCortado(const QWidget* janela)
{
    QFont negrito = janela->font();
    negrito.setBold(true);
    // The bar's icon and its minimize, maximize and close buttons, with their margins.
    constexpr int kBotoesDaBarra = 4 * 28;
    // The bar is reckoned at 4 * 28 = 112 pixels, so a window 400 wide holds a title of up to 288.
    return QFontMetrics(negrito).horizontalAdvance(janela->windowTitle()) + kBotoesDaBarra > janela->width();
}

}  // namespace kvt::test
