// The transfer form as a storekeeper works it: the number, the direction and the stores, the product
// pick at the source, the line maths, the four checks of a line, the lines and their serial units,
// a stored transfer opened again, and the serial window's pick list.
#include <QDateEdit>
#include <QTableWidget>

#include "FreshShop.h"
#include "QueryPlan.h"
#include "TransferFixture.h"
#include "controls/ScanMiss.h"
#include "catalogue/EntryList.h"
#include "documents/LineGrid.h"
#include "parties/PartyChoice.h"
#include "documents/SerialNoFrm.h"
#include "documents/WorkingSerials.h"
#include "parties/CustomerStore.h"
#include "transfers/TransferForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The text a list shows while nothing is chosen.
const QString kPlaceholder = QStringLiteral("-- اختر --");
// The two stripe colours of the grid; a fresh grid starts with white.
const QColor kWhite(255, 255, 255), kCream(255, 238, 192);

// Gives the group number of every serial row, in order, one entry for each unit: a line of 2 in
// group 4 gives "4", "4".
QStringList groupsOf(const WorkingSerials& list) {
    QStringList out;
    for (const WorkingSerialRow& r : list.rowsInOrder()) out << QString::number(r.cmp_index);
    return out;
}
}  // namespace

// QObject has to be the first base for moc. FreshShop brings the folder and platform that
// cleanup() releases.
class TestTransferForm : public QObject, FreshShop {
    Q_OBJECT
    TransferDriver ui;
    // Row ids that init() fills again for every test.
    qint64 staff = 0, storeA = 0, storeB = 0, mouse = 0, laptop = 0, cable = 0;

    QString lastMessage() const { return tp->last().text; }
    // Opens a stored transfer through the program's own call and points the driver at the form now
    // loaded. A failed QVERIFY returns from this helper only; the calling test runs on.
    void reopen(qint64 id) {
        OpenTransferForEditing(id);
        ui.form = forms().loaded<OutStoreFrm>();
        QVERIFY(ui.form);
    }
    // A stored transfer written as the save writes it, with its lines.
    qint64 storedTransfer(int opt, qint64 from, qint64 to, const QList<QPair<qint64, double>>& lines) {
        // The number 0000009 and the date 2026-03-04 are what the reopened form is expected to
        // show. TotalSum stays 0 unless a test updates it.
        db().exec(QStringLiteral("INSERT INTO OutComp_in (InvNo, OPT, BranchID, ToBranchID, Date_of_Purchase, TotalSum, "
                                 "Employee_ID, PayKind, Payed) VALUES ('0000009', ?, ?, ?, '2026-03-04', 0, ?, 0, 0)"),
                  {opt, from, to, staff});
        // Read before the lines are inserted, since their inserts would change the last id.
        const qint64 id = db().lastInsertId();
        // Every line is priced 10 with no cost, so 3 mice total 30. Neither stock nor the register
        // of numbers is touched: a test sets the source's stock to what the transfer would have
        // left.
        for (const auto& [product, amount] : lines)
            db().exec(QStringLiteral("INSERT INTO OutComp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                     "VALUES (?, ?, ?, 10, 0, ?)"),
                      {id, product, amount, amount * 10});
        return id;
    }

private slots:
    void init() {
        openShop();
        staff = signInWithEveryRight(QStringLiteral("keeper"));
        // The codes run against the order of creation, A 20 and B 10, so a list sorted by id would
        // not pass for one sorted by code.
        storeA = addStore(QStringLiteral("20"), QStringLiteral("Store A"));
        storeB = addStore(QStringLiteral("10"), QStringLiteral("Store B"));
        // Mouse and Laptop have the barcodes the scan test uses; Laptop and Cable are priced 0.
        mouse = addProduct(QStringLiteral("Mouse"), 5, 1500, QStringLiteral("111"));
        laptop = addProduct(QStringLiteral("Laptop"), 8, 0, QStringLiteral("222"));
        cable = addProduct(QStringLiteral("Cable"), 1, 0);
        // Three cases at store A: Mouse has 5, Cable has a row with 0, and Laptop has no row at
        // all.
        setStock(mouse, storeA, 5);
        setStock(cable, storeA, 0);
        registerTransferForms();
        ui.open();
    }
    // The form is closed before the platform and folder it works on are released.
    void cleanup() {
        ui.close();
        registerNamedCommand(QStringLiteral("OutStoreFrm"), {});
        platform.reset();
        folder.reset();
    }

    // The next number is one past the rows of OutInvNo, padded to seven digits: 41 rows give
    // 0000042.
    void numberFollowsTheRegister_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("number");
        QTest::newRow("empty register") << 0 << "0000001";
        QTest::newRow("41 rows") << 41 << "0000042";
    }
    void numberFollowsTheRegister() {
        QFETCH(int, rows);
        QFETCH(QString, number);
        // The form was opened in init() on an empty register, so New has to be pressed after these
        // inserts for the number to be worked out again.
        for (int i = 1; i <= rows; ++i)
            db().exec(QStringLiteral("INSERT INTO OutInvNo (Inv_id, Inv_No, BranchID) VALUES (?, ?, 0)"), {i, i});
        ui.press("NewBut");
        QCOMPARE(ui.text("ReceNotxt"), number);
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("تحويل مخزني"));
        // An empty new transfer has nothing to save, delete or print, and its price box stays
        // hidden until later.
        QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());
        QVERIFY(ui.w<OwnerButton>("PrintBut")->isHidden());
        QVERIFY(ui.w<QWidget>("Pricetxt")->isHidden());
        QCOMPARE(ui.grid()->model()->columnCount(), 9);
    }

    void directionAndStores() {
        // Stores listed by code: B (10) before A (20).
        const QStringList stores = ui.items("Branchtxt");
        QCOMPARE(stores.first(), kPlaceholder);
        QVERIFY(stores.indexOf(QStringLiteral("Store B")) < stores.indexOf(QStringLiteral("Store A")));
        // The form opens with the source list usable and the receiving one not. No source is
        // chosen yet, so the product list holds its placeholder alone.
        QVERIFY(ui.w<QComboBox>("Branchtxt")->isEnabled());
        QVERIFY(!ui.w<QComboBox>("FBtxt")->isEnabled());
        QCOMPARE(ui.items("Producttxt"), QStringList{kPlaceholder});

        // Direction 2 takes from the hall: the source store and its code are locked, and the whole
        // catalogue is offered, sorted by name.
        ui.direction(2);
        QVERIFY(!ui.w<QComboBox>("Branchtxt")->isEnabled());
        QVERIFY(!ui.w<QLineEdit>("BranchNotxt")->isEnabled());
        QVERIFY(ui.w<QComboBox>("FBtxt")->isEnabled());
        QCOMPARE(ui.items("Producttxt"), (QStringList{kPlaceholder, "Cable", "Laptop", "Mouse"}));

        ui.direction(3);
        // With store A as the source, Laptop drops out of the product list because the store has
        // no row for it.
        ui.pickStore("Branchtxt", storeA);
        QCOMPARE(ui.text("BranchNotxt"), QStringLiteral("20"));
        // The store's rows, quantity 0 included.
        QCOMPARE(ui.items("Producttxt"), (QStringList{kPlaceholder, "Mouse", "Cable"}));

        // The code box and the list follow each other both ways. An unknown code returns the list
        // to its placeholder, so Store B does not stay chosen behind the code 99.
        ui.type("FBNotxt", QStringLiteral("10"));
        QCOMPARE(ui.text("FBtxt"), QStringLiteral("Store B"));
        ui.type("FBNotxt", QStringLiteral("99"));
        QCOMPARE(ui.text("FBtxt"), kPlaceholder);

        // A new direction drops both stores.
        ui.direction(1);
        QCOMPARE(ui.text("Branchtxt"), kPlaceholder);
        QCOMPARE(ui.text("BranchNotxt"), QString());
    }

    // The hidden customer list is never read, at the opening, New, a customer's save or the transfer's
    // own save; the transfer is stored on no customer, as the list never shown chose none.
    void theHiddenCustomerListIsNeverRead() {
        // A customer exists, so a list that had been read would show more than its placeholder.
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        // init() has already opened the form; it is closed here so that the opening itself runs
        // inside the counted call.
        ui.close();
        QCOMPARE(customerListReads([&] { ui.open(); }), 0);
        auto* list = ui.w<QComboBox>("Companytxt");
        QVERIFY(list->isHidden());
        QVERIFY(!list->isEditable());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentText(), kPlaceholder);
        CustomerRecord nour;
        nour.Name = QStringLiteral("Nour");
        // The customer is saved while the form is open, which would be the moment for a live list
        // to read itself again.
        QVERIFY(CustomerStore(db()).insertNew(nour));
        // New, the line and the save are counted together, since any of them could set off a read.
        QCOMPARE(customerListReads([&] {
                     ui.press("NewBut");
                     ui.route(1, storeA, 0);
                     ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
                     ui.press("SaveBut");
                 }),
                 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM OutComp_in")).toLongLong(), 1);
        // A customer id of 0 is what stands for no customer.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Company_id FROM OutComp_in")).toLongLong(), 0);
        // The list's own counter is checked as well, and it covers the whole life of this form.
        QCOMPARE(list->findChild<PartyChoice*>()->reads(), 0);
    }

    // The scanner offers what the source holds: a product found elsewhere is signalled as a miss.
    void scanOfAProductTheSourceLacks() {
        db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES ('Parts')"));
        db().exec(QStringLiteral("UPDATE Products SET Group_id = ?"), {db().lastInsertId()});
        ui.direction(1);
        ui.pickStore("Branchtxt", storeA);
        tp->clear();
        // 222 is the Laptop, which is in the catalogue but has no row at store A, so it gives one
        // beep and picks nothing.
        ui.scan(QStringLiteral("222"));
        QCOMPARE(tp->beeps, 1);
        QCOMPARE(ui.text("scanStatus"), ScanMiss::notFoundText(QStringLiteral("222")));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("-- اختر --"));
        // A scan that succeeds also clears the miss text left by the one before.
        ui.scan(QStringLiteral("111"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        QCOMPARE(ui.text("scanStatus"), QString());
    }

    void pickAndLineMaths() {
        // From the hall the available figure is the product's own stock, 5, and no source store
        // has to be picked.
        ui.direction(2);
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        QCOMPARE(ui.text("Pricetxt"), QStringLiteral("1,500.00"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1"));
        QCOMPARE(ui.text("Availablelbl"), QStringLiteral("5"));
        ui.type("Amounttxt", QStringLiteral("3"));
        ui.type("Costtxt", QStringLiteral("100"));
        // 3 x 1,500 + 100 = 4,600, and divided over the 3 units that is 1,533.33.
        QCOMPARE(ui.text("Sumtxt"), QStringLiteral("4,600.00"));
        QCOMPARE(ui.text("UnitCostlbl"), QStringLiteral("1,533.33"));
        // Letters never reach the quantity; Arabic digits arrive as digits; the arrows stop at 0.
        ui.type("Amounttxt", QStringLiteral("x"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("3"));
        ui.type("Amounttxt", QStringLiteral("٢"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("2"));
        QTest::mouseClick(ui.w<QToolButton>("UpDown2Up"), Qt::LeftButton);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("3"));
        // One step down from 0.5 would be -0.5; the arrow stops at 0, and a second press stays
        // there.
        ui.type("Amounttxt", QStringLiteral("0.5"));
        QTest::mouseClick(ui.w<QToolButton>("UpDown2Down"), Qt::LeftButton);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        QTest::mouseClick(ui.w<QToolButton>("UpDown2Down"), Qt::LeftButton);
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
    }

    // The four checks of a line, in order; a refused line writes nothing.
    void addChecks_data() {
        QTest::addColumn<int>("opt");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");  // null: left as the pick set it
        QTest::addColumn<QString>("message");   // empty: added
        const QString pickProduct = QStringLiteral("من فضلك قم باختيار المنتج");
        const QString giveQuantity = QStringLiteral("من فضلك حدد الكمية");
        const QString notInStore = QStringLiteral("عفواً لا يوجد في هذا المخزن الصنف المحدد");
        const QString notEnough = QStringLiteral("عفواً الكمية لا تكفي في هذا المخزن لعملية التحويل");
        // Exactly the stock of 5 passes and 6 does not, so the limit itself is allowed.
        QTest::newRow("all the stock") << 1 << "Mouse" << "5" << "";
        QTest::newRow("more than the stock") << 1 << "Mouse" << "6" << notEnough;
        // This row and the next differ in the quantity alone. Left at 0, the line is refused for
        // its quantity, which shows that this check comes before the one for the store's row.
        QTest::newRow("no row at the source, typed 1") << 1 << "Laptop" << "1" << notInStore;
        QTest::newRow("no row at the source, left at 0") << 1 << "Laptop" << QString() << giveQuantity;
        // Neither the price of 0 nor taking the last one in the hall is a reason to refuse a line.
        QTest::newRow("priced 0 in the hall") << 2 << "Cable" << "1" << "";
        // An empty string is not a null one: here the box is cleared, while the null in the row
        // for 0 leaves it as the pick set it.
        QTest::newRow("empty quantity") << 2 << "Mouse" << "" << giveQuantity;
        // "Mous" matches no product exactly, so nothing is picked.
        QTest::newRow("no product") << 2 << "Mous" << "1" << pickProduct;
        QTest::newRow("too many units") << 2 << "Laptop" << "10001" << "";
    }
    void addChecks() {
        QFETCH(int, opt);
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QString expected = message;
        // This row's message is set here and not in the table. The stock is raised to 20000 so
        // that 10001 units pass the stock check and meet the limit on units.
        if (QTest::currentDataTag() == QByteArray("too many units")) {
            db().exec(QStringLiteral("UPDATE Products SET Available = 20000 WHERE id = ?"), {laptop});
            expected = kTooManyUnitsText;
        }
        const bool noRow = product == QStringLiteral("Laptop") && opt == 1;
        // The product needs a stock row at first, or the source's list would not offer it; the row
        // is deleted once the list has been filled.
        if (noRow) setStock(laptop, storeA, 3);
        if (opt == 1) {
            ui.direction(1);
            ui.pickStore("Branchtxt", storeA);
        } else {
            ui.direction(2);
        }
        if (noRow) {
            // Listed, then the store's row went (another window): the pick finds no row.
            QVERIFY(ui.items("Producttxt").contains(product));
            db().exec(QStringLiteral("DELETE FROM SProducts WHERE Product = ?"), {laptop});
        }
        ui.typeInList("Producttxt", product);
        // The pick goes through but finds no row, so the stock, the price and the suggested
        // quantity all fall to 0 instead of keeping earlier values.
        if (noRow) {
            QCOMPARE(ui.text("Availablelbl"), QStringLiteral("0"));
            QCOMPARE(ui.text("Pricetxt"), QStringLiteral("0.00"));
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0"));
        }
        if (!quantity.isNull()) ui.type("Amounttxt", quantity);
        // Clears what the pick may have shown, so that the messages below come from the add
        // button.
        tp->clear();
        ui.press("AddBut");
        if (expected.isEmpty()) {
            QVERIFY2(tp->messages.isEmpty(), qPrintable(lastMessage()));
            QCOMPARE(ui.lineCount(), 1);
            QCOMPARE(ui.cell(1, TransferCol::Product), product);
            QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        } else {
            // A refused line leaves no trace: no grid row, and no serial rows without a line.
            QCOMPARE(lastMessage(), expected);
            QCOMPARE(ui.lineCount(), 0);
            QVERIFY(ui.form->workingSerials().isEmpty());
        }
    }

    // A stored transfer that took the source's whole stock is corrected without a refusal: what it took
    // is there for its edit, and nothing beyond it.
    void anEditMayMoveAgainWhatItTook() {
        db().exec(QStringLiteral("UPDATE SProducts SET Available = 0 WHERE Product = ? AND BranchID = ?"), {mouse, storeA});
        // The shelf is at 0 and the transfer took 5, so 0 + 5 = 5 may move again: a new price at
        // quantity 5 passes, quantity 6 does not.
        const qint64 id = storedTransfer(3, storeA, storeB, {{mouse, 5}});
        reopen(id);
        ui.clickRow(1);
        ui.type("Pricetxt", QStringLiteral("12"));
        tp->clear();
        ui.press("AddBut");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(lastMessage()));
        QCOMPARE(ParseAmount(ui.cell(1, TransferCol::Price)), 12.0);
        ui.clickRow(1);
        ui.type("Amounttxt", QStringLiteral("6"));
        ui.press("AddBut");
        QCOMPARE(lastMessage(), QStringLiteral("عفواً الكمية لا تكفي في هذا المخزن لعملية التحويل"));
        // The refused edit leaves the line at its former quantity.
        QCOMPARE(ui.cell(1, TransferCol::Quantity), QStringLiteral("5"));
    }

    // All the transfer's lines of a product leave the source together: a second line, or a line
    // replaced, is weighed with the others against store A's shelf plus what the stored transfer took.
    void linesOfAProductWeighedTogether_data() {
        QTest::addColumn<double>("stored");          // what the stored transfer took from A (0: a new transfer)
        QTest::addColumn<double>("shelf");           // A's stock now
        QTest::addColumn<QStringList>("steps");      // "+q" adds a line of q mice, "=q" replaces line 1 by q
        QTest::addColumn<QStringList>("quantities"); // the grid's lines at the end
        QTest::addColumn<bool>("refused");           // the last step is refused
        using L = QStringList;
        // Either line alone would fit, but 4 + 4 = 8 is more than 5.
        QTest::newRow("new: two lines of 4 from 5") << 0.0 << 5.0 << L{"+4", "+4"} << L{"4"} << true;
        QTest::newRow("new: 4 and 1 from 5") << 0.0 << 5.0 << L{"+4", "+1"} << L{"4", "1"} << false;
        // As doubles, 0.1 + 0.2 comes out slightly above 0.3, so a bare comparison of the sum with
        // the shelf would refuse this line.
        QTest::newRow("new: halves up to the shelf") << 0.0 << 0.3 << L{"+0.1", "+0.2"} << L{"0.1", "0.2"} << false;
        // The line being replaced must not count against itself: the sum is 5, not 4 + 5.
        QTest::newRow("new: 4 replaced by 5, beside nothing") << 0.0 << 5.0 << L{"+4", "=5"} << L{"5"} << false;
        // 2 + 4 = 6 is too many, and the replaced line keeps its old quantity of 1.
        QTest::newRow("new: 1 replaced by 2 beside a line of 4") << 0.0 << 5.0 << L{"+1", "+4", "=2"} << L{"1", "4"} << true;
        // The limit is 0 + 5 and the stored line already uses all of it, so one more is refused.
        // Once that line is lowered to 3, as in the next row, a second line of 2 fits exactly.
        QTest::newRow("stored all 5: a second line") << 5.0 << 0.0 << L{"+1"} << L{"5"} << true;
        QTest::newRow("stored all 5: lowered, a second line within") << 5.0 << 0.0 << L{"=3", "+2"} << L{"3", "2"} << false;
        // 2 on the shelf and 3 taken make 5: 3 + 2 passes here, 3 + 3 = 6 is refused in the next
        // row.
        QTest::newRow("stored 3, 2 left: a second line of 2") << 3.0 << 2.0 << L{"+2"} << L{"3", "2"} << false;
        QTest::newRow("stored 3, 2 left: a second line of 3") << 3.0 << 2.0 << L{"+3"} << L{"3"} << true;
    }
    void linesOfAProductWeighedTogether() {
        QFETCH(double, stored);
        QFETCH(double, shelf);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, quantities);
        QFETCH(bool, refused);
        db().exec(QStringLiteral("UPDATE SProducts SET Available = ? WHERE Product = ? AND BranchID = ?"), {shelf, mouse, storeA});
        // A stored transfer brings its direction and stores with it; a new one has to be given
        // them.
        if (stored > 0)
            reopen(storedTransfer(3, storeA, storeB, {{mouse, stored}}));
        else
            ui.route(3, storeA, storeB);
        for (int i = 0; i < steps.size(); ++i) {
            const QString quantity = steps[i].mid(1);
            tp->clear();
            if (steps[i].startsWith(u'=')) {
                ui.clickRow(1);
                ui.type("Amounttxt", quantity);
                ui.press("AddBut");
            } else {
                ui.addLine(QStringLiteral("Mouse"), quantity);
            }
            // Refusal is expected of the last step alone; every earlier step has to pass without a
            // message, and so must the last when refused is false.
            const bool refuses = refused && i == steps.size() - 1;
            QCOMPARE(tp->texts(), refuses ? QStringList{kNotEnoughText} : QStringList{});
        }
        QStringList shown;
        for (int r = 1; r <= ui.lineCount(); ++r) shown << ui.cell(r, TransferCol::Quantity);
        QCOMPARE(shown, quantities);
    }

    void linesKeepTheirGroups() {
        // A loaded transfer of 3 lines leaves the counter at 3: the next lines take 4, 5, 6.
        const qint64 id = storedTransfer(2, 0, storeA, {{mouse, 1}, {laptop, 1}, {cable, 1}});
        reopen(id);
        QCOMPARE(ui.colour(1), kWhite);
        QCOMPARE(ui.colour(2), kCream);
        QCOMPARE(ui.colour(3), kWhite);
        // New empties the grid and starts the stripes again at white, but the counter goes on from
        // 3.
        ui.press("NewBut");
        ui.direction(2);
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("2"));
        ui.addLine(QStringLiteral("Laptop"), QStringLiteral("2.5"));
        ui.addLine(QStringLiteral("Cable"), QStringLiteral("1"));
        QCOMPARE(ui.colour(1), kWhite);
        QCOMPARE(ui.colour(2), kCream);
        // 2.5 laptops touch three units.
        QCOMPARE(groupsOf(ui.form->workingSerials()), (QStringList{"4", "4", "5", "5", "5", "6"}));
        // The mice make the whole sum, 2 x 1,500; Laptop and Cable are priced 0.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("3,000.00"));

        // Deletes the middle line. The cable moves up and its line number becomes 2, but its group
        // stays 6, because the serial rows are tied to it by that number.
        ui.clickRow(2);
        ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 2);
        QCOMPARE(ui.cell(2, TransferCol::No), QStringLiteral("2"));
        QCOMPARE(ui.cell(2, TransferCol::Serial), QStringLiteral("6"));
        QCOMPARE(groupsOf(ui.form->workingSerials()), (QStringList{"4", "4", "6"}));
        // Stripes continue: the rebuilt rows took the next two colours.
        QCOMPARE(ui.colour(1), kCream);
        // The freed group 5 is not used again: the new line takes 7, so it cannot inherit anything
        // of the deleted one.
        ui.addLine(QStringLiteral("Laptop"), QStringLiteral("1"));
        QCOMPARE(ui.cell(3, TransferCol::Serial), QStringLiteral("7"));

        // Replacing line 1 with the same product: same row and group, its typed serial kept, a unit added.
        ui.form->workingSerials().setSerial(ui.form->workingSerials().rowsOfLine(4).first().id, QStringLiteral("SN"));
        ui.clickRow(1);
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Mouse"));
        ui.type("Amounttxt", QStringLiteral("3"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.cell(1, TransferCol::Quantity), QStringLiteral("3"));
        QCOMPARE(ui.cell(1, TransferCol::Serial), QStringLiteral("4"));
        // The replaced line grows from 2 units to 3. The rows already there stay, which is how the
        // serial typed into the first survives.
        QCOMPARE(ui.form->workingSerials().countOfLine(4), 3);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(4), QStringList{QStringLiteral("SN")});

        // The last lines go one by one from the bottom; the empty grid shows "0".
        for (int i = 0; i < 3; ++i) ui.press("ClearBut");
        QCOMPARE(ui.lineCount(), 0);
        // With no lines left the total is a bare "0", not "0.00", and there is nothing to save.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0"));
        QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(ui.form->workingSerials().isEmpty());
    }

    void lineCounterFullRefusesTheLine() {
        // Sets the counter to its highest value, so the next line has no group number to take. The
        // line is then refused with its own message and no row is added.
        ui.form->workingSerials().setCmpIndexCounter(WorkingSerials::kMaxCmpIndex);
        ui.direction(2);
        tp->clear();
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
        QCOMPARE(lastMessage(), kTooManyTransferLinesText);
        QCOMPARE(ui.lineCount(), 0);
    }

    void openedTransferShowsItsHeaderAndUnits() {
        // Two stores of one name: the stored id decides which one shows.
        const qint64 twin = addStore(QStringLiteral("30"), QStringLiteral("Store A"));
        // Both lines are the same product, so the serials below cannot be told apart by product
        // when they are shared out.
        const qint64 id = storedTransfer(3, twin, storeB, {{mouse, 3}, {mouse, 2}});
        // The lines add up to 50 while the header says 1500, so the total on screen shows that the
        // stored header is used and not a new sum.
        db().exec(QStringLiteral("UPDATE OutComp_in SET TotalSum = 1500, Payed = 1, PayKind = 1, CheckNo = 'C-7' WHERE id = ?"),
                  {id});
        // Five units belong to the transfer through Out_id and lie at the receiving store. Nothing
        // in these rows says which line a unit came from.
        for (int i = 1; i <= 5; ++i)
            db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus, Out_id) "
                                     "VALUES (?, ?, ?, 0, ?)"),
                      {mouse, QStringLiteral("M%1").arg(i), storeB, id});
        reopen(id);
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("تعديل في طلب تحويل مخزني رقم 0000009"));
        QVERIFY(ui.w<QRadioButton>("Option3")->isChecked());
        QCOMPARE(ui.w<QComboBox>("Branchtxt")->currentData().toLongLong(), twin);
        QCOMPARE(ui.text("BranchNotxt"), QStringLiteral("30"));
        QCOMPARE(ui.w<QComboBox>("FBtxt")->currentData().toLongLong(), storeB);
        QCOMPARE(ui.text("Userlbl"), QStringLiteral("تم اضافة التحويل الخارج بواسطة المستخدم : keeper  - keeper"));
        QCOMPARE(ui.w<QDateEdit>("DTPurchase")->date(), QDate(2026, 3, 4));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("1,500.00"));
        QCOMPARE(ui.text("Numbertxt"), QStringLiteral("C-7"));
        // The stored line total over its quantity: 30 / 3 = 10.00.
        QCOMPARE(ui.cell(1, TransferCol::UnitCost), QStringLiteral("10.00"));
        QVERIFY(ui.w<OwnerButton>("DeleteBut")->isEnabled());
        QVERIFY(!ui.w<OwnerButton>("PrintBut")->isHidden());
        // One serial, one line: 3 and 2, none twice.
        const WorkingSerials& units = ui.form->workingSerials();
        // The five serials are dealt out by quantity, 3 to the first line and 2 to the second.
        // Removing duplicates must still leave 5, or one serial would have been given to both
        // lines.
        QCOMPARE(units.serialsOfLine(1).size(), 3);
        QCOMPARE(units.serialsOfLine(2).size(), 2);
        QStringList all = units.serialsOfLine(1) + units.serialsOfLine(2);
        all.removeDuplicates();
        QCOMPARE(all.size(), 5);

        // The menu opens a new transfer, whatever was loaded before.
        ui.close();
        // Leaves the id of the stored transfer in the session, as an earlier edit might, with the
        // mode at -1. The form must not load it.
        session().DocEditMode = -1;
        session().CurrentCompinId = id;
        ui.open();
        QCOMPARE(ui.lineCount(), 0);
        // The number comes from the register, which is still empty, and not from the stored
        // transfer's 0000009.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        QVERIFY(ui.form->workingSerials().isEmpty());
    }

    void serialWindowOffersTheSourceStock() {
        // Four serials, of which one may be offered: the others differ from A-1 in their status,
        // their store or their product.
        addSerial(mouse, QStringLiteral("A-1"), storeA);
        addSerial(mouse, QStringLiteral("A-SOLD"), storeA, 1);
        addSerial(mouse, QStringLiteral("B-1"), storeB);
        addSerial(cable, QStringLiteral("A-CABLE"), storeA);
        ui.route(1, storeA, 0);
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
        ui.press("AllBut");
        // Finds the window by the serial list it works on, so it has to be this form's own list.
        SerialEntryWindow* window = OpenSerialWindowOf(ui.form->workingSerials());
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("SerialNoFrm2"));
        QVERIFY(!window->isModal());
        QTableWidget* grid = window->FG;
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        // The left click goes to the cell first, and the right click on the same cell then brings
        // up the pick list.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
        QVERIFY(window->pickList());
        QStringList offered;
        // The list is compared whole, placeholder included, so a serial too many fails the test as
        // surely as a missing one.
        for (int i = 0; i < window->pickList()->ProductIDtxt->count(); ++i)
            offered << window->pickList()->ProductIDtxt->itemText(i);
        QCOMPARE(offered, (QStringList{kPlaceholder, "A-1"}));
        // The window works on the form's serial list, so it is closed before cleanup() closes the
        // form.
        window->close();
    }
};

// Supplies the application object that the widgets and mouse clicks need; the moc include has to
// follow the class in this same .cpp file.
QTEST_MAIN(TestTransferForm)
#include "test_transfer_form.moc"
