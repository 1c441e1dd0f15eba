#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QHash>
#include <vector>

#include "catalogue/ProductStore.h"

namespace tirvex {

// The entries of a choice list: text and id, cheap for tens of thousands of rows.
class EntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(std::vector<ListEntry> entries);
    const ListEntry& entry(int row) const { return entries_[size_t(row)]; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ListEntry> entries_;
};

// An editable list whose typed text selects the entry it equals exactly (case, blanks and marks
// count; among equal texts the last wins). Entry 0 is never matched by typing, and a text that
// equals no entry leaves the list with no selected entry while the text stays as typed.
class EntryList : public QComboBox {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent = nullptr);

    void setEntries(std::vector<ListEntry> entries);
    // Selects an entry as code does; raises entrySelected.
    void selectEntry(int index);
    // Writes the text as code does; it selects the entry it equals.
    void setEntryText(const QString& text);

    // -1 when no entry is selected.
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

    EntryModel* model_;
    QHash<QString, int> lastIndexOfText_;
    QHash<qint64, int> firstIndexOfId_;
    int selected_ = -1;
};

}  // namespace tirvex
