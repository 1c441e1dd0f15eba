#pragma once

// The server engine's side of the database interface, for the interface's own code alone (no module
// above it includes this).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

#include "database/Spellings.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace tirvex {

class DbError;

namespace server {

// Whether a libpq service may be used: it names a local socket, or asks for TLS with sslmode=verify-full.
// Empty when it may; else what the log needs. Reads the service as libpq expands it, connecting to nothing.
QString refusalOfService(const QString& service);

// The rows of one statement's run, held whole.
class Rows {
public:
    explicit Rows(PGresult* result);
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    int count() const;
    int columns() const;
    QString columnName(int column) const;
    bool isNull(int row, int column) const;
    QByteArrayView text(int row, int column) const;
    QByteArray bytes(int row, int column) const;  // a BYTEA column's bytes
    enum class Kind { Integer, Real, Text, Blob };
    Kind kind(int column) const;
    qint64 changed() const;

private:
    PGresult* result_;
};

class Link {
public:
    // Connects to `service`; throws DbError (refused service, server not reached) in our words.
    explicit Link(const QString& service);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    QString service() const { return service_; }
    // Runs the file's statement `sql` with `values`, prepared once per text and kept. Throws DbError.
    std::shared_ptr<Rows> run(const QString& sql, const std::vector<QVariant>& values, qint64* newId);
    // A script of statements without values, in the server's own spelling already.
    void runScript(const QString& serverScript);
    bool inTransaction() const;
    ServerSchemaFacts& facts() { return facts_; }

private:
    [[noreturn]] void fail(PGresult* result, const QString& sql);

    PGconn* conn_;
    QString service_;
    ServerSchemaFacts facts_;
    struct Prepared {
        QByteArray name;
        QString serverSql;
        bool returnsId;
    };
    std::unordered_map<QString, Prepared> prepared_;
};

// The failure kinds of the file engine for a server's SQLSTATE: what the person is told.
QString failureTextOf(const QByteArray& sqlState);

}  // namespace server
}  // namespace tirvex
