#pragma once

// How a form's handler meets a failure it did not expect: the handler ends, what it set before
// stays, and the user sees the failure's description in our words; the engine's own text and the
// statement that failed go to the log only, never to the screen.

#include <QLoggingCategory>

#include <exception>
#include <new>

#include "database/Database.h"
#include "core/Platform.h"

namespace tirvex {

Q_DECLARE_LOGGING_CATEGORY(lcHandlers)

// The description a person is shown of an unexpected failure: an engine failure in our words; a
// text of ours that is not in them gives way to the general one (and goes to the log).
inline QString failureDescription(const std::exception& e) {
    if (const auto* engine = dynamic_cast<const DbError*>(&e)) return shownFailureText(engine->message());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return kNoMemoryText;
    return shownFailureText(QString::fromUtf8(e.what()));
}

// What the log keeps of it: the engine's own text and the statement.
inline QString failureForLog(const std::exception& e) {
    if (const auto* engine = dynamic_cast<const DbError*>(&e))
        return engine->sql().isEmpty() ? engine->detail() : engine->detail() + QStringLiteral(" in ") + engine->sql();
    return QString::fromUtf8(e.what());
}

template <class F>
void guarded(F&& handler, const QString& title = kDefaultTitle) {
    try {
        handler();
    } catch (const std::exception& e) {
        qCWarning(lcHandlers).noquote() << failureForLog(e);
        showError(failureDescription(e), title);
    }
}

// A look-up that fails quietly: the caller treats it as "nothing found".
template <class F>
auto quietly(F&& lookup) -> decltype(lookup()) {
    try {
        return lookup();
    } catch (const DbError& e) {
        qCWarning(lcHandlers).noquote() << failureForLog(e);
        return {};
    }
}

}  // namespace tirvex
