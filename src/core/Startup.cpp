#include "core/Startup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

#include "core/Installer.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

namespace tirvex {

std::unique_ptr<QLockFile> acquireSingleInstance() {
    // One lock per user and desktop (display); a crashed run's stale lock is taken over.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    display.replace(u'/', u'_').replace(u':', u'_');
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QString path = QDir(folder).filePath(QStringLiteral("tirvex-%1-%2.lock").arg(getuid()).arg(display));
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

QString startupCopyName(const QDateTime& moment) {
    return QStringLiteral("Backup") + moment.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".htm");
}

void StartupCompactCopy() {
    BusyCursor busy;
    try {
        QString error;
        const auto key = databaseKey(&error);
        if (!key) throw DbError(error);
        const QString target = QDir(helpFolder()).filePath(startupCopyName(Platform::instance().now()));
        auto source = Database::open(databasePath(), *key);
        source->exportCopy(target, *key);
    } catch (const DbError& e) {
        Platform::instance().message(QStringLiteral("%1: %2").arg(e.code()).arg(e.message()),
                                     QStringLiteral("CompactDatabase Error"), MsgIcon::Critical);
    }
}

bool startUp(std::unique_ptr<QLockFile>& instanceLock) {
    instanceLock = acquireSingleInstance();
    if (!instanceLock) {
        Platform::instance().message(QStringLiteral("This program is already running!"), kDefaultTitle,
                                     MsgIcon::Warning);
        return false;
    }
    if (!QFileInfo(databasePath()).isFile()) {
        Platform::instance().message(QStringLiteral("Programe Not Completed, please reinstall"),
                                     QStringLiteral("Error"), MsgIcon::Information);
        return false;
    }
    StartupCompactCopy();
    try {
        QString error;
        const auto key = databaseKey(&error);
        if (!key) throw DbError(error);
        auto connection = Database::open(databasePath(), *key);
        const int version = connection->userVersion();
        if (version != kSchemaVersion)
            throw DbError(QStringLiteral("The database has schema version %1; this program reads version %2")
                              .arg(version)
                              .arg(kSchemaVersion));
        session().DbConnection = std::move(connection);
    } catch (const DbError& e) {
        Platform::instance().message(e.message(), kDefaultTitle, MsgIcon::Critical);
        return false;
    }
    return true;
}

}  // namespace tirvex
