/*
 * Checks the lock that lets one copy of the program run at a time, and the starting of other
 * programs. The lock tests use two SingleInstance objects on one file to play two copies, and
 * cover a live holder, an old file and a lock whose process has ended. The start tests cover
 * programs that cannot run and a Windows path resolved below the drive root.
 */
#include "platform/paths.h"
#include "platform/process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kvt::process::SingleInstance;

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstReleases)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("kavetra.lock"));
    SingleInstance first(lock);
    SingleInstance second(lock);
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.acquire());   // already ours
    EXPECT_FALSE(second.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstanceTest, RunningCopysLockIsNeverTakenOverHoweverOld)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("kavetra.lock"));
    SingleInstance first(lock);
    ASSERT_TRUE(first.acquire());
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The holder is this very process and still alive, so a file two days old must not pass
        // for an abandoned one.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                  QFileDevice::FileModificationTime));
    }
    SingleInstance second(lock);
    EXPECT_FALSE(second.acquire());
}

TEST(SingleInstanceTest, LockInAFolderNotYetCreated)
{
    QTemporaryDir dir;
    SingleInstance one(dir.filePath(QStringLiteral("run/lock/kavetra.lock")));
    EXPECT_TRUE(one.acquire());
}

TEST(SingleInstanceTest, LockLeftByACrashedRunIsTakenOver)
{
    QTemporaryDir dir;
    // A real lock file's contents, with the PID of a process that has ended.
    const QString sample = dir.filePath(QStringLiteral("sample.lock"));
    QByteArray contents;
    {
        // The contents are read while the lock is held, because QLockFile removes its file when it
        // unlocks.
        QLockFile l(sample);
        ASSERT_TRUE(l.tryLock(0));
        QFile f(sample);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
    }
    QProcess child;
    child.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(child.waitForStarted());
    // Read before the wait, since QProcess answers 0 once the process has ended.
    const qint64 deadPid = child.processId();
    ASSERT_TRUE(child.waitForFinished());
    // The PID is the first line of the file. Only that line is replaced, so the rest still
    // describes this computer and program.
    const qsizetype eol = contents.indexOf('\n');
    ASSERT_GT(eol, 0);
    contents = QByteArray::number(deadPid) + contents.mid(eol);

    const QString lock = dir.filePath(QStringLiteral("kavetra.lock"));
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    SingleInstance next(lock);
    EXPECT_TRUE(next.acquire());
    SingleInstance another(lock);
    // Once taken over, the lock has a live holder again and refuses the next copy.
    EXPECT_FALSE(another.acquire());
}

TEST(ProcessTest, StartAnswersFalseForAProgramThatCannotRun)
{
    QTemporaryDir dir;
    EXPECT_FALSE(kvt::process::start(dir.filePath(QStringLiteral("absent"))));
    EXPECT_FALSE(kvt::process::start(QString()));
    // Present but not executable.
    QFile plain(dir.filePath(QStringLiteral("nota.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(kvt::process::start(plain.fileName()));
}

TEST(ProcessTest, WindowsPathOfTheSystemIsStartedFromUnderTheDriveRoot)
{
    QTemporaryDir dir;
    // The root is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    const QString previousRoot = kvt::paths::root();
    kvt::paths::setRoot(dir.path());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("C/Varneto.Net"))));
    const QString program = dir.filePath(QStringLiteral("C/Varneto.Net/Atualiza"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Program and folder are spelled in another case than on disk, so the start depends on the
    // path lookup finding Atualiza.
    EXPECT_TRUE(kvt::process::start(QStringLiteral("C:\\VARNETO.NET\\atualiza"), {},
                                    QStringLiteral("C:\\Varneto.Net")));
    EXPECT_FALSE(kvt::process::start(QStringLiteral("C:\\Varneto.Net\\Ausente.exe")));
    kvt::paths::setRoot(previousRoot);
}

}  // namespace
