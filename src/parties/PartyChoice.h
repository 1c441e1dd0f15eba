#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"
#include "parties/PartyLists.h"

namespace tirvex {

class EntryList;

// The party list of every document form (sale, quotation, repair card, purchase, returns, the
// transfer's hidden customer list) and of the voucher: "-- اختر --", then its parties as `read` gives
// them, put into the EntryList's model in one go. The list is read the first time it is shown or used
// (focused, clicked, scrolled, typed into, or chosen in by code), then again only after a party of its
// kind was saved, renamed or deleted (PartyChanges): a reset (New, after a save) stands on the placeholder
// and reads nothing, and a list that is never shown is never read.
//
// Choices are by id: a party chosen stays chosen by its id across every read; one the list leaves out
// (an inactive customer chosen by id) is shown by its name and kept with its id while that name is shown.
// A typed text selects the entry it equals (the last of namesakes); a text that names none chooses no one.
//
// A box whose list changes with a kind (the voucher's party box) takes another source in place; a box
// opened by a save with its party already known (the voucher again) shows that party at once and reads
// its list only when used, not when shown.
class PartyChoice : public QObject {
    Q_OBJECT
public:
    using Read = std::function<std::vector<ListEntry>()>;
    // The name of a party by id, for one the list leaves out; nullopt when there is no such party.
    using NameOf = std::function<std::optional<QString>(qint64 id)>;
    enum class ReadAt { ShowOrUse, Use };

    PartyChoice(EntryList* list, PartyList parties, Read read, NameOf nameOf = {}, ReadAt readAt = ReadAt::ShowOrUse);

    // Another list in the same box, read at its next use: the placeholder alone until then, chosen.
    // `follows` is the kind of party whose saves make it stale (none: no store tells of its rows, it is
    // read again only at the next setSource). Without `read` the box has no entries at all and takes
    // any text as it stands.
    void setSource(std::optional<PartyList> follows, Read read, NameOf nameOf = {});

    // For a box the arrow keys step through and code writes into (a picker's or the customer window's
    // hand-over): an entry the list was moved to by its index is chosen as a pick, and a text written from
    // code is matched as a typed one.
    void takeMovesAndWrittenText();

    // For a document form: a party chosen or held whose row a read finds gone stays chosen by its id under
    // the name shown, so the save names him (picked anew) or keeps him (the stored document's party).
    void keepGoneParties() { keepGone_ = true; }

    // The reset: the placeholder chosen; nothing is read.
    void reset();
    // Reads the list when it was never read or a party changed since; keeps what it shows.
    void readIfStale();
    // Reads the list now, keeping what it shows: the party chosen (by id, under its row's text now), a
    // party held by name, or the text typed matched again (it may name a party now).
    void refresh();
    // Selects the party of that id when the list holds it; false, with nothing changed, otherwise.
    bool choose(qint64 id);
    // A party the list leaves out (inactive), chosen by id: its name is shown with no entry selected,
    // and the party stands chosen while that name is shown.
    void hold(qint64 id, const QString& name);
    // The party of that id under its name, reading nothing: on its own entry where the list was read and
    // holds it, else held by that name, and on its entry once the list is read.
    void show(qint64 id, const QString& name);
    // Writes a name as code does: the entry of exactly that text (the last of namesakes) is chosen, else
    // the text stands alone with no party chosen.
    void showText(const QString& text);
    // The text alone, with no party chosen, whatever entry has it.
    void showWithoutParty(const QString& text);

    // The party the box stands for: its chosen entry's id, the held party while its name is shown, else 0.
    qint64 shownId() const;
    // A party the list leaves out is shown, by its name.
    bool holds() const;
    // How often the list was read (a reset reads none).
    int reads() const { return reads_; }
    EntryList* list() const { return list_; }

signals:
    // A read found the chosen or held party gone: its name stays, with no party behind it unless the box
    // keeps gone parties.
    void chosenGone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keep(qint64 id, const QString& name);
    void dropHeld();

    EntryList* list_;
    std::optional<PartyList> follows_;
    Read read_;
    NameOf nameOf_;
    ReadAt readAt_;
    bool stale_ = true;  // never read, or a party changed since the last read
    bool keepGone_ = false;
    int reads_ = 0;
    qint64 heldId_ = 0;
    QString heldName_;
};

}  // namespace tirvex
