#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/Forms.h"
#include "mainwindow/Commands.h"
#include "mainwindow/Shortcuts.h"

namespace tirvex {

enum class EntryKind {
    Item,       // a menu item
    Separator,  // a menu separator
    Button,     // a button of the main window's two-row button bar
};

enum class RefusalTitle {
    Default,  // "Tirvana - Tirvex"
    Alt,      // "Quellora - Dravik"
};

// One menu item, separator or bar button of the main window and the command behind it.
struct MenuEntry {
    QString name;     // objectName of the QAction or button
    QString parent;   // top menu (M1 ... M3) or bar row (Picture1, Picture2)
    EntryKind kind = EntryKind::Item;
    QString caption;  // with the "&" of its access key
    QString right;    // column of Staff_Permission; empty: no rights question
    bool adminOnly = false;  // asks IsAdmin first and ends silently when not
    RefusalTitle title = RefusalTitle::Default;
    QString form;     // the form it opens; empty: a command of the main window itself
    ShowMode mode = ShowMode::Child;
    HandOff handOff = HandOff::None;
    AfterShow after = AfterShow::None;
    bool hidden = false;
    int leftTwips = 0;   // bar buttons only
    int widthTwips = 0;  // bar buttons only
    bool unloadsOpenForms = false;  // closes the forms of barUnloadList() before it opens its own, as a bar button does
    // What the command runs once its right is granted; empty while its form is not part of the program,
    // and then the entry is disabled.
    std::function<void()> opener = {};

    QString refusalTitle() const;
};

// Every entry of the main window, menus in the bar's order and items in their menu's order,
// then the bar's buttons row by row in reading order.
const std::vector<MenuEntry>& menuEntries();
const MenuEntry* findMenuEntry(const QString& name);

// Enables an entry: `opener` runs after the entry's right check and hand-off value. An empty
// function disables the entry again.
void registerOpener(const QString& entryName, std::function<void()> opener);

// Enables every entry, bar button and shortcut picture that opens the form named `formName`, each
// showing T in its own mode, e.g. registerFormOpener<ProductsFrm>(QStringLiteral("ProductsFrm")) at
// start-up. The settings window's entries choose a page and register one opener per entry instead.
template <class T>
void registerFormOpener(const QString& formName) {
    for (const MenuEntry& entry : menuEntries())
        if (entry.form == formName)
            registerOpener(entry.name, [mode = entry.mode] { forms().show<T>(mode); });
    for (const ShortcutCommand& command : shortcutCommands())
        if (command.form == formName)
            registerShortcutOpener(command.key, [mode = command.mode] { forms().show<T>(mode); });
}

// The forms a bar button closes, in this order, before it opens its own.
const QStringList& barUnloadList();

// Tells the main window and the shortcut window when an opener changes.
class MenuOpenerSignals : public QObject {
    Q_OBJECT
signals:
    void openerChanged(const QString& entryName);
    void shortcutOpenerChanged(const QString& key);
};
MenuOpenerSignals& menuOpenerSignals();

}  // namespace tirvex
