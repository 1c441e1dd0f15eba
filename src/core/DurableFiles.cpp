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

int copyBytes(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

int writePartial(const QString& source, const QString& partial) {
    Descriptor from{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (from.fd < 0) return errno;
    Descriptor to{::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR)};
    if (to.fd < 0) return errno;
    if (const int error = copyBytes(from.fd, to.fd)) return error;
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

}  // namespace tirvex
