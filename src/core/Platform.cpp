/*
 * Holds the one Platform the program uses, a QtPlatform made on first use unless another was
 * installed before.
 */
#include "core/Platform.h"
#include <QLoggingCategory>

#include "core/QtPlatform.h"

namespace tirvex {

Q_LOGGING_CATEGORY(lcHandlers, "tirvex.handlers")

namespace {
std::unique_ptr<Platform>& current() {
    static std::unique_ptr<Platform> platform;
    return platform;
}
}  // namespace

Platform& Platform::instance() {
    auto& platform = current();
    if (!platform) platform = std::make_unique<QtPlatform>();
    return *platform;
}

// After a null is installed, the next instance() makes a new QtPlatform.
std::unique_ptr<Platform> Platform::install(std::unique_ptr<Platform> platform) {
    auto previous = std::move(current());
    current() = std::move(platform);
    return previous;
}

}  // namespace tirvex
