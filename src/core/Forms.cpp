#include "core/Forms.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace tirvex {

FormRegistry& FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

QWidget* FormRegistry::find(const std::type_index& type) const {
    auto it = forms_.find(type);
    return it == forms_.end() ? nullptr : it->second.widget.data();
}

const FormRegistry::Entry* FormRegistry::entryOf(QWidget* widget) const {
    for (const auto& [type, entry] : forms_)
        if (entry.widget == widget) return &entry;
    return nullptr;
}

// Tells the registry when a kept form is hidden by anything but its unload.
class KeptFormWatch : public QObject {
public:
    explicit KeptFormWatch(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::Hide) forms().keepHidden(form_);
        return false;
    }

private:
    QWidget* form_;
};

void FormRegistry::keepHidden(QWidget* widget) {
    const Entry* entry = entryOf(widget);
    if (!entry || !entry->form->keptWhenUnloaded()) return;
    FormBase* base = entry->form;
    const auto type = std::find_if(forms_.begin(), forms_.end(), [&](const auto& e) { return e.second.raw == widget; })->first;
    forget(widget);
    base->Form_Unload();
    if (QWidget* focus = widget->focusWidget()) focus->clearFocus();
    widget->setAttribute(Qt::WA_Moved, false);
    kept_[type] = widget;
}

QWidget* FormRegistry::takeKept(const std::type_index& type) {
    auto it = kept_.find(type);
    if (it == kept_.end()) return nullptr;
    QWidget* widget = it->second.data();
    kept_.erase(it);
    return widget;
}

void FormRegistry::add(const std::type_index& type, QWidget* widget, FormBase* form) {
    forms_[type] = Entry{widget, widget, form};
    // A kept form outlives its closes; any other is gone with its close.
    widget->setAttribute(Qt::WA_DeleteOnClose, !form->keptWhenUnloaded());
    if (form->keptWhenUnloaded()) {
        const QObjectList& children = widget->children();
        if (std::none_of(children.begin(), children.end(), [](QObject* c) { return dynamic_cast<KeptFormWatch*>(c); }))
            new KeptFormWatch(widget);
    }
    // A form the user closes is unloaded: the next touch loads it again.
    QObject::connect(widget, &QObject::destroyed, [this, widget] { forget(widget); });
}

void FormRegistry::forget(QWidget* widget) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->second.raw == widget) {
            forms_.erase(it);
            return;
        }
    }
}

namespace {

const char* const kChildWindowSize = "tirvexChildWindowSize";
// What a check of the opened window compares its size with.
const char* const kDesignClientSize = "tirvexDesignClientSize";

// Whether the user may close `window` from its frame: a window whose close was taken away has no
// close box, and Esc does not close it either.
bool hasCloseCommand(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint)) return false;
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}

// Where a window of its own opens: its frame centred over `over`, on the screen, below `clear`
// (the main window's menu bar) where the screen leaves it room.
struct OwnPlace {
    QRect over, desk;
    int clear = 0;
    QPoint frameTopLeft(QSize frame) const {
        QRect placed(QPoint(0, 0), frame);
        placed.moveCenter(over.center());
        placed.moveLeft(std::max(desk.left(), std::min(placed.left(), desk.right() + 1 - placed.width())));
        placed.moveTop(std::min(placed.top(), desk.bottom() + 1 - placed.height()));
        placed.moveTop(std::max(placed.top(), std::min(clear, desk.bottom() + 1 - placed.height())));
        placed.moveTop(std::max(placed.top(), desk.top()));
        return placed.topLeft();
    }
};

// While a modal form stands, the windows it blocks keep Qt's notice of it to themselves: Qt hands
// it from each window to every widget inside, one by one, as the form opens and again as it closes
// (some hundred widgets of a sales form, a third of the show and hide), and none of them acts on it.
// The windows still learn it, and their input is refused by the blocked state, not by the notice.
class BlockedNoticeStop : public QObject {
public:
    explicit BlockedNoticeStop(const QWidget* modal) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == modal || !w->windowHandle()) continue;
            w->installEventFilter(this);
            windows_ << w;
        }
    }
    ~BlockedNoticeStop() override {
        for (const QPointer<QWidget>& w : std::as_const(windows_))
            if (w) w->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked;
    }

private:
    QList<QPointer<QWidget>> windows_;
};

// The rules of a window of its own, shown by the registry. Esc that the window and its controls
// leave unhandled closes it as its close box does; once it shows, its place is taken again with
// its frame, which the desktop adds only then.
class OwnWindowRules : public QObject {
public:
    explicit OwnWindowRules(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        // A dialog that gives Esc no meaning of its own leaves it to these rules.
        window->setProperty("tirvexEscapeClosesByRules", true);
    }

    void placeAtShow(const OwnPlace& place) { place_ = place; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::Show && place_) {
            // The desktop gives the frame once the window is up: the place is taken again then.
            QTimer::singleShot(0, this, [this, place = *place_] {
                const QRect frame = window_->frameGeometry();
                const QPoint by = place.frameTopLeft(frame.size()) - frame.topLeft();
                if (!by.isNull()) window_->move(window_->pos() + by);
            });
            place_.reset();
            return false;
        }
        if (event->type() != QEvent::KeyPress || delivering_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // The window's own handling first: a window that gives Esc a meaning keeps it.
        delivering_ = true;
        key->accept();
        QCoreApplication::sendEvent(window_, key);
        delivering_ = false;
        if (key->isAccepted() || !window_->isVisible() || !hasCloseCommand(window_)) return true;
        if (!forms().close(window_) && !forms().openForms().contains(window_)) window_->close();
        return true;
    }

private:
    QWidget* window_;
    std::optional<OwnPlace> place_;
    bool delivering_ = false;
};

// Keeps each child window whole inside the work area when the area shrinks: moved up or left
// first, then made smaller where its form can shrink.
class KeepChildrenInside : public QObject {
public:
    explicit KeepChildrenInside(QMdiArea* area) : QObject(area), area_(area) {
        setObjectName(QStringLiteral("tirvexKeepChildrenInside"));
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == area_->viewport()) keepInside();
        return false;
    }

private:
    void keepInside() {
        const QSize room = area_->viewport()->size();
        if (room.isEmpty()) return;
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (!sub->isVisible() || sub->isMaximized() || sub->isMinimized()) continue;
            QSize size = sub->size();
            // As at the opening: a form drawn at one size keeps it.
            const QWidget* form = sub->widget();
            const bool shrinks = form && (form->layout() || !form->minimumSize().isNull());
            if (shrinks && (size.width() > room.width() || size.height() > room.height())) {
                size = size.boundedTo(room).expandedTo(sub->minimumSize());
                if (size != sub->size()) sub->resize(size);
            }
            const QPoint at(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
                            std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
            if (at != sub->pos()) sub->move(at);
        }
    }

    QMdiArea* area_;
};

// The window a form is opened from: the active one, else the main window that holds the work area.
QWidget* openerOf(QWidget* form, QMdiArea* area) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != form && active->isVisible() && !(active->windowFlags() & Qt::Popup)) return active;
    QWidget* main = area ? area->window() : nullptr;
    return main && main->isVisible() ? main : nullptr;
}

// A window of its own opens centred over its opener, below the main window's menu bar, and on the
// screen; one that placed itself (centred on the screen, by its design) keeps its place.
void prepareOwnWindow(QWidget* form, QMdiArea* area) {
    OwnWindowRules* rules = nullptr;
    for (QObject* child : form->children())
        if ((rules = dynamic_cast<OwnWindowRules*>(child))) break;
    if (!rules) rules = new OwnWindowRules(form);
    if (form->isVisible() || form->testAttribute(Qt::WA_Moved)) return;
    QWidget* opener = openerOf(form, area);
    QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    if (!form->testAttribute(Qt::WA_Resized)) {
        // The size showing would give it, taken now so it can be centred.
        form->adjustSize();
        form->setAttribute(Qt::WA_Resized, false);
    }
    OwnPlace place;
    place.desk = screen->availableGeometry();
    place.over = opener ? opener->frameGeometry() : place.desk;
    place.clear = place.desk.top();
    auto* main = qobject_cast<QMainWindow*>(area ? area->window() : nullptr);
    if (main && main->isVisible() && main->menuWidget() && main->menuWidget()->isVisible()) {
        const QWidget* bar = main->menuWidget();
        place.clear = std::max(place.clear, bar->mapToGlobal(QPoint(0, bar->height())).y());
    }
    place.over.setTop(std::max(place.over.top(), place.clear));
    form->move(place.frameTopLeft(form->frameGeometry().size()));
    rules->placeAtShow(place);
}

}  // namespace

void FormRegistry::setMdiArea(QMdiArea* area) {
    mdiArea_ = area;
    // A child that closes gives the area back to the window active before it, the one the user came from.
    if (area) area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    if (area && !area->findChild<QObject*>(QStringLiteral("tirvexKeepChildrenInside"), Qt::FindDirectChildrenOnly))
        new KeepChildrenInside(area);
}

void SetChildWindowSize(QWidget* form, QSize outer) {
    if (!form) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->resize(outer);
        return;
    }
    form->setProperty(kChildWindowSize, outer);
}

QSize ChildWindowSize(QWidget* form, const QMargins& frame) {
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // A form fixed or bounded below is never given less than it needs.
    const QSize least = form->minimumSize() + frameSize;
    const QSize outer = form->property(kChildWindowSize).toSize();
    // The design's outer size counts a frame of its own: the form's own bounds come first.
    if (outer.isValid()) return outer.boundedTo(form->maximumSize() + frameSize).expandedTo(least);
    QSize client;
    if (form->testAttribute(Qt::WA_Resized)) {
        client = form->size();
    } else if (!form->layout()) {
        // Controls placed by hand: the form reaches as far as they do, with the margin of its left/top.
        const QRect covered = form->childrenRect();
        client = QSize(covered.right() + 1 + std::max(0, covered.left()), covered.bottom() + 1 + std::max(0, covered.top()));
    } else {
        return {};
    }
    if (form->layout()) client = client.expandedTo(form->minimumSizeHint());
    client = client.expandedTo(form->minimumSize());
    return client + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

bool FormRegistry::openingHeldFor(QWidget* form) const {
    const Entry* entry = entryOf(form);
    return entry && entry->form->isBusinessForm() && openingHeld_ && openingHeld_();
}

void FormRegistry::show(QWidget* form, ShowMode mode) {
    if (!form) return;
    if (openingHeldFor(form)) {
        if (!form->isVisible()) unload(form);
        return;
    }
    // What its showing reads (a list filled when it shows) may meet the damage: the window goes at once.
    struct HeldAtShow : QObject {
        FormRegistry* registry;
        QPointer<QWidget> form;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == form && event->type() == QEvent::Show && registry->openingHeldFor(form)) {
                QTimer::singleShot(0, form, [r = registry, f = form] {
                    if (f && r->openingHeldFor(f)) r->unload(f);
                });
            }
            return false;
        }
    };
    auto* heldAtShow = new HeldAtShow;
    heldAtShow->registry = this;
    heldAtShow->form = form;
    form->installEventFilter(heldAtShow);
    const auto dropWatch = qScopeGuard([heldAtShow, guard = QPointer<QWidget>(form)] {
        if (guard) guard->removeEventFilter(heldAtShow);
        delete heldAtShow;
    });
    switch (mode) {
    case ShowMode::Child: {
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        if (!sub && mdiArea_) {
            sub = mdiArea_->addSubWindow(form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // A form's load runs before it has a sub-window, and a form without a layout has no size
            // hint: without this the sub-window would open as a bare title bar.
            const QMargins frame = sub->contentsMargins();
            if (const QSize outer = ChildWindowSize(form, frame); outer.isValid()) {
                const QSize client = outer - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
                form->setProperty(kDesignClientSize, client);
                // A design larger than the work area is given what the area has when the form says how
                // far it may shrink (a layout or a least size); one drawn at a single size keeps it.
                const QSize area = mdiArea_->viewport()->size();
                const bool shrinks = form->layout() || !form->minimumSize().isNull();
                sub->resize((shrinks ? outer.boundedTo(area) : outer)
                                .expandedTo(sub->minimumSizeHint())
                                .expandedTo(form->minimumSize() + (outer - client)));
                // Placed while it was a bare title bar: kept within the area at its new size.
                sub->move(std::clamp(sub->x(), 0, std::max(0, area.width() - sub->width())),
                          std::clamp(sub->y(), 0, std::max(0, area.height() - sub->height())));
            }
        }
        if (sub) {
            form->show();
            sub->show();
            mdiArea_->setActiveSubWindow(sub);
            sub->raise();
        } else {
            form->show();
            form->raise();
        }
        break;
    }
    case ShowMode::Window:
        if (form->parentWidget()) form->setWindowFlag(Qt::Window, true);
        prepareOwnWindow(form, mdiArea_);
        form->show();
        form->raise();
        form->activateWindow();
        break;
    case ShowMode::Modal: {
        QPointer<QWidget> guard(form);
        if (form->isWindow()) prepareOwnWindow(form, mdiArea_);
        const BlockedNoticeStop quietBlocked(form);
        if (auto* dialog = qobject_cast<QDialog*>(form)) {
            dialog->exec();
        } else {
            form->setWindowModality(Qt::ApplicationModal);
            form->show();
            QEventLoop loop;
            QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
            // Hiding a modal form also ends its wait.
            struct HideWatcher : QObject {
                QEventLoop* loop;
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::Hide) loop->quit();
                    return false;
                }
            } watcher;
            watcher.loop = &loop;
            form->installEventFilter(&watcher);
            loop.exec();
            if (guard) guard->removeEventFilter(&watcher);
        }
        break;
    }
    }
}

void FormRegistry::unload(QWidget* form) {
    const Entry* entry = entryOf(form);
    if (!entry) return;
    FormBase* base = entry->form;
    QWidget* widget = entry->raw;
    const auto type = std::find_if(forms_.begin(), forms_.end(), [&](const auto& e) { return e.second.raw == widget; })->first;
    forget(widget);
    base->Form_Unload();
    QWidget* top = widget;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) top = sub;
    const bool keep = base->keptWhenUnloaded() && top == widget;
    if (keep) {
        // Shown again as a new instance shows: placed anew over its opener, the focus on its first box.
        if (QWidget* focus = widget->focusWidget()) focus->clearFocus();
    }
    top->hide();
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isModal()) dialog->reject();
    if (keep) {
        widget->setAttribute(Qt::WA_Moved, false);
        kept_[type] = widget;
        return;
    }
    top->deleteLater();
}

bool FormRegistry::close(QWidget* form) {
    const Entry* entry = entryOf(form);
    if (!entry) return false;
    if (!entry->form->Form_QueryUnload()) return false;
    // The question may have run events: the form can be gone already.
    if (entryOf(form)) unload(form);
    return true;
}

QList<QWidget*> FormRegistry::openForms() const {
    QList<QWidget*> list;
    for (const auto& [type, entry] : forms_)
        if (entry.widget) list << entry.widget;
    return list;
}

QList<QWidget*> FormRegistry::openBusinessForms() const {
    QList<QWidget*> list;
    for (const auto& [type, entry] : forms_)
        if (entry.widget && entry.form->isBusinessForm()) list << entry.widget;
    return list;
}

void FormRegistry::unloadBusinessForms() {
    for (QWidget* w : openBusinessForms()) unload(w);
}

bool FormRegistry::closeForms(const QList<QWidget*>& list) {
    // An earlier form's question may run events that close a later one.
    QList<QPointer<QWidget>> held;
    for (QWidget* w : list) held << w;
    for (const QPointer<QWidget>& w : held) {
        if (!w) continue;
        const Entry* entry = entryOf(w);
        if (entry && !entry->form->Form_QueryUnload()) return false;
    }
    for (const QPointer<QWidget>& w : held)
        if (w) unload(w);
    return true;
}

}  // namespace tirvex
