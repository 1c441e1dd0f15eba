// The product list search: its conditions, its sorts and its totals, on a small catalogue.
#include <QTest>

#include "QueryPlan.h"
#include "CatalogueFixture.h"
#include "catalogue/ProductSearch.h"

using namespace tirvex;
using namespace tirvex::test;

// Checks the product search end to end: a SearchCriteria goes into searchProducts, the rows come
// back in a ProductList, and totalsOf sums that list. Before every data row, init builds a fresh
// database of six products, and the expected lists and sums follow from their names, barcodes,
// stocks and nulls. The helpers search and names turn a criteria into an ordered list of names, so
// one comparison covers both which rows match and their order. Other tests call compareAsStored,
// plainText and leadingNumber directly, without a search. The metatype declaration lets
// SearchCriteria travel as a column of test data.
Q_DECLARE_METATYPE(tirvex::SearchCriteria)

class TestProductSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Ids set by init for each data row. The _data slots run before init, so they cannot read
    // these and put a nonzero 1 in their criteria instead, which conditionsAndSorts swaps for acme
    // or printers.
    qint64 printers = 0, cables = 0, later = 0;
    qint64 acme = 0, zenith = 0;

    // Keeps the row order, so a comparison with a QStringList fails on a wrong sort as well as on
    // a wrong row.
    static QStringList names(const ProductList& rows) {
        QStringList list;
        for (size_t i = 0; i < rows.size(); ++i) list << rows.cell(i, ProductList::Name);
        return list;
    }
    static ProductList search(const SearchCriteria& criteria) {
        ProductList rows;
        searchProducts(db(), criteria, rows);
        return rows;
    }

private slots:
    // Runs before every test and every data row, so changes a test makes to the products do not
    // reach the next one.
    void init() {
        folder = std::make_unique<TestFolder>();
        // Group ids in the order made; names sort the other way round.
        printers = addGroup(QStringLiteral("Printers"));
        cables = addGroup(QStringLiteral("Cables"));
        later = addGroup(QStringLiteral("Accessories"));
        acme = addSupplier(QStringLiteral("Acme"));
        zenith = addSupplier(QStringLiteral("Zenith"));
        // The values are name, group, supplier, stock, buying price, selling price and barcode.
        // Barcode 12001 here, 1250 and 12 begin with 12, while 9120 has it further in.
        addItem({QStringLiteral("ab laser"), printers, acme, 3.0, 10.0, 15.0, QStringLiteral("12001")});
        addItem({QStringLiteral("Ab inkjet"), printers, zenith, 2.0, 4.5, 6.0, QStringLiteral("9120")});
        addItem({QStringLiteral("cable usb"), cables, acme, -2.0, 1.0, 2.5, QStringLiteral("1250")});
        addItem({QStringLiteral(" ab spaced"), cables, zenith, 0.0, 7.0, 9.0, QStringLiteral("77")});
        addItem({QStringLiteral("a_b odd"), later, acme, 1.0, QVariant(), 3.0, QStringLiteral("12")});
        addItem({QStringLiteral("zz service"), later, 0, 1.5, 2.0, 4.0, QVariant()});
        // A service item is listed like any other product.
        db().exec(QStringLiteral("UPDATE Products SET schk = 1 WHERE Product = 'zz service'"));
    }
    void cleanup() { folder.reset(); }

    void conditionsAndSorts_data() {
        QTest::addColumn<SearchCriteria>("criteria");
        QTest::addColumn<QStringList>("expected");
        // Sets the field and the text; supplier, group, stock limit and sort stay at their
        // defaults, which add no further condition and sort by name.
        auto c = [](SearchField f, const QString& text) {
            SearchCriteria s;
            s.field = f;
            s.text = text;
            return s;
        };
        // The order ignores letter case: a_b odd stands before Ab inkjet because an underscore
        // sorts before a lower-case b, while a plain byte order would put the capital A first.
        QTest::newRow("reset inputs list everything by name")
            << c(SearchField::Name, QString())
            << QStringList{" ab spaced", "a_b odd", "Ab inkjet", "ab laser", "cable usb", "zz service"};
        QTest::newRow("name prefix ignores letter case")
            << c(SearchField::Name, "ab") << QStringList{"Ab inkjet", "ab laser"};
        QTest::newRow("leading blank is not trimmed") << c(SearchField::Name, " ab") << QStringList{" ab spaced"};
        QTest::newRow("underscore keeps its pattern meaning")
            << c(SearchField::Name, "a_b") << QStringList{"a_b odd"};
        QTest::newRow("percent keeps its pattern meaning")
            << c(SearchField::Name, "%usb") << QStringList{"cable usb"};
        // Ab inkjet, barcode 9120, has 12 in the middle and must stay out.
        QTest::newRow("barcode prefix, not contained")
            << c(SearchField::Barcode, "12") << QStringList{"a_b odd", "ab laser", "cable usb"};
        QTest::newRow("no match") << c(SearchField::Name, "qq") << QStringList{};

        SearchCriteria supplier = c(SearchField::Name, QString());
        supplier.supplierId = 1;  // replaced in the test body by Acme's id
        QTest::newRow("supplier") << supplier << QStringList{"a_b odd", "ab laser", "cable usb"};

        SearchCriteria group = c(SearchField::Name, "ab");
        group.groupId = 1;  // Printers
        QTest::newRow("text and group") << group << QStringList{"Ab inkjet", "ab laser"};

        // The limit is inclusive: stocks -2, 0 and 1 pass, and the service item at 1.5 does not.
        SearchCriteria limit = c(SearchField::Name, QString());
        limit.stockLimit = 1;
        QTest::newRow("stock at or under 1 with negatives")
            << limit << QStringList{" ab spaced", "a_b odd", "cable usb"};
        SearchCriteria negative = c(SearchField::Name, QString());
        negative.stockLimit = -1;
        QTest::newRow("negative limit") << negative << QStringList{"cable usb"};

        // The limit of 2 drops ab laser with its 3. The rest follow the order in which init made
        // the groups, Printers, Cables, Accessories, which is the reverse of their names.
        SearchCriteria byGroup = c(SearchField::Name, QString());
        byGroup.sort = SearchSort::Group;
        byGroup.stockLimit = 2;
        // Within a group the rows keep the name order.
        QTest::newRow("sort by group id, not group name")
            << byGroup << QStringList{"Ab inkjet", " ab spaced", "cable usb", "a_b odd", "zz service"};

        SearchCriteria byStock = c(SearchField::Name, QString());
        byStock.sort = SearchSort::Stock;
        QTest::newRow("sort by stock")
            << byStock << QStringList{"cable usb", " ab spaced", "a_b odd", "zz service", "Ab inkjet", "ab laser"};

        // The prefix a matches three names: the supplier drops Ab inkjet, the group drops a_b odd,
        // and ab laser stays because its stock of 3 equals the limit.
        SearchCriteria all4 = c(SearchField::Name, "a");
        all4.supplierId = 1;
        all4.groupId = 1;
        all4.stockLimit = 3;
        all4.sort = SearchSort::Group;
        QTest::newRow("all four conditions") << all4 << QStringList{"ab laser"};
    }
    void conditionsAndSorts() {
        QFETCH(SearchCriteria, criteria);
        QFETCH(QStringList, expected);
        // The rows name the first supplier and group by their position; map them to the real ids.
        if (criteria.supplierId) criteria.supplierId = acme;
        // Zero means no group condition and has to stay zero, or the rows without a group would
        // search Printers alone.
        if (criteria.groupId) criteria.groupId = printers;
        const ProductList rows = search(criteria);
        QCOMPARE(names(rows), expected);
        // The names alone would not show an id or a cell taken from another row, so each listed id
        // is looked up in the table.
        for (size_t i = 0; i < rows.size(); ++i) {
            // Each row carries its own id and values.
            QCOMPARE(db().scalar(QStringLiteral("SELECT Product FROM Products WHERE id = ?"), {rows.id(i)}).toString(),
                     rows.cell(i, ProductList::Name));
        }
    }

    void emptyValuesSortFirst() {
        // Group 0 is replaced by NULL below, so one product is null in both sorted columns and
        // must lead both lists, even ahead of the stock of -2. It also raises the count from six
        // to seven.
        const qint64 none = addItem({QStringLiteral("no stock"), 0, 0, QVariant(), 1.0, 1.0, QStringLiteral("n")});
        db().exec(QStringLiteral("UPDATE Products SET Group_id = NULL WHERE id = ?"), {none});
        for (SearchSort sort : {SearchSort::Stock, SearchSort::Group}) {
            SearchCriteria c;
            c.sort = sort;
            const ProductList rows = search(c);
            QCOMPARE(rows.size(), size_t(7));
            QCOMPARE(rows.id(0), none);
            QCOMPARE(rows.cell(0, ProductList::Available), QString());
        }
    }

    // The list keeps each value in its stored kind: the cell text, the value and what the totals
    // count must be what the column holds.
    void listedValuesAsStored_data() {
        QTest::addColumn<QString>("stored");  // SQL for the hall stock of "cable usb"
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("amount");
        // The column's real affinity stores a whole number as a real.
        QTest::newRow("whole number") << "4" << "4" << int(QMetaType::Double) << 4.0;
        QTest::newRow("real") << "2.5" << "2.5" << int(QMetaType::Double) << 2.5;
        QTest::newRow("negative real") << "-0.1" << "-0.1" << int(QMetaType::Double) << -0.1;
        QTest::newRow("text") << "'3kg'" << "3kg" << int(QMetaType::QString) << 3.0;
        QTest::newRow("Arabic text") << "'كمية ٣'" << "كمية ٣" << int(QMetaType::QString) << 0.0;
        QTest::newRow("empty text") << "''" << "" << int(QMetaType::QString) << 0.0;
        // The bytes 31 and 32 are the characters 1 and 2, so the blob shows and counts as 12 while
        // its value stays a byte array.
        QTest::newRow("blob") << "X'3132'" << "12" << int(QMetaType::QByteArray) << 12.0;
        QTest::newRow("empty blob") << "X''" << "" << int(QMetaType::QByteArray) << 0.0;
        QTest::newRow("null") << "NULL" << "" << int(QMetaType::UnknownType) << 0.0;
    }
    void listedValuesAsStored() {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(double, amount);
        // The value is SQL source and goes in with arg: bound as a parameter, NULL or X'3132'
        // would be stored as those letters.
        db().execScript(QStringLiteral("UPDATE Products SET Available = %1 WHERE Product = 'cable usb'").arg(stored));
        SearchCriteria c;
        c.text = QStringLiteral("cable");
        const ProductList rows = search(c);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.cell(0, ProductList::Available), text);
        QCOMPARE(rows.value(0, ProductList::Available).metaType().id(), type);
        QCOMPARE(rows.amount(0, ProductList::Available), amount);
        // The neighbouring cells are untouched by a text of any length.
        QCOMPARE(rows.cell(0, ProductList::Name), QStringLiteral("cable usb"));
        QCOMPARE(rows.cell(0, ProductList::Selling), QStringLiteral("2.5"));
        QCOMPARE(rows.cell(0, ProductList::Barcode), QStringLiteral("1250"));
        QCOMPARE(rows.value(0, ProductList::GroupId), QVariant(cables));
    }

    // The group and stock sorts against the engine's own ORDER BY, over values of every kind and
    // ties that must keep the name order.
    void sortsMatchTheEngine_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("column");
        QTest::newRow("stock") << int(SearchSort::Stock) << "Available";
        QTest::newRow("group") << int(SearchSort::Group) << "Group_id";
    }
    void sortsMatchTheEngine() {
        QFETCH(int, sort);
        QFETCH(QString, column);
        // SQL literals: two nulls, two 'b', and 2 beside 2.0, which are equal in a sort, make
        // ties; 'b' and 'B' differ by letter case.
        const QStringList values = {"NULL", "2", "1.5", "'b'", "'B'", "X'00'", "2.0", "-7", "'b'", "NULL"};
        // Ten more products beside the six of init give 16 rows, so the loop below deals out the
        // ten values and then the first six again.
        for (int i = 0; i < values.size(); ++i)
            addItem({QStringLiteral("kind %1").arg(i), printers, acme, 1.0, 1.0, 1.0, QStringLiteral("k%1").arg(i)});
        Query ids = db().query(QStringLiteral("SELECT id FROM Products ORDER BY id"));
        int i = 0;
        while (ids.next()) {
            db().execScript(QStringLiteral("UPDATE Products SET %1 = %2 WHERE id = %3")
                                .arg(column, values[i % values.size()])
                                .arg(ids.toInt(0)));
            ++i;
        }
        SearchCriteria c;
        c.sort = SearchSort(sort);
        ProductList rows;
        // A list that held other rows before: nothing of them may show.
        searchProducts(db(), SearchCriteria{}, rows);
        searchProducts(db(), c, rows);
        std::vector<qint64> expected;
        // The engine sorts the same stored values, with the name as second key. Ids are compared,
        // so two rows swapped within a tie are noticed.
        Query q = db().query(QStringLiteral("SELECT id FROM Products ORDER BY %1, Product").arg(column));
        while (q.next()) expected.push_back(q.toInt(0));
        std::vector<qint64> listed;
        for (size_t r = 0; r < rows.size(); ++r) listed.push_back(rows.id(r));
        QCOMPARE(listed, expected);
    }

    // One list is filled twice, with six rows and then with one, so leftovers of the first search
    // would show in the names, the null barcode cell or the total, which would be 61 for all six.
    void reusedListHoldsOnlyTheNewRows() {
        ProductList rows;
        searchProducts(db(), SearchCriteria{}, rows);
        QCOMPARE(rows.size(), size_t(6));
        SearchCriteria c;
        c.text = QStringLiteral("zz");
        searchProducts(db(), c, rows);
        QCOMPARE(names(rows), QStringList{QStringLiteral("zz service")});
        QCOMPARE(rows.cell(0, ProductList::Barcode), QString());
        QCOMPARE(plainNumberText(totalsOf(rows).selling), QStringLiteral("6"));
    }

    // A scanned or typed barcode, and a name prefix, are found through an index, never by reading
    // every product.
    void prefixSearchesUseAnIndex_data() {
        QTest::addColumn<SearchCriteria>("criteria");
        QTest::addColumn<QString>("index");
        SearchCriteria one;
        one.field = SearchField::Barcode;
        one.text = QStringLiteral("6200000012345");
        QTest::newRow("one barcode") << one << "ix_Products_BarCode";
        // Sorting by stock must not draw the planner to an index that serves the order in place of
        // the one that finds the barcode.
        SearchCriteria sorted = one;
        sorted.sort = SearchSort::Stock;
        QTest::newRow("one barcode, stock order") << sorted << "ix_Products_BarCode";
        SearchCriteria withLimit = one;
        withLimit.stockLimit = 5;
        QTest::newRow("barcode under a stock limit") << withLimit << "ix_Products_BarCode";
        SearchCriteria name;
        name.text = QStringLiteral("طابعة");
        QTest::newRow("name prefix") << name << "ix_Products_List";
    }
    void prefixSearchesUseAnIndex() {
        QFETCH(SearchCriteria, criteria);
        QFETCH(QString, index);
        std::vector<QVariant> values;
        const QString sql = searchStatement(criteria, &values);
        const QStringList steps = queryPlan(sql, values);
        // SQLite's plan begins a step with SCAN when it walks a whole table or index, and with
        // SEARCH when it goes to a part of one. The steps are printed when the check fails.
        QVERIFY2(std::none_of(steps.begin(), steps.end(), [](const QString& s) { return s.startsWith(u"SCAN"); }),
                 qPrintable(steps.join(u'\n')));
        QVERIFY2(steps.join(u' ').contains(index), qPrintable(steps.join(u'\n')));
    }

    void storedOrder_data() {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("null before number") << QVariant() << QVariant(-5.0) << -1;
        QTest::newRow("numbers by value") << QVariant(2.5) << QVariant(qint64(2)) << 1;
        QTest::newRow("equal numbers") << QVariant(qint64(3)) << QVariant(3.0) << 0;
        // The kind decides before the value, so even 1e9 comes before the text 1.
        QTest::newRow("number before text") << QVariant(1e9) << QVariant(QStringLiteral("1")) << -1;
        // B is byte 66 and a is byte 97, so the capital comes first, unlike in the name order.
        QTest::newRow("texts by bytes") << QVariant(QStringLiteral("B")) << QVariant(QStringLiteral("a")) << -1;
    }
    void storedOrder() {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, order);
        QCOMPARE(compareAsStored(a, b), order);
        // Swapping the arguments must negate the result, which sorting relies on; 0 stays 0.
        QCOMPARE(compareAsStored(b, a), -order);
    }

    void totals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("buying");
        QTest::addColumn<QString>("selling");
        // 3 at 10/15 and 2 at 4.5/6.
        QTest::newRow("two printers") << "ab" << "5" << "39" << "57";
        // -2 at 1/2.5 lowers the totals.
        QTest::newRow("negative stock") << "cable" << "-2" << "-2" << "-5";
        // A null buying price adds nothing to the buying total.
        QTest::newRow("null buying price") << "a_b" << "1" << "0" << "3";
        QTest::newRow("fractional stock") << "zz" << "1.5" << "3" << "6";
        // Quantity 3 + 2 - 2 + 0 + 1 + 1.5 is 5.5, buying 39 - 2 + 0 + 0 + 3 is 40, and selling 57
        // - 5 + 0 + 3 + 6 is 61.
        QTest::newRow("everything") << "" << "5.5" << "40" << "61";
    }
    void totals() {
        QFETCH(QString, text);
        QFETCH(QString, quantity);
        QFETCH(QString, buying);
        QFETCH(QString, selling);
        SearchCriteria c;
        c.text = text;
        const SearchTotals t = totalsOf(search(c));
        QCOMPARE(plainNumberText(t.quantity), quantity);
        QCOMPARE(plainNumberText(t.buying), buying);
        QCOMPARE(plainNumberText(t.selling), selling);
    }

    void totalsDoNotDrift() {
        // Ten thousand lines of 0.1 at 0.1: doubles would drift, the fixed-point sum does not.
        Transaction tx(db());
        // The sums are 10,000 times 0.1, 0.01 and 0.07, which are 1000, 100 and 700.
        for (int i = 0; i < 10000; ++i)
            addItem({QStringLiteral("drift %1").arg(i), cables, 0, 0.1, 0.1, 0.7, QStringLiteral("d%1").arg(i)});
        tx.commit();
        SearchCriteria c;
        c.text = QStringLiteral("drift");
        const SearchTotals t = totalsOf(search(c));
        QCOMPARE(plainNumberText(t.quantity), QStringLiteral("1000"));
        QCOMPARE(plainNumberText(t.buying), QStringLiteral("100"));
        QCOMPARE(plainNumberText(t.selling), QStringLiteral("700"));
    }

    void cellTexts_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << QVariant(3.0) << "3";
        QTest::newRow("decimals as stored") << QVariant(12.5) << "12.5";
        QTest::newRow("no grouping") << QVariant(1234567.25) << "1234567.25";
        QTest::newRow("negative") << QVariant(-2.0) << "-2";
        // In doubles 0.1 + 0.2 is 0.30000000000000004; fifteen significant digits bring it back to
        // 0.3.
        QTest::newRow("fifteen digits") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("text") << QVariant(QStringLiteral("0012")) << "0012";
    }
    void cellTexts() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(plainText(value), text);
    }

    void stockLimitText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::newRow("one") << "1" << 1.0;
        QTest::newRow("decimal") << "2.5" << 2.5;
        QTest::newRow("letters first") << "abc" << 0.0;
        QTest::newRow("digits then letters") << "3kg" << 3.0;
        QTest::newRow("negative") << "-2" << -2.0;
        // A comma ends the number, so 1,5 reads as 1 and not as 1.5.
        QTest::newRow("stops at a comma") << "1,5" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void stockLimitText() {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QCOMPARE(leadingNumber(text), limit);
    }

    void valuesAreBoundNotPasted() {
        SearchCriteria c;
        // Pasted between quotes, the first apostrophe would end the text and the rest would be
        // read as SQL. Bound, it is a prefix that no name or barcode has.
        c.text = QStringLiteral("x' OR '1'='1");
        QVERIFY(search(c).empty());
        c.field = SearchField::Barcode;
        QVERIFY(search(c).empty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Products")), 6);
    }
};

QTEST_MAIN(TestProductSearch)
#include "test_product_search.moc"
