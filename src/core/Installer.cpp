#include "core/Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "database/Database.h"
#include "core/DatabaseKeyCheck.h"
#include "core/Passwords.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "core/SettingsFile.h"

namespace tirvex {

namespace {

struct PartialFile {
    QString path;
    bool keep = false;
    ~PartialFile() {
        if (keep) return;
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(path + suffix);
    }
};

void buildFile(const QString& path, const QString& key, const QStringList& scripts,
               const std::function<void(Database&)>& extra = {}) {
    auto database = key.isEmpty() ? Database::createPlain(path) : Database::create(path, key);
    {
        Transaction tx(*database);
        for (const QString& script : scripts) database->execScript(script);
        if (extra) extra(*database);
        tx.commit();
    }
    database->setUserVersion(kSchemaVersion);
    database->keepInOneFile();
}

void addAdministrator(Database& database, const QString& user, const QString& password) {
    database.exec(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, FixSalary, SalaryPercent, "
                                 "Active, Admin) VALUES (?, ?, ?, ?, 0, 0, 1, 1)"),
                  {user, QString(), user, hashPassword(password)});
    const qint64 staffId = database.lastInsertId();
    QStringList columns{QStringLiteral("Staff_id")};
    QStringList marks{QStringLiteral("?")};
    for (std::string_view name : kRightColumns) {
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(name.data(), qsizetype(name.size())));
        marks << QStringLiteral("1");
    }
    // Column names come from the fixed list of rights; the only value is bound.
    database.exec(QStringLiteral("INSERT INTO Staff_Permission (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u',')),
                  {staffId});
}

// The web exchange key's secret in the settings file.
const QString kExchangeKeySecret = QStringLiteral("Exchange/KeySecret");

QString systemErrorText() { return QString::fromLocal8Bit(strerror(errno)); }

// The settings file holds the database key: it is made readable by its owner alone before
// anything goes into it, whatever the umask (the writes below keep the file's mode).
bool makePrivateFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        const bool owners = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        return ::close(fd) == 0 && owners;
    }
    return errno == EEXIST && ::chmod(name.constData(), S_IRUSR | S_IWUSR) == 0;
}

// The help folder holds the key, the database and its copies: made for its owner alone, whatever
// the umask. A folder already there keeps the mode its owner gave it.
bool makePrivateFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), S_IRWXU) == 0 && ::chmod(name.constData(), S_IRWXU) == 0;
}

// The database key and the web exchange key's secret; values already there are kept, so an
// existing installation keeps its key and its exchange key (a secret its shops share among them).
// A new secret is empty: shops of one company name then file their exchange files under one key.
QString writeKey(QString* error) {
    if (!makePrivateFile(settingsPath())) {
        *error = QStringLiteral("The settings file %1 cannot be written: %2").arg(settingsPath(), systemErrorText());
        return QString();
    }
    const auto existing = databaseKey(nullptr);
    const bool hasSecret = settingsFileValue(settingsPath(), kExchangeKeySecret).has_value();
    if (existing && hasSecret) return *existing;
    // A random key needs no key derivation: the engine takes it raw, which keeps opening fast.
    const QString key = existing ? *existing : QStringLiteral("x'%1'").arg(randomKeyHex());
    // Each value on its own line; whatever else the file holds stays as it is.
    int failure = existing ? 0 : writeSettingsFileValue(settingsPath(), QStringLiteral("Database/Key"), key);
    // Written empty, so that the file shows where a shared secret goes.
    if (!failure && !hasSecret) failure = writeSettingsFileValue(settingsPath(), kExchangeKeySecret, QString());
    if (failure) {
        *error = QStringLiteral("The settings file %1 cannot be written: %2").arg(settingsPath(), QString::fromLocal8Bit(strerror(failure)));
        return QString();
    }
    return key;
}

}  // namespace

QString installedSql(const QString& name) {
    QFile file(QStringLiteral(":/db/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

InstallResult installDatabase(const InstallRequest& request) {
    InstallResult result;
    if (request.adminUser.trimmed().isEmpty() || request.adminPassword.isEmpty()) {
        result.message = QStringLiteral("The administrator needs a user name and a password");
        return result;
    }
    // Said in Arabic: the window and the terminal show it as it is.
    if (holdsControlCharacter(request.adminUser)) {
        result.message = kUserNameControlText;
        return result;
    }
    if (holdsControlCharacter(request.adminPassword)) {
        result.message = kPasswordControlText;
        return result;
    }
    setProgramFolder(request.programFolder);
    const QString help = helpFolder();
    if (!makePrivateFolder(help)) {
        result.message = QStringLiteral("The folder %1 cannot be made: %2").arg(help, systemErrorText());
        return result;
    }
    if (QFileInfo::exists(databasePath())) {
        result.message = QStringLiteral("A database already exists at %1; it is left as it is").arg(databasePath());
        return result;
    }
    const QString schema = installedSql(QStringLiteral("schema.sql"));
    if (schema.isEmpty()) {
        result.message = QStringLiteral("The schema is missing from this build");
        return result;
    }

    QString error;
    const QString key = writeKey(&error);
    if (key.isEmpty()) {
        result.message = error;
        return result;
    }

    const QString dataPath = QDir(help).filePath(QStringLiteral("DATA.htm"));
    const QString probarPath = QDir(help).filePath(QStringLiteral("probar.mdb"));
    PartialFile main{databasePath() + QStringLiteral(".partial")};
    PartialFile data{dataPath + QStringLiteral(".partial")};
    PartialFile probar{probarPath + QStringLiteral(".partial")};
    try {
        for (const PartialFile* f : {&main, &data, &probar}) QFile::remove(f->path);
        buildFile(main.path, key, {schema, installedSql(QStringLiteral("seed.sql"))},
                  [&](Database& d) { addAdministrator(d, request.adminUser.trimmed(), request.adminPassword); });
        buildFile(data.path, key, {installedSql(QStringLiteral("transfer-template.sql"))});
        buildFile(probar.path, QString(), {installedSql(QStringLiteral("probar.sql"))});
    } catch (const DbError& e) {
        // The terminal of the person installing: the engine's own words say most.
        result.message = QStringLiteral("The database could not be made: %1").arg(e.detail());
        return result;
    } catch (const std::exception& e) {
        result.message = QStringLiteral("The database could not be made: %1").arg(QString::fromUtf8(e.what()));
        return result;
    }
    // The side files are replaced; the main database is never overwritten.
    QFile::remove(dataPath);
    QFile::remove(probarPath);
    if (!QFile::rename(data.path, dataPath) || !QFile::rename(probar.path, probarPath) ||
        !QFile::rename(main.path, databasePath())) {
        result.message = QStringLiteral("The files cannot be written into %1").arg(help);
        QFile::remove(dataPath);
        QFile::remove(probarPath);
        return result;
    }
    main.keep = data.keep = probar.keep = true;
    // A later start tells a damaged start of this file from a database under another key by it.
    recordDatabaseSalt(databaseSalt(databasePath()));
    result.ok = true;
    result.message = QStringLiteral("The database was made at %1").arg(databasePath());
    return result;
}

}  // namespace tirvex
