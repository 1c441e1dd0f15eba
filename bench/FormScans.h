#pragma once

// The scanner at a document form's line entry, as the form benchmarks time it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

#include "Callgrind.h"

namespace tirvex::bench {

// The scanner's last character into `box`: the code but its last character set unseen, then the
// last typed; `read` takes what the form worked out from it.
template <class Next, class Read>
void lastScannedCharacter(benchmark::State& state, QLineEdit* box, Next nextCode, Read read) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = nextCode();
        {
            const QSignalBlocker block(box);
            box->setText(code.chopped(1));
        }
        state.ResumeTiming();
        box->insert(code.right(1));
        benchmark::DoNotOptimize(read());
    }
}

// The events waiting delivered and the windows painted, as the event loop does between two scans, so
// a timed paint draws what the scan changed and not what the set-up left behind.
inline void betweenScans() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A whole scan, key by key, then the add button, beside five lines scanned before, and what the
// event loop then does before the next scan: the layouts asked for, and the window painted where
// the scan changed it.
template <class Form, class Next>
void scanToLine(benchmark::State& state, Form& f, QLineEdit* box, Next nextCode) {
    for (auto _ : state) {
        state.PauseTiming();
        while (f.grid().hasLines()) f.ClearBut_Click();
        for (int i = 0; i < 5; ++i) {
            box->setText(nextCode());
            f.AddBut_Click();
        }
        const QString code = nextCode();
        betweenScans();
        state.ResumeTiming();
        const Measured measured;
        for (QChar c : code) box->insert(QString(c));
        f.AddBut_Click();
        betweenScans();
    }
    state.counters["lines"] = f.grid().rows() - 1;
}

}  // namespace tirvex::bench
