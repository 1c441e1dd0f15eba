#include "parties/PartyLists.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace tirvex {

PartyChanges& PartyChanges::instance() {
    static PartyChanges changes;
    return changes;
}

FreshPartyList::FreshPartyList(QComboBox* list, PartyList parties, std::function<void()> refill)
    : QObject(list), refill_(std::move(refill)) {
    connect(&PartyChanges::instance(), &PartyChanges::changed, this, [this, parties](PartyList changed) {
        if (changed == parties) stale_ = true;
    });
    list->installEventFilter(this);
    if (list->lineEdit()) list->lineEdit()->installEventFilter(this);
}

bool FreshPartyList::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        // Before the box handles the event: the popup opens on, and the keys match, the fresh list.
        if (stale_) {
            stale_ = false;
            refill_();
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tirvex
