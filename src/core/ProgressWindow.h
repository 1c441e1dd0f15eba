#pragma once

#include <QString>
#include <functional>

namespace tirvex {

// How long work runs before its progress window shows.
inline constexpr int kProgressWindowDelayMs = 1000;

// Told how far the work is, in percent; a negative value: not known.
using ProgressReport = std::function<void(int percent)>;

// Runs `work` on a worker thread while this (the GUI) thread keeps the windows painted; when the
// work takes longer than `delayMs`, a small window with `text` and a bar shows until it ends.
// Returns when the work has ended; rethrows what it threw. Without an application object the work
// runs here.
void runWithProgressWindow(const QString& text, const std::function<void(const ProgressReport&)>& work,
                           int delayMs = kProgressWindowDelayMs);

}  // namespace tirvex
