/*
 * Runs a test program a second time as a child process, kills it in the middle of its work and
 * checks that what it reported as saved is still there. The parent starts the child and collects
 * its output until the kill; with a shim given, the database files are then set back to their last
 * synced state. The collected output is turned into expected line counts, which are compared with
 * the database after the next start. The helpers use QVERIFY, which on failure leaves only the
 * function it stands in, so callers must ask whether the test has failed.
 */
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"

namespace tirvex::test {

std::optional<ChildCall> childCall(int argc, char** argv, const char* role) {
    // Four arguments are the program, the role, the folder and the value, as in "test --burst
    // /tmp/shop 7". Anything else is an ordinary start of the tests.
    if (argc != 4 || qstrcmp(argv[1], role) != 0) return std::nullopt;
    return ChildCall{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
}

void openChildShop(const QString& folder) {
    setProgramFolder(folder);
    session().DbConnection = Database::open(databasePath(), databaseKey().value_or(QString()));
}

void runChildUntilKilled(const ChildRun& run, QRandomGenerator& random, QByteArray& out) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(run.arguments);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    if (run.environment) child.setProcessEnvironment(*run.environment);
    // Set up before the start, so that even a child that ends at once is noticed.
    QSignalSpy finished(&child, &QProcess::finished);
    // Killed at a random moment once the work runs: the first report, then a random few
    // milliseconds more.
    bool armed = false;
    QTimer killer;
    killer.setSingleShot(true);
    QObject::connect(&killer, &QTimer::timeout, &child, &QProcess::kill);
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &child, [&] {
        out += child.readAllStandardOutput();
        // The whole output is searched, not just the new piece, because the word may arrive split
        // over two reads. Without `armed`, every further report would restart the timer and put
        // the kill off.
        if (!armed && out.contains(run.armWord)) {
            armed = true;
            killer.start(int(random.bounded(run.killWindowMs)));
        }
    });
    child.start();
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    // This wait keeps the event loop running, which the output handler and the kill timer both
    // need.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
    out += child.readAllStandardOutput();
    // A killed process counts as a crash exit; a normal exit means the work was over before the
    // kill came.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit,
             qPrintable(QStringLiteral("the child ended by itself: %1")
                            .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
}

namespace {

const QStringList& databaseFiles() {
    static const QStringList files{QStringLiteral("ORVA.htm"), QStringLiteral("ORVA.htm-wal"),
                                   QStringLiteral("ORVA.htm-shm")};
    return files;
}

}  // namespace

// Must be built before the child starts, and must live until comeBack(), because the kept copies
// go away with the temporary folder. It replaces any environment already set in `run`.
PowerCut::PowerCut(ChildRun& run, const QString& shim) : help_(QFileInfo(helpFolder()).canonicalFilePath()) {
    // What the disk holds as the child starts: the files as the last start left them.
    for (const QString& name : databaseFiles())
        if (QFileInfo::exists(help_ + u'/' + name)) QVERIFY(QFile::copy(help_ + u'/' + name, kept_.filePath(name)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), shim);
    environment.insert(QStringLiteral("TIRVEX_POWERCUT_DIR"), help_);
    environment.insert(QStringLiteral("TIRVEX_POWERCUT_KEEP"), kept_.path());
    run.environment = environment;
}

void PowerCut::comeBack() {
    // Only what was synced is on the disk; the shared-memory index is never synced and is rebuilt.
    for (const QString& name : databaseFiles()) {
        // QFile::copy does not overwrite, so the old file has to go first. A file with no kept
        // copy stays removed.
        QFile::remove(help_ + u'/' + name);
        if (name.endsWith(QStringLiteral("-shm")) || !QFileInfo::exists(kept_.filePath(name))) continue;
        QVERIFY(QFile::copy(kept_.filePath(name), help_ + u'/' + name));
    }
}

// `run` is taken by value, so the shim's environment does not leak into the caller's next run.
void runChildThroughCut(ChildRun run, QRandomGenerator& random, QByteArray& out, const std::optional<QString>& powerCutShim) {
    std::optional<PowerCut> cut;
    if (powerCutShim) cut.emplace(run, *powerCutShim);
    if (QTest::currentTestFailed()) return;
    runChildUntilKilled(run, random, out);
    if (QTest::currentTestFailed()) return;
    if (cut) cut->comeBack();
}

void noteReportedSaves(const QByteArray& out, std::map<qint64, qint64>& reported, std::set<qint64>& unsure) {
    qint64 newest = 0;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3) {
            // A later report replaces the earlier one: "saved 12 3" and then "edited 12 4" leave 4
            // for document 12.
            reported[f[1].toLongLong()] = f[2].toLongLong();
            // Newest means the highest id, not the last line: an edit of 12 reported after 13 was
            // saved still leaves 13 as the unsure one.
            newest = std::max(newest, f[1].toLongLong());
        }
    }
    unsure.insert(newest);
}

void checkReportedSaves(const std::map<qint64, qint64>& reported, const std::set<qint64>& unsure,
                        const std::set<qint64>& found, const QString& countLines) {
    for (const auto& [id, lines] : reported) {
        QVERIFY2(found.count(id) == 1, qPrintable(QString::number(id)));
        const qint64 stored = db().scalar(countLines, {id}).toLongLong();
        // An unsure document must still be found; only its line count is left unchecked.
        if (unsure.count(id) == 0) QCOMPARE(stored, lines);
    }
}

}  // namespace tirvex::test
