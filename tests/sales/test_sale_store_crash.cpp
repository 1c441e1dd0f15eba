// Crash safety of the sales save: a child process saves invoices one after another and is killed
// (SIGKILL) at a random moment; after each kill the database is opened again, as the next start
// would, and must be sound: the engine's integrity check passes, every invoice has all its lines
// and its register row, no sold serial points at an invoice that is not there, and every
// product's stock is its opening stock less the stored lines that moved stock. Every save the
// child reported done is there, also after a power cut: the child then runs with a preloaded
// library that keeps each file as of its last sync, and the next start finds only those.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <map>
#include <set>

#include <sqlcipher/sqlite3.h>

#include "ChildProcess.h"
#include "TestFolder.h"
#include "ShopRows.h"
#include "TestPlatform.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "sales/SaleDraft.h"
#include "sales/SaleStore.h"
#include "sales/SaleTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

constexpr int kProducts = 24;
constexpr double kOpeningStock = 100000;
constexpr int kMaxLines = 10;

bool isService(int i) { return i % 6 == 5; }
bool hasSerials(int i) { return i % 4 == 1; }

// A random invoice of 1 to 10 lines. The number of lines rides in CheckNo, so the parent can
// tell a complete invoice from a cut one.
SaleInvoice randomInvoice(QRandomGenerator& random, const std::vector<qint64>& ids) {
    SaleInvoice inv;
    inv.staffId = 1;
    SaleHeader& h = inv.header;
    h.customerName = QStringLiteral("عميل نقدي");
    h.customerId = 2;
    h.saleDate = QDate(2026, 12, 15);
    h.dueDate = h.saleDate;
    h.payKind = SalePayKind::Credit;  // no voucher hand-over
    const int lineCount = 1 + int(random.bounded(kMaxLines));
    h.creditDays = lineCount;
    double total = 0;
    for (int k = 0; k < lineCount; ++k) {
        const int p = int(random.bounded(kProducts));
        const int qty = 1 + int(random.bounded(3));
        const double price = 10 + random.bounded(500);
        total += qty * price;
        // Read as the form reads its grid rows.
        SaleLine l = SaleLineFromCells(
            {QString::number(k + 1), QString::number(ids[std::size_t(p)]), QStringLiteral("item"), QString::number(qty),
             FormatAmount(price), QStringLiteral("0"), FormatAmount(qty * price), FormatAmount(qty * 5.0),
             QString::number(k + 1), isService(p) ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0")});
        if (hasSerials(p))
            for (int u = 0; u < qty; ++u) l.serials << QStringLiteral("S%1-%2").arg(p).arg(random.bounded(300));
        inv.lines.push_back(std::move(l));
    }
    h.total = SaleAmountFromText(FormatAmount(total));
    h.net = h.total;
    return inv;
}

// The child: saves new invoices, and now and then rewrites the one it saved last, until killed.
int runBurst(const QString& folder, quint32 seed) {
    openChildShop(folder);
    ScopedTestPlatform platform;
    (*platform).defaultAnswer = MsgAnswer::Ok;
    std::vector<qint64> ids;
    {
        Query q = db().query(QStringLiteral("SELECT id FROM Products ORDER BY id"));
        while (q.next()) ids.push_back(q.toInt(0));
    }
    QRandomGenerator random(seed);
    SaleStore store(db());
    SaleDraft draft(db());
    SaleSaveResult last;
    for (int n = 0; n < 200000; ++n) {
        SaleInvoice inv = randomInvoice(random, ids);
        const bool edit = last.nowEditing() && random.bounded(3) == 0;
        if (edit) inv.editId = last.invoiceId;
        std::vector<QStringList> rows;
        for (const SaleLine& l : inv.lines) rows.push_back(SaleLineCells(l, int(rows.size()) + 1));
        draft.save(rows, !edit);
        SaleSaveResult saved = store.save(inv, edit ? last.snapshot : DocumentSnapshot());
        // A serial sold already, or named twice: refused, nothing written.
        if (saved.outcome == SaleSaveOutcome::Refused) {
            (*platform).clear();
            continue;
        }
        last = std::move(saved);
        if (!last.nowEditing()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(last.error));
            return 2;
        }
        std::printf("%s %lld %lld\n", edit ? "edited" : "saved", static_cast<long long>(last.invoiceId),
                    static_cast<long long>(inv.lines.size()));
        std::fflush(stdout);
        (*platform).clear();
    }
    return 0;
}

}  // namespace

class TestSaleStoreCrash : public QObject {
    Q_OBJECT

    // Everything the next start must find sound; returns the ids of the invoices found.
    std::set<qint64> checkDatabase(const std::map<qint64, double>& opening) {
        std::set<qint64> found;
        [&] {
            QCOMPARE(db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // Every invoice: all its lines, its total, exactly one register row with its number.
            Query q = db().query(QStringLiteral(
                "SELECT s.id, s.InvNo, s.CheckNo, s.Amount, "
                "(SELECT count(*) FROM Components c WHERE c.SellComputer_id = s.id), "
                "(SELECT total(c.TotalSum) FROM Components c WHERE c.SellComputer_id = s.id), "
                "(SELECT count(*) FROM InvNo r WHERE r.Inv_id = s.id AND r.Inv_No = s.InvNo) "
                "FROM Sell_Computer s ORDER BY s.id"));
            int number = 0;
            while (q.next()) {
                found.insert(q.toInt(0));
                ++number;
                QCOMPARE(q.toText(1), SaleStore::invoiceNumberFor(number - 1));
                QCOMPARE(q.toInt(4), q.toInt(2));
                QVERIFY(std::abs(q.toDouble(5) - q.toDouble(3)) < 0.005);
                QCOMPARE(q.toInt(6), qint64(1));
            }
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM InvNo")).toLongLong(), qint64(found.size()));
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Components WHERE SellComputer_id NOT IN "
                                                "(SELECT id FROM Sell_Computer)"))
                         .toLongLong(),
                     qint64(0));
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE PicStatus = 1 AND Sell_id "
                                                "NOT IN (SELECT id FROM Sell_Computer)"))
                         .toLongLong(),
                     qint64(0));
            // Stock: the opening less the stock lines stored.
            Query s = db().query(QStringLiteral(
                "SELECT p.id, p.Available, (SELECT total(c.Amount) FROM Components c WHERE c.Component_id = p.id "
                "AND c.ServicePro = 0) FROM Products p"));
            while (s.next()) {
                const double expected = opening.at(s.toInt(0)) - s.toDouble(2);
                QVERIFY2(s.toDouble(1) == expected,
                         qPrintable(QStringLiteral("product %1: %2 in stock, %3 expected")
                                        .arg(s.toInt(0))
                                        .arg(s.toDouble(1))
                                        .arg(expected)));
            }
        }();
        return found;
    }

    // The products the invoices sell, with their opening stock.
    static std::map<qint64, double> addProducts() {
        std::map<qint64, double> opening;
        Transaction tx(db());
        for (int i = 0; i < kProducts; ++i) {
            const qint64 id = addItem(
                {.name = QStringLiteral("item %1").arg(i), .group = 1, .available = kOpeningStock, .service = isService(i)});
            opening[id] = kOpeningStock;
            if (hasSerials(i))
                for (int k = 0; k < 300; k += 2)
                    db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, "
                                             "PicStatus) VALUES (1, ?, ?, 0, 0)"),
                              {id, QStringLiteral("S%1-%2").arg(i).arg(k)});
        }
        tx.commit();
        return opening;
    }

private slots:
    void cutMidBurstLeavesEveryReportedSave_data() {
        QTest::addColumn<bool>("powerCut");
        QTest::addColumn<int>("killWindowMs");  // how long after its first reported save a burst may run
        QTest::newRow("killed") << false << 60;
        QTest::newRow("power cut") << true << 1000;
    }
    void cutMidBurstLeavesEveryReportedSave() {
        QFETCH(bool, powerCut);
        QFETCH(int, killWindowMs);
        TestFolder folder;
        const std::map<qint64, double> opening = addProducts();
        session().DbConnection.reset();

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int saves = 0, edits = 0;
        std::set<qint64> unsure;
        std::map<qint64, qint64> reported;  // invoice -> lines of its last reported save
        for (int round = 0; round < 12; ++round) {
            ChildRun run{{QStringLiteral("--burst"), folder.path(), QString::number(random.generate())}, killWindowMs};
            QByteArray out;
            // The power comes back after the cut with what was synced alone.
            runChildThroughCut(run, random, out,
                               powerCut ? std::optional(QStringLiteral(TIRVEX_POWERCUT_SHIM)) : std::nullopt);
            if (QTest::currentTestFailed()) return;
            // The kill may have come after an edit of the burst's newest invoice was stored but
            // before it was reported: its lines are those of one of its saves, not known which.
            noteReportedSaves(out, reported, unsure);


            // The next start.
            session().DbConnection = Database::open(databasePath(), folder.key());
            const std::set<qint64> found = checkDatabase(opening);
            if (QTest::currentTestFailed()) return;
            qsizetype lost = 0;
            for (const auto& [id, lines] : reported) lost += found.count(id) == 0 ? 1 : 0;
            QVERIFY2(lost == 0, qPrintable(QStringLiteral("burst %1: %2 of %3 saves reported done are gone")
                                               .arg(round + 1)
                                               .arg(lost)
                                               .arg(reported.size())));
            // A save reported done survived the kill, with the lines of its last reported save
            // (or of a later one the kill did not let it report).
            checkReportedSaves(reported, unsure, found,
                               QStringLiteral("SELECT count(*) FROM Components WHERE SellComputer_id = ?"));
            if (QTest::currentTestFailed()) return;
            saves += out.count("saved ");
            edits += out.count("edited ");
            session().DbConnection.reset();
        }
        QVERIFY(!reported.empty());
        qInfo("%d saves and %d edits in 12 bursts", saves, edits);
    }

    // Another window or program is saving when the cashier saves: after the busy wait the cashier
    // reads, in Arabic, that someone else is saving and to try again; nothing is stored, the log
    // keeps the engine's text, and the same save goes through once the other is done.
    void saveWhileAnotherSavesAsksToTryAgain() {
        TestFolder folder;
        const std::map<qint64, double> opening = addProducts();
        std::vector<qint64> ids;
        for (const auto& [id, stock] : opening) ids.push_back(id);
        QRandomGenerator random(5);
        const SaleInvoice invoice = randomInvoice(random, ids);

        auto other = Database::open(databasePath(), folder.key());
        other->begin();
        other->exec(QStringLiteral("UPDATE Setup SET Company = ? WHERE id = 1"), {QStringLiteral("متجر")});
        sqlite3_busy_timeout(db().handle(), 50);  // the wait is the engine's own; shortened here

        ScopedTestPlatform platform;
        SaleStore store(db());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("database is locked.*BEGIN IMMEDIATE")));
        const SaleSaveResult refused = store.save(invoice);
        QCOMPARE(refused.outcome, SaleSaveOutcome::Failed);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().text, kDatabaseBusyText);
        QCOMPARE(platform->last().title, kDefaultTitle);
        QCOMPARE(platform->last().icon, MsgIcon::Critical);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Sell_Computer")).toInt(), 0);
        QVERIFY(!db().inTransaction());

        other->commit();
        platform->clear();
        QCOMPARE(store.save(invoice).outcome, SaleSaveOutcome::Saved);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Sell_Computer")).toInt(), 1);
    }
};

int main(int argc, char** argv) {
    if (const auto call = childCall(argc, argv)) return runBurst(call->folder, call->value.toUInt());
    QCoreApplication app(argc, argv);
    TestSaleStoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_sale_store_crash.moc"
