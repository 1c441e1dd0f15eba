/*
 * Works out customer balances from rows written straight into the tables and compares them with
 * CustomerBalance and TotalCustomersBalance. Qt Test runs init and cleanup around each test and
 * each data row, so the inserts start from a new TestFolder and nothing carries over. The results
 * are signed: sales and repair cards push a balance below zero, receipts bring it back up, and a
 * negative figure is what the customer owes.
 */
#include <QTest>

#include "TestFolder.h"
#include "core/Amount.h"
#include "core/Session.h"
#include "parties/CustomerBalance.h"

using namespace tirvex;
using namespace tirvex::test;

class TestCustomerBalance : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

    qint64 customer(QVariant md, QVariant rsd, int active = 1) {
        db().exec("INSERT INTO Customers (Name, MD, RSD, Active) VALUES (?, ?, ?, ?)",
                  {QStringLiteral("عميل"), md, rsd, active});
        return db().lastInsertId();
    }
    void sale(qint64 c, double net) {
        db().exec("INSERT INTO Sell_Computer (CustomerId, Pure_Amount, PayKind) VALUES (?, ?, 1)", {c, net});
    }
    // The table name is spliced into the text because a placeholder can stand for a value but not
    // for a table; callers pass literals.
    void voucher(const char* table, int kind, qint64 c, double amount) {
        db().exec(QString("INSERT INTO %1 (CustKind, CustID, Amount) VALUES (?, ?, ?)").arg(table), {kind, c, amount});
    }

private slots:
    void init() { folder = std::make_unique<TestFolder>(); }
    void cleanup() { folder.reset(); }

    void cases_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing at all") << "" << "0.00";
        QTest::newRow("opening debit") << "md1" << "100.00";
        QTest::newRow("opening credit") << "md2" << "-100.00";
        QTest::newRow("credit sale and part receipt") << "sale500 rec200" << "-300.00";
        QTest::newRow("settled") << "sale500 rec200 rec300" << "0.00";
        QTest::newRow("return refunded") << "ret200 pay200" << "0.00";
        QTest::newRow("repair card") << "maint150" << "-150.00";
        QTest::newRow("other party kinds ignored") << "other" << "0.00";
        QTest::newRow("odd opening side") << "md3" << "0.00";
        QTest::newRow("opening without amount") << "md1null" << "0.00";
        QTest::newRow("documents of a customer without a row") << "sale500 rec200 norow" << "-300.00";
    }
    void cases() {
        QFETCH(QString, setup);
        QFETCH(QString, shown);
        const QStringList steps = setup.split(' ', Qt::SkipEmptyParts);
        QVariant md, rsd;
        // The comma keeps both assignments under the if. Steps are matched as whole words, so
        // md1null does not trigger md1 and leaves the amount null.
        if (steps.contains("md1")) md = 1, rsd = 100;
        if (steps.contains("md2")) md = 2, rsd = 100;
        if (steps.contains("md3")) md = 3, rsd = 100;
        if (steps.contains("md1null")) md = 1;
        qint64 c = customer(md, rsd);
        // The id is taken first and the row deleted before the documents go in, so they point at a
        // customer that no longer exists.
        if (steps.contains("norow")) db().exec("DELETE FROM Customers WHERE id = ?", {c});
        for (const QString& s : steps) {
            if (s == "sale500") sale(c, 500);
            if (s == "rec200") voucher("Receipt", 1, c, 200);
            if (s == "rec300") voucher("Receipt", 1, c, 300);
            if (s == "pay200") voucher("Pays", 1, c, 200);
            if (s == "ret200") db().exec("INSERT INTO ReSComp_in (Company_id, TotalSum) VALUES (?, 200)", {c});
            if (s == "maint150") db().exec("INSERT INTO Maint (CustomerId, Amount) VALUES (?, 150)", {c});
            if (s == "other") {
                // 70 and 30 differ so that wrongly counted vouchers could not cancel each other
                // out.
                for (int kind : {2, 3, 4, 5}) voucher("Pays", kind, c, 70), voucher("Receipt", kind, c, 30);
            }
        }
        QCOMPARE(CustomerBalance(c).toString(), shown);
        // The total runs over rows in Customers, so it is compared only while the row exists;
        // customer 2 is already in the new database.
        if (!steps.contains("norow"))
            QCOMPARE(TotalCustomersBalance(false), CustomerBalance(c) + CustomerBalance(2));
    }

    // Opening 0.1 plus ten receipts of 0.1 less a sale of 1.1 must be exactly zero units. Added up
    // as doubles, the same figures leave a tiny remainder.
    void sumsInFixedPoint() {
        const qint64 c = customer(1, 0.1);
        for (int i = 0; i < 10; ++i) voucher("Receipt", 1, c, 0.1);
        sale(c, 1.1);
        QCOMPARE(CustomerBalance(c).units(), 0);
    }

    // Customer a stands at -40 and the inactive b at -60 - 10 = -70, which gives -110.00 once
    // inactive customers count.
    void totalOverActiveOnly() {
        const qint64 a = customer(2, 40);
        const qint64 b = customer(2, 60, 0);
        sale(b, 10);
        sale(999, 1000);  // no such customer: belongs to nobody's balance
        QCOMPARE(TotalCustomersBalance(true), CustomerBalance(a) + CustomerBalance(2));
        QCOMPARE(TotalCustomersBalance(false).toString(), QStringLiteral("-110.00"));
    }
};

QTEST_GUILESS_MAIN(TestCustomerBalance)
#include "test_customerbalance.moc"
