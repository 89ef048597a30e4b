/*
 * Checks reading and writing of INI settings files down to the exact bytes. Each test lays down a
 * file under a temporary drive root with put, calls the profile functions with its Windows path,
 * and compares the value read or the bytes left behind. The first part covers parsing, encodings
 * and the placing of new lines. The later part covers failure: writes that are refused or cut
 * short must leave the old file whole and nothing beside it. The last tests look at file modes,
 * owners and two processes writing at once.
 */
#include "platform/profile.h"

#include "platform/paths.h"
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include "qt_print.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace profile = kvt::profile;
using namespace Qt::StringLiterals;

// The Windows form, as the program passes it; root.local(kIni) gives the real file for tests that
// need its mode or owner.
const QString kIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");

class Profile : public ::testing::Test {
protected:
    kvt::test::DriveRoot root;
    // Writes the bytes without going through profile, so odd line ends and encodings reach the
    // file just as the test spells them.
    void put(const QByteArray& bytes) const { root.write(kIni, bytes); }
    QByteArray bytes() const { return root.read(kIni); }
    // Every file and folder under the root, to show that a call created nothing.
    QStringList tree() const
    {
        QStringList all;
        // Hidden entries are included so that a temporary or lock file left behind would show up
        // too.
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next().mid(root.path().size());
        // QDirIterator promises no order, and two listings can be compared only when both are
        // sorted.
        all.sort();
        return all;
    }
};

// ---- reading ---------------------------------------------------------------------------------

struct ReadCase {
    // Shown with a failure through SCOPED_TRACE, to tell which row it was.
    const char* what;
    // Bytes rather than text, since some rows hold zero bytes or are not valid UTF-8. Such rows
    // give their length, or the literal would end at the first zero.
    QByteArray file;
    // Section and key are given in UTF-8 whatever the encoding of the file, so an accented name
    // matches only after the file has been decoded.
    const char* section;
    const char* key;
    QString expected;
};

TEST_F(Profile, ReadCases)
{
    // One outer pair of equal quotes is dropped and no more: ""x"" reads as "x" with its quotes,
    // and a lone quote stays. Only the first section of a name is searched, so a key that stands
    // only in the second one counts as missing. In the Windows-1252 row the literal is split
    // before "car" because the hex escape would otherwise take in the letters c and a as digits.
    const ReadCase cases[] = {
        {"plain", "[LOCAL]\r\nDrive=C:\r\n", "LOCAL", "Drive", "C:"},
        {"section and key without regard to case", "[Local]\r\nDRIVE=C:\r\n", "LOCAL", "drive", "C:"},
        {"blank inside a key", "[LOCAL]\r\nDiretorio BD=\\Dados\r\n", "local", "DIRETORIO bd", "\\Dados"},
        {"accented names", "[CONFIGURA\xC7\xC3O]\r\nOp\xE7\xE3o=1\r\n", "configura\xC3\xA7\xC3\xA3o", "OP\xC3\x87\xC3\x83O", "1"},
        {"empty value", "[S]\r\nK=\r\n", "S", "K", ""},
        {"blanks only", "[S]\r\nK= \t \r\n", "S", "K", ""},
        {"blanks around key, '=' and value", "[S]\r\n \t K \t=  v a l \t\r\n", "S", "K", "v a l"},
        {"blanks around the section name", "  [ \tS  ]  \r\nK=1\r\n", "S", "K", "1"},
        {"text after the section's bracket", "[S] ; note\r\nK=1\r\n", "S", "K", "1"},
        {"quotes dropped, blanks inside kept", "[S]\r\nK = \"  Posto Central  \" \r\n", "S", "K", "  Posto Central  "},
        {"only one pair of quotes", "[S]\r\nK=\"\"x\"\"\r\n", "S", "K", "\"x\""},
        {"quote on one side only", "[S]\r\nK=\"x\r\n", "S", "K", "\"x"},
        {"a lone quote", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        {"single quotes dropped", "[S]\r\nK = 'kvt' \r\n", "S", "K", "kvt"},
        {"one pair of single quotes only", "[S]\r\nK=''x''\r\n", "S", "K", "'x'"},
        {"quotes of two kinds kept", "[S]\r\nK='x\"\r\n", "S", "K", "'x\""},
        {"a lone single quote", "[S]\r\nK='\r\n", "S", "K", "'"},
        {"value with '=' inside", "[CONEXOES]\r\nConexao 001=a=b|@|c=d|@|\r\n", "CONEXOES", "Conexao 001", "a=b|@|c=d|@|"},
        {"first key wins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        {"first section wins", "[S]\r\nA=1\r\n[s]\r\nA=2\r\nB=3\r\n", "S", "A", "1"},
        {"a later section of the same name is not read", "[S]\r\nA=1\r\n[s]\r\nB=3\r\n", "S", "B", ""},
        {"comment", "[S]\r\n;K=1\r\n  ; K=2\r\nK=3\r\n", "S", "K", "3"},
        {"key of another section", "[A]\r\nK=1\r\n[B]\r\nX=2\r\n", "B", "K", ""},
        {"key above every section", "K=1\r\n[S]\r\n", "S", "K", ""},
        {"lines without '=' ignored", "[S]\r\ngarbage\r\nK\r\n[broken\r\nK=ok\r\n", "S", "K", "ok"},
        {"LF only", "[A]\nX=1\n[S]\nK=lf\n", "S", "K", "lf"},
        {"no line end at the end", "[S]\r\nK=last", "S", "K", "last"},
        {"mixed line ends", "[A]\r\nX=1\n[S]\nK=v\r\n", "S", "K", "v"},
        {"empty file", "", "S", "K", ""},
        {"binary garbage", QByteArray("\x00\x01\xFF[S\n\x00=\x02", 9), "S", "K", ""},
        {"missing section", "[A]\r\nK=1\r\n", "S", "K", ""},
        {"Windows-1252 bytes", "[S]\r\nK=A\xE7\xFA" "car \x80 \x93x\x94\r\n", "S", "K", QStringLiteral(u"Açúcar € “x”")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[S]\r\nK=A\xC3\xA7\xE2\x82\xAC\r\n", "S", "K", QStringLiteral(u"Aç€")},
        {"UTF-16LE with BOM", QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xE7\0\xAC\x20", 20), "S", "K", QStringLiteral(u"ç€")},
        {"empty section name is never found", "[]\r\nK=1\r\n", "", "K", ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row replaces the file at the same path, so a reader that held on to an earlier
        // row's contents would fail.
        put(c.file);
        EXPECT_EQ(profile::read(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kIni), c.expected);
    }
}

// The reader's buffer keeps 254 characters, quotes removed first.
TEST_F(Profile, LongValuesAreCutAt254)
{
    const QByteArray v300(300, 'x');
    // The quotes do not count towards the 254: the row with 254 letters q is 256 characters long
    // in the file and still reads whole. A cut made before the quotes were removed would leave the
    // opening quote and only 253 letters. In the mixed row 100 letters a leave room for 154 of the
    // 200 letters b.
    struct Case {
        QByteArray value;
        QString expected;
    } cases[] = {
        {QByteArray(254, 'a'), QString(254, u'a')},
        {QByteArray(255, 'a'), QString(254, u'a')},
        {QByteArray(100, 'a') + QByteArray(200, 'b'), QString(100, u'a') + QString(154, u'b')},
        {'"' + QByteArray(254, 'q') + '"', QString(254, u'q')},
        {'"' + v300 + '"', QString(254, u'x')},
    };
    for (const Case& c : cases) {
        put("[S]\r\nK=" + c.value + "\r\n");
        // The size of the value is printed with a failure to tell the rows apart.
        EXPECT_EQ(profile::read(u"S"_s, u"K"_s, kIni), c.expected) << c.value.size();
    }
}

TEST_F(Profile, MissingFileReadsTheDefaultAndCreatesNothing)
{
    // Taken before the reads, so that a folder or file created by merely asking for a value shows
    // up as a difference.
    const QStringList before = tree();
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, kIni), QString());
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, kIni, u"C:"_s), u"C:"_s);
    EXPECT_TRUE(profile::keys(u"LOCAL"_s, kIni).isEmpty());
    EXPECT_TRUE(profile::sections(kIni).isEmpty());
    EXPECT_EQ(tree(), before);

    // A folder where the file should be reads as missing too.
    ASSERT_TRUE(QDir().mkpath(root.local(kIni)));
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, kIni, u"d"_s), u"d"_s);
}

TEST_F(Profile, PresentKeyWithDefaultGivesTheValue)
{
    put("[S]\r\nK=\r\nL=x\r\n");
    // The default stands in for a missing key, not for an empty value: K is there with nothing
    // after "=", so the answer is empty, while M is absent and gives "def".
    EXPECT_EQ(profile::read(u"S"_s, u"K"_s, kIni, u"def"_s), QString());
    EXPECT_EQ(profile::read(u"S"_s, u"L"_s, kIni, u"def"_s), u"x"_s);
    EXPECT_EQ(profile::read(u"S"_s, u"M"_s, kIni, u"def"_s), u"def"_s);
}

TEST_F(Profile, AnotherSpellingOfThePathReachesTheSameFile)
{
    put("[LOCAL]\r\nDrive=C:\r\n");
    const QString other = QStringLiteral("c:\\varneto.net\\kvt.ini");
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, other), u"C:"_s);
    EXPECT_TRUE(profile::write(u"LOCAL"_s, u"Drive"_s, u"D:"_s, other));
    EXPECT_EQ(bytes(), QByteArray("[LOCAL]\r\nDrive=D:\r\n"));
    // On a case-sensitive disk a write that used the path as given would have made a second file,
    // kvt.ini, beside this one.
    EXPECT_EQ(QDir(root.local(u"C:\\Varneto.Net"_s)).entryList(QDir::Files), QStringList{u"Kvt.INI"_s});
}

TEST_F(Profile, LocalPathsAreAccepted)
{
    // A path without a drive letter is used as it stands, and names are still matched without
    // regard to case.
    const QString local = root.path() + u"/outro.ini"_s;
    EXPECT_TRUE(profile::write(u"S"_s, u"K"_s, u"v"_s, local));
    EXPECT_EQ(profile::read(u"s"_s, u"k"_s, local), u"v"_s);
}

// ---- writing ---------------------------------------------------------------------------------

TEST_F(Profile, WriteOnMissingFileCreatesFoldersFileSectionAndKey)
{
    EXPECT_TRUE(profile::write(u"LOCAL"_s, u"Drive"_s, u"C:"_s, kIni));
    EXPECT_EQ(bytes(), QByteArray("[LOCAL]\r\nDrive=C:\r\n"));
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, kIni), u"C:"_s);
}

// One write on a given file: the bytes before, the arguments, and the whole file expected
// afterwards.
struct WriteCase {
    const char* what;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST_F(Profile, WriteCases)
{
    // In the "new key" row the last key line of [A] is x=1, so z=3 goes straight below it and ";
    // about B" stays with the section it describes. A replaced line is built anew as key, "=" and
    // value: "  DRIVE = D:  " loses its blanks but keeps DRIVE in upper case. Any write turns
    // every line end of the file into CRLF and ends the last line.
    const WriteCase cases[] = {
        // A new section goes at the end, after one blank line unless the file ends with one.
        {"new section after a key line", "[A]\r\nx=1\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new section after a blank line", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new section, file without final line end", "[A]\r\nx=1", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new section in an empty file", "", "B", "k", "v", "[B]\r\nk=v\r\n"},
        {"new section in a file of blank lines", "\r\n\r\n", "B", "k", "v", "\r\n\r\n[B]\r\nk=v\r\n"},
        // A new key goes after the section's last key line, so comments and blank lines that
        // lead to the next section stay where they are.
        {"new key", "[A]\r\nx=1\r\n; about B\r\n\r\n[B]\r\ny=2\r\n", "a", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n; about B\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key in a section without keys", "[A]\r\n\r\n[B]\r\n", "A", "z", "3",
         "[A]\r\nz=3\r\n\r\n[B]\r\n"},
        {"new key in the last section", "[A]\r\nx=1\r\n\r\n\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n\r\n\r\n"},
        {"new key after an odd line", "[A]\r\nx=1\r\ngarbage\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\ngarbage\r\ny=2\r\nz=3\r\n"},
        {"new key goes to the first section of the name", "[A]\r\nx=1\r\n[a]\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n[a]\r\ny=2\r\n"},
        // A key present is rewritten in place with its own spelling.
        {"replace keeps the key's spelling", "[Local]\r\n  DRIVE = D:  \r\nOutro=1\r\n", "LOCAL", "drive", "C:",
         "[Local]\r\nDRIVE=C:\r\nOutro=1\r\n"},
        {"replace the first of two", "[S]\r\nK=1\r\nK=2\r\n", "S", "k", "9", "[S]\r\nK=9\r\nK=2\r\n"},
        {"replace with an empty value", "[S]\r\nK=1\r\n", "S", "K", "", "[S]\r\nK=\r\n"},
        {"value with '=' and quotes written as given", "[S]\r\n", "S", "K", "a=\"b\"",
         "[S]\r\nK=a=\"b\"\r\n"},
        {"LF only becomes CRLF", "[S]\nK=1\n[T]\nX=2\n", "S", "K", "2", "[S]\r\nK=2\r\n[T]\r\nX=2\r\n"},
        {"names given with blanks", "[S]\r\nK=1\r\n", " S ", " K\t", "2", "[S]\r\nK=2\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.before);
        EXPECT_TRUE(profile::write(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                   QString::fromUtf8(c.value), kIni));
        EXPECT_EQ(bytes(), c.after);
    }
}

TEST_F(Profile, WriteKeepsEveryOtherLine)
{
    // Holds the things a careless rewrite would lose: text above the first section, blanks around
    // a key, lines that are neither key nor header, one line ending in LF alone, and a last line
    // with no end.
    const QByteArray before =
        "; Kavetra \x80 configura\xE7\xE3o\r\n"
        "solta=antes de tudo\r\n"
        "\r\n"
        "[LOCAL]\r\n"
        "\tDrive = C:   \r\n"
        "linha sem igual\r\n"
        "Diretorio BD=\"\\Varneto.Net\\Dados\"\n"
        "[garbage\r\n"
        "  \r\n"
        "[CUPOM FISCAL]\r\n"
        "Nome da Empresa=Posto S\xE3o Jo\xE3o \x96 Centro\r\n"
        "=sem chave\r\n"
        ";Tipo de Venda=1\r\n"
        "\r\n"
        "[SGBD]\r\n"
        "Gerenciador de Banco de Dados=ACCESS";
    put(before);
    // The line ";Tipo de Venda=1" is a comment and not the key, so a new line is added instead of
    // that one being replaced.
    EXPECT_TRUE(profile::write(u"cupom fiscal"_s, u"Tipo de Venda"_s, u"2"_s, kIni));
    // Three things differ from the file above: the new key, the LF that became CRLF and the line
    // end after ACCESS. The key comes after "=sem chave", so a line with "=" but no name still
    // counts when the last key line is looked for.
    const QByteArray after =
        "; Kavetra \x80 configura\xE7\xE3o\r\n"
        "solta=antes de tudo\r\n"
        "\r\n"
        "[LOCAL]\r\n"
        "\tDrive = C:   \r\n"
        "linha sem igual\r\n"
        "Diretorio BD=\"\\Varneto.Net\\Dados\"\r\n"
        "[garbage\r\n"
        "  \r\n"
        "[CUPOM FISCAL]\r\n"
        "Nome da Empresa=Posto S\xE3o Jo\xE3o \x96 Centro\r\n"
        "=sem chave\r\n"
        "Tipo de Venda=2\r\n"
        ";Tipo de Venda=1\r\n"
        "\r\n"
        "[SGBD]\r\n"
        "Gerenciador de Banco de Dados=ACCESS\r\n";
    EXPECT_EQ(bytes(), after);
    // The broken header "[garbage" does not end a section or start one, and the quotes kept in the
    // file are dropped on reading.
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Diretorio BD"_s, kIni), u"\\Varneto.Net\\Dados"_s);
    EXPECT_EQ(profile::read(u"CUPOM FISCAL"_s, u"Nome da Empresa"_s, kIni), QStringLiteral(u"Posto São João – Centro"));
}

TEST_F(Profile, Windows1252RoundTrip)
{
    // The euro sign and the curly quotes lie between 0x80 and 0x9F, where Windows-1252 differs
    // from Latin-1, so a Latin-1 conversion would fail here.
    const QString value = QStringLiteral(u"Açúcar € “Gerência” ÿ");
    EXPECT_TRUE(profile::write(QStringLiteral(u"PREÇOS"), QStringLiteral(u"Observação"), value, kIni));
    EXPECT_EQ(bytes(), QByteArray("[PRE\xC7OS]\r\nObserva\xE7\xE3o=A\xE7\xFA" "car \x80 \x93Ger\xEAncia\x94 \xFF\r\n"));
    EXPECT_EQ(profile::read(QStringLiteral(u"preços"), QStringLiteral(u"OBSERVAÇÃO"), kIni), value);

    // What Windows-1252 cannot hold is written as '?'.
    EXPECT_TRUE(profile::write(u"S"_s, u"K"_s, QStringLiteral(u"a日b"), kIni));
    // The write succeeds all the same, and the character is lost for good: the file itself holds
    // the "?".
    EXPECT_EQ(profile::read(u"S"_s, u"K"_s, kIni), u"a?b"_s);
}

// A file that carries a byte-order mark is rewritten in its own encoding, so none of its text
// turns into '?'.
TEST_F(Profile, UnicodeFilesKeepTheirEncoding)
{
    // The character in Nome does not exist in Windows-1252, so it shows whether a write to another
    // key converts the whole file.
    put("\xEF\xBB\xBF[S]\r\nNome=\xE6\x97\xA5\r\n");
    EXPECT_TRUE(profile::write(u"S"_s, u"K"_s, QStringLiteral(u"ç"), kIni));
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[S]\r\nNome=\xE6\x97\xA5\r\nK=\xC3\xA7\r\n"));

    put(QByteArray("\xFF\xFE[\0S\0]\0\n\0", 10));
    EXPECT_TRUE(profile::write(u"S"_s, u"K"_s, QStringLiteral(u"日"), kIni));
    // Line ends are units of two bytes here, so the lone LF becomes four bytes, not two. The total
    // is 22: 2 for the mark, 6 for the header, 4 for its line end, 6 for the key line and 4 for
    // the last line end.
    EXPECT_EQ(bytes(), QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xE5\x65\r\0\n\0", 22));
    EXPECT_EQ(profile::read(u"S"_s, u"K"_s, kIni), QStringLiteral(u"日"));
}

TEST_F(Profile, LongValueIsWrittenWholeAndReadCut)
{
    const QString v300(300, u'x');
    EXPECT_TRUE(profile::write(u"S"_s, u"K"_s, v300, kIni));
    // The limit of 254 belongs to reading alone; all 300 characters are in the file.
    EXPECT_EQ(bytes(), "[S]\r\nK=" + QByteArray(300, 'x') + "\r\n");
    EXPECT_EQ(profile::read(u"S"_s, u"K"_s, kIni), QString(254, u'x'));
}

TEST_F(Profile, EmptyNamesAreRefused)
{
    const QStringList before = tree();
    EXPECT_FALSE(profile::write(QString(), u"K"_s, u"v"_s, kIni));
    // Blanks around a name are dropped before it is judged, so a key made of blanks is an empty
    // one.
    EXPECT_FALSE(profile::write(u"S"_s, u"  "_s, u"v"_s, kIni));
    EXPECT_FALSE(profile::write(u"S"_s, u"K"_s, u"v"_s, QString()));
    EXPECT_EQ(tree(), before);
}

// ---- failed writes ---------------------------------------------------------------------------

// Makes a folder unwritable for the scope. Permission bits do not bind root, so then the folder
// is made immutable as well; when neither holds, the test is skipped.
class UnwritableFolder {
public:
    // Takes write permission away, tests whether that has any effect, and goes on to the immutable
    // flag only if files can still be created.
    explicit UnwritableFolder(const QString& folder) : folder_(folder)
    {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (canCreate()) setImmutable(true);
        // Tried once more instead of taken for granted, since the file system may not support the
        // flag or the process may not be allowed to set it.
        holds_ = !canCreate();
    }
    ~UnwritableFolder()
    {
        // The flag has to go first: while a folder is immutable its permissions cannot be changed
        // either.
        if (immutable_) setImmutable(false);
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Must be asked before the test relies on the folder; when it is false, writes there can still
    // succeed.
    bool holds() const { return holds_; }

private:
    // Answers by really creating a file, which takes permission bits, root's rights and the
    // immutable flag into account together.
    bool canCreate() const
    {
        QFile probe(folder_ + u"/.probe"_s);
        if (!probe.open(QIODevice::WriteOnly)) return false;
        // Removed at once, since the tests list this folder and expect the settings file alone.
        probe.remove();
        return true;
    }
    void setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        // The present flags are read first and only one bit is changed, so the folder's other
        // attributes stay as they were.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            // Recorded only when the change took effect, so the destructor undoes just what was
            // really set.
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
        }
        ::close(fd);
    }
    QString folder_;
    bool holds_ = false;
    bool immutable_ = false;
};

TEST_F(Profile, WriteInReadOnlyFolderFailsAndLeavesTheFile)
{
    const QByteArray before = "[LOCAL]\r\nDrive=C:\r\n";
    put(before);
    const QString folder = root.local(u"C:\\Varneto.Net"_s);
    {
        // The block limits how long the folder is locked: the destructor opens it again before the
        // final checks, and also when the test is skipped.
        UnwritableFolder readOnly(folder);
        if (!readOnly.holds()) GTEST_SKIP() << "cannot make a folder read-only here";
        EXPECT_FALSE(profile::write(u"LOCAL"_s, u"Drive"_s, u"D:"_s, kIni));
        EXPECT_FALSE(profile::write(u"NOVA"_s, u"K"_s, u"v"_s, kIni));
        EXPECT_FALSE(profile::removeKey(u"LOCAL"_s, u"Drive"_s, kIni));
        EXPECT_FALSE(profile::removeSection(u"LOCAL"_s, kIni));
        // The same folder with a file that does not exist yet: creating one must fail as cleanly
        // as rewriting one.
        EXPECT_FALSE(profile::write(u"S"_s, u"K"_s, u"v"_s, u"C:\\Varneto.Net\\Novo.ini"_s));
        EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, kIni), u"C:"_s);
    }
    EXPECT_EQ(bytes(), before);
    // Hidden entries are listed as well, so a temporary file abandoned by a failed write would be
    // found.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Kvt.INI"_s});
}

// A write cut short (a full disk) must not leave half a file: the old one stays whole.
TEST_F(Profile, WriteCutShortLeavesTheOldFileWhole)
{
    const QByteArray before = "[LOCAL]\r\nDrive=C:\r\n";
    put(before);
    // With 5000 characters the new file is well over the limit of 1000 bytes set below, so the
    // write breaks off partway.
    const QString big(5000, u'x');

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A process that writes past its file size limit is sent SIGXFSZ, which by default ends it.
    // With the signal ignored the write call returns an error instead, much as on a full disk.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; an ordinary user could not raise the hard limit again
    // afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit holds for the whole process and has
    // to be lifted before anything else is written, a failure message included.
    const bool written = profile::write(u"LOCAL"_s, u"Obs"_s, big, kIni);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(QDir(root.local(u"C:\\Varneto.Net"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Kvt.INI"_s});
}

// ---- keys, sections, removal -----------------------------------------------------------------

TEST_F(Profile, KeysAndSections)
{
    // The file mixes entries that count with ones that do not: a key above every section, a
    // comment, a line without "=", a key without a name, a repeated key, a repeated section and a
    // header with no name.
    put("solta=1\r\n"
        "[LOCAL]\r\n"
        " Drive = C:\r\n"
        "; Comentario=x\r\n"
        "sem igual\r\n"
        "Diretorio BD=\\Dados\r\n"
        "DRIVE=D:\r\n"
        "=vazia\r\n"
        "[sgbd]\r\n"
        "Gerenciador de Banco de Dados=ACCESS\r\n"
        "  [ Local ]  \r\n"
        "Outra=1\r\n"
        "[]\r\n"
        "[CUPOM FISCAL]\r\n");
    // Names come in file order with the spelling and place of their first appearance, so " Local "
    // adds nothing after LOCAL.
    EXPECT_EQ(profile::sections(kIni), (QStringList{u"LOCAL"_s, u"sgbd"_s, u"CUPOM FISCAL"_s}));
    // DRIVE repeats Drive and is left out, and Outra belongs to the second section of the name,
    // which is not searched, just as when reading.
    EXPECT_EQ(profile::keys(u"local"_s, kIni), (QStringList{u"Drive"_s, u"Diretorio BD"_s}));
    EXPECT_EQ(profile::keys(u"SGBD"_s, kIni), QStringList{u"Gerenciador de Banco de Dados"_s});
    EXPECT_TRUE(profile::keys(u"CUPOM FISCAL"_s, kIni).isEmpty());
    // A section that is not there and one without keys give the same empty list; sections() tells
    // them apart.
    EXPECT_TRUE(profile::keys(u"NADA"_s, kIni).isEmpty());
}

TEST_F(Profile, RemoveKey)
{
    put("[A]\r\nK=1\r\nx=2\r\nk=3\r\n\r\n[B]\r\nK=4\r\n");
    EXPECT_TRUE(profile::removeKey(u"a"_s, u"K"_s, kIni));
    // Both K=1 and k=3 are gone. Had only the first been removed, reading K would find 3 instead
    // of nothing. The K of [B] is left alone.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nx=2\r\n\r\n[B]\r\nK=4\r\n"));
    EXPECT_EQ(profile::read(u"A"_s, u"K"_s, kIni), QString());
    EXPECT_EQ(profile::read(u"B"_s, u"K"_s, kIni), u"4"_s);

    // Nothing to remove: the file is not rewritten (its LF line ends show it).
    put("[A]\nx=2\n");
    // A key or section that is not there counts as success, since the file is already as the
    // caller wants it.
    EXPECT_TRUE(profile::removeKey(u"A"_s, u"K"_s, kIni));
    EXPECT_TRUE(profile::removeKey(u"Z"_s, u"K"_s, kIni));
    EXPECT_EQ(bytes(), QByteArray("[A]\nx=2\n"));
}

TEST_F(Profile, RemoveSection)
{
    // From the header to the next one, its comments and blank lines included; every section of
    // the name goes, or the next one would take its place.
    put("; topo\r\n[A]\r\nx=1\r\n; sobre B\r\n\r\n[B]\r\ny=2\r\n\r\n[a]\r\nz=3\r\n");
    EXPECT_TRUE(profile::removeSection(u"A"_s, kIni));
    // The comment about B stood under [A] and goes with it, while "; topo" stands above the first
    // header and stays.
    EXPECT_EQ(bytes(), QByteArray("; topo\r\n[B]\r\ny=2\r\n\r\n"));
    EXPECT_EQ(profile::sections(kIni), QStringList{u"B"_s});

    EXPECT_TRUE(profile::removeSection(u"NADA"_s, kIni));
    EXPECT_EQ(bytes(), QByteArray("; topo\r\n[B]\r\ny=2\r\n\r\n"));
}

TEST_F(Profile, RemovalOnMissingFileCreatesNothing)
{
    const QStringList before = tree();
    // True without a file, for the same reason as a missing key: there is nothing left to remove.
    EXPECT_TRUE(profile::removeKey(u"A"_s, u"K"_s, kIni));
    EXPECT_TRUE(profile::removeSection(u"A"_s, kIni));
    EXPECT_EQ(tree(), before);
}

// ---- text that would add lines, modes, owners, two writers -----------------------------------

// A line end in a name or value would give the file a key or section of its own making.
TEST_F(Profile, LineEndsInNamesAndValuesAreRefused)
{
    const QByteArray before = "[LOCAL]\r\nDrive=C:\r\n";
    put(before);
    EXPECT_FALSE(profile::write(u"LOCAL"_s, u"Drive"_s, u"C:\r\n[SGBD]\r\nSenhaBancoDados=x"_s, kIni));
    EXPECT_FALSE(profile::write(u"LOCAL"_s, u"Drive"_s, u"C:\nOutra=1"_s, kIni));
    // CR or LF alone is refused just like the pair. The check covers the value, the key and the
    // section name, as the next two calls show.
    EXPECT_FALSE(profile::write(u"LOCAL"_s, u"Drive"_s, u"C:\rOutra=1"_s, kIni));
    EXPECT_FALSE(profile::write(u"LOCAL"_s, u"Nova\r\nOutra"_s, u"1"_s, kIni));
    EXPECT_FALSE(profile::write(u"LOCAL]\r\n[SGBD"_s, u"K"_s, u"1"_s, kIni));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(profile::sections(kIni), QStringList{u"LOCAL"_s});
}

TEST_F(Profile, RewriteKeepsModeOwnerAndGroup)
{
    put("[LOCAL]\r\nDrive=C:\r\n");
    const QByteArray file = QFile::encodeName(root.local(kIni));
    // A mode that a newly created file would not normally get, so a rewrite that replaced the file
    // without copying the mode would be noticed.
    ASSERT_EQ(::chmod(file.constData(), 0640), 0);
    // Only root may give a file to another user. Without root the owner is this user all along,
    // and the checks below still hold.
    const bool root_ = ::geteuid() == 0;
    // As root the file is given to another user first: the rewrite must not take it over.
    if (root_) ASSERT_EQ(::chown(file.constData(), 4321, 4322), 0);
    struct stat before {};
    // Read after the changes above, so that it holds the state which the writes must preserve.
    ASSERT_EQ(::stat(file.constData(), &before), 0);

    // Three kinds of rewrite in a row, a replaced key, a removed key and a new section, each of
    // which has to keep the file's attributes.
    ASSERT_TRUE(profile::write(u"LOCAL"_s, u"Drive"_s, u"D:"_s, kIni));
    ASSERT_TRUE(profile::removeKey(u"LOCAL"_s, u"Drive"_s, kIni));
    ASSERT_TRUE(profile::write(u"NOVA"_s, u"K"_s, u"1"_s, kIni));
    struct stat after {};
    ASSERT_EQ(::stat(file.constData(), &after), 0);
    // The mask leaves out the file type, which st_mode holds as well, and keeps the permission and
    // special bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(profile::read(u"NOVA"_s, u"K"_s, kIni), u"1"_s);
    EXPECT_EQ(QDir(root.local(u"C:\\Varneto.Net"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Kvt.INI"_s});
}

// The read-only mark is the file's mode: refused even for root, whom access() lets through.
TEST_F(Profile, ReadOnlyFileIsRefusedByItsMode)
{
    const QByteArray before = "[LOCAL]\r\nDrive=C:\r\n";
    put(before);
    const QByteArray file = QFile::encodeName(root.local(kIni));
    ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    // The folder itself is still writable, so putting a new file in place of the old one would be
    // possible; the refusal has to come from looking at the file's own mode.
    EXPECT_FALSE(profile::write(u"LOCAL"_s, u"Drive"_s, u"D:"_s, kIni));
    EXPECT_FALSE(profile::write(u"NOVA"_s, u"K"_s, u"v"_s, kIni));
    EXPECT_FALSE(profile::removeKey(u"LOCAL"_s, u"Drive"_s, kIni));
    EXPECT_FALSE(profile::removeSection(u"LOCAL"_s, kIni));
    EXPECT_EQ(bytes(), before);
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    // The mode must not have been loosened for an attempt and left that way.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(Profile, NewFileForAPasswordIsOwnerOnly)
{
    const QString senhas = u"C:\\Varneto.Net\\Senhas.ini"_s;
    ASSERT_TRUE(profile::write(u"SGBD"_s, u"SenhaBancoDados"_s, u"segredo"_s, senhas));
    // A second write, of an ordinary key, must not open up the file that already holds the
    // password.
    ASSERT_TRUE(profile::write(u"SGBD"_s, u"Servidor"_s, u"db"_s, senhas));
    // A fixed umask makes the result predictable: 0666 without the bits of 022 is 0644. The
    // previous one is put back because it belongs to the whole process.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(profile::write(u"LOCAL"_s, u"Drive"_s, u"C:"_s, kIni));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(root.local(senhas)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(root.local(kIni)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "other settings files as the umask leaves them";
}

// Two programs adding keys to one file at once: every key of both is there afterwards.
TEST_F(Profile, TwoProgramsWritingOneFileLoseNoKey)
{
    // The file exists before the fork, so both children start from the same contents and change
    // the same file.
    put("[LOCAL]\r\nDrive=C:\r\n");
    constexpr int kKeys = 60;
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        // A child inherits the drive root as it stands, so kIni leads both of them to the same
        // file.
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        // The child leaves through _exit, so it neither runs the fixture's clean-up, which belongs
        // to the parent, nor goes on with the other tests. Its exit status carries the result,
        // because a failed check in the child would not be counted in the parent.
        if (children[w] == 0) {
            bool ok = true;
            // The write stands before "&& ok", so it is still made after an earlier one has
            // failed.
            for (int i = 0; i < kKeys; ++i)
                ok = profile::write(u"P%1"_s.arg(w), u"K%1"_s.arg(i), QString::number(i), kIni) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal has no exit status of its own and counts as failed too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each child has a section to itself, P0 or P1, with 60 different keys. If one child read the
    // file, the other wrote it, and the first then wrote back its older copy, a key would be
    // missing from the count.
    for (int w = 0; w < 2; ++w) EXPECT_EQ(profile::keys(u"P%1"_s.arg(w), kIni).size(), kKeys) << w;
    EXPECT_EQ(profile::read(u"LOCAL"_s, u"Drive"_s, kIni), u"C:"_s);
}

}  // namespace
