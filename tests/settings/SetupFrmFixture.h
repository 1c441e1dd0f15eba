#pragma once

// The settings window as a user works it: shown as a plain window, its boxes typed into and its
// buttons clicked by name, over a fresh program folder with a member who holds every right.

#include <QSettings>
#include <QTest>

#include "FormControls.h"
#include "StaffRows.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "settings/SetupFrm.h"

namespace tirvex::test {

class SetupDriver : public FormControls<SetupFrm> {
public:
    void open() { showAsWindow(); }
    // Replaces what the box holds by `text`, typed key by key.
    void type(const char* name, const QString& text) {
        QLineEdit* box = w<QLineEdit>(name);
        box->setFocus();
        box->clear();
        typeKeys(box, text);
    }
    void typeText(const char* name, const QString& text) {
        QPlainTextEdit* box = w<QPlainTextEdit>(name);
        box->setFocus();
        box->clear();
        typeKeys(box, text);
    }
    // A click on an option's or check box's caption, which stands at its right edge.
    void tick(const char* name) {
        QWidget* b = w<QWidget>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 8, b->height() / 2));
    }
    QWidget* page() const { return form->shownPage(); }
    QString pageName() const { return page() ? page()->objectName() : QString(); }
    QString focused() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
};

// The per-user settings of the company page, emptied between tests.
inline void clearCompanySettings() {
    QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).clear();
}
inline QVariant companySetting(const QString& key) {
    return QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).value(QStringLiteral("software/") + key);
}

// A member who may log in nowhere, holding the settings right as given (no rights row for "missing").
inline qint64 settingsMember(const QString& check8) {
    static int n = 0;
    const qint64 id = addStaff(QStringLiteral("keeper%1").arg(++n));
    if (check8 == QLatin1String("missing")) return id;
    const QVariant value = check8 == QLatin1String("null") ? QVariant() : QVariant(check8.toInt());
    setRights(id, [&](const QString& column) { return column == QLatin1String("Check8") ? value : QVariant(1); });
    return id;
}

}  // namespace tirvex::test
