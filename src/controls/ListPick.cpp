#include "controls/ListPick.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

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

bool StandOnEntryOfId(QComboBox* list, qint64 id) {
    const int entry = id != 0 ? list->findData(id) : -1;
    if (entry < 1) return false;
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(entry);
    return true;
}

}  // namespace tirvex
