#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;

namespace tirvex {

// The editable party lists (entry 0 the placeholder, then one entry per row with its id as item
// data) keep the row the user chose. A pick from the popup or with the arrow keys moves the list
// to its entry before the text changes: that entry is the choice, whatever other entry has the
// same text. Only a typed or written text is matched by name, and of equal texts the last wins.

// The entry the list itself moved to: the current entry past the placeholder, while the box
// shows its text and nothing has been typed since; -1 otherwise.
int PickedListEntry(const QComboBox* list);
// The last entry past the placeholder whose text is exactly `text`, letter case included; -1 for none.
int LastListEntryOfText(const QComboBox* list, const QString& text);
// What the list's text stands for after a change: the picked entry, else the last entry of that
// text, else -1.
int ListEntryForText(const QComboBox* list);

}  // namespace tirvex
