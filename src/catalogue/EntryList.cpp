#include "catalogue/EntryList.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

namespace tirvex {

void EntryModel::setEntries(std::vector<ListEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int EntryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant EntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(entries_.size())) return QVariant();
    const ListEntry& e = entries_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return e.text;
    case Qt::UserRole: return e.id;
    default: return QVariant();
    }
}

EntryList::EntryList(QWidget* parent) : QComboBox(parent), model_(new EntryModel(this)) {
    setEditable(true);
    setModel(model_);
    // Typing must not be completed or turned into a new entry: only exact equality selects.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Sizing to the contents would measure every entry of a long list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &EntryList::matchText);
    connect(this, qOverload<int>(&QComboBox::activated), this, &EntryList::selectEntry);
}

void EntryList::setEntries(std::vector<ListEntry> entries) {
    lastIndexOfText_.clear();
    lastIndexOfText_.reserve(qsizetype(entries.size()));
    for (int i = 1; i < int(entries.size()); ++i) lastIndexOfText_.insert(entries[size_t(i)].text, i);
    // Filled from the end, so the first entry of an id is the one kept.
    firstIndexOfId_.clear();
    firstIndexOfId_.reserve(qsizetype(entries.size()));
    for (int i = int(entries.size()) - 1; i >= 0; --i) firstIndexOfId_.insert(entries[size_t(i)].id, i);
    {
        const QSignalBlocker block(this);
        model_->setEntries(std::move(entries));
    }
    selected_ = -1;
}

void EntryList::selectEntry(int index) {
    if (index < 0 || index >= model_->rowCount()) return;
    selected_ = index;
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        const QString text = model_->entry(index).text;
        if (lineEdit()->text() != text) lineEdit()->setText(text);
    }
    emit entrySelected(index);
}

void EntryList::setEntryText(const QString& text) {
    {
        const QSignalBlocker block(this);
        lineEdit()->setText(text);
    }
    matchText(text);
}

void EntryList::matchText(const QString& text) {
    const int index = lastIndexOfText_.value(text, -1);
    if (index < 1) {
        selected_ = -1;
        return;
    }
    selectEntry(index);
}

int EntryList::indexOfId(qint64 id) const {
    return firstIndexOfId_.value(id, -1);
}

qint64 EntryList::selectedId() const { return selected_ >= 0 ? model_->entry(selected_).id : 0; }

}  // namespace tirvex
