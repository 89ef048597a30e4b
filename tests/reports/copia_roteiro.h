#pragma once
// The plain view copy of a print script, as the preview shows it: the printed lines, a blank line
// for each page start.

#include "platform/codec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvt::test {

inline QString CopiaDoRoteiro(const QByteArray& roteiro)
{
    QString out;
    for (const QString& l : kvt::codec::fromWindows1252(roteiro).split(QStringLiteral("\r\n"))) {
        if (l.startsWith(QStringLiteral("@Printer.Print "))) out += l.mid(15) + u'\n';
        else if (l == u"@@Printer.NewPage" || l == u"@@Printer.CurrentY = 0") out += QStringLiteral(" \n");
    }
    return out;
}

}  // namespace kvt::test
