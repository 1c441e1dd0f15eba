#include "core/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include "core/WholeCaptions.h"

namespace tirvex {

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "tirvex.translations")

// Asked before Qt's Arabic: gives its text with no shortcut mark splitting an Arabic word (the key
// kept aside), and Cancel as the whole word.
class WholeWordTranslator : public QTranslator {
public:
    explicit WholeWordTranslator(const QTranslator* qt) : QTranslator(QCoreApplication::instance()), qt_(qt) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        const QString text = qt_->translate(context, source, disambiguation, n);
        if (text.isEmpty()) return text;
        if (text == QStringLiteral("ألغِ") || text == QStringLiteral("أل&غِ")) return kCancelCaption;
        return text.contains(u'&') ? rememberCaptionKey(text) : text;
    }

private:
    const QTranslator* qt_;
};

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
    QCoreApplication::installTranslator(new WholeWordTranslator(translator));
    return true;
}

}  // namespace tirvex
