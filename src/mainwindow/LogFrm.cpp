/*
 * Draws the login window, checks the name and password typed there and hands control to the main
 * window. showOverMain puts it up as an application-modal window, so the rest of the program takes
 * no input until it is gone. SaveBut_Click gets the user from CheckLogin and passes the name to
 * succeed, which fills the status bar, reveals the menus, unloads this window and starts the
 * timers of the main window. closingByCode_ ties these paths together: closeEvent refuses to close
 * until a login or the confirmed exit has set it.
 */
#include "mainwindow/LogFrm.h"

#include "core/Startup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QLinearGradient>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>

#include "controls/FormBehaviour.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Guarded.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Login.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/UserSettings.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/ShortcutsFrm.h"

namespace tirvex {

namespace {

// Typed password characters show as "#".
class HashMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        // Qt takes the mask character from this hint as a character code; other hints go to the
        // base style.
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

const QColor kDarkBlue(0, 0, 128);

}  // namespace

LogFrm::LogFrm() {
    setObjectName(QStringLiteral("LogFrm"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(11880), twips(5880));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    // Makes each heading from two labels with the same text. The shadow is created first because
    // later siblings lie on top, and it sits 60 twips to the right of the white front label.
    auto heading = [this](const char* shadowName, const char* name, const QString& text, int left, int top,
                          int pointSize) {
        QFont f(QStringLiteral("Times New Roman"), pointSize, QFont::Bold);
        QLabel* shadow = label(shadowName, text, left + 60, top, 4000, 600);
        shadow->setFont(f);
        shadow->setStyleSheet(QStringLiteral("color: rgb(64,64,64); background: transparent;"));
        QLabel* front = label(name, text, left, top, 4000, 600);
        front->setFont(f);
        front->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    };
    heading("Label9", "Label8", QStringLiteral("LOGIN"), 465, 120, 20);
    heading("Label10", "Label3", QStringLiteral("Morvello + (PLKZ +)"), 4035, 1320, 18);
    heading("Label1", "Label5", QStringLiteral("PLKZ +"), 255, 840, 16);

    QLabel* user = label("Label7", QStringLiteral("Username"), 3840, 2760, 1095, 285);
    QLabel* pass = label("Label6", QStringLiteral("Password"), 3840, 3240, 1095, 285);
    for (QLabel* l : {user, pass}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,128); background: transparent;"));
    }
    // Under right-to-left the label text would mirror to the left edge; keep the design's side.
    user->setLayoutDirection(Qt::LeftToRight);
    pass->setLayoutDirection(Qt::LeftToRight);

    Errorlbl = label("Errorlbl", QStringLiteral("invalid username or password"), 5010, 2280, 2145, 285);
    Errorlbl->setAlignment(Qt::AlignCenter);
    Errorlbl->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    // Tahoma, which the design's width was measured in, is not on every desktop.
    holdLongestText(Errorlbl, Errorlbl->text());
    QLabel* version = label("Label4", QStringLiteral("Version X24"), 10260, 5280, 1500, 285);
    version->setStyleSheet(QStringLiteral("color: rgb(0,0,128); background: transparent;"));

    UserNametxt = new QLineEdit(this);
    UserNametxt->setObjectName(QStringLiteral("UserNametxt"));
    UserNametxt->setGeometry(twips(4995), twips(2760), twips(2295), twips(285));
    PassWordtxt = new QLineEdit(this);
    PassWordtxt->setObjectName(QStringLiteral("PassWordtxt"));
    PassWordtxt->setGeometry(twips(4995), twips(3240), twips(2295), twips(285));
    auto* mask = new HashMaskStyle;
    // setStyle does not take ownership, so the box is made the parent and deletes the style with
    // itself.
    mask->setParent(PassWordtxt);
    PassWordtxt->setStyle(mask);
    // The style above only chooses the character; this mode is what masks the text.
    PassWordtxt->setEchoMode(QLineEdit::Password);
    for (QLineEdit* box : {UserNametxt, PassWordtxt}) {
        box->setLayoutDirection(Qt::LeftToRight);
        colourOnFocus(box);
    }

    SaveBut = new OwnerButton(this);
    SaveBut->setObjectName(QStringLiteral("SaveBut"));
    SaveBut->setCaption(QStringLiteral("Login"));
    SaveBut->setGeometry(twips(5040), twips(3840), twips(2295), twips(495));
    // The form's stored look: rounded gradient, pale yellow turning yellow under the pointer.
    SaveBut->applyProperties({{QStringLiteral("BTYPE"), 3}, {QStringLiteral("COLTYPE"), 2},
                              {QStringLiteral("BCOL"), QStringLiteral("&H0080FFFF&")},
                              {QStringLiteral("BCOLO"), QStringLiteral("&H0000FFFF&")},
                              {QStringLiteral("TX"), QStringLiteral("Login")}});
    ownerButton1 = new OwnerButton(this);
    ownerButton1->setObjectName(QStringLiteral("ownerButton1"));
    ownerButton1->setGeometry(twips(120), twips(120), twips(255), twips(255));
    ownerButton1->applyProperties({{QStringLiteral("BTYPE"), 8}, {QStringLiteral("COLTYPE"), 2},
                                   {QStringLiteral("BCOL"), QStringLiteral("&H00F0DDD0&")},
                                   {QStringLiteral("BCOLO"), QStringLiteral("&H00F0DDD0&")},
                                   {QStringLiteral("TX"), QString()}});
    ShowButtonPicture(ownerButton1, ButtonPicture::Exit, QStringLiteral("خروج من النظام"));
    connect(SaveBut, &OwnerButton::Click, this, &LogFrm::SaveBut_Click);
    // Enter in the password box logs in as the button does.
    connect(PassWordtxt, &QLineEdit::returnPressed, this, &LogFrm::SaveBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &LogFrm::ownerButton1_Click);
    // The window has no close box: Esc asks to leave the program as its exit button does.
    setExitButton(ownerButton1);

    setTabOrder(UserNametxt, PassWordtxt);
    setTabOrder(PassWordtxt, SaveBut);
    setTabOrder(SaveBut, ownerButton1);
}

// Positions and sizes are given in twips and converted here. The label belongs to the form, which
// deletes it.
QLabel* LogFrm::label(const char* name, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return l;
}

void LogFrm::Form_Load() {
    try {
        // No staff member is logged in while this window loads, so an id left from an earlier
        // login is cleared.
        session().CurrentStaffId = 0;
        Errorlbl->hide();
    } catch (const std::exception& e) {
        Platform::instance().message(failureDescription(e), QStringLiteral("Halverna - HLVN"), MsgIcon::Critical);
    }
}

void LogFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(95, 140, 208));
    g.setColorAt(0.35, QColor(214, 226, 244));
    g.setColorAt(1, QColor(245, 248, 252));
    p.fillRect(rect(), g);
    // The shadow rectangles behind the two boxes and the frame.
    p.fillRect(QRect(twips(5055), twips(2820), twips(2295), twips(285)), QColor(160, 170, 190));
    p.fillRect(QRect(twips(5055), twips(3300), twips(2295), twips(285)), QColor(160, 170, 190));
    p.setPen(QColor(95, 140, 208));
    // drawRect with a one-pixel pen reaches one pixel past the given width and height, so the
    // rectangle is shrunk to keep the right and bottom edges inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// CheckLogin has three outcomes: a user, an empty result for a refused name or password, and a
// DbError when the database fails. Only a refusal empties the boxes; after an error the entries
// stay for another try.
void LogFrm::SaveBut_Click() {
    std::optional<LoggedInUser> user;
    try {
        user = CheckLogin(UserNametxt->text(), PassWordtxt->text());
    } catch (const DbError& e) {
        // The first read found a page the open did not read damaged: the same offer, then the login
        // against the restored file.
        if (e.message() == kDatabaseDamagedText) {
            qCWarning(lcHandlers).noquote() << failureForLog(e);
            // The boxes still hold what was typed, so the second call repeats the same login. It
            // handles its own outcome, including a login that unloads this window, so the outer
            // call must return at once. If the restore is declined or fails, the window simply
            // stays.
            if (restoreAfterDamageFound()) SaveBut_Click();
            return;
        }
        // A database failure is shown and the window stays.
        qCWarning(lcHandlers).noquote() << failureForLog(e);
        Platform::instance().message(failureDescription(e), kDefaultTitle, MsgIcon::Critical);
        return;
    }
    if (!user) {
        UserNametxt->clear();
        PassWordtxt->clear();
        UserNametxt->setFocus();
        Errorlbl->show();
        return;
    }
    succeed(user->userName);
}

// The order matters: the flag is set before unload, because closeEvent ignores a close without it.
// After the unload only the main window and the form registry are used, so nothing there relies on
// members of this window.
void LogFrm::succeed(const QString& userName) {
    MainFrm& main = forms().form<MainFrm>();
    main.setStatusText(3, userName);
    main.setStatusText(4, QStringLiteral("Tirvex"));
    // The menu action is the entry in the menu bar. Making the QMenu itself visible would open it
    // as a popup.
    for (QMenu* menu : {main.M1, main.M2, main.M3, main.MB1, main.MA1}) menu->menuAction()->setVisible(true);
    closingByCode_ = true;
    forms().unload(this);
    forms().show<ShortcutsFrm>(ShowMode::Child);
    main.Timer2.start();
    const QString reorder = GetSetting(QStringLiteral("TRVX"), QStringLiteral("AlarmMSG"),
                                       QStringLiteral("OrderLimitMSG"), QStringLiteral("0"));
    // This is the setting that AlertSchedule::ReorderReminderWanted reads, compared here as a
    // number instead of as the text "1". A missing setting counts as 0 and stops the timer.
    if (ParseAmount(reorder) == 1) {
        main.Timer3.start();
    } else {
        main.Timer3.stop();
    }
    main.picAdvisory->hide();
    main.M29->setChecked(false);
}

void LogFrm::ownerButton1_Click() {
    if (!Platform::instance().ask(QStringLiteral("هل تريد الخروج من النظام ؟"))) return;
    // The connection is released before the exit is requested; answering no to the question leaves
    // everything as it was.
    session().DbConnection.reset();
    closingByCode_ = true;
    Platform::instance().exitProgram(0);
}

void LogFrm::closeEvent(QCloseEvent* event) {
    // Without a close box the window leaves only by a login or the exit button.
    if (closingByCode_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void LogFrm::showOverMain() {
    LogFrm& login = forms().form<LogFrm>();
    // Set before show, because Qt does not apply a change of modality to a window that is already
    // visible.
    login.setWindowModality(Qt::ApplicationModal);
    // Centres the window in the part of the screen that panels leave free. With a free area of
    // 1920 by 1080 at 0, 0 and a window of 800 by 400, the centres are 959, 539 and 399, 199, so
    // it moves to 560, 340.
    if (QScreen* screen = login.screen()) login.move(screen->availableGeometry().center() - login.rect().center());
    login.show();
    login.raise();
    login.activateWindow();
    login.UserNametxt->setFocus();
}

}  // namespace tirvex
