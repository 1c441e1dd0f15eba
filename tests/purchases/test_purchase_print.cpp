// The purchase printout, read back from the PDF with pdftotext: supplier, number, date and
// destination, one row per line with its unit cost, the total in figures and words; and the
// scratch table it is printed from.
#include <QTemporaryDir>

#include "PurchaseFixture.h"
#include "Tools.h"
#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "purchases/PurchasePrint.h"
#include "purchases/PurchaseStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }

PurchaseLine lineOf(qint64 product, const QString& name, double quantity, double price, double cost) {
    PurchaseLine l;
    l.productId = product;
    l.product = name;
    l.quantity = quantity;
    l.price = Currency::fromDouble(price);
    l.cost = Currency::fromDouble(cost);
    l.total = Currency::fromDouble(quantity * price);
    for (int i = 0; i < int(quantity); ++i) l.units << QString();
    return l;
}
}  // namespace

class TestPurchasePrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    QTemporaryDir out;
    qint64 staff = 0, supplier = 0, store = 0, cable = 0, mouse = 0, screen = 0;

    // Three lines, the first 4 x 25.00 with a share of 30.00; 15 % VAT on 1,000.00.
    qint64 savePurchase(qint64 branch) {
        PurchaseInvoice p;
        p.staffId = staff;
        PurchaseHeader& h = p.header;
        h.supplierId = supplier;
        h.supplierName = QStringLiteral("Delta Parts");
        h.branchId = branch;
        h.date = QDate(2024, 3, 5);
        h.payKind = PayKind::Credit;
        h.vat = 150;
        h.total = Currency::fromDouble(1150);
        p.lines = {lineOf(cable, QStringLiteral("Cable"), 4, 25, 30), lineOf(mouse, QStringLiteral("Mouse"), 10, 40, 30),
                   lineOf(screen, QStringLiteral("Screen"), 1, 500, 30)};
        const PurchaseSaveResult r = PurchaseStore(db()).save(p);
        if (!r.stored()) qFatal("the purchase was not saved: %s", qPrintable(r.error));
        return r.purchaseId;
    }
    QString printed(qint64 id) {
        QFile::remove(tp->previewPdf);
        const int before = tp->previews;
        PrintPurchase(id);
        if (tp->previews == before) return QString();
        return pdfText(tp->previewPdf);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        staff = addStaff(QStringLiteral("storekeeper"));
        setRights(staff, grantAllBut({}));
        // The printout names the user who saved the purchase, not the one printing it.
        session().CurrentStaffId = addStaff(QStringLiteral("printing clerk"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Shop Company Ltd', Address = 'Shop Street 1'"));
        db().exec(QStringLiteral("INSERT INTO Company (Name, Address, City, MD, RSD) VALUES "
                                 "('Delta Parts', 'Harbour Road 4', 'Jeddah', 1, 0)"));
        supplier = db().lastInsertId();
        store = addStore(QStringLiteral("S1"), QStringLiteral("S1"));
        cable = addItem({QStringLiteral("Cable"), 0, QStringLiteral("1")});
        mouse = addItem({QStringLiteral("Mouse"), 0, QStringLiteral("2")});
        screen = addItem({QStringLiteral("Screen"), 0, QStringLiteral("3")});
        tp->previewPdf = out.filePath(QStringLiteral("purchase.pdf"));
        // The printout carries the time it was printed: the test clock holds it still.
        tp->clock = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0));
    }
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    void printout_data() {
        QTest::addColumn<bool>("intoStore");
        QTest::addColumn<QString>("destination");
        QTest::newRow("hall") << false << QStringLiteral("إلى صالة المبيعات");
        QTest::newRow("store") << true << QStringLiteral("إلى S1");
    }
    void printout() {
        QFETCH(bool, intoStore);
        QFETCH(QString, destination);
        const qint64 id = savePurchase(intoStore ? store : 0);
        const QString text = printed(id);
        QVERIFY2(!text.isEmpty(), "nothing was printed");
        for (const QString& expected :
             {destination, QStringLiteral("2024/03/05"), QStringLiteral("0000001"), QStringLiteral("Delta Parts"),
              QStringLiteral("Harbour Road 4"), QStringLiteral("Jeddah"), QStringLiteral("32.50"),
              QStringLiteral("1,150.00"), QStringLiteral("storekeeper"), QStringLiteral("الشراء"),
              QStringLiteral("تكلفة الوحدة")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // The total in words, as the words helper writes it.
        const QString words = AmountInWords(1150);
        QVERIFY(!words.isEmpty());
        QVERIFY2(text.simplified().contains(words.left(12).simplified()), qPrintable(text));
        // No company block on this printout, and not the printing user.
        QVERIFY(!text.contains(QStringLiteral("Shop Company Ltd")));
        QVERIFY(!text.contains(QStringLiteral("printing clerk")));

        // The scratch table: M 1, 2, 3 in stored order, the price as text, the unit cost computed.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PBillRPT")), 3);
        Query q = db().query(QStringLiteral("SELECT M, Product, Buying_Value, Component_No, Cost, TotalSum, UnitCost "
                                            "FROM PBillRPT ORDER BY rowid"));
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), 1);
        QCOMPARE(q.toText(1), QStringLiteral("Cable"));
        QCOMPARE(q.toText(2), QStringLiteral("25.00"));
        QCOMPARE(q.toDouble(3), 4.0);
        QCOMPARE(q.toDouble(4), 30.0);
        QCOMPARE(q.toDouble(5), 100.0);
        QCOMPARE(q.toDouble(6), 32.5);
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), 2);
        QVERIFY(q.next());
        QCOMPARE(q.toInt(0), 3);
        QCOMPARE(q.toText(2), QStringLiteral("500.00"));

        QVERIFY(text.contains(QStringLiteral("10:30:00")));
        // Printing again gives the same report.
        QCOMPARE(printed(id), text);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PBillRPT")), 3);
    }

    // The lines are before VAT: the stored VAT stands on its own line between them and the total,
    // so the printout adds up.
    void theStoredVatStandsBetweenLinesAndTotal_data() {
        QTest::addColumn<QString>("storedVat");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("vatShown");
        QTest::addColumn<QString>("totalShown");
        QTest::newRow("15 % of 1,000.00") << "150" << 1150.0 << "150.00" << "1,150.00";
        QTest::newRow("VAT as stored, not recomputed") << "149.99" << 1149.99 << "149.99" << "1,149.99";
        QTest::newRow("no VAT") << "0" << 1000.0 << "0.00" << "1,000.00";
    }
    void theStoredVatStandsBetweenLinesAndTotal() {
        QFETCH(QString, storedVat);
        QFETCH(double, total);
        QFETCH(QString, vatShown);
        QFETCH(QString, totalShown);
        const qint64 id = savePurchase(0);
        db().exec(QStringLiteral("UPDATE Comp_in SET CheckNo = ?, TotalSum = ? WHERE id = ?"), {storedVat, total, id});
        const QStringList lines = printed(id).split(u'\n');
        int screenAt = -1, vatAt = -1, totalAt = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QStringLiteral("Screen"))) screenAt = i;
            if (lines[i].contains(QStringLiteral("ضريبة القيمة المضافة")) && lines[i].contains(vatShown)) vatAt = i;
            if (lines[i].contains(QStringLiteral("الاجمالي")) && lines[i].contains(totalShown)) totalAt = i;
        }
        QVERIFY2(screenAt >= 0 && vatAt > screenAt && totalAt > vatAt, qPrintable(lines.join(u'\n')));
    }

    // A line without quantity prints an empty unit cost; a product gone from the catalogue an empty name.
    void oddLines() {
        const qint64 id = savePurchase(0);
        db().exec(QStringLiteral("UPDATE Comp_in_data SET Amount = 0 WHERE Component_id = ?"), {mouse});
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {screen});
        QVERIFY(!printed(id).isEmpty());
        QVERIFY(db().scalar(QStringLiteral("SELECT UnitCost FROM PBillRPT WHERE M = 2")).isNull());
        QVERIFY(db().scalar(QStringLiteral("SELECT Product FROM PBillRPT WHERE M = 3")).isNull());
        QCOMPARE(db().scalar(QStringLiteral("SELECT TotalSum FROM PBillRPT WHERE M = 3")).toDouble(), 500.0);
    }

    void nothingToPrint() {
        QVERIFY(printed(0).isEmpty());
        const qint64 id = savePurchase(0);
        db().exec(QStringLiteral("DELETE FROM Comp_in"));
        db().exec(QStringLiteral("DELETE FROM Comp_in_data"));
        QVERIFY(printed(id).isEmpty());
        QCOMPARE(tp->previews, 0);
        QVERIFY(tp->messages.mid(1).isEmpty());  // only the save's own message
    }
};

QTEST_MAIN(TestPurchasePrint)
#include "test_purchase_print.moc"
