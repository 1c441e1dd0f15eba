/*
 * Keeps two tables joined by key, the shortcut pictures with their captions and the commands
 * behind them, and runs a command when its key is opened. Commands start without an opener;
 * registerShortcutOpener stores one and signals the change, and until then OpenShortcut does
 * nothing for that key. The tables live as long as the program, so pointers and references into
 * them can be kept.
 */
#include "mainwindow/Shortcuts.h"

#include "core/Rights.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

namespace {

// Returned as mutable so that openers can be stored in place. Rows must not be added, removed or
// reordered at run time: findShortcut hands out pointers into this vector, and registerFormOpener
// registers openers while looping over it. Key and form can differ: "CategoriesFrm" opens
// SerialTrakingfrm.
std::vector<ShortcutCommand>& commandTable() {
    constexpr ShowMode Child = ShowMode::Child;
    // clang-format off
    static std::vector<ShortcutCommand> table = {
        {"CustomersFrm", "CheckCust", "CustomersFrm", ShowMode::Modal, HandOff::NoPicker},
        {"InsuranceFrm", "Check9", "InsuranceFrm", Child},
        {"StaffFrm", "Check6", "StaffFrm", Child},
        {"SellComputerFrm", "Check11", "SellComputerFrm", Child, HandOff::None, AfterShow::HideStatusBar},
        {"CompinFrm", "Check1", "CompinFrm", Child},
        {"ProductsFrm", "Check5", "ProductsFrm", Child},
        {"MaintFrm", "Check3", "MaintFrm", Child},
        {"ViewMaintFrm", "Check2", "ViewMaintFrm", Child},
        {"MainMenuFrm", "Check10", "MainMenuFrm", Child},
        {"ViewCompinFrm", "Check0", "ViewCompinFrm", Child},
        {"CategoriesFrm", "CheckEhsa", "SerialTrakingfrm", Child},
        {"ProFrm", "Check8", "GroupFrm", Child},
        {"ComputerSysFrm", "Check5", "OutStoreFrm", Child},
        {"ProMove", "Check10", "ProMoveFrm", Child},
        {"ChecksFrm", "Check7", "ChecksFrm", Child},
        // The settings window's keys each choose a page; only the backup page is handed a flag.
        {"BackupFrm", "Check8", "SetupFrm", Child, HandOff::BackupPage},
        {"LogoFrm", "Check8", "SetupFrm", Child},
        {"InfoFrm", "", "SetupFrm", Child},
    };
    // clang-format on
    return table;
}

}  // namespace

// Each key here needs a row in commandTable, or its picture would have no command to run.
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

// Returns nullptr for an unknown key, so callers have to test the result.
const ShortcutCommand* findShortcut(const QString& key) {
    for (const ShortcutCommand& c : commandTable())
        if (c.key == key) return &c;
    return nullptr;
}

// An unknown key is ignored without a signal. An empty function takes the opener away again and is
// signalled like any other change.
void registerShortcutOpener(const QString& key, std::function<void()> opener) {
    for (ShortcutCommand& c : commandTable()) {
        if (c.key != key) continue;
        c.opener = std::move(opener);
        // Emitted after the opener is stored, so a directly connected slot that looks the command
        // up finds the new state.
        emit menuOpenerSignals().shortcutOpenerChanged(key);
        return;
    }
}

void OpenShortcut(const QString& key) {
    const ShortcutCommand* command = findShortcut(key);
    if (!command || !command->opener) return;
    // The right is passed as a function, so RunCommand decides when to ask. An empty right, as for
    // "InfoFrm", answers true without calling CheckRight.
    RunCommand(
        key, [command] { return command->right.isEmpty() || CheckRight(command->right); }, command->handOff,
        command->after, command->opener);
}

}  // namespace tirvex
