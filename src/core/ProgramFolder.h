#pragma once

#include <QString>
#include <optional>

namespace tirvex {

// The folder that holds the executable, unless TIRVEX_HOME names another; an installed program
// (one with share/tirvex/installed beside its bin folder) keeps the shop in $XDG_DATA_HOME/tirvex,
// else ~/.local/share/tirvex: outside the package, so an upgrade or a removal of the package leaves
// the shop's data as it was.
QString programFolder();
void setProgramFolder(const QString& folder);  // tests and the installer's --home

QString helpFolder();    // <program folder>/help
QString databasePath();  // help/ORVA.htm
QString settingsPath();  // help/tirvex.conf

// The environment variable that, when set, holds the database key instead of the settings file.
inline constexpr char kDatabaseKeyVariable[] = "TIRVEX_DB_KEY";

// The database key: TIRVEX_DB_KEY, else the settings file. On failure `error` says why.
std::optional<QString> databaseKey(QString* error = nullptr);

// A value of the settings file (group/key), with its default.
QString installationSetting(const QString& key, const QString& defaultValue = QString());

}  // namespace tirvex
