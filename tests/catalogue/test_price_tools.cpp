// The product form's price tools worked from the list: typing into the price cells, raising the
// listed selling prices, averaging the listed buying prices over the purchase lines; then looking
// at Products, Components_RPT, the grid and the messages.
#include <QTest>

#include "CatalogueFixture.h"
#include "catalogue/PriceTools.h"
#include "core/Amount.h"
#include "core/Rights.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The success messages of the two tools. The tests compare the full list of shown texts with one
// of them, so an additional message also fails.
const QString kRaised = QStringLiteral("تم حفظ التعديلات بالجدول");
const QString kAveraged = QStringLiteral("تم تعديل أسعار الشراء للمتوسط");

// One purchase line. The fields are variants so that a test can store a NULL, and the total is
// given separately because the averaging works from it and not from amount times price.
struct Line {
    QVariant amount, price, total;
};
}  // namespace

// Lets the lists serve as a test data column. It must stand at global scope, after the anonymous
// namespace has been closed.
Q_DECLARE_METATYPE(QList<Line>)

class TestPriceTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Taken from platform in init for shorter access. This class does not own it, so it is of use
    // only until cleanup resets platform.
    TestPlatform* tp = nullptr;
    ProductsDriver ui;
    qint64 printers = 0, cables = 0;

    void openAndList() {
        ui.open();
        ui.search();
        // A failed check in a helper leaves the helper only; the test that called it goes on.
        QVERIFY(ui.grid()->isEnabled());
        // Drops whatever opening and searching reported, so later checks see the messages of the
        // tool alone.
        tp->clear();
    }
    // Reads the table and not the grid, which can hold typed edits that are not stored. A column
    // name cannot be a bound parameter, so it is put into the text, and the id is bound.
    QVariant stored(const char* column, qint64 id) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Products WHERE id = ?").arg(QLatin1String(column)), {id});
    }
    bool shown(const char* frame) { return ui.w<QWidget>(frame)->isVisible(); }
    // The lines all go under purchase 1, as the tests tell them apart by product only.
    void addLine(qint64 product, const Line& l) {
        db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, TotalSum) "
                                 "VALUES (1, ?, ?, ?, ?)"),
                  {product, l.amount, l.price, l.total});
    }
    // Renders the scratch table as short texts, such as "0:10x1=10" for product 0, price 10,
    // quantity 1 and total 10. Sorting by price gives the rows a fixed order to compare.
    QStringList stagedRows() {
        QStringList rows;
        Query q = db().query(QStringLiteral(
            "SELECT SellComputer_id, Price, Amount, TotalSum FROM Components_RPT ORDER BY Price"));
        while (q.next())
            rows << QStringLiteral("%1:%2x%3=%4")
                        .arg(QString::number(q.toInt(0)), QString::number(q.toDouble(1)),
                             QString::number(q.toDouble(2)), QString::number(q.toDouble(3)));
        return rows;
    }
    // A marker row for product 0. It is still there if a tool left the scratch table alone, and
    // gone once an averaging run has filled it.
    void placeholderInScratch() {
        db().exec(QStringLiteral("INSERT INTO Components_RPT (SellComputer_id, M, Product, Price, Amount, ReAmount, "
                                 "TotalSum) VALUES (0, 1, 'Text', 10, 1, 0, 10)"));
    }
    // Keys as a user types them; "\b" is Backspace, "\r" Enter.
    void typeIntoGrid(const QString& keys) {
        // The keys go to the grid itself, one at a time, because no cell editor is opened.
        for (QChar c : keys) {
            if (c == u'\b')
                QTest::keyClick(ui.grid(), Qt::Key_Backspace);
            else if (c == u'\r')
                QTest::keyClick(ui.grid(), Qt::Key_Return);
            else
                QTest::keyClick(ui.grid(), char(c.unicode()));
        }
    }
    // Needs a loaded list and a closed frame: ownerButton14 toggles the frame, so pressing it
    // while the frame is open would shut it.
    void openRaiseFrame(const QString& amount, bool percent) {
        ui.press("ownerButton14");
        QVERIFY(shown("Frame1"));
        ui.type("Tributetxt", amount);
        ui.tick("TributeChk", percent);
    }

    // Raises the listed selling prices by 10 or averages the listed buying prices; returns the tool's frame.
    const char* useTool(const QString& tool) {
        // Any name other than "raise" runs the averaging. The frame's name is returned so the
        // caller can check whether the frame stayed open after a refusal.
        if (tool == u"raise") {
            openRaiseFrame(QStringLiteral("10"), false);
            ui.press("ownerButton16");
            return "Frame1";
        }
        // The first button opens the frame and the second, inside it, starts the run.
        ui.press("ownerButton15");
        ui.press("ownerButton17");
        return "Frame3";
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed clock, so the date boxes that are set to today can be compared with 9 March
        // 2026.
        tp->clock = QDateTime(QDate(2026, 3, 9), QTime(11, 0));
        session().CurrentStaffId = 1;
        // These links are static and outlive a form, so what one test left in them would otherwise
        // reach the next.
        ProductsFrm::links() = {};
        printers = addGroup(QStringLiteral("Printers"));
        cables = addGroup(QStringLiteral("Cables"));
    }
    // The form is closed before the platform and the folder it works with are taken away.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // The cases for the pure key rule, which needs neither form nor database: a cell text and a
    // key give the new cell text.
    void cellKeyRule_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digit goes to the end") << "120" << "5" << "1205";
        // Three backspaces empty the cell, the fourth has nothing to take, and 35 then starts from
        // an empty text.
        QTest::newRow("four backspaces then 35") << "120" << "\b\b\b\b35" << "35";
        QTest::newRow("backspace on an empty cell") << "" << "\b" << "";
        // A cell of blanks counts as empty and is left as it is, whereas the next case has a digit
        // in front and loses its last character, the blank.
        QTest::newRow("backspace on a blank cell") << "  " << "\b" << "  ";
        QTest::newRow("backspace takes a trailing blank") << "12 " << "\b" << "12";
        QTest::newRow("decimal point") << "10" << ".5" << "10.5";
        QTest::newRow("letters, minus, comma, Enter, Tab refused") << "15" << "a-,\r\t" << "15";
        // QChar::isDigit would accept this digit, so the rule has to compare with 0 to 9 and not
        // ask for any Unicode digit.
        QTest::newRow("Arabic digit refused") << "7" << QStringLiteral("٣") << "7";
    }
    void cellKeyRule() {
        QFETCH(QString, cell);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QString text = cell;
        // Each key is applied to the result of the one before. The "\b" of the test data is
        // translated to the constant the rule knows as Backspace.
        for (QChar c : keys) text = PriceTools::cellAfterKey(text, c == u'\b' ? PriceTools::kBackspace : c);
        QCOMPARE(text, expected);
    }

    // Columns 0 to 4 are name, stock, buying price, selling price and barcode. Only the two price
    // columns accept keys.
    void typingIntoTheGrid_data() {
        QTest::addColumn<int>("column");  // -1: no cell clicked since the search
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("selling 120 and 5") << 3 << "5" << "1205";
        QTest::newRow("selling cleared and retyped") << 3 << "\b\b\b\b35" << "35";
        // 820 loses two digits and becomes 8, then the point and the 5 give 8.5.
        QTest::newRow("buying with a point") << 2 << "\b\b.5" << "8.5";
        QTest::newRow("Enter and letters refused") << 3 << "\rx" << "120";
        QTest::newRow("name column") << 0 << "5\b" << "Mouse";
        QTest::newRow("stock column") << 1 << "5\b" << "4";
        QTest::newRow("barcode column") << 4 << "5\b" << "111";
        // The expected text is not used in this case: no column equals -1, so all five cells are
        // compared with what they held before.
        QTest::newRow("no click after the search") << -1 << "5\b" << "";
    }
    void typingIntoTheGrid() {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, 0, 4.0, 820.0, 120.0, QStringLiteral("111")});
        openAndList();
        const QStringList before = {ui.cell(1, 0), ui.cell(1, 1), ui.cell(1, 2), ui.cell(1, 3), ui.cell(1, 4)};
        if (column >= 0) ui.clickCell(1, column);
        // Taken after the click and before typing, as a letter or digit sent to an item view would
        // normally move the selection to a matching row.
        const QModelIndex current = ui.grid()->currentIndex();
        typeIntoGrid(keys);
        // The cell rule alone acts: no editor opens and the type-ahead search moves nothing.
        QCOMPARE(ui.grid()->currentIndex(), current);
        QVERIFY(!ui.grid()->indexWidget(current));
        for (int c = 0; c < 5; ++c) QCOMPARE(ui.cell(1, c), c == column ? expected : before[c]);
        // Typing stores nothing.
        QCOMPARE(stored("Buying_Value", mouse).toDouble(), 820.0);
        QCOMPARE(stored("Selling_Value", mouse).toDouble(), 120.0);
        QVERIFY(tp->messages.isEmpty());
    }

    void raiseSellingPrices_data() {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("cell");
        QTest::newRow("120 plus 10") << QVariant(120.0) << "10" << false << 130.0 << "130";
        QTest::newRow("120 plus 10%") << QVariant(120.0) << "10" << true << 132.0 << "132";
        // The result keeps its third decimal; it is not rounded to two places.
        QTest::newRow("99 plus 0.5%") << QVariant(99.0) << "0.5" << true << 99.495 << "99.495";
        // A missing price counts as zero, so a fixed amount becomes the price, while a percentage
        // of it stays zero in the next case.
        QTest::newRow("null price plus 7") << QVariant() << "7" << false << 7.0 << "7";
        QTest::newRow("null price plus 7%") << QVariant() << "7" << true << 0.0 << "0";
        // An empty amount counts as zero: the run still takes place and reports success, but the
        // price does not move.
        QTest::newRow("empty amount keeps the price") << QVariant(120.0) << "" << false << 120.0 << "120";
    }
    void raiseSellingPrices() {
        QFETCH(QVariant, price);
        QFETCH(QString, amount);
        QFETCH(bool, percent);
        QFETCH(double, expected);
        QFETCH(QString, cell);
        const qint64 item = addItem({QStringLiteral("Item"), printers, 0, 1.0, 50.0, price, QStringLiteral("1")});
        openAndList();
        openRaiseFrame(amount, percent);
        ui.press("ownerButton16");
        // QCOMPARE on doubles allows for a tiny relative difference, so 99.495 need not match to
        // the last bit.
        QCOMPARE(stored("Selling_Value", item).toDouble(), expected);
        QCOMPARE(stored("Buying_Value", item).toDouble(), 50.0);
        QCOMPARE(tp->texts(), QStringList{kRaised});
        QCOMPARE(tp->last().title, kDefaultTitle);
        QCOMPARE(tp->last().icon, MsgIcon::Information);
        // The frame closes on success. After a refusal it stays open, as the tests below check.
        QVERIFY(!shown("Frame1"));
        // The list is read again.
        QCOMPARE(ui.cell(1, 3), cell);
        QVERIFY(ui.grid()->isEnabled());
    }

    // A raise that would take a price beyond the currency range writes no price at all.
    void raiseBeyondTheCurrencyIsRefused_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("percent");
        // The currency range ends a little above 922,337,203,685,477, so this amount is already
        // too large by itself.
        QTest::newRow("amount of ten to the fifteenth") << "1000000000000000" << false;
        // The first product would still fit, at 922337203685010, but the second would reach
        // 922337203685900 and pass the limit. The first must therefore stay unwritten too.
        QTest::newRow("second price pushed past the range") << "922337203685000" << false;
        // The amount itself fits and so would the raise of 10, by 90 million million; that of 900
        // would be 8,100 million million, far past the range.
        QTest::newRow("percent past the range") << "900000000000000" << true;
    }
    void raiseBeyondTheCurrencyIsRefused() {
        QFETCH(QString, amount);
        QFETCH(bool, percent);
        const qint64 a = addItem({QStringLiteral("A"), printers, 0, 1.0, 5.0, 10.0, QStringLiteral("1")});
        const qint64 b = addItem({QStringLiteral("B"), printers, 0, 1.0, 5.0, 900.0, QStringLiteral("2")});
        openAndList();
        openRaiseFrame(amount, percent);
        ui.press("ownerButton16");
        QCOMPARE(tp->texts(), QStringList{AmountOutOfRangeMessage()});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(stored("Selling_Value", a).toDouble(), 10.0);
        QCOMPARE(stored("Selling_Value", b).toDouble(), 900.0);
        // The frame and the typed amount remain, so the user can correct the number and try again.
        QVERIFY(shown("Frame1"));
        QCOMPARE(ui.text("Tributetxt"), amount);
    }

    void raiseCoversTheListedRowsOnly() {
        const qint64 a = addItem({QStringLiteral("A"), printers, 0, 2.0, 5.0, 10.0, QStringLiteral("1")});
        const qint64 b = addItem({QStringLiteral("B"), printers, 0, 3.0, 5.0, 20.0, QStringLiteral("2")});
        const qint64 c = addItem({QStringLiteral("C"), cables, 0, 1.0, 5.0, 30.0, QStringLiteral("3")});
        ui.open();
        // Narrows the search to one group, which leaves product C out of the list and so out of
        // the raise.
        ui.typeInList("SearchGrouptxt", QStringLiteral("Printers"));
        ui.search();
        openRaiseFrame(QStringLiteral("1.5"), false);
        ui.press("ownerButton16");
        QCOMPARE(stored("Selling_Value", a).toDouble(), 11.5);
        QCOMPARE(stored("Selling_Value", b).toDouble(), 21.5);
        QCOMPARE(stored("Selling_Value", c).toDouble(), 30.0);
        // The search ran again with the same inputs, and its totals follow: 2 x 11.5 + 3 x 21.5.
        QCOMPARE(ui.gridRows(), 2);
        QCOMPARE(ui.text("TSlbl"), QStringLiteral("87.5"));
    }

    // The raise works from the selling price shown in the cell, not from the stored one, so an
    // edit typed before it gets stored with it.
    void raiseStartsFromTheTypedSellingPrice() {
        const qint64 mouse = addItem({QStringLiteral("Mouse"), printers, 0, 1.0, 80.0, 120.0, QStringLiteral("1")});
        openAndList();
        ui.clickCell(1, 3);
        // The key is added at the end, so 120 becomes 1205.
        typeIntoGrid(QStringLiteral("5"));
        ui.clickCell(1, 2);
        typeIntoGrid(QStringLiteral("9"));
        QCOMPARE(ui.cell(1, 2), QStringLiteral("809"));
        // With no amount the raise adds nothing, and a changed stored price can only come from the
        // typed cell.
        openRaiseFrame(QString(), false);
        ui.press("ownerButton16");
        // The unsaved selling edit is stored; the unsaved buying edit is lost.
        QCOMPARE(stored("Selling_Value", mouse).toDouble(), 1205.0);
        QCOMPARE(stored("Buying_Value", mouse).toDouble(), 80.0);
        QCOMPARE(ui.cell(1, 3), QStringLiteral("1205"));
        QCOMPARE(ui.cell(1, 2), QStringLiteral("80"));
    }

    void averageBuyingPrices_data() {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("cell");
        // The average is weighted: 52 + 42 = 94 over 7 pieces gives about 13.43, where the plain
        // mean of the two prices would be 13.5. The cell shows 15 significant digits.
        QTest::newRow("4 x 13 and 3 x 14") << QList<Line>{{4.0, 13.0, 52.0}, {3.0, 14.0, 42.0}} << 94.0 / 7
                                           << "13.4285714285714";
        QTest::newRow("two lines at one price") << QList<Line>{{2.0, 13.0, 26.0}, {2.0, 13.0, 26.0}} << 13.0 << "13";
        QTest::newRow("never bought keeps its price") << QList<Line>{} << 8.0 << "8";
        QTest::newRow("zero quantities are skipped") << QList<Line>{{0.0, 13.0, 0.0}, {0.0, 14.0, 0.0}} << 8.0 << "8";
        // The quantities add up to 0, which cannot be divided by, so the product is passed over
        // and keeps its 8.
        QTest::newRow("quantities that cancel out") << QList<Line>{{2.0, 13.0, 26.0}, {-2.0, 13.0, -26.0}} << 8.0
                                                    << "8";
        QTest::newRow("empty quantities are skipped") << QList<Line>{{QVariant(), 13.0, 26.0}} << 8.0 << "8";
        // A missing total is not worked out again from quantity and price, which would have given
        // 13.
        QTest::newRow("empty money is skipped") << QList<Line>{{3.0, 13.0, QVariant()}} << 8.0 << "8";
    }
    void averageBuyingPrices() {
        QFETCH(QList<Line>, lines);
        QFETCH(double, expected);
        QFETCH(QString, cell);
        const qint64 item = addItem({QStringLiteral("Item"), printers, 0, 1.0, 8.0, 20.0, QStringLiteral("1")});
        // Listed after the product of the row: the run goes on past a product that is skipped.
        const qint64 later = addItem({QStringLiteral("Later"), printers, 0, 1.0, 8.0, 20.0, QStringLiteral("2")});
        for (const Line& l : lines) addLine(item, l);
        // This product's average is 55 / 5 = 11, which differs from its starting price of 8 and so
        // proves it was reached.
        addLine(later, {5.0, 11.0, 55.0});
        openAndList();
        ui.press("ownerButton15");
        QVERIFY(shown("Frame3"));
        ui.press("ownerButton17");
        QCOMPARE(stored("Buying_Value", item).toDouble(), expected);
        QCOMPARE(stored("Buying_Value", later).toDouble(), 11.0);
        QCOMPARE(stored("Selling_Value", item).toDouble(), 20.0);
        QCOMPARE(tp->texts(), QStringList{kAveraged});
        QCOMPARE(tp->last().title, kDefaultTitle);
        // The success message of the averaging carries the critical icon, unlike that of the
        // raise.
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(!shown("Frame3"));
        QCOMPARE(ui.cell(1, 2), cell);
        QCOMPARE(ui.cell(2, 2), QStringLiteral("11"));
        QVERIFY(tp->busyCalls >= 1);
    }

    // The scratch table is refilled for each product in turn, so after the run it holds the rows
    // of the last one listed and neither the marker nor the first product's.
    void averageLeavesTheLastProductsRowsInScratch() {
        const qint64 first = addItem({QStringLiteral("First"), printers, 0, 1.0, 1.0, 1.0, QStringLiteral("1")});
        const qint64 last = addItem({QStringLiteral("Last"), printers, 0, 1.0, 1.0, 1.0, QStringLiteral("2")});
        addLine(first, {9.0, 3.0, 27.0});
        addLine(last, {4.0, 13.0, 52.0});
        addLine(last, {3.0, 14.0, 42.0});
        addLine(last, {1.0, 13.0, 13.0});
        placeholderInScratch();
        openAndList();
        ui.press("ownerButton15");
        ui.press("ownerButton17");
        const QString id = QString::number(last);
        // Lines at the same price are merged: 4 and 1 pieces at 13 become 5 pieces for 65, next to
        // 3 pieces at 14 for 42.
        QCOMPARE(stagedRows(), (QStringList{id + ":13x5=65", id + ":14x3=42"}));
        // 65 + 42 = 107 over 5 + 3 = 8 pieces, which is 13.375.
        QCOMPARE(stored("Buying_Value", last).toDouble(), 107.0 / 8);
        // 27 / 9 = 3: the first product was averaged and stored before its scratch rows were
        // replaced.
        QCOMPARE(stored("Buying_Value", first).toDouble(), 3.0);
    }

    void writersNeedTheRightToChangeProducts_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("raise") << "raise";
        QTest::newRow("average") << "average";
    }
    void writersNeedTheRightToChangeProducts() {
        QFETCH(QString, tool);
        const qint64 item = addItem({QStringLiteral("Item"), printers, 0, 1.0, 8.0, 20.0, QStringLiteral("1")});
        // Gives the averaging something to do: if it ran, the buying price would drop from 8 to 3.
        addLine(item, {1.0, 3.0, 3.0});
        placeholderInScratch();
        // Set before the form opens. Without this right the products can still be searched and
        // listed; it is the two tools that refuse.
        session().CurrentStaffId = addStaffWithout({QStringLiteral("Check5_2")});
        openAndList();
        const char* frame = useTool(tool);
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().title, kDefaultTitle);
        QCOMPARE(stored("Selling_Value", item).toDouble(), 20.0);
        QCOMPARE(stored("Buying_Value", item).toDouble(), 8.0);
        // The marker is still there, so the refusal came before the averaging touched the scratch
        // table.
        QCOMPARE(stagedRows(), QStringList{QStringLiteral("0:10x1=10")});
        QVERIFY(shown(frame));
    }

    void databaseErrorWritesNothing_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("raise") << "raise";
        QTest::newRow("average") << "average";
    }
    void databaseErrorWritesNothing() {
        QFETCH(QString, tool);
        QList<qint64> ids;
        // The product that refuses the change lies between two that accept it, so the run fails
        // after it has already changed the first.
        for (const char* name : {"p1", "p2", "p3"}) {
            ids << addItem({QString::fromLatin1(name), printers, 0, 1.0, 8.0, 20.0, QString::fromLatin1(name)});
            // The average would be 10 / 2 = 5, so a price that did get written would differ from
            // the 8 checked below.
            addLine(ids.last(), {2.0, 5.0, 10.0});
        }
        placeholderInScratch();
        // The second product's row refuses every change.
        db().exec(QStringLiteral("CREATE TRIGGER refuse_p2 BEFORE UPDATE ON Products WHEN OLD.Product = 'p2' "
                                 "BEGIN SELECT RAISE(ABORT, 'p2 is locked'); END"));
        openAndList();
        ui.clickCell(3, 3);
        typeIntoGrid(QStringLiteral("1"));
        const char* frame = useTool(tool);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, kDatabaseRefusedText);  // the engine's own words go to the log
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().title, kDefaultTitle);
        // p1 is back at its old prices as well, because the whole run is one transaction that is
        // rolled back.
        for (qint64 id : ids) {
            QCOMPARE(stored("Selling_Value", id).toDouble(), 20.0);
            QCOMPARE(stored("Buying_Value", id).toDouble(), 8.0);
        }
        // The rollback covers the scratch table too, so the marker removed during the averaging
        // has returned.
        QCOMPARE(stagedRows(), QStringList{QStringLiteral("0:10x1=10")});
        // A transaction left open would draw later, unrelated writes into the failed run.
        QVERIFY(!db().inTransaction());
        // The list is not read again: the typed edit still shows, and the frame stays open.
        QCOMPARE(ui.cell(3, 3), QStringLiteral("201"));
        QVERIFY(shown(frame));
    }

    void framesAndTheirTexts() {
        addItem({QStringLiteral("Item"), printers, 0, 1.0, 8.0, 20.0, QStringLiteral("1")});
        ui.open();
        QVERIFY(!shown("Frame1"));
        QVERIFY(!shown("Frame3"));
        QCOMPARE(ui.button("ownerButton14")->caption(), QStringLiteral("اضافة زيادة في سعر البيع لجميع الأصناف "));
        QCOMPARE(ui.button("ownerButton15")->caption(), QStringLiteral("حساب متوسط سعر الشراء للأصناف بالجدول"));
        QCOMPARE(ui.button("ownerButton16")->caption(), QStringLiteral("تنفيذ"));
        QCOMPARE(ui.button("ownerButton17")->caption(), QStringLiteral("تنفيذ"));
        QCOMPARE(ui.w<QCheckBox>("TributeChk")->text(), QStringLiteral("%"));
        QVERIFY(!ui.w<QCheckBox>("TributeChk")->isChecked());
        QCOMPARE(ui.text("Tributetxt"), QString());
        const QString explanation = ui.text("Label30");
        QVERIFY(explanation.startsWith(QStringLiteral("سيتم حساب متوسط سعر شراء الصنف من خلال حساب أسعار شراء الصنف القديمة")));
        // The worked example in the label uses the same figures as the first averaging case, so
        // the two have to agree.
        for (const QString& part : {QStringLiteral("52 + 42 = 94"), QStringLiteral("94 / 7 = 13.42"), QStringLiteral("جنيه")})
            QVERIFY2(explanation.contains(part), qPrintable(part));

        // Before a search the list is not loaded: the raise frame stays shut, the average frame opens.
        ui.press("ownerButton14");
        QVERIFY(!shown("Frame1"));
        // Moved away from today first, so the check below shows that opening the frame sets both
        // dates and not that they happened to be right.
        ui.w<QDateEdit>("DTFrom")->setDate(QDate(2020, 1, 1));
        ui.press("ownerButton15");
        QVERIFY(shown("Frame3"));
        QCOMPARE(ui.w<QDateEdit>("DTFrom")->date(), QDate(2026, 3, 9));
        QCOMPARE(ui.w<QDateEdit>("DTTo")->date(), QDate(2026, 3, 9));
        // The same button opens and shuts the frame.
        ui.press("ownerButton15");
        QVERIFY(!shown("Frame3"));

        ui.search();
        ui.press("ownerButton14");
        QVERIFY(shown("Frame1"));
        ui.press("ownerButton14");
        QVERIFY(!shown("Frame1"));

        // The raise amount takes digits and points only.
        ui.press("ownerButton14");
        // The letters and the minus are dropped as they are typed, which leaves 1, 2, the point
        // and 5.
        ui.type("Tributetxt", QStringLiteral("1a2.-5x"));
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("12.5"));

        // The form's reset shuts the average frame.
        ui.press("ownerButton15");
        QVERIFY(shown("Frame3"));
        ui.press("NewBut");
        QVERIFY(!shown("Frame3"));
        // Nothing above may show a message, including the press on the raise button before a
        // search.
        QVERIFY(tp->messages.isEmpty());
    }

    void toolsIdleWhileNothingIsListed() {
        const qint64 item = addItem({QStringLiteral("Item"), printers, 0, 1.0, 8.0, 20.0, QStringLiteral("1")});
        addLine(item, {1.0, 3.0, 3.0});
        placeholderInScratch();
        openAndList();
        // Both frames are opened while the list is loaded, since the raise frame cannot be opened
        // without one.
        openRaiseFrame(QStringLiteral("10"), false);
        ui.press("ownerButton15");
        // A search that finds nothing unloads the list; the open frames stay open.
        ui.type("SearchValuetxt", QStringLiteral("zzz"));
        ui.search();
        QVERIFY(!ui.grid()->isEnabled());
        // Neither run button does anything now: no message, no changed price and an untouched
        // scratch table.
        ui.press("ownerButton16");
        ui.press("ownerButton17");
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(stored("Selling_Value", item).toDouble(), 20.0);
        QCOMPARE(stored("Buying_Value", item).toDouble(), 8.0);
        QCOMPARE(stagedRows(), QStringList{QStringLiteral("0:10x1=10")});
        QVERIFY(shown("Frame1"));
        // Without a list this button is idle in both directions, so it does not shut the frame
        // either. The averaging button below does not depend on the list and still closes its own.
        ui.press("ownerButton14");
        QVERIFY(shown("Frame1"));
        ui.press("ownerButton15");
        QVERIFY(!shown("Frame3"));
    }
};

QTEST_MAIN(TestPriceTools)
#include "test_price_tools.moc"
