#pragma once

#include <QObject>

namespace tirvex {

enum class PartyList { Customers, Suppliers };

// Told whenever a customer or a supplier is added, changed or removed, wherever that happens (its
// window, a quick add, an import), so that the party lists of open documents (PartyChoice) read
// their parties again, once, when next used.
class PartyChanges : public QObject {
    Q_OBJECT
public:
    static PartyChanges& instance();
    static void saved(PartyList list) { emit instance().changed(list); }

signals:
    void changed(PartyList list);
};

}  // namespace tirvex
