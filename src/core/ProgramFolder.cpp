#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "core/FailureTexts.h"

namespace tirvex {

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    const QString home = qEnvironmentVariable("TIRVEX_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder) { overrideFolder() = folder; }

QString helpFolder() { return QDir(programFolder()).filePath(QStringLiteral("help")); }
QString databasePath() { return QDir(helpFolder()).filePath(QStringLiteral("ORVA.htm")); }
QString settingsPath() { return QDir(helpFolder()).filePath(QStringLiteral("tirvex.conf")); }

std::optional<QString> databaseKey(QString* error) {
    const QString fromEnvironment = qEnvironmentVariable(kDatabaseKeyVariable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;

    const QFileInfo info(settingsPath());
    if (!info.exists()) {
        if (error) *error = settingsMissingText(info.filePath());
        return std::nullopt;
    }
    if (!info.isReadable()) {
        if (error) *error = settingsUnreadableText(info.filePath());
        return std::nullopt;
    }
    QSettings settings(info.filePath(), QSettings::IniFormat);
    const QString key = settings.value(QStringLiteral("Database/Key")).toString();
    if (settings.status() != QSettings::NoError || key.isEmpty()) {
        if (error) *error = settingsWithoutKeyText(info.filePath());
        return std::nullopt;
    }
    return key;
}

QString installationSetting(const QString& key, const QString& defaultValue) {
    if (!QFileInfo::exists(settingsPath())) return defaultValue;
    QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(key, defaultValue).toString();
}

}  // namespace tirvex
