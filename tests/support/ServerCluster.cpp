/*
 * Runs a private PostgreSQL server out of one temporary folder, which holds its data, socket, log
 * and libpq service file. The constructor goes step by step and leaves its reason in whyNot_ at
 * the first step that fails; running_ is set only once the server is up, and the destructor's work
 * depends on it. Tests then reach databases by service name, which libpq looks up in the file
 * PGSERVICEFILE names. newDatabase and addService need the folder, so they may be called only
 * after a constructor that got past its first two checks.
 */
#include "ServerCluster.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace tirvex::test {

namespace {

const QString kServerPrograms = QStringLiteral("/usr/lib/postgresql/15/bin/");

// Runs one of the server's programs; its output when it failed, else empty.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // What the programs write to standard error comes back through readAll() too, so a failure's
    // text holds their own reason.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kServerPrograms + program, arguments);
    if (!process.waitForStarted(10000)) return program + QStringLiteral(" does not start");
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return program + QStringLiteral(" did not end");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}

}  // namespace

ServerCluster::ServerCluster() {
    // Checked before the folder is made, so dir_ stays null here and socketFolder() returns an
    // empty string.
    if (::geteuid() == 0) {
        whyNot_ = QStringLiteral("the server's initdb refuses root: the server tests run as a plain user");
        return;
    }
    if (!QFile::exists(kServerPrograms + QStringLiteral("initdb"))) {
        whyNot_ = QStringLiteral("PostgreSQL 15's programs are not installed (scripts/install-deps installs them)");
        return;
    }
    dir_ = std::make_unique<QTemporaryDir>();
    const QString data = dir_->filePath(QStringLiteral("data"));
    // One collation for every list, the bytes' order, as the file sorts its text.
    if (QString error = run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                                       QStringLiteral("-U"), QStringLiteral("tirvex"), QStringLiteral("-E"),
                                                       QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")});
        !error.isEmpty()) {
        whyNot_ = error;
        return;
    }
    // pg_ctl hands this string to a shell, which turns '' into an empty value: no TCP address is
    // listened on, and -k puts the socket in the temporary folder. fsync=off gives up crash
    // safety, which costs nothing for data thrown away with the folder.
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off -c max_connections=20").arg(dir_->path());
    if (QString error = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-w"),
                                                       QStringLiteral("-l"), dir_->filePath(QStringLiteral("log")), QStringLiteral("start")});
        !error.isEmpty()) {
        whyNot_ = error;
        return;
    }
    running_ = true;
    // Should this process end without its destructors (an abort, a kill), the watch reads the end of
    // its input and stops the cluster and removes its folder.
    watch_ = std::make_unique<QProcess>();
    // In a session of its own, so that a kill of the test's whole process group leaves it to stop the cluster.
    watch_->start(QStringLiteral("setsid"),
                  {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("cat >/dev/null; \"$0\" -D \"$1\" -m immediate -w stop >/dev/null 2>&1; rm -rf \"$2\""),
                   kServerPrograms + QStringLiteral("pg_ctl"), data, dir_->path()});
    // sh takes $0, $1 and $2 from the arguments after its script: pg_ctl, the data folder and the
    // whole temporary folder. cat blocks as long as this process holds the other end of the pipe.
    watch_->waitForStarted(10000);
    qputenv("PGSERVICEFILE", QFile::encodeName(dir_->filePath(QStringLiteral("pg_service.conf"))));
    qunsetenv("PGSERVICE");
    // libpq fills in what a service leaves out from the environment, so an inherited host would
    // get into a service that names none.
    qunsetenv("PGHOST");
    qunsetenv("PGPORT");
}

ServerCluster::~ServerCluster() {
    // A constructor that returned early started no server and left watch_ null.
    if (!running_) return;
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir_->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                   QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    // Closing the pipe ends cat, so the watch goes on to remove the folder. The wait gives it time
    // to finish before dir_ is destroyed and removes the same folder.
    watch_->closeWriteChannel();
    watch_->waitForFinished(30000);
}

QString ServerCluster::socketFolder() const { return dir_ ? dir_->path() : QString(); }

QString ServerCluster::addService(const QString& name, const QString& lines) {
    QFile file(dir_->filePath(QStringLiteral("pg_service.conf")));
    // Appending creates the file at the first call and keeps the services added before. `lines`
    // are key=value settings, one a line, under the [name] heading.
    if (file.open(QIODevice::Append)) file.write(QStringLiteral("[%1]\n%2\n").arg(name, lines).toUtf8());
    return name;
}

QString ServerCluster::newDatabase(const QString& name) {
    // A host that is an absolute path means the folder of a Unix socket to libpq, here and in the
    // service below.
    if (QString error = run(QStringLiteral("createdb"), {QStringLiteral("-h"), dir_->path(), QStringLiteral("-U"),
                                                         QStringLiteral("tirvex"), name});
        !error.isEmpty())
        qWarning("%s", qPrintable(error));
    return addService(name, QStringLiteral("host=%1\nuser=tirvex\ndbname=%2").arg(dir_->path(), name));
}

}  // namespace tirvex::test
