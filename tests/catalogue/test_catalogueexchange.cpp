#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "TinyHttpServer.h"
#include "catalogue/CatalogueExchange.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/WebExchange.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

const QStringList kMerged = {"Group_id", "Product", "Available", "ExactQ", "Buying_Value", "Selling_Value",
                             "ReAmount", "Manuf_id", "BarCode", "ExpChk", "ExpDate", "ExpDateNo",
                             "LastSold", "LastSoldNo", "OrderLimit", "schk"};

QList<QVariantList> productRows() {
    QList<QVariantList> rows;
    Query q = db().query("SELECT " + QStringList(kMerged).replaceInStrings(QRegularExpression("^(.*)$"), "\"\\1\"").join(',') +
                         " FROM Products ORDER BY Product");
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c) row << q.value(c);
        rows << row;
    }
    return rows;
}

qint64 addProduct(const QString& name, QVariant barcode, double stock, QVariant lastSold = {}) {
    db().exec("INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value, ReAmount, Manuf_id, "
              "BarCode, ExpChk, LastSold, OrderLimit, schk) VALUES (2, ?, ?, 10.5, 12.75, 0, 3, ?, 1, ?, 4, 0)",
              {name, stock, barcode, lastSold});
    return db().lastInsertId();
}

// The groups the rows name, so that a fresh shop holds them besides its hidden group.
void addGroups(int upTo) {
    while (db().scalar("SELECT count(*) FROM Products_Group").toInt() < upTo)
        db().exec("INSERT INTO Products_Group (Groupt) VALUES (?)", {QString("G%1").arg(db().scalar("SELECT count(*) FROM Products_Group").toInt())});
}

QStringList gridRow(const QString& name, const QString& available, const QString& lastSold = {}) {
    QStringList row{"1", "99", "2", name, available};
    while (row.size() < 18) row << QString();
    row[14] = lastSold;
    return row;
}

}  // namespace

class TestCatalogueExchange : public QObject {
    Q_OBJECT

private slots:
    void exportServeDownloadMerge() {
        QTemporaryDir dir;
        QList<QVariantList> expected;
        {
            TestFolder sender;
            ScopedTestPlatform platform;
            session().WebExchangeKey = "shop";
            QList<qint64> ids{addProduct(QStringLiteral("شاشة 24 بوصة"), "6281001", 7, "2026-01-05"),
                              addProduct(QStringLiteral("Mouse O'Neil"), QVariant(), 2.5),
                              addProduct(QStringLiteral("كابل"), "", 0)};
            platform->chosenPaths = {dir.filePath("out.xml")};
            QVERIFY(exportListedProducts(ids));
            QCOMPARE(platform->dialogs.last().proposedName, QStringLiteral("shop_salestore.xml"));
            expected = productRows();
        }
        QFile file(dir.filePath("out.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        TinyHttpServer server;
        server.response = TinyHttpServer::http(200, file.readAll());

        TestFolder receiver;
        addGroups(2);
        session().CurrentStaffId = 1;
        session().WebExchangeKey = "shop";
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        const qint64 local = addProduct(QStringLiteral("mouse o'neil"), "111", 50, "2025-05-05");

        const ExchangeDownload d = downloadExchangeFile(ExchangeKind::Products);
        QCOMPARE(int(d.outcome), int(ExchangeDownload::Outcome::Listed));
        QCOMPARE(d.rows.size(), 3);
        const ExchangeMergeResult r = mergeDownloadedProducts(d.rows);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.updated, 1);

        // The matched product keeps its id and its LastSold (empty cell); its name takes the sender's.
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 3);
        QCOMPARE(db().scalar("SELECT Product FROM Products WHERE id = ?", {local}).toString(), QStringLiteral("Mouse O'Neil"));
        QCOMPARE(db().scalar("SELECT LastSold FROM Products WHERE id = ?", {local}).toString(), QStringLiteral("2025-05-05"));
        QList<QVariantList> got = productRows();
        const int lastSold = kMerged.indexOf("LastSold");
        for (int i = 0; i < expected.size(); ++i) {
            for (int c = 0; c < kMerged.size(); ++c) {
                if (c == lastSold && expected[i][c].isNull()) continue;
                // Empty texts travel as the bare mark and come back empty.
                const QString want = expected[i][c].toString(), have = got[i][c].toString();
                QVERIFY2(want == have, qPrintable(QString("%1 %2: %3 vs %4").arg(i).arg(kMerged[c], want, have)));
            }
        }
    }

    void badRowWritesNothing() {
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        const ExchangeMergeResult r =
            mergeDownloadedProducts({gridRow("a", "3"), gridRow("b", "three"), gridRow("", "1")});
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("three"));
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 0);
        QVERIFY(!mergeDownloadedProducts({gridRow("", "1")}).ok);
        // A stock or price the currency type cannot hold, in any row, refuses the whole file.
        for (const QString& beyond : {QStringLiteral("1e308"), QStringLiteral("1000000000000000")}) {
            const ExchangeMergeResult big = mergeDownloadedProducts({gridRow("a", "3"), gridRow("b", beyond)});
            QVERIFY(!big.ok);
            QVERIFY2(big.error.contains(QChar(0x2068) + beyond + QChar(0x2069)) && big.error.startsWith(QStringLiteral("السطر 2 ")),
                     qPrintable(big.error));
            QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 0);
        }
    }

    void rightsForWhatTheMergeDoes() {
        TestFolder folder;
        addGroups(2);
        addProduct("Old", "1", 1);
        session().CurrentStaffId = addStaff(QStringLiteral("clerk"));
        setRights(session().CurrentStaffId, grantAllBut({QStringLiteral("Check5_2")}));
        QVERIFY(mergeDownloadedProducts({gridRow("New", "2")}).ok);
        const ExchangeMergeResult refused = mergeDownloadedProducts({gridRow("Brand new", "2"), gridRow("OLD", "9")});
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error, QStringLiteral("عفواً ليس لديك صلاحية"));
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE Product = 'Old'").toInt(), 1);
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 2);
    }

    void sameNameTwiceLaterWins() {
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        const ExchangeMergeResult r = mergeDownloadedProducts({gridRow("Disk", "1", "2026-02-02"), gridRow("disk", "5")});
        QVERIFY(r.ok);
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.updated, 1);
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 1);
        QCOMPARE(db().scalar("SELECT Available FROM Products").toInt(), 5);
        QCOMPARE(db().scalar("SELECT LastSold FROM Products").toString(), QStringLiteral("2026-02-02"));
    }

    // A downloaded file whose second record the product form would refuse: the merge names the row
    // and the value, and nothing of the file reaches the catalogue, not even its good first record.
    void hostileRowRefusesTheFile_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");  // what the refusal must show, set apart

        QTest::newRow("negative stock") << "Available" << "-5" << "-5";
        QTest::newRow("stock written with an exponent") << "Available" << "1e14" << "1e14";
        QTest::newRow("stock the currency cannot value") << "Available" << "100000000000000" << "100000000000000";
        QTest::newRow("stock beyond the currency") << "Available" << "1e308" << "1e308";
        QTest::newRow("not a number") << "Available" << "NaN" << "NaN";
        QTest::newRow("negative counted stock") << "ExactQ" << "-1" << "-1";
        QTest::newRow("negative buying price") << "Buying_Value" << "-10" << "-10";
        QTest::newRow("negative selling price") << "Selling_Value" << "-15" << "-15";
        QTest::newRow("signed selling price") << "Selling_Value" << "+15" << "+15";
        QTest::newRow("negative discount") << "ReAmount" << "-0.5" << "-0.5";
        QTest::newRow("negative order limit") << "OrderLimit" << "-3" << "-3";
        QTest::newRow("two decimal points") << "Buying_Value" << "1.2.3" << "1.2.3";
        QTest::newRow("group the shop lacks") << "Group_id" << "999" << "999";
        QTest::newRow("group of no number") << "Group_id" << "0" << "0";
        QTest::newRow("group by a part number") << "Group_id" << "2.5" << "2.5";
    }
    void hostileRowRefusesTheFile() {
        QFETCH(QString, element);
        QFETCH(QString, value);
        QFETCH(QString, named);
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        const qint64 local = addProduct("Local", "1", 4);
        const auto record = [](const QString& name, const QString& column, const QString& text) {
            ExchangeRecord r{{"id", 7}, {"Group_id", 2}, {"Product", name}, {"Available", 3}, {"ExactQ", 0},
                             {"Buying_Value", 100}, {"Selling_Value", 120}, {"ReAmount", 0}, {"Manuf_id", 0},
                             {"BarCode", "55"}, {"ExpChk", 0}, {"ExpDate", "2026-01-01"}, {"ExpDateNo", 0},
                             {"LastSold", "2026-01-01"}, {"LastSoldNo", 0}, {"OrderLimit", 0}, {"schk", 0}};
            for (ExchangeElement& e : r)
                if (e.name == column) e.value = text;
            return r;
        };
        const QByteArray file = buildExchangeFile(
            ExchangeKind::Products,
            {record("Local", {}, {}), record("Other", element, value), record("Third", {}, {})});
        const ExchangeDownload d = parseExchangeFile(ExchangeKind::Products, file);
        QCOMPARE(d.rows.size(), 3);
        const QList<QVariantList> before = productRows();

        const ExchangeMergeResult r = mergeDownloadedProducts(d.rows);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("السطر 2 ")), qPrintable(r.error));
        QVERIFY2(r.error.contains(QChar(0x2068) + named + QChar(0x2069)), qPrintable(r.error));
        QCOMPARE(productRows(), before);
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE id = ?", {local}).toDouble(), 4.0);
    }

    // What the form's boxes take is taken from a file too: plain and Arabic digits, a group of the shop.
    void boxAmountsAreMerged() {
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        QStringList row = gridRow("Kept", QStringLiteral("١٢.5"));
        row[6] = "10";
        row[7] = ".75";
        const ExchangeMergeResult r = mergeDownloadedProducts({row});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE Product = 'Kept'").toDouble(), 12.5);
        QCOMPARE(db().scalar("SELECT Selling_Value FROM Products WHERE Product = 'Kept'").toDouble(), 0.75);
        QCOMPARE(db().scalar("SELECT Group_id FROM Products WHERE Product = 'Kept'").toInt(), 2);
    }

    void emptyDownloadWritesNothing() {
        TestFolder folder;
        session().CurrentStaffId = 1;
        const ExchangeMergeResult r = mergeDownloadedProducts({});
        QVERIFY(r.ok);
        QCOMPARE(r.inserted + r.updated, 0);
    }
};

QTEST_MAIN(TestCatalogueExchange)
#include "test_catalogueexchange.moc"
