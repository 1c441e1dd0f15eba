#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "core/Database.h"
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

}  // namespace tirvex::test
