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
                              addProduct(QStringLiteral("Mouse O'Neil"), QVariant(), -2),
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
        session().CurrentStaffId = 1;
        const ExchangeMergeResult r = mergeDownloadedProducts({gridRow("Disk", "1", "2026-02-02"), gridRow("disk", "5")});
        QVERIFY(r.ok);
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.updated, 1);
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 1);
        QCOMPARE(db().scalar("SELECT Available FROM Products").toInt(), 5);
        QCOMPARE(db().scalar("SELECT LastSold FROM Products").toString(), QStringLiteral("2026-02-02"));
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
