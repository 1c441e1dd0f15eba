#include "controls/ListPick.h"

#include <QComboBox>
#include <QLineEdit>

namespace tirvex {

int PickedListEntry(const QComboBox* list) {
    const int current = list->currentIndex();
    if (current < 1 || list->itemText(current) != list->currentText()) return -1;
    // Typing marks the box modified; the list writing its entry's text (a pick) clears the mark.
    if (const QLineEdit* edit = list->lineEdit(); edit && edit->isModified()) return -1;
    return current;
}

int LastListEntryOfText(const QComboBox* list, const QString& text) {
    for (int entry = list->count() - 1; entry >= 1; --entry)
        if (list->itemText(entry) == text) return entry;
    return -1;
}

int ListEntryForText(const QComboBox* list) {
    const int picked = PickedListEntry(list);
    return picked >= 1 ? picked : LastListEntryOfText(list, list->currentText());
}

}  // namespace tirvex
