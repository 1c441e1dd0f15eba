// The messenger on an X11 desktop: the scheme's handler is looked up in the desktop's
// associations, windows are found by title in the window manager's client list, and keys are
// typed with the XTest extension.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "parties/MessengerDriver.h"

namespace tirvex {

namespace {

// Kept as bytes, so the raw contents of each file can be searched without decoding them.
const QByteArray kScheme = QByteArrayLiteral("x-scheme-handler/whatsapp");

// A desktop association or a desktop entry that names the scheme.
bool schemeHasHandler() {
    // Candidates are gathered first and read afterwards. The text is searched rather than parsed,
    // so a mention of the scheme anywhere in a file counts as a handler.
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        files << dir + QStringLiteral("/mimeapps.list") << dir + QStringLiteral("/mimeinfo.cache");
        for (const QString& entry : QDir(dir).entryList({QStringLiteral("*.desktop")}, QDir::Files))
            files << dir + u'/' + entry;
    }
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Files of 1 MiB or more are passed over unread, which bounds what is loaded into memory.
        // The first hit ends the search.
        if (f.size() < 1024 * 1024 && f.readAll().contains(kScheme)) return true;
    }
    return false;
}

// Reads the UTF-8 _NET_WM_NAME first and falls back to the older WM_NAME when that is absent,
// empty or of another type. A window with neither gives an empty string.
QString windowTitle(Display* d, Window w) {
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    QString title;
    // The length 1024 counts 32-bit units, so up to 4096 bytes of title are read. Xlib allocates
    // the buffer, and it must be released with XFree once the text has been copied into the
    // QString.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<char*>(data), int(count));
        XFree(data);
    }
    if (title.isEmpty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

class DesktopMessenger : public MessengerDriver {
public:
    ~DesktopMessenger() override {
        if (display_) XCloseDisplay(display_);
    }

    // The checks run in a fixed order: the XTest query uses display_, which is set only after
    // display() has succeeded. The first failing check supplies the reason, and `why` may be null.
    bool ready(QString* why) override {
        if (!display()) {
            if (why) *why = QStringLiteral("لا يمكن إرسال الرسائل: سطح المكتب لا يسمح بإرسال المفاتيح (X11 غير متاح)");
            return false;
        }
        int event, error, major, minor;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
            if (why) *why = QStringLiteral("لا يمكن إرسال الرسائل: سطح المكتب لا يسمح بإرسال المفاتيح (XTest غير متاح)");
            return false;
        }
        if (!schemeHasHandler()) {
            if (why) *why = QStringLiteral("لا يمكن إرسال الرسائل: برنامج واتس آب للكمبيوتر غير مثبت");
            return false;
        }
        return true;
    }

    // StrictMode leaves a malformed address as an invalid URL instead of repairing it. A true
    // result means the address was handed over, not that a window is already showing.
    bool open(const QByteArray& address) override {
        return QDesktopServices::openUrl(QUrl::fromEncoded(address, QUrl::StrictMode));
    }

    bool activate(const QString& title) override {
        if (!display()) return false;
        // The window manager publishes its client list as a property of the root window, so both
        // the lookup here and the activation request below go through root.
        const Window root = DefaultRootWindow(display_);
        const Atom clients = XInternAtom(display_, "_NET_CLIENT_LIST", False);
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        QList<std::pair<Window, QString>> windows;
        if (XGetWindowProperty(display_, root, clients, 0, 65536, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // Xlib hands back format-32 properties as an array of C longs, even where long is 64
            // bits wide, so the cast to Window matches the element size.
            const auto* list = reinterpret_cast<Window*>(data);
            // All titles are read once here, so the three matching passes below need no further
            // round trips to the X server.
            for (unsigned long i = 0; i < count; ++i) windows.append({list[i], windowTitle(display_, list[i])});
            XFree(data);
        }
        Window found = 0;
        // Each pass goes over the whole list before a looser one starts: equal, then prefix, then
        // suffix. For the title "Chat", a window called "Chat" wins over "Chat - Home" even when
        // the latter comes first in the list.
        for (auto match : {0, 1, 2}) {
            for (const auto& [w, t] : windows) {
                if ((match == 0 && t == title) || (match == 1 && t.startsWith(title)) || (match == 2 && t.endsWith(title))) {
                    found = w;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) return false;
        // Activation is a request to the window manager: a client message about the found window,
        // sent to root with the substructure masks so that the manager receives it.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = found;
        e.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // from a pager: the user asked for it
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XRaiseWindow(display_, found);
        // No reply is read after these requests, so without the flush they could stay in Xlib's
        // buffer. The true result says the request was sent, not that the window already has the
        // focus.
        XFlush(display_);
        return true;
    }

    // Walks a key string in which ^, + and % stand for Ctrl, Shift and Alt, ~ for Enter,
    // parentheses for a group and braces for a named key. "^(ac)" puts Ctrl in `held`, types a and
    // c with Ctrl down, and lets Ctrl go at the closing parenthesis; "^ac" applies Ctrl to a
    // alone.
    void sendKeys(const QString& keys) override {
        if (!display()) return;
        QList<KeySym> held;
        bool groupHeld = false;
        for (int i = 0; i < keys.size(); ++i) {
            const QChar c = keys[i];
            if (c == u'^' || c == u'+' || c == u'%') {
                // The modifier is only noted here; press() sends its key-down together with the
                // next key.
                held << (c == u'^' ? XK_Control_L : c == u'+' ? XK_Shift_L : XK_Alt_L);
                continue;
            }
            if (c == u'(') {
                groupHeld = true;
                continue;
            }
            if (c == u')') {
                groupHeld = false;
                release(held);
                continue;
            }
            KeySym key;
            if (c == u'~') {
                key = XK_Return;
            } else if (c == u'{') {
                // The search starts two places on, so that a brace can itself be the name: in
                // "{}}" at i = 0 it starts at 2, finds the last brace, and the name becomes "}".
                const int end = keys.indexOf(u'}', i + 2);
                const QString name = keys.mid(i + 1, end - i - 1);
                // Moves to the closing brace, which the loop's increment then steps over. With no
                // closing brace the index goes to the end of the string and the loop finishes.
                i = end < 0 ? int(keys.size()) : end;
                key = name.compare(QLatin1String("Esc"), Qt::CaseInsensitive) == 0     ? XK_Escape
                      : name.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0 ? XK_Return
                      : name.compare(QLatin1String("Tab"), Qt::CaseInsensitive) == 0   ? XK_Tab
                      : name.size() == 1                                               ? KeySym(name[0].unicode())
                                                                                       : NoSymbol;
            } else {
                // X keysyms of printable Latin-1 characters equal their character codes, so the
                // character converts directly.
                key = KeySym(c.unicode());
            }
            press(held, key);
            if (!groupHeld) release(held);
        }
        // Lets go of modifiers still held at the end of the string, such as those of an unclosed
        // group, so they do not stay down on the user's desktop.
        release(held);
        XFlush(display_);
    }

    // Blocks the calling thread, so its events stand still meanwhile; processEvents() is the
    // separate step that lets them run. The value must not be negative, because it is converted to
    // an unsigned type.
    void wait(int milliseconds) override { QThread::msleep(ulong(milliseconds)); }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    Display* display() {
        // Connects on first use to the display named by the environment. A failed attempt leaves
        // the pointer null, so the next call tries again.
        if (!display_) display_ = XOpenDisplay(nullptr);
        return display_;
    }
    // Callers must have opened display_ first. The key is resolved before any modifier goes down,
    // so a key the keyboard does not have sends nothing. Modifiers stay down afterwards until
    // release().
    void press(const QList<KeySym>& held, KeySym key) {
        const KeyCode code = key == NoSymbol ? 0 : XKeysymToKeycode(display_, key);
        if (!code) return;
        for (KeySym m : held) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, m), True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }
    // Lets the modifiers go in the reverse of the order they were pressed, then empties the list
    // so the next key starts without them.
    void release(QList<KeySym>& held) {
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *it), False, CurrentTime);
        held.clear();
    }

    Display* display_ = nullptr;
};

// Returns a reference to the one holder, so instance() can fill it and install() can swap it. As a
// local static it is constructed on first use, whatever the start-up order of other globals.
std::unique_ptr<MessengerDriver>& current() {
    static std::unique_ptr<MessengerDriver> driver;
    return driver;
}

}  // namespace

std::unique_ptr<MessengerDriver> makeDesktopMessenger() { return std::make_unique<DesktopMessenger>(); }

// Builds the desktop driver only if nothing has been installed by then. The reference lasts only
// as long as that driver stays alive, so it should not be kept across install().
MessengerDriver& MessengerDriver::instance() {
    if (!current()) current() = makeDesktopMessenger();
    return *current();
}

// After the swap the parameter holds the previous driver, which passes to the caller and can be
// installed again later. It is null if there was none. Installing null makes the next instance()
// build a desktop driver.
std::unique_ptr<MessengerDriver> MessengerDriver::install(std::unique_ptr<MessengerDriver> driver) {
    std::swap(current(), driver);
    return driver;
}

}  // namespace tirvex
