#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

namespace tirvex {
class Database;
}

namespace tirvex::test {

// The SQL of the first schema version (tests/core/schema-v1/): "schema.sql" or "seed.sql".
QString versionOneSql(const QString& name);

// Writes a database of schema version 1 at `path` (encrypted with `key`): its schema, its seed rows
// and the staff rows (with their rights) of the database at `staffFrom`, so its administrator logs in.
void writeVersionOneDatabase(const QString& path, const QString& key, const QString& staffFrom = QString());

// Writes a database of the first version at `path` and brings it up to `version` by the program's
// own steps, as a shop that ran an older program holds it.
void writeOlderDatabase(const QString& path, const QString& key, int version);

// What makes two schemas equal: every entry of sqlite_master with its CREATE text normalised
// (comments, spacing and identifier quotes dropped), every table's columns and every index's
// columns, one line each, keyed by what they describe.
std::map<QString, QString> describeSchema(Database& db);

// Every row of every table (by rowid where the table has one), as quoted values.
std::map<QString, QStringList> tableContents(Database& db);

// The lines of `a` and `b` that differ, for a failure message; empty when they are equal.
QString schemaDifferences(const std::map<QString, QString>& a, const std::map<QString, QString>& b);

}  // namespace tirvex::test
