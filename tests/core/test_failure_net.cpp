// The general handlers' safety net: a failure whose own text is not in our words is shown as the
// general Arabic text, its text going to the log; a text of ours in Arabic is shown as it is.
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <cerrno>
#include <stdexcept>

#include "FailingDisks.h"
#include "TestPlatform.h"
#include "core/Guarded.h"
#include "documents/DocumentStore.h"
#include "mainwindow/Commands.h"

using namespace tirvex;
using namespace tirvex::test;

Q_LOGGING_CATEGORY(lcNetTest, "tirvex.test.net")

namespace {

// Runs `work` through one of the general handlers; what that handler shows is on the platform,
// except for a store's work, which hands its failure back to be shown by the form.
QString runThrough(const QString& handler, const std::function<void()>& work) {
    Platform& p = Platform::instance();
    if (handler == "guarded") {
        guarded(work);
    } else if (handler == "command") {
        RunCommand(QStringLiteral("TestCommand"), [] { return true; }, HandOff::None, AfterShow::None, work);
    } else if (handler == "store") {
        const std::optional<StoreFailure> failed = RunStoreWork(lcNetTest(), "test work:", work);
        if (failed) p.message(failed->message, kDefaultTitle, MsgIcon::Critical);
    }
    auto& shown = static_cast<TestPlatform&>(p);
    return shown.messages.isEmpty() ? QString() : shown.last().text;
}

}  // namespace

class TestFailureNet : public QObject {
    Q_OBJECT

private slots:
    void failureOfOursIsShownInOurWords_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<QString>("shown");
        const QString english = QStringLiteral("Subscript out of range");
        const QString arabic = QStringLiteral("الصنف غير موجود، اختر صنفاً آخر");
        for (const char* handler : {"guarded", "command", "store"}) {
            QTest::addRow("%s, English only", handler) << handler << english << kUnexpectedFailureText;
            QTest::addRow("%s, Arabic", handler) << handler << arabic << arabic;
            // A path alone is no Arabic either.
            QTest::addRow("%s, a path", handler) << handler << QStringLiteral("/home/shop/help") << kUnexpectedFailureText;
        }
    }
    void failureOfOursIsShownInOurWords() {
        QFETCH(QString, handler);
        QFETCH(QString, thrown);
        QFETCH(QString, shown);
        ScopedTestPlatform platform;
        // Whatever the screen is told, the text itself is in the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(thrown)));
        const QString told = runThrough(handler, [&] { throw std::runtime_error(thrown.toStdString()); });
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(told, shown);
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QVERIFY(isOurWords(told));
    }

    // The general text says what to do, and an engine failure keeps its own words.
    void engineFailureKeepsItsWords() {
        ScopedTestPlatform platform;
        guarded([] { throw DbError(kDiskFullText, QStringLiteral("INSERT INTO x VALUES (1)"), 13, QStringLiteral("database or disk is full")); });
        QCOMPARE(platform->last().text, kDiskFullText);
        QVERIFY(kUnexpectedFailureText.contains(QStringLiteral("أعد المحاولة")));
    }

    void pathsAreSetApart() {
        // Between the first strong isolate and the pop directional isolate the "/" stays first.
        QVERIFY(folderFailureText(EACCES, QStringLiteral("/home/shop/help")).contains(QStringLiteral("\u2068/home/shop/help\u2069")));
    }
};

QTEST_MAIN(TestFailureNet)
#include "test_failure_net.moc"
