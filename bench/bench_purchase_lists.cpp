// The purchase inquiry and the purchase finder on large shops (5,000, 50,000 and 200,000 purchases of
// five lines, the largest a million lines and 300,000 serial rows, a tenth of them unpaid on credit):
// the search button over one year, one supplier's year, one number and the invoices falling due
// in a month; a serial traced; the finder's opening; and beside each the bare engine stepping
// through the same SQL with the same values.
#include <benchmark/benchmark.h>

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QComboBox>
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
#include "documents/DocumentList.h"
#include "lists/PurchaseListStore.h"
#include "lists/PurchaseSearchFrm.h"
#include "lists/ViewCompinFrm.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    QString path, key;
    qint64 busySupplier = 0;
    QString serial, number;
    explicit Shop(int purchases) {
        bench::ShopSize size;
        size.products = 20000;
        size.customers = 100;
        size.salesInvoices = 0;
        size.receipts = 0;
        size.purchases = purchases;
        size.linesPerPurchase = 5;
        size.unpaidPurchasePercent = 10;
        size.serialRows = purchases >= 200000 ? 300000 : purchases * 3 / 2;
        path = bench::makeShopFolder(dir.path(), size);
        key = databaseKey().value();
        auto d = Database::open(path, key);
        busySupplier = d->scalar(QStringLiteral("SELECT Company_id FROM Comp_in WHERE DateNo_of_Purchase BETWEEN 20250101 AND "
                                                "20251231 GROUP BY Company_id ORDER BY count(*) DESC LIMIT 1"))
                           .toLongLong();
        serial = d->scalar(QStringLiteral("SELECT serial FROM Serial_Table WHERE id = (SELECT max(id) / 2 FROM Serial_Table)"))
                     .toString();
        number = d->scalar(QStringLiteral("SELECT InvNo FROM Comp_in WHERE id = (SELECT max(id) / 2 FROM Comp_in)")).toString();
        malloc_trim(0);
    }
};

Shop& useShop(int purchases) {
    return bench::useShopOf<Shop>(purchases);
}

enum Case { Year, SupplierYear, Number, DueMonth };

PurchaseListFilter filterOf(Case c, const Shop& shop) {
    PurchaseListFilter f;
    f.from = QDate(2025, 1, 1);
    f.to = QDate(2025, 12, 31);
    switch (c) {
    case Year: break;
    case SupplierYear: f.supplierId = shop.busySupplier; break;
    case Number:
        f.mode = PurchaseListMode::Number;
        f.number = shop.number;
        break;
    case DueMonth:
        f.mode = PurchaseListMode::Due;
        f.from = QDate(2025, 6, 1);
        f.to = QDate(2025, 6, 30);
        break;
    }
    return f;
}

const char* label(Case c) {
    switch (c) {
    case Year: return "one year";
    case SupplierYear: return "one supplier, one year";
    case Number: return "one number";
    case DueMonth: return "falling due in a month";
    }
    return "";
}

// The search button: the inquiry's for the period and due searches, the finder's for a number.
void BM_Search(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const Case c = Case(state.range(1));
    const PurchaseListFilter f = filterOf(c, shop);
    size_t rows = 0;
    if (c == Number) {
        forms().show<PurchaseSearchFrm>(ShowMode::Window);
        PurchaseSearchFrm& finder = *forms().loaded<PurchaseSearchFrm>();
        finder.Option1->setChecked(true);
        finder.InvNotxt->setText(f.number);
        for (auto _ : state) finder.ownerButton1_Click();
        rows = finder.model()->rows().size();
        forms().unload<PurchaseSearchFrm>();
    } else {
        forms().show<ViewCompinFrm>(ShowMode::Window);
        ViewCompinFrm& form = *forms().loaded<ViewCompinFrm>();
        (c == DueMonth ? form.Option8 : form.Option1)->setChecked(true);
        // Also back to "all suppliers": a case run after another searches what it names.
        form.Companytxt->setCurrentIndex(f.supplierId ? form.Companytxt->findData(*f.supplierId) : 0);
        form.DTFrom->setDate(f.from);
        form.DTTo->setDate(f.to);
        for (auto _ : state) form.ownerButton1_Click();
        rows = form.model()->rows().size();
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(label(c));
}

// The trace button with a recorded serial.
void BM_Trace(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    forms().show<ViewCompinFrm>(ShowMode::Window);
    ViewCompinFrm& form = *forms().loaded<ViewCompinFrm>();
    form.BySerialtxt->setText(shop.serial);
    for (auto _ : state) form.SaveBut_Click();
    state.counters["rows"] = double(form.model()->rows().size());
}

// The finder's opening: its load step with the supplier list, unloading apart.
void BM_FinderOpens(benchmark::State& state) {
    useShop(int(state.range(0)));
    for (auto _ : state) {
        forms().show<PurchaseSearchFrm>(ShowMode::Window);
        state.PauseTiming();
        forms().unload<PurchaseSearchFrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The engine alone on the same statements and values: the search; for the trace the register's
// look-up and the purchase's; for the opening the supplier list.
void BM_BareEngine(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    const int c = int(state.range(1));
    std::vector<PurchaseListStore::Statement> statements;
    if (c <= DueMonth) {
        statements.push_back(PurchaseListStore::searchStatement(filterOf(Case(c), shop)));
    } else if (c == 4) {
        statements.push_back({QStringLiteral("SELECT product_id, COALESCE(Comp_in_id, 0), COALESCE(Sell_id, 0) FROM "
                                             "Serial_Table WHERE serial = ?1 ORDER BY id LIMIT 1"),
                              {shop.serial}});
        const qint64 id = tirvex::db()
                              .scalar(QStringLiteral("SELECT Comp_in_id FROM Serial_Table WHERE serial = ? ORDER BY id LIMIT 1"),
                                      {shop.serial})
                              .toLongLong();
        statements.push_back(PurchaseListStore::purchaseStatement(id));
    } else {
        statements.push_back({QStringLiteral("SELECT id, Name FROM Company ORDER BY id"), {}});
    }
    bench::BareConnection bare(shop.path, shop.key);
    std::vector<sqlite3_stmt*> prepared;
    for (const auto& st : statements) prepared.push_back(bench::prepareBound(bare.db, st.sql, st.values));
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (sqlite3_stmt* stmt : prepared) rows += bench::stepAll(stmt);
    }
    for (sqlite3_stmt* stmt : prepared) sqlite3_finalize(stmt);
    state.counters["rows"] = double(rows);
    static const char* labels[] = {"one year", "one supplier, one year", "one number", "falling due in a month", "trace",
                                   "finder opening"};
    state.SetLabel(labels[c]);
}

const std::vector<int64_t> kShops = {5000, 50000, 200000};

}  // namespace

BENCHMARK(BM_Search)->ArgsProduct({kShops, {Year, SupplierYear, Number, DueMonth}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trace)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderOpens)->ArgsProduct({kShops})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEngine)->ArgsProduct({kShops, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
