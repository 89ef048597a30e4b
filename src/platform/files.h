#pragma once
// Files written whole: the bytes go into a new file made in the target's own folder (mkstemp,
// so never through a link someone left under a guessable name), reach the disk, and only then
// take the target's name. A reader sees the old file or the new one, never half of one.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace kvt::files {

struct WriteOptions {
    // Permission bits of the new file (the umask does not apply).
    mode_t mode = 0600;
    // Owner and group to give the new file; unset keeps the writer's.
    std::optional<uid_t> owner;
    std::optional<gid_t> group;
    // False: fail when the target exists (it is then left as it is).
    bool replace = true;
};

// Writes `bytes` as the local file `target`. False with the reason in *error; the target is then
// as it was and no temporary file is left behind.
bool writeWhole(const QString& target, const QByteArray& bytes, const WriteOptions& options = {},
                QString* error = nullptr);

// An exclusive lock on a folder, held for the scope: the writers of the files of one folder that
// read, change and rewrite them take it, so two programs never both rewrite from the same old
// copy. The lock goes with the process, so a crash never leaves it held. No file is created.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace kvt::files
