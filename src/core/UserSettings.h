#pragma once

#include <QString>

namespace tirvex {

// The per-user settings store: application key (TRVX, ORVA, VNX, ...), section and key.
QString GetSetting(const QString& appKey, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appKey, const QString& section, const QString& key, const QString& value);

}  // namespace tirvex
