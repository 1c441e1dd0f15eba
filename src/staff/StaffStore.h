#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tirvex {

class Database;

// One staff member as the staff window edits him. `password` is the typed one: empty on a loaded
// member keeps his stored hash.
struct StaffMember {
    QString firstName, lastName, userName, password;
    QString address, city, phone, mobile, email, comment;
    bool byPercent = false;  // the salary is a share of the sales, else a fixed amount
    double salary = 0;
    bool active = true;
    bool admin = false;
};

// A stored member as the staff window loads him; the password is never read.
struct StoredStaff {
    qint64 id = 0;
    StaffMember member;
    double fixSalary = 0, salaryPercent = 0;
};

// Why a save wrote nothing, in the order the checks run.
enum class StaffRefusal { None, FirstName, LastName, UserName, UserNameControl, Password, PasswordControl, Salary, UserNameTaken };

struct StaffSaveResult {
    StaffRefusal refusal = StaffRefusal::None;
    qint64 id = 0;  // the row written
};

// Checks and writes a member in one transaction: `loadedId` 0 inserts a new one, else updates that
// row (its hash kept when no password is typed). The user-name check, inside the transaction,
// leaves the loaded row out and compares as the column does (case-blind). Throws DbError.
StaffSaveResult saveStaff(Database& db, const StaffMember& member, qint64 loadedId);

std::optional<StoredStaff> readStaff(Database& db, qint64 id);

// The member and every rights row of his, in one transaction. Throws DbError.
void deleteStaff(Database& db, qint64 id);

// The staff list: search field and sort as the window's combos number them.
enum class StaffField { FirstName, LastName, UserName, Phone, Mobile, Address };
enum class StaffSort { FirstName, LastName };

struct StaffSearch {
    QString text;  // empty: no filter; else the field begins with it, as typed
    StaffField field = StaffField::FirstName;
    StaffSort sort = StaffSort::FirstName;
    bool activeOnly = true;
};

struct StaffListRow {
    qint64 id = 0;
    QString firstName, lastName, userName, phone, mobile, email;
};

std::vector<StaffListRow> searchStaff(Database& db, const StaffSearch& search);

// Every member for the employee lists: "First Last" by first name, active or not.
struct EmployeeEntry {
    qint64 id = 0;
    QString name;
};
std::vector<EmployeeEntry> employeeEntries(Database& db);

}  // namespace tirvex
