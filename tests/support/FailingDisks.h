#pragma once

// Disks and folders that fail as a shop's PC can: the engine's writes refused as on a full or broken
// disk, a folder the program may not write in (also when the tests run as root), and a small file
// system that fills up.

#include <QString>
#include <QStringList>
#include <cerrno>

struct sqlite3;

namespace tirvex::test {

// Puts a layer under the engine's files through which a DiskFault fails their writes. Connections
// opened after it go through it: call it before the first TestFolder of the test.
void installDiskFaults();
// Whether the connection's database file goes through that layer.
bool throughDiskFaults(sqlite3* handle);

// While it lives, every write of the engine to a file fails with `resultCode` (an engine result
// code, e.g. SQLITE_FULL or SQLITE_IOERR_WRITE), the system error `systemError` standing with it as
// the disk reported it; reads go on.
class DiskFault {
public:
    explicit DiskFault(int resultCode, int systemError = 0);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;
};

// While it lives, this thread writes only where the file modes let it, as a user who is not root does:
// root's override of them is off. For another user nothing changes.
class NoWriteOverride {
public:
    NoWriteOverride();
    ~NoWriteOverride();
    NoWriteOverride(const NoWriteOverride&) = delete;
    NoWriteOverride& operator=(const NoWriteOverride&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    unsigned effective_[2] = {0, 0};
};

// A small file system (tmpfs) of its own mounted at the empty folder `path`, seen by this thread and
// the threads it starts; ok() is false where the machine allows no mount (why() says why). fill()
// leaves no block free. Unmounted at the end, with what it holds.
class SmallDisk {
public:
    SmallDisk(const QString& path, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return ok_; }
    QString why() const { return why_; }
    bool fill();

private:
    QString path_;
    bool ok_ = false;
    QString why_;
};

// A text a person may be shown: Arabic words, no English of the engine or of the code. Paths in
// `paths` (a folder the message names) are taken out first, as they are the user's own.
bool isOurWords(const QString& text, const QStringList& paths = {});

}  // namespace tirvex::test
