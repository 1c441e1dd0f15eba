#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <typeindex>

#include <QMdiArea>

namespace tirvex {

enum class ShowMode {
    Child,   // inside the main window's work area
    Window,  // an own top-level window
    Modal,   // over everything; returns when the form closes
};

// What every form of the program offers the registry.
class FormBase {
public:
    virtual ~FormBase() = default;
    // Runs once, when the form is first touched.
    virtual void Form_Load() {}
    // Runs when the form is unloaded by code or closed by the user.
    virtual void Form_Unload() {}
    // Runs before the user closes the form (its exit button, its close box); false keeps it open.
    virtual bool Form_QueryUnload() { return true; }
    // The main window and the login window are not business forms: a log-off keeps them.
    virtual bool isBusinessForm() const { return true; }
    // A form opened again and again (the voucher after each save) is built once: its unload hides it
    // and keeps it, and the next touch runs its Form_Load on it again, which must then set every box
    // as a new instance would show it.
    virtual bool keptWhenUnloaded() const { return false; }
};

// One instance per form class, made on first touch; show, raise, unload; the list of open forms.
class FormRegistry {
public:
    static FormRegistry& instance();

    // The work area of child forms; a child stays whole inside it when the area shrinks (the main
    // window's status bar coming back, the window made smaller).
    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return mdiArea_; }

    // Touching a form loads it: the first call makes the instance and runs its Form_Load.
    template <class T>
    T& form() {
        if (QWidget* existing = find(typeid(T))) return *static_cast<T*>(existing);
        if (QWidget* kept = takeKept(typeid(T))) {
            auto* again = static_cast<T*>(kept);
            add(typeid(T), again, again);
            again->Form_Load();
            return *again;
        }
        T* created = new T();
        add(typeid(T), created, created);
        created->Form_Load();
        return *created;
    }

    template <class T>
    T* loaded() const {
        return static_cast<T*>(find(typeid(T)));
    }

    template <class T>
    void show(ShowMode mode) {
        show(&form<T>(), mode);
    }

    // Shows a registered form; an open one is raised, not loaded again.
    void show(QWidget* form, ShowMode mode);

    template <class T>
    void unload() {
        if (QWidget* w = find(typeid(T))) unload(w);
    }
    void unload(QWidget* form);
    // The user's close: unloads the form unless its Form_QueryUnload keeps it; true when it went.
    bool close(QWidget* form);

    // While `held` says so, no business form shows: one asked for is unloaded instead (a file found
    // damaged is offered its restore, and no window opens on it meanwhile).
    void setOpeningHeld(std::function<bool()> held) { openingHeld_ = std::move(held); }
    bool openingHeldFor(QWidget* form) const;

    QList<QWidget*> openForms() const;
    QList<QWidget*> openBusinessForms() const;
    // A log-off: every business window closes so the next user opens it behind his own rights.
    void unloadBusinessForms();
    // The user's close of several forms at once: each is asked first (its Form_QueryUnload); when one
    // keeps itself open nothing more closes and false is returned, else all are unloaded.
    bool closeForms(const QList<QWidget*>& list);
    // The user's log-off or exit: closeForms over every business form.
    bool closeBusinessForms() { return closeForms(openBusinessForms()); }
    // A kept form hidden without its unload (a dialog's own reject): left all the same, so its next
    // touch loads it anew.
    void keepHidden(QWidget* widget);

private:
    struct Entry {
        QPointer<QWidget> widget;
        QWidget* raw;  // for matching once the widget is being destroyed
        FormBase* form;
    };
    QWidget* find(const std::type_index& type) const;
    // The kept instance of a form unloaded before, handed back and no longer kept; none if there is none.
    QWidget* takeKept(const std::type_index& type);
    void add(const std::type_index& type, QWidget* widget, FormBase* form);
    void forget(QWidget* widget);
    const Entry* entryOf(QWidget* widget) const;

    std::map<std::type_index, Entry> forms_;
    std::map<std::type_index, QPointer<QWidget>> kept_;
    QPointer<QMdiArea> mdiArea_;
    std::function<bool()> openingHeld_;
};

inline FormRegistry& forms() { return FormRegistry::instance(); }

// The outer size (frame and title bar included) that a form's design gives its child window. A form
// calls it from its Form_Load, which runs before the registry puts the form into its sub-window:
// the sub-window takes the size now when there is one, else when the registry makes it.
void SetChildWindowSize(QWidget* form, QSize outer);

// The outer size a new sub-window of `form` opens at: the one set by SetChildWindowSize, else the
// form's own size when it was given one (or, laid out by hand, the area its controls cover) plus the
// frame; an empty size when the form's layout decides.
QSize ChildWindowSize(QWidget* form, const QMargins& frame);

}  // namespace tirvex
