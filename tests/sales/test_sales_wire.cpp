// The sales form's save, opening, new and delete buttons as a cashier works them, checked on the
// database and on the screen.
#include <QClipboard>
#include <QFile>
#include <QSettings>
#include <QRegularExpression>
#include <cerrno>

#include <sqlcipher/sqlite3.h>

#include "FailingDisks.h"
#include "FreshShop.h"
#include "Scalars.h"
#include "SellComputerFrmFixture.h"
#include "core/Amount.h"
#include "core/Rights.h"
#include "core/UserSettings.h"
#include "documents/LineRules.h"
#include "documents/PickedRows.h"
#include "catalogue/ProductStore.h"
#include <QCheckBox>
#include "mainwindow/Commands.h"
#include "sales/SalePrint.h"
#include "parties/PartyChoice.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SaleStore.h"
#include "documents/TransferFile.h"
#include "reports/ReportPrint.h"
#include "sales/SalesForms.h"
#include "documents/SerialWindows.h"
#include "documents/WorkingSerials.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Read from the database, not from the form, so a check after a save or delete sees what was
// really written to the stock.
double available(qint64 product) {
    return db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {product}).toDouble();
}
QStringList serialStates(qint64 product) {
    // Each unit becomes serial:PicStatus:Sell_id, with a unit on no sale showing 0 through
    // coalesce, such as "L-1:1:7" beside "L-2:0:0" for invoice 7. The inner SELECT sorts before
    // group_concat joins, so the list compares against a fixed order.
    return db()
        .scalar(QStringLiteral("SELECT group_concat(serial || ':' || PicStatus || ':' || coalesce(Sell_id, 0), ';') "
                               "FROM (SELECT * FROM Serial_Table WHERE product_id = ? ORDER BY serial)"),
                {product})
        .toString()
        .split(u';');
}
// Every stored column of the invoice, its lines with their row ids: what a save may change.
QStringList storedRows(qint64 id) {
    // The result is a plain text list with the invoice header first and then its lines, so two
    // calls around a save can be compared with one QCOMPARE.
    QStringList rows;
    // SQLite's quote() writes each value as an SQL literal, so NULL, an empty text, the text '5'
    // and the number 5 come out differently. A save that changed only the type of a column would
    // show as well.
    Query h = db().query(QStringLiteral("SELECT quote(InvNo), quote(DateofSale), quote(STime), quote(CustomerId), "
                                        "quote(Amount), quote(Rebate), quote(Tribute), quote(Rem_Amount), "
                                        "quote(Pure_Amount), quote(Buying_Price), quote(Employee_Name) "
                                        "FROM Sell_Computer WHERE id = ?"));
    h.bind(1, id);
    while (h.next()) {
        QStringList cells;
        // The bound is the number of columns selected above; a column added to the SELECT needs it
        // raised, or the new column goes unchecked. The same holds for the 9 columns of the lines
        // below.
        for (int c = 0; c < 11; ++c) cells << h.toText(c);
        rows << cells.join(u'|');
    }
    // With rowid in the row and in the ORDER BY, a save that gave a line another row id or changed
    // the order of the lines counts as a change, even if its amounts are equal.
    Query l = db().query(QStringLiteral("SELECT rowid, quote(Component_id), quote(Amount), quote(Price), "
                                        "quote(ReAmount), quote(TotalSum), quote(Buying_Price), quote(ServicePro), "
                                        "quote(addvaluetax) FROM Components WHERE SellComputer_id = ? ORDER BY rowid"));
    l.bind(1, id);
    while (l.next()) {
        QStringList cells;
        for (int c = 0; c < 9; ++c) cells << l.toText(c);
        rows << cells.join(u'|');
    }
    return rows;
}
// The shop's setting for one test; later tests find it unset again.
struct PricesSetting {
    // Create it before the form opens: the tests that change this setting do so while the form is
    // closed, then open it.
    explicit PricesSetting(const QString& value) {
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), value);
    }
    // Removing the key, rather than writing "0", leaves the setting as never made. The destructor
    // also runs when a failing QCOMPARE returns early from the test, so a failed row does not hand
    // its setting to the next one.
    ~PricesSetting() { QSettings(QStringLiteral("ORVA"), QStringLiteral("Tirvex")).remove(QStringLiteral("software/WithTaxOrNo")); }
};
// The save answers with this text for a new invoice and with kEdited for a stored one, so
// comparing the last message also tells which of the two paths the save took.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kEdited = QStringLiteral("تم تعديل البيانات");
}  // namespace

// Works the real sales form through SalesDriver and checks the outcome on the database, the
// session and the screen. Qt Test runs init before each test function and each data row, so every
// row starts with a fresh shop, one customer, three products and an open form. Most tests type an
// invoice with enterThreeLines or saveNew and bring a stored one back with openSaved. Messages,
// answers to questions and chosen file paths go through tp, the platform the fixture supplies.
class TestSalesWire : public QObject, FreshShop {
    Q_OBJECT
    SalesDriver ui;
    // Row ids filled by init for each test; they belong to that test's database only.
    qint64 cashier = 0, customer = 0, laptop = 0, service = 0, cable = 0;

    // Adds one unit of the laptop with PicStatus 0, which is how a unit that is not sold reads
    // here. It uses the laptop's id, so the product must have been added first.
    void addSerialUnit(const QString& serial) {
        db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, PicStatus) "
                                 "VALUES (1, ?, ?, 0, 0)"),
                  {laptop, serial});
    }
    // A laptop line of three with two serials typed, a service line and two cables.
    void enterThreeLines(bool withCustomer = true) {
        // Without a customer the list is left untouched, which is what the refused save needs. The
        // lines come to 3 x 115 + 50 + 2 x 100 = 595.00, the total that several tests expect; at
        // 15 % on top the VAT is 89.25 and the net 684.25.
        if (withCustomer) ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("5001"));
        ui.type("Amounttxt", QStringLiteral("3"));
        ui.press("AddBut");
        WorkingSerials& serials = ui.form->workingSerials();
        const QList<WorkingSerialRow> rows = serials.rowsOfLine(1);
        serials.setSerial(rows.at(0).id, QStringLiteral("L-1"));
        // Rows 0 and 2 are filled and row 1 stays empty on purpose: serialsOfLine must then give
        // L-1 and L-3 alone, while the stock still falls by three.
        serials.setSerial(rows.at(2).id, QStringLiteral("L-3"));
        ui.scan(QStringLiteral("8001"));
        ui.press("AddBut");
        ui.scan(QStringLiteral("7001"));
        ui.type("Amounttxt", QStringLiteral("2"));
        ui.press("AddBut");
    }
    // Takes the highest id as the invoice just saved. On an otherwise empty table a refused save
    // leaves max(id) NULL, which reads as 0, so a caller can check for id > 0.
    qint64 saveNew() {
        enterThreeLines();
        ui.press("SaveBut");
        return db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
    }
    // Form_Load takes no argument: it finds the invoice through the session, so the id and the
    // edit mode -1 have to be set before the call. The save leaves the same mode -1 behind once an
    // invoice is stored.
    void openSaved(qint64 id) {
        session().CurrentSellId = id;
        session().DocEditMode = -1;
        ui.form->Form_Load();
    }

private slots:
    // Qt Test calls this once, ahead of the first init, so the disk faults are in place before any
    // shop database is opened.
    void initTestCase() { installDiskFaults(); }
    // The order matters: the shop comes first, then the signed-in user, the rate, the customer and
    // the products, and the form opens last so that it starts with all of them in the database.
    void init() {
        openShop();
        cashier = signInWithEveryRight(QStringLiteral("cashier"));
        setVatRate(15);
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        // Read straight after the insert, since the next insert, here the product group, would
        // replace the last id.
        customer = db().lastInsertId();
        const qint64 group = addProductGroup(QStringLiteral("Laptops"));
        // After the code come the price, a second figure, the stock, the discount a unit, the mark
        // "VAT added at sale" and the service flag. The stocks of 10, 5 and 20 are the figures the
        // later checks count from.
        laptop = addSaleItem({QStringLiteral("Laptop"), group, QStringLiteral("5001"), 115, 90, 10});
        service = addSaleItem({QStringLiteral("Setup service"), group, QStringLiteral("8001"), 50, 0, 5, 0, false, true});
        cable = addSaleItem({QStringLiteral("Cable"), group, QStringLiteral("7001"), 100, 40, 20});
        // Only three of the ten laptops get a serial row, one more than enterThreeLines sells by
        // serial, so L-2 shows whether a save touches a unit it should leave alone.
        for (const char* s : {"L-1", "L-2", "L-3"}) addSerialUnit(QString::fromLatin1(s));
        ui.open();
    }
    // The form closes first because closing it can still write a draft, and that needs the shop to
    // be there. Qt Test calls cleanup after a failed test too, so the next row does not inherit an
    // open form.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void newSaveStoresTheInvoiceAndEditsItAfterwards() {
        // The number is already shown before anything is stored; the checks below see that the
        // save keeps it and writes it to InvNo.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        const qint64 id = saveNew();
        QVERIFY(id > 0);
        QCOMPARE(tp->texts().last(), kSaved);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
        QCOMPARE(db().scalar(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE id = ?"), {id}).toLongLong(),
                 customer);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM InvNo")).toString(), QStringLiteral("0000001"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Components WHERE SellComputer_id = ?"), {id}), qint64(3));
        // The stock falls by the quantity sold, 10 - 3 = 7 and 20 - 2 = 18, while the service
        // keeps its 5 because a service line takes nothing from the stock.
        QCOMPARE(available(laptop), 7.0);
        QCOMPARE(available(service), 5.0);
        QCOMPARE(available(cable), 18.0);
        // The two typed serials carry status 1 and the id of this invoice. L-2 stays unsold
        // although three laptops went: the unit without a serial does not pick one by itself.
        QCOMPARE(serialStates(laptop), (QStringList{QStringLiteral("L-1:1:%1").arg(id), QStringLiteral("L-2:0:0"),
                                                    QStringLiteral("L-3:1:%1").arg(id)}));
        // The closing steps, and the form now edits the stored invoice.
        QVERIFY(ui.w<QWidget>("PrintBut")->isEnabled());
        QVERIFY(ui.w<QWidget>("ExprtDataBut")->isEnabled());
        // SaveBut is off until something changes, so a second press cannot store the invoice
        // again; removing a line below turns it on.
        QVERIFY(!ui.w<QWidget>("SaveBut")->isEnabled());
        QCOMPARE(session().DocEditMode, -1);
        QCOMPARE(session().CurrentSellId, id);
        QCOMPARE(session().PrintSellId, id);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        // The snapshot holds the three lines as stored, and the draft table is empty: once the
        // invoice is saved, no draft of it may remain to be brought back as a new sale.
        QCOMPARE(ui.form->snapshot().size(), 3);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), qint64(0));

        // A change and a second save rewrite the same invoice.
        ui.clickRow(3);
        // Removes the line just clicked, the two cables.
        ui.press("ClearBut");
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());  // a line change can be saved again
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);
        // Still one invoice and one number: the second save must update through the id in the
        // session, not insert beside it.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM InvNo")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Components WHERE SellComputer_id = ?"), {id}), qint64(2));
        // The removed cables come back, 18 + 2 = 20. The laptops must stay at 7; taking the
        // unchanged line once more would leave 4.
        QCOMPARE(available(cable), 20.0);
        QCOMPARE(available(laptop), 7.0);
        // An edited invoice is never drafted.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), qint64(0));
    }

    void refusedSavesKeepWhatWasTyped_data() {
        QTest::addColumn<bool>("withCustomer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << false << QStringLiteral("من فضلك قم باختيار العميل");
        QTest::newRow("no right") << true << QStringLiteral("عفواً ليس لديك صلاحية");
    }
    void refusedSavesKeepWhatWasTyped() {
        QFETCH(bool, withCustomer);
        QFETCH(QString, message);
        // Each row has one reason to be refused: with a customer the right Check11_1 is missing,
        // without one the user keeps all rights. The form is already open here, so the change of
        // rights has to reach an open form.
        setRights(cashier, grantAllBut(withCustomer ? QStringList{QStringLiteral("Check11_1")} : QStringList{}));
        enterThreeLines(withCustomer);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), message);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(0));
        QCOMPARE(ui.lineCount(), 3);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        QVERIFY(!ui.w<QWidget>("PrintBut")->isEnabled());
        // Mode 0 means the form still holds a new invoice. Had the refused save switched it to -1,
        // the next press would try to edit an invoice that does not exist.
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{"L-1", "L-3"}));
    }

    // A disk that fails as the invoice is written leaves the database as it was and the form as it
    // was typed; the cashier is told in our words what happened and what to do, and saves again
    // once the disk is mended. The engine's own text goes to the log.
    void failingDiskKeepsWhatWasTyped_data() {
        // The text told depends on both codes: SQLITE_IOERR_WRITE alone leads to three different
        // texts, for ENOSPC, EROFS and EIO, while SQLITE_FULL needs no system error to count as a
        // full disk.
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("told");
        QTest::newRow("disk full") << SQLITE_FULL << 0 << kDiskFullText;
        QTest::newRow("write refused, no space") << SQLITE_IOERR_WRITE << ENOSPC << kDiskFullText;
        QTest::newRow("read-only disk") << SQLITE_IOERR_WRITE << EROFS << kNoWriteAccessText;
        QTest::newRow("failing disk") << SQLITE_IOERR_WRITE << EIO << kDiskIoText;
    }
    void failingDiskKeepsWhatWasTyped() {
        QFETCH(int, resultCode);
        QFETCH(int, systemError);
        QFETCH(QString, told);
        // Checks the test's own footing: if this connection did not go through the faults, the
        // save would succeed and the checks below would say nothing about a failing disk.
        QVERIFY(throughDiskFaults(db().handle()));
        enterThreeLines();
        // Emptied after the typing, so that the comparison below can demand exactly one message
        // for the failed save.
        tp->messages.clear();
        // Has to stand before the press. It also makes the log entry a requirement, as Qt Test
        // fails a test whose expected message does not arrive. The engine's text is escaped so
        // that it is matched literally and not as a pattern.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(sqlite3_errstr(resultCode))));
        {
            // The fault lasts as long as this object, so the inner block ends it right after the
            // press; the queries below and the second save then work on a sound disk.
            const DiskFault fault(resultCode, systemError);
            ui.press("SaveBut");
        }
        QCOMPARE(tp->texts(), QStringList{told});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(isOurWords(tp->last().text));
        // An open transaction here would mean that the failed save was not rolled back, and the
        // counts below would be read from inside it.
        QVERIFY(!db().inTransaction());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Components")), qint64(0));
        // The invoice number was not used up either, so the retry can take it.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM InvNo")), qint64(0));
        QCOMPARE(available(laptop), 10.0);
        QCOMPARE(available(cable), 20.0);
        QCOMPARE(serialStates(laptop), (QStringList{"L-1:0:0", "L-2:0:0", "L-3:0:0"}));
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{"L-1", "L-3"}));
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        QCOMPARE(session().DocEditMode, 0);

        // Nothing is typed again: the second press saves what the form kept. The stock of 7 shows
        // that the laptops were taken once, not by both attempts.
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
        QCOMPARE(available(laptop), 7.0);
    }

    // The form's line rules, the ones an import obeys too: a line within the limit of one line's
    // units, also when a scan of the same product merges into it.
    void linesKeepWithinTheLineLimit_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");  // the same product again; empty: none
        QTest::addColumn<QString>("shown");   // the line's quantity; empty: no line
        QTest::addColumn<bool>("refused");
        // The cable has only 20 in stock, so these rows also show that the line limit, not the
        // stock, decides whether the line goes in.
        QTest::newRow("at the limit") << "10000" << "" << "10000" << false;
        QTest::newRow("beyond the limit") << "20000" << "" << "" << true;
        QTest::newRow("merged within the limit") << "9000" << "1000" << "10000" << false;
        // 9000 + 2000 = 11000 is over the limit of 10000. The whole addition is refused and the
        // line stays at 9000; it is not filled up to the limit.
        QTest::newRow("merged beyond the limit") << "9000" << "2000" << "9000" << true;
    }
    void linesKeepWithinTheLineLimit() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        ui.scan(QStringLiteral("7001"));
        ui.type("Amounttxt", first);
        ui.press("AddBut");
        if (!second.isEmpty()) {
            ui.scan(QStringLiteral("7001"));
            ui.type("Amounttxt", second);
            ui.press("AddBut");
        }
        const QString limit = LineRules::Describe(LineRules::Fault::QuantityOverLimit);
        // Looks for the limit message anywhere in the list, because an accepted line must not have
        // raised it at any point, whatever else was said.
        QCOMPARE(tp->texts().contains(limit), refused);
        if (refused) QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(ui.lineCount(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) QCOMPARE(ui.cell(1, SalesCol::Quantity), shown);
        // The unit rows have a cap of their own, so a line of 10000 pieces must not create more
        // rows than that constant allows.
        QVERIFY(ui.form->workingSerials().count() <= WorkingSerials::kMaxUnitRowsPerLine);
    }

    // A paste into the quantity that its keys could not type is refused whole: "-5" is not 5.
    void pastedQuantityGoesInWholeOrNotAtAll_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("quantity");
        // A refused paste shows 1 because that is the quantity the scan put in the box: the
        // refusal has to leave the selected text in place, not empty the box.
        QTest::newRow("minus five refused") << "-5" << "1";
        QTest::newRow("grouped thousands refused") << "1,500" << "1";
        QTest::newRow("NaN refused") << "NaN" << "1";
        QTest::newRow("digits go in") << "7" << "7";
        QTest::newRow("Arabic digits go in") << QStringLiteral("٣") << "3";
    }
    void pastedQuantityGoesInWholeOrNotAtAll() {
        QFETCH(QString, pasted);
        QFETCH(QString, quantity);
        ui.scan(QStringLiteral("7001"));
        auto* box = ui.w<QLineEdit>("Amounttxt");
        box->setFocus();
        // With the old text selected a paste replaces it, so "7" gives 7 and not 17 or 71.
        box->selectAll();
        QApplication::clipboard()->setText(pasted);
        // The paste goes through the keyboard, the way a cashier does it. Calling setText would
        // not pass the box's input checks and would prove nothing here.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), quantity);
        ui.press("AddBut");
        QCOMPARE(ui.cell(1, SalesCol::Quantity), quantity);
    }

    // The save reads each box once as a number: one that holds no finite number in the range
    // is refused with the out-of-range message, never stored as 0.
    void saveRefusesAnAmountThatIsNoNumber_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("discount inf") << "Rebatetxt" << "inf";
        QTest::newRow("VAT NaN") << "Tributetxt" << "NaN";
        // 1e309 looks like a number but lies beyond the largest double, about 1.8e308, so it is no
        // finite value once parsed.
        QTest::newRow("discount beyond a double") << "Rebatetxt" << "1e309";
    }
    void saveRefusesAnAmountThatIsNoNumber() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        enterThreeLines();
        // Uses setText on purpose: it puts the text in without the checks that keys and pastes
        // meet, so the save itself has to catch the bad value.
        ui.w<QLineEdit>(box.toLatin1().constData())->setText(text);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), AmountOutOfRangeMessage());
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Components")), qint64(0));
        // The refusal comes before any stock is taken, and the lines stay on the form so that only
        // the one box needs correcting.
        QCOMPARE(available(cable), 20.0);
        QCOMPARE(ui.lineCount(), 3);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
    }

    void openingASavedInvoiceFillsTheForm() {
        const qint64 id = saveNew();
        // Clears the form first, so what is seen after openSaved comes from the database and not
        // from the typing. It also shows the new state: the next number, mode 0 and nothing to
        // print or delete.
        ui.press("NewBut");
        QCOMPARE(ui.lineCount(), 0);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(session().PrintSellId, qint64(0));
        QVERIFY(!ui.w<QWidget>("DeleteBut")->isEnabled());
        QVERIFY(!ui.w<QWidget>("PrintBut")->isEnabled());

        openSaved(id);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), customer);
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.cell(1, SalesCol::Product), QStringLiteral("Laptop"));
        QCOMPARE(ui.cell(2, SalesCol::Service), QStringLiteral("1"));
        QCOMPARE(ui.cell(3, SalesCol::Quantity), QStringLiteral("2"));
        QCOMPARE(ui.colour(1), QColor(Qt::white));
        // A service line has a colour of its own, so the cashier can tell it from a stocked line,
        // which is white.
        QCOMPARE(ui.colour(2), QColor(255, 238, 192));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("595.00"));
        QCOMPARE(ui.form->snapshot().size(), 3);
        QCOMPARE(ui.form->LoadedQty.at(1), 3.0);
        QCOMPARE(ui.form->LoadedQty.at(3), 2.0);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{"L-1", "L-3"}));
        QCOMPARE(ui.form->workingSerials().cmpIndexCounter(), 3);
        QCOMPARE(session().PrintSellId, id);
        for (const char* b : {"SaveBut", "DeleteBut", "PrintBut"}) QVERIFY2(ui.w<QWidget>(b)->isEnabled(), b);
        // The export is off for an invoice opened from the store, although it is on right after
        // the save of a new one.
        QVERIFY(!ui.w<QWidget>("ExprtDataBut")->isEnabled());
        QVERIFY(!ui.w<QLabel>("picBarCode")->pixmap().isNull());

        // The same product merges into the loaded line.
        ui.scan(QStringLiteral("5001"));
        // The scan brings a quantity of 1, and 3 + 1 = 4: it adds to the line loaded from the
        // database instead of making a fourth line.
        ui.press("AddBut");
        QCOMPARE(ui.cell(1, SalesCol::Quantity), QStringLiteral("4"));
    }

    // An old credit sale whose product or customer was deleted since (the product window deletes the
    // row, the line stays) opens whole and, ticked as settled, saves as it stands: the customer and every
    // line stay, the stock and the units as they were.
    void aStoredSaleSavesAgainWithWhatWasDeleted_data() {
        QTest::addColumn<QString>("gone");
        QTest::newRow("a line's product") << QStringLiteral("product");
        QTest::newRow("a line's product with serials") << QStringLiteral("numbered");
        QTest::newRow("the customer") << QStringLiteral("customer");
    }
    void aStoredSaleSavesAgainWithWhatWasDeleted() {
        QFETCH(QString, gone);
        enterThreeLines();
        // Picks the credit payment; the check below sees that the invoice is stored with Payed 0,
        // so that ticking it as settled later is a real change to save.
        ui.pick("Paymenttxt", 1);
        ui.press("SaveBut");
        const qint64 id = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        QCOMPARE(count(QStringLiteral("SELECT Payed FROM Sell_Computer WHERE id = ?"), {id}), qint64(0));
        // The customer window keeps a customer with documents; an earlier release left none behind.
        if (gone == u"customer") {
            db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {customer});
            // The row was deleted by SQL behind the form's back, so the change is announced by
            // hand. This is what makes the list read again at the next focus, counted below.
            PartyChanges::saved(PartyList::Customers);
        } else {
            ProductStore(db()).deleteProduct(gone == u"numbered" ? laptop : cable);
        }
        // Turns any query into comparable text, one string a row, taking the number of columns
        // from the query itself, so SELECT * works for the serial table.
        const auto rows = [](const QString& sql) {
            QStringList out;
            Query q = db().query(sql);
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.columnCount(); ++c) cells << q.value(c).toString();
                out << cells.join(u'|');
            }
            return out;
        };
        const QString lines = QStringLiteral("SELECT Component_id, Amount, Price, TotalSum FROM Components ORDER BY rowid");
        const QStringList linesBefore = rows(lines);
        // Stock and serial units are kept as one list taken before the reopening. A save that gave
        // back and took again the units of a deleted product wrongly would differ from it.
        const QStringList stockBefore = rows(QStringLiteral("SELECT id, Available FROM Products ORDER BY id")) +
                                        rows(QStringLiteral("SELECT * FROM Serial_Table ORDER BY 1, 2"));
        ui.press("NewBut");
        openSaved(id);
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.text("CustNametxt"),
                 gone == u"customer" ? StoredGonePartyName(PickedParty::Customer, customer) : QStringLiteral("Omar"));
        // A look at the customer list, read again after the delete, keeps him.
        const int reads = ui.form->customer().parties().reads();
        ui.w<QComboBox>("CustNametxt")->setFocus();
        if (gone == u"customer") QCOMPARE(ui.form->customer().parties().reads(), reads + 1);
        QCOMPARE(ui.text("CustNametxt"),
                 gone == u"customer" ? StoredGonePartyName(PickedParty::Customer, customer) : QStringLiteral("Omar"));
        auto* settled = ui.w<QCheckBox>("PayedChk");
        // Aims near the right edge because the form runs right to left and the tick box stands
        // there; a click in the middle could miss the part of the check box that reacts.
        QTest::mouseClick(settled, Qt::LeftButton, {}, QPoint(settled->width() - 6, settled->height() / 2));
        QVERIFY(settled->isChecked());
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts().first(), kEdited);
        QCOMPARE(count(QStringLiteral("SELECT Payed FROM Sell_Computer WHERE id = ?"), {id}), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE id = ?"), {id}), customer);
        // Apart from the tick, the invoice must be as before: same customer id, same lines in the
        // same order, same stock, even though the product or customer row is gone.
        QCOMPARE(rows(lines), linesBefore);
        QCOMPARE(rows(QStringLiteral("SELECT id, Available FROM Products ORDER BY id")) +
                     rows(QStringLiteral("SELECT * FROM Serial_Table ORDER BY 1, 2")),
                 stockBefore);
    }

    void theSerialTrackingOpensTheSale() {
        const qint64 id = saveNew();
        ui.press("NewBut");
        // Has to run before the command, which finds the sales form by its registered name. The
        // form already open then shows the invoice, so ui can read it.
        registerSalesForms();
        QVERIFY(runNamedCommand(QStringLiteral("SellComputerFrm"), id));
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        QCOMPARE(ui.lineCount(), 3);
    }

    void aFailedOpeningStopsWithOurWords() {
        const qint64 id = saveNew();
        // With this table gone the opening fails while it loads the invoice. The form must end up
        // with no lines and no delete button, not half filled from the tables that could still be
        // read.
        db().execScript(QStringLiteral("DROP TABLE Serial_Table"));
        tp->messages.clear();
        openSaved(id);
        QVERIFY(!tp->texts().isEmpty());
        QCOMPARE(tp->texts().last(), kDatabaseFailedText);
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(!ui.w<QWidget>("DeleteBut")->isEnabled());
    }

    void deleteGivesBackAndResets_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteGivesBackAndResets() {
        QFETCH(bool, confirm);
        const qint64 id = saveNew();
        openSaved(id);
        // The answer is queued before the press, because the question is asked and answered while
        // the click is still being handled.
        tp->answers.push_back(confirm ? MsgAnswer::Yes : MsgAnswer::No);
        ui.press("DeleteBut");
        if (!confirm) {
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
            QCOMPARE(ui.lineCount(), 3);
            return;
        }
        QCOMPARE(tp->texts().last(), SaleStore::deletedMessage(QStringLiteral("0000001")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Components")), qint64(0));
        // The delete gives back what the save took: 7 + 3 = 10 laptops and 18 + 2 = 20 cables. The
        // service stays at 5, as its sale took nothing.
        QCOMPARE(available(laptop), 10.0);
        QCOMPARE(available(service), 5.0);
        QCOMPARE(available(cable), 20.0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE PicStatus = 0")), qint64(3));
        // The form starts a new invoice.
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(ui.form->snapshot().isEmpty());
        QVERIFY(!ui.w<QWidget>("DeleteBut")->isEnabled());
    }

    void transferFileCarriesTheInvoiceIntoAnUnsavedOne() {
        const qint64 id = saveNew();
        const QString file = folder->path() + QStringLiteral("/SaleInv.htm");
        // Queued like the answers: the next file choice gets this path. The import below queues it
        // again, since each dialog takes one entry.
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>("ExprtDataBut")->click();
        QVERIFY2(QFile::exists(file), qPrintable(tp->texts().join(u'|')));
        ui.press("NewBut");
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>("ImprtDataBut")->click();
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.cell(1, SalesCol::Product), QStringLiteral("Laptop"));
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Omar"));
        // The imported sale takes this shop's next number, not the 0000001 it carries in the file.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("595.00"));
        QCOMPARE(session().DocEditMode, 0);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        QVERIFY(!ui.w<QWidget>("PrintBut")->isEnabled());
        // Importing only fills the form. The count stays at one invoice until the cashier saves.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1).size(), 2);
        Q_UNUSED(id);
    }

    // Serials the sending shop stored with a line break or of 101 characters are sold here as stored,
    // numbering laptops this shop holds without serials.
    void transferFileSerialsAreSoldAsStored() {
        const qint64 id = saveNew();
        const QString lineBreak = QStringLiteral("L\n1"), longOne(101, u'L');
        // The CASE gives L-1 the serial with a line break and L-3 the one of 101 characters, in a
        // single statement; L-2 is kept out by the WHERE.
        db().exec(QStringLiteral("UPDATE Serial_Table SET serial = CASE serial WHEN 'L-1' THEN ? ELSE ? END "
                                 "WHERE serial IN ('L-1', 'L-3')"),
                  {lineBreak, longOne});
        const QString file = folder->path() + QStringLiteral("/SaleInv.htm");
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>("ExprtDataBut")->click();
        QVERIFY2(QFile::exists(file), qPrintable(tp->texts().join(u'|')));
        // The receiving shop: the laptops stand in the hall without serials.
        openSaved(id);
        tp->answers.push_back(MsgAnswer::Yes);
        ui.press("DeleteBut");
        // Runs after the delete, so the units are unsold again when they lose their serials. The
        // import then has no matching serial to find and must number these units from the file.
        db().exec(QStringLiteral("UPDATE Serial_Table SET serial = ''"));
        ui.press("NewBut");
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>("ImprtDataBut")->click();
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{lineBreak, longOne}));
        tp->clear();
        ui.press("SaveBut");
        QVERIFY2(!tp->texts().isEmpty() && tp->texts().first() == QStringLiteral("تم حفظ البيانات"),
                 qPrintable(tp->texts().join(u'|')));
        // The line break sorts before the letter L, so the serial with the break comes first in
        // the joined text, as in the expected value.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(serial, '|') FROM (SELECT serial FROM Serial_Table "
                                            "WHERE PicStatus = 1 AND product_id = ? ORDER BY serial)"),
                             {laptop})
                     .toString(),
                 lineBreak + u'|' + longOne);
    }

    // The VAT follows the shop's setting and falls once on the discounted amount, at the pick as
    // after any change: prices without VAT (the default) add it on top of an unmarked product's line,
    // prices with VAT contain it, a product marked "VAT added at sale" carries it on top once. The
    // VAT box is the rate every line and the invoice charge, typed before or after the line.
    void vatOfWhatTheCustomerPays_data() {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("pricesIncludeTax");  // the shop's setting
        // After the scan: "up", "down", "Q=n", "T=n" (the VAT box, open once a line stands), "add", "scan".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("total");       // the line's
        QTest::addColumn<double>("vat");         // the line's and the invoice's
        QTest::addColumn<double>("net");
        // Traced: 100 less the product's discount of 5 is 95, 15 % of it is 14.25, and the marked
        // line shows 109.25. The net is the same 109.25, because the VAT is already in the line
        // and must not be added again.
        QTest::newRow("marked, added at once") << true << 100.0 << "0" << QStringList{} << 109.25 << 14.25 << 109.25;
        QTest::newRow("marked, quantity up then down")
            << true << 100.0 << "0" << QStringList{"up", "down"} << 109.25 << 14.25 << 109.25;
        QTest::newRow("marked, two units, prices with VAT") << true << 100.0 << "1" << QStringList{"Q=2"} << 218.5 << 28.5 << 218.5;
        // The price contains the VAT here: 115 - 5 = 110, of which 110 x 15 / 115 = 14.35 is VAT.
        // Total and net are both 110.
        QTest::newRow("unmarked, prices with VAT") << false << 115.0 << "1" << QStringList{} << 110.0 << 14.35 << 110.0;
        QTest::newRow("unmarked, two units, prices with VAT") << false << 115.0 << "1" << QStringList{"Q=2"} << 220.0 << 28.7 << 220.0;
        QTest::newRow("unmarked, two units, prices without VAT: 33 on top")
            << false << 115.0 << "0" << QStringList{"Q=2"} << 220.0 << 33.0 << 253.0;
        QTest::newRow("unmarked, two units, setting never made")
            << false << 115.0 << "" << QStringList{"Q=2"} << 220.0 << 33.0 << 253.0;
        QTest::newRow("unmarked, up then down, prices without VAT")
            << false << 115.0 << "0" << QStringList{"up", "down"} << 110.0 << 16.5 << 126.5;
        QTest::newRow("marked, VAT box 0 before a line is added")
            << true << 100.0 << "0" << QStringList{"add", "T=0", "scan", "add"} << 190.0 << 0.0 << 190.0;
        QTest::newRow("marked, VAT box 0 after the line") << true << 100.0 << "0" << QStringList{"add", "T=0"} << 95.0 << 0.0 << 95.0;
        QTest::newRow("unmarked, VAT box 0 after the line")
            << false << 100.0 << "0" << QStringList{"add", "T=0"} << 95.0 << 0.0 << 95.0;
        QTest::newRow("marked, VAT box 10 after the line")
            << true << 100.0 << "0" << QStringList{"add", "T=10"} << 104.5 << 9.5 << 104.5;
        // The scan and second add merge into one line of two, 2 x 95 = 190. At the typed rate of
        // 10 the VAT inside it is 190 x 10 / 110 = 17.27.
        QTest::newRow("unmarked, VAT box 10 before a line is added, prices with VAT")
            << false << 100.0 << "1" << QStringList{"add", "T=10", "scan", "add"} << 190.0 << 17.27 << 190.0;
    }
    void vatOfWhatTheCustomerPays() {
        QFETCH(bool, onTop);
        QFETCH(double, price);
        QFETCH(QString, pricesIncludeTax);
        QFETCH(QStringList, steps);
        QFETCH(double, total);
        QFETCH(double, vat);
        QFETCH(double, net);
        ui.close();
        // Set while the form is closed, so that the form opened below starts with this row's
        // setting and finds the desk.
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), pricesIncludeTax);
        const qint64 group = addProductGroup(QStringLiteral("Desks"));
        addSaleItem({QStringLiteral("Desk"), group, QStringLiteral("4001"), price, 60, 10, 5, onTop});
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("4001"));
        QCOMPARE(ui.text("Rtxt"), QStringLiteral("5"));
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("15"));
        // Tells whether the steps already added the line. If not, the boxes still hold the line
        // being typed and are checked before it is added; after an add they no longer do.
        bool added = false;
        for (const QString& step : steps) {
            if (step.startsWith(u"Q=")) ui.type("Amounttxt", step.mid(2));
            else if (step.startsWith(u"T=")) ui.type("Tributetxt", step.mid(2));
            else if (step == u"add") { ui.press("AddBut"); added = true; }
            else if (step == u"scan") ui.scan(QStringLiteral("4001"));
            else ui.arrow(step == u"up");
        }
        if (!added) {
            QCOMPARE(ParseAmount(ui.text("Sumtxt")), total);
            QCOMPARE(ParseAmount(ui.text("AddTaxtxt")), vat);
            ui.press("AddBut");
        }
        QCOMPARE(ParseAmount(ui.text("Totallbl")), total);
        QCOMPARE(ParseAmount(ui.text("TotalPricelbl")), net);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        // One row is enough: where a row of the table adds the desk twice, the second add merges
        // into the first line.
        Query line = db().query(QStringLiteral("SELECT TotalSum, addvaluetax FROM Components"));
        QVERIFY(line.next());
        QCOMPARE(line.toDouble(0), total);
        QCOMPARE(line.toDouble(1), vat);
        Query h = db().query(QStringLiteral("SELECT Amount, Rem_Amount, Pure_Amount, Bank, Tribute FROM Sell_Computer"));
        QVERIFY(h.next());
        QCOMPARE(h.toDouble(0), total);
        QCOMPARE(h.toDouble(1), vat);
        QCOMPARE(h.toDouble(2), net);
        // Bank stores the setting the sale was made under, 1 for prices with VAT; a setting never
        // made is an empty text, which toInt reads as 0.
        QCOMPARE(h.toInt(3), pricesIncludeTax.toInt());
        // Finds the rate typed in the steps, if any, and falls back to "T=15", the shop's rate;
        // mid(2) cuts off the "T=".
        const QString typedRate = steps.filter(QStringLiteral("T=")).value(0, QStringLiteral("T=15")).mid(2);
        QCOMPARE(h.toDouble(4), typedRate.toDouble());
    }

    // A sale read from another shop's file shows, before and after its save, and stores the sender's
    // figures: each line's VAT and total and the invoice's VAT and net as the sending shop stored
    // them by its setting, its marks, its discount and its VAT box, whatever this shop marks or sets;
    // its A4 prints them. A file of a shop that keeps no VAT in it is worked by this shop's rule,
    // each line showing the share its save stores.
    void saleReadFromAnotherShopKeepsItsFigures_data() {
        QTest::addColumn<QString>("senderSetting");
        QTest::addColumn<bool>("senderMarks");    // the disk and the board "VAT added at sale"
        QTest::addColumn<QString>("receiverSetting");
        QTest::addColumn<bool>("receiverMarks");
        QTest::addColumn<QString>("tribute");     // the sender's VAT box: "15%" a rate, else an amount
        QTest::addColumn<bool>("withoutVat");     // the file keeps no VAT (an older shop's)
        QTest::addColumn<bool>("throughDraft");   // left by "خروج" before its save, brought back from its draft
        QTest::newRow("sender marks, receiver not, prices without VAT") << "0" << true << "0" << false << "15%" << false << false;
        QTest::newRow("receiver marks, sender not, prices with VAT") << "1" << false << "1" << true << "15%" << false << false;
        QTest::newRow("sender without VAT in prices, receiver with") << "0" << false << "1" << false << "15%" << false << false;
        QTest::newRow("VAT typed as the amount 60") << "0" << true << "0" << false << "60" << false << false;
        QTest::newRow("a file that keeps no VAT") << "0" << true << "0" << false << "15%" << true << false;
        QTest::newRow("sender marks, receiver not, from its draft") << "0" << true << "0" << false << "15%" << false << true;
        QTest::newRow("receiver marks, sender not, prices with VAT, from its draft")
            << "1" << false << "1" << true << "15%" << false << true;
        QTest::newRow("sender without VAT in prices, receiver with, from its draft")
            << "0" << false << "1" << false << "15%" << false << true;
        QTest::newRow("VAT typed as the amount 60, from its draft") << "0" << true << "0" << false << "60" << false << true;
    }
    void saleReadFromAnotherShopKeepsItsFigures() {
        QFETCH(QString, senderSetting);
        QFETCH(bool, senderMarks);
        QFETCH(QString, receiverSetting);
        QFETCH(bool, receiverMarks);
        QFETCH(QString, tribute);
        QFETCH(bool, withoutVat);
        QFETCH(bool, throughDraft);
        const qint64 group = addProductGroup(QStringLiteral("Parts"));
        const qint64 disk = addSaleItem({QStringLiteral("Disk"), group, QStringLiteral("6001"), 19.99, 10, 10, 0.33});
        const qint64 board = addSaleItem({QStringLiteral("Board"), group, QStringLiteral("6002"), 115, 80, 10});
        addSaleItem({QStringLiteral("Phone"), group, QStringLiteral("6003"), 260, 200, 10});
        // One database plays both shops. The form is closed while the setting and the marks change
        // and opened afterwards, so it works by the new rules; the phone is left out and stays
        // unmarked.
        const auto shop = [&](const QString& setting, bool marks) {
            ui.close();
            SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), setting);
            db().exec(QStringLiteral("UPDATE Products SET ExpChk = ? WHERE id IN (?, ?)"), {marks ? 1 : 0, disk, board});
            ui.open();
        };
        // What an invoice stored: its VAT and net, then each line's total and VAT.
        const auto stored = [](qint64 id) {
            // To the cent, as every screen and printout shows them.
            const auto pair = [](const Query& q) {
                // Both the stored and the shown figures are brought to this "a / b" form with two
                // decimals, so the lists of the two shops can be compared as text.
                return FormatAmount(q.toDouble(0)) + QStringLiteral(" / ") + FormatAmount(q.toDouble(1));
            };
            Query h = db().query(QStringLiteral("SELECT Rem_Amount, Pure_Amount FROM Sell_Computer WHERE id = ?"));
            h.bind(1, id);
            // The header pair always takes the first place, empty if the invoice is not found, so
            // index r is line r in the checks below.
            QStringList rows{h.next() ? pair(h) : QString()};
            Query q = db().query(QStringLiteral("SELECT TotalSum, addvaluetax FROM Components WHERE SellComputer_id = ? "
                                                "ORDER BY rowid"));
            q.bind(1, id);
            while (q.next()) rows << pair(q);
            return rows;
        };

        // The sending shop: 3 disks less 0.33 a unit, a board, a phone, 5.00 off the invoice.
        shop(senderSetting, senderMarks);
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.addLine(QStringLiteral("6001"), QStringLiteral("3"));
        ui.addLine(QStringLiteral("6002"), QStringLiteral("1"));
        ui.addLine(QStringLiteral("6003"), QStringLiteral("1"));
        ui.type("Rebatetxt", QStringLiteral("5"));
        if (!tribute.endsWith(u'%')) {
            QCheckBox* percent = ui.w<QCheckBox>("TributeChk");
            // Unticks the percent box, by a click near its right edge where the tick stands on
            // this form. It must happen before the typing, so that 60 is taken as an amount and
            // not as a rate.
            QTest::mouseClick(percent, Qt::LeftButton, {}, QPoint(percent->width() - 8, percent->height() / 2));
            QVERIFY(!percent->isChecked());
            ui.type("Tributetxt", tribute);
        }
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        const qint64 sent = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        const QStringList sender = stored(sent);
        const QString file = folder->path() + QStringLiteral("/SaleInv.htm");
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>("ExprtDataBut")->click();
        QVERIFY2(QFile::exists(file), qPrintable(tp->texts().join(u'|')));
        if (withoutVat) {
            // The transfer file is a database itself, so the VAT columns are set to NULL in it
            // directly. The connection is local to this block and is gone before the import reads
            // the file.
            auto f = Database::open(file, TransferFileKey());
            f->exec(QStringLiteral("UPDATE Sell_Computer SET Rem_Amount = NULL"));
            f->exec(QStringLiteral("UPDATE Components SET addvaluetax = NULL"));
        }

        // The receiving shop, with its own marks and setting.
        shop(receiverSetting, receiverMarks);
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>("ImprtDataBut")->click();
        QCOMPARE(ui.lineCount(), 3);
        const auto shown = [&] {
            QStringList rows{ui.text("Remtxt") + QStringLiteral(" / ") + ui.text("TotalPricelbl")};
            for (int r = 1; r <= ui.lineCount(); ++r) rows << ui.cell(r, SalesCol::Total) + QStringLiteral(" / ") + ui.cell(r, SalesCol::AddTax);
            return rows;
        };
        // Taken as the import left the form. The draft, the save and the reopening are each
        // compared with it, so a figure that moves at any of these steps is caught there.
        const QStringList before = shown();
        const auto cents = [](const QString& shownText) { return FormatAmount(ParseAmount(shownText)); };
        if (!withoutVat) {
            QStringList seen{cents(ui.text("Remtxt")) + QStringLiteral(" / ") + cents(ui.text("TotalPricelbl"))};
            for (int r = 1; r <= 3; ++r)
                seen << cents(ui.cell(r, SalesCol::Total)) + QStringLiteral(" / ") + cents(ui.cell(r, SalesCol::AddTax));
            QCOMPARE(seen, sender);
        }
        if (throughDraft) {
            // Brought back from its draft, it shows what it showed as read, the boxes and paid amount too.
            const auto boxes = [&] {
                QStringList texts;
                for (const char* box : {"Totallbl", "Rebatetxt", "Tributetxt", "Paytxt", "Text2"}) texts << ui.text(box);
                return texts;
            };
            const QStringList read = boxes();
            // Closing with the sale unsaved leaves it as a draft and opening brings it back. The
            // sender's VAT must travel through the draft too, or this shop's rule would work it
            // out anew.
            ui.close();
            ui.open();
            QCOMPARE(ui.lineCount(), 3);
            QCOMPARE(shown(), before);
            QCOMPARE(boxes(), read);
        }
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        const qint64 received = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        // Makes sure a second invoice was stored; otherwise the comparison would hold the sender's
        // invoice against itself.
        QVERIFY(received != sent);
        QCOMPARE(shown(), before);
        const QStringList receiver = stored(received);
        if (!withoutVat) {
            QCOMPARE(receiver, sender);
        } else {
            // Worked here: the lines shown are the lines stored, and they add up to the invoice's VAT.
            for (int r = 1; r <= 3; ++r)
                QCOMPARE(ParseAmount(before[r].section(QStringLiteral(" / "), 1, 1)),
                         ParseAmount(receiver[r].section(QStringLiteral(" / "), 1, 1)));
            // Both sides are rounded to two decimals in SQL, since a sum of doubles can differ
            // from the header in its last bits.
            QCOMPARE(db().scalar(QStringLiteral("SELECT round(total(addvaluetax), 2) FROM Components WHERE SellComputer_id = ?"),
                                 {received}).toDouble(),
                     db().scalar(QStringLiteral("SELECT round(Rem_Amount, 2) FROM Sell_Computer WHERE id = ?"), {received})
                         .toDouble());
        }
        // Reopened here and saved with nothing changed, it keeps every figure it stored.
        ui.press("NewBut");
        openSaved(received);
        QCOMPARE(shown(), before);
        ui.press("SaveBut");
        // Compares what is stored after the second save with what the first one stored: opening
        // and saving must not run the sender's figures through this shop's rule.
        QCOMPARE(stored(received), receiver);
        // Its printout carries the VAT it stored, and no rate beside a VAT typed as an amount.
        reports::Layout a4 = SaleLayout(SalePaper::A4);
        const std::optional<reports::ReportPrint> print = SaleInvoiceReport(received, SalePaper::A4, {}, {});
        QVERIFY(print && reports::prepareReport(a4, *print));
        QCOMPARE(a4.caption(QStringLiteral("Tributelbl")),
                 FormatAmount(ParseAmount(receiver[0].section(QStringLiteral(" / "), 0, 0))));
        // The rate's caption is empty exactly when the VAT was typed as an amount, as there is
        // then no rate to print.
        QCOMPARE(a4.caption(QStringLiteral("TPerlbl")).isEmpty(), !tribute.endsWith(u'%'));
        // Ends on "0", prices without VAT, because the tests that follow count on it, such as the
        // one that expects 684.25.
        SaveSetting(QStringLiteral("ORVA"), QStringLiteral("software"), QStringLiteral("WithTaxOrNo"), "0");
    }

    // With the shop's rate at 0 in the settings a new sale's VAT box reads 0 and charges none.
    void shopRateZero() {
        ui.close();
        setVatRate(0);
        const qint64 group = addProductGroup(QStringLiteral("Cables"));
        // The product is marked "VAT added at sale", so the mark is put to the test with a rate of
        // 0: it must add nothing and leave the net at 35.00.
        addSaleItem({QStringLiteral("Cable"), group, QStringLiteral("4002"), 35, 20, 10, 0, true});
        ui.open();
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("0"));
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("4002"));
        ui.press("AddBut");
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("35.00"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        Query h = db().query(QStringLiteral("SELECT Tribute, Rem_Amount, Pure_Amount FROM Sell_Computer"));
        QVERIFY(h.next());
        QCOMPARE(h.toDouble(0), 0.0);
        QCOMPARE(h.toDouble(1), 0.0);
        QCOMPARE(h.toDouble(2), 35.0);
    }

    // An invoice stored before no line was taxed twice opens with what it stored, and a save that
    // changes nothing keeps it.
    void aStoredInvoiceKeepsItsFigures() {
        const qint64 id = saveNew();
        // The invoice's lines come to 595, and 595 + 89.25 = 684.25. The header is written by SQL,
        // so the reopened form has to show these stored figures and the save has to keep them.
        db().exec(QStringLiteral("UPDATE Sell_Computer SET Rem_Amount = 89.25, Pure_Amount = 684.25 WHERE id = ?"), {id});
        ui.press("NewBut");
        openSaved(id);
        QCOMPARE(ui.text("TotalPricelbl"), QStringLiteral("684.25"));
        QCOMPARE(ui.text("Remtxt"), QStringLiteral("89.25"));
        ui.press("SaveBut");
        Query h = db().query(QStringLiteral("SELECT Rem_Amount, Pure_Amount FROM Sell_Computer WHERE id = ?"));
        h.bind(1, id);
        QVERIFY(h.next());
        QCOMPARE(h.toDouble(0), 89.25);
        QCOMPARE(h.toDouble(1), 684.25);
    }

    // A marked product of 19.99 less 0.33 a unit: its line is stored as it shows, to the cent, and
    // adds up with its VAT and the header. A save of the reopened invoice that changes nothing
    // changes no stored row, whichever release stored it (the halalas of earlier ones stay).
    void aMarkedLineIsStoredToTheCent_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("stored");  // "": as this release stores it; else TotalSum/addvaluetax an earlier one left
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("vat");
        // Traced: 19.99 - 0.33 = 19.66 a unit, 58.98 for three, with a VAT of 8.847 that rounds to
        // 8.85. The total is 58.98 + 8.85 = 67.83, where the unrounded sum would be 67.827.
        QTest::newRow("three, this release") << "3" << "" << 67.83 << 8.85;
        QTest::newRow("three, the release before") << "3" << "67.827/8.85" << 67.83 << 8.85;
        QTest::newRow("three, two releases before") << "3" << "67.827/8.847" << 67.83 << 8.85;
        QTest::newRow("two, two releases before") << "2" << "45.218/5.898" << 45.22 << 5.9;
    }
    void aMarkedLineIsStoredToTheCent() {
        QFETCH(QString, quantity);
        QFETCH(QString, stored);
        QFETCH(double, total);
        QFETCH(double, vat);
        ui.close();
        const qint64 group = addProductGroup(QStringLiteral("Disks"));
        addSaleItem({QStringLiteral("Disk"), group, QStringLiteral("6001"), 19.99, 10, 10, 0.33, true});
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("6001"));
        ui.type("Amounttxt", quantity);
        QCOMPARE(ParseAmount(ui.text("Sumtxt")), total);
        QCOMPARE(ParseAmount(ui.text("AddTaxtxt")), vat);
        ui.press("AddBut");
        QCOMPARE(ParseAmount(ui.cell(1, SalesCol::Total)), total);
        QCOMPARE(ParseAmount(ui.cell(1, SalesCol::AddTax)), vat);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        const qint64 id = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        // The third column works out the line before VAT from its stored price, quantity and
        // discount, so the stored total is checked against its parts and not only against the
        // expected number.
        Query l = db().query(QStringLiteral("SELECT TotalSum, addvaluetax, Price * Amount - ReAmount * Amount FROM Components"));
        QVERIFY(l.next());
        QCOMPARE(l.toDouble(0), total);
        QCOMPARE(l.toDouble(1), vat);
        // Added up as Currency, because the same sum in doubles can miss equality by a tiny
        // fraction although the cents agree.
        QCOMPARE(Currency::fromDouble(l.toDouble(2)) + Currency::fromDouble(vat), Currency::fromDouble(total));
        Query h = db().query(QStringLiteral("SELECT Amount, Rem_Amount, Pure_Amount FROM Sell_Computer"));
        QVERIFY(h.next());
        QCOMPARE(h.toDouble(0), total);
        QCOMPARE(h.toDouble(1), vat);
        QCOMPARE(h.toDouble(2), total);
        if (!stored.isEmpty()) {
            const QStringList was = stored.split(u'/');
            // Puts back the finer figures of an earlier release. No WHERE is needed, as this
            // test's database holds one invoice with one line.
            db().exec(QStringLiteral("UPDATE Components SET TotalSum = ?, addvaluetax = ?"), {was[0].toDouble(), was[1].toDouble()});
            db().exec(QStringLiteral("UPDATE Sell_Computer SET Amount = ?, Rem_Amount = ?"), {was[0].toDouble(), was[1].toDouble()});
        }
        // Taken after the figures above were replaced, so the comparison at the end is with the
        // older release's values, 67.827 included, and not with the rounded ones.
        const QStringList before = storedRows(id);
        // Another member, later: an unchanged save leaves even who and when.
        tp->clock = QDateTime(QDate(2026, 12, 20), QTime(18, 5));
        // With another user and a later clock, a save that rewrote the header would show in the
        // stored name, date or time, so the comparison catches a needless rewrite even when the
        // amounts agree.
        session().CurrentStaffId = signInWithEveryRight(QStringLiteral("manager"));
        ui.press("NewBut");
        openSaved(id);
        // The screen rounds what it shows, 67.827 reading as 67.83. The save must not take this
        // shown value for a change and write it back.
        QCOMPARE(ParseAmount(ui.cell(1, SalesCol::Total)), total);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);
        QCOMPARE(storedRows(id), before);
    }

    // A stored invoice of marked products under an invoice discount, reopened and corrected, is
    // charged as the same invoice typed straight: each line from its price, quantity, discount and
    // mark, never from its stored share of the VAT. The typing screen shows each line's VAT as the
    // save stores it, and so does the reopened one.
    void aCorrectedInvoiceIsChargedAsTypedStraight_data() {
        QTest::addColumn<QString>("pricesIncludeTax");
        QTest::addColumn<QString>("correction");  // "disk=2": the disk's quantity; "cable-": the cable removed
        QTest::newRow("prices without VAT, the disk to 2") << "0" << "disk=2";
        QTest::newRow("prices without VAT, the cable removed") << "0" << "cable-";
        QTest::newRow("prices with VAT, the disk to 2") << "1" << "disk=2";
        QTest::newRow("prices with VAT, the cable removed") << "1" << "cable-";
    }
    void aCorrectedInvoiceIsChargedAsTypedStraight() {
        QFETCH(QString, pricesIncludeTax);
        QFETCH(QString, correction);
        ui.close();
        // Declared after the form closes and before it opens, and kept to the end of the test, so
        // both the typed and the corrected invoice are worked under the same setting.
        const PricesSetting setting(pricesIncludeTax);
        const qint64 group = addProductGroup(QStringLiteral("Parts"));
        addSaleItem({QStringLiteral("Disk"), group, QStringLiteral("6001"), 19.99, 10, 10, 0.33, true});
        addSaleItem({QStringLiteral("Board"), group, QStringLiteral("6002"), 115, 80, 10, 0, true});
        addSaleItem({QStringLiteral("Thin cable"), group, QStringLiteral("6003"), 12.5, 5, 10, 0.5});
        addSaleItem({QStringLiteral("Phone"), group, QStringLiteral("6004"), 260, 200, 10});
        ui.open();
        struct Typed {
            QString code, quantity;
        };
        const auto typeInvoice = [&](const std::vector<Typed>& lines) {
            ui.typeInList("CustNametxt", QStringLiteral("Omar"));
            for (const Typed& t : lines) {
                ui.scan(t.code);
                ui.type("Amounttxt", t.quantity);
                ui.press("AddBut");
            }
            // The discount is typed after the lines, so the VAT shares already in the grid have to
            // be worked out again for it.
            ui.type("Rebatetxt", QStringLiteral("5"));
        };
        const auto gridVats = [&] {
            QStringList vats;
            for (int r = 1; r <= ui.lineCount(); ++r) vats << FormatAmount(ParseAmount(ui.cell(r, SalesCol::AddTax)));
            return vats;
        };
        // Gives three header figures, then one "VAT/total" entry for each line, then a closing
        // word on whether the line VATs add up. The checks below rely on these positions.
        const auto storedOf = [&](qint64 id) {
            QStringList figures;
            Query h = db().query(QStringLiteral("SELECT Amount, Rem_Amount, Pure_Amount FROM Sell_Computer WHERE id = ?"));
            h.bind(1, id);
            if (h.next()) figures << FormatAmount(h.toDouble(0)) << FormatAmount(h.toDouble(1)) << FormatAmount(h.toDouble(2));
            Currency lines;
            Query l = db().query(QStringLiteral("SELECT addvaluetax, TotalSum FROM Components WHERE SellComputer_id = ? ORDER BY rowid"));
            l.bind(1, id);
            while (l.next()) {
                figures << FormatAmount(l.toDouble(0)) + u'/' + FormatAmount(l.toDouble(1));
                lines += Currency::fromDouble(l.toDouble(0));
            }
            // The lines' VATs add up to the invoice's.
            figures << (lines == Currency::fromAmountText(figures.value(1)) ? QStringLiteral("adds up") : QStringLiteral("does not add up"));
            return figures;
        };

        typeInvoice({{"6001", "3"}, {"6002", "1"}, {"6003", "2"}, {"6004", "1"}});
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        const qint64 first = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        ui.press("NewBut");
        openSaved(first);
        if (correction == u"disk=2") {
            // Clicking the row takes the line up for a change, so AddBut replaces its quantity, 3
            // becoming 2. A fresh scan of the same code would have merged into it and made 5.
            ui.clickRow(1);
            ui.type("Amounttxt", QStringLiteral("2"));
            ui.press("AddBut");
        } else {
            ui.clickRow(3);
            ui.press("ClearBut");
        }
        // Read before the save, so it shows what the form worked out while the cashier was
        // correcting, not what a reload brought back.
        const QStringList correctedOnScreen = gridVats();
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);

        ui.press("NewBut");
        if (correction == u"disk=2")
            typeInvoice({{"6001", "2"}, {"6002", "1"}, {"6003", "2"}, {"6004", "1"}});
        else
            typeInvoice({{"6001", "3"}, {"6002", "1"}, {"6004", "1"}});
        const QStringList typedOnScreen = gridVats();
        const QString typedNet = ui.text("TotalPricelbl");
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        const qint64 straight = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();

        // The invoice typed straight is the measure: first it must add up in itself, then the
        // corrected one must equal it figure by figure.
        const QStringList stored = storedOf(straight);
        QCOMPARE(stored.last(), QStringLiteral("adds up"));
        QCOMPARE(storedOf(first), stored);
        QCOMPARE(stored.value(2), typedNet);
        QStringList storedVats;
        // Skips the three header figures and drops the closing word, hence size - 4: with four
        // lines the list has 8 entries and 4 are taken.
        for (const QString& line : stored.mid(3, stored.size() - 4)) storedVats << line.section(u'/', 0, 0);
        QCOMPARE(typedOnScreen, storedVats);
        QCOMPARE(correctedOnScreen, storedVats);
        ui.press("NewBut");
        openSaved(first);
        QCOMPARE(gridVats(), storedVats);
    }

    // The grid's VAT column shows each line's share of the invoice's VAT while typing, as the save
    // stores it: of a VAT typed as an amount, under an invoice discount, of a rate shared to the cent.
    void theGridShowsEachLinesShare_data() {
        QTest::addColumn<QStringList>("lines");  // code x quantity
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("amount");     // the VAT typed as an amount; empty: the rate 15
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("10 typed on a chair of 115.00") << QStringList{"3001x1"} << "0" << "10" << QStringList{"10.00"};
        // Traced: the VAT of 10 is shared by line value, 10 x 115 / 215 = 5.35 for the chair and
        // 10 x 100 / 215 = 4.65 for the cable, together 10.00 again.
        QTest::newRow("10 typed on a chair and a cable, 5 off")
            << QStringList{"3001x1", "7001x1"} << "5" << "10" << QStringList{"5.35", "4.65"};
        // 15 % of 147.15 is 22.07. Rounding each line alone would give 1.13 + 17.25 + 3.70 =
        // 22.08, a cent too much, so the short cable shows 1.12.
        QTest::newRow("a cable of 7.50 beside others at 15 %")
            << QStringList{"3002x1", "3001x1", "3003x1"} << "0" << "" << QStringList{"1.12", "17.25", "3.70"};
        // The lines before VAT are 58.98, 110 and 115, in all 283.98. Less 5 that is 278.98, with
        // a VAT of 41.85, and the three shares add up to it.
        QTest::newRow("marked lines under 5 off") << QStringList{"3004x3", "3005x1", "3001x1"} << "5" << ""
                                                   << QStringList{"8.69", "16.21", "16.95"};
    }
    void theGridShowsEachLinesShare() {
        QFETCH(QStringList, lines);
        QFETCH(QString, rebate);
        QFETCH(QString, amount);
        QFETCH(QStringList, shares);
        ui.close();
        const qint64 group = addProductGroup(QStringLiteral("Chairs"));
        addSaleItem({QStringLiteral("Chair"), group, QStringLiteral("3001"), 115, 60, 10});
        addSaleItem({QStringLiteral("Short cable"), group, QStringLiteral("3002"), 7.5, 3, 10});
        addSaleItem({QStringLiteral("Mat"), group, QStringLiteral("3003"), 24.65, 10, 10});
        addSaleItem({QStringLiteral("Disk"), group, QStringLiteral("3004"), 19.99, 10, 10, 0.33, true});
        addSaleItem({QStringLiteral("Board"), group, QStringLiteral("3005"), 115, 80, 10, 5, true});
        ui.open();
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        for (const QString& line : lines) {
            // An entry such as "3004x3" splits at the x into the code to scan and the quantity to
            // type.
            ui.scan(line.section(u'x', 0, 0));
            ui.type("Amounttxt", line.section(u'x', 1));
            ui.press("AddBut");
        }
        if (!amount.isEmpty()) {
            auto* percent = ui.w<QCheckBox>("TributeChk");
            QTest::mouseClick(percent, Qt::LeftButton, {}, QPoint(percent->width() - 6, 8));
            QVERIFY(!percent->isChecked());
            ui.type("Tributetxt", amount);
        }
        ui.type("Rebatetxt", rebate);
        // Read before the save: the grid has to show the final shares while the invoice is still
        // being typed. The stored ones are compared with the same list afterwards.
        QStringList shown;
        for (int r = 1; r <= ui.lineCount(); ++r) shown << FormatAmount(ParseAmount(ui.cell(r, SalesCol::AddTax)));
        QCOMPARE(shown, shares);
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kSaved);
        QStringList stored;
        Currency sum;
        Query l = db().query(QStringLiteral("SELECT addvaluetax FROM Components ORDER BY rowid"));
        while (l.next()) {
            stored << FormatAmount(l.toDouble(0));
            sum += Currency::fromDouble(l.toDouble(0));
        }
        QCOMPARE(stored, shares);
        // Compared as Currency, so the lines must meet the invoice's VAT to the cent without the
        // noise of adding doubles.
        QCOMPARE(sum, Currency::fromDouble(db().scalar(QStringLiteral("SELECT Rem_Amount FROM Sell_Computer")).toDouble()));
    }

    void newBut2ResetsWithoutDraftOrVat() {
        enterThreeLines();
        // Calls the handler directly. Unlike an ordinary new sale, which starts with the shop's
        // rate of 15, this reset leaves the VAT box at 0, and the three typed lines are dropped
        // without a draft.
        ui.form->NewBut2_Click();
        QCOMPARE(ui.lineCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), qint64(0));
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("0"));
        // No invoice was saved, so the number on offer is still the first one.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
    }
};

// Supplies main with an application object for the widgets. The class with Q_OBJECT is declared in
// this source file, so its moc file has to be included after it.
QTEST_MAIN(TestSalesWire)
#include "test_sales_wire.moc"
