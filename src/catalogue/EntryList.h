#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QHash>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "catalogue/ProductStore.h"

namespace tirvex {

// Where the entries of a list as long as a catalogue come from: read a page at a time as the
// list is shown, and a typed text looked up on its own, so the list never holds them all.
struct EntrySource {
    // Up to `count` entries after `after` in the list's order (the first ones when `after` is unset).
    std::function<std::vector<ListEntry>(const std::optional<ListEntry>& after, int count)> page;
    // The entry whose text is exactly `text`.
    std::function<std::optional<ListEntry>(const QString& text)> find;
};

// The entries of a choice list: text and id, cheap for tens of thousands of rows.
class EntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(std::vector<ListEntry> entries);
    // Entries read from `source` follow the given ones, a page at a time.
    void setSource(EntrySource source);
    const EntrySource& source() const { return source_; }
    int sourced() const { return sourced_; }
    const ListEntry& entry(int row) const { return entries_[size_t(row)]; }
    bool holds(const std::vector<ListEntry>& entries) const {
        if (sourced_ != 0 || sourceDone_ != !source_.page || entries.size() != entries_.size()) return false;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text != entries_[i].text || entries[i].id != entries_[i].id) return false;
        return true;
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Entries [first, end) were read from the source.
    void entriesAdded(int first);

private:
    std::vector<ListEntry> entries_;
    EntrySource source_;
    int sourced_ = 0;  // how many entries came from the source
    bool sourceDone_ = true;
};

// An editable list whose typed text selects the entry it equals exactly (case, blanks and marks
// count; among equal texts the last wins). Entry 0 is never matched by typing, and a text that
// equals no entry leaves the list with no selected entry while the text stays as typed. Made a
// drop-down (setEditable(false)) it takes no text and selects by entry alone.
class EntryList : public QComboBox {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent = nullptr);

    void setEntries(std::vector<ListEntry> entries);
    // Whether the list holds exactly these entries, none read from its source: setting them again
    // would change nothing but cost its view a new layout.
    bool holdsEntries(const std::vector<ListEntry>& entries) const;
    // The entries read anew, raising nothing while the list shows what it showed: the entry of the id
    // it had selected (under that row's text now), else its text matched again as typed, so a text that
    // named no entry may name one now. An entry whose id is gone leaves its text with no entry selected.
    void refreshEntries(std::vector<ListEntry> entries);
    // The list's entries after the given ones come from `source` (see EntrySource); a typed text
    // that no read entry equals is looked up there. Takes effect at the next setEntries.
    void setSource(EntrySource source);
    // Reads the source's first page, if none has been read yet.
    void readFirstPage();
    // Selects an entry as code does; raises entrySelected.
    void selectEntry(int index);
    // Writes the text as code does; it selects the entry it equals.
    void setEntryText(const QString& text);
    // What selectEntry(0) then setEntryText(text) leave, without passing through entry 0 (nor
    // raising entrySelected for it) when the text names an entry.
    void showEntryText(const QString& text);
    // Selects an entry raising nothing, as a list read anew stands again on what it showed.
    void standOnEntry(int index);
    // Shows the text with no entry selected, matching nothing and raising nothing.
    void showUnmatchedText(const QString& text);

    // -1 when no entry is selected; kUnreadEntry for an entry of the source not read into the list.
    static constexpr int kUnreadEntry = std::numeric_limits<int>::max();
    int selectedEntry() const { return selected_; }
    bool hasSelection() const { return selected_ >= 0; }
    qint64 selectedId() const;
    // The first entry that stands for the id, or -1.
    int indexOfId(qint64 id) const;

signals:
    // An entry became selected: picked by the user, matched by typing, or chosen by code.
    void entrySelected(int index);

private:
    void matchText(const QString& text);
    void writeText(const QString& text);
    void indexEntries(int first);

    EntryModel* model_;
    QHash<QString, int> lastIndexOfText_;
    QHash<qint64, int> firstIndexOfId_;
    int selected_ = -1;
    std::optional<ListEntry> unread_;  // the selected entry when it is kUnreadEntry
};

}  // namespace tirvex
