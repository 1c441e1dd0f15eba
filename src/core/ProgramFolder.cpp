#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "database/FailureTexts.h"
#include "core/SettingsFile.h"

namespace tirvex {

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}

bool isInstalledProgram() {
    if (!QCoreApplication::instance()) return false;
    // Every path of the shop asks: the mark beside the executable is looked for once a run.
    static const bool installed =
        QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/tirvex/installed")));
    return installed;
}

QString installedShopFolder() {
    // The user's data folder, as the desktop's rules name it: never under the package's files.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(data).filePath(QStringLiteral("tirvex")));
}

}  // namespace

QString programFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    const QString home = qEnvironmentVariable("TIRVEX_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    if (isInstalledProgram()) return installedShopFolder();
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
    // Read afresh from the file each time: whatever else its owner wrote there, or a write of
    // ours that failed, the key line alone decides.
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = settingsUnreadableText(info.filePath());
        return std::nullopt;
    }
    const QString key = settingsTextValue(file.readAll(), QStringLiteral("Database/Key")).value_or(QString());
    if (key.isEmpty()) {
        if (error) *error = settingsWithoutKeyText(info.filePath());
        return std::nullopt;
    }
    return key;
}

QString installationSetting(const QString& key, const QString& defaultValue) {
    return settingsFileValue(settingsPath(), key).value_or(defaultValue);
}

}  // namespace tirvex
