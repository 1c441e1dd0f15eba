#include "database/DurableFiles.h"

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
        if (const int error = writeAll(to, QByteArray::fromRawData(buffer.data(), qsizetype(got)))) return error;
        done += got;
        if (size_t(done - sinceWriteBack) >= kStep) {
            startWriteBack(to, sinceWriteBack, done - sinceWriteBack);
            sinceWriteBack = done;
        }
    }
}

}  // namespace

int writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += put;
    }
    return 0;
}

int writeWhole(const QString& target, const std::function<int(int fd)>& fill) {
    const QByteArray partial = QFile::encodeName(partialNameOf(target));
    ::unlink(partial.constData());
    int error = 0;
    {
        Descriptor to{::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR)};
        if (to.fd < 0) return errno;
        // The owner reads and writes it whatever the umask (0277 would leave it read-only to him).
        if (::fchmod(to.fd, S_IRUSR | S_IWUSR) != 0) error = errno;
        if (!error) error = fill(to.fd);
        // One sync for the whole file.
        if (!error && ::fsync(to.fd) != 0) error = errno;
        const int closed = to.release();
        if (!error) error = closed;
    }
    if (!error && ::rename(partial.constData(), QFile::encodeName(target).constData()) != 0) error = errno;
    if (error) {
        ::unlink(partial.constData());
        return error;
    }
    return syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

int syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int copyFileWhole(const QString& source, const QString& target) {
    if (QFileInfo::exists(target)) return EEXIST;
    Descriptor from{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (from.fd < 0) return errno;
    ::posix_fadvise(from.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return writeWhole(target, [&](int to) {
        off_t done = 0;
        const int error = copyInKernel(from.fd, to, done);
        return error < 0 ? copyThroughBuffer(from.fd, to, done) : error;
    });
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
