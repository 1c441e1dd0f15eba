/*
 * Asks for the first administrator's name and password and has the installer create the database
 * from them. installWhereNoShop is the entry for a start: it checks the folder, runs the dialog
 * through installShop and then opens the log. The dialog closes as accepted only after
 * installDatabase has succeeded; a refused entry or a failed install keeps it open, with the
 * reason shown, for another try.
 */
#include "mainwindow/FirstAdminFrm.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/FailureTexts.h"
#include "core/Installer.h"
#include "core/Passwords.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/RunLog.h"
#include "core/Startup.h"

namespace tirvex {

namespace {
const QString kTitle = QStringLiteral("تثبيت البرنامج");
}

FirstAdminFrm::FirstAdminFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FirstAdminFrm"));
    setWindowTitle(kTitle);
    setLayoutDirection(Qt::RightToLeft);
    auto* root = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("لا توجد قاعدة بيانات للمحل في %1 بعد.\nأدخل اسم المدير الأول وكلمة مروره لإنشائها.")
                                 .arg(isolated(programFolder())),
                             this);
    intro->setObjectName(QStringLiteral("Introlbl"));
    intro->setWordWrap(true);
    root->addWidget(intro);
    auto* form = new QFormLayout;
    // The dialog runs right to left, but names and passwords are typed left to right, so each box
    // sets its own direction.
    const auto box = [this](const char* name, bool hidden) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setLayoutDirection(Qt::LeftToRight);
        if (hidden) b->setEchoMode(QLineEdit::Password);
        return b;
    };
    UserNametxt = box("UserNametxt", false);
    PassWordtxt = box("PassWordtxt", true);
    PassWordAgaintxt = box("PassWordAgaintxt", true);
    form->addRow(QStringLiteral("اسم المستخدم"), UserNametxt);
    form->addRow(QStringLiteral("كلمة المرور"), PassWordtxt);
    form->addRow(QStringLiteral("تأكيد كلمة المرور"), PassWordAgaintxt);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    InstallBut = new QPushButton(QStringLiteral("تثبيت"), this);
    InstallBut->setObjectName(QStringLiteral("InstallBut"));
    CancelBut = new QPushButton(QStringLiteral("إلغاء"), this);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    // Enter moves on from box to box; it installs only from the last one.
    for (QPushButton* b : {InstallBut, CancelBut}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(InstallBut);
    buttons->addWidget(CancelBut);
    root->addLayout(buttons);
    connect(UserNametxt, &QLineEdit::returnPressed, PassWordtxt, [this] { PassWordtxt->setFocus(); });
    connect(PassWordtxt, &QLineEdit::returnPressed, PassWordAgaintxt, [this] { PassWordAgaintxt->setFocus(); });
    connect(PassWordAgaintxt, &QLineEdit::returnPressed, this, &FirstAdminFrm::InstallBut_Click);
    connect(InstallBut, &QPushButton::clicked, this, &FirstAdminFrm::InstallBut_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
}

// The checks run from the top box to the bottom one and stop at the first that fails, so one
// message is shown at a time and the focus lands on the box to correct.
void FirstAdminFrm::InstallBut_Click() {
    const auto refuse = [this](const QString& text, QLineEdit* focus) {
        Platform::instance().message(text, kTitle, MsgIcon::Warning);
        focus->setFocus();
    };
    if (UserNametxt->text().trimmed().isEmpty()) return refuse(QStringLiteral("أدخل اسم المستخدم"), UserNametxt);
    // A pasted control character could never be typed at the login: the new shop would be locked.
    if (holdsControlCharacter(UserNametxt->text())) return refuse(kUserNameControlText, UserNametxt);
    // Not trimmed, unlike the check of the name: spaces count as password characters.
    if (PassWordtxt->text().isEmpty()) return refuse(QStringLiteral("أدخل كلمة المرور"), PassWordtxt);
    if (holdsControlCharacter(PassWordtxt->text())) {
        // The password has to be typed anew, so the old confirmation is emptied with it.
        PassWordAgaintxt->clear();
        return refuse(kPasswordControlText, PassWordtxt);
    }
    if (PassWordtxt->text() != PassWordAgaintxt->text()) {
        PassWordAgaintxt->clear();
        return refuse(QStringLiteral("كلمتا المرور مختلفتان، أعد كتابة التأكيد"), PassWordAgaintxt);
    }
    InstallRequest request;
    request.programFolder = programFolder();
    request.adminUser = UserNametxt->text();
    request.adminPassword = PassWordtxt->text();
    const InstallResult result = installDatabase(request);
    if (!result.ok) {
        // The installer's words (the engine's or the system's among them) are for the log.
        qCWarning(lcStartup).noquote() << result.message;
        Platform::instance().message(
            QStringLiteral("تعذر إنشاء قاعدة البيانات في %1. تأكد أن المجلد قابل للكتابة وأن على القرص مساحة، ثم أعد المحاولة.")
                .arg(isolated(helpFolder())),
            kTitle, MsgIcon::Critical);
        // The window stays open with its entries, so Install can be pressed again once the folder
        // or disk is in order.
        return;
    }
    qCInfo(lcStartup).noquote() << result.message;
    accept();
}

// Both files must be absent. If just one of them exists the folder counts as holding a shop, and
// the install window is not offered over what is left there.
bool FirstAdminFrm::folderHoldsNoShop() {
    return !QFileInfo::exists(databasePath()) && !QFileInfo::exists(settingsPath());
}

bool FirstAdminFrm::installShop() {
    FirstAdminFrm window;
    // exec blocks until the dialog ends. Cancel, Esc and the close box all give Rejected, and so
    // false.
    return window.exec() == QDialog::Accepted;
}

// Returns true without showing anything when the folder already holds a shop. Otherwise the
// outcome is kept first and the log is opened whether the install succeeded or was given up, so
// the messages of a failed try are not lost.
bool FirstAdminFrm::installWhereNoShop() {
    if (!folderHoldsNoShop()) return true;
    const bool installed = installShop();
    openProgramLogOnceFolderStands();
    return installed;
}

}  // namespace tirvex
