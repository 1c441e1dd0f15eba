#pragma once

// How a form's handler meets a failure it did not expect: the handler ends, what it set before
// stays, and the user sees the failure's description; the statement that failed goes to the log
// only, never to the screen.

#include <QLoggingCategory>

#include <exception>

#include "core/Database.h"
#include "core/Platform.h"

namespace tirvex {

Q_DECLARE_LOGGING_CATEGORY(lcHandlers)

template <class F>
void guarded(F&& handler, const QString& title = kDefaultTitle) {
    try {
        handler();
    } catch (const DbError& e) {
        qCWarning(lcHandlers) << e.message() << e.sql();
        showError(e.message(), title);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), title);
    }
}

// A look-up that fails quietly: the caller treats it as "nothing found".
template <class F>
auto quietly(F&& lookup) -> decltype(lookup()) {
    try {
        return lookup();
    } catch (const DbError& e) {
        qCWarning(lcHandlers) << e.message() << e.sql();
        return {};
    }
}

}  // namespace tirvex
