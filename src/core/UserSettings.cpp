/*
 * Keeps text settings in QSettings, with the application key as the organization and one fixed
 * application name. Each call opens its own short-lived object, whose destructor writes out a
 * pending change.
 */
#include "core/UserSettings.h"

#include <QSettings>

namespace tirvex {

static QString path(const QString& section, const QString& key) { return section + u'/' + key; }

QString GetSetting(const QString& appKey, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings settings(appKey, QStringLiteral("Tirvex"));
    return settings.value(path(section, key), defaultValue).toString();
}

void SaveSetting(const QString& appKey, const QString& section, const QString& key, const QString& value) {
    QSettings settings(appKey, QStringLiteral("Tirvex"));
    settings.setValue(path(section, key), value);
}

}  // namespace tirvex
