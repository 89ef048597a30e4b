#pragma once
// Windows-1252, the code page of the files that other programs of the suite read and write.
// (Latin-1 differs in 0x80-0x9F: the euro sign, curly quotes, dashes ...)

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kvt::codec {

QString fromWindows1252(QByteArrayView bytes);
// Characters with no Windows-1252 form become '?'.
QByteArray toWindows1252(const QString& text);
// The same bytes appended to `bytes`.
void appendWindows1252(QByteArray& bytes, QStringView text);
// True when every character of the text has a Windows-1252 form.
bool representable(const QString& text);

}  // namespace kvt::codec
