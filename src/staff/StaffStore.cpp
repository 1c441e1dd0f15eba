/*
 * Reads, checks and writes the staff records in the database. saveStaff validates a member, hashes
 * the password and then inserts or updates within one transaction, reporting a refusal as a value.
 * readStaff and searchStaff feed the editing boxes and the list, and deleteStaff removes a member
 * together with the permission rows.
 */
#include "staff/StaffStore.h"

#include <QVariant>

#include "database/Database.h"
#include "core/Passwords.h"

namespace tirvex {

namespace {

QString nameOf(const QString& first, const QString& last) { return first + u' ' + last; }

QString columnOf(StaffField field) {
    switch (field) {
    case StaffField::FirstName: return QStringLiteral("First_Name");
    case StaffField::LastName: return QStringLiteral("Last_Name");
    case StaffField::UserName: return QStringLiteral("UserName");
    case StaffField::Phone: return QStringLiteral("Phone");
    case StaffField::Mobile: return QStringLiteral("Mobile");
    case StaffField::Address: return QStringLiteral("Address");
    }
    // Reached when an index cast to StaffField matches no case; the search then falls back to the
    // first name.
    return QStringLiteral("First_Name");
}

// The text as a begins-with pattern: "%" keeps its meaning of any run, "_" and "\" are plain.
QString prefixPattern(QString text) {
    // Backslashes are doubled first; done second, this would also double those added before "_".
    // The text a_b becomes a\_b%, matching names that begin with a_b.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'_', QStringLiteral("\\_"));
    return text + u'%';
}

// Returns the first failure, so the order decides which message the user sees. An empty password
// is refused for a new member only, and the negated comparison refuses NaN as well as 0 and below.
StaffRefusal firstRefusal(const StaffMember& m, bool isNew) {
    if (m.firstName.isEmpty()) return StaffRefusal::FirstName;
    if (m.lastName.isEmpty()) return StaffRefusal::LastName;
    if (m.userName.isEmpty()) return StaffRefusal::UserName;
    if (holdsControlCharacter(m.userName)) return StaffRefusal::UserNameControl;
    if (isNew && m.password.isEmpty()) return StaffRefusal::Password;
    if (holdsControlCharacter(m.password)) return StaffRefusal::PasswordControl;
    if (!(m.salary > 0)) return StaffRefusal::Salary;
    return StaffRefusal::None;
}

}  // namespace

// A loadedId of 0 inserts, and another value updates that row. The result holds either a refusal
// with id 0, or None with the member's id.
StaffSaveResult saveStaff(Database& db, const StaffMember& m, qint64 loadedId) {
    const bool isNew = loadedId == 0;
    if (const StaffRefusal r = firstRefusal(m, isNew); r != StaffRefusal::None) return {r, 0};
    // Hashed before the transaction: the hash costs by design and holds no lock.
    const QString hash = m.password.isEmpty() ? QString() : hashPassword(m.password);
    Transaction t(db);
    // A new member binds NULL, and "id IS NOT NULL" counts every row with that name; "<>" would
    // match none. With loadedId 5, row 5 is left out, so members can keep their own name.
    const qint64 taken = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Staff WHERE UserName = ? AND id IS NOT ?"),
                                   {m.userName, isNew ? QVariant() : QVariant(loadedId)})
                             .toLongLong();
    // Leaves before the commit, with nothing written yet.
    if (taken > 0) return {StaffRefusal::UserNameTaken, 0};
    // One column gets the amount and the other 0. StaffFG_Click tells the two kinds of salary
    // apart by which is not 0.
    const double fix = m.byPercent ? 0 : m.salary;
    const double percent = m.byPercent ? m.salary : 0;
    // These thirteen values follow the column order of both statements below. The insert adds the
    // hash, and the update adds the hash and then the id for its WHERE, so a new column has to go
    // into the list and both statements.
    std::vector<QVariant> values{m.firstName, m.lastName, m.userName, m.address, m.city, m.phone, m.mobile,
                                 m.email, m.comment, fix, percent, m.active ? 1 : 0, m.admin ? 1 : 0};
    qint64 id = loadedId;
    if (isNew) {
        values.push_back(hash);
        db.query(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Address, City, Phone, Mobile, "
                                "Email, Comment, FixSalary, SalaryPercent, Active, Admin, Pwd) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"))
            .bindAll(values)
            .exec();
        id = db.lastInsertId();
    } else {
        // No new password binds NULL, and COALESCE then keeps the stored Pwd.
        values.push_back(hash.isEmpty() ? QVariant() : QVariant(hash));
        values.push_back(loadedId);
        db.query(QStringLiteral("UPDATE Staff SET First_Name = ?, Last_Name = ?, UserName = ?, Address = ?, City = ?, "
                                "Phone = ?, Mobile = ?, Email = ?, Comment = ?, FixSalary = ?, SalaryPercent = ?, "
                                "Active = ?, Admin = ?, Pwd = COALESCE(?, Pwd) WHERE id = ?"))
            .bindAll(values)
            .exec();
    }
    t.commit();
    return {StaffRefusal::None, id};
}

// Leaves out the password hash, so member.password isn't filled. Both salary columns go to
// StoredStaff rather than to member.salary and byPercent. An unknown id gives nullopt.
std::optional<StoredStaff> readStaff(Database& db, qint64 id) {
    Query q = db.query(QStringLiteral("SELECT First_Name, Last_Name, UserName, Address, City, Phone, Mobile, Email, "
                                      "Comment, FixSalary, SalaryPercent, Active, Admin FROM Staff WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    StoredStaff s;
    s.id = id;
    StaffMember& m = s.member;
    m.firstName = q.toText(0);
    m.lastName = q.toText(1);
    m.userName = q.toText(2);
    m.address = q.toText(3);
    m.city = q.toText(4);
    m.phone = q.toText(5);
    m.mobile = q.toText(6);
    m.email = q.toText(7);
    m.comment = q.toText(8);
    s.fixSalary = q.toDouble(9);
    s.salaryPercent = q.toDouble(10);
    m.active = q.toInt(11) == 1;
    m.admin = q.toInt(12) == 1;
    return s;
}

// Both deletes share a transaction, so permission rows don't outlive their member.
void deleteStaff(Database& db, qint64 id) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM Staff WHERE id = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {id});
    t.commit();
}

// "WHERE 1" is true for each row, so the conditions can be appended with AND in whatever
// combination is set. The typed text is bound as a value: "Al" on the user name becomes UserName
// LIKE 'Al%'.
std::vector<StaffListRow> searchStaff(Database& db, const StaffSearch& s) {
    // Column names come from the fixed lists above, never from the text typed.
    QString sql = QStringLiteral("SELECT id, First_Name, Last_Name, UserName, Phone, Mobile, Email FROM Staff WHERE 1");
    std::vector<QVariant> values;
    if (!s.text.isEmpty()) {
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(columnOf(s.field));
        values.push_back(prefixPattern(s.text));
    }
    if (s.activeOnly) sql += QStringLiteral(" AND Active = 1");
    sql += s.sort == StaffSort::LastName ? QStringLiteral(" ORDER BY Last_Name") : QStringLiteral(" ORDER BY First_Name");
    Query q = db.query(sql);
    q.bindAll(values);
    std::vector<StaffListRow> rows;
    while (q.next())
        rows.push_back({q.toInt(0), q.toText(1), q.toText(2), q.toText(3), q.toText(4), q.toText(5), q.toText(6)});
    return rows;
}

// Includes inactive members, as there is no test of Active.
std::vector<EmployeeEntry> employeeEntries(Database& db) {
    Query q = db.query(QStringLiteral("SELECT id, First_Name, Last_Name FROM Staff ORDER BY First_Name"));
    std::vector<EmployeeEntry> entries;
    while (q.next()) entries.push_back({q.toInt(0), nameOf(q.toText(1), q.toText(2))});
    return entries;
}

}  // namespace tirvex
