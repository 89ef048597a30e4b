#include "platform/profile.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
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
    // One pair of double or of single quotes around the value, as the Windows reader drops.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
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

// Whether the writer may change the file by its permission bits: the Windows read-only mark
// is the absence of write permission. access() would answer yes to root for any file, and the
// rename would replace a file that nobody may write.
bool writableByMode(const struct stat& st)
{
    const uid_t uid = ::geteuid();
    if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (st.st_uid == uid) return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == ::getegid()) return (st.st_mode & S_IWGRP) != 0;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == st.st_gid) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// A key whose value is a password: a file created for it is for its owner only.
bool holdsSecret(const QString& key)
{
    return key.contains(u"senha"_s, Qt::CaseInsensitive) || key.contains(u"password"_s, Qt::CaseInsensitive);
}

// The permission bits of a new file: what the umask leaves of rw-rw-rw-, or owner-only.
mode_t newFileMode(bool secret)
{
    if (secret) return 0600;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a write replaces: a link is followed to the file it names, as an editor would.
QString writeTarget(const QString& local)
{
    const QFileInfo info(local);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty()) return target;
    }
    return local;
}

// Writes the document over the file, keeping the old file's mode, owner and group.
bool save(const QString& local, const Document& doc, bool secret = false)
{
    const QString target = writeTarget(local);
    files::WriteOptions options;
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        // A read-only file is refused as Windows refuses it, although the rename would replace it.
        if (!S_ISREG(st.st_mode) || !writableByMode(st)) return false;
        options.mode = st.st_mode & 07777;
        options.owner = st.st_uid;
        options.group = st.st_gid;
    } else {
        options.mode = newFileMode(secret);
    }
    return files::writeWhole(target, encode(doc), options);
}

// The read-modify-write of one file under the lock of its folder, so that two programs writing
// the same file each find the other's key. `change` edits the document and answers whether it
// changed anything (false: nothing is written and the call succeeds).
// A removal (`creates` false) from a file whose folder is missing has nothing to do.
template <typename Change>
bool rewrite(const QString& local, Change change, bool creates, bool secret = false)
{
    if (local.isEmpty()) return false;
    const QString folder = QFileInfo(writeTarget(local)).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!creates) return true;
        if (!QDir().mkpath(folder)) return false;
    }
    const files::FolderLock lock(folder);
    if (!lock.held()) return false;
    auto doc = load(local);
    if (!doc) return false;
    if (!change(*doc)) return true;
    return save(local, *doc, secret);
}

// A name or value holding a line end would add lines of its own to the file.
bool oneLine(const QString& s)
{
    return !s.contains(u'\r') && !s.contains(u'\n');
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
    if (!oneLine(sec) || !oneLine(k) || !oneLine(value) || sec.contains(u']')) return false;
    return rewrite(
        paths::toLocal(file),
        [&](Document& doc) {
            QStringList& lines = doc.lines;
            const qsizetype header = findSection(doc, sec);
            if (header < 0) {
                if (!lines.isEmpty() && !trimBlanks(lines.last()).isEmpty()) lines << QString();
                lines << u'[' + sec + u']' << k + u'=' + value;
                return true;
            }
            const qsizetype end = sectionEnd(doc, header);
            qsizetype insertAt = header + 1;
            for (qsizetype i = header + 1; i < end; ++i) {
                const Line l = classify(lines[i]);
                if (l.kind != Kind::Key) continue;
                if (sameName(l.name, k)) {
                    lines[i] = l.name + u'=' + value;
                    return true;
                }
                insertAt = i + 1;
            }
            lines.insert(insertAt, k + u'=' + value);
            return true;
        },
        true, holdsSecret(k));
}

bool removeKey(const QString& section, const QString& key, const QString& file)
{
    const QString sec = trimBlanks(section), k = trimBlanks(key);
    if (sec.isEmpty() || k.isEmpty()) return false;
    return rewrite(paths::toLocal(file), [&](Document& doc) {
        const qsizetype header = findSection(doc, sec);
        if (header < 0) return false;
        bool removed = false;
        qsizetype end = sectionEnd(doc, header);
        for (qsizetype i = header + 1; i < end;) {
            const Line l = classify(doc.lines[i]);
            if (l.kind == Kind::Key && sameName(l.name, k)) {
                doc.lines.removeAt(i);
                --end;
                removed = true;
            } else {
                ++i;
            }
        }
        return removed;
    }, false);
}

bool removeSection(const QString& section, const QString& file)
{
    const QString sec = trimBlanks(section);
    if (sec.isEmpty()) return false;
    return rewrite(paths::toLocal(file), [&](Document& doc) {
        // Every section of the name goes, or the next one of the same name would take its place.
        bool removed = false;
        for (qsizetype header; (header = findSection(doc, sec)) >= 0;) {
            doc.lines.remove(header, sectionEnd(doc, header) - header);
            removed = true;
        }
        return removed;
    }, false);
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
