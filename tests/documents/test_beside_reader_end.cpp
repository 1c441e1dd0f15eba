// The stock values read beside a form run on a thread that ends with the application: whatever the
// thread leaves to its own end (the cipher library frees its per-thread state there) is done before
// the process's exit handlers run, which free that state too. A thread still ending then freed it
// twice ("double free or corruption" at a test's end, on a loaded machine).

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <pthread.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FreshShop.h"
#include "documents/StockValues.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The reading thread's end made slow, as a loaded machine makes it: every connection opened off the
// main thread gives its thread an end step that waits, then says it ran.
pthread_t mainThread;
pthread_key_t slowEnd;
std::atomic<bool> endRan{false};

void endSlowly(void*) {
    usleep(300 * 1000);
    endRan = true;
}

int onOpen(sqlite3*, const char**, const sqlite3_api_routines*) {
    if (!pthread_equal(pthread_self(), mainThread)) pthread_setspecific(slowEnd, reinterpret_cast<void*>(1));
    return SQLITE_OK;
}

// The child: the values read beside on a shop of its own, then the application's end. Exit code 0
// when the reading thread had ended whole by then, 2 when it was still ending, 3 with no values.
int runReaderChild(int& argc, char** argv) {
    mainThread = pthread_self();
    pthread_key_create(&slowEnd, &endSlowly);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onOpen));
    auto* app = new QApplication(argc, argv);
    bool shown = false;
    {
        FreshShop shop;
        shop.openShop();
        QObject receiver;
        ReadHallStockValuesBeside(&receiver, [&](const StockWorth&) { shown = true; });
        if (!QTest::qWaitFor([&] { return shown; }, 30000)) return 3;
    }
    delete app;
    return endRan ? 0 : 2;
}

}  // namespace

class TestBesideReaderEnd : public QObject {
    Q_OBJECT
private slots:
    void theReadingThreadHasEndedWhenTheApplicationEnds() {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--reader-end"), QStringLiteral("-"), QStringLiteral("-")});
        child.start();
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(60000));
        const QByteArray err = child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, err.constData());
        QVERIFY2(child.exitCode() != 3, "the values were never shown");
        QVERIFY2(child.exitCode() == 0, "the reading thread was still ending when the exit handlers could run");
    }
};

int main(int argc, char** argv) {
    if (childCall(argc, argv, "--reader-end")) return runReaderChild(argc, argv);
    QApplication app(argc, argv);
    TestBesideReaderEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_beside_reader_end.moc"
