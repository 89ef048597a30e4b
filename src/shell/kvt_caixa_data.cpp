#include "shell/kvt_caixa_data.h"

#include "shell/kvt_datas.h"
#include "shell/kvt_erros.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QObject>
#include <QRegularExpression>
#include <utility>

namespace kvt::shell {

namespace {

constexpr int kDigitosData = 8;
const char* const kFocada = "kvtCaixaDataFocada";

// Never more than eight digits while the box is being typed in (what the program writes is not
// typing): a ninth digit typed on is refused, but a digit typed into a full box after a click
// replaces the one at the cursor, or, with the cursor after the last (where a click beside the text
// leaves it), the whole date. Ctrl+A selects the digits, whatever the screen's own key filter does
// with the key.
class LimiteDigitos : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        auto* caixa = qobject_cast<QLineEdit*>(alvo);
        if (!caixa) return false;
        if (e->type() == QEvent::MouseButtonPress) clicada_ = true;
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
        if (!caixa->property(kFocada).toBool()) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::ShortcutOverride) {
            if (k->matches(QKeySequence::SelectAll)) caixa->selectAll();
            return false;
        }
        const bool clicada = std::exchange(clicada_, false);
        const QString t = k->text();
        if (t.size() != 1 || !t.at(0).isDigit()) return false;
        if (caixa->hasSelectedText() || caixa->text().size() < kDigitosData) return false;
        const int cursor = caixa->cursorPosition();
        if (cursor < caixa->text().size()) caixa->setSelection(cursor, 1);
        else if (clicada) caixa->selectAll();
        else return true;
        return false;
    }

private:
    bool clicada_ = false;
};

const char* const kLimitada = "kvtCaixaDataLimitada";

void limita(QLineEdit* caixa)
{
    if (caixa->property(kLimitada).toBool()) return;
    caixa->setProperty(kLimitada, true);
    caixa->installEventFilter(new LimiteDigitos(caixa));
}

}  // namespace

void EntraNaCaixaData(QLineEdit* caixa)
{
    limita(caixa);
    if (caixa->maxLength() < 10) caixa->setMaxLength(10);
    caixa->setProperty(kFocada, true);
    caixa->setText(RetiraBarrasData(caixa->text()));
    caixa->setSelection(0, 4);
}

void SaiDaCaixaData(QLineEdit* caixa)
{
    caixa->setProperty(kFocada, false);
    if (caixa->maxLength() < 10) caixa->setMaxLength(10);
    try {
        caixa->setText(FormataData(caixa->text()));
    } catch (const kvt::ErroConversao&) {
        // Left as typed: the check before the save refuses it.
    }
}

QDate DataDoTextoDaCaixa(const QString& texto)
{
    static const QRegularExpression inteira(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    QString t = texto.trimmed();
    // Digits still being typed read as the box will show them on leaving.
    if (!t.contains(u'/')) t = FormataData(t);
    const QRegularExpressionMatch m = inteira.match(t);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDate DataDaCaixa(const QLineEdit* caixa) { return DataDoTextoDaCaixa(caixa->text()); }

}  // namespace kvt::shell
