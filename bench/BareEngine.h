#pragma once

// The bare engine beside which the benchmarks measure the program: its own read-only connection
// on the shop's file, with the program's key, page size and cache, stepping through a statement
// and taking each column as the engine gives it.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <sqlcipher/sqlite3.h>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::bench {

// The program's own page cache, as the pragma's value, so both read the same pages from memory.
inline QByteArray ourCacheSize() {
    return QByteArray::number(tirvex::db().scalar(QStringLiteral("PRAGMA cache_size")).toLongLong());
}

inline sqlite3_stmt* prepareBound(sqlite3* db, const QString& sql, const std::vector<QVariant>& values);

// The statement prepared on that connection; the caller finalizes it.
inline sqlite3_stmt* prepareOn(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return stmt;
}
inline size_t stepAll(sqlite3_stmt* stmt);

// Read-only with our page cache by default; a writing benchmark opens it read-write, and an empty
// cache size leaves the engine's own.
struct BareConnection {
    sqlite3* db = nullptr;
    BareConnection(const QString& path, const QString& key, int flags = SQLITE_OPEN_READONLY,
                   const QByteArray& cacheSize = ourCacheSize()) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        sqlite3_exec(db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
        const QByteArray k = key.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        if (!cacheSize.isEmpty()) {
            const QByteArray cache = "PRAGMA cache_size = " + cacheSize;
            sqlite3_exec(db, cache.constData(), nullptr, nullptr, nullptr);
        }
    }
    ~BareConnection() { sqlite3_close_v2(db); }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    sqlite3_stmt* prepare(const QString& sql) const { return prepareBound(db, sql, {}); }

    // Takes these settings of the program's connection as they stand (durability, journal, keys).
    void copySettings(std::initializer_list<const char*> settings) const {
        for (const char* setting : settings) {
            const QByteArray pragma =
                QByteArray("PRAGMA ") + setting + " = " +
                tirvex::db().scalar(QStringLiteral("PRAGMA %1").arg(QLatin1String(setting))).toByteArray();
            sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        }
    }

    // The statements the engine takes, prepared once; the caller finalizes them.
    std::vector<sqlite3_stmt*> prepareAll(const std::vector<QByteArray>& statements) const {
        std::vector<sqlite3_stmt*> prepared;
        for (const QByteArray& sql : statements) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && stmt) prepared.push_back(stmt);
        }
        return prepared;
    }

    // Prepares, binds and steps the statement once through, then finalizes it: the cost of a
    // statement the program prepares anew each time.
    size_t run(const QString& sql, const std::vector<QVariant>& values = {}) const {
        sqlite3_stmt* stmt = prepareBound(db, sql, values);
        const size_t rows = stepAll(stmt);
        sqlite3_finalize(stmt);
        return rows;
    }
};

// Every statement `run` hands the program's connection, with its values in place, in order.
inline std::vector<QByteArray> tracedStatements(const std::function<void()>& run) {
    std::vector<QByteArray> seen;
    auto trace = [](unsigned, void* context, void* statement, void*) -> int {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::strncmp(sql, "--", 2) != 0) static_cast<std::vector<QByteArray>*>(context)->emplace_back(sql);
        sqlite3_free(sql);
        return 0;
    };
    sqlite3_trace_v2(tirvex::db().handle(), SQLITE_TRACE_STMT, trace, &seen);
    run();
    sqlite3_trace_v2(tirvex::db().handle(), 0, nullptr, nullptr);
    return seen;
}

// Counts the statements the program's connection starts while it stands (those a trigger runs
// aside, as tracedStatements does), without the cost of writing them out.
struct StatementCount {
    size_t statements = 0;
    StatementCount() {
        auto count = [](unsigned, void* context, void*, void* sql) -> int {
            if (std::strncmp(static_cast<const char*>(sql), "--", 2) != 0) ++*static_cast<size_t*>(context);
            return 0;
        };
        sqlite3_trace_v2(tirvex::db().handle(), SQLITE_TRACE_STMT, count, &statements);
    }
    ~StatementCount() { sqlite3_trace_v2(tirvex::db().handle(), 0, nullptr, nullptr); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
};

// The statements one run of a path hands the program's connection, replayed on a bare connection:
// each prepared once, stepped to its end with every column of its rows read, in the same order, so
// the floor writes, commits and reads back what the path does. `rows` are the rows the last run read.
struct BareReplay {
    std::vector<QByteArray> statements;
    std::vector<sqlite3_stmt*> prepared;
    size_t rows = 0;
    BareReplay(const BareConnection& connection, std::vector<QByteArray> traced)
        : statements(std::move(traced)), prepared(connection.prepareAll(statements)) {}
    ~BareReplay() {
        for (sqlite3_stmt* s : prepared) sqlite3_finalize(s);
    }
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    void run() {
        rows = 0;
        for (sqlite3_stmt* s : prepared) rows += stepAll(s);
    }
    // Every statement was taken by the engine.
    bool whole() const { return prepared.size() == statements.size(); }
    void count(benchmark::State& state) const {
        state.counters["statements"] = double(statements.size());
        state.counters["rows"] = double(rows);
        if (!whole()) state.SkipWithError("a traced statement did not prepare on the bare connection");
    }
};

// Binds texts as texts and everything else as whole numbers, as the program's statements take them.
inline void bindAll(sqlite3_stmt* stmt, const std::vector<QVariant>& values) {
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant& v = values[size_t(i)];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    }
}

inline sqlite3_stmt* prepareBound(sqlite3* db, const QString& sql, const std::vector<QVariant>& values) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr);
    bindAll(stmt, values);
    return stmt;
}

// Takes each column of the row the statement stands on, as the engine gives it.
inline void readColumns(sqlite3_stmt* stmt) {
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt, c)); break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
            break;
        default: break;
        }
    }
}

// Steps every row, reads each column, and resets the statement for the next round.
inline size_t stepAll(sqlite3_stmt* stmt) {
    size_t rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        readColumns(stmt);
        ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
}

// Statements prepared once and stepped in turn, each to its end with every column of its rows taken
// (as a list reads them), every round; finalized with the batch, before its connection closes.
struct BareBatch {
    sqlite3* db;
    std::vector<sqlite3_stmt*> statements;
    explicit BareBatch(sqlite3* connection) : db(connection) {}
    ~BareBatch() {
        for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
    }
    BareBatch(const BareBatch&) = delete;
    BareBatch& operator=(const BareBatch&) = delete;

    sqlite3_stmt* add(const QString& sql) {
        statements.push_back(prepareBound(db, sql, {}));
        return statements.back();
    }
    void run(bool inTransaction) {
        if (inTransaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* s : statements) stepAll(s);
        if (inTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// The floor of a path: every statement `run` hands the program's connection, prepared once on the
// bare connection, to be stepped to its end each round.
inline void addTraced(BareBatch& batch, const std::function<void()>& run) {
    for (const QByteArray& sql : tracedStatements(run)) batch.add(QString::fromUtf8(sql));
}

}  // namespace tirvex::bench
