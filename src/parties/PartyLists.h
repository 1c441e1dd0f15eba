#pragma once

#include <QObject>
#include <functional>

class QComboBox;

namespace tirvex {

enum class PartyList { Customers, Suppliers };

// Told whenever a customer or a supplier is added, changed or removed, wherever that happens (its
// window, a quick add, an import), so that the party lists of open documents can follow.
class PartyChanges : public QObject {
    Q_OBJECT
public:
    static PartyChanges& instance();
    static void saved(PartyList list) { emit instance().changed(list); }

signals:
    void changed(PartyList list);
};

// One party list of an open form: after a change of its parties it is read again when it is next
// used (focused, clicked, typed into), once, never at every key; `refill` keeps what the box shows.
class FreshPartyList : public QObject {
    Q_OBJECT
public:
    FreshPartyList(QComboBox* list, PartyList parties, std::function<void()> refill);
    // The form has just filled the list itself.
    void filled() { stale_ = false; }
    bool stale() const { return stale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> refill_;
    bool stale_ = false;
};

}  // namespace tirvex
