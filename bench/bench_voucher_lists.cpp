// The voucher lists, the expenses statement and the finders on large books (5,000, 50,000 and
// 200,000 vouchers in each of Receipt and Pays, and a book of 250,000, spread over six years, every
// party and pay kind): the search button filling the grid over one year, for every pay kind and for
// cash only, and over the whole book; the statement over one year; a finder opening with every
// number and loading one. Beside the whole book, a bare SQLCipher connection runs the list's
// statement on the same file, so the list's own cost shows apart from the engine's.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <random>
#include <set>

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
#include "money/ExMoveFrm.h"
#include "money/VoucherFind.h"
#include "money/VoucherFrm.h"
#include "money/VoucherList.h"
#include "money/VoucherListGrid.h"

using namespace tirvex;

namespace {

struct Books : bench::ShopFile {
    explicit Books(int vouchers) : ShopFile(bench::booksOnly(5000, 100)) {
        auto d = Database::open(path, key);
        Transaction t(*d);
        std::mt19937 rng(11);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int i = 0; i < 10; ++i) d->exec(QStringLiteral("INSERT INTO Banks (Name) VALUES (?)"), {QStringLiteral("بنك %1").arg(i)});
        for (int i = 0; i < 50; ++i) d->exec(QStringLiteral("INSERT INTO Masrofat (Name) VALUES (?)"), {QStringLiteral("بند %1").arg(i)});
        const QDate first(2021, 1, 1);
        const int days = int(first.daysTo(QDate(2026, 12, 31)));
        for (const char* table : {"Receipt", "Pays"}) {
            Query q = d->query(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, CustKind, CustID, PayKind, "
                                              "CheckNo, Bank, CheckDue, CheckDueNo, Amount, Detail, Employee_ID) "
                                              "VALUES (?, ?, ?, ?, ?, ?, '', '-- اختر --', ?, ?, ?, 'دفعة', 1)")
                                   .arg(QLatin1String(table)));
            for (int i = 0; i < vouchers; ++i) {
                const QDate day = first.addDays(qint64(i) * days / vouchers);
                const int kind = pick(1, 5);
                const int party = kind == 1 ? pick(1, 5000) : kind == 2 ? pick(1, 300) : kind == 3 ? pick(1, 50)
                                : kind == 4 ? pick(1, 10) : 0;
                const int dayNo = day.year() * 10000 + day.month() * 100 + day.day();
                q.bindAll({QStringLiteral("%1").arg(i + 1, 7, 10, QChar(u'0')), day.toString(Qt::ISODate), dayNo, kind, party,
                           pick(0, 10) < 7 ? 0 : pick(1, 4), day.toString(Qt::ISODate), dayNo, pick(100, 500000) / 100.0})
                    .exec();
            }
        }
        t.commit();
    }
};

Books& useBooks(int vouchers) {
    return bench::useShopOf<Books>(vouchers);
}

// The sizes the flat-cost goals are measured at.
void sizes(benchmark::internal::Benchmark* b) {
    for (int vouchers : {5000, 50000, 200000}) b->Arg(vouchers);
}

template <class T>
T& shown() {
    forms().show<T>(ShowMode::Window);
    return *forms().loaded<T>();
}

void setYear(QCheckBox* check, QDateEdit* from, QDateEdit* to) {
    check->setChecked(true);
    from->setDate(QDate(2025, 1, 1));
    to->setDate(QDate(2025, 12, 31));
}

// The receipt list over the year 2025: every pay kind (range 1 = 0), cash only (1).
void BM_ReceiptListOneYear(benchmark::State& state) {
    useBooks(int(state.range(0)));
    QReceFrm& list = shown<QReceFrm>();
    setYear(list.ChkFrom, list.DTFrom, list.DTTo);
    (state.range(1) ? list.Option1 : list.Option5)->setChecked(true);
    for (auto _ : state) list.ownerButton1_Click();
    state.counters["rows"] = double(list.model()->rows().size());
}
BENCHMARK(BM_ReceiptListOneYear)->ArgsProduct({{5000, 50000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_PaymentListOneYear(benchmark::State& state) {
    useBooks(int(state.range(0)));
    QPayFrm& list = shown<QPayFrm>();
    setYear(list.ChkFrom, list.DTFrom, list.DTTo);
    list.Option5->setChecked(true);
    for (auto _ : state) list.ownerButton1_Click();
    state.counters["rows"] = double(list.model()->rows().size());
}
BENCHMARK(BM_PaymentListOneYear)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The whole book, no period: what "الكل" alone shows, with the grid painted.
void BM_ReceiptListWholeBook(benchmark::State& state) {
    useBooks(int(state.range(0)));
    QReceFrm& list = shown<QReceFrm>();
    list.ChkFrom->setChecked(false);
    list.Option5->setChecked(true);
    for (auto _ : state) {
        list.ownerButton1_Click();
        list.FG->viewport()->repaint();
    }
    state.counters["rows"] = double(list.model()->rows().size());
}
BENCHMARK(BM_ReceiptListWholeBook)->Apply(sizes)->Arg(250000)->Unit(benchmark::kMillisecond);

// A voucher list's statements on a bare connection to the same file (key, page size and page cache
// as ours): the list's statement stepped to its end with each column read as the engine gives it
// and, when asked, the name of each party read once by its kind's prepared statement, as the list
// reads them.
struct BareVoucherList {
    bench::BareConnection connection;
    sqlite3_stmt* stmt;
    std::map<int, sqlite3_stmt*> names;
    size_t rows = 0, lookups = 0;

    BareVoucherList(const Books& books, const char* sql, VoucherBook book) : connection(books.path, books.key) {
        stmt = bench::prepareOn(connection.db, sql);
        names = {{1, bench::prepareOn(connection.db, "SELECT Name FROM Customers WHERE id = ?")},
                 {2, bench::prepareOn(connection.db, "SELECT Name FROM Company WHERE id = ?")},
                 {4, bench::prepareOn(connection.db, "SELECT Name FROM Banks WHERE id = ?")}};
        if (book == VoucherBook::Payment) names[3] = bench::prepareOn(connection.db, "SELECT Name FROM Masrofat WHERE id = ?");
    }
    ~BareVoucherList() {
        for (auto& [kind, name] : names) sqlite3_finalize(name);
        sqlite3_finalize(stmt);
    }
    BareVoucherList(const BareVoucherList&) = delete;
    BareVoucherList& operator=(const BareVoucherList&) = delete;

    void run(bool withNames) {
        rows = lookups = 0;
        std::set<std::pair<int, qint64>> seen;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c : {0, 1}) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
            }
            const int kind = sqlite3_column_int(stmt, 2);
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 3));
            const qint64 party = sqlite3_column_int64(stmt, 4);
            ++rows;
            const auto name = names.find(kind);
            if (!withNames || name == names.end() || !seen.insert({kind, party}).second) continue;
            sqlite3_bind_int64(name->second, 1, party);
            if (sqlite3_step(name->second) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(name->second, 0));
            sqlite3_reset(name->second);
            ++lookups;
        }
        sqlite3_reset(stmt);
    }
};

// The whole book's floor: with the second argument 1 the names too, as the list reads them.
void BM_BareWholeBook(benchmark::State& state) {
    Books& books = useBooks(int(state.range(0)));
    BareVoucherList bare(books,
                         "SELECT v.ReceNo, v.ReceDate, v.CustKind, v.Amount, v.CustID FROM Receipt v WHERE 1 = 1 "
                         "ORDER BY v.ReceDateNo, v.rowid",
                         VoucherBook::Receipt);
    for (auto _ : state) bare.run(state.range(1) != 0);
    state.counters["rows"] = double(bare.rows);
    state.counters["names"] = double(bare.lookups);
}
BENCHMARK(BM_BareWholeBook)
    ->ArgsProduct({{5000, 50000, 200000, 250000}, {0, 1}})
    ->ArgNames({"vouchers", "names"})
    ->Unit(benchmark::kMillisecond);

void BM_ExpensesOneYear(benchmark::State& state) {
    useBooks(int(state.range(0)));
    ExMoveFrm& statement = shown<ExMoveFrm>();
    setYear(statement.ChkFrom, statement.DTFrom, statement.DTTo);
    for (auto _ : state) statement.ownerButton1_Click();
    state.counters["rows"] = double(statement.model()->rows().size());
}
BENCHMARK(BM_ExpensesOneYear)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The floor of each list's search button above: the list's own statement as the button hands it to
// the program's connection, with the names, as BareVoucherList reads them. Second argument:
// 0 the receipts of a year, 1 their cash only, 2 the payments of a year, 3 the expenses of a year.
void BM_BareList(benchmark::State& state) {
    Books& books = useBooks(int(state.range(0)));
    std::function<void()> press;
    const bool receipts = state.range(1) <= 1;
    if (receipts) {
        QReceFrm& list = shown<QReceFrm>();
        setYear(list.ChkFrom, list.DTFrom, list.DTTo);
        (state.range(1) == 1 ? list.Option1 : list.Option5)->setChecked(true);
        press = [&list] { list.ownerButton1_Click(); };
    } else if (state.range(1) == 2) {
        QPayFrm& list = shown<QPayFrm>();
        setYear(list.ChkFrom, list.DTFrom, list.DTTo);
        list.Option5->setChecked(true);
        press = [&list] { list.ownerButton1_Click(); };
    } else {
        ExMoveFrm& statement = shown<ExMoveFrm>();
        setYear(statement.ChkFrom, statement.DTFrom, statement.DTTo);
        press = [&statement] { statement.ownerButton1_Click(); };
    }
    // The first statement the button runs is the list's; the others are the names it looks up.
    const QByteArray listSql = bench::tracedStatements(press).front();
    BareVoucherList bare(books, listSql.constData(), receipts ? VoucherBook::Receipt : VoucherBook::Payment);
    for (auto _ : state) bare.run(true);
    state.counters["rows"] = double(bare.rows);
}
BENCHMARK(BM_BareList)->ArgsProduct({{5000, 50000, 200000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// The query and the cell texts alone, without the grid: where a list's time goes.
void BM_SearchOnly(benchmark::State& state) {
    useBooks(int(state.range(0)));
    VoucherListFilter f;
    f.book = VoucherBook::Receipt;
    f.period = state.range(1) != 0;
    f.from = QDate(2025, 1, 1);
    f.to = QDate(2025, 12, 31);
    size_t rows = 0;
    for (auto _ : state) rows = SearchVoucherList(db(), f).size();
    state.counters["rows"] = double(rows);
    QString plan;
    Query q = db().query(QStringLiteral("EXPLAIN QUERY PLAN SELECT ReceNo FROM Receipt v WHERE 1 = 1%1 ORDER BY v.ReceDateNo, v.rowid")
                             .arg(f.period ? QStringLiteral(" AND v.ReceDateNo >= 20250101 AND v.ReceDateNo <= 20251231") : QString()));
    while (q.next()) plan += q.toText(3) + QStringLiteral("; ");
    state.SetLabel(plan.toStdString());
}
BENCHMARK(BM_SearchOnly)->ArgsProduct({{5000, 50000, 200000, 250000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The finder's load: every stored number into its box.
void BM_FinderOpens(benchmark::State& state) {
    useBooks(int(state.range(0)));
    for (auto _ : state) {
        ReceSFrm& finder = forms().form<ReceSFrm>();
        benchmark::DoNotOptimize(&finder);
        state.PauseTiming();
        forms().unload(&finder);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FinderOpens)->Apply(sizes)->Unit(benchmark::kMillisecond);

// One voucher placed into the entry form, as a finder or a list click does.
void BM_LoadStoredVoucher(benchmark::State& state) {
    useBooks(int(state.range(0)));
    ReceFrm& entry = forms().form<ReceFrm>();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> number(1, int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(entry.LoadStored(PaddedVoucherNumber(QString::number(number(rng)))));
}
BENCHMARK(BM_LoadStoredVoucher)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
