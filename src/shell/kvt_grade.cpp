#include "shell/kvt_grade.h"

#include "shell/event_wiring.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <algorithm>

namespace kvt::shell {

namespace {

// The width a text is laid out in, fractions of a pixel rounded up (the advance rounds to nearest).
int larguraTexto(const QFontMetrics& fm, const QString& texto)
{
    return fm.boundingRect(QRect(0, 0, 100000, 10000), 0, texto).width();
}

}  // namespace

void PreparaGrade(QTableWidget* grade)
{
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideNone);
    grade->horizontalHeader()->setTextElideMode(Qt::ElideNone);
}

void AjustaGrade(QTableWidget* grade)
{
    QHeaderView* cabecalho = grade->horizontalHeader();
    // Cells: no column narrower than its widest value.
    for (int c = 0; c < grade->columnCount(); ++c) {
        int largura = grade->columnWidth(c);
        for (int r = 0; r < grade->rowCount(); ++r)
            if (const QTableWidgetItem* it = grade->item(r, c))
                largura = std::max(largura, grade->fontMetrics().horizontalAdvance(it->text()) +
                                                2 * grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 8);
        if (largura != grade->columnWidth(c)) grade->setColumnWidth(c, largura);
    }
    // Headings: wrapped within their column, the row as tall as the tallest.
    const bool quebra = cabecalho->defaultAlignment() & Qt::TextWordWrap;
    // The head of the current cell's column is drawn in bold: measured so, no head is cut when
    // its column is chosen.
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    const int margem = cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
    int altura = 0;
    for (int c = 0; c < grade->columnCount(); ++c) {
        QTableWidgetItem* it = grade->horizontalHeaderItem(c);
        // A head aligned as its column still wraps as the grid's heads do.
        if (quebra && it && it->data(Qt::TextAlignmentRole).isValid() && !(it->textAlignment() & Qt::TextWordWrap))
            it->setTextAlignment(it->textAlignment() | Qt::TextWordWrap);
        const QString texto = it ? it->text() : QString::number(c + 1);
        // A wrapped head breaks only between words: the column holds its widest word.
        if (quebra) {
            int palavra = 0;
            for (const QString& p : texto.split(u' ', Qt::SkipEmptyParts)) palavra = std::max(palavra, larguraTexto(fm, p));
            if (palavra + 2 * margem > grade->columnWidth(c)) grade->setColumnWidth(c, palavra + 2 * margem);
        }
        const int largura = std::max(1, grade->columnWidth(c) - 2 * margem);
        const QRect r = fm.boundingRect(QRect(0, 0, largura, 10000), quebra ? int(Qt::TextWordWrap) : 0, texto);
        altura = std::max(altura, r.height());
        if (!quebra && larguraTexto(fm, texto) + 2 * margem > grade->columnWidth(c))
            grade->setColumnWidth(c, larguraTexto(fm, texto) + 2 * margem);
    }
    cabecalho->setMinimumHeight(altura + 2 * margem + 4);
}

bool AndaGradePeloTeclado(QTableWidget* grade, int& keyCode)
{
    Qt::Key passo;
    switch (keyCode) {
    case vbKeyNumpad0 + 2: passo = Qt::Key_Down; break;
    case vbKeyNumpad0 + 3: passo = Qt::Key_PageDown; break;
    case vbKeyNumpad0 + 8: passo = Qt::Key_Up; break;
    case vbKeyNumpad0 + 9: passo = Qt::Key_PageUp; break;
    default: return false;
    }
    keyCode = 0;
    QKeyEvent seta(QEvent::KeyPress, passo, Qt::NoModifier);
    QCoreApplication::sendEvent(grade, &seta);
    return true;
}

}  // namespace kvt::shell
