/*
 * Watches the alert row of the database and the stock limits of the products, and turns both into
 * beeps and popups. Each poll runs PollDecision, whose verdict reaches the repeat timer through
 * setRepeat; each repeat tick reads the row again in ShowMsg, so a changed text or a switched-off
 * alert takes effect without a restart. The reorder check is a separate path that shares only the
 * beep and popup functions and the colour. attach must run before the owners start the timers,
 * since it makes the connections. Errors in the two checks go to the log, errors while showing a
 * reminder to a message box.
 */
#include "mainwindow/AlertSchedule.h"

#include <QApplication>
#include <QLoggingCategory>
#include <exception>

#include "controls/frmAlertWindow.h"
#include "core/Guarded.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/UserSettings.h"

Q_LOGGING_CATEGORY(lcAlerts, "tirvex.alerts")

namespace tirvex {

namespace {

// PollDecision and ShowMsg read these columns by position, 0 for the text up to 3 for the time, so
// the order here must stay in step with both.
const QString kAlertRow =
    QStringLiteral("SELECT Alert_MSG, Alert_Show, Alert_Date, Alert_Time FROM AlertMSG WHERE id = 1");

QString errorText(const std::exception& e) {
    return failureDescription(e);
}

}  // namespace

// The repeat timer is held by reference and must outlive this object. The popup function reads
// backColor_ when it is called, so a colour chosen later applies from the next popup on.
AlertSchedule::AlertSchedule(QTimer& timer1, QObject* parent) : QObject(parent), timer1_(timer1) {
    beep = [] { QApplication::beep(); };
    // Every popup of the reminders has one style: 4 seconds, sliding, fitted, round, corner gradient.
    popup = [this](const QString& text) { frmAlertWindow::popup(text, 4, false, true, false, backColor_, false); };
    // The selected colour option, "Blue", is clicked once as the window is made.
    optColor_Click(1);
}

// Call this once: a second call would connect the handlers again, and each tick would then run
// them twice.
void AlertSchedule::attach(QTimer& timer2, QTimer& timer3) {
    timer1_.setInterval(50000);
    timer2.setInterval(1000);
    timer3.setInterval(65000);
    connect(&timer1_, &QTimer::timeout, this, &AlertSchedule::Timer1_Timer);
    connect(&timer2, &QTimer::timeout, this, &AlertSchedule::Timer2_Timer);
    connect(&timer3, &QTimer::timeout, this, &AlertSchedule::Timer3_Timer);
}

void AlertSchedule::optColor_Click(int Index) {
    switch (Index) {
    case 0: backColor_ = kAlertYellow; break;
    case 1: backColor_ = kAlertBlue; break;
    case 2: backColor_ = kAlertRed; break;
    case 3: backColor_ = kAlertGreen; break;
    default: break;
    }
}

// A date alone becomes midnight of that day, which is what AlertIsDue compares with. Null or
// unreadable text gives nullopt.
std::optional<QDateTime> AlertSchedule::ReadAlertDate(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    const QString text = value.toString().trimmed();
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Rebuilding from date and time drops any offset the text carried, so the value compares as
    // local time.
    if (dt.isValid()) return QDateTime(dt.date(), dt.time());
    return std::nullopt;
}

std::optional<QTime> AlertSchedule::ReadAlertTime(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    const QString text = value.toString().trimmed();
    QTime t = QTime::fromString(text, Qt::ISODate);
    // H also takes an hour without a leading zero, such as 9:05:00; the next format allows the
    // seconds to be left out, and they then count as 0.
    if (!t.isValid()) t = QTime::fromString(text, QStringLiteral("H:mm:ss"));
    if (!t.isValid()) t = QTime::fromString(text, QStringLiteral("H:mm"));
    if (!t.isValid()) {
        // A full date and time keeps only its time of day.
        QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) t = dt.time();
    }
    if (t.isValid()) return t;
    return std::nullopt;
}

// Date and time are tested separately. An alert for 3 May at 14:30 is not due at 14:29:59 that
// day, is due from 14:30:00, stops being due at 00:00 on 4 May and is due again at 14:30.
bool AlertSchedule::AlertIsDue(const QDateTime& alertDate, const QTime& alertTime, const QDateTime& now) {
    const QDateTime midnight(now.date(), QTime(0, 0));
    // Whole seconds, as the clock of the settings window keeps them.
    const QTime timeOfDay = QTime(now.time().hour(), now.time().minute(), now.time().second());
    return alertDate <= midnight && alertTime <= timeOfDay;
}

AlertSchedule::Repeat AlertSchedule::PollDecision(const QDateTime& now, QString* problem) {
    Query q = db().query(kAlertRow);
    if (!q.next()) return Repeat::Leave;
    // A switched-off alert gives Leave, not Off: a running repeat is then stopped by ShowMsg at
    // its next tick.
    if (q.isNull(1) || q.toInt(1) != 1) return Repeat::Leave;
    const std::optional<QDateTime> date = ReadAlertDate(q.value(2));
    const std::optional<QTime> time = ReadAlertTime(q.value(3));
    if (!date || !time) {
        if (problem) {
            *problem = QStringLiteral("the scheduled alert's date or time cannot be read: %1 %2")
                           .arg(q.toText(2), q.toText(3));
        }
        return Repeat::Leave;
    }
    return AlertIsDue(*date, *time, now) ? Repeat::On : Repeat::Off;
}

void AlertSchedule::setRepeat(bool on) {
    // Switching on a running repeat keeps its count.
    if (on) {
        // The poll asks for this every second while the alert is due. Restarting a running timer
        // would reset its 50 seconds each time, and it would never fire.
        if (!timer1_.isActive()) timer1_.start();
    } else {
        timer1_.stop();
    }
}

void AlertSchedule::Timer2_Timer() {
    // A failing poll is logged, once per problem, and the poll goes on.
    QString problem;
    try {
        const Repeat r = PollDecision(Platform::instance().now(), &problem);
        if (r != Repeat::Leave) setRepeat(r == Repeat::On);
    } catch (const std::exception& e) {
        problem = failureForLog(e);
    }
    if (!problem.isEmpty() && problem != lastProblem_) qCWarning(lcAlerts) << problem;
    // A poll without a problem empties this, so the same problem is logged again if it returns
    // later.
    lastProblem_ = problem;
}

void AlertSchedule::Timer1_Timer() {
    if (beep) beep();
    ShowMsg();
}

void AlertSchedule::ShowMsg() {
    try {
        Query q = db().query(kAlertRow);
        // Without a row the repeat timer keeps its state.
        if (!q.next()) return;
        if (!q.isNull(1) && q.toInt(1) == 1) {
            setRepeat(true);
            const QString text = q.isNull(0) ? QString() : q.toText(0);
            if (popup) popup(text);
        } else {
            setRepeat(false);
        }
    } catch (const std::exception& e) {
        Platform::instance().message(errorText(e), kDefaultTitle, MsgIcon::Critical, MsgButtons::Ok);
    }
}

bool AlertSchedule::ReorderDue() {
    // A product without a limit or without a stock is never counted.
    return !db().scalar(QStringLiteral("SELECT 1 FROM Products WHERE OrderLimit >= Available LIMIT 1")).isNull();
}

void AlertSchedule::Timer3_Timer() {
    bool due = false;
    try {
        due = ReorderDue();
    } catch (const std::exception& e) {
        // Only logged, without a message box, which would otherwise come up again at every
        // 65-second tick while the failure lasts.
        qCWarning(lcAlerts).noquote() << "reorder check:" << failureForLog(e);
        return;
    }
    if (!due) return;
    if (beep) beep();
    ShowOLMsg();
}

void AlertSchedule::ShowOLMsg() {
    try {
        if (popup) popup(kReorderAlertText);
    } catch (const std::exception& e) {
        Platform::instance().message(errorText(e), kDefaultTitle, MsgIcon::Critical, MsgButtons::Ok);
    }
}

bool AlertSchedule::ReorderReminderWanted() {
    return GetSetting(QStringLiteral("TRVX"), QStringLiteral("AlarmMSG"), QStringLiteral("OrderLimitMSG"),
                      QStringLiteral("0")) == QStringLiteral("1");
}

void AlertSchedule::ApplyReorderSetting(QTimer& timer3) {
    if (ReorderReminderWanted()) {
        // Starting a timer that already runs restarts its count, so the next check comes a full
        // interval after this call.
        timer3.start();
    } else {
        timer3.stop();
    }
}

}  // namespace tirvex
