/*
 * Runs the work on a second thread while a local event loop on the calling thread serves two
 * timers: one makes the window after the delay, the other copies the percentage to its bar. The
 * threads share that atomic number and the caught exception, which is read only after the join.
 */
#include "core/ProgressWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "core/Platform.h"

namespace tirvex {

namespace {

std::unique_ptr<QWidget> makeWindow(const QString& text) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName(QStringLiteral("ProgressWindow"));
    window->setWindowTitle(kDefaultTitle);
    window->setLayoutDirection(Qt::RightToLeft);
    window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(window.get());
    auto* label = new QLabel(text, window.get());
    label->setObjectName(QStringLiteral("ProgressText"));
    label->setWordWrap(true);
    auto* bar = new QProgressBar(window.get());
    bar->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0 to 0 shows movement without a percentage until a first report arrives.
    bar->setRange(0, 0);
    layout->addWidget(label);
    layout->addWidget(bar);
    window->resize(420, window->sizeHint().height());
    return window;
}

}  // namespace

void runWithProgressWindow(const QString& text, const std::function<void(const ProgressReport&)>& work, int delayMs) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        work([](int) {});
        return;
    }
    std::atomic<int> percent{-1};
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work([&](int p) { percent = p; });
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued to the loop's thread, so work that ends before exec() starts still ends the loop;
        // a direct quit there would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    std::unique_ptr<QWidget> window;
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, [&] {
        window = makeWindow(text);
        window->show();
    });
    QTimer update;
    QObject::connect(&update, &QTimer::timeout, [&] {
        if (!window) return;
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        const int p = percent;
        // -1 leaves the bar as it is; a report of 40 gives it the range 0 to 100 and the value 40.
        if (p >= 0) {
            bar->setRange(0, 100);
            bar->setValue(p);
        }
    });
    show.start(delayMs);
    update.start(100);
    Platform::instance().setBusy(true);
    // Clicks and keys wait until this loop has ended; timers and painting go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    Platform::instance().setBusy(false);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tirvex
