#pragma once

// Damage of a database file, wherever a connection meets it: the file's watch hears of it, a read of
// every page looks for it, and a connection on a file found damaged writes no more.

#include <QString>
#include <functional>

namespace tirvex {

class Database;

// Called with a connection's file whenever one of its statements finds the file damaged (the engine's
// SQLITE_CORRUPT or SQLITE_NOTADB), on that connection's thread, before the statement's DbError is
// thrown. Empty: nothing is called.
void setDamageWatch(std::function<void(const QString& path)> watch);

// Reads every page of the connection's file as it stands, the indexes' too (a compacted copy reads
// only the tables and builds their indexes anew), `keepGoing` asked now and then as for the copy
// (false interrupts it). Empty when the engine finds the file whole, else what it found, for the log.
// Throws DbError (damage the read meets on its way among it).
QString pageProblems(Database& db, const std::function<bool()>& keepGoing = {});

// The file was found damaged: from now on the connection writes nothing to it, and each statement
// that would is told as damage. A connection refused already is left as it is.
void refuseWrites(Database& db);

}  // namespace tirvex
