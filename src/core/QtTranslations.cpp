#include "core/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace tirvex {

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "tirvex.translations")
}  // namespace

bool loadQtArabicTranslations(const QString& folder) {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // "qt_ar" pulls in qtbase_ar and the other modules' files beside it.
    auto translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Arabic), QStringLiteral("qt"), QStringLiteral("_"), from) ||
        !QCoreApplication::installTranslator(translator)) {
        qCWarning(lcTranslations) << "no Arabic translation of Qt in" << from;
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

}  // namespace tirvex
