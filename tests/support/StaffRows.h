#pragma once

#include <QStringList>
#include <QVariant>
#include <functional>

namespace tirvex::test {

// An active staff member whose first name and user name are `userName`. Without a password ("-" is
// stored) nobody can log in as him.
qint64 addStaff(const QString& userName, const QString& password = QString(), bool admin = false);

// What a rights row holds in each right column; a null QVariant stores NULL.
using RightValues = std::function<QVariant(const QString& column)>;

// Replaces the member's rights row by one holding `values(column)` in every right column.
void setRights(qint64 staffId, const RightValues& values);

// 1 in the named right columns, 0 in the others.
RightValues grantOnly(const QStringList& granted);
// 0 in the named right columns, 1 in the others.
RightValues grantAllBut(const QStringList& refused);

}  // namespace tirvex::test
