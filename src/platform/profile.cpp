#include "platform/profile.h"

#include "platform/codec.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

#include <unistd.h>

namespace kvt::profile {

using namespace Qt::StringLiterals;

namespace {

// The reader's buffer holds 255 characters, the last one the terminating zero.
constexpr qsizetype kMaxValue = 254;

enum class Encoding { Windows1252, Utf8Bom, Utf16LeBom };

// A file as lines of text, without their line ends. A file written by a Unicode-aware editor
// keeps its encoding on rewrite, so nothing in it is lost to '?'; everything else is Windows-1252.
struct Document {
    QStringList lines;
    Encoding encoding = Encoding::Windows1252;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

enum class Kind { Other, Section, Key };

struct Line {
    Kind kind = Kind::Other;
    QString name;        // section or key, blanks around dropped
    qsizetype eq = -1;   // position of the first '=' of a key line
};

Line classify(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty() || t[0] == u';') return {};
    if (t[0] == u'[') {
        const qsizetype close = t.indexOf(u']');
        if (close < 0) return {};
        return {Kind::Section, trimBlanks(t.mid(1, close - 1)), -1};
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) return {};
    return {Kind::Key, trimBlanks(text.left(eq)), eq};
}

QString valueOf(const QString& text, const Line& line)
{
    QString v = trimBlanks(text.mid(line.eq + 1));
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.mid(1, v.size() - 2);
    if (v.size() > kMaxValue) {
        v.truncate(kMaxValue);
        if (v.back().isHighSurrogate()) v.chop(1);
    }
    return v;
}

Document decode(const QByteArray& bytes)
{
    Document doc;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        doc.encoding = Encoding::Utf16LeBom;
        const qsizetype units = (bytes.size() - 2) / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
            text[i] = QChar(char16_t(lo | (hi << 8)));
        }
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else {
        text = codec::fromWindows1252(bytes);
    }
    if (text.isEmpty()) return doc;
    doc.lines = text.split(u'\n');
    if (text.endsWith(u'\n')) doc.lines.removeLast();
    for (QString& line : doc.lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return doc;
}

QByteArray encode(const Document& doc)
{
    QString text;
    for (const QString& line : doc.lines) text += line + u"\r\n"_s;
    switch (doc.encoding) {
    case Encoding::Utf16LeBom: {
        QByteArray bytes("\xFF\xFE");
        bytes.reserve(2 + text.size() * 2);
        for (const QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    }
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Windows1252:
        break;
    }
    return codec::toWindows1252(text);
}

// The file's document; nullopt when it cannot be read. A missing file is an empty document.
std::optional<Document> load(const QString& local)
{
    if (local.isEmpty()) return std::nullopt;
    QFile file(local);
    if (!file.exists()) return Document{};
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return decode(bytes);
}

bool save(const QString& local, const Document& doc)
{
    const QFileInfo info(local);
    // A read-only file is refused as Windows refuses it, although the rename would replace it.
    if (info.exists() && (!info.isFile() || !info.isWritable())) return false;
    if (!QDir().mkpath(info.absolutePath())) return false;
    const QByteArray bytes = encode(doc);
    QSaveFile file(local);
    // Unbuffered, so a short write (a full disk) shows here: through the buffer it would only show
    // at commit, and QSaveFile would then rename the cut file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    // On disk before the rename, so a power cut leaves the old file or the new one, never an empty one.
    if (file.write(bytes) != bytes.size() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Index of the header of the first section named `section`, or -1.
qsizetype findSection(const Document& doc, const QString& section)
{
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const Line l = classify(doc.lines[i]);
        if (l.kind == Kind::Section && sameName(l.name, section)) return i;
    }
    return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const Document& doc, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < doc.lines.size() && classify(doc.lines[i]).kind != Kind::Section) ++i;
    return i;
}

}  // namespace

QString read(const QString& section, const QString& key, const QString& file,
             const QString& defaultValue)
{
    const QString sec = trimBlanks(section), k = trimBlanks(key);
    if (sec.isEmpty() || k.isEmpty()) return defaultValue;
    const auto doc = load(paths::toLocal(file));
    if (!doc) return defaultValue;
    const qsizetype header = findSection(*doc, sec);
    if (header < 0) return defaultValue;
    const qsizetype end = sectionEnd(*doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line l = classify(doc->lines[i]);
        if (l.kind == Kind::Key && sameName(l.name, k)) return valueOf(doc->lines[i], l);
    }
    return defaultValue;
}

bool write(const QString& section, const QString& key, const QString& value, const QString& file)
{
    const QString sec = trimBlanks(section), k = trimBlanks(key);
    if (sec.isEmpty() || k.isEmpty()) return false;
    const QString local = paths::toLocal(file);
    auto doc = load(local);
    if (!doc) return false;
    QStringList& lines = doc->lines;
    const qsizetype header = findSection(*doc, sec);
    if (header < 0) {
        if (!lines.isEmpty() && !trimBlanks(lines.last()).isEmpty()) lines << QString();
        lines << u'[' + sec + u']' << k + u'=' + value;
        return save(local, *doc);
    }
    const qsizetype end = sectionEnd(*doc, header);
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line l = classify(lines[i]);
        if (l.kind != Kind::Key) continue;
        if (sameName(l.name, k)) {
            lines[i] = l.name + u'=' + value;
            return save(local, *doc);
        }
        insertAt = i + 1;
    }
    lines.insert(insertAt, k + u'=' + value);
    return save(local, *doc);
}

bool removeKey(const QString& section, const QString& key, const QString& file)
{
    const QString sec = trimBlanks(section), k = trimBlanks(key);
    if (sec.isEmpty() || k.isEmpty()) return false;
    const QString local = paths::toLocal(file);
    auto doc = load(local);
    if (!doc) return false;
    const qsizetype header = findSection(*doc, sec);
    if (header < 0) return true;
    bool removed = false;
    qsizetype end = sectionEnd(*doc, header);
    for (qsizetype i = header + 1; i < end;) {
        const Line l = classify(doc->lines[i]);
        if (l.kind == Kind::Key && sameName(l.name, k)) {
            doc->lines.removeAt(i);
            --end;
            removed = true;
        } else {
            ++i;
        }
    }
    return !removed || save(local, *doc);
}

bool removeSection(const QString& section, const QString& file)
{
    const QString sec = trimBlanks(section);
    if (sec.isEmpty()) return false;
    const QString local = paths::toLocal(file);
    auto doc = load(local);
    if (!doc) return false;
    // Every section of the name goes, or the next one of the same name would take its place.
    bool removed = false;
    for (qsizetype header; (header = findSection(*doc, sec)) >= 0;) {
        doc->lines.remove(header, sectionEnd(*doc, header) - header);
        removed = true;
    }
    return !removed || save(local, *doc);
}

QStringList keys(const QString& section, const QString& file)
{
    QStringList result;
    const QString sec = trimBlanks(section);
    if (sec.isEmpty()) return result;
    const auto doc = load(paths::toLocal(file));
    if (!doc) return result;
    const qsizetype header = findSection(*doc, sec);
    if (header < 0) return result;
    const qsizetype end = sectionEnd(*doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line l = classify(doc->lines[i]);
        if (l.kind == Kind::Key && !l.name.isEmpty() && !result.contains(l.name, Qt::CaseInsensitive))
            result << l.name;
    }
    return result;
}

QStringList sections(const QString& file)
{
    QStringList result;
    const auto doc = load(paths::toLocal(file));
    if (!doc) return result;
    for (const QString& text : doc->lines) {
        const Line l = classify(text);
        if (l.kind == Kind::Section && !l.name.isEmpty() && !result.contains(l.name, Qt::CaseInsensitive))
            result << l.name;
    }
    return result;
}

}  // namespace kvt::profile
