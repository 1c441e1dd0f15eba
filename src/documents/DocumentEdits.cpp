#include "documents/DocumentEdits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "core/Platform.h"
#include "documents/WorkingSerials.h"

namespace tirvex {

DocumentEdits::DocumentEdits(QWidget* form, QWidget* saveButton, std::function<bool()> canSave)
    : QObject(form), saveButton_(saveButton), canSave_(std::move(canSave)) {}

void DocumentEdits::watch(std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        if (c) watchOne(c);
}

void DocumentEdits::watchOne(QWidget* control) {
    const auto change = [this] { changed(); };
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
}

void DocumentEdits::stored() {
    storedOnScreen_ = true;
    unsaved_ = false;
}

void DocumentEdits::changed() {
    unsaved_ = true;
    if (saveButton_ && (!canSave_ || canSave_())) saveButton_->setEnabled(true);
}

bool DocumentEdits::mayLeave(const std::function<void()>& save) {
    // A new document's save stands offered on its button; a change the save cannot take (a stored
    // document left without lines) has no save to offer.
    if (!unsaved_ || !storedOnScreen_ || (saveButton_ && !saveButton_->isEnabled())) return true;
    switch (Platform::instance().message(kSaveChangesQuestion, kDefaultTitle, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        save();
        return !unsaved_;
    case MsgAnswer::No: return true;
    default: return false;
    }
}

}  // namespace tirvex
