#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace tirvex {

// What the WhatsApp window needs of the desktop: open an address with its handler, bring a
// window to the front, type keys into the active window, wait. The keys are in the notation
// "~" Enter, "{Esc}" Escape, "^" Ctrl (for the next key or the group in parentheses).
class MessengerDriver {
public:
    virtual ~MessengerDriver() = default;

    static MessengerDriver& instance();
    // Takes over the driver; returns the previous one.
    static std::unique_ptr<MessengerDriver> install(std::unique_ptr<MessengerDriver> driver);

    // False, with the reason for the user, when no program handles whatsapp:// addresses or the
    // desktop cannot take simulated keys.
    virtual bool ready(QString* why) = 0;
    // Hands a percent-encoded address to its handler.
    virtual bool open(const QByteArray& address) = 0;
    // Brings the window of that title to the front (else one whose title begins, else ends with it).
    virtual bool activate(const QString& title) = 0;
    virtual void sendKeys(const QString& keys) = 0;
    virtual void wait(int milliseconds) = 0;
    // Lets the window system's pending events run.
    virtual void processEvents() = 0;
};

// The desktop's driver: the address through QDesktopServices, keys through the XTest extension.
std::unique_ptr<MessengerDriver> makeDesktopMessenger();

}  // namespace tirvex
