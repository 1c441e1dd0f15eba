#include "core/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/DurableFiles.h"
#include "database/FailureTexts.h"

namespace tirvex {

namespace {

// Not the user's alone: a link, not a folder, or another user's (no system error says it).
constexpr int kNotOwn = -1;

// A folder no one else can swap our folder in: the user's own, not a link, written by him alone.
bool isUsersOwnParent(const QString& folder) {
    struct stat info {};
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

QString parentFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isUsersOwnParent(runtime)) return QDir::cleanPath(runtime);
    // The user's cache folder, without Qt's test mode or warnings.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

}  // namespace

QString ownFilesFolder() { return QDir::cleanPath(parentFolder() + QStringLiteral("/tirvex")); }

int makeOwnFilesFolder() {
    const QString folder = ownFilesFolder();
    const QByteArray name = QFile::encodeName(folder);
    int cause = 0;
    if (::mkdir(name.constData(), S_IRWXU) != 0) {
        cause = errno == EEXIST ? 0 : errno;
        // The cache folder itself may not be there yet.
        if (cause == ENOENT && QDir().mkpath(QFileInfo(folder).absolutePath()))
            cause = ::mkdir(name.constData(), S_IRWXU) == 0 || errno == EEXIST ? 0 : errno;
    }
    if (!cause) {
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0) cause = errno;
        else if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) cause = kNotOwn;
        // Ours, but opened to others by hand or a wide umask: closed again.
        else if ((info.st_mode & (S_IRWXG | S_IRWXO)) && ::chmod(name.constData(), S_IRWXU) != 0) cause = errno;
    }
    return cause;
}

int writeOwnFile(const QString& path, const QByteArray& bytes) {
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // A new name of its own, made by the call that opens it (O_EXCL), the user's alone.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && !error) error = errno;
    // The rename replaces whatever stands under the name, a link included, and follows none.
    if (!error && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) error = errno;
    if (error) ::unlink(temporary.constData());
    return error;
}

QString ownFileFailureText(int systemError, const QString& folder) {
    if (systemError == kNotOwn)
        return QStringLiteral("المجلد %1 ليس لك وحدك، فلا يكتب البرنامج فيه. احذفه أو انقله ثم أعد المحاولة").arg(isolated(folder));
    if (systemError == ENOENT || systemError == ENOTDIR)
        return QStringLiteral("المجلد %1 غير موجود، أنشئ هذا المجلد ثم أعد المحاولة").arg(isolated(folder));
    return folderFailureText(systemError, folder);
}

}  // namespace tirvex
