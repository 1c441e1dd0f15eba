#pragma once

// Where the server spells a thing of the file's SQL apart: the schema's types, the columns compared
// ignoring letter case, and the few words of a statement the server does not take. db/schema.sql and
// the statements of the stores are written once, for the file; the server reads them through here.

#include <QSet>
#include <QString>

namespace tirvex {

// What the server's schema holds beyond its statements: the tables whose rows count their own id, and
// for each table the columns compared ignoring letter case.
struct ServerSchemaFacts {
    QSet<QString> tablesWithIds;              // lower case
    QSet<QString> tablesWithRowOrder;         // those without an id of their own: a rowid column, lower case
    QSet<QString> caseFreeColumns;            // "table.column", lower case
};

// The server's form of a script of the file's schema (db/schema.sql, an upgrade step's tables):
//   INTEGER PRIMARY KEY [AUTOINCREMENT]  an identity column that takes a given id too
//   INTEGER                               BIGINT (the file's integers are 64 bits)
//   REAL                                  DOUBLE PRECISION (REAL is 4 bytes on the server)
//   BLOB                                  BYTEA
//   TEXT                                  TEXT COLLATE "C": every list sorts by the bytes, as the file's
//   COLLATE NOCASE                        dropped; each index of such a column is on lower(column),
//                                         which folds ASCII letters alone under the "C" collation, as
//                                         the file's NOCASE does
//   WITHOUT ROWID                         dropped
//   a table without an INTEGER PRIMARY KEY  a last column rowid that counts itself: the order its rows
//                                         were written in, which the file keeps as its hidden rowid
// `facts` (when given) gathers what the statements of the stores need from the schema.
QString serverSchemaOf(const QString& fileScript, ServerSchemaFacts* facts = nullptr);

// The server's form of one statement written for the file: each "?" a numbered "$n" (outside quotes),
// IFNULL( as COALESCE(, INSERT OR IGNORE as INSERT ... ON CONFLICT DO NOTHING, a GLOB of a literal
// pattern as the same match by a regular expression (~ '^...$'), BEGIN IMMEDIATE
// and BEGIN DEFERRED as BEGIN, identifiers in double quotes in the lower case the server folds the
// unquoted ones to; and an INSERT into a table that counts its ids returns the new id. A comparison of
// a case-free column with "=" or LIKE compares lower() of both sides.
QString serverStatementOf(const QString& sql, const ServerSchemaFacts& facts, bool* returnsId = nullptr);

// Statements of a script, split at the ";" outside quotes and comments; comments dropped.
QStringList statementsOf(const QString& script);

}  // namespace tirvex
