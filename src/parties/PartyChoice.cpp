#include "parties/PartyChoice.h"

#include <QEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include "catalogue/EntryList.h"
#include "core/Guarded.h"

namespace tirvex {

namespace {
const QString kPlaceholder = QStringLiteral("-- اختر --");
}  // namespace

PartyChoice::PartyChoice(EntryList* list, PartyList parties, Read read, NameOf nameOf, ReadAt readAt)
    : QObject(list), list_(list), readAt_(readAt) {
    setSource(parties, std::move(read), std::move(nameOf));
    connect(&PartyChanges::instance(), &PartyChanges::changed, this, [this](PartyList changed) {
        if (changed == follows_ && read_) stale_ = true;
    });
    // A pick from the list or a typed name that equals an entry is that entry's party.
    connect(list_, &EntryList::entrySelected, this, [this] { dropHeld(); });
    list_->installEventFilter(this);
    if (list_->lineEdit()) list_->lineEdit()->installEventFilter(this);
}

void PartyChoice::setSource(std::optional<PartyList> follows, Read read, NameOf nameOf) {
    follows_ = follows;
    read_ = std::move(read);
    nameOf_ = std::move(nameOf);
    dropHeld();
    stale_ = bool(read_);
    // Until its first read the list holds its placeholder alone.
    if (read_) {
        list_->setEntries({{kPlaceholder, 0}});
        list_->standOnEntry(0);
    } else {
        list_->setEntries({});
        list_->showUnmatchedText(QString());
    }
}

void PartyChoice::takeMovesAndWrittenText() {
    // The list's own selections move it with the signals blocked.
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (entry >= 0 && entry != list_->selectedEntry()) list_->selectEntry(entry);
    });
    // Typing is matched by the list itself, and a pick writes the text of the entry the list moved to.
    connect(list_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (list_->lineEdit()->isModified()) return;
        const int current = list_->currentIndex();
        if (current >= 0 && list_->itemText(current) == text) return;
        guarded([&] { showText(text); });
    });
}

bool PartyChoice::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched != list_ || readAt_ == ReadAt::Use) break;
        [[fallthrough]];
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:  // steps through the entries without the focus
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        // Before the list handles the event: the popup opens on, and the keys match, the fresh list.
        if (stale_) guarded([&] { refresh(); });
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void PartyChoice::reset() {
    dropHeld();
    list_->selectEntry(0);
}

void PartyChoice::readIfStale() {
    if (stale_) refresh();
}

void PartyChoice::refresh() {
    if (!read_) return;
    const int selected = list_->selectedEntry();
    const qint64 chosen = selected > 0 ? list_->selectedId() : 0;
    const qint64 held = holds() ? heldId_ : 0;
    const QString text = list_->currentText();
    // Read at a key, the list keeps the cursor and the selection the key acts on.
    QLineEdit* edit = list_->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selectionStart = edit ? edit->selectionStart() : -1;
    const int selectionLength = edit ? int(edit->selectedText().size()) : 0;
    const auto keepCursor = qScopeGuard([&] {
        if (!edit || edit->text() != text) return;
        if (selectionStart >= 0)
            edit->setSelection(cursor == selectionStart ? selectionStart + selectionLength : selectionStart,
                               cursor == selectionStart ? -selectionLength : selectionLength);
        else
            edit->setCursorPosition(cursor);
    });

    std::vector<ListEntry> parties = read_();
    std::vector<ListEntry> entries;
    entries.reserve(parties.size() + 1);
    entries.push_back({kPlaceholder, 0});
    for (ListEntry& e : parties) entries.push_back(std::move(e));
    parties = {};
    list_->setEntries(std::move(entries));
    stale_ = false;
    ++reads_;

    if (selected == 0) return list_->standOnEntry(0);
    const qint64 id = chosen != 0 ? chosen : held;
    if (id != 0) {
        if (const int entry = list_->indexOfId(id); entry >= 1) {
            dropHeld();
            return list_->standOnEntry(entry);
        }
        // Chosen by id while the list leaves it out (made inactive meanwhile, or held): kept by its name.
        list_->showUnmatchedText(text);
        const bool stored = nameOf_ && nameOf_(id);
        if (stored) return keep(id, text);
        if (keepGone_) keep(id, text);
        else dropHeld();
        emit chosenGone();
        return;
    }
    // A text that named no party may name one now.
    list_->setEntryText(text);
}

bool PartyChoice::choose(qint64 id) {
    if (id == 0) return false;
    readIfStale();
    const int entry = list_->indexOfId(id);
    if (entry < 1) return false;
    list_->selectEntry(entry);
    return true;
}

void PartyChoice::hold(qint64 id, const QString& name) {
    list_->showUnmatchedText(name);
    keep(id, name);
}

void PartyChoice::show(qint64 id, const QString& name) {
    if (!stale_ && list_->indexOfId(id) >= 1) {
        list_->selectEntry(list_->indexOfId(id));
        return;
    }
    hold(id, name);
}

void PartyChoice::showText(const QString& text) {
    readIfStale();
    list_->setEntryText(text);
}

void PartyChoice::showWithoutParty(const QString& text) {
    dropHeld();
    list_->showUnmatchedText(text);
}

qint64 PartyChoice::shownId() const {
    if (list_->selectedEntry() >= 1) return list_->selectedId();
    return holds() ? heldId_ : 0;
}

bool PartyChoice::holds() const {
    return heldId_ != 0 && list_->selectedEntry() < 0 && list_->currentText() == heldName_;
}

void PartyChoice::keep(qint64 id, const QString& name) {
    heldId_ = id;
    heldName_ = name;
}

void PartyChoice::dropHeld() {
    heldId_ = 0;
    heldName_.clear();
}

}  // namespace tirvex
