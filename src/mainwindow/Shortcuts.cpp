#include "mainwindow/Shortcuts.h"


#include "core/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

namespace {

std::vector<ShortcutCommand>& commandTable() {
    static std::vector<ShortcutCommand> table = [] {
        struct Row {
            const char* key;
            const char* right;
            const char* form;
            ShowMode mode;
            SettingsPage page;
            bool hidesStatusBar;
        };
        constexpr ShowMode Child = ShowMode::Child;
        constexpr SettingsPage None = SettingsPage::None;
        const Row rows[] = {
            {"CustomersFrm", "CheckCust", "CustomersFrm", ShowMode::Modal, None, false},
            {"InsuranceFrm", "Check9", "InsuranceFrm", Child, None, false},
            {"StaffFrm", "Check6", "StaffFrm", Child, None, false},
            {"SellComputerFrm", "Check11", "SellComputerFrm", Child, None, true},
            {"CompinFrm", "Check1", "CompinFrm", Child, None, false},
            {"ProductsFrm", "Check5", "ProductsFrm", Child, None, false},
            {"MaintFrm", "Check3", "MaintFrm", Child, None, false},
            {"ViewMaintFrm", "Check2", "ViewMaintFrm", Child, None, false},
            {"MainMenuFrm", "Check10", "MainMenuFrm", Child, None, false},
            {"ViewCompinFrm", "Check0", "ViewCompinFrm", Child, None, false},
            {"CategoriesFrm", "CheckEhsa", "SerialTrakingfrm", Child, None, false},
            {"ProFrm", "Check8", "GroupFrm", Child, None, false},
            {"ComputerSysFrm", "Check5", "OutStoreFrm", Child, None, false},
            {"ProMove", "Check10", "ProMoveFrm", Child, None, false},
            {"ChecksFrm", "Check7", "ChecksFrm", Child, None, false},
            {"BackupFrm", "Check8", "SetupFrm", Child, SettingsPage::Backup, false},
            {"LogoFrm", "Check8", "SetupFrm", Child, SettingsPage::Company, false},
            {"InfoFrm", "", "SetupFrm", Child, SettingsPage::Info, false},
        };
        std::vector<ShortcutCommand> list;
        for (const Row& r : rows) {
            ShortcutCommand c;
            c.key = QString::fromUtf8(r.key);
            c.right = QString::fromUtf8(r.right);
            c.form = QString::fromUtf8(r.form);
            c.mode = r.mode;
            c.page = r.page;
            c.hidesStatusBar = r.hidesStatusBar;
            list.push_back(std::move(c));
        }
        return list;
    }();
    return table;
}

}  // namespace

const std::vector<ShortcutItem>& shortcutItems() {
    using L = ShortcutList;
    static const std::vector<ShortcutItem> items = {
        {L::lvMenu, QStringLiteral("MainMenuFrm"), QStringLiteral("استعلام عن المبيعات"), 73},
        {L::lvMenu, QStringLiteral("ViewCompinFrm"), QStringLiteral("استعلام عن المشتريات"), 217},
        {L::lvMenu, QStringLiteral("CategoriesFrm"), QStringLiteral("تتبع الرقم التسلسلي"), 5},
        {L::lvMenu, QStringLiteral("ProFrm"), QStringLiteral("المجموعات"), 163},
        {L::lvMenu, QStringLiteral("ComputerSysFrm"), QStringLiteral("التحويلات المخزنية"), 147},
        {L::lvMenu, QStringLiteral("ProMove"), QStringLiteral("دورة مشتريات ومبيعات صنف"), 176},
        {L::lvMenu, QStringLiteral("BackupFrm"), QStringLiteral("احتياطي البيانات"), 88},
        {L::lvMenu, QStringLiteral("ChecksFrm"), QStringLiteral("الشيكات المستحقة"), 13},
        {L::LV1, QStringLiteral("CustomersFrm"), QStringLiteral("العمــلاء"), 1},
        {L::LV1, QStringLiteral("InsuranceFrm"), QStringLiteral("المــوردين"), 4},
        {L::LV1, QStringLiteral("StaffFrm"), QStringLiteral("العاملين"), 17},
        {L::LV2, QStringLiteral("SellComputerFrm"), QStringLiteral("المبيعات"), 62},
        {L::LV2, QStringLiteral("CompinFrm"), QStringLiteral("المشــتريات"), 186},
        {L::LV2, QStringLiteral("ProductsFrm"), QStringLiteral("المخــزون والأصناف"), 9},
        {L::LV3, QStringLiteral("MaintFrm"), QStringLiteral("الصيانة"), 245},
        {L::LV3, QStringLiteral("ViewMaintFrm"), QStringLiteral("استعلام عن بطاقة صيانة"), 74},
        {L::LV4, QStringLiteral("LogoFrm"), QStringLiteral("الشركة"), 21},
        {L::LV4, QStringLiteral("InfoFrm"), QStringLiteral("PLKZ +"), 16},
    };
    return items;
}

const std::vector<ShortcutCommand>& shortcutCommands() { return commandTable(); }

const ShortcutCommand* findShortcut(const QString& key) {
    for (const ShortcutCommand& c : commandTable())
        if (c.key == key) return &c;
    return nullptr;
}

void registerShortcutOpener(const QString& key, std::function<void()> opener) {
    for (ShortcutCommand& c : commandTable()) {
        if (c.key != key) continue;
        c.opener = std::move(opener);
        emit menuOpenerSignals().shortcutOpenerChanged(key);
        return;
    }
}

void OpenShortcut(const QString& key) {
    const ShortcutCommand* command = findShortcut(key);
    if (!command || !command->opener) return;
    // Copies: the opener may reach the table while it runs.
    const std::function<void()> opener = command->opener;
    const bool hidesStatusBar = command->hidesStatusBar;
    try {
        if (!command->right.isEmpty() && !CheckRight(command->right)) return;
        // The backup page is chosen by the settings window's own load when it sees this flag.
        if (command->page == SettingsPage::Backup) session().SetupForBackup = true;
        opener();
        if (hidesStatusBar)
            if (MainFrm* main = forms().loaded<MainFrm>(); main && main->StatusBar1) main->StatusBar1->hide();
    } catch (const DbError& e) {
        qWarning("shortcut %s: %s (%s)", qPrintable(key), qPrintable(e.message()), qPrintable(e.sql()));
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

}  // namespace tirvex
