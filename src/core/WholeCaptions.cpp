#include "core/WholeCaptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QShortcut>

namespace tirvex {

namespace {

bool joinsBefore(QChar c) {
    const QChar::JoiningType j = c.joiningType();
    return j == QChar::Joining_Dual || j == QChar::Joining_Right || j == QChar::Joining_Causing;
}
bool joinsAfter(QChar c) {
    const QChar::JoiningType j = c.joiningType();
    return j == QChar::Joining_Dual || j == QChar::Joining_Left || j == QChar::Joining_Causing;
}

// The letter beside position `from` going by `step`, over marks (harakat, shadda) that join through.
QChar letterBeside(const QString& text, qsizetype from, int step) {
    for (qsizetype i = from; i >= 0 && i < text.size(); i += step) {
        const QChar c = text.at(i);
        if (c == u'&' || c.joiningType() == QChar::Joining_Transparent) continue;
        return c;
    }
    return QChar();
}

bool isArabicLetter(QChar c) { return c.isLetter() && c.script() == QChar::Script_Arabic; }

// A mark inside an Arabic word, or on its first letter where that letter joins the next one.
bool markSplitsWord(const QString& caption, qsizetype mark) {
    const QChar letter = caption.at(mark + 1);
    if (!isArabicLetter(letter)) return false;
    const QChar before = letterBeside(caption, mark - 1, -1);
    const QChar after = letterBeside(caption, mark + 2, 1);
    return isArabicLetter(before) || (!after.isNull() && joinsAfter(letter) && joinsBefore(after));
}

struct RememberedKeys {
    QMutex lock;
    QHash<QString, QKeySequence> keys;
};
RememberedKeys& remembered() {
    // Cancel's whole word keeps the letter Qt's Arabic marks in its own word for Cancel ("أل&غِ").
    static RememberedKeys r{.keys = {{kCancelCaption, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(u'غ')))}}};
    return r;
}

// A menu item's caption carries its shortcut's text after a tab ("تراجع\tCtrl+Z").
QString captionPart(const QString& shown) {
    const qsizetype tab = shown.indexOf(u'\t');
    return tab < 0 ? shown : shown.left(tab);
}

QList<QKeySequence> ownKeys(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return {b->shortcut()};
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) return {QKeySequence::mnemonic(l->text())};
    return {};
}

QKeySequence lostKey(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->shortcut().isEmpty()) text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
    if (text.isEmpty() || !QKeySequence::mnemonic(text).isEmpty()) return {};
    return captionKey(text);
}

// The window's keys that Qt's own mnemonics no longer carry: one shortcut a key, which finds at the
// press the button or label whose caption now carries it (a caption may change while it shows).
class CaptionKeys : public QObject {
public:
    explicit CaptionKeys(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A button's caption set anew asks its box for a new layout.
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    void refresh() {
        QSet<QKeySequence> held;
        QList<QKeySequence> lost;
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            for (const QKeySequence& k : ownKeys(w))
                if (!k.isEmpty()) held.insert(k);
            if (const QKeySequence k = lostKey(w); !k.isEmpty()) lost << k;
            if (qobject_cast<QAbstractButton*>(w) && w->parentWidget() && !watched_.contains(w->parentWidget())) {
                watched_.insert(w->parentWidget());
                w->parentWidget()->installEventFilter(this);
            }
        }
        for (const QKeySequence& key : lost) {
            if (held.contains(key) || made_.contains(key)) continue;
            auto* shortcut = new QShortcut(key, window_);
            made_.insert(key);
            connect(shortcut, &QShortcut::activated, this, [this, key] { press(key); });
        }
    }

    // One caption with the key: it is pressed; several: the focus moves on to the next, as Qt does.
    void press(const QKeySequence& key) {
        QList<QWidget*> matches;
        for (QWidget* w : window_->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && lostKey(w) == key) matches << w;
        if (matches.isEmpty()) return;
        if (matches.size() > 1) {
            const qsizetype now = matches.indexOf(QApplication::focusWidget());
            QWidget* next = matches.at((now + 1) % matches.size());
            focusTarget(next)->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        QWidget* only = matches.first();
        focusTarget(only)->setFocus(Qt::ShortcutFocusReason);
        if (auto* b = qobject_cast<QAbstractButton*>(only)) b->animateClick();
    }

    static QWidget* focusTarget(QWidget* w) {
        auto* l = qobject_cast<QLabel*>(w);
        return l ? l->buddy() : w;
    }

    QWidget* window_;
    QSet<QKeySequence> made_;
    QSet<QObject*> watched_;
};

// A menu's or bar's items whose captions lost their mark: the bare letter picks the item as Qt's
// own mnemonic would (one item: it runs or opens; several: the next of them is marked).
class MenuKeys : public QObject {
public:
    // A menu of its own, shown apart from any bar (a right-click menu).
    explicit MenuKeys(QMenu* menu) : QObject(menu), bar_(nullptr) { watch(menu); }
    explicit MenuKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
        watch(bar);
        for (QAction* title : bar->actions()) {
            const QKeySequence key = lostKey(title);
            if (key.isEmpty()) continue;
            auto* shortcut = new QShortcut(key, bar->window());
            QPointer<QAction> action = title;
            connect(shortcut, &QShortcut::activated, this, [this, action] {
                if (action && action->isVisible() && action->isEnabled()) bar_->setActiveAction(action);
            });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->text().size() != 1)
            return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        auto* menu = qobject_cast<QMenu*>(widget);
        // The bar takes letters only while it holds the keys; an open menu takes them itself.
        if (!menu && (!widget->hasFocus() || openMenu())) return QObject::eventFilter(watched, event);
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key->text().at(0).toUpper().unicode())));
        QList<QAction*> matches;
        for (QAction* a : widget->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && lostKey(a) == pressed) matches << a;
        if (matches.isEmpty()) return QObject::eventFilter(watched, event);
        if (!menu) {
            bar_->setActiveAction(matches.first());
            return true;
        }
        const qsizetype now = matches.indexOf(menu->activeAction());
        menu->setActiveAction(matches.at((now + 1) % matches.size()));
        if (matches.size() == 1) {
            // Qt's own way of running the marked item: it closes the menus first.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
        return true;
    }

private:
    bool openMenu() const {
        const QAction* title = bar_ ? bar_->activeAction() : nullptr;
        return title && title->menu() && title->menu()->isVisible();
    }

    static QKeySequence lostKey(QAction* a) {
        const QString text = a->text();
        return text.isEmpty() || !QKeySequence::mnemonic(text).isEmpty() ? QKeySequence() : captionKey(text);
    }

    void watch(QWidget* w) {
        w->installEventFilter(this);
        for (QAction* a : w->actions())
            if (QMenu* sub = a->menu()) watch(sub);
    }

    QMenuBar* bar_;
};

}  // namespace

QString joinedCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == u'&' && i + 1 < caption.size()) {
            if (caption.at(i + 1) == u'&') {
                out += QStringLiteral("&&");
                ++i;
                continue;
            }
            if (markSplitsWord(caption, i)) continue;
        }
        out += c;
    }
    return out;
}

QString rememberCaptionKey(const QString& marked) {
    const QString shown = joinedCaption(marked);
    if (shown == marked) return shown;
    const QKeySequence key = QKeySequence::mnemonic(marked);
    if (!key.isEmpty()) {
        RememberedKeys& r = remembered();
        const QMutexLocker hold(&r.lock);
        r.keys.insert(shown, key);
    }
    return shown;
}

QKeySequence captionKey(const QString& shown) {
    const QString caption = captionPart(shown);
    if (const QKeySequence own = QKeySequence::mnemonic(caption); !own.isEmpty()) return own;
    RememberedKeys& r = remembered();
    const QMutexLocker hold(&r.lock);
    return r.keys.value(caption);
}

void keepCaptionKeys(QWidget* window) {
    static const char* const kKept = "tirvexCaptionKeysKept";
    if (window->property(kKept).toBool()) return;
    window->setProperty(kKept, true);
    new CaptionKeys(window);
}

void keepMenuTitleKeys(QMenuBar* bar) {
    static const char* const kKept = "tirvexMenuKeysKept";
    if (bar->property(kKept).toBool()) return;
    bar->setProperty(kKept, true);
    new MenuKeys(bar);
}

void keepMenuKeys(QMenu* menu) {
    static const char* const kKept = "tirvexMenuKeysKept";
    if (menu->property(kKept).toBool()) return;
    menu->setProperty(kKept, true);
    new MenuKeys(menu);
}

}  // namespace tirvex
