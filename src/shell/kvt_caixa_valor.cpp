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

void TeclaNaCaixaValor(const QLineEdit* caixa, int& keyAscii, int casas, bool negativo)
{
    if (keyAscii < 32 || keyAscii == 127) return;
    if (keyAscii == '.') keyAscii = ',';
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
    if (!QRegularExpression(forma).match(texto.trimmed()).hasMatch()) keyAscii = 0;
}

bool ConfereCaixaValor(QLineEdit* caixa, const QString& formato, const QString& mensagem, const QString& titulo,
                       int casas, bool negativo)
{
    const auto valor = ValorDaCaixa(caixa, casas, negativo);
    if (valor) {
        // The box's length limit is for typing: the amount shown again with its thousands dots
        // must not be cut by it.
        const QString texto = Format(*valor, formato);
        if (texto.size() > caixa->maxLength()) caixa->setMaxLength(int(texto.size()));
        caixa->setText(texto);
        return true;
    }
    return RecusaCampo(mensagem, caixa, titulo);
}

std::optional<kvt::Currency> FormataCaixaValor(QLineEdit* caixa, const QString& formato, int casas, bool negativo)
{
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
    caixa->setMinimumWidth(std::max(caixa->minimumWidth(), largura));
}

void LarguraDoValor(QLineEdit* caixa) { LarguraDoTexto(caixa, QStringLiteral("9.999.999.999,99")); }

void LarguraDeLetras(QLineEdit* caixa, int letras)
{
    LarguraDoTexto(caixa, QString(letras, u'X'));
}

}  // namespace kvt::shell
