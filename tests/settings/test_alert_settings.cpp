// The scheduled alert's window worked as a user works it: opened from the settings menu, its
// boxes filled from the stored row, saved behind its own right, and the reorder check of the main
// window following the stored switch whenever the window closes; the stored alert then fires.
#include <QCheckBox>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTimeEdit>

#include "FormControls.h"
#include "SetupFrmFixture.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/UserSettings.h"
#include "mainwindow/AlertSchedule.h"
#include "mainwindow/MainFrm.h"
#include "settings/SettingMsgFrm.h"
#include "settings/SettingsForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QDateTime kNow(QDate(2024, 11, 6), QTime(14, 30, 5));

struct AlertRow {
    bool found = false;
    qint64 id = 0;
    QString text;
    QVariant show, date, time;
};
AlertRow alertRow() {
    Query q = db().query(QStringLiteral("SELECT id, Alert_MSG, Alert_Show, Alert_Date, Alert_Time FROM AlertMSG"));
    AlertRow r;
    if (!q.next()) return r;
    r = {true, q.toInt(0), q.toText(1), q.value(2), q.value(3), q.value(4)};
    if (q.next()) qFatal("more than one alert row");
    return r;
}
void storeAlert(const QVariant& text, int show, const QString& date, const QString& time) {
    db().exec(QStringLiteral("INSERT INTO AlertMSG (id, Alert_MSG, Alert_Show, Alert_Date, Alert_Time) VALUES (1, ?, ?, ?, ?)"),
              {text, show, date, time});
}
QString reorderSetting() {
    return GetSetting(QStringLiteral("TRVX"), QStringLiteral("AlarmMSG"), QStringLiteral("OrderLimitMSG"), QStringLiteral("missing"));
}
void setReorderSetting(const QString& value) {
    SaveSetting(QStringLiteral("TRVX"), QStringLiteral("AlarmMSG"), QStringLiteral("OrderLimitMSG"), value);
}
// A member with the settings right and the alert's save right as given.
qint64 member(bool check25) {
    static int n = 0;
    const qint64 id = addStaff(QStringLiteral("alerts%1").arg(++n));
    setRights(id, [&](const QString& column) {
        return column == QLatin1String("Check25") ? QVariant(check25 ? 1 : 0) : QVariant(1);
    });
    return id;
}

}  // namespace

class TestAlertSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    MainFrm* main = nullptr;
    FormControls<SettingMsgFrm> ui;

    // Opens the window from its menu entry, as the user does.
    void open() {
        main->menuItem(QStringLiteral("M210"))->trigger();
        ui.form = forms().loaded<SettingMsgFrm>();
        QVERIFY(ui.form);
        QVERIFY(ui.form->isVisible());
    }
    void click(const char* name) { QTest::mouseClick(ui.w<OwnerButton>(name), Qt::LeftButton); }
    void tick(const char* name, bool on) {
        auto* box = ui.w<QCheckBox>(name);
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
        QCOMPARE(box->isChecked(), on);
    }
    void typeMessage(const QString& text) {
        auto* box = ui.w<QPlainTextEdit>("Commenttxt");
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeKeys(box, text);
    }
    void setPickers(const QDate& date, const QTime& time) {
        auto* d = ui.w<QDateEdit>("DTDate");
        auto* t = ui.w<QTimeEdit>("DTTime");
        d->setDate(date);
        t->setFocus();
        t->setTime(time);
    }

private slots:
    void initTestCase() { registerSettingsForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = kNow;
        session().resetValues();
        QSettings(QStringLiteral("TRVX"), QStringLiteral("Tirvex")).clear();
        db().exec(QStringLiteral("DELETE FROM AlertMSG"));
        session().CurrentStaffId = member(true);
        main = &forms().form<MainFrm>();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup() {
        unloadAllForms();
        ui.form = nullptr;
        main = nullptr;
        platform.reset();
        folder.reset();
    }

    // No stored row: an empty message, unticked, today and now; the save adds row 1 holding what
    // was typed, in the date and time texts the main window's poll reads.
    void firstSaveAddsRowOne() {
        open();
        QCOMPARE(ui.text("Commenttxt"), QString());
        QVERIFY(!ui.w<QCheckBox>("ActiveCheck")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("DTDate")->date(), kNow.date());
        QCOMPARE(ui.w<QTimeEdit>("DTTime")->time(), kNow.time());
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("اعداد رسالة التنبيه"));

        typeMessage(QStringLiteral("موعد الجرد"));
        tick("ActiveCheck", true);
        setPickers(QDate(2025, 1, 2), QTime(9, 5, 7));
        click("SaveBut");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QVERIFY(!forms().loaded<SettingMsgFrm>());
        const AlertRow r = alertRow();
        QVERIFY(r.found);
        QCOMPARE(r.id, 1);
        QCOMPARE(r.text, QStringLiteral("موعد الجرد"));
        QCOMPARE(r.show.toInt(), 1);
        QCOMPARE(r.date.toString(), QStringLiteral("2025-01-02"));
        QCOMPARE(r.time.toString(), QStringLiteral("09:05:07"));
        QCOMPARE(reorderSetting(), QStringLiteral("0"));

        // Opened again, the window shows what was stored; saved unticked, the same row changes.
        open();
        QCOMPARE(ui.text("Commenttxt"), QStringLiteral("موعد الجرد"));
        QVERIFY(ui.w<QCheckBox>("ActiveCheck")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("DTDate")->date(), QDate(2025, 1, 2));
        QCOMPARE(ui.w<QTimeEdit>("DTTime")->time(), QTime(9, 5, 7));
        tick("ActiveCheck", false);
        click("SaveBut");
        QCOMPARE(alertRow().show.toInt(), 0);
        QCOMPARE(alertRow().id, 1);
    }

    // A stored row whose text is empty fills nothing else; such a row may still be saved empty.
    void emptyStoredMessageFillsNothing() {
        storeAlert(QString(), 1, QStringLiteral("2020-03-04"), QStringLiteral("08:00:00"));
        open();
        QVERIFY(!ui.w<QCheckBox>("ActiveCheck")->isChecked());
        QCOMPARE(ui.w<QDateEdit>("DTDate")->date(), kNow.date());
        QCOMPARE(ui.w<QTimeEdit>("DTTime")->time(), kNow.time());
        tick("ActiveCheck", true);
        click("SaveBut");
        QVERIFY(!forms().loaded<SettingMsgFrm>());
        const AlertRow r = alertRow();
        QCOMPARE(r.text, QString());
        QCOMPARE(r.show.toInt(), 1);
        QCOMPARE(r.date.toString(), QStringLiteral("2024-11-06"));
    }

    // Without the save right the window shows the stored values, refuses, writes nothing and stays
    // open; closing it afterwards still applies the stored reorder switch.
    void saveNeedsItsOwnRight() {
        storeAlert(QStringLiteral("قديم"), 0, QStringLiteral("2024-01-01"), QStringLiteral("07:00:00"));
        setReorderSetting(QStringLiteral("1"));
        session().CurrentStaffId = member(false);
        open();
        QCOMPARE(ui.text("Commenttxt"), QStringLiteral("قديم"));
        QVERIFY(ui.w<QCheckBox>("Check1")->isChecked());
        typeMessage(QStringLiteral("جديد"));
        tick("Check1", false);
        click("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kRefusedSettingsText});
        QVERIFY(forms().loaded<SettingMsgFrm>());
        QCOMPARE(alertRow().text, QStringLiteral("قديم"));
        QCOMPARE(reorderSetting(), QStringLiteral("1"));
        main->Timer3.stop();
        click("ownerButton2");
        QVERIFY(!forms().loaded<SettingMsgFrm>());
        QVERIFY(main->Timer3.isActive());
    }

    // The reorder check follows the stored switch the moment the window closes, saved or not.
    void closingAppliesReorderSwitch_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("timerBefore");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<bool>("timerAfter");
        QTest::newRow("ticked and saved") << "0" << false << true << "SaveBut" << "1" << true;
        QTest::newRow("unticked and saved") << "1" << true << false << "SaveBut" << "0" << false;
        QTest::newRow("ticked, then exit") << "0" << true << true << "ownerButton2" << "0" << false;
        QTest::newRow("unticked, then exit") << "1" << false << false << "ownerButton2" << "1" << true;
        QTest::newRow("missing setting, exit") << "" << true << false << "ownerButton2" << "missing" << false;
    }
    void closingAppliesReorderSwitch() {
        QFETCH(QString, stored);
        QFETCH(bool, timerBefore);
        QFETCH(bool, ticked);
        QFETCH(QString, button);
        QFETCH(QString, storedAfter);
        QFETCH(bool, timerAfter);
        if (!stored.isEmpty()) setReorderSetting(stored);
        timerBefore ? main->Timer3.start() : main->Timer3.stop();
        open();
        QCOMPARE(ui.w<QCheckBox>("Check1")->isChecked(), stored == QLatin1String("1"));
        tick("Check1", ticked);
        QCOMPARE(main->Timer3.isActive(), timerBefore);  // nothing changes before the close
        click(button.toLatin1().constData());
        QVERIFY(!forms().loaded<SettingMsgFrm>());
        QCOMPARE(reorderSetting(), storedAfter);
        QCOMPARE(main->Timer3.isActive(), timerAfter);
        QCOMPARE(main->Timer3.interval(), 65000);
    }

    // Past a hundred characters nothing more goes into the message, typed or pasted.
    void messageHoldsAHundredCharacters() {
        open();
        typeMessage(QString(98, u'س') + QStringLiteral("abcd"));
        QCOMPARE(ui.text("Commenttxt"), QString(98, u'س') + QStringLiteral("ab"));
        ui.w<QPlainTextEdit>("Commenttxt")->insertPlainText(QStringLiteral("more"));
        QCOMPARE(ui.text("Commenttxt").size(), SettingMsgFrm::kMessageLength);
        click("SaveBut");
        QCOMPARE(alertRow().text.size(), SettingMsgFrm::kMessageLength);
    }

    // Saved for 10:00:00 today, at 10:00:30 the next poll switches the repeat on; its tick, every
    // 50 seconds, beeps and shows the text.
    void savedAlertFires() {
        open();
        typeMessage(QStringLiteral("اتصل بالمورد"));
        tick("ActiveCheck", true);
        setPickers(kNow.date(), QTime(10, 0, 0));
        click("SaveBut");

        QTimer timer1, timer2, timer3;
        AlertSchedule schedule(timer1);
        schedule.attach(timer2, timer3);
        int beeps = 0;
        QStringList popups;
        schedule.beep = [&] { ++beeps; };
        schedule.popup = [&](const QString& text) { popups << text; };
        tp->clock = QDateTime(kNow.date(), QTime(10, 0, 30));
        schedule.Timer2_Timer();
        QVERIFY(timer1.isActive());
        QCOMPARE(timer1.interval(), 50000);
        QCOMPARE(beeps, 0);
        schedule.Timer1_Timer();
        QCOMPARE(beeps, 1);
        QCOMPARE(popups, QStringList{QStringLiteral("اتصل بالمورد")});

        // Before its time of day the poll keeps the repeat off.
        timer1.stop();
        tp->clock = QDateTime(kNow.date().addDays(1), QTime(9, 59, 59));
        schedule.Timer2_Timer();
        QVERIFY(!timer1.isActive());
    }
};

QTEST_MAIN(TestAlertSettings)
#include "test_alert_settings.moc"
