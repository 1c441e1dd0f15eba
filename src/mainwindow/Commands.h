#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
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

// Windows opened by name. A module registers the windows it owns at start; a window of a lower
// module opens one of a higher module by its name, with an optional argument (the id of a
// document to load, a customer's name, a list of label jobs), and greys its button while the
// name has no command. An empty function removes the command.
using NamedCommand = std::function<void(const QVariant& argument)>;
void registerNamedCommand(const QString& name, NamedCommand command);
bool hasNamedCommand(const QString& name);
// Runs the command registered under `name`; false (and nothing runs) when there is none.
bool runNamedCommand(const QString& name, const QVariant& argument = {});

// Tells the windows that grey their buttons when a named command comes or goes.
class NamedCommandSignals : public QObject {
    Q_OBJECT
signals:
    void changed(const QString& name);
};
NamedCommandSignals& namedCommandSignals();

}  // namespace tirvex
