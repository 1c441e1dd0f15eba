// The purchase printout, read back from the PDF with pdftotext: supplier, number, date and
// destination, one row per line with its unit cost, the total in figures and words; and the
// scratch table it is printed from.
#include <QTemporaryDir>

#include "PrintedAmounts.h"
#include "PurchaseFixture.h"
#include "Tools.h"
#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "purchases/PurchasePrint.h"
#include "purchases/PurchaseStore.h"
#include "reports/LayoutFile.h"

using namespace tirvex;
using namespace tirvex::test;
using namespace tirvex::reports;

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

    qint64 savePurchase(qint64 branch, const QList<PurchaseLine>& lines, double vat, double total) {
        PurchaseInvoice p;
        p.staffId = staff;
        PurchaseHeader& h = p.header;
        h.supplierId = supplier;
        h.supplierName = QStringLiteral("Delta Parts");
        h.branchId = branch;
        h.date = QDate(2024, 3, 5);
        h.payKind = PayKind::Credit;
        h.vat = vat;
        h.total = Currency::fromDouble(total);
        p.lines = {lines.begin(), lines.end()};
        const PurchaseSaveResult r = PurchaseStore(db()).save(p);
        if (!r.stored()) qFatal("the purchase was not saved: %s", qPrintable(r.error));
        return r.purchaseId;
    }
    // Three lines, the first 4 x 25.00 with a share of 30.00; 15 % VAT on 1,000.00.
    qint64 savePurchase(qint64 branch) {
        return savePurchase(branch,
                            {lineOf(cable, QStringLiteral("Cable"), 4, 25, 30), lineOf(mouse, QStringLiteral("Mouse"), 10, 40, 30),
                             lineOf(screen, QStringLiteral("Screen"), 1, 500, 30)},
                            150, 1150);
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

    // The largest figures print whole in their boxes: each price, expense share, line total and
    // unit cost beside the next, the quantity, the VAT and the total, read back from the PDF.
    void largestAmountsPrintWhole_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QStringList>("boxes");  // control=what it prints
        QTest::newRow("price, share, total") << 1.0 << 9999999.99 << 9999999.99
            << QStringList{"Text1= 9,999,999.99", "Text4= 9,999,999.99", "Text3= 9,999,999.99", "Text7= 19,999,999.98",
                           "Vatlbl=9,999,999.99", "Totallbl=19,999,999.98"};
        QTest::newRow("quantity") << 10000.0 << 999.99 << 0.0
            << QStringList{"Text2=10000", "Text1= 999.99", "Text3= 9,999,900.00", "Totallbl=19,999,899.99"};
    }
    void largestAmountsPrintWhole() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, cost);
        QFETCH(QStringList, boxes);
        const double total = quantity * price;
        const qint64 id = savePurchase(0, {lineOf(cable, QStringLiteral("Cable"), quantity, price, cost)}, 9999999.99,
                                       total + 9999999.99);
        const std::optional<ReportPrint> print = PurchaseReport(id);
        QVERIFY(print);
        const QStringList cut = amountsCut(loadLayout(QStringLiteral("PurchaseRPT")), *print, boxes);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The print date and time are two words a reader keeps apart, each whole: on a right-to-left
    // page the time must not run into the date, nor lose its last digit to its box.
    void printDateAndTimeStandApart() {
        const qint64 id = savePurchase(0);
        QVERIFY(!printed(id).isEmpty());
        QRectF date, time;
        for (const PdfWord& w : pdfWords(tp->previewPdf)) {
            if (w.text == u"2026/12/15") date = w.box;
            if (w.text == u"10:30:00") time = w.box;
        }
        QVERIFY2(!date.isNull() && !time.isNull(), qPrintable(pdfText(tp->previewPdf)));
        QVERIFY2(time.right() + 3 < date.left() || date.right() + 3 < time.left(),
                 qPrintable(QStringLiteral("date %1..%2, time %3..%4").arg(date.left()).arg(date.right()).arg(time.left()).arg(time.right())));
        QVERIFY2(qAbs(date.center().y() - time.center().y()) < 2, "the date and time stand on one line");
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
