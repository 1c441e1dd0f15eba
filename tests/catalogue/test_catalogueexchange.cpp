/*
 * Checks that a product catalogue survives the trip between two shops as a file, and that a file
 * with one bad row changes nothing. One test goes the whole way: export to a file, serve it on a
 * loopback server, download, merge, compare the tables. The others hand rows straight to
 * mergeDownloadedProducts, built by gridRow or parsed from a file made in memory, and read
 * Products back by SQL. Each test opens a TestFolder before touching db() or session(), and the
 * row counts rely on Products being empty at that point.
 */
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

// The order is a contract: productRows selects in this order, and columnOfElement turns a position
// into a grid cell by adding two. BarCode stands at index 8, so its cell is 10, the number
// soundCatalogueMerges writes by hand. Moving an entry means changing those literal cell numbers
// too.
const QStringList kMerged = {"Group_id", "Product", "Available", "ExactQ", "Buying_Value", "Selling_Value",
                             "ReAmount", "Manuf_id", "BarCode", "ExpChk", "ExpDate", "ExpDateNo",
                             "LastSold", "LastSoldNo", "OrderLimit", "schk"};

// Takes a snapshot of the merged columns. The id is left out and the rows are sorted by name, so
// that two shops which numbered the same products differently still give equal lists.
QList<QVariantList> productRows() {
    QList<QVariantList> rows;
    // replaceInStrings changes the list it is called on, so it works on a temporary copy of the
    // constant. The pattern wraps each whole name in double quotes, turning Group_id into
    // "Group_id", a quoted SQL identifier.
    Query q = db().query("SELECT " + QStringList(kMerged).replaceInStrings(QRegularExpression("^(.*)$"), "\"\\1\"").join(',') +
                         " FROM Products ORDER BY Product");
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c) row << q.value(c);
        rows << row;
    }
    return rows;
}

// Puts a product straight into the table, past the checks of the merge. Group 2 and supplier 3 are
// fixed, so a test that sends such a product through a merge needs both to exist in the receiving
// shop. The four values are bound in the order of the question marks: name, stock, barcode, last
// sale.
qint64 addProduct(const QString& name, QVariant barcode, double stock, QVariant lastSold = {}) {
    db().exec("INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value, ReAmount, Manuf_id, "
              "BarCode, ExpChk, LastSold, OrderLimit, schk) VALUES (2, ?, ?, 10.5, 12.75, 0, 3, ?, 1, ?, 4, 0)",
              {name, stock, barcode, lastSold});
    return db().lastInsertId();
}

// The groups the rows name, so that a fresh shop holds them besides its hidden group.
void addGroups(int upTo) {
    // Counts again on each pass and names the new group by the count so far. A shop with just its
    // hidden group, asked for two, gains "G1" and stops; a shop that already has enough is left
    // alone.
    while (db().scalar("SELECT count(*) FROM Products_Group").toInt() < upTo)
        db().exec("INSERT INTO Products_Group (Groupt) VALUES (?)", {QString("G%1").arg(db().scalar("SELECT count(*) FROM Products_Group").toInt())});
}

// The download grid's cell of an element.
int columnOfElement(const QString& element) { return kMerged.indexOf(element) + 2; }

// Builds a row as the download grid holds it: two leading cells, then the sixteen cells of
// kMerged, eighteen in all. The group is fixed at 2, so callers run addGroups(2) first. The cells
// not given stay empty, and a test fills in further ones by index.
QStringList gridRow(const QString& name, const QString& available, const QString& lastSold = {}) {
    QStringList row{"1", "99", "2", name, available};
    while (row.size() < 18) row << QString();
    // LastSold is at index 12 of kMerged, hence cell 14. The assignment has to follow the padding,
    // because the row has five cells until then.
    row[14] = lastSold;
    return row;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields, so tests share nothing through it.
class TestCatalogueExchange : public QObject {
    Q_OBJECT

private slots:
    void exportServeDownloadMerge() {
        // Declared outside the sender's block, as is the expected list, because the exported file
        // and the snapshot must outlive the sender's folder. The receiver opens its own folder
        // after that block has closed.
        QTemporaryDir dir;
        QList<QVariantList> expected;
        {
            TestFolder sender;
            ScopedTestPlatform platform;
            session().WebExchangeKey = "shop";
            // A braced list is evaluated from left to right, so ids[2] is the cable with no stock
            // and ids.last() is the screw, which the updates below rely on. The set covers Arabic
            // text, an apostrophe, a null barcode, an empty barcode and a large stock.
            QList<qint64> ids{addProduct(QStringLiteral("شاشة 24 بوصة"), "6281001", 7, "2026-01-05"),
                              addProduct(QStringLiteral("Mouse O'Neil"), QVariant(), 2.5),
                              addProduct(QStringLiteral("كابل"), "", 0),
                              addProduct(QStringLiteral("Screw"), "6281009", 1000000)};
            // Amounts a plain writer would give with an exponent ("1e-05", "-2e-05"): written plain,
            // they are read back by the download's own checks.
            db().exec("UPDATE Products SET Buying_Value = 0.00001, Selling_Value = 0.00005, ReAmount = 0.00001, "
                      "OrderLimit = 1000000000 WHERE id = ?", {ids.last()});
            db().exec("UPDATE Products SET Available = -0.00002 WHERE id = ?", {ids[2]});
            platform->chosenPaths = {dir.filePath("out.xml")};
            QVERIFY(exportListedProducts(ids));
            QCOMPARE(platform->dialogs.last().proposedName, QStringLiteral("shop_salestore.xml"));
            // Taken after the two updates and while the sender's database is still open, so it
            // holds the tiny and negative amounts that the file must carry.
            expected = productRows();
        }
        QFile file(dir.filePath("out.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        TinyHttpServer server;
        server.response = TinyHttpServer::http(200, file.readAll());

        TestFolder receiver;
        // The exported products belong to group 2, and a row whose group the shop lacks is
        // refused, so the group has to be there before the merge.
        addGroups(2);
        // The sender's products name supplier 3, which this shop holds too.
        for (int i = 0; i < 3; ++i) db().exec("INSERT INTO Company (Name) VALUES (?)", {QString("S%1").arg(i)});
        session().CurrentStaffId = 1;
        session().WebExchangeKey = "shop";
        // The temporary QSettings writes its value out when it is destroyed at the end of the
        // statement, so the address is stored before the download looks for it.
        QSettings(settingsPath(), QSettings::IniFormat).setValue("Exchange/BaseAddress", server.base());
        // Differs from the sender's "Mouse O'Neil" in letter case, so the merge has to match it
        // and update it. Its barcode and stock differ as well, which shows that the sender's
        // values replace them.
        const qint64 local = addProduct(QStringLiteral("mouse o'neil"), "111", 50, "2025-05-05");

        const ExchangeDownload d = downloadExchangeFile(ExchangeKind::Products);
        QCOMPARE(int(d.outcome), int(ExchangeDownload::Outcome::Listed));
        QCOMPARE(d.rows.size(), 4);
        const ExchangeMergeResult r = mergeDownloadedProducts(d.rows);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Four rows arrive and one of them matches the local mouse, so three are inserted and one
        // is updated. With the one product already here that makes four in the table, not five.
        QCOMPARE(r.inserted, 3);
        QCOMPARE(r.updated, 1);

        // The matched product keeps its id and its LastSold (empty cell); its name takes the sender's.
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 4);
        QCOMPARE(db().scalar("SELECT Product FROM Products WHERE id = ?", {local}).toString(), QStringLiteral("Mouse O'Neil"));
        QCOMPARE(db().scalar("SELECT LastSold FROM Products WHERE id = ?", {local}).toString(), QStringLiteral("2025-05-05"));
        QList<QVariantList> got = productRows();
        const int lastSold = kMerged.indexOf("LastSold");
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            for (int c = 0; c < kMerged.size(); ++c) {
                // A null LastSold at the sender travels as an empty cell, which leaves the
                // receiver's own date standing, as the mouse shows with 2025-05-05. Comparing that
                // column would fail for a correct merge.
                if (c == lastSold && expected[i][c].isNull()) continue;
                // Empty texts travel as the bare mark and come back empty.
                const QString want = expected[i][c].toString(), have = got[i][c].toString();
                // Compared as text, so that a null and an empty value count as equal. For the
                // mouse the sender's null barcode gives an empty text, which also demands that the
                // local "111" has been cleared.
                QVERIFY2(want == have, qPrintable(QString("%1 %2: %3 vs %4").arg(i).arg(kMerged[c], want, have)));
            }
        }
    }

    void badRowWritesNothing() {
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        // The good first row shows whether anything is written before the bad ones are found. Two
        // later rows are bad in different ways, and the error has to tell of "three", the earlier
        // of them.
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
            // The value is expected between U+2068 and U+2069, the Unicode marks that isolate a
            // run of text, so that Latin digits keep their order inside an Arabic sentence. The
            // message opens with the row number counted from one, here row 2.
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
        // Without Check5_2 the clerk may still add products but not change existing ones. That is
        // why the merge of "New" alone passes and the next one, which touches "Old", does not.
        setRights(session().CurrentStaffId, grantAllBut({QStringLiteral("Check5_2")}));
        QVERIFY(mergeDownloadedProducts({gridRow("New", "2")}).ok);
        // "OLD" matches the stored "Old" whatever the case, so this row is an update. The refusal
        // covers the whole call: "Brand new" would have been allowed by itself, yet the table
        // stays at two products and the old stock at 1.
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
        // The second row has to find the product that the first one has just inserted, so the
        // counts are one and one. Its stock of 5 replaces 1, while its empty LastSold cell leaves
        // 2026-02-02 in place.
        const ExchangeMergeResult r = mergeDownloadedProducts({gridRow("Disk", "1", "2026-02-02"), gridRow("disk", "5")});
        QVERIFY(r.ok);
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.updated, 1);
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 1);
        QCOMPARE(db().scalar("SELECT Available FROM Products").toInt(), 5);
        QCOMPARE(db().scalar("SELECT LastSold FROM Products").toString(), QStringLiteral("2026-02-02"));
    }

    // A downloaded file whose second record the product form would refuse: the merge names the row,
    // the value and the column as the product form captions it, and nothing of the file reaches the
    // catalogue, not even its good first record.
    void hostileRowRefusesTheFile_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");    // the value the refusal must show, set apart; empty: none
        QTest::addColumn<QString>("caption");  // the column as the refusal names it

        const QString stock = QStringLiteral("الكمية المتاحة بصالة المبيعات");
        const QString group = QStringLiteral("المجموعة");
        const QString maker = QStringLiteral("المورد");
        const QString vatMark = QStringLiteral("يضاف له القيمة المضافة عند البيع");
        const QString barcode = QStringLiteral("بار كــود");
        // The same amount comes twice, here as 1e14 and in the next row in full digits. Both are
        // refused under the stock caption, so writing the digits out does not get the amount
        // through.
        QTest::newRow("stock written with an exponent") << "Available" << "1e14" << "1e14" << stock;
        QTest::newRow("stock the currency cannot value") << "Available" << "100000000000000" << "100000000000000" << stock;
        QTest::newRow("stock beyond the currency") << "Available" << "1e308" << "1e308" << stock;
        QTest::newRow("stock below zero beyond the currency") << "Available" << "-1000000000000000" << "-1000000000000000" << stock;
        QTest::newRow("stock with a sign") << "Available" << "+5" << "+5" << stock;
        QTest::newRow("not a number") << "Available" << "NaN" << "NaN" << stock;
        QTest::newRow("negative counted stock") << "ExactQ" << "-1" << "-1" << QStringLiteral("الكمية الفعلية بالمخزن بعد الجرد");
        QTest::newRow("negative buying price") << "Buying_Value" << "-10" << "-10" << QStringLiteral("سعر الشراء");
        QTest::newRow("negative selling price") << "Selling_Value" << "-15" << "-15" << QStringLiteral("سعر البيع");
        QTest::newRow("signed selling price") << "Selling_Value" << "+15" << "+15" << QStringLiteral("سعر البيع");
        QTest::newRow("negative discount") << "ReAmount" << "-0.5" << "-0.5" << QStringLiteral("الخصم الممكن للصنف");
        QTest::newRow("negative order limit") << "OrderLimit" << "-3" << "-3" << QStringLiteral("حد الطلب");
        QTest::newRow("two decimal points") << "Buying_Value" << "1.2.3" << "1.2.3" << QStringLiteral("سعر الشراء");
        QTest::newRow("group the shop lacks") << "Group_id" << "999" << "999" << group;
        QTest::newRow("group of no number") << "Group_id" << "0" << "0" << group;
        QTest::newRow("group by a part number") << "Group_id" << "2.5" << "2.5" << group;
        QTest::newRow("group with a sign") << "Group_id" << "+1" << "+1" << group;
        // As a number this is 2, the group that the sound records use. It is refused for the way
        // it is written, as "+1" is above, so a check of the numeric value alone would not be
        // enough.
        QTest::newRow("group with an exponent") << "Group_id" << "2e0" << "2e0" << group;
        QTest::newRow("maker below zero") << "Manuf_id" << "-3" << "-3" << maker;
        QTest::newRow("maker with an exponent") << "Manuf_id" << "1e2" << "1e2" << maker;
        QTest::newRow("maker by a part number") << "Manuf_id" << "2.5" << "2.5" << maker;
        // This test adds no supplier and no maker, so any number other than the 0 of the sound
        // records points at nothing.
        QTest::newRow("maker the shop lacks") << "Manuf_id" << "999" << "999" << maker;
        QTest::newRow("maker beyond the ids") << "Manuf_id" << "99999999999" << "99999999999" << maker;
        QTest::newRow("VAT mark of 7") << "ExpChk" << "7" << "7" << vatMark;
        QTest::newRow("VAT mark below zero") << "ExpChk" << "-1" << "-1" << vatMark;
        QTest::newRow("service flag with an exponent") << "schk" << "1e0" << "1e0" << QStringLiteral("خدمي");
        QTest::newRow("date number below zero") << "ExpDateNo" << "-3" << "-3" << QStringLiteral("رقم تاريخ الانتاج");
        QTest::newRow("sale date number by a part") << "LastSoldNo" << "20260101.5" << "20260101.5" << QStringLiteral("رقم تاريخ آخر بيع");
        // Up to the NUL the text equals the name of a product the test has stored, so a reader
        // that stopped there would match and update that product. The value column is empty
        // because a control character must not be repeated in the message.
        QTest::newRow("a NUL in the name") << "Product" << QStringLiteral("قائم") + QChar(0) + "X" << "" << QStringLiteral("الصنف");
        QTest::newRow("a control character in the barcode") << "BarCode" << "55\x01" << "" << barcode;
        QTest::newRow("a line break in the date") << "ExpDate" << "2026-01-01\n" << "" << QStringLiteral("تاريخ الانتاج");
        QTest::newRow("barcode another product holds") << "BarCode" << "777" << "777" << barcode;
        // The first record's barcode is "B" plus its name, which is BLocal, so the second record
        // collides with it inside the file. The next row shows that a different letter case does
        // not make it another barcode.
        QTest::newRow("barcode twice in the file") << "BarCode" << "BLocal" << "BLocal" << barcode;
        QTest::newRow("barcode twice in another case") << "BarCode" << "blocal" << "blocal" << barcode;
    }
    void hostileRowRefusesTheFile() {
        QFETCH(QString, element);
        QFETCH(QString, value);
        QFETCH(QString, named);
        QFETCH(QString, caption);
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        const qint64 local = addProduct("Local", "BLocal", 4);
        addProduct(QStringLiteral("قائم"), "Q1", 1);
        addProduct("Held", "777", 1);
        // Builds a sound record and then replaces the one element whose name is given. An empty
        // column name matches no element, so record("Local", {}, {}) stays sound. Deriving the
        // barcode from the name keeps the three records distinct.
        const auto record = [](const QString& name, const QString& column, const QString& text) {
            ExchangeRecord r{{"id", 7}, {"Group_id", 2}, {"Product", name}, {"Available", 3}, {"ExactQ", 0},
                             {"Buying_Value", 100}, {"Selling_Value", 120}, {"ReAmount", 0}, {"Manuf_id", 0},
                             {"BarCode", "B" + name}, {"ExpChk", 0}, {"ExpDate", "2026-01-01"}, {"ExpDateNo", 0},
                             {"LastSold", "2026-01-01"}, {"LastSoldNo", 0}, {"OrderLimit", 0}, {"schk", 0}};
            for (ExchangeElement& e : r)
                if (e.name == column) e.value = text;
            return r;
        };
        // The bad record stands between two good ones. The refusal must therefore name row 2, and
        // the first record, which would set the local stock from 4 to 3, must not have been
        // written.
        const QByteArray file = buildExchangeFile(
            ExchangeKind::Products,
            {record("Local", {}, {}), record("Other", element, value), record("Third", {}, {})});
        const ExchangeDownload d = parseExchangeFile(ExchangeKind::Products, file);
        QCOMPARE(d.rows.size(), 3);
        QCOMPARE(d.rows[1][columnOfElement(element)], value);  // the file carries the value as sent
        const QList<QVariantList> before = productRows();

        const ExchangeMergeResult r = mergeDownloadedProducts(d.rows);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("السطر 2 ")), qPrintable(r.error));
        if (!named.isEmpty()) QVERIFY2(r.error.contains(QChar(0x2068) + named + QChar(0x2069)), qPrintable(r.error));
        QVERIFY2(r.error.contains(QChar(0x2068) + caption + QChar(0x2069)), qPrintable(r.error));
        // In Arabic only: no column's own name, and no control character of the file.
        for (const QString& column : kMerged) QVERIFY2(!r.error.contains(column, Qt::CaseInsensitive), qPrintable(r.error));
        for (const QChar c : r.error) QVERIFY(c.category() != QChar::Other_Control);
        QCOMPARE(productRows(), before);
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE id = ?", {local}).toDouble(), 4.0);
    }

    // A sound file merges whole: a stock below zero (a sale may leave it so), a product keeping its
    // own barcode, two products trading theirs, a supplier or a maker of the shop, flags 0 and 1.
    void soundCatalogueMerges() {
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        db().exec("INSERT INTO Company (Name) VALUES ('Supplier')");
        const qint64 supplier = db().lastInsertId();
        db().exec("INSERT INTO Manuf (Manuf) VALUES ('Maker')");
        const qint64 maker = db().lastInsertId();
        const qint64 a = addProduct("A", "X1", 1);
        const qint64 b = addProduct("B", "X2", 1);
        QStringList first = gridRow("A", "-2");
        // Cell 10 is BarCode. A asks for X2 while B still holds it in the table, and B asks for X1
        // in the next row. The trade is allowed because no two products share a barcode once both
        // rows are applied, so rows cannot be judged one at a time against the old table.
        first[10] = "X2";
        // Cell 9 is Manuf_id. It accepts an id from Company here and one from Manuf in the second
        // row.
        first[9] = QString::number(supplier);
        first[11] = "1";
        QStringList second = gridRow("b", "0");
        second[10] = "X1";
        second[9] = QString::number(maker);
        second[17] = "0";
        QStringList third = gridRow("C", "-0.5");
        third[10] = "X3";
        const ExchangeMergeResult r = mergeDownloadedProducts({first, second, third});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.updated, 2);
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE id = ?", {a}).toDouble(), -2.0);
        QCOMPARE(db().scalar("SELECT BarCode FROM Products WHERE id = ?", {a}).toString(), QStringLiteral("X2"));
        QCOMPARE(db().scalar("SELECT BarCode FROM Products WHERE id = ?", {b}).toString(), QStringLiteral("X1"));
        QCOMPARE(db().scalar("SELECT ExpChk FROM Products WHERE id = ?", {a}).toInt(), 1);
        QCOMPARE(db().scalar("SELECT Manuf_id FROM Products WHERE id = ?", {b}).toLongLong(), maker);
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE Product = 'C'").toDouble(), -0.5);
    }

    // A numbered product's stock never falls below the units the register holds for it in the hall;
    // units elsewhere, gone, or unnumbered do not hold it up.
    void numberedStockStaysAboveItsUnits_data() {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("merged");
        QTest::newRow("below its units") << "2" << false;
        QTest::newRow("below zero") << "-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a part below its units") << "1.5" << false;
        // Three units are held, and a part counts as a whole one: 2.5 reaches up to 3 and passes,
        // while 1.5 reaches up to 2 and is refused.
        QTest::newRow("a part covering its last unit") << "2.5" << true;
        QTest::newRow("its units") << "3" << true;
        QTest::newRow("above its units") << "9" << true;
    }
    void numberedStockStaysAboveItsUnits() {
        QFETCH(QString, stock);
        QFETCH(bool, merged);
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        const qint64 phone = addProduct("Phone", "P1", 3);
        for (const char* serial : {"S1", "S2", "S3"})
            db().exec("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus) VALUES (?, ?, 0, 0)", {phone, serial});
        // The next three rows must not be counted: a unit with PicStatus 1, a unit in branch 4 and
        // one with an empty serial. The register then has six rows for the phone, but the refusal
        // must speak of 3.
        db().exec("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus) VALUES (?, 'S4', 0, 1)", {phone});
        db().exec("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus) VALUES (?, 'S5', 4, 0)", {phone});
        db().exec("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus) VALUES (?, '', 0, 0)", {phone});
        const ExchangeMergeResult r = mergeDownloadedProducts({gridRow("Cable", "1"), gridRow("phone", stock)});
        QCOMPARE(r.ok, merged);
        if (merged) {
            // Compared as text with what was sent. This works because the accepted stocks, 2.5, 3
            // and 9, are already written the way the number prints.
            QCOMPARE(db().scalar("SELECT Available FROM Products WHERE id = ?", {phone}).toString(), stock);
            return;
        }
        QVERIFY2(r.error.startsWith(QStringLiteral("السطر 2 ")), qPrintable(r.error));
        QVERIFY2(r.error.contains(QChar(0x2068) + QStringLiteral("الكمية المتاحة بصالة المبيعات") + QChar(0x2069)),
                 qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral(" 3 ")), qPrintable(r.error));
        QCOMPARE(db().scalar("SELECT Available FROM Products WHERE id = ?", {phone}).toDouble(), 3.0);
        // The cable in the first row was sound, so a count of one shows that it was held back
        // along with the phone.
        QCOMPARE(db().scalar("SELECT count(*) FROM Products").toInt(), 1);
    }

    // What the form's boxes take is taken from a file too: plain and Arabic digits, a group of the shop.
    void boxAmountsAreMerged() {
        TestFolder folder;
        addGroups(2);
        session().CurrentStaffId = 1;
        // The amount mixes Arabic-Indic digits with a Latin point and has to be read as 12.5. Cell
        // 7, the selling price, has no digit before its point and has to be read as 0.75.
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
        // Nothing to merge counts as success with both counts at zero, so a caller cannot take ok
        // to mean that something was written.
        QVERIFY(r.ok);
        QCOMPARE(r.inserted + r.updated, 0);
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included after it, or the class would lack its meta-object code when linking.
QTEST_MAIN(TestCatalogueExchange)
#include "test_catalogueexchange.moc"
