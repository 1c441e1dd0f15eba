#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <optional>

namespace tirvex {

inline const QString kReorderAlertText = QStringLiteral("هناك أصناف تجاوزت حد الطلب");

// The scheduled alert and the reorder reminder of the main window: the one-second poll (Timer2)
// decides whether the 50-second repeat (Timer1) runs; each repeat beeps and pops up the alert;
// the 65-second check (Timer3) pops up the reorder reminder while a product is at or under its limit.
class AlertSchedule : public QObject {
    Q_OBJECT
public:
    // `timer1` is the repeat timer that the poll switches on and off.
    explicit AlertSchedule(QTimer& timer1, QObject* parent = nullptr);

    // Wires the three timers' ticks to the handlers below and sets their intervals
    // (Timer1 50 s, Timer2 1 s, Timer3 65 s). Switching the timers on and off stays with their owners.
    void attach(QTimer& timer2, QTimer& timer3);

    void Timer2_Timer();  // the alert poll
    void Timer1_Timer();  // beep, then ShowMsg
    void Timer3_Timer();  // the reorder check

    // Shows the scheduled alert once, or switches the repeat off when the alert is off.
    void ShowMsg();
    // Shows the reorder reminder once.
    void ShowOLMsg();

    // The colour options of the alert style (0 yellow, 1 blue, 2 red, 3 green); others change nothing.
    void optColor_Click(int Index);
    QColor AlertBackColor() const { return backColor_; }

    // What a beep and a popup are; tests replace them.
    std::function<void()> beep;
    std::function<void(const QString& text)> popup;

    // The poll's verdict on the repeat timer.
    enum class Repeat { Leave, On, Off };
    // Reads the alert row; Leave when there is none, the alert is off or its date or time cannot be read.
    static Repeat PollDecision(const QDateTime& now, QString* problem = nullptr);
    // Due from the alert's date on, each day from its time of day until midnight.
    static bool AlertIsDue(const QDateTime& alertDate, const QTime& alertTime, const QDateTime& now);
    // Stored date and time texts as the alert settings write them (ISO date, "HH:mm:ss" time).
    static std::optional<QDateTime> ReadAlertDate(const QVariant& value);
    static std::optional<QTime> ReadAlertTime(const QVariant& value);

    // At least one product whose hall stock is at or under its reorder limit.
    static bool ReorderDue();
    // The user's setting that asks for the reorder reminder after login and after the alert settings.
    static bool ReorderReminderWanted();
    // Switches the reorder check on or off by that setting.
    static void ApplyReorderSetting(QTimer& timer3);

private:
    void setRepeat(bool on);

    QTimer& timer1_;
    QColor backColor_;
    QString lastProblem_;
};

}  // namespace tirvex
