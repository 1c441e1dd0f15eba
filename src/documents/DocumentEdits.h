#pragma once

// Whether a document form shows a stored document, which one, and whether its screen holds changes
// the save has not stored. A form comes to show a stored document two ways, by opening it and by
// saving it, and both go through `stored`: a document corrected right after its save is in the state
// of one reopened. Every change the user makes offers the save again, and leaving the form with a
// change unsaved asks first.

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace tirvex {

class WorkingSerials;

class DocumentEdits : public QObject {
public:
    // A change enables `saveButton` while `canSave` holds (the document has a line to save).
    DocumentEdits(QWidget* form, QWidget* saveButton, std::function<bool()> canSave);

    // What the user changes in these controls changes the document: lists, one-line and
    // several-line boxes, dates, ticks and options. Changes made while the form opens a document
    // are forgotten by the `startNew` or `stored` that ends the opening.
    void watch(std::initializer_list<QWidget*> controls);
    // A serial typed, erased, pasted or picked in the serial windows.
    void watch(WorkingSerials& serials);

    // A new document on screen: nothing stored, nothing changed.
    void startNew();
    // The screen shows a stored document as it is stored: its opening or its save.
    void stored();
    // The document on screen changed (a line added, replaced or removed, a header value).
    void changed();

    bool unsaved() const { return unsaved_; }

    // Before the form goes: with a change to a stored document unsaved, asks whether to save it.
    // Yes runs `save` and lets the form go only once everything is stored; No lets it go; Cancel
    // keeps it. True: it may go.
    bool mayLeave(const std::function<void()>& save);

private:
    void watchOne(QWidget* control);

    QWidget* saveButton_;
    std::function<bool()> canSave_;
    bool storedOnScreen_ = false;  // a stored document, not a new one
    bool unsaved_ = false;
};

inline const QString kSaveChangesQuestion =
    QStringLiteral("لم تحفظ التعديلات التي أجريتها على هذا المستند، هل تريد حفظها قبل الخروج؟");

}  // namespace tirvex
