#pragma once

// The scanner at a document form's line entry, as the form benchmarks time it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

#include "Callgrind.h"

namespace tirvex::bench {

// The key that ends the scanner's code, on which the scanner box reads the whole code.
inline void endScan(QLineEdit* box) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
}

// A whole code scanned into `box` at once, its end key included.
inline void scanWhole(QLineEdit* box, const QString& code) {
    box->setText(code);
    endScan(box);
}

// The scanner's last character into `box` and its end key: the code but its last character set
// unseen, then the last typed and the end key; `read` takes what the form worked out from it.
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
        endScan(box);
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
            scanWhole(box, nextCode());
            f.AddBut_Click();
        }
        const QString code = nextCode();
        betweenScans();
        state.ResumeTiming();
        const Measured measured;
        for (QChar c : code) box->insert(QString(c));
        endScan(box);
        f.AddBut_Click();
        betweenScans();
    }
    state.counters["lines"] = f.grid().rows() - 1;
}

}  // namespace tirvex::bench
