#pragma once

#include <QString>

namespace tirvex {

// Qt's own texts (print preview, print and file dialogs, message box buttons) in Arabic, from the
// translations Qt installs (package qt6-translations-l10n) or from `folder` when given.
// Installs the translator on the running application once; false when no Arabic file loads,
// and the dialogs stay in English.
bool loadQtArabicTranslations(const QString& folder = QString());

}  // namespace tirvex
