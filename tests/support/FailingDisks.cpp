/*
 * Makes disks fail on demand for tests, by three means that do not depend on one another. An
 * SQLite VFS set over the default one hands file calls on to it, but refuses writes while a
 * process-wide fault code is set; DiskFault sets that code and clears it. NoWriteOverride lowers
 * two capabilities of the calling thread and raises them again, and SmallDisk mounts a tmpfs in a
 * mount namespace private to the thread. Both restore things in their destructors only if their
 * constructors succeeded, so a test has to look at ok() first.
 */
#include "FailingDisks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <sqlcipher/sqlite3.h>

namespace tirvex::test {

namespace {

// ---- the engine's files through a layer that can fail their writes

std::atomic<int> faultCode{0};
// Read only while faultCode is non-zero.
std::atomic<int> faultErrno{0};
sqlite3_vfs* realVfs = nullptr;
// SQLite keeps the pointer it is given at registration, so this and the method table must live as
// long as the process.
sqlite3_vfs faultVfs;
sqlite3_io_methods faultMethods;

// The layer's file; the real file's own state follows it in the same block.
struct FaultFile {
    // Must stay the first member: SQLite knows only a sqlite3_file*, and the casts between it and
    // FaultFile rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }

int fClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int fRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Loaded once, so the code tested is the code returned. The real file is not touched, so it
    // keeps what it held before the refused write.
    if (const int code = faultCode.load()) return code;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
// Only fWrite looks at the fault. Truncation, syncs, locks and shared memory still reach the real
// file while one is set.
int fTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void fShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return real(f)->pMethods->xUnfetch(real(f), offset, page); }

int fOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* own = reinterpret_cast<FaultFile*>(file);
    // The first byte after FaultFile; installDiskFaults() makes szOsFile large enough for both
    // parts.
    own->real = reinterpret_cast<sqlite3_file*>(own + 1);
    // Cleared before the open, so an open that fails without setting the methods is seen as one
    // that left nothing to close.
    own->real->pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, own->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set. Following the real file's
    // pointer gives exactly one close where the real VFS wants one, and none otherwise.
    own->base.pMethods = own->real->pMethods ? &faultMethods : nullptr;
    return rc;
}

// The engine asks the system error of a failed write here.
int fGetLastError(sqlite3_vfs*, int size, char* text) {
    if (faultCode.load()) return faultErrno.load();
    return realVfs->xGetLastError(realVfs, size, text);
}

}  // namespace

void installDiskFaults() {
    // A second call must do nothing: the default VFS would by then be this layer, and fOpen would
    // forward to itself without end.
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    faultMethods = sqlite3_io_methods{3,      fClose,       fRead,      fWrite,      fTruncate,   fSync,
                                      fFileSize, fLock,     fUnlock,    fCheckReservedLock, fFileControl, fSectorSize,
                                      fDeviceCharacteristics, fShmMap, fShmLock, fShmBarrier, fShmUnmap, fFetch, fUnfetch};
    // The copy keeps the real VFS's other functions, such as those that delete files or test for
    // them, so these run without passing through this layer.
    faultVfs = *realVfs;
    faultVfs.pNext = nullptr;
    faultVfs.zName = "tirvex-disk-faults";
    // SQLite allocates this many bytes for each file. With 8-byte pointers FaultFile takes 16, so
    // a real size of 100 would give 116.
    faultVfs.szOsFile = int(sizeof(FaultFile)) + realVfs->szOsFile;
    faultVfs.xOpen = fOpen;
    faultVfs.xGetLastError = fGetLastError;
    // The 1 makes it the default, so connections that name no VFS get it.
    sqlite3_vfs_register(&faultVfs, 1);
}

// Compares the method table of the main database's file with this layer's, so a connection opened
// before the layer was installed gives false.
bool throughDiskFaults(sqlite3* handle) {
    sqlite3_file* file = nullptr;
    return sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
           file->pMethods == &faultMethods;
}

DiskFault::DiskFault(int resultCode, int systemError) {
    // The system error is stored before the code, so a thread that sees the code also finds its
    // error. The destructor goes the other way round. It resets to zero, not to an earlier value,
    // so an inner DiskFault that ends also ends an outer one.
    faultErrno = systemError;
    faultCode = resultCode;
}

DiskFault::~DiskFault() {
    faultCode = 0;
    faultErrno = 0;
}

// ---- root's override of file modes

namespace {

// Version 3 capability sets are 64 bits wide and come as two 32-bit halves, hence the array of
// two. `set` chooses between writing the sets and reading them.
bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};  // 0: this thread
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

NoWriteOverride::NoWriteOverride() {
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false)) return;
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    // Both bits are in the lower half. Only the effective set is lowered; the permitted set stays,
    // and this is what lets the destructor raise them again.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
    ok_ = capabilities(data, true);
}

NoWriteOverride::~NoWriteOverride() {
    if (!ok_) return;
    __user_cap_data_struct data[2]{};
    // Read afresh so that only the effective set is put back. Capabilities belong to a thread, so
    // the object must end on the thread that made it.
    if (!capabilities(data, false)) return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    capabilities(data, true);
}

// ---- a small file system of its own

SmallDisk::SmallDisk(const QString& path, qint64 bytes) : path_(path) {
    // The mounts of this thread alone, and none of them seen outside the test.
    static thread_local bool ownMounts = false;
    if (!ownMounts) {
        if (::unshare(CLONE_NEWNS) != 0) {
            why_ = QStringLiteral("no mount namespace of its own: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        // A new namespace can inherit shared propagation from the old one; without this step the
        // tmpfs could show up outside. ownMounts is set only after both steps, so later disks on
        // this thread go straight to the mount.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = QStringLiteral("the mounts cannot be made private: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        ownMounts = true;
    }
    // tmpfs rounds the size up to whole pages: with 4096-byte pages, 5000 bytes give 8192.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tirvex-small-disk", QFile::encodeName(path).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        why_ = QStringLiteral("no small file system: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    ok_ = true;
}

SmallDisk::~SmallDisk() {
    // Detaching works even while a file on the disk is still open.
    if (ok_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

bool SmallDisk::fill() {
    const int fd = ::open(QFile::encodeName(QDir(path_).filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const char block[4096] = {};
    // Whole blocks go first for speed, until a write is short or fails; single bytes then take up
    // what is left.
    while (::write(fd, block, sizeof block) == ssize_t(sizeof block)) {
    }
    while (::write(fd, block, 1) == 1) {
    }
    // Taken before close(), which may change errno. Another error than a full disk gives false.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// After the paths are removed, one Latin letter is enough to fail the text, and at least one
// character of the Arabic block must remain. An empty text or one of Latin digits alone therefore
// fails.
bool isOurWords(const QString& text, const QStringList& paths) {
    QString words = text;
    for (const QString& path : paths) words.remove(path);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    return !words.contains(latin) && words.contains(arabic);
}

}  // namespace tirvex::test
