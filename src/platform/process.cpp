#include "platform/process.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kvt::process {

namespace {

// "C:\x\y.exe", "c:/x", "\x\y", "x\y.exe" are the system's paths; anything else is local.
bool looksWindows(const QString& path)
{
    static const QRegularExpression windowsForm(QStringLiteral(R"(^[A-Za-z]:|\\)"));
    return path.contains(windowsForm);
}

QString local(const QString& path)
{
    return looksWindows(path) ? paths::toLocal(path) : path;
}

}  // namespace

bool start(const QString& program, const QStringList& args, const QString& workingDir)
{
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(local(program), args, local(workingDir));
}

bool openDocument(const QString& localFile)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    return QProcess::startDetached(opener, {localFile});
}

SingleInstance::SingleInstance(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath))
{
    // A live owner is never taken over however long it runs; a lock whose process is gone is.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (lock_->isLocked())
        return true;
    QDir().mkpath(QFileInfo(lock_->fileName()).absolutePath());
    return lock_->tryLock(0);
}

void SingleInstance::release()
{
    lock_->unlock();
}

}  // namespace kvt::process
