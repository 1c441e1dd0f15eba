#include "OlderSchema.h"

#include <QFile>
#include <stdexcept>

#include "database/Database.h"
#include "database/SchemaUpgrade.h"
#include "documents/SerialUnits.h"

namespace tirvex::test {

namespace {

// One token stream of a CREATE text, comments dropped, quoted names unquoted.
QString normalisedSql(const QString& sql) {
    // Tokens are joined by one space, so layout does not count: CREATE TABLE "T"(a) and CREATE
    // TABLE T ( a ) both give CREATE TABLE T ( a ). Letter case is kept and does count.
    QStringList tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // A comment left open runs to the end of the text, as it does in SQLite.
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            // A doubled quote is part of the literal and is stepped over as a pair. In 'it''s' the
            // scan jumps from index 3 to 5 and stops at the closing quote at 6. The quotes stay in
            // the token, so a literal never equals a bare name.
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == u'\'' && (j + 1 >= n || sql[j + 1] != u'\''))) j += sql[j] == u'\'' ? 2 : 1;
            tokens << sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            tokens << sql.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            // The dot belongs to the token, so 1.5 or main.T stays in one piece.
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'.')) ++j;
            tokens << sql.mid(i, j - i);
            i = j;
        } else {
            // Operators are split into single characters, so <= becomes "< =" on both sides of a
            // comparison.
            tokens << QString(c);
            ++i;
        }
    }
    return tokens.join(u' ');
}

// One line for each row with its values joined by |. NULL is written out, which keeps it apart
// from an empty string.
QStringList rowsOf(Database& db, const QString& sql) {
    QStringList rows;
    Query q = db.query(sql);
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c)
            values << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
        rows << values.join(u'|');
    }
    return rows;
}

// Inner quotes are doubled, so a"b becomes "a""b".
QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

}  // namespace

QString versionOneSql(const QString& name) {
    QFile file(QStringLiteral(TIRVEX_TESTS_DIR "/core/schema-v1/") + name);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the version 1 schema is missing: " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

void writeVersionOneDatabase(const QString& path, const QString& key, const QString& staffFrom) {
    auto db = Database::create(path, key);
    // The staff database is opened with the same key as the new one, so both must share it.
    if (!staffFrom.isEmpty()) db->exec(QStringLiteral("ATTACH DATABASE ? AS fresh KEY ?"), {staffFrom, key});
    Transaction tx(*db);
    db->execScript(versionOneSql(QStringLiteral("schema.sql")));
    db->execScript(versionOneSql(QStringLiteral("seed.sql")));
    if (!staffFrom.isEmpty()) {
        for (const QString& table : {QStringLiteral("Staff"), QStringLiteral("Staff_Permission")}) {
            // The columns are those of the version 1 table, copied by name. Columns a later
            // version added are left behind, and a different column order does no harm; each
            // version 1 column must still exist in the source.
            QStringList columns;
            Query q = db->query(QStringLiteral("PRAGMA main.table_info(%1)").arg(table));
            while (q.next()) columns << quoted(q.toText(1));
            const QString list = columns.join(u',');
            db->execScript(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM fresh.%1").arg(table, list));
        }
    }
    tx.commit();
    // Comes after the commit, because SQLite refuses to detach a database that a transaction is
    // still using.
    if (!staffFrom.isEmpty()) db->exec(QStringLiteral("DETACH DATABASE fresh"));
    db->setUserVersion(1);
}

void writeOlderDatabase(const QString& path, const QString& key, int version) {
    writeVersionOneDatabase(path, key);
    std::vector<SchemaStep> steps;
    for (const SchemaStep& step : schemaSteps())
        if (step.version <= version) steps.push_back(step);
    // The last step kept must be exactly the version asked for. With steps 2, 3 and 4, version 3
    // keeps two steps and passes, while 9 keeps all three, ends at 4 and throws. With no step
    // kept, only version 1 is valid. This relies on schemaSteps() being in ascending order.
    if (steps.empty() ? version != 1 : steps.back().version != version)
        throw std::runtime_error("no such schema version: " + std::to_string(version));
    auto db = Database::open(path, key);
    registerSerialUpgradeSteps();
    upgradeSchema(*db, steps);
}

std::map<QString, QString> describeSchema(Database& db) {
    std::map<QString, QString> lines;
    QStringList tables;
    {
        Query q = db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
        while (q.next()) {
            const QString type = q.toText(0), name = q.toText(1);
            lines[type + u' ' + name] = q.toText(2) + QStringLiteral(": ") + normalisedSql(q.toText(3));
            if (type == QLatin1String("table")) tables << name;
        }
    }
    for (const QString& table : tables) {
        lines[QStringLiteral("columns of ") + table] =
            rowsOf(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))).join(QStringLiteral("; "));
        QStringList indexes;
        Query q = db.query(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
        while (q.next()) {
            // seq (the list's order) says nothing about the index.
            QStringList values;
            for (int c = 1; c < q.columnCount(); ++c) values << q.value(c).toString();
            indexes << values.join(u'|');
            // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no CREATE text, so
            // their columns are compared through this line.
            lines[QStringLiteral("index columns of ") + q.toText(1)] =
                rowsOf(db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(q.toText(1)))).join(QStringLiteral("; "));
        }
        // Sorted so that the order in which the indexes were created makes no difference.
        indexes.sort();
        lines[QStringLiteral("indexes of ") + table] = indexes.join(QStringLiteral("; "));
    }
    return lines;
}

std::map<QString, QStringList> tableContents(Database& db) {
    std::map<QString, QStringList> contents;
    QStringList tables;
    {
        Query q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next()) tables << q.toText(0);
    }
    for (const QString& table : tables) {
        // A WITHOUT ROWID table has no rowid to sort by, and naming it would be an SQL error. LIKE
        // ignores the case of ASCII letters, so a lower-case spelling is found too.
        const bool withRowid = !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? AND sql LIKE '%WITHOUT ROWID%'"),
                                          {table})
                                    .isValid();
        contents[table] = rowsOf(db, QStringLiteral("SELECT * FROM %1%2").arg(quoted(table), withRowid ? QStringLiteral(" ORDER BY rowid") : QString()));
    }
    return contents;
}

// The first pass finds lines that are missing from b or differ; the second needs only those
// missing from a. For a = {x:1, y:2} and b = {y:3, z:4} this gives x only in the first, y differs,
// and z only in the second.
QString schemaDifferences(const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
    QStringList out;
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end())
            out << QStringLiteral("only in the first: %1 = %2").arg(key, value);
        else if (other->second != value)
            out << QStringLiteral("%1 differs:\n  %2\n  %3").arg(key, value, other->second);
    }
    for (const auto& [key, value] : b)
        if (!a.count(key)) out << QStringLiteral("only in the second: %1 = %2").arg(key, value);
    return out.join(u'\n');
}

}  // namespace tirvex::test
