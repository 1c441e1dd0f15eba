/*
 * Edits the scheduled alert, kept in row 1 of AlertMSG, together with the reorder reminder's
 * switch, kept in the user settings. Form_Load fills the boxes from both places, and SaveBut_Click
 * writes the row, then the setting, then unloads the window. Form_Unload applies the stored switch
 * to the main window's Timer3, so the setting has to be written before the unload.
 */
#include "settings/SettingMsgFrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimeEdit>

#include "controls/ArabicCalendars.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/UserSettings.h"
#include "mainwindow/AlertSchedule.h"
#include "mainwindow/MainFrm.h"

namespace tirvex {

namespace {

constexpr int kWidth = 6600;
constexpr int kHeight = 4800;

const QString kSaveRight = QStringLiteral("Check25");
const QString kAlarmKey = QStringLiteral("TRVX");
const QString kAlarmSection = QStringLiteral("AlarmMSG");
const QString kOrderLimitKey = QStringLiteral("OrderLimitMSG");

// The stored texts the main window's poll reads back.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Independent of the format the box displays: five past nine in the evening is stored as
// "21:05:00".
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QLabel* makeLabel(QWidget* parent, int parentWidth, const QString& text, int right, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, parentWidth, right, top, width, 285);
    return l;
}

// Keeps a text area to `limit` characters, as typing or pasting past it is refused.
void limitLength(QPlainTextEdit* box, int limit) {
    // The cut falls on the end of the text, wherever the typing was: a character typed at position
    // 10 of a full 100 stays, and the last one drops out.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString text = box->toPlainText();
        if (text.size() <= limit) return;
        QTextCursor cursor = box->textCursor();
        // Taken before setPlainText moves the cursor to the start, and capped because the text
        // gets shorter. With a limit of 100, pasting 20 characters at position 90 of 95 leaves the
        // cursor at 110, which becomes 100.
        const int position = std::min<int>(cursor.position(), limit);
        // Keeps the replacement from calling this handler again from within itself.
        box->blockSignals(true);
        box->setPlainText(text.left(limit));
        box->blockSignals(false);
        cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
}

}  // namespace

SettingMsgFrm::SettingMsgFrm() {
    setObjectName(QStringLiteral("SettingMsgFrm"));
    setWindowTitle(QStringLiteral("اعداد رسالة التنبيه"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(kWidth), twips(kHeight));

    makeLabel(this, kWidth, QStringLiteral("اكتب نص رسالة التنبيه هنا"), 240, 120, 3000);
    Commenttxt = makeNamed<QPlainTextEdit>(this, "Commenttxt");
    place(Commenttxt, kWidth, 240, 420, 6120, 1200);
    Commenttxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTextOption option = Commenttxt->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    Commenttxt->document()->setDefaultTextOption(option);
    // Connected before any text is loaded, so a longer stored message is cut to the limit in
    // Form_Load as well.
    limitLength(Commenttxt, kMessageLength);

    ActiveCheck = makeNamed<QCheckBox>(this, "ActiveCheck");
    ActiveCheck->setText(QStringLiteral("تفعيل الظهور"));
    place(ActiveCheck, kWidth, 240, 1700, 2400, 285);

    auto* frame = new QGroupBox(QStringLiteral("بداية الظهور من"), this);
    place(frame, kWidth, 240, 2040, 6120, 900);
    // Must equal the width given to the frame above: the controls inside are placed against the
    // frame, not against the window.
    constexpr int kFrameWidth = 6120;
    makeLabel(frame, kFrameWidth, QStringLiteral("تاريخ"), 120, 360, 600);
    DTDate = makeNamed<QDateEdit>(frame, "DTDate");
    DTDate->setDisplayFormat(kShopDateFormat);
    DTDate->setCalendarPopup(true);
    place(DTDate, kFrameWidth, 780, 330, 1800, 315);
    makeLabel(frame, kFrameWidth, QStringLiteral("الوقت"), 2760, 360, 600);
    DTTime = makeNamed<QTimeEdit>(frame, "DTTime");
    DTTime->setDisplayFormat(kShopTimeFormat);
    place(DTTime, kFrameWidth, 3420, 330, 1800, 315);

    Check1 = makeNamed<QCheckBox>(this, "Check1");
    Check1->setText(QStringLiteral("تفعيل التذكير بالأصناف التي تجاوزت الحد الأدنى"));
    place(Check1, kWidth, 240, 3060, 6120, 285);

    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    place(SaveBut, kWidth, 240, 3600, 1800, 495);
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    place(ownerButton2, kWidth, 2160, 3600, 1800, 495);

    connect(SaveBut, &OwnerButton::Click, this, &SettingMsgFrm::SaveBut_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &SettingMsgFrm::ownerButton2_Click);
}

void SettingMsgFrm::Form_Load() {
    guarded([&] {
        // The start state, which a row without text leaves as it is: no text, unticked, today, now.
        const QDateTime now = Platform::instance().now();
        Commenttxt->clear();
        ActiveCheck->setChecked(false);
        DTDate->setDate(now.date());
        // Rebuilt from its parts to drop the milliseconds: 14:05:09.730 becomes 14:05:09.
        DTTime->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        Query q = db().query(QStringLiteral("SELECT Alert_MSG, Alert_Show, Alert_Date, Alert_Time FROM AlertMSG WHERE id = 1"));
        if (q.next()) {
            Commenttxt->setPlainText(q.toText(0));
            // Asks the box, not the column, whether there is a message; the switch, date and time
            // of a row count only with one.
            if (!Commenttxt->toPlainText().isEmpty()) {
                ActiveCheck->setChecked(q.toInt(1) == 1);
                // A stored date that yields no value leaves today in the box, and likewise the
                // time below stays at now.
                if (auto d = AlertSchedule::ReadAlertDate(q.value(2))) DTDate->setDate(d->date());
                if (auto t = AlertSchedule::ReadAlertTime(q.value(3))) DTTime->setTime(*t);
            }
        }
        // Outside the row's test, since this switch does not depend on AlertMSG having a row or a
        // text.
        Check1->setChecked(AlertSchedule::ReorderReminderWanted());
    });
}

void SettingMsgFrm::SaveBut_Click() {
    guarded([&] {
        // A refusal returns before anything is written and leaves the window open with its
        // entries.
        if (!CheckRight(kSaveRight, QString(), kRefusedSettingsText)) return;
        // An empty message takes the focus and is stored all the same.
        if (Commenttxt->toPlainText().isEmpty()) Commenttxt->setFocus();
        {
            Transaction t(db());
            // Creates row 1 on the first save and leaves an existing one alone. An UPDATE that
            // finds no row changes nothing and reports no error, so the row must be there first.
            db().exec(QStringLiteral("INSERT OR IGNORE INTO AlertMSG (id) VALUES (1)"));
            db().exec(QStringLiteral("UPDATE AlertMSG SET Alert_MSG = ?, Alert_Show = ?, Alert_Date = ?, Alert_Time = ? "
                                     "WHERE id = 1"),
                      {Commenttxt->toPlainText(), ActiveCheck->isChecked() ? 1 : 0,
                       DTDate->date().toString(kDateFormat), DTTime->time().toString(kTimeFormat)});
            t.commit();
        }
        // Reached only after the commit: a database error skips both this and the unload, so the
        // window stays open and the old switch remains.
        SaveSetting(kAlarmKey, kAlarmSection, kOrderLimitKey, Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        forms().unload(this);
    });
}

void SettingMsgFrm::ownerButton2_Click() { forms().unload(this); }

void SettingMsgFrm::Form_Unload() {
    // Without a loaded main window there is no timer to set. Check1 is not passed on, so a tick
    // that was never saved has no effect.
    if (MainFrm* main = forms().loaded<MainFrm>()) AlertSchedule::ApplyReorderSetting(main->Timer3);
}

}  // namespace tirvex
