#pragma once

// What the sale benchmarks share: the invoice they save, and the bare engine's writing connection
// they run its statements on beside the program.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>
#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "sales/SaleInvoice.h"

namespace tirvex::bench {

// A sale to the cash customer, on the day the benchmarks save, without its lines yet.
inline SaleInvoice cashCustomerSale(SalePayKind payKind) {
    SaleInvoice inv;
    inv.staffId = 1;
    SaleHeader& h = inv.header;
    h.customerName = QStringLiteral("عميل نقدي");
    h.customerId = 2;
    h.saleDate = QDate(2026, 12, 15);
    h.dueDate = h.saleDate;
    h.payKind = payKind;
    return inv;
}

// The shop's file opened read-write beside the program's connection, with the engine's own cache,
// waiting for the lock as the program does, in the write-ahead journal at `synchronous`.
struct BareWriter : BareConnection {
    BareWriter(const QString& path, const QString& key, const char* synchronous)
        : BareConnection(path, key, SQLITE_OPEN_READWRITE, QByteArray()) {
        sqlite3_busy_timeout(db, 5000);
        const QByteArray pragmas = QByteArray("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous;
        sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr);
    }

    // Prepared once, finalized by the caller; a statement the engine refuses ends the benchmark.
    sqlite3_stmt* prepareOr(benchmark::State& state, const char* sql) const {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(db));
        return s;
    }
    // One step of a statement that returns no rows, then ready for the next.
    static void run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
};

}  // namespace tirvex::bench
