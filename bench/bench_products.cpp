// The product form on shops of 5,000, 50,000 and 200,000 products: the list search filling the
// grid, the barcode look-up of the quick search, the saves, the price tools, the barcode print
// file and the sales form's product tree. Beside them, a bare SQLCipher connection reads the same rows of the same file, so the
// form's own cost shows apart from the engine's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QStringListModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

#include <sqlcipher/sqlite3.h>

#include "BareEngine.h"
#include "BenchMain.h"
#include "FormScans.h"
#include "ShopGenerator.h"
#include "catalogue/BarcodePrintFile.h"
#include "catalogue/EntryList.h"
#include "catalogue/PriceTools.h"
#include "catalogue/ProductGridModel.h"
#include "catalogue/ProductSearch.h"
#include "catalogue/ProductStore.h"
#include "catalogue/ProductsFrm.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "documents/PickingTabs.h"
#include "reports/ListExport.h"
#include "sales/SellComputerFrm.h"

using namespace tirvex;

namespace {

struct Shop {
    QTemporaryDir dir;
    int products = 0;
    QString path, key;
    std::unique_ptr<Database> idle;  // the connection while another shop is the session's
};

std::map<int, std::unique_ptr<Shop>>& shops() {
    static std::map<int, std::unique_ptr<Shop>> all;
    return all;
}

int currentShop = 0;

// Makes the shop of that many products the session's database (the product form reloads on it).
Shop& useShop(int products) {
    auto& all = shops();
    auto& slot = all[products];
    if (!slot) {
        slot = std::make_unique<Shop>();
        bench::ShopSize size;
        size.products = products;
        slot->products = products;
        slot->path = bench::makeShopFolder(slot->dir.path(), size);
        slot->key = databaseKey().value();
        slot->idle = Database::open(slot->path, slot->key);
    }
    if (currentShop != products) {
        forms().unloadBusinessForms();
        if (currentShop != 0) all[currentShop]->idle = std::move(session().DbConnection);
        setProgramFolder(slot->dir.path());
        session().DbConnection = std::move(slot->idle);
        session().CurrentStaffId = 1;
        currentShop = products;
    }
    return *slot;
}

ProductsFrm& form(int products) {
    useShop(products);
    ProductsFrm& f = forms().form<ProductsFrm>();
    if (!f.isVisible()) {
        forms().show<ProductsFrm>(ShowMode::Window);
        QCoreApplication::processEvents();
    }
    return f;
}

QString barcodeOf(int i, int products) { return QStringLiteral("62%1").arg(i % products, 11, 10, QChar(u'0')); }

// Every product looked up once, so a timing starts with the page cache as a day's work leaves it.
void warmUp(Shop& shop) {
    Query q = db().query(QStringLiteral("SELECT id, Group_id, Product FROM Products WHERE BarCode = ?"));
    for (int i = 0; i < shop.products; ++i) {
        q.bind(1, barcodeOf(i, shop.products));
        q.next();
    }
}

// The bare engine on the shop's file with a page cache of so many megabytes, or the engine's own.
QByteArray cacheOf(int cacheMegabytes) {
    return cacheMegabytes > 0 ? "-" + QByteArray::number(cacheMegabytes * 1024) : QByteArray();
}

int cacheMegabytesOf(Database& database) {
    return int(-database.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong() / 1024);
}

// The sizes the flat-cost goals are measured at.
void sizes(benchmark::internal::Benchmark* b) {
    for (int products : {5000, 50000, 200000}) b->Arg(products);
}

// The whole list by name, as the form's reset leaves the search frame: query, grid, totals, paint.
void BM_ListSearchAllProducts(benchmark::State& state) {
    ProductsFrm& f = form(int(state.range(0)));
    f.SearchValuetxt->clear();
    for (auto _ : state) {
        f.ownerButton9->click();
        f.FG->viewport()->repaint();
    }
    state.counters["rows"] = f.FG->model()->rowCount();
}
BENCHMARK(BM_ListSearchAllProducts)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The list's read alone: every product by name into a reused list, with its totals.
void BM_SearchAllRows(benchmark::State& state) {
    useShop(int(state.range(0)));
    ProductList rows;
    for (auto _ : state) {
        searchProducts(db(), SearchCriteria{}, rows);
        benchmark::DoNotOptimize(totalsOf(rows));
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_SearchAllRows)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The same rows read bare: the list's statement, each column taken as the engine gives it.
// Second argument: the bare connection's page cache in MB, 0 for the engine's default.
void BM_BareReadAllRows(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key, SQLITE_OPEN_READONLY,
                              cacheOf(state.range(1) < 0 ? cacheMegabytesOf(db()) : int(state.range(1))));
    sqlite3_stmt* stmt = bare.prepare(searchStatement(SearchCriteria{}, nullptr));
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            for (int c : {1, 5}) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
            }
            for (int c : {2, 3, 4}) benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 6));
            ++rows;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareReadAllRows)
    ->ArgsProduct({{5000, 50000, 200000}, {0, -1}})
    ->ArgNames({"products", "cacheMB"})
    ->Unit(benchmark::kMillisecond);

// A whole barcode typed into the search frame: one listed row.
void BM_OneBarcodeListSearch(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    warmUp(shop);
    SearchCriteria c;
    c.field = SearchField::Barcode;
    ProductList rows;
    int i = 0;
    for (auto _ : state) {
        c.text = barcodeOf(i++ * 7919, shop.products);
        searchProducts(db(), c, rows);
        if (rows.size() != 1) state.SkipWithError("not one row");
    }
}
BENCHMARK(BM_OneBarcodeListSearch)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Narrowed searches through the plain query, one per condition and sort.
void BM_SearchQuery(benchmark::State& state) {
    useShop(50000);
    SearchCriteria c;
    switch (state.range(0)) {
    case 0: c.text = QStringLiteral("شاشة 1"); break;
    case 1: c.field = SearchField::Barcode; c.text = QStringLiteral("6200000012"); break;
    case 2: c.groupId = 7; break;
    case 3: c.supplierId = 42; break;
    case 4: c.stockLimit = 0; break;
    case 5: c.sort = SearchSort::Stock; break;
    case 6: c.sort = SearchSort::Group; break;
    }
    ProductList rows;
    for (auto _ : state) {
        searchProducts(db(), c, rows);
        benchmark::DoNotOptimize(totalsOf(rows));
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_SearchQuery)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The statement of the quick search's look-up of a scanned barcode: the product with its group's name.
const QString kFindGroupedSql = QStringLiteral(
    "SELECT p.id, p.Group_id, p.Product, g.Groupt FROM Products p LEFT JOIN Products_Group g ON g.id = "
    "p.Group_id WHERE p.BarCode = ? LIMIT 1");

// The quick search's look-up of a scanned barcode.
void BM_BarcodeLookup(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    warmUp(shop);
    ProductStore store(db());
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.findGroupedByBarcode(barcodeOf(i++ * 7919, shop.products)));
}
BENCHMARK(BM_BarcodeLookup)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The same statement on a bare connection (second argument: its page cache in MB, 0 for the
// engine's default, -1 for ours).
void BM_BareBarcodeLookup(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key, SQLITE_OPEN_READONLY,
                              cacheOf(state.range(1) < 0 ? cacheMegabytesOf(db()) : int(state.range(1))));
    sqlite3_stmt* find = bare.prepare(kFindGroupedSql);
    const auto lookUp = [&](int i) {
        const QByteArray code = barcodeOf(i, shop.products).toUtf8();
        sqlite3_bind_text(find, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(bench::stepAll(find));
    };
    for (int i = 0; i < shop.products; ++i) lookUp(i);
    int i = 0;
    for (auto _ : state) lookUp(i++ * 7919);
    sqlite3_finalize(find);
}
BENCHMARK(BM_BareBarcodeLookup)
    ->ArgsProduct({{5000, 50000, 200000}, {0, -1}})
    ->ArgNames({"products", "cacheMB"})
    ->Unit(benchmark::kMicrosecond);

// The look-up at 200,000 products with the page cache set to the second argument (MB), to choose
// the size the program opens its database with.
void BM_BarcodeLookupByCache(benchmark::State& state) {
    Shop& shop = useShop(200000);
    const qint64 ours = db().scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
    db().execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(state.range(0) * 1024));
    warmUp(shop);
    ProductStore store(db());
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.findGroupedByBarcode(barcodeOf(i++ * 7919, shop.products)));
    db().execScript(QStringLiteral("PRAGMA cache_size = %1").arg(ours));
}
BENCHMARK(BM_BarcodeLookupByCache)->Arg(2)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// Opening the quick-search panel lists every product by name.
void BM_OpenQuickSearch(benchmark::State& state) {
    ProductsFrm& f = form(int(state.range(0)));
    for (auto _ : state) {
        if (f.Frame6->isVisible()) f.ownerButton11->click();
        f.ownerButton11->click();
    }
    state.counters["entries"] = f.EProducttxt->count();
}
BENCHMARK(BM_OpenQuickSearch)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A scan into the quick-search box: look-up, pick in the product list, load into the boxes.
void BM_QuickSearchScan(benchmark::State& state) {
    const int products = int(state.range(0));
    ProductsFrm& f = form(products);
    warmUp(useShop(products));
    if (!f.Frame6->isVisible()) f.ownerButton11->click();
    int i = 0;
    for (auto _ : state) bench::scanWhole(f.EBarCodetxt, barcodeOf(i++ * 7919, products));
    if (f.Producttxt->text().isEmpty()) state.SkipWithError("the scan loaded nothing");
}
BENCHMARK(BM_QuickSearchScan)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The statements a scan hands the program's connection, on a bare connection with our page cache,
// each prepared once and bound again for every scan as the program's cached statements are, in one
// deferred read transaction: the barcode's look-up with its group's name, then the product's load
// with every column the boxes show and the names of its group and supplier.
struct BareScan {
    bench::BareConnection bare;
    sqlite3_stmt* begin;
    sqlite3_stmt* commit;
    sqlite3_stmt* find;
    sqlite3_stmt* load;
    int products;

    BareScan(Shop& shop)
        : bare(shop.path, shop.key),
          begin(bare.prepare(QStringLiteral("BEGIN DEFERRED"))),
          commit(bare.prepare(QStringLiteral("COMMIT"))),
          find(bare.prepare(kFindGroupedSql)),
          load(bare.prepare(QStringLiteral(
              "SELECT p.Product, p.Available, p.ReAmount, p.Buying_Value, p.Selling_Value, p.BarCode, p.OrderLimit, "
              "p.Group_id, p.Manuf_id, p.schk, p.ExpChk, p.ExpDate, g.Groupt, c.Name FROM Products p "
              "LEFT JOIN Products_Group g ON g.id = p.Group_id LEFT JOIN Company c ON c.id = p.Manuf_id WHERE p.id = ?"))),
          products(shop.products) {}
    ~BareScan() {
        for (sqlite3_stmt* stmt : {begin, commit, find, load}) sqlite3_finalize(stmt);
    }
    BareScan(const BareScan&) = delete;
    BareScan& operator=(const BareScan&) = delete;

    // One scan; `show` is handed the found product's id and name, then the loaded row.
    template <typename Found, typename Loaded>
    void scan(int i, Found&& found, Loaded&& loaded) {
        bench::stepAll(begin);
        const QByteArray code = barcodeOf(i, products).toUtf8();
        sqlite3_bind_text(find, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        qint64 id = 0;
        if (sqlite3_step(find) == SQLITE_ROW && sqlite3_column_type(find, 3) != SQLITE_NULL) {
            id = sqlite3_column_int64(find, 0);
            found(id, find);
        }
        sqlite3_reset(find);
        if (id != 0) {
            sqlite3_bind_int64(load, 1, id);
            if (sqlite3_step(load) == SQLITE_ROW) loaded(load);
            sqlite3_reset(load);
        }
        bench::stepAll(commit);
    }
};

// The floor of a scan: the bare engine's statements alone, each column read as it comes.
void BM_BareQuickSearchScan(benchmark::State& state) {
    const int products = int(state.range(0));
    ProductsFrm& f = form(products);
    Shop& shop = useShop(products);
    if (!f.Frame6->isVisible()) f.ownerButton11->click();
    const size_t traced = bench::tracedStatements([&] { bench::scanWhole(f.EBarCodetxt, barcodeOf(7919, products)); }).size();
    BareScan bare(shop);
    const auto found = [](qint64, sqlite3_stmt* find) { benchmark::DoNotOptimize(sqlite3_column_text(find, 2)); };
    const auto loaded = [](sqlite3_stmt* load) { bench::readColumns(load); };
    for (int i = 0; i < products; ++i) bare.scan(i, found, loaded);
    int i = 0;
    for (auto _ : state) bare.scan(i++ * 7919, found, loaded);
    state.counters["statements"] = double(traced);
}
BENCHMARK(BM_BareQuickSearchScan)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The floor of a scan that shows its product: the same statements, then plain Qt boxes of the form's
// font and direction given the product's texts, as the window's boxes are: the quick-search list
// (editable, every product by name) moved to the product, seven text boxes, the group and supplier
// lists, two ticks and the date. What this costs above the statements is Qt laying out the texts.
void BM_BareWindowQuickSearchScan(benchmark::State& state) {
    const int products = int(state.range(0));
    ProductsFrm& f = form(products);
    Shop& shop = useShop(products);
    BareScan bare(shop);

    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.setFont(f.font());
    window.resize(f.size());
    const auto editableList = [&](const QString& sql, QHash<qint64, int>& rowOf) {
        auto* list = new QComboBox(&window);
        // As the window's lists stand: no completer, nothing inserted, sized by a few characters.
        list->setEditable(true);
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QStringList texts;
        bench::BareConnection reader(shop.path, shop.key);
        sqlite3_stmt* all = reader.prepare(sql);
        while (sqlite3_step(all) == SQLITE_ROW) {
            rowOf.insert(sqlite3_column_int64(all, 0), int(texts.size()));
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)));
        }
        sqlite3_finalize(all);
        list->setModel(new QStringListModel(texts, list));
        return list;
    };
    QHash<qint64, int> productRow, groupRow, supplierRow;
    QComboBox* quick = editableList(QStringLiteral("SELECT id, Product FROM Products ORDER BY Product"), productRow);
    QComboBox* group = editableList(QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY id"), groupRow);
    QComboBox* supplier = editableList(QStringLiteral("SELECT id, Name FROM Company ORDER BY id"), supplierRow);
    std::vector<QLineEdit*> boxes;
    int top = 0;
    for (int b = 0; b < 7; ++b) {
        boxes.push_back(new QLineEdit(&window));
        boxes.back()->setGeometry(0, top += 30, 200, 25);
    }
    quick->setGeometry(300, 30, 240, 25);
    group->setGeometry(300, 60, 180, 25);
    supplier->setGeometry(300, 90, 150, 25);
    auto* service = new QCheckBox(&window);
    auto* vatOnTop = new QCheckBox(&window);
    auto* date = new QDateEdit(&window);
    date->setGeometry(300, 120, 140, 25);
    window.show();
    QCoreApplication::processEvents();

    const auto text = [](sqlite3_stmt* stmt, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    };
    const auto number = [](sqlite3_stmt* stmt, int column) {
        return sqlite3_column_type(stmt, column) == SQLITE_NULL ? QStringLiteral("0")
                                                                : QString::number(sqlite3_column_double(stmt, column));
    };
    const auto amount = [](sqlite3_stmt* stmt, int column) {
        return QString::number(sqlite3_column_double(stmt, column), 'f', 2);
    };
    const auto found = [&](qint64 id, sqlite3_stmt*) { quick->setCurrentIndex(productRow.value(id, -1)); };
    const auto loaded = [&](sqlite3_stmt* load) {
        boxes[0]->setText(text(load, 0));
        boxes[1]->setText(number(load, 1));
        boxes[2]->setText(number(load, 2));
        boxes[3]->setText(amount(load, 3));
        boxes[4]->setText(amount(load, 4));
        boxes[5]->setText(text(load, 5));
        boxes[6]->setText(number(load, 6));
        group->setCurrentIndex(groupRow.value(sqlite3_column_int64(load, 7), -1));
        supplier->setCurrentIndex(supplierRow.value(sqlite3_column_int64(load, 8), -1));
        service->setChecked(sqlite3_column_int64(load, 9) == 1);
        vatOnTop->setChecked(sqlite3_column_int64(load, 10) == 1);
        const QDate d = QDate::fromString(text(load, 11).left(10), Qt::ISODate);
        date->setDate(d.isValid() ? d : QDate::currentDate());
    };
    for (int i = 0; i < products; ++i) bare.scan(i, found, loaded);
    int i = 0;
    for (auto _ : state) bare.scan(i++ * 7919, found, loaded);
    if (boxes[0]->text().isEmpty()) state.SkipWithError("the scan showed nothing");
}
BENCHMARK(BM_BareWindowQuickSearchScan)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_SaveNew(benchmark::State& state) {
    warmUp(useShop(int(state.range(0))));
    ProductStore store(db());
    static int n = 0;
    for (auto _ : state) {
        ProductInput in;
        in.name = QStringLiteral("bench new %1").arg(++n);
        in.barcode = QStringLiteral("bn%1").arg(n);
        in.groupId = 3;
        in.supplierId = 5;
        in.available = 4;
        in.buying = 10;
        in.selling = 12.5;
        in.expDate = QDate(2026, 1, 1);
        if (store.addProduct(in).outcome != SaveOutcome::Saved) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveNew)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_SaveChanges(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    warmUp(shop);
    ProductStore store(db());
    int i = 0;
    for (auto _ : state) {
        const qint64 id = 1 + (i++ * 7919) % shop.products;
        const auto p = store.load(id);
        ProductInput in;
        in.name = p->name.toString();
        in.barcode = p->barcode.toString();
        in.groupId = p->groupId.toLongLong();
        in.available = p->available.toDouble() + 1;
        in.buying = p->buying.toDouble();
        in.selling = p->selling.toDouble();
        in.expDate = QDate(2026, 1, 1);
        if (store.changeProduct(id, in).outcome != SaveOutcome::Saved) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveChanges)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The form's save of changes: checks, right, update, reset and the grid row written again.
void BM_FormSaveChanges(benchmark::State& state) {
    ProductsFrm& f = form(50000);
    f.SearchValuetxt->setText(QStringLiteral("ماوس 1"));
    f.ownerButton9->click();
    const int rows = f.FG->model()->rowCount();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.FG_Click(f.FG->model()->index(i++ % rows, 0));
        f.Availabletxt->setText(QString::number(i));
        state.ResumeTiming();
        f.SaveBut->click();
    }
}
BENCHMARK(BM_FormSaveChanges)->Unit(benchmark::kMillisecond);

std::vector<qint64> everyProductId() {
    std::vector<qint64> ids;
    Query q = db().query(QStringLiteral("SELECT id FROM Products ORDER BY id"));
    while (q.next()) ids.push_back(q.toInt(0));
    return ids;
}

// The price tools over the whole catalogue, as after a search that lists every product.
void BM_RaiseWholeCatalogue(benchmark::State& state) {
    useShop(50000);
    const std::vector<qint64> ids = everyProductId();
    const std::vector<QString> shown(ids.size(), QStringLiteral("1,250.00"));
    for (auto _ : state) PriceTools(db()).raiseSellingPrices(ids, shown, QStringLiteral("5"), true);
    state.counters["products"] = double(ids.size());
}
BENCHMARK(BM_RaiseWholeCatalogue)->Unit(benchmark::kMillisecond);

void BM_AverageWholeCatalogue(benchmark::State& state) {
    useShop(50000);
    const std::vector<qint64> ids = everyProductId();
    int updated = 0;
    for (auto _ : state) updated = PriceTools(db()).averageBuyingPrices(ids).updated;
    state.counters["products"] = double(ids.size());
    state.counters["averaged"] = updated;
}
BENCHMARK(BM_AverageWholeCatalogue)->Unit(benchmark::kMillisecond);

// The barcode print file written from a list of the whole catalogue.
void BM_BarcodePrintFile(benchmark::State& state) {
    ProductsFrm& f = form(50000);
    f.SearchValuetxt->clear();
    f.ownerButton9->click();
    const reports::GridText list = reports::gridText(*f.gridModel());
    for (auto _ : state)
        if (WriteBarcodePrintFile(list) != BarcodeFileOutcome::Written) state.SkipWithError("not written");
    state.counters["rows"] = double(list.size() - 1);
}
BENCHMARK(BM_BarcodePrintFile)->Unit(benchmark::kMillisecond);

// The product tree of the sales form filled again: its two statements, every product under its
// group, the model reset and the previous tree let go.
void BM_ProductTreeFill(benchmark::State& state) {
    useShop(int(state.range(0)));
    SellComputerFrm& sale = forms().form<SellComputerFrm>();
    PickingTabs& tabs = sale.picking();
    tabs.FillProductTree();
    for (auto _ : state) tabs.FillProductTree();
    int listed = 0;
    for (int g = 0; g < tabs.treeModel->rowCount(); ++g) listed += tabs.treeModel->rowCount(tabs.treeModel->index(g, 0));
    state.counters["products"] = listed;
    forms().unload<SellComputerFrm>();
}
BENCHMARK(BM_ProductTreeFill)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Its floor: the same two statements on a bare connection with our page cache, each column read.
void BM_BareProductTreeStatements(benchmark::State& state) {
    Shop& shop = useShop(int(state.range(0)));
    bench::BareConnection bare(shop.path, shop.key);
    sqlite3_stmt* groups = bare.prepare(QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY Groupt"));
    sqlite3_stmt* products = bare.prepare(QStringLiteral("SELECT Group_id, Product FROM Products ORDER BY Product"));
    for (auto _ : state) {
        for (sqlite3_stmt* stmt : {groups, products}) benchmark::DoNotOptimize(bench::stepAll(stmt));
    }
    sqlite3_finalize(groups);
    sqlite3_finalize(products);
}
BENCHMARK(BM_BareProductTreeStatements)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
    return bench::runBenchmarks(argc, argv);
}
