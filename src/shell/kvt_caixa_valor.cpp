/*
 * Reads, checks, formats and sizes the line edits that hold amounts. While the user types,
 * TeclaNaCaixaValor hands each printable key to PontoNaCaixaValor, which turns a point into a
 * comma and may turn an earlier such comma back into a thousands dot; the key is then refused if
 * the text could no longer begin an amount. On leaving, ConfereCaixaValor or FormataCaixaValor
 * parses the text and writes it back formatted. Both phases share one piece of state, a dynamic
 * property on the box holding the position of the comma that came from a point, which leaving
 * clears.
 */
#include "shell/kvt_caixa_valor.h"

#include "platform/format.h"
#include "platform/ui.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace kvt::shell {

std::optional<kvt::Currency> ValorDaCaixa(const QLineEdit* caixa, int casas, bool negativo)
{
    return kvt::parseTypedAmount(caixa->text(), casas, negativo);
}

namespace {

// Where the box holds a comma that was typed as a point (the box's dynamic property).
const char* const kVirgulaDoPonto = "kvtVirgulaDoPonto";

// The digits of the group that ends before `posicao`: 1 to 3 first, exactly 3 after a dot.
bool GrupoDeMilhar(const QString& texto, int posicao)
{
    // Counts back over the digits that touch `posicao`. In "1.234" at 5 the group is 234 after a
    // dot and passes; in "1234" at 4 it has four digits and no dot before it, and fails.
    int inicio = posicao;
    while (inicio > 0 && texto.at(inicio - 1).isDigit()) --inicio;
    const int digitos = posicao - inicio;
    const bool depoisDePonto = inicio > 0 && texto.at(inicio - 1) == u'.';
    return depoisDePonto ? digitos == 3 : digitos >= 1 && digitos <= 3;
}

}  // namespace

void PontoNaCaixaValor(QLineEdit* caixa, int& keyAscii, int casas)
{
    const bool ponto = keyAscii == '.';
    const bool virgula = keyAscii == ',';
    const bool digito = keyAscii >= '0' && keyAscii <= '9';
    if (!ponto && !virgula && !digito) return;
    if (ponto) keyAscii = ',';
    const QString texto = caixa->text();
    // The key will replace any selection, so it lands at the selection's start, not at the cursor.
    const int posicao = caixa->hasSelectedText() ? caixa->selectionStart() : caixa->cursorPosition();
    const QVariant marca = caixa->property(kVirgulaDoPonto);
    const int v = marca.isValid() ? marca.toInt() : -1;
    // The comma the point gave is still where it was, the only one, and the key comes right after
    // the digits that follow it.
    bool daMarca = v >= 0 && v < posicao && texto.indexOf(u',') == v && texto.lastIndexOf(u',') == v;
    for (int i = v + 1; daMarca && i < posicao; ++i) daMarca = texto.at(i).isDigit();
    const int depois = posicao - v - 1;
    // Typing 123.456 with two places sets the mark at 3 and shows "123,45"; the 6 finds two digits
    // after the mark, as many as `casas`, so that comma was a thousands dot. A comma or point
    // shows the same only after exactly three digits, which is the one way left to boxes of three
    // or more places.
    const bool eraMilhar = daMarca && GrupoDeMilhar(texto, v) &&
                           (digito ? casas < 3 && depois == casas && depois < 3 : depois == 3);
    if (eraMilhar) {
        // Saved because setText drops the selection and moves the cursor to the end. One character
        // replaces another, so the positions still hold afterwards.
        const int inicioSelecao = caixa->selectionStart();
        const int tamanhoSelecao = int(caixa->selectedText().size());
        const int cursor = caixa->cursorPosition();
        QString comPonto = texto;
        comPonto[v] = u'.';
        caixa->setText(comPonto);
        if (tamanhoSelecao > 0) caixa->setSelection(inicioSelecao, tamanhoSelecao);
        else caixa->setCursorPosition(cursor);
    }
    // The key is not in the text yet: the mark is where its comma will land. An invalid QVariant
    // removes the property.
    if (ponto) caixa->setProperty(kVirgulaDoPonto, posicao);
    else if (eraMilhar || virgula) caixa->setProperty(kVirgulaDoPonto, QVariant());
}

void TeclaNaCaixaValor(QLineEdit* caixa, int& keyAscii, int casas, bool negativo)
{
    if (keyAscii < 32 || keyAscii == 127) return;
    PontoNaCaixaValor(caixa, keyAscii, casas);
    // Read only now, since PontoNaCaixaValor may have changed the box's text as well as the key.
    QString texto = caixa->text();
    int posicao = caixa->cursorPosition();
    if (caixa->hasSelectedText()) {
        posicao = caixa->selectionStart();
        texto.remove(posicao, int(caixa->selectedText().size()));
    }
    texto.insert(posicao, QChar(keyAscii));
    const QString forma = QStringLiteral("^%1[0-9.]*%2$")
                              .arg(negativo ? QStringLiteral("-?") : QString(),
                                   casas > 0 ? QStringLiteral("(,[0-9]{0,%1})?").arg(casas) : QString());
    // With two places the pattern is ^[0-9.]*(,[0-9]{0,2})?$, so "12," passes and "12,345" does
    // not. Where the dots stand is not checked here; that is left to the parse on leaving.
    if (!QRegularExpression(forma).match(texto.trimmed()).hasMatch()) keyAscii = 0;
}

bool ConfereCaixaValor(QLineEdit* caixa, const QString& formato, const QString& mensagem, const QString& titulo,
                       int casas, bool negativo)
{
    caixa->setProperty(kVirgulaDoPonto, QVariant());
    const auto valor = ValorDaCaixa(caixa, casas, negativo);
    if (valor) {
        MostraValorNaCaixa(caixa, *valor, formato);
        return true;
    }
    return RecusaCampo(mensagem, caixa, titulo);
}

void MostraValorNaCaixa(QLineEdit* caixa, const kvt::Currency& valor, const QString& formato)
{
    // The box's length limit is for typing: the amount shown with its thousands dots must not be
    // cut by it.
    const QString texto = Format(valor, formato);
    // The limit is only ever raised: 1234567,89 is ten characters typed and twelve with its dots.
    if (texto.size() > caixa->maxLength()) caixa->setMaxLength(int(texto.size()));
    caixa->setText(texto);
}

std::optional<kvt::Currency> FormataCaixaValor(QLineEdit* caixa, const QString& formato, int casas, bool negativo)
{
    caixa->setProperty(kVirgulaDoPonto, QVariant());
    const auto valor = ValorDaCaixa(caixa, casas, negativo);
    if (valor) caixa->setText(Format(*valor, formato));
    return valor;
}

bool RecusaCampo(const QString& mensagem, QWidget* campo, const QString& titulo)
{
    kvt::ui::MsgBox(mensagem, kvt::ui::vbInformation, titulo);
    FocoNoCampoRecusado(campo);
    return false;
}

void FocoNoCampoRecusado(QWidget* campo)
{
    if (!campo) return;
    campo->setFocus();
    // Combo boxes and spin boxes are not line edits themselves, so each needs its own way to
    // select; a combo that is not editable has no line edit and only takes the focus.
    if (auto* caixa = qobject_cast<QLineEdit*>(campo)) caixa->selectAll();
    else if (auto* lista = qobject_cast<QComboBox*>(campo); lista && lista->lineEdit()) lista->lineEdit()->selectAll();
    else if (auto* giro = qobject_cast<QAbstractSpinBox*>(campo)) giro->selectAll();
}

void LarguraDoTexto(QLineEdit* caixa, const QString& maior)
{
    QStyleOptionFrame opcao;
    opcao.initFrom(caixa);
    opcao.lineWidth = caixa->hasFrame() ? caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa) : 0;
    // The text margins of a line edit (2 px a side) and the cursor's pixel.
    const QSize texto(caixa->fontMetrics().horizontalAdvance(maior) + 2 * 2 + 1 + caixa->textMargins().left() +
                          caixa->textMargins().right(),
                      caixa->fontMetrics().height());
    const int largura = caixa->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, texto, caixa).width();
    // Only raises the minimum, so a wider one set elsewhere stays.
    caixa->setMinimumWidth(std::max(caixa->minimumWidth(), largura));
}

void LarguraDoValor(QLineEdit* caixa) { LarguraDoTexto(caixa, QStringLiteral("9.999.999.999,99")); }

void LarguraDeLetras(QLineEdit* caixa, int letras)
{
    LarguraDoTexto(caixa, QString(letras, u'X'));
}

}  // namespace kvt::shell
