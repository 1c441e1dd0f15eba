#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/Forms.h"
#include "mainwindow/Commands.h"

namespace tirvex {

// The five picture lists of the shortcut window.
enum class ShortcutList { lvMenu, LV1, LV2, LV3, LV4 };

// One picture of a list, in the order the window adds them.
struct ShortcutItem {
    ShortcutList list;
    QString key;
    QString caption;
    int picture;  // 1-based index into the window's picture list
};

// What a double click on a key does.
struct ShortcutCommand {
    QString key;
    QString right;     // column of Staff_Permission; empty: open for every logged-in user
    QString form;      // the form shown
    ShowMode mode = ShowMode::Child;
    HandOff handOff = HandOff::None;
    AfterShow after = AfterShow::None;
    // Shows the form; empty while the form is not part of the program, and the item is then disabled.
    std::function<void()> opener = {};
};

const std::vector<ShortcutItem>& shortcutItems();
const std::vector<ShortcutCommand>& shortcutCommands();
// Keys are compared exactly; nullptr for a key the table does not hold.
const ShortcutCommand* findShortcut(const QString& key);

// Sets what a key shows once its right is granted; the settings window registers one opener per
// page key, since it chooses its page before it shows.
void registerShortcutOpener(const QString& key, std::function<void()> opener);

// Checks the key's right and opens its form, as a double click on its picture does.
void OpenShortcut(const QString& key);

}  // namespace tirvex
