#include "core/DurableFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tirvex {

namespace {

// Closes its descriptor whatever the way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int error = ::close(fd) == 0 ? 0 : errno;
        fd = -1;
        return error;
    }
};

// Large steps: the disk writes one step back while the next is copied, so the closing sync waits
// for the last step alone.
constexpr size_t kStep = size_t(64) << 20;

void startWriteBack(int to, off_t from, off_t length) {
    ::sync_file_range(to, from, length, SYNC_FILE_RANGE_WRITE);
}

// The kernel copies page by page without bringing the bytes up here.
// 0 when all is copied, -1 when this file system cannot (the caller copies through a buffer).
int copyInKernel(int from, int to, off_t& done) {
    for (;;) {
        const ssize_t put = ::copy_file_range(from, nullptr, to, nullptr, kStep, 0);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM))
                return -1;
            return errno;
        }
        if (put == 0) return 0;
        startWriteBack(to, done, put);
        done += put;
    }
}

int copyThroughBuffer(int from, int to, off_t done) {
    std::vector<char> buffer(size_t(8) << 20);
    off_t sinceWriteBack = done;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, size_t(got - written));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            written += put;
        }
        done += got;
        if (size_t(done - sinceWriteBack) >= kStep) {
            startWriteBack(to, sinceWriteBack, done - sinceWriteBack);
            sinceWriteBack = done;
        }
    }
}

int writePartial(const QString& source, const QString& partial) {
    Descriptor from{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (from.fd < 0) return errno;
    Descriptor to{::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR)};
    if (to.fd < 0) return errno;
    ::posix_fadvise(from.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    off_t done = 0;
    int error = copyInKernel(from.fd, to.fd, done);
    if (error < 0) error = copyThroughBuffer(from.fd, to.fd, done);
    if (error) return error;
    // One sync for the whole file.
    if (::fsync(to.fd) != 0) return errno;
    return to.release();
}

}  // namespace

int syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int copyFileWhole(const QString& source, const QString& target) {
    if (QFileInfo::exists(target)) return EEXIST;
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    int error = writePartial(source, partial);
    if (!error && ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) error = errno;
    if (error) {
        QFile::remove(partial);
        return error;
    }
    return syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

int keepUnderSecondName(const QString& source, const QString& target) {
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    const int error = errno;
    // A name taken, a missing source or a full folder are told; a file system without second
    // names (a FAT stick, a share) gets the copy.
    if (error == EEXIST || error == ENOENT || error == ENOSPC || error == EDQUOT || error == EACCES || error == EROFS ||
        error == EIO)
        return error;
    return copyFileWhole(source, target);
}

}  // namespace tirvex
