#include "core/WindowRoutines.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/Platform.h"

namespace tirvex {

namespace {

QMdiSubWindow* subWindowOf(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form)) return sub;
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

void centreSubWindow(QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    if (!area) return;
    const QSize client = area->viewport()->size();
    const double left = (client.width() - sub->width()) / 2.0;
    const double top = (client.height() - sub->height()) / 2.0;
    // A child larger than the area hangs over its right and bottom edges, never above or left of
    // it, so its title bar and first boxes stay within reach.
    sub->move(std::max(0, int(std::lround(left))), std::max(0, int(std::lround(top))));
}

// Runs `action` on the form's sub-window as soon as it has one: now, or once the form is put into one.
// With `onShow`, waits for the sub-window's first showing (when its size is known).
class SubWindowWatcher : public QObject {
public:
    SubWindowWatcher(QWidget* form, bool onShow, std::function<void(QMdiSubWindow*)> action)
        : QObject(form), form_(form), onShow_(onShow), action_(std::move(action)) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::ParentChange) {
            if (QMdiSubWindow* sub = subWindowOf(form_)) {
                if (!onShow_) {
                    finish(sub);
                } else if (sub != sub_) {
                    if (sub_) sub_->removeEventFilter(this);
                    sub_ = sub;
                    sub->installEventFilter(this);
                }
            }
        } else if (watched == form_ && event->type() == QEvent::Show && onShow_) {
            if (QMdiSubWindow* sub = subWindowOf(form_)) {
                finish(sub);
            } else {
                deleteLater();  // shown as a window of its own: nothing to do
            }
        } else if (event->type() == QEvent::Show && sub_ && watched == sub_) {
            // The event first: a sub-window being destroyed, no QMdiSubWindow any more, still sends
            // its last events here, and is never shown.
            finish(sub_);
        }
        return false;
    }

private:
    void finish(QMdiSubWindow* sub) {
        form_->removeEventFilter(this);
        if (sub_) sub_->removeEventFilter(this);
        sub_ = nullptr;
        if (!done_) {
            done_ = true;
            action_(sub);
        }
        deleteLater();
    }

    QWidget* form_;
    QPointer<QMdiSubWindow> sub_;
    bool onShow_;
    bool done_ = false;
    std::function<void(QMdiSubWindow*)> action_;
};

// Swallows every close request of a sub-window (close box, Ctrl+F4, window menu, closeAllSubWindows).
class CloseBlocker : public QObject {
public:
    CloseBlocker(QObject* parent, bool onlyFromWindowSystem) : QObject(parent), onlyFromWindowSystem_(onlyFromWindowSystem) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        if (onlyFromWindowSystem_ && !event->spontaneous()) return false;
        event->ignore();
        return true;
    }

private:
    bool onlyFromWindowSystem_;
};

const char* const kCloseRemoved = "tirvexCloseRemoved";

// Takes the close box off the frame; the title and min/max buttons stay. A sub-window draws its
// close box for the system-menu hint, so there the hint goes too: its window menu (without Close)
// still opens from a right click on the title.
void hideCloseButton(QWidget* window) {
    Qt::WindowFlags flags = window->windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    flags &= ~Qt::WindowCloseButtonHint;
    if (qobject_cast<QMdiSubWindow*>(window)) flags &= ~Qt::WindowSystemMenuHint;
    const bool visible = window->isVisible();
    window->setWindowFlags(flags);
    if (visible) window->show();
}

void removeCloseFromSubWindow(QMdiSubWindow* sub) {
    if (sub->property(kCloseRemoved).toBool()) return;
    sub->setProperty(kCloseRemoved, true);

    if (QMenu* menu = sub->systemMenu()) {
        // Close is the last entry and a separator stands above it.
        QList<QAction*> actions = menu->actions();
        if (!actions.isEmpty()) {
            menu->removeAction(actions.takeLast());
            if (!actions.isEmpty() && actions.last()->isSeparator()) menu->removeAction(actions.last());
        }
    }
    hideCloseButton(sub);
    sub->installEventFilter(new CloseBlocker(sub, false));
}

void removeCloseFromWindow(QWidget* window) {
    if (window->property(kCloseRemoved).toBool()) return;
    window->setProperty(kCloseRemoved, true);
    hideCloseButton(window);
    // Code may still close it; the window manager's close (close box, Alt+F4) may not.
    window->installEventFilter(new CloseBlocker(window, true));
}

}  // namespace

void ShellOpen(const QString& path) { Platform::instance().openUrl(QUrl::fromLocalFile(path)); }

void CenterChild(QWidget* form) {
    if (!form) return;
    if (QMdiSubWindow* sub = subWindowOf(form)) {
        if (sub->isVisible()) {
            centreSubWindow(sub);
            return;
        }
    } else if (form->isVisible()) {
        return;  // a window of its own keeps the place its design gives it
    }
    new SubWindowWatcher(form, true, centreSubWindow);
}

void RemoveCloseMenu(QWidget* form) {
    if (!form) return;
    if (QMdiSubWindow* sub = subWindowOf(form)) {
        removeCloseFromSubWindow(sub);
        return;
    }
    if (form->isWindow()) removeCloseFromWindow(form);
    // A form that becomes an MDI child later loses the close command of its sub-window then.
    new SubWindowWatcher(form, false, removeCloseFromSubWindow);
}

void CenterChildWithoutClose(QWidget* form) {
    CenterChild(form);
    RemoveCloseMenu(form);
}

}  // namespace tirvex
