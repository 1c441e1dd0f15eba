// The supplier balance against a decimal reference worked out by hand, on a small ledger written
// straight into the purchase, return and voucher tables.
#include "QueryPlan.h"
#include "SuppliersFixture.h"
#include "parties/SupplierBalance.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
using Amounts = QList<double>;
}

// A small ledger goes into a database of its own, then the balance is read twice, by MWBalance and
// through SupplierStore::list, and both must give the same four-decimal text. The other slots
// cover a deleted supplier, the shortened balance text and the query plan.
class TestSupplierBalance : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

private slots:
    // QtTest calls init before each data row, not just once per slot, so rows do not see each
    // other's suppliers; balance counts on finding just the two it adds.
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    // Debit is positive: side 1 adds the opening amount and side 2 subtracts it, purchases and
    // receipts add, payments and returns subtract. In the rounding row 0.33333 + 0.33333 = 0.66666
    // gives 0.6667, whereas rounding each amount first would give 0.3333 + 0.3333 = 0.6666.
    void balance_data() {
        QTest::addColumn<QVariant>("md");
        QTest::addColumn<QVariant>("rsd");
        QTest::addColumn<Amounts>("purchases");
        QTest::addColumn<Amounts>("payments");
        QTest::addColumn<Amounts>("receipts");
        QTest::addColumn<Amounts>("returns");
        QTest::addColumn<QString>("expected");
        const QVariant none;
        QTest::newRow("nothing at all") << QVariant(1) << QVariant(0.0) << Amounts{} << Amounts{} << Amounts{} << Amounts{} << "0.0000";
        QTest::newRow("opening debit") << QVariant(1) << QVariant(500.0) << Amounts{} << Amounts{} << Amounts{} << Amounts{} << "500.0000";
        QTest::newRow("opening credit") << QVariant(2) << QVariant(500.0) << Amounts{} << Amounts{} << Amounts{} << Amounts{} << "-500.0000";
        QTest::newRow("other side counts nothing") << QVariant(3) << QVariant(500.0) << Amounts{} << Amounts{} << Amounts{} << Amounts{} << "0.0000";
        // A null side drops the opening 500, so the purchase of 10 is what remains.
        QTest::newRow("no side counts nothing") << none << QVariant(500.0) << Amounts{10} << Amounts{} << Amounts{} << Amounts{} << "10.0000";
        QTest::newRow("purchase less payment") << QVariant(1) << QVariant(0.0) << Amounts{1000} << Amounts{400} << Amounts{} << Amounts{} << "600.0000";
        QTest::newRow("return beyond purchase") << QVariant(1) << QVariant(0.0) << Amounts{1000} << Amounts{} << Amounts{} << Amounts{1200} << "-200.0000";
        QTest::newRow("receipt settles it") << QVariant(1) << QVariant(0.0) << Amounts{1000} << Amounts{} << Amounts{200} << Amounts{1200} << "0.0000";
        // -150.25 opening + 3500.65 purchased - 300.05 paid + 12.50 received - 99.99 returned =
        // 2962.86.
        QTest::newRow("all together") << QVariant(2) << QVariant(150.25) << Amounts{1000.10, 2500.55} << Amounts{300, 0.05}
                                      << Amounts{12.5} << Amounts{99.99} << "2962.8600";
        // Each sum is rounded to ten-thousandths when it is added.
        QTest::newRow("sum rounded at the addition") << QVariant(1) << QVariant(0.0) << Amounts{0.33333, 0.33333} << Amounts{}
                                                     << Amounts{} << Amounts{} << "0.6667";
        // A null amount counts as zero and does not turn the whole sum into null: 0 + 5 = 5.
        QTest::newRow("empty opening amount") << QVariant(1) << none << Amounts{5} << Amounts{} << Amounts{} << Amounts{} << "5.0000";
    }
    void balance() {
        QFETCH(QVariant, md);
        QFETCH(QVariant, rsd);
        QFETCH(Amounts, purchases);
        QFETCH(Amounts, payments);
        QFETCH(Amounts, receipts);
        QFETCH(Amounts, returns);
        QFETCH(QString, expected);
        // A neighbour whose documents must not leak into the balance.
        const qint64 other = addSupplier({QStringLiteral("جار"), "N", 1, 77.0});
        const qint64 id = addSupplier({QStringLiteral("مورد"), "S", md, rsd});
        addPurchase(other, 5000);
        for (double a : purchases) addPurchase(id, a);
        // Party kind 2 marks a voucher as a supplier's; the loop below reuses the same party
        // number under other kinds.
        for (double a : payments) addVoucher(QStringLiteral("Pays"), 2, id, a);
        for (double a : receipts) addVoucher(QStringLiteral("Receipt"), 2, id, a);
        for (double a : returns) addPurchaseReturn(id, a);
        // Vouchers of customers, banks and partners that carry the same number are not the supplier's.
        for (int kind : {1, 3, 4}) {
            // If the kind were ignored, each pass would add 13 - 11 = 2 and the balance would end
            // 6 too high.
            addVoucher(QStringLiteral("Pays"), kind, id, 11);
            addVoucher(QStringLiteral("Receipt"), kind, id, 13);
        }
        QCOMPARE(MWBalance(id).toPlainText(), expected);
        // The list reads the same balance in its own query, and nothing was written.
        const std::vector<ListedSupplier> listed = SupplierStore(db()).list({});
        QCOMPARE(listed.size(), size_t(2));
        // The list comes back in entry order, so the neighbour added first is at 0 and the
        // supplier under test at 1.
        QCOMPARE(listed[1].balance.toPlainText(), expected);
        QCOMPARE(listed[0].balance.toPlainText(), QStringLiteral("5077.0000"));
    }

    void deletedSupplierStillCountsItsDocuments() {
        const qint64 id = addSupplier({QStringLiteral("زائل"), "Z", 1, 900.0});
        addPurchase(id, 1000);
        addVoucher(QStringLiteral("Pays"), 2, id, 250);
        // The opening 900 lives in the Company row and goes with it, while the documents stay:
        // 1000 - 250 = 750.
        db().exec(QStringLiteral("DELETE FROM Company WHERE id = ?"), {id});
        QCOMPARE(MWBalance(id).toPlainText(), QStringLiteral("750.0000"));
    }

    void balanceTextIsShortest_data() {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        // A unit is a ten-thousandth, so 15000000 units are 1500; trailing zeros and an unneeded
        // decimal point are dropped.
        QTest::newRow("whole") << qint64(15000000) << "1500";
        QTest::newRow("negative half") << qint64(-2505000) << "-250.5";
        QTest::newRow("settled") << qint64(0) << "0";
        QTest::newRow("four decimals") << qint64(12345) << "1.2345";
    }
    void balanceTextIsShortest() {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        QCOMPARE(SupplierBalanceText(Currency::fromUnits(units)), text);
    }

    // One balance is a look-up: every sum is read from an index alone.
    void everySumReadsAnIndex() {
        const QStringList plan = queryPlan(QStringLiteral("SELECT ") +
                                           SupplierBalanceColumns(QStringLiteral("c"), QStringLiteral("c.id")) +
                                           QStringLiteral(" FROM Company AS c WHERE c.id = 1"));
        // With a covering index SQLite answers from the index without visiting the table's rows.
        // The space before the name keeps Comp_in from matching inside ReComp_in, and a size of
        // exactly 1 also fails if a table is read more than once that way.
        for (const char* table : {"Comp_in", "Pays", "Receipt", "ReComp_in"})
            QVERIFY2(plan.filter(QStringLiteral(" %1 USING COVERING INDEX").arg(QLatin1String(table))).size() == 1,
                     qPrintable(plan.join(u'\n')));
    }
};

QTEST_MAIN(TestSupplierBalance)
#include "test_supplier_balance.moc"
