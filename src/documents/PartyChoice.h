#pragma once

#include <functional>
#include <vector>

#include "catalogue/ProductStore.h"
#include "parties/PartyLists.h"

namespace tirvex {

class EntryList;
class FreshPartyList;

// The party list of a purchase or return form: "-- اختر --", then its parties as `read` gives them.
// A party saved meanwhile (in its own window, by an import) is in it the next time it is used.
class PartyChoice {
public:
    PartyChoice(EntryList* list, PartyList parties, std::function<std::vector<ListEntry>()> read);

    // The reset's fill, on the placeholder.
    void fill();
    // Read anew, keeping the party chosen (by id) or the text typed.
    void refresh();
    // Selects the party of that id, read anew first when the list does not hold it yet (a party
    // added meanwhile); false, with nothing changed, for an id no listed party has.
    bool choose(qint64 id);

private:
    std::vector<ListEntry> entries() const;

    EntryList* list_;
    std::function<std::vector<ListEntry>()> read_;
    FreshPartyList* fresh_;
};

}  // namespace tirvex
