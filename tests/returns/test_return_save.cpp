// Saving, changing, opening and deleting returns through both return forms, as counter staff do:
// the hall stock, the number registers, the party balances, the vouchers, the serial register with
// units sold or returned again since, the rights, and each form's own state.
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QTimer>

#include "FreshShop.h"
#include "Scalars.h"
#include "ReturnFixture.h"
#include "catalogue/EntryList.h"
#include "core/Rights.h"
#include "documents/DocumentEdits.h"
#include "documents/PickedRows.h"
#include "documents/SaleQr.h"
#include "documents/SerialUnits.h"
#include "documents/WorkingSerials.h"
#include "mainwindow/Commands.h"
#include "money/VoucherFrm.h"
#include "parties/CustomerBalance.h"
#include "parties/SupplierBalance.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseForms.h"
#include "returns/ReturnForms.h"
#include "mainwindow/MainFrm.h"
#include "sales/SalesForms.h"
#include "sales/SellComputerFrm.h"
#include "returns/ReturnTotals.h"
#include "Tools.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// What a voucher form displayed at the moment it opened. The amount is kept as text, so the tests
// also check its formatting, and kind stays -1, the index a combo box has with no selection, until
// it is filled in.
struct ShownVoucher {
    int kind = -1;
    QString name;
    QString amount;
    QString detail;
};
}  // namespace

// Most tests take a sales flag and run once for each kind of return; variant() turns the flag into
// the table names, rights and texts of that side, so one body serves both forms. The forms are
// driven through their widgets by ui, and the outcome is then read back from the database rather
// than trusted from the screen. QtTest calls init and cleanup around each data row, so numbers,
// stock and balances start afresh and no row depends on the one before.
class TestReturnSave : public QObject, FreshShop {
    Q_OBJECT
    std::unique_ptr<ModalCloser<VoucherFrm>> vouchers;
    // Vouchers in the order they opened during the current test. It is emptied only in init, so a
    // test that saves several times compares the growing size: 1 after the first cash save, 2
    // after the second, and still 2 after a credit one.
    QList<ShownVoucher> shown;
    // Set by a test just before a save whose voucher should be stored. The inspect callback resets
    // it, so it covers one voucher and later ones are recorded without being saved.
    bool saveVoucher = false;
    // Row ids of the signed-in clerk, the item group and the two parties, filled again by init for
    // each test.
    qint64 staff = 0, group = 0, customer = 0, supplier = 0;
    ReturnDriver ui;

    // The two variants differ in header, line and number tables, in the serial link column and its
    // kept status, and in rights and messages. A test that spells one of these out itself holds
    // for one side only.
    const ReturnVariant& variant(bool sales) { return sales ? SalesReturnVariant() : PurchaseReturnVariant(); }
    // Starts a return that is not stored yet. The form of the step before is closed first, so
    // nothing left on its screen reaches the new one.
    void open(bool sales) {
        ui.close();
        if (sales)
            ui.open<ReSalesFrm>();
        else
            ui.open<RePurchaseFrm>();
    }
    // Goes through the same functions the program uses to open a stored return, not through
    // ui.open, so the driver has to be pointed at the resulting form by hand. Changes on screen
    // that were not saved are dropped with the closed form.
    void reopen(bool sales, qint64 id) {
        ui.close();
        if (sales)
            OpenSalesReturnForEditing(id);
        else
            OpenPurchaseReturnForEditing(id);
        // The two form classes are siblings, and the conditional operator needs one common type,
        // so one side is cast to the ReturnFrm base and the other converts to it.
        ui.form = sales ? static_cast<ReturnFrm*>(forms().loaded<ReSalesFrm>()) : forms().loaded<RePurchaseFrm>();
        QVERIFY(ui.form);
    }
    void chooseParty(bool sales) {
        ui.typeInList("Companytxt", sales ? QStringLiteral("Customer One") : QStringLiteral("Supplier One"));
    }
    // Index 1 is credit, stored as PayKind 1. Index 0, cash, is what a new return has when a test
    // leaves the payment alone, and that is what makes a save open a voucher.
    void credit() { ui.w<QComboBox>("Paymenttxt")->setCurrentIndex(1); }
    // Hall stock as stored, not as the form shows it. A double, because quantities are, and it may
    // be negative after a purchase return.
    double hall(qint64 product) { return number(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {product}); }
    // The sign tells who owes: positive is what the shop owes the party, negative what the party
    // owes the shop. A sales return of 230 gives 230.00, a purchase return of 184 gives -184.00.
    QString balanceOf(bool sales) { return (sales ? CustomerBalance(customer) : MWBalance(supplier)).toString(); }
    // Takes the highest id, so it means the return just saved. The tests call it while the table
    // holds a single return.
    qint64 onlyReturn(bool sales) { return count(QStringLiteral("SELECT max(id) FROM %1").arg(variant(sales).header)); }
    // Clicking a row brings the line up for editing, and AddBut then writes it back to the same
    // row instead of adding another: roundTrip still counts one stored line afterwards. Rows count
    // from 1. Nothing reaches the database until SaveBut is pressed.
    void changeLine(int row, const QString& quantity) {
        ui.clickRow(row);
        ui.type("Amounttxt", quantity);
        ui.press("AddBut");
    }
    // A serial typed for each unit of line `index`, in order.
    void typeSerials(int index, const QStringList& serials) {
        WorkingSerials& list = ui.form->workingSerials();
        const QList<WorkingSerialRow> rows = list.rowsOfLine(index);
        // Stops at the shorter of the two lists, so serials beyond the line's units are ignored
        // and units beyond the serials keep what they had. An empty string clears a unit's serial,
        // which is how purchaseSerials releases P2.
        for (int i = 0; i < serials.size() && i < rows.size(); ++i) list.setSerial(rows[i].id, serials[i]);
    }
    // Puts a unit straight into the register and returns its row id. Status 0 is a unit in stock,
    // 1 a unit that has left, whether sold or sent back to its supplier. A null serial makes a
    // unit that is counted but has no number.
    qint64 addSerial(qint64 product, const QVariant& serial, int status) {
        db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, PicStatus) VALUES (?, ?, ?)"),
                  {product, serial, status});
        return db().lastInsertId();
    }
    // Tests that compare this whole list clear the messages just before the press, so one message
    // too many fails as surely as a wrong one.
    QStringList shownTexts() const {
        QStringList all;
        for (const ShownMessage& m : tp->messages) all << m.text;
        return all;
    }

private slots:
    // The order matters: the shop must be open before rows can be added, and the clerk signed in
    // before a form checks a right. The ids and the 15 percent VAT set here are the base of the
    // amounts in the data tables.
    void init() {
        openShop();
        staff = signInWithEveryRight(QStringLiteral("clerk"));
        setVat(15);
        group = addGroup(QStringLiteral("Parts"));
        customer = addCustomer(QStringLiteral("Customer One"));
        supplier = addSupplier(QStringLiteral("Supplier One"));
        shown.clear();
        saveVoucher = false;
        vouchers = std::make_unique<ModalCloser<VoucherFrm>>();
        // Called for each voucher a save brings up. The values are copied out at once, since the
        // form is gone by the time the test compares them.
        vouchers->inspect = [this](VoucherFrm& v) {
            shown << ShownVoucher{v.Custkindtxt->currentIndex(), v.CustNametxt->currentText(), v.Amounttxt->text(),
                                  v.Detailtxt->toPlainText()};
            if (saveVoucher) {
                // Reset before the save is queued, so the next voucher is not saved as well.
                saveVoucher = false;
                // Queued, not called, so inspect returns first and the save runs from the event
                // loop. With the voucher as context object, Qt drops the queued call if the form
                // is destroyed before then.
                QTimer::singleShot(0, &v, [&v] { v.SaveBut_Click(); });
            }
        };
        registerReturnForms();
    }
    // Undone in reverse: the form first, while its database and platform still exist, then the
    // voucher closer, then the named commands, then the platform and the folder. An empty handler
    // takes the registration back, so the next test starts with none left from this one.
    void cleanup() {
        ui.close();
        vouchers.reset();
        registerNamedCommand(QStringLiteral("ReSalesFrm"), {});
        registerNamedCommand(QStringLiteral("RePurchaseFrm"), {});
        platform.reset();
        folder.reset();
    }

    // New, saved again, edited, deleted: stock, totals, VAT text, number and balance at each step.
    void roundTrip_data() {
        // Both rows return 2 units at 15 percent VAT. Sales: 2 x 100 = 200, VAT 30, total 230,
        // stock 10 + 2 = 12; edited to 3 units, 345 and 13. Purchase: 2 x 80 = 160, VAT 24, total
        // 184, stock 1 - 2 = -1; edited to 1 unit, 92 and 0.
        QTest::addColumn<bool>("sales");
        QTest::addColumn<double>("opening");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("afterNew");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<double>("afterEdit");
        QTest::addColumn<QString>("editedQuantity");
        QTest::addColumn<QString>("editedTotal");
        QTest::addColumn<QString>("editedBalance");
        // The sales return: goods come back into the hall, the shop owes the customer.
        QTest::newRow("sales") << true << 10.0 << "100" << 12.0 << "230.00" << "30" << "230.00" << 13.0 << "3" << "345.00"
                               << "345.00";
        // The purchase return: goods leave the hall, below zero too; the supplier owes the shop.
        QTest::newRow("purchase") << false << 1.0 << "80" << -1.0 << "184.00" << "24" << "-184.00" << 0.0 << "1" << "92.00"
                                  << "-92.00";
    }
    void roundTrip() {
        QFETCH(bool, sales);
        QFETCH(double, opening);
        QFETCH(QString, price);
        QFETCH(double, afterNew);
        QFETCH(QString, total);
        QFETCH(QString, vat);
        QFETCH(QString, balance);
        QFETCH(double, afterEdit);
        QFETCH(QString, editedQuantity);
        QFETCH(QString, editedTotal);
        QFETCH(QString, editedBalance);
        const ReturnVariant& v = variant(sales);
        // The last two values are the buying price 80 and the selling price 100. The buying price
        // is what the Buying_Price check further down rests on.
        const qint64 p = addItem({QStringLiteral("P"), group, QStringLiteral("100"), opening, 80, 100});
        // Taken before the save, so that the later check compares a difference and does not depend
        // on what the shop already held.
        const Currency allCustomers = TotalCustomersBalance(false);
        // The other kind's register does not number this one.
        for (int i = 0; i < 3; ++i)
            db().exec(QStringLiteral("INSERT INTO %1 (Inv_id, Inv_No) VALUES (0, 'x')")
                          .arg(sales ? QStringLiteral("RPInvNo") : QStringLiteral("RSInvNo")));
        open(sales);
        // With a register shared by both kinds, the three rows just inserted would have pushed
        // this number up.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        chooseParty(sales);
        ui.addLine(QStringLiteral("100"), QStringLiteral("2"), price);
        ui.press("SaveBut");
        QCOMPARE(hall(p), afterNew);
        const qint64 id = onlyReturn(sales);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.header)), 1);
        QCOMPARE(textOf(QStringLiteral("SELECT InvNo FROM %1 WHERE id = ?").arg(v.header), {id}), QStringLiteral("0000001"));
        QCOMPARE(FormatAmount(number(QStringLiteral("SELECT TotalSum FROM %1").arg(v.header))), total);
        // CheckNo holds the VAT amount as text, whatever its name suggests, so it is compared as
        // "30" and not as a formatted 30.00.
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM %1").arg(v.header)), vat);
        // The number register has its own row that points back to the return, so a number stays
        // tied to the return it was given to.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Inv_id = ? AND Inv_No = '0000001'").arg(v.numbers), {id}), 1);
        // Payed stays 0: saving the return pays nothing, and money moves only through a saved
        // voucher. Here the voucher is closed unsaved, which is why the balance below is the full
        // total.
        QCOMPARE(count(QStringLiteral("SELECT Payed FROM %1").arg(v.header)), 0);
        // The cost of the goods that came back, 2 units at the buying price 80, and not the 200
        // they were returned for. The purchase header has no such check.
        if (sales) QCOMPARE(number(QStringLiteral("SELECT Buying_Price FROM ReSComp_in")), 160.0);
        QCOMPARE(balanceOf(sales), balance);
        // The total over all customers must move by the same amount as the one customer. A
        // purchase return concerns a supplier, so there the difference is zero.
        QCOMPARE((TotalCustomersBalance(false) - allCustomers).toString(), sales ? balance : QStringLiteral("0.00"));
        QVERIFY(ui.w<OwnerButton>("PrintBut")->isVisible());
        // Once saved, printing is offered and the save button goes off until something changes, so
        // a second press cannot store the return twice.
        QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());

        // Saved means saved: the same return again, its stock moved once.
        ui.press("ClearBut");
        // The same line entered once more on the form that has just saved. Treated as a new return
        // it would give a second header and a second number, and move the stock again: 14 instead
        // of 12 for sales.
        ui.addLine(QStringLiteral("100"), QStringLiteral("2"), price);
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.header)), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.numbers)), 1);
        QCOMPARE(hall(p), afterNew);
        QCOMPARE(tp->messages.last().text, QStringLiteral("تم تعديل البيانات"));

        // Opened from the list and saved with nothing changed: no stored row changes, who and when neither.
        const auto storedRows = [&] {
            QStringList rows;
            Query h = db().query(QStringLiteral("SELECT quote(PTime), quote(TotalSum), quote(CheckNo), quote(Employee_ID), "
                                                "quote(Company_id) FROM %1 WHERE id = ?").arg(v.header));
            h.bind(1, id);
            while (h.next()) rows << h.toText(0) + h.toText(1) + h.toText(2) + h.toText(3) + h.toText(4);
            Query l = db().query(QStringLiteral("SELECT rowid, quote(Component_id), quote(Amount), quote(Price), quote(Cost), "
                                                "quote(TotalSum) FROM %1 ORDER BY rowid").arg(v.lines));
            while (l.next()) rows << l.toText(0) + l.toText(1) + l.toText(2) + l.toText(3) + l.toText(4) + l.toText(5);
            return rows;
        };
        const QStringList asStored = storedRows();
        // The clock moves on before the save, so a PTime written again would differ from the
        // stored one. Without this, a rewritten time could pass as unchanged.
        tp->clock = QDateTime(QDate(2026, 12, 21), QTime(17, 45));
        reopen(sales, id);
        // Unlike after a save, a return opened from the list can be saved at once, even with
        // nothing changed on it.
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        ui.press("SaveBut");
        QCOMPARE(tp->messages.last().text, QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(storedRows(), asStored);
        QCOMPARE(hall(p), afterNew);

        // Opened from the list and edited: a third unit.
        reopen(sales, id);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        if (!sales) QCOMPARE(ui.form->windowTitle(), QStringLiteral("تعديل في مرتجع مشتريات رقم ") + QString::number(id));
        changeLine(1, editedQuantity);
        ui.press("SaveBut");
        // The edit moves the stock by the difference between the stored and the new quantity: one
        // more unit in for sales, 12 to 13, and one unit back for purchase, -1 to 0.
        QCOMPARE(hall(p), afterEdit);
        QCOMPARE(FormatAmount(number(QStringLiteral("SELECT TotalSum FROM %1").arg(v.header))), editedTotal);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.lines)), 1);
        QCOMPARE(balanceOf(sales), editedBalance);

        // Deleted after a line changed on screen and not saved: the stored lines go back.
        reopen(sales, id);
        // 7 differs from the stored quantity on both sides, so undoing the screen instead of the
        // database would show. Sales stock would end at 13 - 7 = 6 instead of 10, purchase stock
        // at 0 + 7 = 7 instead of 1.
        changeLine(1, QStringLiteral("7"));
        ui.press("DeleteBut");
        QCOMPARE(tp->messages.last().text,
                 v.deletedPrefix + QStringLiteral(" ' 0000001 ' "));
        QCOMPARE(hall(p), opening);
        QCOMPARE(balanceOf(sales), QStringLiteral("0.00"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.header)), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.lines)), 0);
        // The number register keeps its row when the return goes. That is why the next return gets
        // 0000002 and a printed 0000001 is not given out twice.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.numbers)), 1);
        // The form is a new return again: a save stores a new one, numbered after the deleted one.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QVERIFY(!ui.form->editingSaved());
    }

    // The voucher a save opens: cash new with the amount, cash edit without, credit none.
    void voucherAfterSave_data() {
        QTest::addColumn<bool>("sales");
        // The index the voucher's kind box must stand on: a sales return is money paid out to the
        // customer, a purchase return money received from the supplier.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("sales") << true << 1 << QStringLiteral("مرتجع مبيعات");
        QTest::newRow("purchase") << false << 2 << QStringLiteral("مرتجع مشتريات");
    }
    void voucherAfterSave() {
        QFETCH(bool, sales);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        addItem({QStringLiteral("P"), group, QStringLiteral("100"), 10, 80, 100});
        const QString party = sales ? QStringLiteral("Customer One") : QStringLiteral("Supplier One");
        open(sales);
        chooseParty(sales);
        ui.addLine(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("100"));
        // This first voucher is saved, the later ones in this test are not.
        saveVoucher = true;
        ui.press("SaveBut");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, kind);
        QCOMPARE(shown[0].name, party);
        // 2 x 100 plus 15 percent VAT.
        QCOMPARE(shown[0].amount, QStringLiteral("230.00"));
        QCOMPARE(shown[0].detail, detail);
        // A saved voucher settles the balance.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(sales ? "Pays" : "Receipt")), 1);
        QCOMPARE(balanceOf(sales), QStringLiteral("0.00"));
        // The cash voucher goes into Pays or Receipt alone, with no row in either check table.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM IncomeCheck")) + count(QStringLiteral("SELECT count(*) FROM OutcomeCheck")), 0);
        const qint64 id = onlyReturn(sales);
        reopen(sales, id);
        changeLine(1, QStringLiteral("1"));
        ui.press("SaveBut");
        QCOMPARE(shown.size(), 2);
        // After an edit the voucher still opens but proposes no amount. The first one already
        // covered 230.00, and a filled-in amount could be paid a second time.
        QCOMPARE(shown[1].amount, QStringLiteral("0.00"));
        reopen(sales, id);
        credit();
        ui.press("SaveBut");
        // The size has not moved, so the credit save opened no voucher, and PayKind shows that the
        // switch from cash to credit was stored.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(count(QStringLiteral("SELECT PayKind FROM %1").arg(variant(sales).header)), 1);
    }

    // What the save refuses writes nothing.
    void refusals_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("refusedRight");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << true << "" << "" << "من فضلك قم باختيار العميل";
        // The text is the beginning of an existing name. It must not be completed to Customer One,
        // or the return would go to a customer nobody picked.
        QTest::newRow("a customer text matching none") << true << "Customer On" << "" << "من فضلك قم باختيار العميل";
        QTest::newRow("no supplier") << false << "" << "" << "من فضلك قم باختيار الشركة";
        QTest::newRow("no sales return right") << true << "Customer One" << "CheckMS_1" << "عفواً ليس لديك صلاحية";
        QTest::newRow("no purchase return right") << false << "Supplier One" << "CheckMP_1" << "عفواً ليس لديك صلاحية";
    }
    void refusals() {
        QFETCH(bool, sales);
        QFETCH(QString, party);
        QFETCH(QString, refusedRight);
        QFETCH(QString, message);
        const qint64 p = addItem({QStringLiteral("P"), group, QStringLiteral("100"), 10, 80, 100});
        // Set before the form is opened. With an empty refusedRight the clerk keeps every right
        // given in init, so the missing party is the one reason left for the refusal.
        if (!refusedRight.isEmpty()) setRights(staff, grantAllBut({refusedRight}));
        open(sales);
        if (!party.isEmpty()) ui.typeInList("Companytxt", party);
        ui.addLine(QStringLiteral("100"), QStringLiteral("2"));
        // Anything shown while filling in the form is dropped, so the list below holds just what
        // the save said.
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(shownTexts(), QStringList{message});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(variant(sales).header)), 0);
        // No number may be used up either, or the next good save would leave a gap in the
        // register.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(variant(sales).numbers)), 0);
        QCOMPARE(hall(p), 10.0);
        // The clerk's entries stay on screen and the save stays available, so the fault can be
        // corrected and the same return saved.
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(shown.isEmpty());
    }

    // A serial returned, then sold again: editing or deleting the return never brings it back.
    void salesSerials() {
        // The laptop starts with none in stock. Its two units differ: SN1 has been sold and may
        // come back, SN9 is still in the shop and may not.
        const qint64 p = addItem({QStringLiteral("Laptop"), group, QStringLiteral("200"), 0, 500, 900});
        const qint64 plain = addItem({QStringLiteral("Mouse"), group, QStringLiteral("300"), 5, 5, 9});
        const qint64 sn1 = addSerial(p, QStringLiteral("SN1"), 1);
        // Sold means sold on an invoice.
        db().exec(QStringLiteral("UPDATE Serial_Table SET Sell_id = 5 WHERE id = ?"), {sn1});
        const qint64 sn9 = addSerial(p, QStringLiteral("SN9"), 0);
        // Three sold units of the mouse without serials. The return takes back two mice, and the
        // checks below make sure it does not pick two of these rows to go with them.
        for (int i = 0; i < 3; ++i) addSerial(plain, QString(), 1);
        const auto status = [](qint64 row) {
            return count(QStringLiteral("SELECT PicStatus FROM Serial_Table WHERE id = ?"), {row});
        };
        open(true);
        chooseParty(true);
        ui.addLine(QStringLiteral("200"), QStringLiteral("1"));
        ui.addLine(QStringLiteral("300"), QStringLiteral("2"));
        // A serial never sold (in stock) refuses the save.
        typeSerials(1, {QStringLiteral("SN9")});
        tp->messages.clear();
        ui.press("SaveBut");
        // One bad serial refuses the whole return, the mouse line included: no header is written
        // and SN9 keeps its status.
        QCOMPARE(shownTexts(), QStringList{SerialUnits::notSoldText(QStringLiteral("SN9"))});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ReSComp_in")), 0);
        QCOMPARE(status(sn9), 0);
        // Typed in small letters on purpose: the serial must still find SN1. The refused line
        // stays on the form, so replacing the serial is enough.
        typeSerials(1, {QStringLiteral("sn1")});
        ui.press("SaveBut");
        const qint64 id = onlyReturn(true);
        QCOMPARE(status(sn1), 0);
        // The link to the return is what lets the form list this unit when the return is opened
        // again, even after the unit's status has changed.
        QCOMPARE(count(QStringLiteral("SELECT ReSellid FROM Serial_Table WHERE id = ?"), {sn1}), id);
        // Units without a serial are not touched.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND PicStatus = 1 AND "
                                      "ReSellid IS NULL"), {plain}), 3);
        // Sold again on a later invoice.
        db().exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 1, Sell_id = 77 WHERE id = ?"), {sn1});
        reopen(true, id);
        // The return still shows the unit it took back; saved again, the unit stays as the sale left it.
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), QStringList{QStringLiteral("SN1")});
        ui.clickRow(1);
        // A new price makes this a real change, so the save has to write the line again and go
        // through its serials. An unchanged save would not put the unit at risk.
        ui.type("Pricetxt", QStringLiteral("850"));
        ui.press("AddBut");
        typeSerials(1, {QStringLiteral("SN1")});
        ui.press("SaveBut");
        QCOMPARE(tp->messages.last().text, QStringLiteral("تم تعديل البيانات"));
        // Still sold. Taking the unit back again on this save would set it to 0, as if it were in
        // stock while a later customer has it.
        QCOMPARE(status(sn1), 1);
        // Deleting it would put a sold unit back among the sold of the first sale: refused.
        reopen(true, id);
        ui.press("DeleteBut");
        // The message names the unit in the way. The two invisible characters around SN1 are
        // Unicode isolates, which keep a Latin serial in its own order inside right-to-left text.
        QVERIFY2(tp->messages.last().text.contains(QStringLiteral(" ' \u2068SN1\u2069 ' ")), qPrintable(tp->messages.last().text));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ReSComp_in")), 1);
        QCOMPARE(status(sn1), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND PicStatus = 1"), {plain}), 3);
    }

    // A unit sent back to its supplier is gone; removed from the return or deleted with it, in stock again.
    void purchaseSerials() {
        // P2 is in stock and may go back to the supplier; P3 has already left. This is the reverse
        // of the sales side, where the unit must be out before it can be returned.
        const qint64 p = addItem({QStringLiteral("Board"), group, QStringLiteral("200"), 4, 80, 100});
        const qint64 p2 = addSerial(p, QStringLiteral("P2"), 0);
        const qint64 sold = addSerial(p, QStringLiteral("P3"), 1);
        open(false);
        chooseParty(false);
        ui.addLine(QStringLiteral("200"), QStringLiteral("2"));
        // Just one of the two units is given a serial, and it is the one that must be refused.
        typeSerials(1, {QStringLiteral("P3")});
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(shownTexts(), QStringList{SerialUnits::notInStockText(QStringLiteral("P3"))});
        QCOMPARE(count(QStringLiteral("SELECT PicStatus FROM Serial_Table WHERE id = ?"), {sold}), 1);
        // The empty second entry is accepted: a line of two units may name one serial and leave
        // the other unit without.
        typeSerials(1, {QStringLiteral("P2"), QString()});
        ui.press("SaveBut");
        const qint64 id = onlyReturn(false);
        // Gone from stock, with ReBuyid telling that it left by this return and not by a sale.
        QCOMPARE(count(QStringLiteral("SELECT PicStatus FROM Serial_Table WHERE id = ?"), {p2}), 1);
        QCOMPARE(count(QStringLiteral("SELECT ReBuyid FROM Serial_Table WHERE id = ?"), {p2}), id);
        reopen(false, id);
        // The line has two units but lists one serial, since the unit left blank has no row in the
        // register.
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), QStringList{QStringLiteral("P2")});
        typeSerials(1, {QString()});
        ui.press("SaveBut");
        // A serial taken off the return puts its unit back in stock, although the line's quantity
        // stays at 2.
        QCOMPARE(count(QStringLiteral("SELECT PicStatus FROM Serial_Table WHERE id = ?"), {p2}), 0);
        // Released, it keeps no link to the return.
        QCOMPARE(count(QStringLiteral("SELECT COALESCE(ReBuyid, 0) FROM Serial_Table WHERE id = ?"), {p2}), 0);
        // An opened line lists only the units the return holds: rewritten, it asks for its units again.
        reopen(false, id);
        QCOMPARE(ui.form->workingSerials().countOfLine(1), 0);
        // The quantity is the same as before. Writing the line again is what brings back its two
        // empty unit entries; without that, typeSerials would find no rows and do nothing.
        changeLine(1, QStringLiteral("2"));
        typeSerials(1, {QStringLiteral("P2")});
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT PicStatus FROM Serial_Table WHERE id = ?"), {p2}), 1);
        reopen(false, id);
        ui.press("DeleteBut");
        QCOMPARE(count(QStringLiteral("SELECT PicStatus FROM Serial_Table WHERE id = ?"), {p2}), 0);
        // The stock is back at its start: 4 - 2 on the first save, no change on the later ones
        // since the quantity stayed 2, and + 2 on the delete.
        QCOMPARE(hall(p), 4.0);
    }

    // A stored return opened: its lines, their indexes and serials, the next index, the stored VAT.
    void opening_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales") << true;
        QTest::newRow("purchase") << false;
    }
    void opening() {
        QFETCH(bool, sales);
        const ReturnVariant& v = variant(sales);
        // Two products on three lines, with A on the first and the third. Lines of one product
        // must stay apart when the return is opened.
        const qint64 a = addItem({QStringLiteral("A"), group, QStringLiteral("1"), 5, 1, 2});
        const qint64 b = addItem({QStringLiteral("B"), group, QStringLiteral("2"), 5, 1, 2});
        // Written by SQL so that the values are exactly known: the lines come to 5 + 10 + 15 = 30,
        // VAT is 4.5 and the total 34.5. The VAT is the text '4.5', so a value worked out and
        // formatted again could be told from the stored one.
        db().exec(QStringLiteral("INSERT INTO %1 (InvNo, Company_id, Date_of_Purchase, PayKind, CheckNo, TotalSum, "
                                 "Employee_ID) VALUES ('0000009', ?, '2024-03-05', 1, '4.5', 34.5, ?)").arg(v.header),
                  {sales ? customer : supplier, staff});
        const qint64 id = db().lastInsertId();
        for (const auto& [product, amount] : std::vector<std::pair<qint64, double>>{{a, 1}, {b, 2}, {a, 3}})
            db().exec(QStringLiteral("INSERT INTO %1 (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                     "VALUES (?, ?, ?, 5, 0, ?)").arg(v.lines), {id, product, amount, amount * 5});
        // Both units belong to product B and carry this return's id in the link column of its
        // kind, with the status such a return leaves behind. The form has to find them by that
        // link.
        for (const char* serial : {"S1", "S2"})
            db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, PicStatus, %1) VALUES (?, ?, ?, ?)")
                          .arg(v.serialLink), {b, QLatin1String(serial), v.keptStatus, id});
        reopen(sales, id);
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE((QStringList{ui.cell(1, ReturnCol::Serial), ui.cell(2, ReturnCol::Serial), ui.cell(3, ReturnCol::Serial)}),
                 (QStringList{"1", "2", "3"}));
        QCOMPARE(ui.form->workingSerials().count(), 2);
        QCOMPARE(ui.form->workingSerials().countOfLine(2), 2);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000009"));
        QCOMPARE(ui.text("Companytxt"), sales ? QStringLiteral("Customer One") : QStringLiteral("Supplier One"));
        // The word for credit, from the stored PayKind 1.
        QCOMPARE(ui.text("Paymenttxt"), QStringLiteral("آجل"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("34.50"));
        // The line names the clerk stored with the return, first and last name, then the sign-in
        // name. COALESCE guards the comparison: in SQL a NULL last name would make the whole
        // joined text NULL.
        QCOMPARE(ui.text("Userlbl"), v.userLinePrefix +
                                         textOf(QStringLiteral("SELECT First_Name || ' ' || COALESCE(Last_Name, '') FROM Staff "
                                                               "WHERE id = ?"), {staff}) + QStringLiteral(" - clerk"));
        QVERIFY(ui.w<OwnerButton>("DeleteBut")->isEnabled());
        if (sales) {
            // The picture of the number on screen.
            const QList<BarcodeRead> read = zbarRead(QImage(BarcodePicturePath()));
            QCOMPARE(read.size(), 1);
            QCOMPARE(read[0].text, QStringLiteral("0000009"));
        }
        // Indexes go on after the highest loaded one. Starting again at 1 would tie the new line
        // to the serial entries of an existing line.
        ui.addLine(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(ui.cell(4, ReturnCol::Serial), QStringLiteral("4"));
        // A save that changes nothing of the VAT keeps it.
        ui.press("ClearBut");
        ui.press("SaveBut");
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM %1").arg(v.header)), QStringLiteral("4.5"));
        // Still 30 + 4.5, so the line added and cleared above is not in the stored total.
        QCOMPARE(FormatAmount(number(QStringLiteral("SELECT TotalSum FROM %1").arg(v.header))), QStringLiteral("34.50"));
    }

    // A read that fails stops the opening with the engine's message and leaves a new return, which a
    // save stores as new without touching the stored one.
    void failedRead_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales") << true;
        QTest::newRow("purchase") << false;
    }
    void failedRead() {
        QFETCH(bool, sales);
        const ReturnVariant& v = variant(sales);
        // Just the header is stored. Its number 0000001 and its id are what the form must not hold
        // on to after the failure.
        db().exec(QStringLiteral("INSERT INTO %1 (InvNo, Company_id, TotalSum, Employee_ID) VALUES ('0000001', ?, 5, ?)")
                      .arg(v.header), {sales ? customer : supplier, staff});
        const qint64 id = db().lastInsertId();
        // Renaming the table lets the header be read and makes the read of the lines fail, so the
        // error comes halfway through the opening.
        db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO Broken").arg(v.lines));
        tp->messages.clear();
        reopen(sales, id);
        // One critical message for one failure. A second would mean that the opening went on after
        // the error.
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->messages[0].icon, MsgIcon::Critical);
        // Without this a save would rewrite the stored return from a screen that shows none of its
        // lines. The delete button is off for the same reason.
        QVERIFY(!ui.form->editingSaved());
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());
        db().exec(QStringLiteral("ALTER TABLE Broken RENAME TO %1").arg(v.lines));
    }

    // A return whose party or product was deleted since opens whole and saves again as it stands: the
    // party and the line stay, the stock as it was.
    void aReturnSavesAgainWithWhatWasDeleted_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<bool>("partyGone");
        QTest::newRow("sales, customer deleted") << true << true;
        QTest::newRow("sales, product deleted") << true << false;
        QTest::newRow("purchase, supplier deleted") << false << true;
        QTest::newRow("purchase, product deleted") << false << false;
    }
    void aReturnSavesAgainWithWhatWasDeleted() {
        QFETCH(bool, sales);
        QFETCH(bool, partyGone);
        const ReturnVariant& v = variant(sales);
        const qint64 p = addItem({QStringLiteral("P"), group, QStringLiteral("100"), 10, 80, 100});
        // The second product is never deleted, so each row also shows that a line with its product
        // intact is saved along with the one that lost it.
        const qint64 other = addItem({QStringLiteral("Q"), group, QStringLiteral("200"), 10, 80, 100});
        open(sales);
        chooseParty(sales);
        ui.addLine(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("100"));
        ui.addLine(QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("100"));
        ui.press("SaveBut");
        const qint64 id = onlyReturn(sales);
        const qint64 party = sales ? customer : supplier;
        // The customer window keeps a customer with documents; an earlier release left none behind.
        if (partyGone)
            db().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(sales ? QStringLiteral("Customers") : QStringLiteral("Company")),
                      {party});
        else
            db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {p});
        // Taken after the deletion and before the save. A deleted product is missing from this
        // text, so it also shows if the save were to create that product again.
        const QString stock =
            db().scalar(QStringLiteral("SELECT group_concat(id || ':' || Available, ';') FROM Products")).toString();
        reopen(sales, id);
        tp->messages.clear();
        // The name is gone with the party's row, so the form shows a replacement text built from
        // the kind of party and the id that the return still holds.
        if (partyGone)
            QCOMPARE(ui.text("Companytxt"),
                     StoredGonePartyName(sales ? PickedParty::Customer : PickedParty::Supplier, party));
        QCOMPARE(ui.lineCount(), 2);
        // The opened return must be ready to save with no party picked again and no line removed.
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        ui.press("SaveBut");
        QCOMPARE(tp->texts().first(), QStringLiteral("تم تعديل البيانات"));
        // The id of the deleted party is still in the header: the save keeps it and does not ask
        // for another party or write an empty one.
        QCOMPARE(count(QStringLiteral("SELECT Company_id FROM %1 WHERE id = ?").arg(v.header), {id}), party);
        // Both lines with their products and quantities, such as "1:2,2:1" for products 1 and 2.
        // The cast to INTEGER drops the ".0" that SQLite prints for a real number.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Component_id || ':' || CAST(Amount AS INTEGER), ',') FROM %1 WHERE Comp_in_id = ?")
                                 .arg(v.lines),
                             {id})
                     .toString(),
                 QStringLiteral("%1:2,%2:1").arg(p).arg(other));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(id || ':' || Available, ';') FROM Products")).toString(), stock);
    }

    // The delete asks its right and the question; a return deleted elsewhere is neither rewritten nor
    // deleted again, and its stock is not moved twice.
    void deleteAndGone_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales") << true;
        QTest::newRow("purchase") << false;
    }
    void deleteAndGone() {
        QFETCH(bool, sales);
        const ReturnVariant& v = variant(sales);
        const qint64 p = addItem({QStringLiteral("P"), group, QStringLiteral("100"), 10, 80, 100});
        open(sales);
        chooseParty(sales);
        ui.addLine(QStringLiteral("100"), QStringLiteral("2"));
        // On credit, so no voucher opens in this test and the messages that follow come from the
        // return form alone.
        credit();
        ui.press("SaveBut");
        const qint64 id = onlyReturn(sales);
        // Stock after the one good save: 10 + 2 = 12 for sales, 10 - 2 = 8 for purchase. Nothing
        // that follows may move it.
        const double stored = hall(p);
        reopen(sales, id);
        // No right to change a return: nothing is written.
        setRights(staff, grantAllBut({v.rightEdit}));
        changeLine(1, QStringLiteral("4"));
        ui.press("SaveBut");
        // The right was taken away after the form had been opened, so this holds only if the save
        // asks for it when pressed.
        QCOMPARE(tp->messages.last().text, kRefusedText);
        QCOMPARE(number(QStringLiteral("SELECT Amount FROM %1").arg(v.lines)), 2.0);
        QCOMPARE(hall(p), stored);
        // Opened afresh to get rid of the refused quantity 4 still on screen.
        reopen(sales, id);
        setRights(staff, grantAllBut({v.rightDelete}));
        ui.press("DeleteBut");
        QCOMPARE(tp->messages.last().text, kRefusedText);
        setRights(staff, grantAllBut({}));
        // Queued before the press, as the question is answered while the press is still running.
        // Without a queued answer the delete goes through, as in roundTrip.
        tp->answers.push_back(MsgAnswer::No);
        ui.press("DeleteBut");
        QCOMPARE(tp->messages.last().text, v.deleteQuestionPrefix + QStringLiteral(" ' 0000001 ' ؟"));
        QCOMPARE(tp->messages.last().icon, MsgIcon::Question);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.header)), 1);
        QCOMPARE(hall(p), stored);
        // Deleted from another window meanwhile.
        db().exec(QStringLiteral("DELETE FROM %1").arg(v.header));
        // A changed line, so the save has something to write and cannot end as an unchanged one
        // before it finds the header gone.
        changeLine(1, QStringLiteral("5"));
        ui.press("SaveBut");
        QCOMPARE(tp->messages.last().text, v.goneText);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(v.header)), 0);
        // The lines were left in the table when the header was removed, so the refused save can be
        // seen not to have touched them: still 2, not 5.
        QCOMPARE(number(QStringLiteral("SELECT Amount FROM %1").arg(v.lines)), 2.0);
        QCOMPARE(hall(p), stored);
        ui.press("DeleteBut");
        QCOMPARE(tp->messages.last().text, v.goneText);
        // Undoing the stock here would take the units off a second time for a return that is no
        // longer there: 12 - 2 = 10 for sales, 8 + 2 = 10 for purchase.
        QCOMPARE(hall(p), stored);
    }

    // The menu entries: refused without their right; the sales return opens as a window of its own,
    // the purchase return inside the main window; used again on a loaded return, the entry only
    // raises the form, which keeps the return it edits.
    void menuEntries_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("right");
        QTest::newRow("sales return") << true << "M16" << "Check11";
        QTest::newRow("purchase return") << false << "MB4" << "CheckMP";
    }
    void menuEntries() {
        QFETCH(bool, sales);
        QFETCH(QString, entry);
        QFETCH(QString, right);
        addItem({QStringLiteral("P"), group, QStringLiteral("100"), 10, 80, 100});
        ui.close();
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        // Waits until the main window is really on screen, since the entries are run from it and
        // the purchase return opens inside it.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Looks the form up afresh at each call, so the same check serves before it exists, after
        // it opens and after the entry is used again.
        const auto loaded = [sales]() -> ReturnFrm* {
            return sales ? static_cast<ReturnFrm*>(forms().loaded<ReSalesFrm>()) : forms().loaded<RePurchaseFrm>();
        };
        setRights(staff, grantAllBut({right}));
        tp->messages.clear();
        main.runEntry(entry);
        QCOMPARE(shownTexts(), QStringList{kRefusedText});
        // A refusal must come before the form is created, not after a form was loaded and left
        // hidden.
        QVERIFY(!loaded());
        setRights(staff, grantAllBut({}));
        main.runEntry(entry);
        ReturnFrm* form = loaded();
        QVERIFY(form);
        QCOMPARE(form->isWindow(), sales);
        // The reverse of the line above: a form inside the main window has a QMdiSubWindow as its
        // parent, a window of its own has not.
        QCOMPARE(bool(qobject_cast<QMdiSubWindow*>(form->parentWidget())), !sales);
        // The driver did not open this form, so it is handed over here for the helpers below.
        ui.form = form;
        chooseParty(sales);
        ui.addLine(QStringLiteral("100"), QStringLiteral("1"));
        credit();
        form->SaveBut_Click();
        const qint64 id = onlyReturn(sales);
        main.runEntry(entry);
        // The same object, still editing the same stored id. A second form or a fresh return here
        // would lose the clerk's place in the return.
        QCOMPARE(loaded(), form);
        QVERIFY(form->editingSaved());
        QCOMPARE(form->openedReturnId(), id);
        // The driver lets go before the main window is unloaded, because the purchase return lives
        // inside that window and goes with it. cleanup calls ui.close later and must not reach a
        // destroyed form.
        ui.form = nullptr;
        forms().unload(&main);
    }

    // Each form keeps its own mode: the purchase form's New never turns a loaded return into a new one.
    void ownMode() {
        registerPurchaseForms();
        addItem({QStringLiteral("P"), group, QStringLiteral("100"), 10, 80, 100});
        open(false);
        chooseParty(false);
        ui.addLine(QStringLiteral("100"), QStringLiteral("1"));
        ui.press("SaveBut");
        const qint64 id = onlyReturn(false);
        reopen(false, id);
        forms().show<CompinFrm>(ShowMode::Window);
        // New on the purchase form, and the zero written to the session's purchase id, are the two
        // things that could make the return form take itself for new if it shared that state.
        forms().loaded<CompinFrm>()->NewBut_Click();
        session().CurrentCompinId = 0;
        // Out of the way of the clicks that follow.
        forms().loaded<CompinFrm>()->hide();
        QVERIFY(ui.form->editingSaved());
        // The return form has to be active again before it is typed into, since the purchase form
        // was the last one shown.
        ui.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.form));
        changeLine(1, QStringLiteral("2"));
        tp->messages.clear();
        ui.press("SaveBut");
        // Still one header, and its line now holds 2: the save changed the stored return. Had the
        // mode been lost, there would be a second header beside it.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ReComp_in")), 1);
        QCOMPARE(number(QStringLiteral("SELECT Amount FROM ReComp_in_data")), 2.0);
        registerNamedCommand(QStringLiteral("CompinFrm"), {});
    }

    // The sales form's return button: a new return for the invoice's customer, picked by its id, so
    // of two customers of one name the invoice's own.
    // The sales form's return button with a stored return on screen: that return is never handed
    // to the invoice's customer; a new one starts, after the offer of its save when lines were changed.
    void theReturnButtonNeverMovesAStoredReturn_data() {
        // The rows cover the ways out: nothing changed and so no question, then Yes, No and
        // Cancel. Only Cancel leaves the stored return on screen.
        QTest::addColumn<bool>("changeLines");
        QTest::addColumn<int>("answer");  // to the question, when one is asked
        QTest::addColumn<bool>("startsNew");
        QTest::newRow("stored return unchanged") << false << int(MsgAnswer::Yes) << true;
        QTest::newRow("lines changed, saved") << true << int(MsgAnswer::Yes) << true;
        QTest::newRow("lines changed, dropped") << true << int(MsgAnswer::No) << true;
        QTest::newRow("lines changed, kept") << true << int(MsgAnswer::Cancel) << false;
    }
    void theReturnButtonNeverMovesAStoredReturn() {
        QFETCH(bool, changeLines);
        QFETCH(int, answer);
        QFETCH(bool, startsNew);
        const qint64 other = addCustomer(QStringLiteral("Customer Two"));
        addItem({QStringLiteral("P"), group, QStringLiteral("100"), 5, 80, 100});
        open(true);
        chooseParty(true);
        ui.addLine(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("100"));
        ui.press("SaveBut");
        const qint64 stored = onlyReturn(true);
        // 1 x 100 plus 15 percent VAT. A second such line, once saved, brings it to 230.00.
        QCOMPARE(balanceOf(true), QStringLiteral("115.00"));
        reopen(true, stored);
        if (changeLines) ui.addLine(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("100"));
        registerSalesForms();
        forms().show<SellComputerFrm>(ShowMode::Window);
        auto* sale = forms().loaded<SellComputerFrm>();
        auto* names = sale->findChild<QComboBox*>(QStringLiteral("CustNametxt"));
        // Chosen by the id kept as the entry's data, not by its text, because names need not be
        // unique.
        names->setCurrentIndex(names->findData(other));
        QCOMPARE(sale->customerId(), other);
        tp->clear();
        // An answer is queued in the first row too, though no question is expected there; the
        // message count below shows whether one was asked.
        tp->answers.push_back(MsgAnswer(answer));
        sale->findChild<OwnerButton*>(QStringLiteral("ownerButton12"))->Click();
        const bool saved = changeLines && answer == int(MsgAnswer::Yes);
        QCOMPARE(tp->texts().mid(0, 1), changeLines ? QStringList{kSaveChangesQuestion} : QStringList{});
        // No change gives no message, a question answered No or Cancel gives one, and Yes gives
        // two: the question and the confirmation of the save.
        QCOMPARE(tp->messages.size(), changeLines ? (saved ? 2 : 1) : 0);
        auto* form = forms().loaded<ReSalesFrm>();
        QCOMPARE(form->editingSaved(), !startsNew);
        // The invoice's customer may appear on the form only together with a new return. As long
        // as the stored one is on screen, its own customer stays.
        QCOMPARE(form->partyId(), startsNew ? other : customer);
        QCOMPARE(ui.text("ReceNotxt"), startsNew ? QStringLiteral("0000002") : QStringLiteral("0000001"));
        if (startsNew) {
            QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
        } else {
            // Kept: saving it keeps it the first customer's.
            forms().unload<SellComputerFrm>();
            tp->clear();
            ui.press("SaveBut");
            QVERIFY2(tp->texts().contains(QStringLiteral("تم تعديل البيانات")), qPrintable(tp->texts().join(u'|')));
        }
        QCOMPARE(count(QStringLiteral("SELECT Company_id FROM ReSComp_in WHERE id = ?"), {stored}), customer);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ReSComp_in")), 1);
        // 115.00 where the extra line was not saved: nothing changed, or changes dropped. 230.00
        // where it was: saved through the question, or by the SaveBut press after Cancel.
        QCOMPARE(balanceOf(true), startsNew && !saved ? QStringLiteral("115.00") : QStringLiteral("230.00"));
        QCOMPARE(CustomerBalance(other).toString(), QStringLiteral("0.00"));
        registerNamedCommand(QStringLiteral("SellComputerFrm"), {});
    }

    // Two customers share the name Customer One. The checks follow the id from the invoice's list
    // to the return form, because a lookup by name on the way could land on either of them.
    void fromTheSalesForm() {
        const qint64 twin = addCustomer(QStringLiteral("Customer One"));
        const qint64 other = addCustomer(QStringLiteral("Customer Two"));
        registerSalesForms();
        forms().show<SellComputerFrm>(ShowMode::Window);
        auto* sale = forms().loaded<SellComputerFrm>();
        QVERIFY(sale);
        auto* names = sale->findChild<QComboBox*>(QStringLiteral("CustNametxt"));
        QVERIFY(names);
        const int entry = names->findData(customer);
        QVERIFY(entry > 0);
        names->setCurrentIndex(entry);
        // The entry chosen, not its namesake listed after it.
        const qint64 handed = sale->customerId();
        // Confirms that the invoice itself holds the right one of the two before the button is
        // tried, so a failure further down points to the handing over.
        QCOMPARE(handed, customer);
        QVERIFY(twin != customer);
        auto* button = sale->findChild<OwnerButton*>(QStringLiteral("ownerButton12"));
        QVERIFY(button->isEnabled());
        button->Click();
        auto* form = forms().loaded<ReSalesFrm>();
        QVERIFY(form);
        QVERIFY(form->isWindow());
        QCOMPARE(form->partyId(), handed);
        QVERIFY(!form->editingSaved());
        // With the form open, only its customer changes.
        names->setCurrentIndex(names->findData(other));
        QCOMPARE(sale->customerId(), other);
        button->Click();
        // The pointer from the first click is used again: the open form stays and takes the other
        // customer. This is allowed because its return is new;
        // theReturnButtonNeverMovesAStoredReturn covers a stored one.
        QCOMPARE(form->partyId(), other);
        registerNamedCommand(QStringLiteral("SellComputerFrm"), {});
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The class is declared
// in a .cpp file, so its generated moc code has to be included below, or its Q_OBJECT members
// would be missing at link time.
QTEST_MAIN(TestReturnSave)
#include "test_return_save.moc"
