#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace tirvex {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The title most of the system's message boxes carry.
inline const QString kDefaultTitle = QStringLiteral("Tirvana - Tirvex");

struct FileDialogRequest {
    QString title;
    QString folder;        // where the dialog starts
    QString proposedName;  // file name offered in a save dialog
    QString filter;        // e.g. "XML Files (*.xml)"
};

// Everything that waits for a person or touches the desktop. Production shows Qt dialogs;
// tests install a scripted double that answers and records.
class Platform {
public:
    virtual ~Platform() = default;

    static Platform& instance();
    // Takes over the platform; returns the previous one.
    static std::unique_ptr<Platform> install(std::unique_ptr<Platform> platform);

    virtual MsgAnswer message(const QString& text, const QString& title = kDefaultTitle,
                              MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok) = 0;

    // Returns the chosen path, or an empty text when the person cancelled.
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString folderName(const FileDialogRequest& request) = 0;

    // Opens a file or address with the desktop's associated program.
    virtual bool openUrl(const QUrl& url) = 0;

    // Shows a modal preview of what `paint` draws on the printer.
    virtual void printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) = 0;

    // The system print dialog over `printer`, whose choice it keeps; false when the person cancelled.
    virtual bool choosePrinter(QPrinter& printer);
    // Called before a job is laid out for `printer` without a dialog (the default printer or the
    // one chosen before); the desktop leaves it as it is.
    virtual void startPrintJob(QPrinter& printer);

    virtual QDateTime now() = 0;
    virtual void setBusy(bool busy) = 0;
    // The desktop's warning sound, for what the person did not see happen (a scan that found nothing).
    virtual void beep() = 0;
    // Ends the program at once, without the windows' closing code (after the caller asked or told
    // the person, and closed the connection where it must).
    virtual void exitProgram(int code) = 0;

    QDate today() { return now().date(); }
    bool ask(const QString& text, const QString& title = kDefaultTitle) {
        return message(text, title, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
    }
};

// Shortcuts for the common boxes.
inline void showInfo(const QString& text, const QString& title = kDefaultTitle) {
    Platform::instance().message(text, title, MsgIcon::Information);
}
inline void showError(const QString& text, const QString& title = kDefaultTitle) {
    Platform::instance().message(text, title, MsgIcon::Critical);
}
inline void showWarning(const QString& text, const QString& title = kDefaultTitle) {
    Platform::instance().message(text, title, MsgIcon::Warning);
}

// Busy cursor for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { Platform::instance().setBusy(true); }
    ~BusyCursor() { Platform::instance().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tirvex
