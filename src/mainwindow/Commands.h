#pragma once

#include <QString>
#include <functional>

namespace tirvex {

// What a command hands the form it opens, set after the right is granted and before the form opens.
enum class HandOff {
    None,
    NewDocument,     // DocEditMode = 0
    NewSalesReturn,  // ReSalesEditMode = 0
    NewRepairCard,   // MaintEditMode = 0
    BackupPage,      // SetupForBackup = true
    InfoPage,        // SetupForBackup = false
    NoPicker,        // PickerCaller cleared: a master opening hands no choice to another form
};

enum class AfterShow {
    None,
    HideStatusBar,  // the sales form hides the main window's status bar
};

// The run shared by menu items, bar buttons and shortcut pictures: `granted` asks the rights (showing
// any refusal) and prepares; when it returns true the hand-off is set, `opener` runs and what follows
// the show is applied. A failure at any step shows in an error box and leaves the form unopened.
void RunCommand(const QString& name, const std::function<bool()>& granted, HandOff handOff, AfterShow after,
                std::function<void()> opener);

}  // namespace tirvex
