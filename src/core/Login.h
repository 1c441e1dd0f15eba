#pragma once

#include <QString>
#include <optional>

namespace tirvex {

struct LoggedInUser {
    qint64 id = 0;
    QString userName;  // as stored (names are stored as typed)
};

// Checks a user name and password against Staff exactly as typed: the name by the database's
// case-blind text equality, the password against its Argon2id hash. Sets CurrentStaffId
// (0 on failure). Database errors are thrown as DbError.
std::optional<LoggedInUser> CheckLogin(const QString& userName, const QString& password);

}  // namespace tirvex
