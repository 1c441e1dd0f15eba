// The account statements on large shops: one busy customer with 20,000 documents over five years
// (12,000 sales of three lines, 1,000 repair cards, 1,000 returns of three lines, 6,000 vouchers)
// and one busy supplier with 20,000 (12,000 purchases of four lines, 1,000 returns, 7,000 vouchers),
// in shops whose other sales hold 20,000, 200,000 and 1,000,000 lines. The build button from the
// click to the filled grid with CustMove written, over the whole history and over one month; both
// balances; and beside them the bare engine writing the same statement into CustMove with one
// INSERT … SELECT per source (with and without the item lines).
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <malloc.h>
#include <map>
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
#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"
#include "statements/StatementWindow.h"

using namespace tirvex;

namespace {

// Maps document n of count to a day, for n from 0 to count - 1. With 12,000 documents, n = 6000
// gives 6000 * 1825 / 12000 = 912 days, which is 2 July 2023. The last document falls on 30
// December 2025.
QDate dayOf(int n, int count) { return QDate(2021, 1, 1).addDays(int(qint64(n) * 1825 / count)); }
// An integer that sorts in calendar order, as the day columns and the balances before a day
// expect: 1 March 2024 is 20240301.
int dayNo(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// The busy customer's and supplier's documents, spread evenly over 2021 to 2025.
void addBusyParties(Database& d, qint64 customer, qint64 supplier) {
    Transaction tx(d);
    // Used as the modulus for product ids, so Products must not be empty: an empty table would
    // give 0 and a division by zero. Ids are taken to run from 1 to this maximum without gaps.
    const qint64 products = d.scalar(QStringLiteral("SELECT max(id) FROM Products")).toLongLong();
    // Spreads the times over ten hours from 08:00:00 to 17:59:59. The remainder wraps them round:
    // n = 1 gives 08:00:37, and n = 1000 gives 37000 % 36000 = 1000 seconds, or 08:16:40.
    const auto time = [](int n) { return QTime(8, 0).addSecs((n * 37) % 36000).toString(QStringLiteral("HH:mm:ss")); };
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // come only from the literals below. Each document takes consecutive products: n = 1 with
    // three lines uses 8, 9 and 10. At 10.5 a line, three lines make the 31.5 of a sale and four
    // the 42 of a purchase.
    const auto lines = [&](const char* table, const char* key, qint64 id, int count, int n) {
        Query q = d.query(QStringLiteral("INSERT INTO %1 (%2, Component_id, Amount, Price, TotalSum) VALUES (?, ?, 1, 10.5, 10.5)")
                              .arg(QLatin1String(table), QLatin1String(key)));
        for (int k = 0; k < count; ++k) q.bindAll({id, 1 + (n * 7 + k) % products}).exec();
    };
    for (int n = 0; n < 12000; ++n) {
        const QDate day = dayOf(n, 12000);
        d.exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Pure_Amount) "
                              "VALUES (?, ?, ?, ?, ?, 31.5)"),
               {QString::number(900000 + n), day.toString(Qt::ISODate), dayNo(day), time(n), customer});
        // The header's id is read as an argument, before the first line is inserted; after that,
        // lastInsertId would return a line's id.
        lines("Components", "SellComputer_id", d.lastInsertId(), 3, n);
        d.exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, TotalSum) "
                              "VALUES (?, ?, ?, ?, ?, 42)"),
               {QString::number(900000 + n), supplier, day.toString(Qt::ISODate), dayNo(day), time(n)});
        lines("Comp_in_data", "Comp_in_id", d.lastInsertId(), 4, n);
    }
    for (int n = 0; n < 1000; ++n) {
        const QDate day = dayOf(n, 1000);
        d.exec(QStringLiteral("INSERT INTO Maint (InvNo, CustomerId, ReceiveDate, ReceiveDateno, MTime, Amount) VALUES (?, ?, ?, ?, ?, 75)"),
               {QString::number(800000 + n), customer, day.toString(Qt::ISODate), dayNo(day), time(n)});
        // In ReSComp_in the Company_id column holds a customer's id, whereas in ReComp_in below it
        // holds a supplier's. BM_BareEngine reads customer returns by the same rule.
        d.exec(QStringLiteral("INSERT INTO ReSComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, TotalSum) "
                              "VALUES (?, ?, ?, ?, ?, 21)"),
               {QString::number(800000 + n), customer, day.toString(Qt::ISODate), dayNo(day), time(n)});
        lines("ReSComp_in_data", "Comp_in_id", d.lastInsertId(), 3, n);
        d.exec(QStringLiteral("INSERT INTO ReComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, TotalSum) "
                              "VALUES (?, ?, ?, ?, ?, 21)"),
               {QString::number(800000 + n), supplier, day.toString(Qt::ISODate), dayNo(day), time(n)});
        lines("ReComp_in_data", "Comp_in_id", d.lastInsertId(), 2, n);
    }
    // CustKind tells customers (1) from suppliers (2), whose ids come from separate tables and can
    // coincide, so a voucher is identified by kind and id together. The time column is passed in
    // because Receipt calls it RTime and Pays calls it PTime.
    const auto vouchers = [&](const char* table, const char* timeColumn, int kind, qint64 party, int count, int first) {
        Query q = d.query(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, Amount) "
                                         "VALUES (?, ?, ?, ?, ?, ?, 0, 12.25)")
                              .arg(QLatin1String(table), QLatin1String(timeColumn)));
        for (int n = 0; n < count; ++n) {
            const QDate day = dayOf(n, count);
            q.bindAll({QStringLiteral("B%1").arg(first + n), day.toString(Qt::ISODate), dayNo(day), time(n), kind, party}).exec();
        }
    };
    // The starting numbers are far enough apart for the four runs not to share a voucher number:
    // B0 to B2999, B10000 to B12999, B20000 to B23499 and B30000 to B33499.
    vouchers("Receipt", "RTime", 1, customer, 3000, 0);
    vouchers("Pays", "PTime", 1, customer, 3000, 10000);
    vouchers("Receipt", "RTime", 2, supplier, 3500, 20000);
    vouchers("Pays", "PTime", 2, supplier, 3500, 30000);
    tx.commit();
}

// Scales the rest of the shop with its invoices. 5,000 invoices at four lines give 20,000 sales
// lines, with 500 purchases, 1,250 receipts and 250 returns; products and customers stay fixed.
bench::ShopSize shopSize(int invoices) {
    bench::ShopSize size;
    size.products = 20000;
    size.customers = 5000;
    size.salesInvoices = invoices;
    size.linesPerInvoice = 4;
    size.purchases = invoices / 10;
    size.receipts = invoices / 4;
    size.salesReturns = invoices / 20;
    return size;
}

// A generated shop plus the two busy parties, whose ids the benchmarks need later. The parties are
// inserted after the generated ones, so their documents are the ones addBusyParties writes.
struct Shop : bench::ShopFile {
    qint64 customer = 0, supplier = 0;
    explicit Shop(int invoices) : ShopFile(shopSize(invoices)) {
        auto d = Database::open(path, key);
        d->exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Busy customer', 1, 1, 500)"));
        customer = d->lastInsertId();
        d->exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES ('Busy supplier', 2, 800)"));
        supplier = d->lastInsertId();
        addBusyParties(*d, customer, supplier);
        // Runs after the busy documents are committed, so the planner's statistics include them.
        // The statistics are stored in the database file, so the bare connection plans with the
        // same figures as ours.
        d->execScript(QStringLiteral("ANALYZE"));
        // Hands heap memory freed during the build back to the system before anything is measured.
        malloc_trim(0);
    }
};

Shop& useShop(int invoices) {
    return bench::useShopOf<Shop>(invoices);
}

// Opens the statement window and sets it up for one party. The form takes a name, not an id, so
// the name is looked up in the table that the form's kind points to; id 0 stands for no party and
// gives an empty name.
template <class Form>
Form& windowFor(qint64 party, bool month) {
    forms().show<Form>(ShowMode::Window);
    Form& form = *forms().loaded<Form>();
    const QString name = party == 0 ? QString() : db().scalar(form.kind().partyTable == QLatin1String("Company")
                                                                  ? QStringLiteral("SELECT Name FROM Company WHERE id = ?")
                                                                  : QStringLiteral("SELECT Name FROM Customers WHERE id = ?"),
                                                              {party})
                                                      .toString();
    form.writePartyName(name);
    // Both dates are set in either case, and only the checkbox separates the two runs. March 2024
    // lies inside the generated years and holds roughly 204 of the 12,000 sales.
    form.ChkFrom->setChecked(month);
    form.DTFrom->setDate(QDate(2024, 3, 1));
    form.DTTo->setDate(QDate(2024, 3, 31));
    return form;
}

// The build button: balances, CustMove emptied and written, read back, the grid filled.
template <class Form>
void BM_Build(benchmark::State& state, bool supplier) {
    Shop& shop = useShop(int(state.range(0)));
    const bool month = state.range(1) == 1;
    // The window is opened and filled in before the loop, so only the button's work is timed.
    Form& form = windowFor<Form>(supplier ? shop.supplier : shop.customer, month);
    for (auto _ : state) form.ownerButton1_Click();
    state.counters["rows"] = double(form.statement().rows.size());
    state.counters["shown"] = double(form.statement().shown.size());
    state.SetLabel(month ? "one month" : "whole history");
    // Comes last because the counters above read from the form, which must not be used after this.
    // The next run then starts with a fresh window.
    forms().unload<Form>();
}
// BENCHMARK registers functions that take only the state, so these wrappers fix the form together
// with the matching party. CustMoveFrm has to go with false and MWMoveFrm with true.
void BM_CustomerStatement(benchmark::State& state) { BM_Build<CustMoveFrm>(state, false); }
void BM_SupplierStatement(benchmark::State& state) { BM_Build<MWMoveFrm>(state, true); }

void BM_Balances(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const int which = int(state.range(1));
    for (auto _ : state) {
        switch (which) {
        case 0: benchmark::DoNotOptimize(CustomerBalance(shop.customer)); break;
        case 1: benchmark::DoNotOptimize(CustomerBalanceBefore(shop.customer, 20240301)); break;
        case 2: benchmark::DoNotOptimize(MWBalance(shop.supplier)); break;
        default: benchmark::DoNotOptimize(MWBalanceBefore(shop.supplier, 20240301)); break;
        }
    }
    // Indexed by the same number as the switch above, so a new case needs its label at the same
    // position.
    static const char* labels[] = {"customer, all time", "customer, before a day", "supplier, all time", "supplier, before a day"};
    state.SetLabel(labels[which]);
}

// The bare engine on its own connection, doing what the build does: the customer's balance, his
// whole statement into CustMove, one INSERT … SELECT per source with the lines and product names
// joined (1), or the document rows only (0), committed, then every row read back in order.
void BM_BareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const bool withLines = state.range(1) == 1;
    bench::BareConnection connection(shop.path, shop.key, SQLITE_OPEN_READWRITE);
    sqlite3* bare = connection.db;
    const QByteArray id = QByteArray::number(shop.customer);
    // An extra branch for the sales query below. Its columns match the header branch by position,
    // and the names come from the first SELECT, so it needs no aliases. The line's rowid serves as
    // seq; headers use -1, so each document sorts directly before its own lines.
    const QByteArray lines = withLines ?
        " UNION ALL SELECT h.id, l.rowid, '-', 0, 0, NULL, NULL, NULL, p.Product, l.Amount, l.Price, l.TotalSum "
        "FROM Sell_Computer h JOIN Components l ON l.SellComputer_id = h.id LEFT JOIN Products p ON p.id = l.Component_id "
        "WHERE h.CustomerId = " + id : QByteArray();
    const QByteArray returnLines = withLines ?
        " UNION ALL SELECT h.id, l.rowid, '-', 0, 0, NULL, NULL, NULL, p.Product, l.Amount, l.Price, l.TotalSum "
        "FROM ReSComp_in h JOIN ReSComp_in_data l ON l.Comp_in_id = h.id LEFT JOIN Products p ON p.id = l.Component_id "
        "WHERE h.Company_id = " + id : QByteArray();
    // Leaves a parenthesis open; each use below closes it with the ORDER BY k, seq that fixes the
    // order in which rows enter CustMove.
    const QByteArray insert = "INSERT INTO CustMove (Move, M, D, InvNo, MoveDate, MoveTime, Product, Amount, Price, TotalSum) "
                              "SELECT Move, M, D, InvNo, MoveDate, MoveTime, Product, Amount, Price, TotalSum FROM (";
    // The whole rebuild is one transaction, so the cost of a single commit is measured. The
    // opening row is written only when MD is 1, which holds for the busy customer, whose 500 goes
    // into M. The id is a number formatted here, so joining it into the text needs no quoting.
    const QByteArray sql =
        "BEGIN; DELETE FROM CustMove;"
        "INSERT INTO CustMove (Move, M, InvNo) SELECT 'opening', RSD, '000' FROM Customers WHERE id = " + id + " AND MD = 1;" +
        insert + "SELECT h.id k, -1 seq, 'sale' Move, 0 M, h.Pure_Amount D, h.InvNo, h.DateofSale MoveDate, h.STime MoveTime, "
                 "NULL Product, NULL Amount, NULL Price, NULL TotalSum FROM Sell_Computer h WHERE h.CustomerId = " + id + lines +
        ") ORDER BY k, seq;" +
        insert + "SELECT h.id k, -1 seq, 'card' Move, 0 M, h.Amount D, h.InvNo, h.ReceiveDate MoveDate, h.MTime MoveTime, "
                 "NULL Product, NULL Amount, NULL Price, NULL TotalSum FROM Maint h WHERE h.CustomerId = " + id +
        ") ORDER BY k, seq;" +
        insert + "SELECT h.id k, -1 seq, 'return' Move, h.TotalSum M, 0 D, h.id InvNo, h.Date_of_Purchase MoveDate, h.PTime MoveTime, "
                 "NULL Product, NULL Amount, NULL Price, NULL TotalSum FROM ReSComp_in h WHERE h.Company_id = " + id + returnLines +
        ") ORDER BY k, seq;" +
        insert + "SELECT h.rowid k, -1 seq, 'pay' Move, 0 M, h.Amount D, h.ReceNo InvNo, h.ReceDate MoveDate, h.PTime MoveTime, "
                 "NULL Product, NULL Amount, NULL Price, NULL TotalSum "
                 "FROM Pays h WHERE h.CustKind = 1 AND h.CustID = " + id + ") ORDER BY k, seq;" +
        insert + "SELECT h.rowid k, -1 seq, 'receipt' Move, h.Amount M, 0 D, h.ReceNo InvNo, h.ReceDate MoveDate, h.RTime MoveTime, "
                 "NULL Product, NULL Amount, NULL Price, NULL TotalSum "
                 "FROM Receipt h WHERE h.CustKind = 1 AND h.CustID = " + id + ") ORDER BY k, seq;"
        "COMMIT;";
    // Starting from a one-row subquery with a LEFT JOIN gives exactly one row even if the customer
    // is missing. A source without documents yields NULL, not 0.
    const QByteArray balance =
        "SELECT c.MD, c.RSD, (SELECT sum(Pure_Amount) FROM Sell_Computer WHERE CustomerId = k.id), "
        "(SELECT sum(Amount) FROM Maint WHERE CustomerId = k.id), "
        "(SELECT sum(Amount) FROM Pays WHERE CustKind = 1 AND CustID = k.id), "
        "(SELECT sum(Amount) FROM Receipt WHERE CustKind = 1 AND CustID = k.id), "
        "(SELECT sum(TotalSum) FROM ReSComp_in WHERE Company_id = k.id) "
        "FROM (SELECT " + id + " AS id) AS k LEFT JOIN Customers AS c ON c.id = k.id";
    // Both reading statements are prepared outside the clock and reused; the rebuild script is
    // parsed afresh by sqlite3_exec in each round.
    sqlite3_stmt* balanceStmt = bench::prepareOn(bare, balance.constData());
    sqlite3_stmt* readBack = bench::prepareOn(bare, "SELECT id, Move, M, D, InvNo, MoveDate, MoveTime, Detail, Product, "
                                                    "Amount, Price, TotalSum FROM CustMove ORDER BY id");
    char* error = nullptr;
    size_t rows = 0;
    for (auto _ : state) {
        bench::stepAll(balanceStmt);
        if (sqlite3_exec(bare, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The loop has to be left after SkipWithError, as the range-for does not stop by
            // itself at that point. The message was allocated by SQLite and is released with
            // sqlite3_free.
            state.SkipWithError(error);
            sqlite3_free(error);
            break;
        }
        rows = bench::stepAll(readBack);
    }
    // Statements are finalized before the connection goes out of scope, because SQLite will not
    // fully close a connection that still has open ones.
    sqlite3_finalize(balanceStmt);
    sqlite3_finalize(readBack);
    state.counters["read back"] = double(rows);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(bare, "SELECT count(*) FROM CustMove", -1, &count, nullptr);
    sqlite3_step(count);
    // By the rows addBusyParties writes, this should be 20,001 for document rows only: the
    // opening, 14,000 documents and 6,000 vouchers. The 39,000 item lines raise it to 59,001.
    state.counters["rows"] = double(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
    state.SetLabel(withLines ? "with item lines" : "document rows only");
}

// Invoice counts, each standing for four times as many sales lines. The vector is filled during
// static initialization, in order of definition within the file, so it must stay above the
// BENCHMARK lines that read it.
const std::vector<int64_t> kShops = {5000, 50000, 250000};

// Where a whole-history build's time goes: the statement written and read back (0), and the grid
// filled from it as well (1).
void BM_BuildStages(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    // One model serves all rounds, so from the second round on fill replaces a statement that is
    // already there, as repeated clicks in an open window do.
    StatementGridModel model(CustomerStatementKind().headings);
    for (auto _ : state) {
        // Held by a shared pointer to const, so the model can share the rows without copying them.
        // No date range is given, which makes this the whole history.
        auto st = std::make_shared<const Statement>(BuildStatement(db(), CustomerStatementKind(), shop.customer, std::nullopt));
        if (state.range(1) == 1) model.fill(st);
        benchmark::DoNotOptimize(st->rows.size());
    }
}

}  // namespace

// Each registration runs every shop size with every second argument. That argument means something
// different in each function: the month switch in the two statements, the balance to compute, the
// build stage, or whether item lines are written.
BENCHMARK(BM_CustomerStatement)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplierStatement)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balances)->ArgsProduct({kShops, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildStages)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEngine)->ArgsProduct({kShops, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tirvex::bench::runBenchmarks(argc, argv); }
