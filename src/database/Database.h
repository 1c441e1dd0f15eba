#pragma once

#include <QByteArrayView>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "database/FailureTexts.h"

struct sqlite3;
struct sqlite3_mutex;
struct sqlite3_stmt;
typedef struct Mem sqlite3_value;  // as the engine declares it

namespace tirvex {

namespace server {
class Link;
class Rows;
}  // namespace server

// The code of a DbError for a server that was not reached (the start offers to try again).
inline constexpr int kServerNotReached = -1;

// The size of every encrypted page the program writes.
inline constexpr int kCipherPageSize = 4096;

// An engine failure: what the person may see (our words for what happened and what to do) and what
// the log needs (the SQL, and the engine's own text where it is not what the person sees).
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = QString(), int code = 0, const QString& detail = QString());
    // A failure the engine reported on `handle` (null: no connection was made), told in our words by
    // its result code and system error; the engine's own text is logged here and kept in detail().
    static DbError fromEngine(sqlite3* handle, int code, const QString& sql = QString(), const char* what = "failed:");
    QString message() const { return message_; }
    QString sql() const { return sql_; }
    int code() const { return code_; }
    // For the log: the engine's own text, else the message.
    QString detail() const { return detail_.isEmpty() ? message_ : detail_; }

private:
    QString message_;
    QString sql_;
    int code_;
    QString detail_;
};

class Database;

// One prepared statement; values are bound, never pasted into the text.
class Query {
public:
    Query(Query&& other) noexcept;
    Query& operator=(Query&&) = delete;
    Query(const Query&) = delete;
    ~Query();

    // 1-based, as the engine counts. Binding after a run starts the statement afresh,
    // so one prepared Query serves a whole loop of inserts.
    Query& bind(int index, const QVariant& value);
    Query& bindAll(std::initializer_list<QVariant> values);
    Query& bindAll(const std::vector<QVariant>& values);

    bool next();  // steps to the next row; false when done
    void exec();  // runs to the end (insert, update, delete)

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;
    qint64 toInt(int column) const;
    double toDouble(int column) const;
    QString toText(int column) const;
    QByteArray toBlob(int column) const;
    // The column's text as the engine holds it (UTF-8), without a copy; valid until the next step.
    QByteArrayView textView(int column) const;

    // One column of the row, taken from the engine with one call (each call locks the connection):
    // whether it is null, its number and its text come from it without another. Valid until the next step.
    class Cell {
    public:
        enum class Kind { Null, Integer, Real, Text, Blob };
        Kind kind() const;
        bool isNull() const;
        qint64 toInt() const;
        double toDouble() const;
        QByteArrayView textView() const;
        QByteArrayView blobView() const;

    private:
        friend class Query;
        explicit Cell(sqlite3_value* value) : value_(value) {}
        Cell(const server::Rows* rows, int row, int column) : value_(nullptr), rows_(rows), row_(row), column_(column) {}
        sqlite3_value* value_;
        const server::Rows* rows_ = nullptr;
        int row_ = 0;
        int column_ = 0;
    };
    Cell cell(int column) const;

private:
    friend class Database;
    Query(Database* db, sqlite3_stmt* stmt, const QString& sql, bool cached);
    Query(Database* db, const QString& sql);  // on the server
    void check(int rc) const;
    bool onServer() const { return server_; }

    Database* db_;
    sqlite3_stmt* stmt_;
    QString sql_;
    bool cached_;
    bool stepped_ = false;
    // On the server: the values bound, and the rows of the run, held whole.
    bool server_ = false;
    std::vector<QVariant> values_;
    std::shared_ptr<server::Rows> rows_;
    int row_ = -1;
};

class Database {
public:
    // Opens an existing file with its key; never creates one. Throws DbError. Every commit reaches
    // the disk before it returns (WAL, synchronous FULL). Opening a file of a newer schema version
    // than this program's writes nothing to it: it keeps its journal mode.
    static std::unique_ptr<Database> open(const QString& path, const QString& key);
    // The same for a file that may be damaged, under another key or of a schema version outside 1 to
    // kSchemaVersion (the start's own open): any refusal leaves the file, -wal, -shm as they stood.
    static std::unique_ptr<Database> openKeepingLog(const QString& path, const QString& key);
    // Makes a new, empty encrypted file, readable by its owner alone (mode 0600, as its -wal and
    // -shm files); refuses to overwrite an existing one.
    static std::unique_ptr<Database> create(const QString& path, const QString& key);
    // Files that travel without a key (the barcode print file).
    static std::unique_ptr<Database> openPlain(const QString& path);
    static std::unique_ptr<Database> createPlain(const QString& path);
    // The shop's database on a server, by an entry of libpq's service file. Refused, in our words,
    // unless the service names a local socket or asks for TLS that checks the server
    // (sslmode=verify-full); a server not reached is told with the service's name and host.
    static std::unique_ptr<Database> openServer(const QString& service);
    // Makes the schema (db/schema.sql in the server's spelling) and the version in an empty server
    // database; refuses, naming the database, one that holds tables already.
    static std::unique_ptr<Database> createOnServer(const QString& service, const QString& schemaScript, int version);
    bool onServer() const { return bool(server_); }
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Query query(const QString& sql);
    void exec(const QString& sql, std::initializer_list<QVariant> values = {});
    void execScript(const QString& script);  // statements without values, separated by ";"

    // The first column of the first row, or a null value when there is none.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});

    // Runs a script's statements one by one in the running transaction, each after `check` has seen
    // its own text (it throws to refuse one before it runs).
    void execEach(const QString& script, const std::function<void(const QByteArray& statement)>& check);

    // Whether a row points at a row that is not there.
    bool hasForeignKeyFaults();
    // Whether the database's own check finds every page and index whole.
    bool passesIntegrityCheck();
    // The shop's tables (the engine's own left out), in the order of their names.
    QStringList tableNames();
    // After rows were written with their ids: a new row of each table takes the id after its largest.
    void resumeIds();
    // Whether the database holds a table of this name.
    bool hasTable(const QString& name);
    // A new row of each of these tables (emptied) takes the first id again.
    void restartIds(const QStringList& tables);
    // Rewrites the database without its free pages, in place.
    void compact();
    // Folds what the log holds into the database itself, emptying the log.
    void foldLog();
    // Keeps the database in its one file, no log beside it once this returns (a file another program
    // reads, or one that travels).
    void keepInOneFile();
    // Holds no more than about `kibibytes` of the database in memory (a run that reads each page once).
    void limitCache(int kibibytes);
    // Closes `connection` leaving the database's files as they stand: nothing folded, no log dropped.
    static void closeLeavingFiles(std::unique_ptr<Database> connection, const QString& key);

    qint64 lastInsertId() const;
    int changes() const;
    int userVersion();
    void setUserVersion(int version);
    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // A compacted, encrypted copy of the whole database, as it stood at one moment, in a new file
    // (replaced if present). `keepGoing` is asked now and then while the copy runs; false cancels it.
    // On any failure nothing stands under the target's name. The copy's mode is 0600.
    void exportCopy(const QString& targetPath, const QString& targetKey,
                    const std::function<bool()>& keepGoing = {});

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

private:
    Database(sqlite3* db, const QString& path);
    explicit Database(std::unique_ptr<server::Link> link);
    static std::unique_ptr<Database> openWith(const QString& path, const QString& key, int flags);
    void releaseCached(sqlite3_stmt* stmt, const QString& sql);
    friend class Query;

    sqlite3* db_;
    QString path_;
    // Prepared statements kept for reuse, keyed by their text; one idle copy each.
    std::unordered_map<QString, sqlite3_stmt*> idle_;
    // The server engine's connection, when the database is on a server; the file's handle is null then.
    std::unique_ptr<server::Link> server_;
    qint64 serverLastId_ = 0;
    int serverChanges_ = 0;
};

// Rolls back unless committed: an error, exception or early return leaves the database as it was.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// Holds the connection for a long read on this thread, so that the engine's calls for each row and
// value within it find it already held instead of taking it again.
class ConnectionLock {
public:
    explicit ConnectionLock(Database& db);
    ~ConnectionLock();
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;
};

// Within its scope and outside a transaction, commits survive an end of the program but may be lost
// at a power cut: they do not wait for the disk. Set back after it; a failed restore is logged.
class CrashSafeWrites {
public:
    explicit CrashSafeWrites(Database& db);
    ~CrashSafeWrites();
    CrashSafeWrites(const CrashSafeWrites&) = delete;
    CrashSafeWrites& operator=(const CrashSafeWrites&) = delete;

private:
    Database& db_;
    bool active_;
};

// Within its scope the database does not check its foreign keys, which are on again after it (where
// they were on before); each statement run meanwhile owes the check to hasForeignKeyFaults().
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Database& db);
    ~ForeignKeysOff();
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    Database& db_;
    bool active_;
};

}  // namespace tirvex
