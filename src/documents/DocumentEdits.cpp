#include "documents/DocumentEdits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QWidget>

#include "core/Platform.h"
#include "documents/WorkingSerials.h"

namespace tirvex {

namespace {

// A question about a document stands over its own form: the form comes to the front and takes the
// focus first, whichever window was in front (a log-off or the exit asks one form after the other).
void bringForward(QWidget* form) {
    if (!form || !form->isVisible()) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (sub->isMinimized()) sub->showNormal();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
    }
    QWidget* window = form->window();
    window->raise();
    window->activateWindow();
    QWidget* focus = form->focusWidget();
    if (!focus || !form->isAncestorOf(focus)) focus = form;
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

DocumentEdits::DocumentEdits(QWidget* form, QWidget* saveButton, std::function<bool()> canSave,
                             std::function<void()> save)
    : QObject(form), saveButton_(saveButton), canSave_(std::move(canSave)), save_(std::move(save)) {}

void DocumentEdits::watch(std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        if (c) watchOne(c);
}

void DocumentEdits::watchOne(QWidget* control) {
    const auto change = [this] {
        changed();
        emit controlChanged();
    };
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::currentIndexChanged, this, change);
        // A typed name that matches no entry is a change too.
        if (list->lineEdit()) connect(list->lineEdit(), &QLineEdit::textEdited, this, change);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // Only what is typed: the boxes the totals rewrite follow the lines, which change by themselves.
        connect(box, &QLineEdit::textEdited, this, change);
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        connect(date, &QDateEdit::dateChanged, this, change);
    } else if (auto* note = qobject_cast<QPlainTextEdit*>(control)) {
        connect(note, &QPlainTextEdit::textChanged, this, change);
    } else if (auto* tick = qobject_cast<QAbstractButton*>(control)) {
        connect(tick, &QAbstractButton::toggled, this, change);
    }
}

void DocumentEdits::watch(WorkingSerials& serials) {
    connect(&serials, &WorkingSerials::serialChanged, this, [this] { changed(); });
}

void DocumentEdits::startNew() {
    storedOnScreen_ = false;
    unsaved_ = false;
    // The opening may have touched watched boxes while the grid still held the document that went
    // (a deleted one): an empty new document has nothing to save.
    if (saveButton_ && canSave_ && !canSave_()) saveButton_->setEnabled(false);
}

void DocumentEdits::stored() {
    storedOnScreen_ = true;
    unsaved_ = false;
}

void DocumentEdits::changed() {
    unsaved_ = true;
    if (saveButton_ && (!canSave_ || canSave_())) saveButton_->setEnabled(true);
}

bool DocumentEdits::holdsUnstored() const {
    if (storedOnScreen_) return unsaved_;
    return canSave_ ? canSave_() : unsaved_;
}

bool DocumentEdits::holdsUnstored(QWidget* form) {
    auto* edits = form ? form->findChild<DocumentEdits*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return edits && edits->holdsUnstored();
}

bool DocumentEdits::dropsSomething(Leaving how) const {
    // A change the save cannot take (a stored document left without lines) has no save to offer.
    if (storedOnScreen_ && saveButton_ && !saveButton_->isEnabled()) return false;
    if (!storedOnScreen_ && how == Leaving::Closing && draftKeepsNew_) return false;
    return holdsUnstored();
}

bool DocumentEdits::mayLeave(Leaving how) {
    if (!dropsSomething(how)) return true;
    const QString& question = storedOnScreen_ ? kSaveChangesQuestion : kSaveNewDocumentQuestion;
    bringForward(qobject_cast<QWidget*>(parent()));
    switch (Platform::instance().message(question, kDefaultTitle, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        if (save_) save_();
        // Stored by this save: a refusal leaves a new document new, or a stored one changed.
        return storedOnScreen_ && !unsaved_;
    case MsgAnswer::No:
        if (dropped_) dropped_();
        return true;
    default: return false;
    }
}

bool DocumentEdits::mayReplace(QWidget* form) {
    auto* edits = form ? form->findChild<DocumentEdits*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return !edits || edits->mayLeave(Leaving::Replacing);
}

}  // namespace tirvex
