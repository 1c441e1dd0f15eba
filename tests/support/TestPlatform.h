#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <deque>

#include "core/Platform.h"

namespace tirvex::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

// Answers questions from a script and records everything shown.
class TestPlatform : public Platform {
public:
    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString folderName(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    void printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;
    bool choosePrinter(QPrinter& printer) override;
    void startPrintJob(QPrinter& printer) override;
    QDateTime now() override;
    void setBusy(bool busy) override { busyCalls += busy ? 1 : 0; }
    void exitProgram(int code) override { exits.append(code); }
    void beep() override { ++beeps; }

    // Script.
    std::deque<MsgAnswer> answers;      // next answers to questions; empty: defaultAnswer
    MsgAnswer defaultAnswer = MsgAnswer::No;
    std::deque<QString> chosenPaths;    // next file/folder dialog results; empty: cancelled
    QDateTime clock;                    // invalid: the real clock
    QString previewPdf;                 // where a preview is written as PDF (empty: not rendered)
    bool openUrlResult = true;
    bool printerChosen = false;         // the print dialog's answer
    QString printFolder;                // where each job without a dialog is written as PDF (empty: not rendered)
    int printResolution = 600;          // dots per inch of those PDFs
    bool printerMissing = false;        // no printer: every job fails to open

    // Records.
    QList<ShownMessage> messages;
    QStringList focusedAtMessage;       // beside each message, the form that held the focus (its objectName)
    QList<FileDialogRequest> dialogs;
    QList<QUrl> openedUrls;
    int previews = 0;
    QStringList previewTitles;          // the document name of each preview, as its window shows it
    int printerDialogs = 0;
    QStringList printJobs;              // the PDF of each job, in order
    int busyCalls = 0;
    int beeps = 0;
    QList<int> exits;

    QStringList texts() const;
    ShownMessage last() const { return messages.isEmpty() ? ShownMessage{} : messages.last(); }
    void clear();
};

// Installs a fresh TestPlatform for the lifetime of the object and gives access to it.
class ScopedTestPlatform {
public:
    ScopedTestPlatform();
    ~ScopedTestPlatform();
    TestPlatform* operator->() { return platform_; }
    TestPlatform& operator*() { return *platform_; }
    TestPlatform* get() { return platform_; }

private:
    TestPlatform* platform_;
    std::unique_ptr<Platform> previous_;
};

}  // namespace tirvex::test
