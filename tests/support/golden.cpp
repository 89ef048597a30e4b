/*
 * Checks test output byte for byte against stored files, and turns a widget tree into plain text
 * that can be stored that way. Folder and rewrite mode come from the environment at each call, so
 * no state is kept here. For a screen, walk descends the tree, asks textOf for each named widget's
 * text and appends to one shared string.
 */
#include "golden.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace kvt::test {

QString dataFolder() { return qEnvironmentVariable("KAVETRA_TEST_DATA"); }

bool matchesGolden(const QString& name, const QByteArray& actual)
{
    const QString file = dataFolder() + u'/' + name;
    // Unset or non-numeric text reads as 0, so only the value 1 skips the comparison and writes.
    if (qEnvironmentVariableIntValue("KAVETRA_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(actual);
        return true;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "golden file missing: " << file.toStdString()
                      << " (run with KAVETRA_UPDATE_GOLDEN=1 to write it)";
        return false;
    }
    const QByteArray expected = f.readAll();
    if (expected == actual) return true;
    const QList<QByteArray> e = expected.split('\n'), a = actual.split('\n');
    for (qsizetype i = 0; i < qMax(e.size(), a.size()); ++i) {
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<end>");
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<end>");
        if (el != al) {
            ADD_FAILURE() << name.toStdString() << " line " << (i + 1) << "\n  expected: " << el.toStdString()
                          << "\n  actual:   " << al.toStdString();
            return false;
        }
    }
    // Reached only when the surplus lines themselves read <end>, which the loop takes for equal.
    ADD_FAILURE() << name.toStdString() << ": differs";
    return false;
}

namespace {
QString textOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    return QString();
}

void walk(const QWidget* w, int depth, QString& out)
{
    // An unnamed or qt_ widget gets no line, but its children are still walked at the same depth,
    // under the nearest named ancestor.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")) {
        QString text = textOf(w);
        text.replace(u'\n', QStringLiteral("\\n"));
        // Visibility is asked relative to the window, so a screen that was never shown does not
        // report all its controls hidden.
        out += QString(depth * 2, u' ') + w->objectName() + u' ' + QString::fromLatin1(w->metaObject()->className()) +
               QStringLiteral(" \"") + text + u'"' + (w->isEnabled() ? QString() : QStringLiteral(" disabled")) +
               (w->isVisibleTo(w->window()) || w->isWindow() ? QString() : QStringLiteral(" hidden")) + u'\n';
        ++depth;
    }
    for (const QObject* c : w->children())
        if (auto* cw = qobject_cast<const QWidget*>(c)) walk(cw, depth, out);
}
}  // namespace

QString screenState(const QWidget* screen)
{
    QString out;
    if (screen) walk(screen, 0, out);
    return out;
}

}  // namespace kvt::test
