/*
 * Writes staff members and their rights rows straight into the tables. addStaff gives the id that
 * setRights takes; setRights asks a RightValues function for the value of each right column, and
 * grantOnly and grantAllBut build such functions from a list of names.
 */
#include "StaffRows.h"

#include "database/Database.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "core/Session.h"

namespace tirvex::test {

qint64 addStaff(const QString& userName, const QString& password, bool admin) {
    // "-" is stored as it stands and not as a hash of anything.
    db().exec(QStringLiteral("INSERT INTO Staff (First_Name, UserName, Pwd, Active, Admin) VALUES (?, ?, ?, 1, ?)"),
              {userName, userName, password.isEmpty() ? QStringLiteral("-") : hashPassword(password), admin ? 1 : 0});
    return db().lastInsertId();
}

void setRights(qint64 staffId, const RightValues& values) {
    QStringList columns{QStringLiteral("Staff_id")};
    QStringList marks{QStringLiteral("?")};
    // Columns, marks and bound values grow in step, Staff_id first, because position alone pairs
    // them: two rights give three columns, three marks and three values.
    std::vector<QVariant> bound{staffId};
    for (std::string_view name : kRightColumns) {
        const QString column = QLatin1String(name.data(), qsizetype(name.size()));
        // Column names only from the fixed list of rights.
        columns << QStringLiteral("\"%1\"").arg(column);
        marks << QStringLiteral("?");
        bound.push_back(values(column));
    }
    // The old row goes first, so the member is left with one row, whether or not he had one
    // before.
    db().exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {staffId});
    db().query(QStringLiteral("INSERT INTO Staff_Permission (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u',')))
        .bindAll(bound)
        .exec();
}

RightValues grantOnly(const QStringList& granted) {
    // The list is captured by value, as the function outlives this call. A name that is no right
    // column has no effect, since setRights never asks for it.
    return [granted](const QString& column) { return QVariant(granted.contains(column) ? 1 : 0); };
}

RightValues grantAllBut(const QStringList& refused) {
    return [refused](const QString& column) { return QVariant(refused.contains(column) ? 0 : 1); };
}

}  // namespace tirvex::test
