#pragma once

#include <QSemaphore>
#include <atomic>

#include "core/Startup.h"

namespace tirvex::test {

// Holds the start-up copy's worker at its first step until released, or until the copy is
// cancelled (a restore or the exit stops it while it is held).
struct StartupCopyLatch {
    QSemaphore held;
    QSemaphore go;
    std::atomic<bool> first{true};
    StartupCopyLatch() {
        setStartupCopyProbe([this](const std::atomic<bool>& cancelled) {
            if (!first.exchange(false)) return;
            held.release();
            // A start that waited for the copy would still end the test.
            for (int waited = 0; waited < 30000 && !cancelled; waited += 10)
                if (go.tryAcquire(1, 10)) return;
        });
    }
    ~StartupCopyLatch() {
        go.release();
        setStartupCopyProbe({});
    }
};

}  // namespace tirvex::test
