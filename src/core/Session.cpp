/*
 * Keeps the run's shared state in one object built on first use, with db() as the checked way to
 * its connection.
 */
#include "core/Session.h"

namespace tirvex {

Session& session() {
    static Session s;
    return s;
}

void Session::resetValues() {
    // Moved out first, because the assignment below would otherwise destroy it.
    auto connection = std::move(DbConnection);
    *this = Session();
    DbConnection = std::move(connection);
}

Database& db() {
    Session& s = session();
    if (!s.DbConnection)
        throw DbError(QStringLiteral("قاعدة البيانات غير مفتوحة، أغلق البرنامج وافتحه مرة أخرى"), QString(), 0,
                      QStringLiteral("no database connection is open"));
    return *s.DbConnection;
}

}  // namespace tirvex
