#pragma once

#include <QString>

// kSchemaVersion, the schema version this program reads and the installer writes: the highest
// step of db/upgrades.
#include "database/SchemaVersion.h"

namespace tirvex {

struct InstallRequest {
    QString programFolder;
    QString adminUser;
    QString adminPassword;
};

struct InstallResult {
    bool ok = false;
    QString message;
};

// Makes help/ORVA.htm from the schema with its seed rows and the first administrator,
// the key, the database's salt and the web exchange key's secret (empty; one already there is
// kept) in help/tirvex.conf (readable by its owner only), and the two side files help/DATA.htm
// and help/probar.mdb.
// Refuses to touch an existing database; on failure leaves no half-written file behind.
InstallResult installDatabase(const InstallRequest& request);

// The text of one of the installed SQL files (schema.sql, seed.sql, transfer-template.sql, probar.sql).
QString installedSql(const QString& name);

}  // namespace tirvex
