// The sales form's save of a one-line cash invoice with the receipt voucher it opens, on shops of 5,000,
// 50,000 and 200,000 customers, beside the same save on credit (it opens no voucher) and the bare
// engine stepping the statements the save with its voucher hands the program's connection. The voucher
// is shown and left by its exit button, as a cashier who takes no money leaves it; its party box shows
// the invoice's customer without reading the customer list. The voucher is built at the first save and
// loaded again at each later one. Each save is timed with what the event loop then does for it, which
// the voucher's own loop does before it is left. Beside them, the voucher's box opened by
// the user afterwards: the one read of the whole list, beside the bare engine reading it. Under
// `valgrind --tool=callgrind --collect-atstart=no` only the saves and their event-loop work count.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "BareEngine.h"
#include "BenchMain.h"
#include "Callgrind.h"
#include "FormScans.h"
#include "ShopGenerator.h"
#include "ShopInUse.h"
#include "catalogue/EntryList.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/PickingTabs.h"
#include "money/VoucherFrm.h"
#include "parties/PartyChoice.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SellComputerFrm.h"

using namespace tirvex;

namespace {

constexpr qint64 kProduct = 2;  // a product the generator makes without serials
const QString kBarcode = QStringLiteral("62%1").arg(kProduct - 1, 11, 10, QChar(u'0'));

bench::KeptShop& useShop(int customers) {
    return bench::keptShopOf<bench::KeptShop>(customers, [customers](bench::KeptShop& shop) {
        Platform::install(std::make_unique<bench::QuietPlatform>(MsgAnswer::Yes));
        Database& d = shop.make(bench::booksOnly(customers, 5000));
        d.exec(QStringLiteral("UPDATE Setup SET Company = 'Bench', Tax_add = 15 WHERE id = 1"));
        // Every customer active, so each is in the lists the sale and the voucher offer.
        d.exec(QStringLiteral("UPDATE Customers SET Active = 1"));
        d.exec(QStringLiteral("UPDATE Products SET Available = 1000000, schk = 0 WHERE id = ?"), {kProduct});
    });
}

// Leaves every receipt voucher the saves open by its exit button once it is up, and keeps what it
// showed: the party the box stands for and how often its list was read.
class VoucherLeaver : public QObject {
public:
    VoucherLeaver() { qApp->installEventFilter(this); }
    ~VoucherLeaver() override { qApp->removeEventFilter(this); }
    int shown = 0;
    int listReads = 0;
    qint64 party = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* voucher = qobject_cast<VoucherFrm*>(watched);
        if (!voucher) return false;
        ++shown;
        party = voucher->names().shownId();
        QTimer::singleShot(0, voucher, [this, voucher] {
            listReads += voucher->names().reads();
            voucher->ownerButton2_Click();
        });
        return false;
    }
};

SellComputerFrm& openForm(int customers) {
    useShop(customers);
    return bench::shownForm<SellComputerFrm>();
}

// A customer from the middle of the list.
qint64 customerOf(int customers) { return 2 + customers / 2; }

// A new invoice of one line to that customer, cash (entry 0) or on credit (entry 1), as the cashier
// types it.
void fillInvoice(SellComputerFrm& f, qint64 customer, int payKind) {
    f.NewBut_Click();
    bench::scanWhole(f.picking().BarCodetxt, kBarcode);
    f.AddBut_Click();
    f.customer().selectCustomerById(customer);
    f.Paymenttxt->setCurrentIndex(payKind);
    bench::betweenScans();
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"customers"});
    for (int customers : {5000, 50000, 200000}) b->Arg(customers);
}

// The saves at a fixed count when TIRVEX_BENCH_SAVES says one: under callgrind two counts give the
// instructions of one save apart from the voucher's first build.
void saveSizes(benchmark::internal::Benchmark* b) {
    sizes(b);
    if (const int saves = qEnvironmentVariableIntValue("TIRVEX_BENCH_SAVES"); saves > 0) b->Iterations(saves);
}

void saveInvoices(benchmark::State& state, int payKind) {
    const int customers = int(state.range(0));
    SellComputerFrm& f = openForm(customers);
    const qint64 customer = customerOf(customers);
    const auto invoices = [] { return db().scalar(QStringLiteral("SELECT count(*) FROM Sell_Computer")).toLongLong(); };
    const qint64 before = invoices();
    VoucherLeaver leaver;
    for (auto _ : state) {
        state.PauseTiming();
        fillInvoice(f, customer, payKind);
        state.ResumeTiming();
        const bench::Measured measured;
        f.SaveBut_Click();
        // What the event loop then does for the save (the form's layouts and paint after its reset), as
        // the voucher's own loop does it before the voucher is left: timed on both paths alike.
        bench::betweenScans();
    }
    if (invoices() - before != qint64(state.iterations())) state.SkipWithError("an invoice was not saved");
    state.counters["vouchers"] = leaver.shown;
    state.counters["voucherListReads"] = leaver.listReads;
    const bool opens = payKind == 0;
    if (leaver.shown != (opens ? int(state.iterations()) : 0)) state.SkipWithError("a voucher opened where none should, or none where one should");
    if (opens && leaver.party != customer) state.SkipWithError("the voucher did not show the invoice's customer");
    if (leaver.listReads != 0) state.SkipWithError("the voucher read its customer list");
    bench::closeBusinessForms();
}

// A cash invoice: its save opens the receipt voucher on the invoice's customer.
void BM_SaleSaveWithVoucher(benchmark::State& state) { saveInvoices(state, 0); }
BENCHMARK(BM_SaleSaveWithVoucher)->Apply(saveSizes)->Unit(benchmark::kMillisecond);

// The same invoice on credit: the same save, no voucher.
void BM_SaleSaveWithoutVoucher(benchmark::State& state) { saveInvoices(state, 1); }
BENCHMARK(BM_SaleSaveWithoutVoucher)->Apply(saveSizes)->Unit(benchmark::kMillisecond);

// Every statement one cash save with its voucher hands the engine, stepped on a bare connection to the
// same file with our durability, each prepared once, in one round a save.
void BM_BareSaleSaveStatements(benchmark::State& state) {
    const int customers = int(state.range(0));
    SellComputerFrm& f = openForm(customers);
    std::vector<QByteArray> statements;
    {
        VoucherLeaver leaver;
        fillInvoice(f, customerOf(customers), 0);
        statements = bench::tracedStatements([&] { f.SaveBut_Click(); });
        bench::closeBusinessForms();
    }
    bench::KeptShop& shop = useShop(customers);
    bench::BareConnection bare(shop.path, shop.key, SQLITE_OPEN_READWRITE);
    bare.copySettings({"synchronous", "foreign_keys"});
    bench::BareReplay replay(bare, std::move(statements));
    for (auto _ : state) replay.run();
    replay.count(state);
}
BENCHMARK(BM_BareSaleSaveStatements)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The receipt voucher a save left standing on the customer, its list not read yet.
void standOnCustomer(ReceFrm& voucher, qint64 customer, const QString& name) {
    voucher.Custkindtxt->setCurrentIndex(0);
    voucher.Custkindtxt->setCurrentIndex(1);
    voucher.showParty(customer, name);
}

QString customerName(qint64 customer) {
    return db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = ?"), {customer}).toString();
}

// The voucher a save opened, its party box then opened by the user: the whole list read once, standing
// on the invoice's customer.
void BM_VoucherBoxOpened(benchmark::State& state) {
    const int customers = int(state.range(0));
    useShop(customers);
    const qint64 customer = customerOf(customers);
    const QString name = customerName(customer);
    ReceFrm& voucher = forms().form<ReceFrm>();
    voucher.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        standOnCustomer(voucher, customer, name);
        state.ResumeTiming();
        voucher.names().readIfStale();
        if (voucher.CustNametxt->currentData().toLongLong() != customer) {
            state.SkipWithError("the opened list does not stand on the customer");
            break;
        }
    }
    state.counters["entries"] = voucher.CustNametxt->count();
    forms().unload(&voucher);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_VoucherBoxOpened)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The statements the box's opening hands the engine, stepped on a bare connection to their end.
void BM_BareVoucherBoxOpened(benchmark::State& state) {
    const int customers = int(state.range(0));
    bench::KeptShop& shop = useShop(customers);
    const qint64 customer = customerOf(customers);
    ReceFrm& voucher = forms().form<ReceFrm>();
    voucher.show();
    QCoreApplication::processEvents();
    standOnCustomer(voucher, customer, customerName(customer));
    std::vector<QByteArray> read = bench::tracedStatements([&] { voucher.names().readIfStale(); });
    forms().unload(&voucher);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench::BareConnection bare(shop.path, shop.key);
    bench::BareReplay replay(bare, std::move(read));
    for (auto _ : state) replay.run();
    replay.count(state);
    if (replay.rows < size_t(customers)) state.SkipWithError("the bare read did not take every customer");
}
BENCHMARK(BM_BareVoucherBoxOpened)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
