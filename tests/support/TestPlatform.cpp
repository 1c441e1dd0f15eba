/*
 * Answers the program's message boxes, file dialogs, previews and print jobs without a person, and
 * records each request for the test to check. Answers and paths come from queues the test fills
 * beforehand, taken from the front in the order the program asks. Printing is turned into PDF
 * files. ScopedTestPlatform installs such a platform for its lifetime and then puts the previous
 * one back.
 */
#include "TestPlatform.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrinter>

namespace tirvex::test {

namespace {

// The form that holds the keyboard focus: the one inside a child window of the work area, or the
// window itself; empty when nothing has the focus.
QString focusedFormName() {
    // Climbs from the focused widget to the first one that sits directly in a child window or is a
    // window itself.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget()) || w->isWindow()) return w->objectName();
    }
    return QString();
}

}  // namespace

MsgAnswer TestPlatform::message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) {
    messages.append({text, title, icon, buttons});
    // Appended together with the message, so the same index in both lists belongs to one message.
    focusedAtMessage.append(focusedFormName());
    // A message with only an OK button takes nothing from the queue, so tests queue answers for
    // real choices only.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return defaultAnswer;
}

static QString nextPath(std::deque<QString>& paths) {
    // With no path queued the name is empty, as when a user cancels the dialog. The three dialogs
    // share one queue, so paths are queued in the order the dialogs open, whatever their kind.
    if (paths.empty()) return QString();
    QString p = paths.front();
    paths.pop_front();
    return p;
}

QString TestPlatform::saveFileName(const FileDialogRequest& request) {
    dialogs.append(request);
    return nextPath(chosenPaths);
}

QString TestPlatform::openFileName(const FileDialogRequest& request) {
    dialogs.append(request);
    return nextPath(chosenPaths);
}

QString TestPlatform::folderName(const FileDialogRequest& request) {
    dialogs.append(request);
    return nextPath(chosenPaths);
}

bool TestPlatform::openUrl(const QUrl& url) {
    openedUrls.append(url);
    return openUrlResult;
}

void TestPlatform::printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
    ++previews;
    previewTitles.append(printer.docName());
    // Without a file to write to, the preview is only counted and its pages are never painted.
    if (previewPdf.isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewPdf);
    paint(&printer);
}

bool TestPlatform::choosePrinter(QPrinter&) {
    ++printerDialogs;
    return printerChosen;
}

void TestPlatform::startPrintJob(QPrinter& printer) {
    // Numbered before the job is appended, so the first is job1.pdf. Without a folder an empty
    // path is recorded, and the number of jobs still tells how many ran.
    const QString path = printFolder.isEmpty() ? QString()
                                               : printFolder + QStringLiteral("/job%1.pdf").arg(printJobs.size() + 1);
    printJobs.append(path);
    // Kept aside because changing the output format can swap the print engine; the job must keep
    // the paper the program chose.
    const QPageLayout paper = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(paper);
    printer.setResolution(printResolution);
    // No folder: the job still runs, into a file nobody keeps. No printer: into a folder that is not there.
    if (printerMissing) printer.setOutputFileName(QStringLiteral("/nonexistent-printer/job.pdf"));
    else printer.setOutputFileName(path.isEmpty() ? QStringLiteral("/dev/null") : path);
}

// Stands still at the test's clock when one is set, and follows the real time otherwise.
QDateTime TestPlatform::now() { return clock.isValid() ? clock : QDateTime::currentDateTime(); }

QStringList TestPlatform::texts() const {
    QStringList list;
    for (const auto& m : messages) list << m.text;
    return list;
}

void TestPlatform::clear() {
    // Only the records are emptied. Queued answers and paths, the clock and the print settings
    // stay as the test set them.
    messages.clear();
    focusedAtMessage.clear();
    dialogs.clear();
    openedUrls.clear();
    previews = 0;
    previewTitles.clear();
    beeps = 0;
    printerDialogs = 0;
    printJobs.clear();
}

ScopedTestPlatform::ScopedTestPlatform() {
    auto platform = std::make_unique<TestPlatform>();
    // The plain pointer is taken before ownership moves to Platform, and is valid only while this
    // platform stays installed.
    platform_ = platform.get();
    previous_ = Platform::install(std::move(platform));
}

// Nested scopes must end in reverse order, as each puts back the platform it found.
ScopedTestPlatform::~ScopedTestPlatform() { Platform::install(std::move(previous_)); }

}  // namespace tirvex::test
