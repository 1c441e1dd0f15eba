#include "catalogue/EntryList.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <algorithm>

namespace tirvex {

namespace {
// A page fills a popup a few times over; reading it from an index costs a fraction of a millisecond.
constexpr int kSourcePage = 200;
}  // namespace

void EntryModel::setEntries(std::vector<ListEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    sourced_ = 0;
    sourceDone_ = !source_.page;
    endResetModel();
}

void EntryModel::setSource(EntrySource source) { source_ = std::move(source); }

bool EntryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !sourceDone_; }

void EntryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    std::optional<ListEntry> after;
    if (sourced_ > 0) after = entries_.back();
    std::vector<ListEntry> page = source_.page(after, kSourcePage);
    if (int(page.size()) < kSourcePage) sourceDone_ = true;
    if (page.empty()) return;
    const int first = int(entries_.size());
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    for (ListEntry& e : page) entries_.push_back(std::move(e));
    sourced_ += int(page.size());
    endInsertRows();
    emit entriesAdded(first);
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
    connect(model_, &EntryModel::entriesAdded, this, &EntryList::indexEntries);
    // Stepping with the keys onto the last entry read reads on, as scrolling the popup does.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index == model_->rowCount() - 1) model_->fetchMore(QModelIndex());
    });
}

void EntryList::setEntries(std::vector<ListEntry> entries) {
    lastIndexOfText_.clear();
    lastIndexOfText_.reserve(qsizetype(entries.size()));
    firstIndexOfId_.clear();
    firstIndexOfId_.reserve(qsizetype(entries.size()));
    {
        const QSignalBlocker block(this);
        model_->setEntries(std::move(entries));
    }
    indexEntries(0);
    selected_ = -1;
    unread_.reset();
}

bool EntryList::holdsEntries(const std::vector<ListEntry>& entries) const { return model_->holds(entries); }

void EntryList::refreshEntries(std::vector<ListEntry> entries) {
    const int selected = selected_;
    const qint64 id = selectedId();
    const QString text = currentText();
    setEntries(std::move(entries));
    const int again = selected == 0 ? 0 : selected > 0 ? indexOfId(id) : -1;
    if (again >= 0) return standOnEntry(again);
    showUnmatchedText(text);
    if (selected < 0) matchText(text);
}

void EntryList::standOnEntry(int index) {
    if (index < 0 || index >= model_->rowCount()) return;
    unread_.reset();
    selected_ = index;
    const QSignalBlocker block(this);
    // The same pick again (a scan of a product of the same group) changes nothing on screen.
    if (currentIndex() != index) setCurrentIndex(index);
    writeText(model_->entry(index).text);
}

void EntryList::showUnmatchedText(const QString& text) {
    unread_.reset();
    selected_ = -1;
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
    writeText(text);
}

// Only an editable list has a text of its own; a drop-down shows its entry's.
void EntryList::writeText(const QString& text) {
    if (QLineEdit* edit = lineEdit(); edit && edit->text() != text) edit->setText(text);
}

void EntryList::indexEntries(int first) {
    const int count = model_->rowCount();
    for (int i = std::max(first, 1); i < count; ++i) lastIndexOfText_.insert(model_->entry(i).text, i);
    // The first entry of an id is the one kept: a whole list is indexed from its end, one look-up a row.
    if (first == 0) {
        for (int i = count - 1; i >= 0; --i) firstIndexOfId_.insert(model_->entry(i).id, i);
        return;
    }
    for (int i = first; i < count; ++i)
        if (!firstIndexOfId_.contains(model_->entry(i).id)) firstIndexOfId_.insert(model_->entry(i).id, i);
}

void EntryList::setSource(EntrySource source) { model_->setSource(std::move(source)); }

void EntryList::readFirstPage() {
    if (model_->sourced() == 0) model_->fetchMore(QModelIndex());
}

void EntryList::selectEntry(int index) {
    if (index < 0 || index >= model_->rowCount()) return;
    standOnEntry(index);
    emit entrySelected(index);
}

void EntryList::showEntryText(const QString& text) {
    const int index = lastIndexOfText_.value(text, -1);
    if (index >= 1) {
        selectEntry(index);
        return;
    }
    selectEntry(0);
    setEntryText(text);
}

void EntryList::setEntryText(const QString& text) {
    {
        const QSignalBlocker block(this);
        if (QLineEdit* edit = lineEdit()) edit->setText(text);
    }
    matchText(text);
}

void EntryList::matchText(const QString& text) {
    const int index = lastIndexOfText_.value(text, -1);
    if (index >= 1) {
        selectEntry(index);
        return;
    }
    selected_ = -1;
    unread_.reset();
    if (!model_->source().find) return;
    std::optional<ListEntry> found = model_->source().find(text);
    if (!found) return;
    unread_ = std::move(found);
    selected_ = kUnreadEntry;
    emit entrySelected(kUnreadEntry);
}

int EntryList::indexOfId(qint64 id) const {
    return firstIndexOfId_.value(id, -1);
}

qint64 EntryList::selectedId() const {
    if (selected_ == kUnreadEntry) return unread_->id;
    return selected_ >= 0 ? model_->entry(selected_).id : 0;
}

}  // namespace tirvex
