/*
 * Gives each test a program folder of its own with a ready shop database. The first folder of a
 * run makes a template by a real install, optionally replaced by an upgraded older shop; each
 * folder then copies the template's help files and becomes the program folder. The session's
 * connection opens either that copied file or, on the server engine, a new database filled from
 * it. The session is one for the whole process, so folders must not overlap in time.
 */
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "OlderSchema.h"
#include "ServerCluster.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "database/SchemaUpgrade.h"
#include "database/SchemaVersion.h"
#include "database/TableCopy.h"
#include "core/Session.h"
#include "documents/SerialUnits.h"

namespace tirvex::test {

namespace {

QString templateFolder() {
    static QTemporaryDir dir;
    // Set only at the very end, so a call that threw is tried again by the next one.
    static bool made = false;
    if (!made) {
        const InstallResult r = installDatabase({dir.path(), kAdminUser, kAdminPassword});
        if (!r.ok) throw std::runtime_error(r.message.toStdString());
        // The shop of an older program brought up to date, in place of a fresh install.
        if (qEnvironmentVariable("TIRVEX_TEST_SHOP") == QLatin1String("upgraded")) {
            // The installed file is moved aside to free its path for the older database, which is
            // written with it as a source, and is then removed.
            const QString installed = databasePath() + QStringLiteral(".installed");
            QFile::rename(databasePath(), installed);
            const QString key = databaseKey().value_or(QString());
            writeVersionOneDatabase(databasePath(), key, installed);
            QFile::remove(installed);
            auto db = Database::open(databasePath(), key);
            upgradeSchema(*db);
            // Leaving write-ahead logging puts the whole database back into its one file, as the
            // folders are made by copying files.
            db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        made = true;
    }
    return dir.path();
}

// With TIRVEX_TEST_ENGINE=postgresql the shop of each folder is on the run's own cluster: a new
// database holding the installed file's rows.
bool onServer() { return qEnvironmentVariable("TIRVEX_TEST_ENGINE") == QLatin1String("postgresql"); }

ServerCluster& cluster() {
    // Started at the first call and stopped when the process exits, so a run on the file never
    // starts a server.
    static ServerCluster running;
    return running;
}

std::unique_ptr<Database> serverShop() {
    static int made = 0;
    if (!cluster().whyNot().isEmpty()) throw std::runtime_error(cluster().whyNot().toStdString());
    // The counter keeps the names apart on the shared cluster: shop1 for the first folder, shop2
    // for the next.
    const QString service = cluster().newDatabase(QStringLiteral("shop%1").arg(++made));
    QFile schema(QStringLiteral(":/db/schema.sql"));
    schema.open(QIODevice::ReadOnly);
    auto server = Database::createOnServer(service, QString::fromUtf8(schema.readAll()), kSchemaVersion);
    // By now the constructor has set the program folder, so this opens the new folder's copy and
    // not the template.
    auto installed = Database::open(databasePath(), databaseKey().value_or(QString()));
    copyTables(*installed, *server);
    return server;
}

}  // namespace

QString serverEngineSkip() {
    if (!onServer()) return QString();
    return cluster().whyNot();
}

TestFolder::TestFolder(bool openConnection) {
    // As the program wires them: every upgrade a test runs brings its code steps.
    registerSerialUpgradeSteps();
    const QString source = templateFolder();
    QDir().mkpath(dir_.filePath(QStringLiteral("help")));
    for (const QString& name : QDir(source + QStringLiteral("/help")).entryList(QDir::Files))
        QFile::copy(source + QStringLiteral("/help/") + name, dir_.filePath(QStringLiteral("help/") + name));
    // Must come before databasePath() and key(), which take no folder and follow the one set here.
    setProgramFolder(dir_.path());
    session().DbConnection.reset();
    session().resetValues();
    if (openConnection) session().DbConnection = onServer() ? serverShop() : Database::open(databasePath(), key());
}

TestFolder::~TestFolder() {
    // The connection closes here, before dir_ is destroyed after this body and deletes the files
    // under it.
    session().DbConnection.reset();
    session().resetValues();
}

QString TestFolder::file(const QString& relative) const { return dir_.filePath(relative); }

QString TestFolder::key() const { return databaseKey().value_or(QString()); }

}  // namespace tirvex::test
