#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include <sqlcipher/sqlite3.h>

#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::test {

// The engine's plan for a statement on the program's connection, one step a line, its values
// bound in order.
inline QStringList queryPlan(const QString& sql, const std::vector<QVariant>& values = {}) {
    Query q = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    q.bindAll(values);
    QStringList steps;
    while (q.next()) steps << q.toText(3);
    return steps;
}

// The statements `run` hands the program's connection, as written (values unbound), in order.
inline QStringList statementsRun(const std::function<void()>& run) {
    QStringList seen;
    const auto collect = [](unsigned, void* out, void* statement, void*) {
        static_cast<QStringList*>(out)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
        return 0;
    };
    sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, collect, &seen);
    run();
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    return seen;
}

// How many times `run` reads a list of customers (every customer, or the active ones by name).
inline int customerListReads(const std::function<void()>& run) {
    int reads = 0;
    for (const QString& sql : statementsRun(run))
        if (sql.contains(QLatin1String("FROM Customers")) && !sql.contains(QLatin1String("WHERE id")) &&
            !sql.contains(QLatin1String("LIMIT 1")))
            ++reads;
    return reads;
}

}  // namespace tirvex::test
