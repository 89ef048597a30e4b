#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvt::files {

namespace {

QString reason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool fail(QString* error, const QString& text)
{
    if (error) *error = text;
    return false;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

bool writeWhole(const QString& target, const QByteArray& bytes, const WriteOptions& options, QString* error)
{
    if (target.isEmpty()) return fail(error, QStringLiteral("empty path"));
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
    QByteArray pattern = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    // mkstemp opens with O_CREAT | O_EXCL: a name that exists, a link included, is never opened.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail(error, reason(errno));
    const auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(pattern.constData());
        return fail(error, reason(err));
    };
    if (::fchmod(fd, options.mode) != 0) return abandon(errno);
    if (options.owner || options.group) {
        const uid_t uid = options.owner ? *options.owner : uid_t(-1);
        const gid_t gid = options.group ? *options.group : gid_t(-1);
        // Only root may give a file away; anyone may keep a group they belong to.
        if (::fchown(fd, uid, gid) != 0 && ::geteuid() == 0) return abandon(errno);
        // fchown clears the set-id bits; the mode is set again after it.
        if (::fchmod(fd, options.mode) != 0) return abandon(errno);
    }
    if (!writeAll(fd, bytes)) return abandon(errno ? errno : EIO);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(pattern.constData());
        return fail(error, reason(err));
    }
    if (options.replace) {
        if (::rename(pattern.constData(), finalName.constData()) != 0) {
            const int err = errno;
            ::unlink(pattern.constData());
            return fail(error, reason(err));
        }
    } else {
        // link() fails when the name exists, so an earlier file is never replaced.
        if (::link(pattern.constData(), finalName.constData()) != 0) {
            const int err = errno;
            ::unlink(pattern.constData());
            return fail(error, reason(err));
        }
        ::unlink(pattern.constData());
    }
    // The new name itself on disk too.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

FolderLock::FolderLock(const QString& folder)
{
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int rc;
    do rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);   // closing releases the lock
}

}  // namespace kvt::files
