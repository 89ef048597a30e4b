#include "devices/sim_text.h"

#include "platform/codec.h"

#include <QFile>

namespace kvt::devices::simtext {

void fill(QString& buffer, const QString& answer)
{
    if (buffer.size() <= answer.size()) buffer = answer;
    else buffer.replace(0, answer.size(), answer);
}

QString digits(qint64 value, int width)
{
    const QString t = QString::number(value < 0 ? -value : value).rightJustified(width, '0');
    return t.right(width);
}

QString cents(Currency value, int width)
{
    const Currency c = value.round(2, Rounding::HalfAwayFromZero);
    return digits(c.raw() / (Currency::Scale / 100), width);
}

std::optional<Currency> decimalText(const QString& text, int decimals)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (t.contains(',')) return Currency::parseBR(t);
    if (t.contains('.')) return Currency::parse(t);
    for (QChar ch : t)
        if (!ch.isDigit()) return std::nullopt;
    if (t.size() > 17) return std::nullopt;
    qint64 raw = t.toLongLong();
    for (int i = decimals; i < 4; ++i) raw *= 10;
    return Currency::fromRaw(raw);
}

QDate dateText(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"dd/MM/yyyy", "dd/MM/yy", "ddMMyyyy", "ddMMyy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            if (d.year() < 2000) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QTime timeText(const QString& text)
{
    const QString t = text.trimmed();
    QTime h = QTime::fromString(t, "hh:mm:ss");
    if (!h.isValid()) h = QTime::fromString(t, "hhmmss");
    return h;
}

QString iniValue(const QString& localFile, const QString& section, const QString& key)
{
    QFile f(localFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = kvt::codec::fromWindows1252(f.readAll()).split('\n');
    bool inSection = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inSection = line.endsWith(']') && line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const auto eq = line.indexOf('=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            QString v = line.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

}  // namespace kvt::devices::simtext
