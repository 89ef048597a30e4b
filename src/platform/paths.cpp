#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace kvt::paths {

using namespace Qt::StringLiterals;

namespace {

struct State {
    QString root;  // empty: the default root
    QString currentDir = QStringLiteral("C:\\");
};

State& state()
{
    static State s;
    return s;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A Windows path taken apart: a drive letter, or a UNC share (its first two components are the
// server and the share), and the components below, with "." and ".." already resolved.
struct WinPath {
    bool unc = false;
    // A path that would leave the root (a UNC server or share named "." or ".."): refused.
    bool refused = false;
    QChar drive = u'C';
    QStringList components;
    // Components ".." may not remove: the server and share of a UNC path.
    qsizetype floor() const { return unc ? std::min<qsizetype>(2, components.size()) : 0; }
};

void append(WinPath& p, const QString& rest)
{
    const QStringList parts = rest.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".") continue;
        if (part == u"..") {
            if (p.components.size() > p.floor()) p.components.removeLast();
            continue;
        }
        p.components << part;
    }
}

WinPath parse(const QString& windowsPath, const WinPath& base)
{
    QString s = windowsPath;
    s.replace(u'/', u'\\');
    WinPath p;
    if (s.startsWith(u"\\\\")) {
        p.unc = true;
        // Server and share first, so that ".." right after them cannot remove them.
        const QStringList parts = s.mid(2).split(u'\\', Qt::SkipEmptyParts);
        qsizetype i = 0;
        for (; i < parts.size() && p.components.size() < 2; ++i) {
            // A server or share "." or ".." would climb out of the UNC folder, past the root.
            if (parts[i] == u"." || parts[i] == u"..") p.refused = true;
            p.components << parts[i];
        }
        append(p, parts.mid(i).join(u'\\'));
        return p;
    }
    if (s.size() >= 2 && s[1] == u':' && isAsciiLetter(s[0])) {
        p.drive = s[0].toUpper();
        QString rest = s.mid(2);
        // "C:x" is relative to the current folder when C is the current drive.
        if (!rest.startsWith(u'\\') && !base.unc && base.drive == p.drive) p.components = base.components;
        append(p, rest);
        return p;
    }
    p.unc = base.unc;
    p.drive = base.drive;
    if (s.startsWith(u'\\'))
        p.components = base.components.mid(0, base.floor());
    else
        p.components = base.components;
    append(p, s);
    return p;
}

WinPath current()
{
    WinPath root;  // "C:\"
    return parse(state().currentDir, root);
}

QString format(const WinPath& p)
{
    if (p.unc) return QStringLiteral("\\\\") + p.components.join(u'\\');
    return QString(p.drive) + u":\\"_s + p.components.join(u'\\');
}

// The entry of `folder` that `name` designates: the exact name when it exists, else the first
// entry (in code-point order, so the answer never depends on the locale) equal without regard
// to case; empty when none.
QString matchEntry(const QString& folder, const QString& name)
{
    const QFileInfo exact(folder + u'/' + name);
    if (exact.exists() || exact.isSymLink()) return name;
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return QString();
}

QString resolveUnder(QString local, const QStringList& components)
{
    bool matching = true;
    for (const QString& component : components) {
        if (matching) {
            const QString found = matchEntry(local, component);
            if (found.isEmpty()) {
                matching = false;  // nothing below a missing folder can exist
                local += u'/' + component;
            } else {
                local += u'/' + found;
            }
        } else {
            local += u'/' + component;
        }
    }
    return local;
}

}  // namespace

QString defaultRoot()
{
    const QString env = qEnvironmentVariable("KAVETRA_ROOT");
    if (!env.isEmpty()) return QDir::cleanPath(QFileInfo(env).absoluteFilePath());
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/kavetra"_s;
}

void setRoot(const QString& localFolder)
{
    state().root = localFolder.isEmpty() ? QString()
                                         : QDir::cleanPath(QFileInfo(localFolder).absoluteFilePath());
}

QString root()
{
    const QString& r = state().root;
    return r.isEmpty() ? defaultRoot() : r;
}

void setCurrentDir(const QString& windowsPath)
{
    QString path = windowsPath;
    if (path.startsWith(u'/') && !path.startsWith(u"//")) {
        path = toWindows(path);
        if (path.isEmpty()) return;  // a local folder outside the drives has no Windows form
    }
    if (path.isEmpty()) return;
    const WinPath p = parse(path, current());
    if (p.refused) return;
    state().currentDir = format(p);
}

QString currentDir()
{
    return state().currentDir;
}

QString driveFolder(const QString& drive)
{
    if (drive.isEmpty() || drive.size() > 2 || !isAsciiLetter(drive[0])) return QString();
    if (drive.size() == 2 && drive[1] != u':') return QString();
    return root() + u'/' + drive[0].toUpper();
}

QString toLocal(const QString& windowsPath)
{
    if (windowsPath.isEmpty()) return QString();
    // Local paths pass through, so callers may hand over either form.
    if (windowsPath.startsWith(u'/') && !windowsPath.startsWith(u"//")) return windowsPath;
    const WinPath p = parse(windowsPath, current());
    if (p.refused) return QString();
    if (p.unc) return resolveUnder(root() + u"/UNC"_s, p.components);
    return resolveUnder(driveFolder(QString(p.drive)), p.components);
}

QString toWindows(const QString& localPath)
{
    if (localPath.isEmpty()) return QString();
    const QString local = QDir::cleanPath(QFileInfo(localPath).absoluteFilePath());
    QString prefix = root();
    if (!prefix.endsWith(u'/')) prefix += u'/';
    if (!local.startsWith(prefix)) return QString();
    const QStringList parts = local.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QString();
    const QString& top = parts.first();
    if (top.size() == 1 && top[0] >= u'A' && top[0] <= u'Z')
        return top + u":\\"_s + parts.mid(1).join(u'\\');
    if (top == u"UNC" && parts.size() >= 2) return QStringLiteral("\\\\") + parts.mid(1).join(u'\\');
    return QString();
}

bool exists(const QString& windowsPath)
{
    const QString local = toLocal(windowsPath);
    return !local.isEmpty() && QFileInfo::exists(local);
}

bool makeFolder(const QString& windowsPath)
{
    const QString local = toLocal(windowsPath);
    if (local.isEmpty()) return false;
    QDir().mkpath(local);
    return QFileInfo(local).isDir();
}

}  // namespace kvt::paths
