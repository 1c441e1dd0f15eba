/*
 * Checks when the stored alert's repeat timer is started, stopped or left alone, what its ticks
 * do, and how the reorder reminder and the popup window behave. The tests write rows to AlertMSG
 * or Products, set the clock of the test platform and call the timer handlers directly, so none of
 * them waits for an interval to pass. Results are read from the timers' running state, the beep
 * count, the list of popup texts and the platform's messages. The two hooks set in init catch
 * beeps and popups; popupStyle builds a schedule of its own to get a real window.
 */
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "controls/frmAlertWindow.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "mainwindow/AlertSchedule.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

// Lets Repeat travel in a QVariant, which addColumn and QFETCH need. It must stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(AlertSchedule::Repeat)

namespace {

// The dates in the rows below are literals chosen around this day ("2024-05-11" is tomorrow), so
// moving it changes what they test.
const QDate kToday(2024, 5, 10);

// The time needs its seconds: text that does not fit the format gives an invalid QTime, which
// QDateTime turns into midnight.
QDateTime at(const QString& time, const QDate& day = kToday) {
    return QDateTime(day, QTime::fromString(time, QStringLiteral("HH:mm:ss")));
}

// Leaves exactly one alert, with id 1, which repeatAndSwitchOff later updates by that id. The
// values are QVariants so that a column can also be left without one.
void setAlert(QVariant text, QVariant show, QVariant date, QVariant time) {
    db().exec(QStringLiteral("DELETE FROM AlertMSG"));
    db().exec(QStringLiteral("INSERT INTO AlertMSG (id, Alert_MSG, Alert_Show, Alert_Date, Alert_Time) "
                             "VALUES (1, ?, ?, ?, ?)"),
              {text, show, date, time});
}

// Adds a row and keeps the earlier ones, so several calls build up a stock list. All rows share
// one name and differ only in limit and stock.
void product(QVariant limit, QVariant available) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, OrderLimit, Available) VALUES (?, ?, ?)"),
              {QStringLiteral("صنف"), limit, available});
}

}  // namespace

class TestAlertSchedule : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // These live as long as the test object, so their running state would carry over from one test
    // to the next if init did not stop them. They are declared before the schedule that uses them
    // and so are destroyed after it.
    QTimer timer1, timer2, timer3;
    std::unique_ptr<AlertSchedule> schedule;
    int beeps = 0;
    QStringList popups;

    // Timer2_Timer takes no time argument, so this is how a test chooses the moment it polls at.
    void setClock(const QDateTime& now) { (*platform)->clock = now; }

private slots:
    // Runs before every test and before every data row, so each starts with an empty alert table,
    // stopped timers and zeroed counters.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        db().exec(QStringLiteral("DELETE FROM AlertMSG"));
        timer1.stop();
        timer2.stop();
        timer3.stop();
        // A new schedule also brings back the colour selected at start, which backColour checks
        // first.
        schedule = std::make_unique<AlertSchedule>(timer1);
        schedule->attach(timer2, timer3);
        beeps = 0;
        popups.clear();
        // Replaces the real sound and window, so the tests can count and compare them.
        schedule->beep = [this] { ++beeps; };
        schedule->popup = [this](const QString& text) { popups << text; };
        session().AlertSlots = 0;
    }
    // Takes things down in the reverse order of init: the schedule goes while the platform and
    // folder are still there.
    void cleanup() {
        schedule.reset();
        // popupStyle leaves its window open. topLevelWidgets returns a list of its own, so
        // deleting a window does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmAlertWindow*>(w)) delete w;
        platform.reset();
        folder.reset();
    }

    // The timers are created without an interval, so these milliseconds (50 s, 1 s and 65 s) come
    // from the schedule's constructor and attach.
    void intervals() {
        QCOMPARE(timer1.interval(), 50000);
        QCOMPARE(timer2.interval(), 1000);
        QCOMPARE(timer3.interval(), 65000);
    }

    // On needs both the date reached and the time of day passed; Off means one of them is still to
    // come. Leave is for an alert that is switched off or whose date or time cannot be used.
    void poll_data() {
        QTest::addColumn<QVariant>("show");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<AlertSchedule::Repeat>("repeat");
        using R = AlertSchedule::Repeat;
        const QVariant none;
        QTest::newRow("alert off") << QVariant(0) << QVariant("2024-05-01") << QVariant("08:00:00")
                                   << at("10:00:00") << R::Leave;
        QTest::newRow("alert without switch") << none << QVariant("2024-05-01") << QVariant("08:00:00")
                                              << at("10:00:00") << R::Leave;
        QTest::newRow("past date, time passed") << QVariant(1) << QVariant("2024-05-01") << QVariant("08:00:00")
                                                << at("10:00:00") << R::On;
        QTest::newRow("today, at the very second") << QVariant(1) << QVariant("2024-05-10")
                                                   << QVariant("10:00:00") << at("10:00:00") << R::On;
        QTest::newRow("today, a second early") << QVariant(1) << QVariant("2024-05-10") << QVariant("10:00:01")
                                               << at("10:00:00") << R::Off;
        QTest::newRow("tomorrow") << QVariant(1) << QVariant("2024-05-11") << QVariant("00:00:00")
                                  << at("23:59:59") << R::Off;
        // The time is checked on every day, not just the first: the date is over a month past, but
        // 22:59:59 is still before 23:00:00.
        QTest::newRow("past date, time still to come") << QVariant(1) << QVariant("2024-04-01")
                                                       << QVariant("23:00:00") << at("22:59:59") << R::Off;
        QTest::newRow("just after midnight") << QVariant(1) << QVariant("2024-04-01") << QVariant("08:00:00")
                                             << at("00:00:01") << R::Off;
        QTest::newRow("until midnight") << QVariant(1) << QVariant("2024-04-01") << QVariant("08:00:00")
                                        << at("23:59:59") << R::On;
        // Both 09:00 and 08:00 have passed by 12:00, yet Off is expected: a date carrying a time
        // does not count as reached during its own day.
        QTest::newRow("date with a time of its own") << QVariant(1) << QVariant("2024-05-10T09:00:00")
                                                     << QVariant("08:00:00") << at("12:00:00") << R::Off;
        QTest::newRow("slashed date") << QVariant(1) << QVariant("2024/05/09") << QVariant("08:00")
                                      << at("08:00:00") << R::On;
        // Only the time of day matters here; the date part in front of it is ignored.
        QTest::newRow("time with a date part") << QVariant(1) << QVariant("2024-05-09")
                                               << QVariant("1899-12-30T08:00:00") << at("09:00:00") << R::On;
        QTest::newRow("unreadable date") << QVariant(1) << QVariant("soon") << QVariant("08:00:00")
                                         << at("09:00:00") << R::Leave;
        QTest::newRow("no time") << QVariant(1) << QVariant("2024-05-09") << none << at("09:00:00") << R::Leave;
        QTest::newRow("leap day") << QVariant(1) << QVariant("2024-02-29") << QVariant("00:00:00")
                                  << at("00:00:00", QDate(2024, 2, 29)) << R::On;
    }
    // Tests the decision first on its own, with the time passed in, then through the timer
    // handler, which reads the platform's clock.
    void poll() {
        QFETCH(QVariant, show);
        QFETCH(QVariant, date);
        QFETCH(QVariant, time);
        QFETCH(QDateTime, now);
        QFETCH(AlertSchedule::Repeat, repeat);
        setAlert(QStringLiteral("موعد"), show, date, time);
        QCOMPARE(AlertSchedule::PollDecision(now), repeat);

        // The poll switches the repeat by the decision and leaves it otherwise.
        for (bool running : {false, true}) {
            // Both starting states are needed: Leave differs from Off only when the repeat was
            // running, and from On only when it was stopped.
            running ? timer1.start() : timer1.stop();
            setClock(now);
            schedule->Timer2_Timer();
            const bool expected = repeat == AlertSchedule::Repeat::Leave ? running : repeat == AlertSchedule::Repeat::On;
            QCOMPARE(timer1.isActive(), expected);
        }
        // Polling only switches the repeat; beeps and popups belong to the repeat's own ticks.
        QCOMPARE(beeps, 0);
        QVERIFY(popups.isEmpty());
        QVERIFY((*platform)->messages.isEmpty());
    }

    void noAlertRow() {
        setClock(at("10:00:00"));
        schedule->Timer2_Timer();
        QVERIFY(!timer1.isActive());
        timer1.start();
        schedule->ShowMsg();  // no row: the repeat stays as it is
        QVERIFY(timer1.isActive());
        QVERIFY(popups.isEmpty());
    }

    void dueFromItsTimeEveryDay() {
        setAlert(QStringLiteral("اتصل بالمورد"), 1, QStringLiteral("2024-05-11"), QStringLiteral("09:30:00"));
        const QList<QPair<QDateTime, bool>> steps = {
            {at("10:00:00"), false},                    // the day before
            {at("09:29:59", kToday.addDays(1)), false},  // its first day, before its time
            {at("09:30:00", kToday.addDays(1)), true},
            {at("23:59:59", kToday.addDays(1)), true},
            {at("00:00:00", kToday.addDays(2)), false},  // midnight ends the day's showing
            {at("09:30:00", kToday.addDays(2)), true},
        };
        // The steps share one schedule and keep the timer state of the step before. At midnight
        // the repeat is therefore running, and the poll has to stop it.
        for (const auto& [now, due] : steps) {
            setClock(now);
            schedule->Timer2_Timer();
            QVERIFY2(timer1.isActive() == due, qPrintable(now.toString(Qt::ISODate)));
        }
    }

    void repeatAndSwitchOff() {
        setAlert(QStringLiteral("اتصل بالمورد"), 1, QStringLiteral("2024-05-01"), QStringLiteral("08:00:00"));
        setClock(at("10:00:00"));
        schedule->Timer2_Timer();
        QVERIFY(timer1.isActive());
        // Called by hand, as the 50 s interval never runs out here. Each tick gives one beep and
        // one popup and leaves the repeat running.
        schedule->Timer1_Timer();
        schedule->Timer1_Timer();
        QCOMPARE(beeps, 2);
        QCOMPARE(popups, QStringList({QStringLiteral("اتصل بالمورد"), QStringLiteral("اتصل بالمورد")}));
        QVERIFY(timer1.isActive());

        // Switched off in the settings: the poll leaves the repeat, which beeps once more without a popup.
        db().exec(QStringLiteral("UPDATE AlertMSG SET Alert_Show = 0 WHERE id = 1"));
        schedule->Timer2_Timer();
        QVERIFY(timer1.isActive());
        schedule->Timer1_Timer();
        QCOMPARE(beeps, 3);
        QCOMPARE(popups.size(), 2);
        // The tick itself stopped the repeat when it found the alert off, since the poll answers
        // Leave and would let it run on.
        QVERIFY(!timer1.isActive());
        schedule->Timer2_Timer();
        QVERIFY(!timer1.isActive());
    }

    // An alert without text still gives one popup, with an empty string, rather than none.
    void emptyTextShowsEmpty() {
        setAlert(QVariant(), 1, QStringLiteral("2024-05-01"), QStringLiteral("08:00:00"));
        schedule->ShowMsg();
        QCOMPARE(popups, QStringList({QString()}));
    }

    // The two handlers that read the alert treat a failure differently: the poll stays silent,
    // while the repeat's tick shows one critical message.
    void failingReads() {
        db().exec(QStringLiteral("DROP TABLE AlertMSG"));
        timer1.start();
        schedule->Timer2_Timer();  // the poll is not reported and goes on
        QVERIFY(timer1.isActive());
        QVERIFY((*platform)->messages.isEmpty());
        schedule->Timer1_Timer();
        QCOMPARE((*platform)->messages.size(), 1);
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
        QCOMPARE((*platform)->last().title, QStringLiteral("Tirvana - Tirvex"));
        QCOMPARE((*platform)->last().text, kDatabaseFailedText);
        QVERIFY(popups.isEmpty());

        db().exec(QStringLiteral("DROP TABLE Products"));
        schedule->Timer3_Timer();
        // Still the one message from Timer1_Timer: a failed stock read is not reported.
        QCOMPARE((*platform)->messages.size(), 1);
        // The single beep comes from Timer1_Timer, which beeps even though its read fails; the
        // reorder check adds none.
        QCOMPARE(beeps, 1);
    }

    // Limits and stocks are paired by position, so both lists in a row need the same length.
    void reorder_data() {
        QTest::addColumn<QVariantList>("limits");
        QTest::addColumn<QVariantList>("stocks");
        QTest::addColumn<bool>("due");
        QTest::newRow("no products") << QVariantList() << QVariantList() << false;
        QTest::newRow("stock equals limit") << QVariantList{5} << QVariantList{5} << true;
        QTest::newRow("stock under limit") << QVariantList{5} << QVariantList{2.5} << true;
        QTest::newRow("stock above limit") << QVariantList{5} << QVariantList{6} << false;
        // A missing limit is not a limit of 0: even a stock of 0 is then not due.
        QTest::newRow("no limit") << QVariantList{QVariant()} << QVariantList{0} << false;
        QTest::newRow("no stock") << QVariantList{5} << QVariantList{QVariant()} << false;
        QTest::newRow("negative stock, limit 0") << QVariantList{0} << QVariantList{-1} << true;
        // One product is enough: 2 is above its limit of 1, the second has no limit, and 3 equals
        // its limit of 3.
        QTest::newRow("one of many") << QVariantList{1, QVariant(), 3} << QVariantList{2, 0, 3} << true;
    }
    void reorder() {
        QFETCH(QVariantList, limits);
        QFETCH(QVariantList, stocks);
        QFETCH(bool, due);
        for (int i = 0; i < limits.size(); ++i) product(limits[i], stocks[i]);
        // Only the hall stock counts: branch stock never lifts a product over its limit.
        db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) SELECT id, 1, 1000 FROM Products"));
        QCOMPARE(AlertSchedule::ReorderDue(), due);
        // Two ticks give two beeps and two popups, so the reminder repeats for as long as a
        // product is due.
        schedule->Timer3_Timer();
        schedule->Timer3_Timer();
        QCOMPARE(beeps, due ? 2 : 0);
        QCOMPARE(popups, due ? QStringList({kReorderAlertText, kReorderAlertText}) : QStringList());
    }

    void reorderSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("on");
        // The null string marks the row in which the key is removed instead of written.
        QTest::newRow("never set") << QString() << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("other") << QStringLiteral("yes") << false;
    }
    void reorderSetting() {
        QFETCH(QString, setting);
        QFETCH(bool, on);
        const QString app = QStringLiteral("TRVX"), section = QStringLiteral("AlarmMSG"), key = QStringLiteral("OrderLimitMSG");
        if (setting.isNull()) {
            QSettings(app, QStringLiteral("Tirvex")).remove(section + u'/' + key);
        } else {
            SaveSetting(app, section, key, setting);
        }
        QCOMPARE(AlertSchedule::ReorderReminderWanted(), on);
        // Starting from both states shows that the setting starts a stopped timer and also stops a
        // running one.
        for (bool running : {false, true}) {
            running ? timer3.start() : timer3.stop();
            AlertSchedule::ApplyReorderSetting(timer3);
            QCOMPARE(timer3.isActive(), on);
        }
    }

    void backColour_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("yellow") << 0 << QColor(255, 255, 192);
        QTest::newRow("blue") << 1 << QColor(160, 195, 255);
        QTest::newRow("red") << 2 << QColor(255, 200, 200);
        QTest::newRow("green") << 3 << QColor(200, 255, 200);
        // An index past the last option gives the same blue as index 1.
        QTest::newRow("no such option") << 4 << QColor(160, 195, 255);
    }
    void backColour() {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        QCOMPARE(schedule->AlertBackColor(), QColor(160, 195, 255));  // "Blue" is selected at start
        schedule->optColor_Click(index);
        QCOMPARE(schedule->AlertBackColor(), colour);
    }

    void popupStyle() {
        // Its popup hook is left as it was built, so ShowOLMsg opens the real window; only the
        // beep is silenced.
        AlertSchedule real(timer1);
        real.beep = [] {};
        real.ShowOLMsg();
        frmAlertWindow* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmAlertWindow*>(w)) shown = a;
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->lblMessage->text(), kReorderAlertText);
        QCOMPARE(shown->ticker().ticksLeft(), 400);
        QVERIFY(!shown->ticker().fadeMode());
        QCOMPARE(shown->ticker().place(), 1);
        QVERIFY(shown->ticker().height < 2000);  // fitted to the text
        QVERIFY(!shown->mask().isEmpty());       // round corners
        const QImage& c = shown->canvas();
        // Corner gradient: white at the top left, the blue at the bottom right.
        const QColor topLeft(c.pixel(3, 3));
        QVERIFY(topLeft.red() >= 250 && topLeft.green() >= 250 && topLeft.blue() == 255);
        // A few pixels in from the edge the gradient has not quite reached its end colour, hence
        // the tolerance: red may be 141 to 179 around 160.
        const QColor corner(c.pixel(c.width() - 6, c.height() - 6));
        QVERIFY(qAbs(corner.red() - 160) < 20 && qAbs(corner.green() - 195) < 20);
    }
};

// Supplies main with a QApplication, which the windows need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAlertSchedule)
#include "test_alertschedule.moc"
