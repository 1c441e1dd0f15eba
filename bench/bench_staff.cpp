// The staff windows on large books: the ledger of incentives and deductions at 5,000, 50,000,
// 100,000 and 200,000 rows over 20 employees and one year, and a year of sales headers (250,000
// invoices, the headers of a million sales lines) spread over the same 20 sellers. Measured: the
// windows opening, the salary pick, the commission view, one employee's ledger list over the
// year, a salary save and a staff save without a new password; each store call beside a bare
// SQLCipher connection running the same statements on the same file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <random>

#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "staff/LedgerStore.h"
#include "staff/MasrofFrm.h"
#include "staff/PaymentsFrm.h"
#include "staff/SalaryStore.h"
#include "staff/StaffFrm.h"
#include "staff/StaffStore.h"

using namespace tirvex;

namespace {

// Ledger, sales and payment rows refer to these employees as ids 2 to 21 (2 + i % kEmployees), so
// the shop must hold exactly one Staff row, with id 1, before they are inserted.
constexpr int kEmployees = 20;
constexpr int kInvoices = 250000;
// The bare statements below spell the same bounds out as 20250101 and 20251231, so a change here
// has to be made there too.
const QDate kFirst(2025, 1, 1), kLast(2025, 12, 31);

// Fills a generated shop with the staff books. The random generator has a fixed seed and each
// braced list draws from it left to right, so the same row count gives the same figures on every
// build, and our code and the bare engine read equal data.
struct Books : bench::ShopFile {
    explicit Books(int ledgerRows) : ShopFile(bench::booksOnly(100, 100)) {
        auto d = Database::open(path, key);
        // One transaction holds all the inserts; without it each of the more than 250,000 rows
        // would be a transaction of its own. It is declared after d, so it is destroyed while the
        // connection still exists.
        Transaction t(*d);
        std::mt19937 rng(7);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // All employees get 2.5 percent, so the commission queries find each of them. The fixed
        // salary alternates: even i gets 3000 + i, odd i gets 0. Employee 5, whom the benchmarks
        // ask for, is i = 3 and so has no fixed salary.
        for (int i = 0; i < kEmployees; ++i)
            d->exec(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, FixSalary, SalaryPercent, Active, Admin) "
                                   "VALUES (?, ?, ?, '-', ?, ?, 1, 0)"),
                    {QStringLiteral("موظف %1").arg(i), QStringLiteral("العائلة"), QStringLiteral("user%1").arg(i),
                     i % 2 ? 0.0 : 3000.0 + i, 2.5});
        const int days = int(kFirst.daysTo(kLast));
        // Packs a date into one integer whose order is calendar order, which is what lets the
        // queries use BETWEEN: 9 March 2025 becomes 20250309.
        const auto dayNo = [](const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
        Query ledger = d->query(QStringLiteral("INSERT INTO ElMasrofat (MId, DT_Purchase, DT_Purchaseno, Tribute, Rebate, "
                                               "ETribute, ERebate, Description, done) VALUES (?, ?, ?, ?, ?, ?, ?, 'بيان', ?)"));
        for (int i = 0; i < ledgerRows; ++i) {
            // Dates rise evenly with i. With 5,000 rows, i = 2500 gives 2500 * 364 / 5000 = 182
            // days, which is 2 July. The last row falls on 30 December, so the whole ledger lies
            // inside kFirst to kLast.
            const QDate day = kFirst.addDays(qint64(i) * days / ledgerRows);
            // About one row in ten is a settlement: it carries ETribute and ERebate with done = 1
            // and leaves Tribute and Rebate at zero. The other rows do the reverse. Amounts are
            // drawn in hundredths, so 12345 becomes 123.45.
            const bool settles = pick(0, 9) == 0;
            ledger.bindAll({2 + i % kEmployees, day.toString(Qt::ISODate), dayNo(day), settles ? 0.0 : pick(0, 50000) / 100.0,
                            settles ? 0.0 : pick(0, 20000) / 100.0, settles ? pick(0, 50000) / 100.0 : 0.0,
                            settles ? pick(0, 20000) / 100.0 : 0.0, settles ? 1 : 0})
                .exec();
        }
        Query sale = d->query(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, Employee_Name, Pure_Amount) "
                                             "VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < kInvoices; ++i) {
            const QDate day = kFirst.addDays(qint64(i) * days / kInvoices);
            // Invoice numbers are padded to seven digits, so i = 0 gives 0000001. Sellers take
            // turns while the dates rise, which gives each of the 20 sellers 12,500 invoices
            // spread over the whole year.
            sale.bindAll({QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), day.toString(Qt::ISODate), dayNo(day),
                          2 + i % kEmployees, pick(100, 500000) / 100.0})
                .exec();
        }
        Query pay = d->query(QStringLiteral("INSERT INTO Payments (DoctorId, DateFrom, DateFromNo, DateTo, DateToNo, Amount, "
                                            "Tribute, Rebate, Safi) VALUES (?, ?, ?, ?, ?, 3000, 100, 50, 3050)"));
        for (int m = 1; m <= 12; ++m)
            for (int e = 0; e < kEmployees; ++e) {
                // One payment per employee and calendar month, 240 in all; daysInMonth ends
                // February on the 28th and April on the 30th.
                const QDate from(2025, m, 1), to(2025, m, from.daysInMonth());
                pay.bindAll({2 + e, from.toString(Qt::ISODate), dayNo(from), to.toString(Qt::ISODate), dayNo(to)}).exec();
            }
        // Other connections to the file see the rows only from here on.
        t.commit();
    }
};

// Each benchmark calls this before it touches db(), a window or a bare connection, so that both
// sides work on books of the requested ledger size.
Books& useBooks(int ledgerRows) {
    return bench::useShopOf<Books>(ledgerRows);
}

// Registers one run per ledger size. The commission benchmarks do not use it because the sales
// they add up number 250,000 whatever the ledger size.
void sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {5000, 50000, 100000, 200000}) b->Arg(rows);
}

// A bare connection to the same file, key and page cache as ours.
struct Bare : bench::BareConnection {
    explicit Bare(const Books& books) : BareConnection(books.path, books.key, SQLITE_OPEN_READWRITE) {
        // In WAL mode, FULL makes each commit wait for the log to be synced, so BM_BareSalarySave
        // pays for a durable write.
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    // Steps the statement to its end, reading every column, and resets it.
    static int drain(sqlite3_stmt* s) {
        int rows = 0;
        // Anything but a row ends the loop, so an INSERT runs once on its first step and returns
        // 0. Reading each column as text makes the engine fetch and convert the value instead of
        // just finding the row.
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        // Parameters cannot be bound again on a statement that is still mid-run. The reset keeps
        // the current bindings, so statements without changing parameters can simply be drained
        // again.
        sqlite3_reset(s);
        return rows;
    }
};

template <class T>
void BM_Open(benchmark::State& state) {
    useBooks(int(state.range(0)));
    for (auto _ : state) {
        forms().show<T>(ShowMode::Window);
        forms().unload<T>();
        // No event loop runs here, so deletions posted with deleteLater would wait and closed
        // windows could pile up from one iteration to the next. Closing and deleting the window is
        // part of the measured time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_Open<StaffFrm>)->Name("BM_OpenStaffFrm")->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open<PaymentsFrm>)->Name("BM_OpenPaymentsFrm")->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open<MasrofFrm>)->Name("BM_OpenMasrofFrm")->Arg(200000)->Unit(benchmark::kMillisecond);

// Employee 5 owns one ledger row in twenty, so the pick covers 250 rows at 5,000 and 10,000 rows
// at 200,000.
void BM_SalaryPick(benchmark::State& state) {
    useBooks(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(readSalaryPick(db(), 5));
}
BENCHMARK(BM_SalaryPick)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_BareSalaryPick(benchmark::State& state) {
    Bare bare(useBooks(int(state.range(0))));
    // Each amount is scaled by 10,000 and rounded to an integer before it is added, so the sum
    // carries no floating-point drift: 12.35 counts as 123500. The outer IFNULL turns the NULL sum
    // of an employee without ledger rows into 0.
    sqlite3_stmt* sums = bare.prepare(
        "SELECT IFNULL(SUM(CAST(ROUND(IFNULL(Tribute, 0) * 10000) AS INTEGER)), 0), "
        "IFNULL(SUM(CAST(ROUND(IFNULL(ETribute, 0) * 10000) AS INTEGER)), 0), "
        "IFNULL(SUM(CAST(ROUND(IFNULL(Rebate, 0) * 10000) AS INTEGER)), 0), "
        "IFNULL(SUM(CAST(ROUND(IFNULL(ERebate, 0) * 10000) AS INTEGER)), 0) FROM ElMasrofat WHERE MId = ?");
    sqlite3_stmt* emps = bare.prepare("SELECT Tribute, Rebate FROM Emps WHERE EmpID = ?");
    sqlite3_stmt* fix = bare.prepare("SELECT FixSalary FROM Staff WHERE id = ?");
    for (auto _ : state)
        for (sqlite3_stmt* s : {sums, emps, fix}) {
            sqlite3_bind_int64(s, 1, 5);
            Bare::drain(s);
        }
    for (sqlite3_stmt* s : {sums, emps, fix}) sqlite3_finalize(s);
}
BENCHMARK(BM_BareSalaryPick)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_CommissionView(benchmark::State& state) {
    useBooks(int(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) rows = commissionView(db(), kFirst, kLast).size();
    state.counters["members"] = double(rows);
}
BENCHMARK(BM_CommissionView)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BareCommissionView(benchmark::State& state) {
    Bare bare(useBooks(int(state.range(0))));
    sqlite3_stmt* staff = bare.prepare("SELECT id, First_Name, Last_Name, SalaryPercent FROM Staff WHERE SalaryPercent <> 0 "
                                       "ORDER BY First_Name");
    // Runs once for each employee the staff statement returns. Both bounds are inclusive, and the
    // sum uses the same integer scaling as the salary pick.
    sqlite3_stmt* sales = bare.prepare("SELECT SUM(CAST(ROUND(IFNULL(Pure_Amount, 0) * 10000) AS INTEGER)) FROM Sell_Computer "
                                       "WHERE Employee_Name = ? AND DateofSaleNo BETWEEN ? AND ?");
    for (auto _ : state) {
        while (sqlite3_step(staff) == SQLITE_ROW) {
            sqlite3_bind_int64(sales, 1, sqlite3_column_int64(staff, 0));
            sqlite3_bind_int64(sales, 2, 20250101);
            sqlite3_bind_int64(sales, 3, 20251231);
            // Only the inner statement is reset here; the staff statement stays on its current
            // row, so the outer loop can go on to the next employee.
            Bare::drain(sales);
        }
        sqlite3_reset(staff);
    }
    sqlite3_finalize(staff);
    sqlite3_finalize(sales);
}
BENCHMARK(BM_BareCommissionView)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LedgerList(benchmark::State& state) {
    useBooks(int(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) rows = ledgerRows(db(), 5, kFirst, kLast).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LedgerList)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BareLedgerList(benchmark::State& state) {
    Bare bare(useBooks(int(state.range(0))));
    // The range is tested on the integer day while the order uses the ISO text, which sorts the
    // same way. The LEFT JOIN keeps ledger rows whose employee no longer exists.
    sqlite3_stmt* list = bare.prepare(
        "SELECT e.id, s.id, s.First_Name, s.Last_Name, e.done, e.Tribute, e.Rebate, e.ETribute, e.ERebate, e.Description, "
        "e.DT_Purchase FROM ElMasrofat e LEFT JOIN Staff s ON s.id = e.MId WHERE e.MId = ? AND e.DT_Purchaseno BETWEEN ? AND ? "
        "ORDER BY e.DT_Purchase");
    for (auto _ : state) {
        sqlite3_bind_int64(list, 1, 5);
        sqlite3_bind_int64(list, 2, 20250101);
        sqlite3_bind_int64(list, 3, 20251231);
        Bare::drain(list);
    }
    sqlite3_finalize(list);
}
BENCHMARK(BM_BareLedgerList)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The generated books hold twelve monthly payments for employee 5 in this range.
void BM_PaymentsOfAYear(benchmark::State& state) {
    useBooks(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(paymentsWithin(db(), 5, kFirst, kLast));
}
BENCHMARK(BM_PaymentsOfAYear)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_SalarySave(benchmark::State& state) {
    useBooks(int(state.range(0)));
    SalaryPayment p;
    p.staffId = 5;
    // January 2026 lies outside the generated year, so payments saved here stay out of the queries
    // bounded by kFirst and kLast.
    p.from = QDate(2026, 1, 1);
    p.to = QDate(2026, 1, 31);
    p.amount = Currency::fromDouble(3000);
    p.tribute = Currency::fromDouble(100);
    p.rebate = Currency::fromDouble(50);
    // salaryNet takes the rebate before the tribute, the reverse of the order in which the fields
    // are set above. The bare insert below writes the matching figure as a literal: 3000 + 100 -
    // 50 = 3050.
    p.net = salaryNet(p.amount, p.rebate, p.tribute);
    for (auto _ : state) savePayment(db(), p);
}
BENCHMARK(BM_SalarySave)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_BareSalarySave(benchmark::State& state) {
    Bare bare(useBooks(int(state.range(0))));
    sqlite3_stmt* pay = bare.prepare("INSERT INTO Payments (DoctorId, DateFrom, DateFromNo, DateTo, DateToNo, Amount, Tribute, "
                                     "Rebate, Safi) VALUES (5, '2026-01-01', 20260101, '2026-01-31', 20260131, 3000, 100, 50, 3050)");
    sqlite3_stmt* settle = bare.prepare("INSERT INTO ElMasrofat (MId, DT_Purchase, DT_Purchaseno, ETribute, ERebate, Description, "
                                        "done) VALUES (5, '2026-01-31', 20260131, 100, 50, 'سداد', 1)");
    // Each round permanently adds one payment and one settling ledger row with done = 1. BEGIN
    // IMMEDIATE takes the write lock at once, and the shared commit means the two rows are stored
    // together or not at all.
    for (auto _ : state) {
        sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Bare::drain(pay);
        Bare::drain(settle);
        sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(pay);
    sqlite3_finalize(settle);
}
BENCHMARK(BM_BareSalarySave)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_StaffSaveKeepingPassword(benchmark::State& state) {
    useBooks(int(state.range(0)));
    // Employee 5 must exist, since the result is dereferenced unchecked. The member is read once
    // outside the clock and the same values are written back in each round.
    const StoredStaff stored = *readStaff(db(), 5);
    StaffMember m = stored.member;
    // StaffMember holds one salary figure plus a flag, while the stored row has two columns. A
    // non-zero percentage wins over the fixed salary; employee 5, with 2.5 percent and 0 fixed, is
    // saved as byPercent with salary 2.5.
    m.byPercent = stored.salaryPercent != 0;
    m.salary = m.byPercent ? stored.salaryPercent : stored.fixSalary;
    for (auto _ : state)
        if (saveStaff(db(), m, 5).refusal != StaffRefusal::None) state.SkipWithError("refused");
}
BENCHMARK(BM_StaffSaveKeepingPassword)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
