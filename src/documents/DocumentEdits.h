#pragma once

// Whether a document form shows a stored document, which one, and whether its screen holds changes
// the save has not stored. A form comes to show a stored document two ways, by opening it and by
// saving it, and both go through `stored`: a document corrected right after its save is in the state
// of one reopened. Every change the user makes offers the save again, and every way out of the form
// (its exit, close box, log-off, quitting, the main window's bar, its New button, a finder opening
// another document) asks first when a change to a stored document, or a new document's lines, would
// be dropped.

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace tirvex {

class WorkingSerials;

class DocumentEdits : public QObject {
    Q_OBJECT
public:
    // How the form's document goes: the form closes, or another document takes its screen.
    enum class Leaving { Closing, Replacing };

    // A change enables `saveButton` while `canSave` holds (the document has a line to save); without
    // `canSave` a new document holds something once the user changed it. `save` is the form's save.
    DocumentEdits(QWidget* form, QWidget* saveButton, std::function<bool()> canSave, std::function<void()> save);

    // What the user changes in these controls changes the document: lists, one-line and
    // several-line boxes, dates, ticks and options. Changes made while the form opens a document
    // are forgotten by the `startNew` or `stored` that ends the opening.
    void watch(std::initializer_list<QWidget*> controls);
    // A serial typed, erased, pasted or picked in the serial windows.
    void watch(WorkingSerials& serials);

    // A new document on screen: nothing stored, nothing changed; its save is offered only for lines.
    void startNew();
    // The screen shows a stored document as it is stored: its opening or its save.
    void stored();
    // The document on screen changed (a line added, replaced or removed, a header value).
    void changed();
    // The form keeps a draft of its new document that brings it back at the next opening: closing
    // the form drops nothing of a new document.
    void keepNewInDraft() { draftKeepsNew_ = true; }
    // Runs when a save question is answered No, before the document goes: what the form keeps of it
    // beside the screen (its draft) goes with it, so nothing the user dropped comes back.
    void onDropped(std::function<void()> dropped) { dropped_ = std::move(dropped); }

    bool unsaved() const { return unsaved_; }
    // Whether the screen holds what no save has stored, a draft or not: a change to a stored
    // document, or a new document's lines.
    bool holdsUnstored() const;
    // The same for an open form; a form without an edit tracker holds nothing.
    static bool holdsUnstored(QWidget* form);

    // Before the document goes: with a change to a stored document unsaved, or a new document that
    // holds lines, asks whether to save it. Yes saves and lets it go only once it is stored; No lets
    // it go; Cancel keeps everything on screen. True: it may go.
    bool mayLeave(Leaving how = Leaving::Closing);
    // The same for an open form a finder or list is about to show another document on; a form
    // without an edit tracker has nothing to lose.
    static bool mayReplace(QWidget* form);

signals:
    // The user changed one of the watched controls.
    void controlChanged();

private:
    void watchOne(QWidget* control);
    bool dropsSomething(Leaving how) const;

    QWidget* saveButton_;
    std::function<bool()> canSave_;
    std::function<void()> save_;
    std::function<void()> dropped_;
    bool storedOnScreen_ = false;  // a stored document, not a new one
    bool unsaved_ = false;
    bool draftKeepsNew_ = false;
};

inline const QString kSaveChangesQuestion =
    QStringLiteral("لم تحفظ التعديلات التي أجريتها على هذا المستند، هل تريد حفظها قبل الخروج؟");
inline const QString kSaveNewDocumentQuestion =
    QStringLiteral("لم تحفظ هذا المستند الجديد بعد، هل تريد حفظه قبل الخروج؟");

}  // namespace tirvex
