#pragma once

#include <QString>
#include <functional>

namespace tirvex {

class Database;

// Copies every table of `source` row for row into `target`, which holds the same schema and no rows,
// in one transaction of the target: a failure or a cancel (`keepGoing` false) leaves it without a row.
// Before anything is written each value is checked to fit its column on the target (the file takes
// text in a number column, the server does not); then each table's row count and the sum of each of
// its number columns are compared on both. Throws DbError, naming the table, row and column of a value
// that does not fit. `progress` hears the tables done of all.
void copyTables(Database& source, Database& target, const std::function<bool()>& keepGoing = {},
                const std::function<void(int done, int total)>& progress = {});

}  // namespace tirvex
