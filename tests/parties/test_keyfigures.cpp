/*
 * Checks the shop's key figures, both as numbers from ReadKeyFigures for a given day and as the
 * bytes of the HTML page the ticker writes. Each test fills a fresh database through the small
 * insert helpers, then reads the figures directly or goes through writtenPage, which installs the
 * figure source, runs the two ticker calls and reads the file back. The page tests depend on init
 * having fixed the clock and pointed XDG_RUNTIME_DIR at a temporary folder. The figure source
 * would outlive a test, so cleanup takes it out again.
 */
#include <QTemporaryDir>
#include <QTest>

#include "TestFolder.h"
#include "TickerPageExpected.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "core/Amount.h"
#include "core/Session.h"
#include "parties/CustomerBalance.h"
#include "parties/KeyFigures.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

qint64 insert(const QString& sql, std::initializer_list<QVariant> values) {
    db().exec(sql, values);
    return db().lastInsertId();
}

qint64 customer(QVariant md, QVariant rsd, int active) {
    return insert(QStringLiteral("INSERT INTO Customers (Name, MD, RSD, Active) VALUES ('c', ?, ?, ?)"), {md, rsd, active});
}

qint64 product(QVariant available, QVariant buying, QVariant selling) {
    return insert(QStringLiteral("INSERT INTO Products (Product, Available, Buying_Value, Selling_Value) VALUES ('p', ?, ?, ?)"),
                  {available, buying, selling});
}

void store(qint64 productId, qint64 branch, QVariant available) {
    db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"),
              {productId, branch, available});
}

void sale(QVariant customerId, int dateNo, QVariant net) {
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (CustomerId, DateofSaleNo, Pure_Amount, PayKind) VALUES (?, ?, ?, 1)"),
              {customerId, dateNo, net});
}

// A table name cannot be a bound parameter, so it goes into the statement text; the two values are
// bound.
void cheque(const char* table, QVariant amount, QVariant cleared) {
    db().exec(QStringLiteral("INSERT INTO %1 (CheckNo, Amount, Cleared) VALUES ('1', ?, ?)").arg(QLatin1String(table)),
              {amount, cleared});
}

}  // namespace

class TestKeyFigures : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<ScopedEnv> tmpVariable;

    // Returns an empty array when either ticker call fails; the update is skipped if the clear has
    // already failed.
    QByteArray writtenPage() {
        SetKeyFiguresSource(&ReadKeyFiguresNow);
        TickerStrip strip;
        if (!TickerClearInfoMsg(&strip) || !TickerUpdateInfoMsg(&strip)) return QByteArray();
        return readFile(tmp->filePath(QStringLiteral("tirvex/Advisory.htm")));
    }

private slots:
    // Qt Test runs this before each test function and each data row, on one shared object, so the
    // members have to be built anew here.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tmp = std::make_unique<QTemporaryDir>();
        // The temporary folder must exist first, because its path becomes the variable's value;
        // writtenPage looks for the page below that path.
        tmpVariable = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", tmp->path().toLocal8Bit());
        (*platform)->clock = QDateTime(QDate(2024, 2, 15), QTime(11, 0));
    }
    // Undoes init in reverse: the variable goes before the folder it names, and the test folder
    // goes last.
    void cleanup() {
        SetKeyFiguresSource({});
        tmpVariable.reset();
        tmp.reset();
        platform.reset();
        folder.reset();
    }

    // A fresh database already holds a customer and a store, so both tables are emptied first. The
    // page must then show zeros, not blanks, and no message may appear.
    void emptyShop() {
        db().exec(QStringLiteral("DELETE FROM Customers"));
        db().exec(QStringLiteral("DELETE FROM Branches"));
        QCOMPARE(writtenPage(),
                 cp1256(expectedKeyFiguresPage({"0", "0.00", "0", "0.00 / 0.00", "0.00", "0.00", "0", "0.00", "0", "0.00"})));
        QVERIFY((*platform)->messages.isEmpty());
    }

    void shopPage() {
        // Customers: the installed cash customer and three more are counted; the inactive one has no
        // share in the balance.
        const qint64 a = customer(1, 100, 1);
        const qint64 b = customer(QVariant(), QVariant(), 1);
        const qint64 c = customer(2, 40, 0);
        db().exec(QStringLiteral("INSERT INTO Receipt (CustKind, CustID, Amount) VALUES (1, ?, 20)"), {a});
        // Dated 2023, so that these two sales can touch the balances but not the 2024 sales
        // figures.
        sale(b, 20230615, 1250.5);
        sale(c, 20230615, 75);
        db().exec(QStringLiteral("INSERT INTO ReSComp_in (Company_id, TotalSum) VALUES (?, 30)"), {b});

        // Stores: an ordinary one and the installed damaged-goods store, whose stock is left out.
        const qint64 hall = insert(QStringLiteral("INSERT INTO Branches (Name) VALUES ('الفرع الرئيسي')"), {});
        const qint64 damaged =
            db().scalar(QStringLiteral("SELECT id FROM Branches WHERE Name = ?"), {kDamagedGoodsStore}).toLongLong();
        // If the store were not found its id would be 0, and the 100 pieces below would not test
        // the exclusion.
        QVERIFY(damaged > 0);
        const qint64 p1 = product(10, 5, 8);  // 13 in all: 104 / 65
        store(p1, hall, 3);
        store(p1, damaged, 100);
        product(2, 1.25, QVariant());          // no selling price: counts as 0, buying 2.5
        product(-1, 10, 20);                   // negative hall stock lowers the value: -20 / -10
        const qint64 p4 = product(4, 1, 2);    // store rows without stock: the hall alone, 8 / 4
        store(p4, hall, QVariant());
        const qint64 p5 = product(QVariant(), 2, 3);  // no hall stock: the store alone, 15 / 10
        store(p5, hall, 5);

        // Sales of February 2024 (29 days), of the year, and outside both.
        sale(QVariant(), 20240201, 100);
        sale(QVariant(), 20240229, 50.25);
        sale(QVariant(), 20240215, QVariant());
        // March and January count in the year only: 100 + 50.25 + 1000 + 7 = 1,157.25. The last
        // two sales lie one day outside the year, on either side.
        sale(QVariant(), 20240301, 1000);
        sale(QVariant(), 20240131, 7);
        sale(QVariant(), 20231231, 9999);
        sale(QVariant(), 20250101, 5);

        cheque("IncomeCheck", 100, 0);
        cheque("IncomeCheck", 200.5, 0);
        // An open cheque without an amount still counts as one, so the page shows 3 cheques and
        // 100 + 200.50 = 300.50. Cleared 1 and a missing Cleared both leave a cheque out.
        cheque("IncomeCheck", QVariant(), 0);
        cheque("IncomeCheck", 999, 1);
        cheque("IncomeCheck", 50, QVariant());
        cheque("OutcomeCheck", 1234.5, 0);
        cheque("OutcomeCheck", 8, 1);

        const KeyFigures f = ReadKeyFigures(QDate(2024, 2, 15));
        QCOMPARE(f.customers, 4);
        QCOMPARE(f.customersBalance, TotalCustomersBalance(true));
        QCOMPARE(f.customersBalance.toString(), QStringLiteral("-1,100.50"));  // 100 + 20 - 1250.50 + 30
        QCOMPARE(f.products, 5);
        // Selling: 104 + 0 - 20 + 8 + 15 = 107. Buying: 65 + 2.50 - 10 + 4 + 10 = 71.50.
        QCOMPARE(f.stockAtSelling.toString(), QStringLiteral("107.00"));
        QCOMPARE(f.stockAtBuying.toString(), QStringLiteral("71.50"));

        QCOMPARE(writtenPage(), cp1256(expectedKeyFiguresPage({"4", "-1,100.50", "5", "107.00 / 71.50", "150.25", "1,157.25", "3",
                                             "300.50", "1", "1,234.50"})));
        QVERIFY((*platform)->messages.isEmpty());
    }

    // With no damaged-goods store to leave out, every store row counts, even one whose branch 999
    // has no row in Branches: 1 + 4 + 5 = 10 pieces, at 2 and at 1.
    void withoutDamagedStoreEveryStoreCounts() {
        db().exec(QStringLiteral("DELETE FROM Branches"));
        const qint64 other = insert(QStringLiteral("INSERT INTO Branches (Name) VALUES ('مخزن')"), {});
        const qint64 p = product(1, 1, 2);
        store(p, other, 4);
        store(p, 999, 5);
        const KeyFigures f = ReadKeyFigures(QDate(2024, 2, 15));
        QCOMPARE(f.stockAtSelling.toString(), QStringLiteral("20.00"));
        QCOMPARE(f.stockAtBuying.toString(), QStringLiteral("10.00"));
    }

    // Stored amounts the currency type cannot hold, or sums of them that leave its range, show as
    // out of range; no figure wraps round to a negative number.
    void figuresBeyondTheCurrencySaySo() {
        product(1, 5e14, 2);
        product(1, 5e14, 2);
        customer(1, 1e300, 1);
        // At 10,000 units to one, 9e14 is 9e18 units, just inside a signed 64-bit number (about
        // 9.22e18), while two such sales are far beyond it. The year holds the same two sales, so
        // its sum is invalid too.
        sale(QVariant(), 20240210, 9e14);
        sale(QVariant(), 20240211, 9e14);
        const KeyFigures f = ReadKeyFigures(QDate(2024, 2, 15));
        QCOMPARE(f.stockAtBuying.toString(), OutOfRangeText());
        // One figure out of range does not spoil the others: selling is still 2 + 2.
        QCOMPARE(f.stockAtSelling.toString(), QStringLiteral("4.00"));
        QCOMPARE(f.customersBalance.toString(), OutOfRangeText());
        QCOMPARE(f.monthSales.toString(), OutOfRangeText());
        QVERIFY(!f.yearSales.isValid());
    }

    // Several rows put the sale later than today, such as 30 April seen from 1 April: the periods
    // are whole calendar months and years, not the time up to today.
    void periods_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("sold");
        QTest::addColumn<bool>("inMonth");
        QTest::addColumn<bool>("inYear");
        QTest::newRow("1st of the month") << QDate(2024, 4, 20) << 20240401 << true << true;
        QTest::newRow("last day of a 30-day month") << QDate(2024, 4, 1) << 20240430 << true << true;
        QTest::newRow("1st of the next month") << QDate(2024, 4, 30) << 20240501 << false << true;
        QTest::newRow("last day of the month before") << QDate(2024, 4, 30) << 20240331 << false << true;
        QTest::newRow("31st of a 31-day month") << QDate(2024, 1, 5) << 20240131 << true << true;
        QTest::newRow("29 February of a leap year") << QDate(2024, 2, 1) << 20240229 << true << true;
        QTest::newRow("28 February of a common year") << QDate(2023, 2, 10) << 20230228 << true << true;
        QTest::newRow("1 March after a common February") << QDate(2023, 2, 28) << 20230301 << false << true;
        QTest::newRow("31 December") << QDate(2024, 12, 31) << 20241231 << true << true;
        QTest::newRow("1 January of the next year") << QDate(2024, 12, 31) << 20250101 << false << false;
        QTest::newRow("31 December of the year before") << QDate(2024, 1, 1) << 20231231 << false << false;
    }
    void periods() {
        QFETCH(QDate, today);
        QFETCH(int, sold);
        QFETCH(bool, inMonth);
        QFETCH(bool, inYear);
        sale(QVariant(), sold, 12.34);
        const KeyFigures f = ReadKeyFigures(today);
        QCOMPARE(f.monthSales, inMonth ? Currency::fromDouble(12.34) : Currency());
        QCOMPARE(f.yearSales, inYear ? Currency::fromDouble(12.34) : Currency());
    }

    // Added as doubles, ten times 0.1 comes out slightly below 1; in units of 1/10000 it is
    // exactly 10000. The stock is 3 products of 3 pieces: 9 x 0.70 = 6.30, or 63000 units, and 9 x
    // 0.10 = 0.90, or 9000.
    void sumsInFixedPoint() {
        for (int i = 0; i < 10; ++i) sale(QVariant(), 20240210, 0.1);
        for (int i = 0; i < 3; ++i) product(3, 0.1, 0.7);
        const KeyFigures f = ReadKeyFigures(QDate(2024, 2, 15));
        QCOMPARE(f.monthSales.units(), 10000);
        QCOMPARE(f.stockAtSelling.units(), 63000);
        QCOMPARE(f.stockAtBuying.units(), 9000);
    }

    // One table that cannot be read is enough to stop the whole page: no partial figures come
    // back, and there is a single critical message.
    void failureIsReported() {
        db().exec(QStringLiteral("DROP TABLE OutcomeCheck"));
        QVERIFY(writtenPage().isEmpty());
        QCOMPARE((*platform)->messages.size(), 1);
        QCOMPARE((*platform)->last().text, kDatabaseFailedText);
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
    }
};

QTEST_MAIN(TestKeyFigures)
#include "test_keyfigures.moc"
