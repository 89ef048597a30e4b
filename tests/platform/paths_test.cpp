/*
 * Pins down how Windows paths map to local paths below a root folder and back again. Drives become
 * folders such as /C, network shares go below /UNC, and relative paths start from a current folder
 * that the tests move with setCurrentDir. The tests cover normalising, matching names without
 * regard to case, refusing paths that would leave the root, and making folders. Expected results
 * are built on the fixture's root, except for local paths, which pass through unchanged.
 */
#include "platform/paths.h"

#include "qt_print.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

namespace paths = kvt::paths;
using namespace Qt::StringLiterals;

class Paths : public ::testing::Test {
protected:
    // Its folder is the one toLocal answers under, so drive C: is the folder C inside it.
    kvt::test::DriveRoot root;
    QString r() const { return root.path(); }
    // A failed ASSERT in a helper ends only the helper: the test is marked as failed but runs on.
    void makeDir(const QString& rel) const { ASSERT_TRUE(QDir().mkpath(r() + u'/' + rel)); }
    void makeFile(const QString& rel) const
    {
        QFile f(r() + u'/' + rel);
        // QFile::open creates a file but not the folders above it, so those come first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

struct Case {
    const char* windows;
    const char* local;  // under the root
};

// Nothing exists under the root: every component is kept as written.
TEST_F(Paths, FormsOfAWindowsPath)
{
    // A ".." at the top has no effect: in C:\a\..\..\..\b the first one removes a, the other two
    // stop at the drive, and b lands in /C/b. For a share the top is server plus share. The
    // relative rows at the end count on the current folder being the root of C:.
    const Case cases[] = {
        {"C:\\Varneto.Net\\Kvt.INI", "/C/Varneto.Net/Kvt.INI"},
        {"c:/varneto.net/kvt.ini", "/C/varneto.net/kvt.ini"},
        {"C:\\Varneto.Net/Spool\\x.txt", "/C/Varneto.Net/Spool/x.txt"},
        {"A:\\Mapa_Resumo.mdb", "/A/Mapa_Resumo.mdb"},
        {"C:\\", "/C"},
        {"C:", "/C"},
        {"C:\\a\\\\b\\", "/C/a/b"},
        {"C:\\a\\.\\b\\..\\c", "/C/a/c"},
        {"C:\\..\\..\\x", "/C/x"},
        {"C:\\a\\..\\..\\..\\b", "/C/b"},
        {"\\\\server\\share\\x\\y.txt", "/UNC/server/share/x/y.txt"},
        {"//server/share/x", "/UNC/server/share/x"},
        {"\\\\server\\share\\..\\..\\x", "/UNC/server/share/x"},
        {"\\Kvt\\x", "/C/Kvt/x"},
        {"Kvt\\x", "/C/Kvt/x"},
        {".\\x", "/C/x"},
        {"..\\x", "/C/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(paths::toLocal(QString::fromUtf8(c.windows)), r() + QString::fromUtf8(c.local));
    }
}

// A UNC path whose server or share is "." or ".." would climb out of the root: it has no local
// form, and the current folder does not move to it.
TEST_F(Paths, UncPathThatWouldLeaveTheRootIsRefused)
{
    for (const char* windows : {"\\\\..\\..\\etc\\passwd", "//../../etc/passwd", "\\\\..\\x",
                                "\\\\server\\..\\..\\..\\x", "\\\\.\\share\\x", "\\\\server\\.\\x",
                                "\\\\..", "\\\\server\\.."}) {
        SCOPED_TRACE(windows);
        // QString treats null and empty as equal, so this asks only for an empty answer.
        EXPECT_EQ(paths::toLocal(QString::fromUtf8(windows)), QString());
        EXPECT_FALSE(paths::exists(QString::fromUtf8(windows)));
    }
    // A known folder is set first, so that a refused change shows as no change at all.
    paths::setCurrentDir(QStringLiteral("C:\\Kvt"));
    paths::setCurrentDir(QStringLiteral("\\\\..\\..\\tmp"));
    EXPECT_EQ(paths::currentDir(), QStringLiteral("C:\\Kvt"));
    // Inside a share ".." stops at the share, as before.
    EXPECT_EQ(paths::toLocal(QStringLiteral("\\\\srv\\dados\\..\\..\\x")), r() + u"/UNC/srv/dados/x"_s);
}

TEST_F(Paths, RelativePathsFollowTheCurrentFolder)
{
    // The folder is stored in normal form: drive letter in upper case, backslashes, no "." and no
    // separator at the end.
    paths::setCurrentDir(QStringLiteral("d:/Kvt/./Dados/"));
    EXPECT_EQ(paths::currentDir(), QStringLiteral("D:\\Kvt\\Dados"));
    // A drive letter without a backslash is relative: D:w.txt follows the current folder because
    // D: is the current drive, while C:w.txt starts at the top of C:. Four ".." from D:\Kvt\Dados
    // stop at D:\.
    const Case cases[] = {
        {"x.txt", "/D/Kvt/Dados/x.txt"},
        {"Sub\\x.txt", "/D/Kvt/Dados/Sub/x.txt"},
        {"..\\y.txt", "/D/Kvt/y.txt"},
        {"..\\..\\..\\..\\q", "/D/q"},
        {"\\z.txt", "/D/z.txt"},
        {"/z.txt", "/z.txt"},  // a local path, not the current drive's root
        {"D:w.txt", "/D/Kvt/Dados/w.txt"},
        {"C:w.txt", "/C/w.txt"},
        {"C:\\w.txt", "/C/w.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        // The "/z.txt" row is compared without the root in front, since toLocal must hand it back
        // untouched.
        const QString expected = QString::fromUtf8(c.local);
        EXPECT_EQ(paths::toLocal(QString::fromUtf8(c.windows)),
                  expected == u"/z.txt" ? expected : r() + expected);
    }

    // A relative folder is resolved against the current one, D:\Kvt\Dados, and need not exist on
    // disk.
    paths::setCurrentDir(QStringLiteral("..\\Outra"));
    EXPECT_EQ(paths::currentDir(), QStringLiteral("D:\\Kvt\\Outra"));
    paths::setCurrentDir(QStringLiteral("\\\\srv\\dados\\kvt"));
    // With a share as the current folder, a leading backslash means the top of that share, not of
    // a drive.
    EXPECT_EQ(paths::toLocal(QStringLiteral("\\x")), r() + u"/UNC/srv/dados/x"_s);
    // The first ".." goes from kvt to the top of the share; the other two have nowhere to go.
    EXPECT_EQ(paths::toLocal(QStringLiteral("..\\..\\..\\x")), r() + u"/UNC/srv/dados/x"_s);
}

TEST_F(Paths, ExistingComponentsMatchWithoutRegardToCase)
{
    makeFile(QStringLiteral("C/Varneto.Net/Kvt.INI"));
    makeDir(QStringLiteral(u"C/Relatórios"));
    EXPECT_EQ(paths::toLocal(QStringLiteral("c:\\VARNETO.NET\\kvt.ini")), r() + u"/C/Varneto.Net/Kvt.INI"_s);
    // Below the last existing folder the rest is kept as written, for files about to be created.
    EXPECT_EQ(paths::toLocal(QStringLiteral("C:\\varneto.net\\Spool\\Rel.TXT")),
              r() + u"/C/Varneto.Net/Spool/Rel.TXT"_s);
    EXPECT_EQ(paths::toLocal(QStringLiteral(u"C:\\RELATÓRIOS\\a")), r() + u"/C/Relatórios/a"_s);
    EXPECT_EQ(paths::toLocal(QStringLiteral("C:\\Varneto.Net\\..\\VARNETO.net\\KVT.ini")),
              r() + u"/C/Varneto.Net/Kvt.INI"_s);
}

TEST_F(Paths, ExactNameWinsThenFirstInCodePointOrder)
{
    // Three names that differ only in case can stand side by side only on a case-sensitive file
    // system.
    makeDir(QStringLiteral("C/Dados"));
    makeDir(QStringLiteral("C/dados"));
    makeDir(QStringLiteral("C/DADOS"));
    EXPECT_EQ(paths::toLocal(QStringLiteral("C:\\dados")), r() + u"/C/dados"_s);
    EXPECT_EQ(paths::toLocal(QStringLiteral("C:\\Dados")), r() + u"/C/Dados"_s);
    // No folder is spelled dADOS, so code point order decides: "A" (65) comes before "a" (97),
    // which puts DADOS ahead of Dados and dados.
    EXPECT_EQ(paths::toLocal(QStringLiteral("C:\\dADOS")), r() + u"/C/DADOS"_s);
}

TEST_F(Paths, LocalPathsPassUnchanged)
{
    // A local path is not even tidied: the ".." inside it stays.
    const QString inside = r() + u"/C/Varneto.Net/../x"_s;
    EXPECT_EQ(paths::toLocal(inside), inside);
    EXPECT_EQ(paths::toLocal(QStringLiteral("/etc/hosts")), QStringLiteral("/etc/hosts"));
    EXPECT_EQ(paths::toLocal(QString()), QString());
}

TEST_F(Paths, WindowsFormOfALocalPath)
{
    struct Back {
        const char* local;  // under the root
        const char* windows;
    };
    // Only a single upper-case letter or UNC directly below the root has a Windows form. The ".."
    // is resolved before that is judged, so /A/x/../Mapa.mdb is A:\Mapa.mdb while /../C/x lies
    // outside the root and gives an empty text.
    const Back cases[] = {
        {"/C/Varneto.Net/Kvt.INI", "C:\\Varneto.Net\\Kvt.INI"},
        {"/C", "C:\\"},
        {"/C/", "C:\\"},
        {"/A/x/../Mapa.mdb", "A:\\Mapa.mdb"},
        {"/UNC/srv/share/a.txt", "\\\\srv\\share\\a.txt"},
        {"/UNC", ""},
        {"", ""},
        {"/c/x", ""},  // not a drive folder
        {"/CD/x", ""},
        {"/../C/x", ""},
    };
    for (const Back& c : cases) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(paths::toWindows(r() + QString::fromUtf8(c.local)), QString::fromUtf8(c.windows));
    }
    EXPECT_EQ(paths::toWindows(QStringLiteral("/etc/hosts")), QString());
    // The root's text must be followed by a separator to count; comparing the beginning alone
    // would accept this folder.
    EXPECT_EQ(paths::toWindows(r() + u"x/C/a"_s), QString());  // a sibling folder sharing the prefix
    EXPECT_EQ(paths::toLocal(paths::toWindows(r() + u"/C/Kvt/a.txt"_s)), r() + u"/C/Kvt/a.txt"_s);
}

TEST_F(Paths, DriveFolder)
{
    EXPECT_EQ(paths::driveFolder(QStringLiteral("c")), r() + u"/C"_s);
    EXPECT_EQ(paths::driveFolder(QStringLiteral("A:")), r() + u"/A"_s);
    EXPECT_EQ(paths::driveFolder(QStringLiteral("1")), QString());
    // A letter with an optional colon is accepted, and nothing may follow it.
    EXPECT_EQ(paths::driveFolder(QStringLiteral("C\\")), QString());
    EXPECT_EQ(paths::driveFolder(QString()), QString());
}

TEST_F(Paths, ExistsAndMakeFolder)
{
    EXPECT_FALSE(paths::exists(QStringLiteral("C:\\Varneto.Net")));
    EXPECT_TRUE(paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\Spool")));
    EXPECT_TRUE(QFileInfo(r() + u"/C/Varneto.Net/Spool"_s).isDir());
    // A second spelling reaches the same folders instead of making new ones.
    EXPECT_TRUE(paths::makeFolder(QStringLiteral("c:\\VARNETO.NET\\spool\\Sub")));
    EXPECT_TRUE(QFileInfo(r() + u"/C/Varneto.Net/Spool/Sub"_s).isDir());
    // A folder made under the second spelling would appear here as another entry.
    EXPECT_EQ(QDir(r() + u"/C"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Varneto.Net")});
    EXPECT_TRUE(paths::exists(QStringLiteral("C:\\varneto.net\\SPOOL")));

    makeFile(QStringLiteral("C/Varneto.Net/arquivo"));
    // The existing file is found despite the different case, and a file in that place means no
    // folder can be made.
    EXPECT_FALSE(paths::makeFolder(QStringLiteral("C:\\Varneto.Net\\Arquivo")));
}

TEST(PathsRoot, DefaultRootFromEnvironment)
{
    const QByteArray saved = qgetenv("KAVETRA_ROOT");
    // Kept apart from the value, so that a variable set to an empty text is put back and one that
    // was not set stays unset.
    const bool had = qEnvironmentVariableIsSet("KAVETRA_ROOT");
    qputenv("KAVETRA_ROOT", "/srv/kavetra-test");
    EXPECT_EQ(paths::defaultRoot(), QStringLiteral("/srv/kavetra-test"));
    qunsetenv("KAVETRA_ROOT");
    EXPECT_EQ(paths::defaultRoot(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/kavetra"_s);
    if (had) qputenv("KAVETRA_ROOT", saved);
}

}  // namespace
