// After a restore or a period close the program ends with their own messages only: the desktop's
// end of the program runs no window's closing code, so the main window's exit question, whose No
// could not keep the program running, is never asked.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "SetupFrmFixture.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "database/FailureTexts.h"
#include "core/ProgramFolder.h"
#include "core/QtPlatform.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/UserSettings.h"
#include "mainwindow/MainFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Drives the settings window through a restore or a period close and compares every message shown,
// and the exit code, with a fixed list. EndingPlatform answers questions from a script and also
// runs the desktop's real end of the program, so a question raised by that step would land in the
// same message list and break the comparison. init installs the platform and a fresh folder before
// any window exists; cleanup takes them away in the opposite order. The two data rows share one
// test body that ends in the same three checks.
const QString kRestart = QStringLiteral("Please re-execute this program - من فضلك أعد تشغيل البرنامج");

// Scripted questions, the desktop's own end of the program.
class EndingPlatform : public TestPlatform {
public:
    // The test platform's call comes first so that the code is noted for the exits check; the Qt
    // platform's own call then does what a running desktop program would do.
    void exitProgram(int code) override {
        TestPlatform::exitProgram(code);
        QtPlatform().exitProgram(code);
    }
};

}  // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // What Platform::install handed back in init; cleanup installs it again, so the scripted
    // platform does not outlive its test.
    std::unique_ptr<Platform> previous;
    EndingPlatform* tp = nullptr;
    QTemporaryDir backups;
    SetupDriver ui;

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        auto platform = std::make_unique<EndingPlatform>();
        // The pointer is taken before the move below empties the unique_ptr; it is borrowed and
        // must not be used after cleanup.
        tp = platform.get();
        tp->clock = QDateTime(QDate(2024, 11, 6), QTime(14, 30, 5));
        previous = Platform::install(std::move(platform));
        session().CurrentStaffId = settingsMember(QStringLiteral("1"));
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("FilePath"), backups.path() + u'/');
    }
    void cleanup() {
        ui.close();
        unloadAllForms();
        Platform::install(std::move(previous));
        folder.reset();
    }

    void endsWithItsOwnMessages_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("period close") << false;
        QTest::newRow("restore") << true;
    }
    void endsWithItsOwnMessages() {
        QFETCH(bool, restore);
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        ui.open();
        ui.press("ownerButton1");
        QStringList expected;
        if (restore) {
            tp->answers = {MsgAnswer::Yes};
            ui.press("SaveBut");
            auto* grid = ui.w<QTableWidget>("FG");
            QCOMPARE(grid->rowCount(), 1);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
            // Drops what the backup made by SaveBut reported, so that index 2 below counts from
            // the restore: overwrite question, success, place of the kept copy.
            tp->clear();
            tp->answers = {MsgAnswer::Yes};
            ui.press("ownerButton3");
            // Where the replaced database is kept is told before the end.
            const QString kept = QDir(helpFolder()).filePath(keptCopyName(ReplacedFile::Healthy, tp->clock));
            QVERIFY2(tp->messages.value(2).text.contains(isolated(kept)), qPrintable(tp->messages.value(2).text));
            expected = QStringList{QStringLiteral("This operation will overwrite all existing data"),
                                   QStringLiteral("The restore data completed successfully"), tp->messages.value(2).text, kRestart};
        } else {
            tp->clear();
            tp->answers = {MsgAnswer::Yes, MsgAnswer::No};
            ui.press("ownerButton9");
            // The first text is copied from the recorded messages, so its wording is not tested
            // here; the No answers the second question and leads to the third message.
            expected = QStringList{tp->messages.value(0).text, QStringLiteral("This operation will take a few minutes"),
                                   QStringLiteral("Backup data operation stoped"), kRestart};
        }
        // Exactly one exit with code 0; a second call would make the list longer and fail.
        QCOMPARE(tp->exits, QList<int>{0});
        QCOMPARE(tp->texts(), expected);
        QCOMPARE(tp->last().title, QStringLiteral("Tirvana - Registered"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestProgramEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_program_end.moc"
