#pragma once

#include <QString>
#include <functional>

namespace tirvex {

// A connection kept open beside the program's own on the same file (a reader on another thread)
// must close before the file's other connections do: the program's connection then stays the
// file's last, which folds the log into the file as it closes (a restore relies on that). Whenever
// a connection closes, `closeBeside` is first called with its path. Empty, nothing is called.
void setCloseBeside(std::function<void(const QString& path)> closeBeside);

}  // namespace tirvex
