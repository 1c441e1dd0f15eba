// The unsaved-invoice draft: rewritten from the grid, restored for a new invoice, kept across a
// restart of the program, emptied by a save.
#include <QTest>

#include "SaleStoreFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/ProgramFolder.h"
#include "sales/SaleDraft.h"
#include "sales/SaleStore.h"
#include "sales/SaleTexts.h"
#include "core/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

QStringList gridRow(const QString& no, const QString& id, const QString& name, const QString& qty,
                    const QString& price, const QString& total, const QString& buying, const QString& key,
                    const QString& service = QStringLiteral("0"), const QString& vat = QStringLiteral("0")) {
    return {no, id, name, qty, price, QStringLiteral("0"), total, buying, key, service, vat};
}

}  // namespace

class TestSaleDraft : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;

    SaleDraft draft() { return SaleDraft(db()); }
    // The whole invoice: the three lines, a header as typed, and their units: typed, never typed,
    // erased to an empty text, and as a transfer file gave it.
    SaleDraftContent wholeInvoice() {
        SaleDraftContent c;
        c.rows = threeRows();
        SaleDraftHeader& h = c.header;
        h.customerId = 42;
        h.customerName = QStringLiteral("عميل 2");
        h.saleDate = QDate(2026, 3, 14);
        h.payKind = 1;
        h.creditDays = QStringLiteral("30");
        h.payed = true;
        h.rebate = QStringLiteral("100");
        h.tributePercent = true;
        h.tribute = QStringLiteral("15");
        h.paid = QStringLiteral("1,000.00");
        h.chequeNumber = QStringLiteral("C-7");
        h.bank = QStringLiteral("بنك");
        const auto unit = [](int cmp, qint64 product, const QString& name, std::optional<QString> serial, bool stored) {
            WorkingSerialRow r;
            r.cmp_index = cmp;
            r.product_id = product;
            r.component = name;
            r.serial = std::move(serial);
            r.stored = stored;
            return r;
        };
        c.serials = {unit(1, 7, QStringLiteral("حاسب محمول"), QStringLiteral("SN-1"), false),
                     unit(1, 7, QStringLiteral("حاسب محمول"), std::nullopt, false),
                     unit(1, 7, QStringLiteral("حاسب محمول"), QStringLiteral(""), false),
                     unit(4, 9, QStringLiteral("فأرة"), QStringLiteral("M 1"), true)};
        return c;
    }
    static QStringList unitTexts(const QList<WorkingSerialRow>& rows) {
        QStringList out;
        for (const WorkingSerialRow& r : rows)
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(r.cmp_index)
                       .arg(r.product_id)
                       .arg(r.component, r.serial ? QStringLiteral("\"%1\"").arg(*r.serial) : QStringLiteral("none"))
                       .arg(r.stored ? 1 : 0);
        return out;
    }
    qint64 rowsOf(const char* table) { return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong(); }

    std::vector<QStringList> threeRows() {
        // Rows as the grid holds them after a line was removed: numbers 1..3, keys 1, 3, 4.
        return {gridRow("1", "7", "حاسب محمول", "3", "1,250.00", "3,750.00", "3,000.00", "1", "0", "562.5"),
                gridRow("2", "8", "صيانة", "1", "50", "50", "0", "3", "1"),
                gridRow("3", "9", "فأرة", "2", "100.5", "201", "80", "4")};
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
    }
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    void restoresTheRowsNumberedAndFormatted() {
        QVERIFY(draft().save(threeRows()));
        const SaleDraftRows d = draft().load();
        QVERIFY(d.ok);
        QCOMPARE(d.rows.size(), std::size_t(3));
        QCOMPARE(d.rows[0], gridRow("1", "7", "حاسب محمول", "3", "1,250.00", "3,750.00", "3,000.00", "1", "0", "562.5"));
        QCOMPARE(d.rows[1], gridRow("2", "8", "صيانة", "1", "50.00", "50.00", "0.00", "3", "1"));
        QCOMPARE(d.rows[2], gridRow("3", "9", "فأرة", "2", "100.50", "201.00", "80.00", "4"));
        QCOMPARE(d.total, QStringLiteral("4,001.00"));
        QCOMPARE(d.buyingTotal, QStringLiteral("3,080.00"));
        QCOMPARE(d.highestSerialKey, 4);
        // Stored as the cell texts, one row per line in grid order.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Price || '/' || Serial_Count, ';') FROM "
                                            "(SELECT * FROM Comin_Detail_Temp1 ORDER BY rowid)"))
                     .toString(),
                 QStringLiteral("1,250.00/1;50/3;100.5/4"));
    }

    // The header and the units come back as written, an untyped serial apart from an erased one;
    // a later header or serial write replaces just its part.
    void bringsBackTheWholeInvoice() {
        const SaleDraftContent c = wholeInvoice();
        QVERIFY(draft().save(c));
        SaleDraftRows d = draft().load();
        QCOMPARE(d.rows.size(), std::size_t(3));
        QVERIFY(d.header);
        QVERIFY(*d.header == c.header);
        QCOMPARE(unitTexts(d.serials), unitTexts(c.serials));
        QCOMPARE(unitTexts(d.serials).at(1), QStringLiteral("1/7/حاسب محمول/none/0"));

        SaleDraftHeader later = c.header;
        later.customerId = 0;
        later.customerName = QStringLiteral("عميل جديد");
        later.saleDate = QDate();
        QVERIFY(draft().saveHeader(later));
        QVERIFY(draft().saveSerials(c.serials.mid(3)));
        d = draft().load();
        QVERIFY(*d.header == later);
        QCOMPARE(unitTexts(d.serials), unitTexts(c.serials.mid(3)));
        QCOMPARE(rowsOf("Sell_Draft"), qint64(1));
        QCOMPARE(d.rows.size(), std::size_t(3));
    }

    // A draft is its lines: without them no header or serial is kept or written.
    void noLinesNoHeader_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("last line removed") << 0;
        QTest::newRow("emptied") << 1;
        QTest::newRow("the whole rewritten without lines") << 2;
    }
    void noLinesNoHeader() {
        QFETCH(int, how);
        QVERIFY(draft().save(wholeInvoice()));
        if (how == 0) QVERIFY(draft().save(std::vector<QStringList>{}));
        if (how == 1) QVERIFY(draft().empty());
        if (how == 2) QVERIFY(draft().save(SaleDraftContent{{}, wholeInvoice().header, wholeInvoice().serials}));
        for (const char* table : {"Comin_Detail_Temp1", "Sell_Draft", "Sell_Draft_Serials"}) QCOMPARE(rowsOf(table), qint64(0));
        QVERIFY(draft().saveHeader(wholeInvoice().header));
        QVERIFY(draft().saveSerials(wholeInvoice().serials));
        QCOMPARE(rowsOf("Sell_Draft") + rowsOf("Sell_Draft_Serials"), qint64(0));
        QVERIFY(!draft().load().header);
    }

    void emptyDraftRestoresNothing() {
        const SaleDraftRows d = draft().load();
        QVERIFY(d.ok);
        QVERIFY(d.rows.empty());
        QCOMPARE(d.total, QStringLiteral("0"));
        QCOMPARE(d.buyingTotal, QStringLiteral("0"));
        QCOMPARE(d.highestSerialKey, 0);
    }

    // A change written as what it changed leaves the draft as a whole rewrite of the same invoice does,
    // also where the draft was emptied in between.
    void anUpdateLeavesWhatAWholeWriteLeaves_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("a line added") << 0;
        QTest::newRow("the middle line changed") << 1;
        QTest::newRow("the first line removed") << 2;
        QTest::newRow("the header changed alone") << 3;
        QTest::newRow("a serial typed in the middle") << 4;
        QTest::newRow("every serial removed") << 5;
        QTest::newRow("a line added to a draft emptied since") << 6;
        QTest::newRow("no line left") << 7;
        QTest::newRow("nothing changed") << 8;
    }
    void anUpdateLeavesWhatAWholeWriteLeaves() {
        QFETCH(int, change);
        const SaleDraftContent written = wholeInvoice();
        SaleDraftContent now = written;
        WorkingSerialRow added;
        added.cmp_index = 5;
        added.product_id = 10;
        added.component = QStringLiteral("شاشة");
        switch (change) {
        case 0:
        case 6:
            now.rows.push_back(gridRow("4", "10", "شاشة", "1", "900", "900", "700", "5"));
            now.serials.push_back(added);
            break;
        case 1:
            now.rows[1][3] = QStringLiteral("2");
            now.rows[1][6] = QStringLiteral("100");
            break;
        case 2:
            now.rows.erase(now.rows.begin());
            for (std::size_t r = 0; r < now.rows.size(); ++r) now.rows[r][0] = QString::number(r + 1);
            now.serials = now.serials.mid(3);
            break;
        case 3: now.header.bank = QStringLiteral("بنك آخر"); break;
        case 4: now.serials[1].serial = QStringLiteral("SN-2"); break;
        case 5: now.serials.clear(); break;
        case 7: now.rows.clear(); break;
        default: break;
        }
        QVERIFY(draft().save(now));
        const SaleDraftRows whole = draft().load();
        QVERIFY(draft().save(written));
        if (change == 6) QVERIFY(draft().empty());
        QVERIFY(draft().update(written, now));
        const SaleDraftRows got = draft().load();
        QVERIFY(got.ok);
        QCOMPARE(got.rows, whole.rows);
        QCOMPARE(got.total, whole.total);
        QCOMPARE(got.header.has_value(), whole.header.has_value());
        if (got.header) QVERIFY(*got.header == *whole.header);
        QCOMPARE(unitTexts(got.serials), unitTexts(whole.serials));
        QCOMPARE(rowsOf("Sell_Draft"), change == 7 ? qint64(0) : qint64(1));
        if (change == 7) QCOMPARE(rowsOf("Sell_Draft_Serials"), qint64(0));
    }

    // Each rewrite replaces the whole draft; no rows (the last line removed) empties it.
    void rewritesReplaceTheDraft_data() {
        QTest::addColumn<int>("keep");
        QTest::newRow("two lines left") << 2;
        QTest::newRow("one line left") << 1;
        QTest::newRow("last line removed") << 0;
    }
    void rewritesReplaceTheDraft() {
        QFETCH(int, keep);
        QVERIFY(draft().save(threeRows()));
        std::vector<QStringList> rows = threeRows();
        rows.resize(std::size_t(keep));
        QVERIFY(draft().save(rows));
        QCOMPARE(draft().load().rows.size(), std::size_t(keep));
        QCOMPARE(draft().isEmpty(), keep == 0);
    }

    void anEditedInvoiceIsNeverDrafted() {
        QVERIFY(draft().save(threeRows()));
        QVERIFY(draft().save({threeRows()[0]}, /*newInvoice=*/false));
        QCOMPARE(draft().load().rows.size(), std::size_t(3));
        QVERIFY(draft().empty());
        QVERIFY(draft().save(threeRows(), false));
        QVERIFY(draft().isEmpty());
    }

    void survivesARestart() {
        QVERIFY(draft().save(wholeInvoice()));
        // The program ends and starts again: a new connection on the same file.
        session().DbConnection.reset();
        session().DbConnection = Database::open(databasePath(), folder->key());
        const SaleDraftRows d = draft().load();
        QCOMPARE(d.rows.size(), std::size_t(3));
        QCOMPARE(d.rows[2][2], QStringLiteral("فأرة"));
        QCOMPARE(d.total, QStringLiteral("4,001.00"));
        QVERIFY(d.header && *d.header == wholeInvoice().header);
        QCOMPARE(unitTexts(d.serials), unitTexts(wholeInvoice().serials));
    }

    void aFailedRewriteKeepsTheDraftAsItWas() {
        QVERIFY(draft().save(threeRows()));
        const std::vector<QStringList> before = draft().load().rows;
        db().execScript(QStringLiteral("CREATE TRIGGER refuse_draft BEFORE INSERT ON Comin_Detail_Temp1 WHEN "
                                       "NEW.Product = 'bad' BEGIN SELECT RAISE(ABORT, 'draft refused'); END"));
        std::vector<QStringList> rows = threeRows();
        rows[1][2] = QStringLiteral("bad");
        QVERIFY(!draft().save(rows));
        QCOMPARE((*platform)->texts(), QStringList{kDatabaseRefusedText});
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
        QCOMPARE(draft().load().rows, before);
        QVERIFY(!db().inTransaction());
    }

    // The draft's writes skip the wait for the disk; every other write of the connection keeps it,
    // whether the draft's write went through or failed, and a draft emptied inside a caller's
    // transaction neither fails nor changes it.
    void theDraftLeavesTheSavesDurable_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("rewrite") << 0;
        QTest::newRow("emptied") << 1;
        QTest::newRow("failed rewrite") << 2;
        QTest::newRow("inside a transaction") << 3;
    }
    void theDraftLeavesTheSavesDurable() {
        QFETCH(int, how);
        constexpr qint64 full = 2;
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA synchronous")).toLongLong(), full);
        std::vector<QStringList> rows = threeRows();
        switch (how) {
        case 0: QVERIFY(draft().save(rows)); break;
        case 1: QVERIFY(draft().empty()); break;
        case 2:
            db().execScript(QStringLiteral("CREATE TRIGGER refuse_draft BEFORE INSERT ON Comin_Detail_Temp1 WHEN "
                                           "NEW.Product = 'bad' BEGIN SELECT RAISE(ABORT, 'draft refused'); END"));
            rows[1][2] = QStringLiteral("bad");
            QVERIFY(!draft().save(rows));
            break;
        default: {
            QVERIFY(draft().save(rows));
            Transaction tx(db());
            QVERIFY(draft().empty());
            tx.commit();
            QVERIFY(draft().isEmpty());
            break;
        }
        }
        QCOMPARE(db().scalar(QStringLiteral("PRAGMA synchronous")).toLongLong(), full);
        QVERIFY(!db().inTransaction());
    }

    void savingTheInvoiceEmptiesTheDraft_data() {
        QTest::addColumn<bool>("withLines");
        QTest::newRow("invoice with lines") << true;
        QTest::newRow("save pressed with no line") << false;
    }
    void savingTheInvoiceEmptiesTheDraft() {
        QFETCH(bool, withLines);
        const SaleShop shop = makeSaleShop();
        SaleInvoice inv = threeLineInvoice(shop);
        if (!withLines) inv.lines.clear();
        std::vector<QStringList> rows;
        for (const SaleLine& l : inv.lines) rows.push_back(SaleLineCells(l, int(rows.size()) + 1));
        SaleDraftContent whole = wholeInvoice();
        if (!rows.empty()) whole.rows = rows;
        QVERIFY(draft().save(whole));
        (*platform)->defaultAnswer = MsgAnswer::Ok;
        const SaleSaveResult r = SaleStore(db()).save(inv);
        QVERIFY(r.closingStepsRan());
        QVERIFY(draft().isEmpty());
        QVERIFY(draft().load().rows.empty());
        QCOMPARE(rowsOf("Sell_Draft") + rowsOf("Sell_Draft_Serials"), qint64(0));
    }
};

QTEST_MAIN(TestSaleDraft)
#include "test_sale_draft.moc"
