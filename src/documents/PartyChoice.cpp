/*
 * Fills a party list with a placeholder at entry 0 and the parties that read_ returns after it.
 * Each fill or refresh is followed by fresh_->filled(), and fresh_ is given a callback that runs
 * refresh() again.
 */
#include "documents/PartyChoice.h"

#include "catalogue/EntryList.h"
#include "core/Guarded.h"

namespace tirvex {

PartyChoice::PartyChoice(EntryList* list, PartyList parties, std::function<std::vector<ListEntry>()> read)
    : list_(list), read_(std::move(read)),
      fresh_(new FreshPartyList(list, parties, [this] { guarded([&] { refresh(); }); })) {}

std::vector<ListEntry> PartyChoice::entries() const {
    std::vector<ListEntry> parties{{QStringLiteral("-- اختر --"), 0}};
    for (ListEntry& e : read_()) parties.push_back(std::move(e));
    return parties;
}

void PartyChoice::fill() {
    list_->setEntries(entries());
    fresh_->filled();
    list_->selectEntry(0);
}

void PartyChoice::refresh() {
    list_->refreshEntries(entries());
    fresh_->filled();
}

bool PartyChoice::choose(qint64 id) {
    if (id == 0) return false;
    // Entry 0 is the placeholder, so an index below 1 means the party is not listed.
    if (list_->indexOfId(id) < 1) refresh();
    const int entry = list_->indexOfId(id);
    if (entry < 1) return false;
    list_->selectEntry(entry);
    return true;
}

}  // namespace tirvex
