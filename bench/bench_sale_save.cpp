// The sales invoice save on shops of 5,000, 50,000 and 200,000 products (with five years of
// invoices): a 10-line invoice stored new, the rewrite of a saved 10-line invoice and its opening. Beside
// them, a bare SQLCipher connection runs the same inserts and updates in one transaction with
// statements prepared once, so the store's own cost shows apart from the engine's; it runs with
// synchronous NORMAL (a commit waits for no disk) and FULL (each commit waits for the disk, as the
// program's own connection does), so the cost of the disk wait shows apart too.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <sqlcipher/sqlite3.h>

#include "BenchMain.h"
#include "SaleBench.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/VatRule.h"
#include "sales/SaleStore.h"
#include "sales/SaleTexts.h"

using namespace tirvex;

namespace {

bench::KeptShop& useShop(int products) {
    return bench::keptShopOf<bench::KeptShop>(products, [products](bench::KeptShop& shop) {
        bench::ShopSize size;
        size.products = products;
        shop.make(size);
    });
}

void quiet() {
    static bool installed = false;
    if (!installed) Platform::install(std::make_unique<bench::QuietPlatform>());
    installed = true;
}

// The products with hall stock beyond their serial units, enough for every sale of a run: a serial
// the register does not know is sold from that stock, and refused where there is none.
std::vector<qint64> stockBeyondUnits(benchmark::State& state) {
    std::vector<qint64> ids;
    Query q = db().query(QStringLiteral(
        "SELECT p.id FROM Products p WHERE COALESCE(p.Available, 0) - (SELECT count(*) FROM Serial_Table s WHERE "
        "s.product_id = p.id AND COALESCE(s.PicStatus, 0) = 0 AND COALESCE(s.BranchID, 0) = 0) >= 100 ORDER BY p.id"));
    while (q.next()) ids.push_back(q.toInt(0));
    if (ids.empty()) state.SkipWithError("no product has stock for a serial the register does not know");
    return ids;
}

// Ten lines of random products of the shop, one of them a service line, two carrying a serial (of
// a product in `withStock`).
SaleInvoice tenLines(int products, const std::vector<qint64>& withStock, QRandomGenerator& random) {
    SaleInvoice inv = bench::cashCustomerSale(SalePayKind::Cash);
    SaleHeader& h = inv.header;
    double total = 0;
    for (int k = 0; k < 10; ++k) {
        const qint64 product =
            k < 2 ? withStock[std::size_t(random.bounded(int(withStock.size())))] : 1 + random.bounded(products);
        const double price = 10 + random.bounded(900);
        total += price;
        // Read as the form reads its grid rows.
        SaleLine l = SaleLineFromCells({QString::number(k + 1), QString::number(product), QStringLiteral("item"),
                                        QStringLiteral("1"), FormatAmount(price), QStringLiteral("0"),
                                        FormatAmount(price), FormatAmount(price * 0.8), QString::number(k + 1),
                                        k == 9 ? QStringLiteral("1") : QStringLiteral("0"),
                                        QString::number(price * 0.15)});
        if (k < 2) l.serials << QStringLiteral("SN%1").arg(random.generate());
        inv.lines.push_back(std::move(l));
    }
    h.total = SaleAmountFromText(FormatAmount(total));
    h.tributePercent = true;
    h.tribute = 15;
    h.vatAmount = SaleAmountFromText(QString::number(total * 0.15));
    h.net = SaleAmountFromText(FormatAmount(total * 1.15));
    h.buyingTotal = SaleAmountFromText(FormatAmount(total * 0.8));
    return inv;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

// The engine's synchronous setting: 1 NORMAL, 2 FULL.
void sizesAndSync(benchmark::internal::Benchmark* b) {
    b->ArgNames({"products", "synchronous"});
    for (int products : {5000, 50000, 200000})
        for (int sync : {1, 2}) b->Args({products, sync});
}

// With synchronous 2 (FULL) as the program runs; 1 (NORMAL, the former setting, a commit that waits
// for no disk) shows in the same run what the wait for the disk costs.
void BM_SaveNewTenLines(benchmark::State& state) {
    quiet();
    const int products = int(state.range(0));
    useShop(products);
    const std::vector<qint64> withStock = stockBeyondUnits(state);
    if (withStock.empty()) return;
    // One sequence for every repetition: a repetition that drew the serials of the one before would
    // find them sold and be refused.
    static QRandomGenerator random(7);
    SaleStore store(db());
    db().execScript(state.range(1) == 2 ? QStringLiteral("PRAGMA synchronous=FULL")
                                        : QStringLiteral("PRAGMA synchronous=NORMAL"));
    for (auto _ : state) {
        state.PauseTiming();
        const SaleInvoice inv = tenLines(products, withStock, random);
        state.ResumeTiming();
        const SaleSaveResult r = store.save(inv);
        if (r.outcome != SaleSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    db().execScript(QStringLiteral("PRAGMA synchronous=FULL"));
}
BENCHMARK(BM_SaveNewTenLines)->Apply(sizesAndSync)->Unit(benchmark::kMillisecond);

// The same save with the tax authority's integration on: the invoice signed by the till in the save's
// transaction (its figures those of the one computation, as the form gives them). Against the save
// above with synchronous FULL, the signed document may cost at most 0.3 of it.
void BM_SaveNewTenLinesSigned(benchmark::State& state) {
    quiet();
    const int products = int(state.range(0));
    useShop(products);
    const std::vector<qint64> withStock = stockBeyondUnits(state);
    if (withStock.empty()) return;
    static QRandomGenerator random(23);  // serials of its own: the plain save sold those of seed 7
    db().exec(QStringLiteral("UPDATE Setup SET Company = 'Bench', TaxNo = '300000000000003', SellerId = '1010010000', "
                             "SellerIdScheme = 'CRN', Street = 'S', BuildingNo = '1234', District = 'D', City = 'C', "
                             "PostalCode = '12211', EInvoicing = 1 WHERE id = 1"));
    SaleStore store(db());
    for (auto _ : state) {
        state.PauseTiming();
        SaleInvoice inv = tenLines(products, withStock, random);
        std::vector<FigureLine> lines;
        for (const SaleLine& l : inv.lines) {
            const bool marked = db().scalar(QStringLiteral("SELECT coalesce(ExpChk, 0) FROM Products WHERE id = ?"),
                                            {l.productId}).toInt() == 1;
            lines.push_back({SaleLineValue(l.quantity, l.price.toDouble(), l.discount.toDouble()), marked});
        }
        FigureRule rule;
        rule.linesShowOwnVat = true;
        rule.vat = 15;
        const DocumentFigures f = ComputeFigures(lines, rule);
        for (std::size_t i = 0; i < inv.lines.size(); ++i) {
            inv.lines[i].vat = f.lines[i].vat.toDouble();
            inv.lines[i].total = f.lines[i].total;
        }
        inv.header.total = f.goods;
        inv.header.vatAmount = f.vat;
        inv.header.net = f.net;
        state.ResumeTiming();
        const SaleSaveResult r = store.save(inv);
        if (r.outcome != SaleSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    db().exec(QStringLiteral("UPDATE Setup SET EInvoicing = 0 WHERE id = 1"));
}
BENCHMARK(BM_SaveNewTenLinesSigned)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_EditTenLines(benchmark::State& state) {
    quiet();
    const int products = int(state.range(0));
    useShop(products);
    const std::vector<qint64> withStock = stockBeyondUnits(state);
    if (withStock.empty()) return;
    static QRandomGenerator random(11);
    SaleStore store(db());
    SaleInvoice inv = tenLines(products, withStock, random);
    SaleSaveResult saved = store.save(inv);
    inv.editId = saved.invoiceId;
    for (auto _ : state) {
        saved = store.save(inv, saved.snapshot);
        if (saved.outcome != SaleSaveOutcome::Edited) {
            state.SkipWithError(qPrintable(saved.error));
            break;
        }
    }
}
BENCHMARK(BM_EditTenLines)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Opening a saved 10-line invoice for editing: header, lines, snapshot and serials.
void BM_OpenTenLines(benchmark::State& state) {
    quiet();
    const int products = int(state.range(0));
    useShop(products);
    const std::vector<qint64> withStock = stockBeyondUnits(state);
    if (withStock.empty()) return;
    static QRandomGenerator random(17);
    SaleStore store(db());
    const SaleSaveResult saved = store.save(tenLines(products, withStock, random));
    for (auto _ : state) {
        const SaleOpenResult o = store.open(saved.invoiceId);
        if (!o.ok || o.lines.size() != 10) {
            state.SkipWithError("opening failed");
            break;
        }
        benchmark::DoNotOptimize(o.lines.data());
    }
}
BENCHMARK(BM_OpenTenLines)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The engine alone: the customer and each line's product looked up by key, the header, the register
// row, ten lines with their stock and last-sold updates and two serial look-ups, in one transaction,
// statements prepared once.
void BM_BareSameInserts(benchmark::State& state) {
    const int products = int(state.range(0));
    bench::KeptShop& shop = useShop(products);
    const bench::BareWriter bare(shop.path, shop.key, state.range(1) == 2 ? "FULL" : "NORMAL");
    sqlite3* raw = bare.db;
    const auto prepare = [&](const char* sql) { return bare.prepareOr(state, sql); };
    sqlite3_stmt* count = prepare("SELECT max(rowid) FROM InvNo");
    sqlite3_stmt* customer = prepare("SELECT 1 FROM Customers WHERE id = 2");
    sqlite3_stmt* known = prepare("SELECT 1 FROM Products WHERE id = ?");
    sqlite3_stmt* head = prepare(
        "INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, "
        "Bank, CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, "
        "Buying_Price, Employee_Name) VALUES (?, '2026-12-15', 20261215, '12:00:00', 2, 0, 0, 0, 0, '2026-12-15', "
        "20261215, 1000, 0, 0, 1, 15, 150, 1150, 800, 1)");
    sqlite3_stmt* reg = prepare("INSERT INTO InvNo (Inv_id, Inv_No) VALUES (?, ?)");
    sqlite3_stmt* line = prepare(
        "INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price, "
        "ServicePro, addvaluetax) VALUES (?, ?, 1, 100, 0, 100, 80, 0, 15)");
    sqlite3_stmt* stock = prepare(
        "UPDATE Products SET Available = Available - 1, LastSold = '2026-12-15', LastSoldNo = 20261215 WHERE id = ?");
    sqlite3_stmt* mark = prepare(
        "UPDATE Serial_Table SET PicStatus = 1, Sell_id = ? WHERE product_id = ? AND serial = ? AND PicStatus = 0");
    sqlite3_stmt* add = prepare("INSERT INTO Serial_Table (product_id, serial, PicStatus, Sell_id) VALUES (?, ?, 1, ?)");
    sqlite3_stmt* draft = prepare("DELETE FROM Comin_Detail_Temp1");
    sqlite3_stmt* draftHead = prepare("DELETE FROM Sell_Draft");
    sqlite3_stmt* draftUnits = prepare("DELETE FROM Sell_Draft_Serials");
    QRandomGenerator random(13);
    const auto run = bench::BareWriter::run;
    for (auto _ : state) {
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        run(customer);
        sqlite3_step(count);
        const qint64 n = sqlite3_column_int64(count, 0);
        sqlite3_reset(count);
        const QByteArray number = QByteArray::number(n + 1).rightJustified(7, '0');
        sqlite3_bind_text(head, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        run(head);
        const qint64 id = sqlite3_last_insert_rowid(raw);
        sqlite3_bind_int64(reg, 1, id);
        sqlite3_bind_text(reg, 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        run(reg);
        for (int k = 0; k < 10; ++k) {
            const qint64 product = 1 + random.bounded(products);
            sqlite3_bind_int64(known, 1, product);
            run(known);
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int64(line, 2, product);
            run(line);
            sqlite3_bind_int64(stock, 1, product);
            run(stock);
            if (k < 2) {
                const QByteArray serial = "SN" + QByteArray::number(random.generate());
                sqlite3_bind_int64(mark, 1, id);
                sqlite3_bind_int64(mark, 2, product);
                sqlite3_bind_text(mark, 3, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
                run(mark);
                if (sqlite3_changes(raw) == 0) {
                    sqlite3_bind_int64(add, 1, product);
                    sqlite3_bind_text(add, 2, serial.constData(), int(serial.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(add, 3, id);
                    run(add);
                }
            }
        }
        run(draft);
        run(draftHead);
        run(draftUnits);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* s : {count, customer, known, head, reg, line, stock, mark, add, draft, draftHead, draftUnits}) sqlite3_finalize(s);
}
BENCHMARK(BM_BareSameInserts)->Apply(sizesAndSync)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
