/*
 * Runs the commands that open windows, either directly through RunCommand or by name from a table
 * filled at run time. Named commands carry no rights check, hand-off or error box of their own
 * here: what their function throws reaches the caller of runNamedCommand.
 */
#include "mainwindow/Commands.h"

#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "mainwindow/MainFrm.h"

#include <QHash>

namespace tirvex {

namespace {

// Built at the first call, so registration works however early a module does it.
QHash<QString, NamedCommand>& namedCommands() {
    static QHash<QString, NamedCommand> all;
    return all;
}

void applyHandOff(HandOff handOff) {
    Session& s = session();
    switch (handOff) {
    case HandOff::None: break;
    case HandOff::NewDocument: s.DocEditMode = 0; break;
    case HandOff::NewSalesReturn: s.ReSalesEditMode = 0; break;
    case HandOff::NewRepairCard: s.MaintEditMode = 0; break;
    case HandOff::BackupPage: s.SetupForBackup = true; break;
    case HandOff::InfoPage: s.SetupForBackup = false; break;
    case HandOff::NoPicker: s.PickerCaller.clear(); break;
    }
}

}  // namespace

// `opener` is taken by value: an opener may replace the registered one while it runs.
void RunCommand(const QString& name, const std::function<bool()>& granted, HandOff handOff, AfterShow after,
                std::function<void()> opener) {
    try {
        if (!granted()) return;
        applyHandOff(handOff);
        // The hand-off is already in the session, so the opened form can read it while loading. A
        // refused right leaves the session untouched, but an opener that throws leaves the
        // hand-off set.
        opener();
        if (after == AfterShow::HideStatusBar)
            if (MainFrm* main = forms().loaded<MainFrm>(); main && main->StatusBar1) main->StatusBar1->hide();
    } catch (const std::exception& e) {
        qWarning("command %s: %s", qPrintable(name), qPrintable(failureForLog(e)));
        showError(failureDescription(e));
    }
}

void registerNamedCommand(const QString& name, NamedCommand command) {
    if (command)
        namedCommands().insert(name, std::move(command));
    else
        namedCommands().remove(name);
    // Sent after the table has changed, so a receiver that asks hasNamedCommand gets the new
    // answer.
    emit namedCommandSignals().changed(name);
}

bool hasNamedCommand(const QString& name) { return namedCommands().contains(name); }

bool runNamedCommand(const QString& name, const QVariant& argument) {
    // A copy: the command may register another under its own name while it runs.
    const NamedCommand command = namedCommands().value(name);
    if (!command) return false;
    command(argument);
    return true;
}

NamedCommandSignals& namedCommandSignals() {
    static NamedCommandSignals signals_;
    return signals_;
}

}  // namespace tirvex
