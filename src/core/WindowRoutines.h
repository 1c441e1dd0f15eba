#pragma once

#include <QString>

class QWidget;

namespace tirvex {

// Has the desktop open a file with its associated program; whatever it answers is ignored.
void ShellOpen(const QString& path);

// Centres an MDI child in the main window's work area, size unchanged; a child larger than the
// area keeps its top-left corner at the area's top-left. Any other window keeps its place. Forms call it from their
// Form_Load, before they are shown as a child: the centring then happens when the child first shows.
void CenterChild(QWidget* form);

// Takes the close command away from a form: the window menu's Close and the separator above it,
// the close box, Ctrl+F4 and the window manager's close. The form then leaves only by its own
// buttons or by code (the form registry's unload). Callable from Form_Load like CenterChild.
void RemoveCloseMenu(QWidget* form);

// What most child windows do first in their Form_Load: centred in the work area, no close command.
void CenterChildWithoutClose(QWidget* form);

}  // namespace tirvex
