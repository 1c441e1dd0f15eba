#pragma once

#include "core/Platform.h"

namespace tirvex {

// What a desktop's window frame takes beside a title's text: its icon and three buttons.
inline constexpr int kTitleFrameRoom = 160;

// Qt's own dialogs (file, folder, print, preview and those they open) draw their Arabic captions
// whole: no icon on their buttons, each prepared as it first shows; the file dialog's folder and
// filter read as spelled. Every menu shown on its own (a text box's right-click menu) keeps the
// keys its items' captions lost. Once, with the application.
void useWholeCaptionsInQtDialogs();
// The pass over one of Qt's dialogs: right to left, Cancel as a whole word, no icon on a button,
// path boxes left to right, the file list's columns as wide as what they hold, and the keys of
// captions whose mark split a word.
void prepareQtDialog(QWidget* dialog);

// A button's caption without its shortcut mark: "&&" stays one "&", a lone "&" goes.
QString captionWithoutMark(const QString& caption);

// The desktop: Qt dialogs, right to left, and the system clock.
class QtPlatform : public Platform {
public:
    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString folderName(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    void printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;
    bool choosePrinter(QPrinter& printer) override;
    QDateTime now() override;
    void setBusy(bool busy) override;
    void beep() override;
    void exitProgram(int code) override;

private:
    int busyDepth_ = 0;
};

}  // namespace tirvex
