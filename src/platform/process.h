#pragma once
// Starting other programs and keeping one running copy of this one.

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace kvt::process {

// Starts a program (a Windows path of the system or a local path) detached; false when it could
// not be started. Arguments are passed as they are, never through a shell.
bool start(const QString& program, const QStringList& args = {}, const QString& workingDir = {});

// Opens a local file in the desktop's program for it (the browser for a page); false when the
// desktop has no such opener or it could not be started.
bool openDocument(const QString& localFile);

// One running copy through a lock file: a crashed run leaves a stale lock that the next start
// takes over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    bool acquire();    // false: another copy is running
    void release();
private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace kvt::process
