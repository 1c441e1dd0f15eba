// The product numbering register, the barcode proposals and the add, change and delete of a
// product, driven without the form.
#include <QTest>

#include "CatalogueFixture.h"
#include "catalogue/ProductStore.h"

using namespace tirvex;
using namespace tirvex::test;

// Runs ProductStore on a real database with one group, passing ProductInput values where the form
// would. A product number comes from the count of rows in ProNo, which an add raises by one and
// which a change or a delete of a product leaves alone. A refused add or change leaves the stored
// rows as they were, and a failed add is rolled back. The tests act through the store and then
// mostly read Products and ProNo with plain SQL, so the store is not checked by its own answers
// alone.
class TestProductStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    qint64 group = 0;

    // A new store for every call, so nothing kept in a member of one store can carry a count over
    // to the next.
    ProductStore store() { return ProductStore(db()); }
    // Gives an input that can be saved as it stands; tests spoil one part of it. It reads group,
    // so it works after init has run.
    ProductInput input(const QString& name, const QString& barcode) {
        ProductInput in;
        in.name = name;
        in.barcode = barcode;
        in.groupId = group;
        // Month and day have one digit, so the zeros in 2026-03-09 and 20260309 show that both
        // stored forms are padded.
        in.expDate = QDate(2026, 3, 9);
        return in;
    }
    // Fills the register with rows that stand for no product, as old deletes leave them.
    void fillRegister(int rows) {
        // One transaction for all the inserts; a commit per row would make the 10,000-row cases
        // slow.
        Transaction tx(db());
        Query q = db().query(QStringLiteral("INSERT INTO ProNo (Inv_id, Inv_No) VALUES (?, ?)"));
        // The ids -1, -2 and so on stay clear of the positive ids of real products. Row i gets the
        // number that a register of i rows gives, so the first is 0001.
        for (int i = 0; i < rows; ++i) q.bindAll({-1 - i, ProductStore::productNumberFor(i)}).exec();
        tx.commit();
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        group = addGroup(QStringLiteral("طابعات"));
    }
    void cleanup() { folder.reset(); }

    // Both numbers are the count plus one, cut to their last digits and padded with zeros: four
    // digits for the product number, seven for the proposal. 9999 rows give 10000, so the first
    // reads 0000 and the second 0010000.
    void numbersFromTheRegisterCount_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("productNumber");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("empty register") << qint64(0) << "0001" << "0000001";
        QTest::newRow("41 rows") << qint64(41) << "0042" << "0000042";
        QTest::newRow("9998 rows") << qint64(9998) << "9999" << "0009999";
        QTest::newRow("9999 rows wraps") << qint64(9999) << "0000" << "0010000";
        QTest::newRow("10000 rows wraps again") << qint64(10000) << "0001" << "0010001";
        QTest::newRow("9999999 rows") << qint64(9999999) << "0000" << "0000000";
    }
    // The static functions take the count as an argument, so ten million rows need not exist.
    void numbersFromTheRegisterCount() {
        QFETCH(qint64, count);
        QFETCH(QString, productNumber);
        QFETCH(QString, proposal);
        QCOMPARE(ProductStore::productNumberFor(count), productNumber);
        QCOMPARE(ProductStore::proposalFor(count), proposal);
    }

    // The parts are joined with no padding and no separator: supplier 3, group 12 and number 0042
    // give 3120042. No supplier is written as 0.
    void composedBarcodes_data() {
        QTest::addColumn<qint64>("supplier");
        QTest::addColumn<qint64>("group");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("supplier 3 group 12") << qint64(3) << qint64(12) << "0042" << "3120042";
        QTest::newRow("no supplier group 5") << qint64(0) << qint64(5) << "0001" << "050001";
        QTest::newRow("supplier 14 group 2") << qint64(14) << qint64(2) << "0007" << "1420007";
        QTest::newRow("supplier 1 group 23") << qint64(1) << qint64(23) << "0001" << "1230001";
        // 1 with 23 and 12 with 3 give the same text, so a composed barcode does not prove which
        // supplier and group it came from.
        QTest::newRow("supplier 12 group 3 begins alike") << qint64(12) << qint64(3) << "0001" << "1230001";
    }
    void composedBarcodes() {
        QFETCH(qint64, supplier);
        QFETCH(qint64, group);
        QFETCH(QString, number);
        QFETCH(QString, barcode);
        QCOMPARE(ProductStore::composedBarcode(supplier, group, number), barcode);
    }

    void addingRegistersTheProduct() {
        const SaveResult r = store().addProduct(input(QStringLiteral("Mouse"), QStringLiteral("0000001")));
        QCOMPARE(r.outcome, SaveOutcome::Saved);
        QCOMPARE(r.productNumber, QStringLiteral("0001"));
        QCOMPARE(r.id, count(QStringLiteral("SELECT id FROM Products WHERE Product = 'Mouse'")));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM ProNo WHERE Inv_id = ?"), {r.id}).toString(),
                 QStringLiteral("0001"));
        QCOMPARE(store().registeredNumber(r.id), std::optional<QString>(QStringLiteral("0001")));
        // The date is stored twice, as ISO text and as bare digits; one joined text checks both
        // columns.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ExpDate || '/' || ExpDateNo FROM Products WHERE id = ?"), {r.id})
                     .toString(),
                 QStringLiteral("2026-03-09/20260309"));
    }

    void registerWrapsAfterTenThousand_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("number");
        QTest::newRow("9999 rows") << 9999 << "0000";
        QTest::newRow("10000 rows") << 10000 << "0001";
    }
    void registerWrapsAfterTenThousand() {
        QFETCH(int, rows);
        QFETCH(QString, number);
        fillRegister(rows);
        const SaveResult r = store().addProduct(input(QStringLiteral("Cable"), QStringLiteral("x")));
        QCOMPARE(r.productNumber, number);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ProNo")), qint64(rows + 1));
    }

    // The next number must be what counting the register gives, in every state the register
    // reaches: saved products, products deleted since, a compacted file, the wrap at 10,000.
    void numberingFollowsTheRegisterCount_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("savedThenDeleted");
        QTest::addColumn<bool>("compacted");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("empty register") << 0 << 0 << false << "0001" << "0000001";
        QTest::newRow("41 rows") << 41 << 0 << false << "0042" << "0000042";
        // 30 filled rows and 11 products added and deleted leave 41 register rows, so the next
        // number is 0042 as if no product had gone.
        QTest::newRow("products deleted since") << 30 << 11 << false << "0042" << "0000042";
        QTest::newRow("compacted after deletes") << 30 << 11 << true << "0042" << "0000042";
        QTest::newRow("9998 rows") << 9998 << 0 << false << "9999" << "0009999";
        QTest::newRow("9999 rows wraps to 0000") << 9990 << 9 << false << "0000" << "0010000";
        QTest::newRow("10000 rows starts again") << 10000 << 0 << true << "0001" << "0010001";
        QTest::newRow("10001 rows") << 10001 << 0 << false << "0002" << "0010002";
    }
    void numberingFollowsTheRegisterCount() {
        QFETCH(int, rows);
        QFETCH(int, savedThenDeleted);
        QFETCH(bool, compacted);
        QFETCH(QString, number);
        QFETCH(QString, proposal);
        fillRegister(rows);
        for (int i = 0; i < savedThenDeleted; ++i) {
            const SaveResult r = store().addProduct(input(QStringLiteral("gone %1").arg(i), QStringLiteral("g%1").arg(i)));
            store().deleteProduct(r.id);
        }
        // A compacted file numbers the register's rows afresh.
        if (compacted) db().execScript(QStringLiteral("VACUUM"));
        const qint64 counted = count(QStringLiteral("SELECT COUNT(*) FROM ProNo"));
        QCOMPARE(store().registerCount(), counted);
        QCOMPARE(store().nextProductNumber(), number);
        QCOMPARE(store().sevenDigitProposal(), proposal);

        const SaveResult saved = store().addProduct(input(QStringLiteral("Mouse"), QStringLiteral("m1")));
        QCOMPARE(saved.productNumber, number);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM ProNo WHERE Inv_id = ?"), {saved.id}).toString(), number);
        QCOMPARE(store().registerCount(), counted + 1);
        // With 41 rows the product took 0042, and the 42 rows now there must lead to 0043.
        QCOMPARE(store().nextProductNumber(), ProductStore::productNumberFor(counted + 1));
    }

    // With every row gone the count is 0, so numbering starts over; a number taken from the
    // highest key ever used would go on at 0026.
    void registerEmptiedWholeStartsAtOne() {
        fillRegister(25);
        db().exec(QStringLiteral("DELETE FROM ProNo"));
        QCOMPARE(store().nextProductNumber(), QStringLiteral("0001"));
        QCOMPARE(store().addProduct(input(QStringLiteral("Mouse"), QStringLiteral("m1"))).productNumber,
                 QStringLiteral("0001"));
    }

    void deleteKeepsTheRegisterRow() {
        const SaveResult first = store().addProduct(input(QStringLiteral("A"), QStringLiteral("1")));
        store().deleteProduct(first.id);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products WHERE id = ?"), {first.id}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ProNo WHERE Inv_id = ?"), {first.id}), 1);
        const SaveResult second = store().addProduct(input(QStringLiteral("B"), QStringLiteral("2")));
        QCOMPARE(second.productNumber, QStringLiteral("0002"));
        // The first id is not handed out again although its product is gone; its ProNo row is
        // still there, and a reused id would give one product two register rows.
        QVERIFY(second.id > first.id);
    }

    void refusalsOnAdd_data() {
        QTest::addColumn<QString>("existingName");
        QTest::addColumn<QString>("existingBarcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("outcome");
        const int nameTaken = int(SaveOutcome::NameTaken), barcodeTaken = int(SaveOutcome::BarcodeTaken),
                  saved = int(SaveOutcome::Saved);
        QTest::newRow("same name") << "Mouse" << "1" << "Mouse" << "2" << nameTaken;
        QTest::newRow("name in other case") << "Mouse" << "1" << "MOUSE" << "2" << nameTaken;
        QTest::newRow("name with trailing blank is another name") << "Mouse" << "1" << "Mouse " << "2" << saved;
        QTest::newRow("same barcode") << "Mouse" << "123" << "Keyboard" << "123" << barcodeTaken;
        QTest::newRow("barcode in other case") << "Mouse" << "ab1" << "Keyboard" << "AB1" << barcodeTaken;
        // An empty barcode is a value like any other, so a second product with none is refused.
        QTest::newRow("empty barcode twice") << "Mouse" << "" << "Keyboard" << "" << barcodeTaken;
        // Both the name and the barcode clash here, and the name is the one reported.
        QTest::newRow("name checked before barcode") << "Mouse" << "1" << "mouse" << "1" << nameTaken;
        QTest::newRow("apostrophes") << "Dell's" << "a'1" << "Dell''s" << "a''1" << saved;
        QTest::newRow("Arabic name taken") << "طابعة ليزر" << "9" << "طابعة ليزر" << "8" << nameTaken;
    }
    void refusalsOnAdd() {
        QFETCH(QString, existingName);
        QFETCH(QString, existingBarcode);
        QFETCH(QString, name);
        QFETCH(QString, barcode);
        QFETCH(int, outcome);
        QCOMPARE(store().addProduct(input(existingName, existingBarcode)).outcome, SaveOutcome::Saved);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM ProNo"));
        const SaveResult r = store().addProduct(input(name, barcode));
        QCOMPARE(int(r.outcome), outcome);
        const bool saved = r.outcome == SaveOutcome::Saved;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products")), saved ? 2 : 1);
        // A refusal must not use up a number, so the register grows with a saved product alone.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ProNo")), before + (saved ? 1 : 0));
        if (saved) {
            // Stored and found again exactly as typed.
            QCOMPARE(db().scalar(QStringLiteral("SELECT BarCode FROM Products WHERE id = ?"), {r.id}).toString(), barcode);
            QVERIFY(store().nameTaken(name));
            QVERIFY(store().barcodeTaken(barcode));
        }
    }

    // QString() is a null string. Stored as NULL it would match no equality test in SQL, so a
    // second empty barcode could not be found as taken.
    void emptyBarcodeIsStoredAsText() {
        const SaveResult r = store().addProduct(input(QStringLiteral("Service"), QString()));
        QCOMPARE(r.outcome, SaveOutcome::Saved);
        QCOMPARE(db().scalar(QStringLiteral("SELECT typeof(BarCode) FROM Products WHERE id = ?"), {r.id}).toString(),
                 QStringLiteral("text"));
    }

    void missingNameOrGroupWritesNothing() {
        ProductInput noName = input(QString(), QStringLiteral("1"));
        QCOMPARE(store().addProduct(noName).outcome, SaveOutcome::NameMissing);
        ProductInput noGroup = input(QStringLiteral("X"), QStringLiteral("1"));
        noGroup.groupId = 0;
        QCOMPARE(store().addProduct(noGroup).outcome, SaveOutcome::GroupMissing);
        // Blanks count as a name, since nothing trims them, so this is the one product in the
        // table at the end.
        ProductInput blanks = input(QStringLiteral("   "), QStringLiteral("2"));
        QCOMPARE(store().addProduct(blanks).outcome, SaveOutcome::Saved);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products")), 1);
    }

    void changeRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("outcome");
        // A product's own barcode must not count as taken by another.
        QTest::newRow("unchanged barcode") << "Mouse" << "111" << int(SaveOutcome::Saved);
        QTest::newRow("other product's barcode") << "Mouse" << "222" << int(SaveOutcome::BarcodeTaken);
        // Unlike an add, a change does not refuse a name that another product has.
        QTest::newRow("other product's name") << "Keyboard" << "111" << int(SaveOutcome::Saved);
        QTest::newRow("new barcode") << "Mouse" << "333" << int(SaveOutcome::Saved);
    }
    void changeRules() {
        QFETCH(QString, name);
        QFETCH(QString, barcode);
        QFETCH(int, outcome);
        const SaveResult mouse = store().addProduct(input(QStringLiteral("Mouse"), QStringLiteral("111")));
        store().addProduct(input(QStringLiteral("Keyboard"), QStringLiteral("222")));
        ProductInput change = input(name, barcode);
        change.available = 7;
        // The flag lands in the column ExpChk, which the 1 read back below shows.
        change.vatOnTop = true;
        const SaveResult r = store().changeProduct(mouse.id, change);
        QCOMPARE(int(r.outcome), outcome);
        Query q = db().query(QStringLiteral("SELECT Product, BarCode, Available, ExpChk FROM Products WHERE id = ?"));
        // Parameters are counted from 1, the result columns below from 0.
        q.bind(1, mouse.id);
        QVERIFY(q.next());
        if (r.outcome == SaveOutcome::Saved) {
            QCOMPARE(q.toText(0), name);
            QCOMPARE(q.toText(1), barcode);
            QCOMPARE(q.toDouble(2), 7.0);
            QCOMPARE(q.toInt(3), 1);
        } else {
            QCOMPARE(q.toText(0), QStringLiteral("Mouse"));
            QCOMPARE(q.toText(1), QStringLiteral("111"));
        }
        // A change never registers a number.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ProNo")), 2);
    }

    void failedRegisterLeavesNoProduct() {
        // The register cannot be written: the product must not stay without its number.
        db().exec(QStringLiteral("CREATE TRIGGER no_register BEFORE INSERT ON ProNo BEGIN "
                                 "SELECT RAISE(ABORT, 'register locked'); END"));
        // The trigger makes the ProNo insert fail inside addProduct. The error has to reach the
        // caller, and the product has to be rolled back with it.
        QVERIFY_THROWS_EXCEPTION(DbError, store().addProduct(input(QStringLiteral("Mouse"), QStringLiteral("1"))));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products")), 0);
        QVERIFY(!db().inTransaction());
    }

    void listsForTheForm() {
        addGroup(QStringLiteral("Other"));
        // The list leaves out the group named Other, and the match is by exact case, so other
        // stays in.
        const qint64 lower = addGroup(QStringLiteral("other"));
        const qint64 alpha = addGroup(QStringLiteral("Alpha"));
        std::vector<ListEntry> groups = store().groups();
        QStringList names;
        for (const ListEntry& g : groups) names << g.text;
        QVERIFY(!names.contains(QStringLiteral("Other")));
        QVERIFY(names.contains(QStringLiteral("other")));
        QCOMPARE(names.first(), QStringLiteral("Alpha"));
        QCOMPARE(groups.front().id, alpha);
        QVERIFY(std::any_of(groups.begin(), groups.end(), [&](const ListEntry& g) { return g.id == lower; }));

        // The first supplier made comes second in the alphabet, so the expected order differs from
        // a sort by name.
        const qint64 b = addSupplier(QStringLiteral("ب مورد"));
        const qint64 a = addSupplier(QStringLiteral("أ مورد"));
        std::vector<ListEntry> suppliers = store().suppliers();
        QCOMPARE(suppliers.size(), size_t(2));
        QCOMPARE(suppliers[0].id, b);  // the table's own order, not by name
        QCOMPARE(suppliers[1].id, a);
    }
};

// Each test gets its own database from init, so the tests can run alone or in another order.
QTEST_MAIN(TestProductStore)
#include "test_product_store.moc"
