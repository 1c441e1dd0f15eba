/*
 * Checks a user name and password against the Staff table and records the match in the session.
 * The id is cleared first, so a failed attempt also ends any earlier login.
 */
#include "core/Login.h"

#include "core/Passwords.h"
#include "core/Session.h"

namespace tirvex {

std::optional<LoggedInUser> CheckLogin(const QString& userName, const QString& password) {
    session().CurrentStaffId = 0;
    if (userName.isEmpty()) return std::nullopt;
    Query q = db().query(QStringLiteral("SELECT id, First_Name, Last_Name, UserName, Pwd FROM Staff "
                                        "WHERE UserName = ? ORDER BY id"));
    q.bind(1, userName);
    while (q.next()) {
        // Rows may share a user name: the lowest id whose password fits wins.
        if (!verifyPassword(q.toText(4), password)) continue;
        LoggedInUser user{q.toInt(0), q.toText(3)};
        session().CurrentStaffId = user.id;
        return user;
    }
    return std::nullopt;
}

}  // namespace tirvex
