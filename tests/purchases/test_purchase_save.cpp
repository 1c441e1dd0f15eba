// Saving, changing, deleting and opening purchases through the purchase form, as a storekeeper does:
// the stock of the hall and of a store, the number register, the serial register with the marks of
// later documents, the payment voucher, the cheque, the rights, and the form's own state.
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <optional>

#include <sqlcipher/sqlite3.h>

#include "FailingDisks.h"
#include "FreshShop.h"
#include "Scalars.h"
#include "PurchaseFixture.h"
#include "documents/DocumentEdits.h"
#include "documents/PickedRows.h"
#include "documents/SerialUnits.h"
#include "catalogue/EntryList.h"
#include "core/Amount.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "documents/SerialTrakingfrm.h"
#include "documents/WorkingSerials.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherFrm.h"
#include "parties/InsuranceFrm.h"
#include "parties/SupplierBalance.h"
#include "purchases/PurchaseForms.h"
#include "purchases/PurchaseStore.h"
#include "catalogue/ProductStore.h"
#include "parties/SupplierStore.h"
#include "purchases/PurchaseTotals.h"
#include "sales/SalePrintLines.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// What a payment voucher opened by a save showed.
struct ShownVoucher {
    // Minus one is no valid combo box index, so a record that was never filled cannot pass for a
    // real choice.
    int kind = -1;
    QString name;
    QString amount;
    QString detail;
};
}  // namespace

// Every test drives the real purchase form through PurchaseDriver and then reads the tables with
// SQL, so the form, the store class and the database are checked together. Qt Test runs init and
// cleanup around each data row as well as each plain test, so no row sees the purchases, stock or
// numbers of another. The starting point is the same throughout: the hall holds 3 of product A and
// 10 of product B, VAT is 15 percent, and there is one supplier and one store.
class TestPurchaseSave : public QObject, FreshShop {
    Q_OBJECT
    PurchaseDriver ui;
    // A voucher window is modal and would hold up the click on Save that opened it, so this closer
    // has to exist before a save can open one.
    std::unique_ptr<ModalCloser<VoucherFrm>> vouchers;
    // One entry for each voucher window, in the order they appeared; tests clear it when only the
    // vouchers of a later save matter.
    QList<ShownVoucher> shown;
    // A one-shot switch: set before pressing Save, it lets the next voucher be saved, and the hook
    // in init turns it off again so that later vouchers in the same test are merely closed.
    bool savePayment = false;
    // Ids of the rows made by init; they are assigned anew for each test because the shop is new
    // each time.
    qint64 staff = 0, supplier = 0, store = 0, productA = 0, productB = 0;

    // Stock of the hall lives in the product row itself, whereas the stock of a store has its own
    // row in SProducts for each product and store.
    double hall(qint64 product) { return number(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {product}); }
    QVariant inStore(qint64 product) {
        return db().scalar(QStringLiteral("SELECT Available FROM SProducts WHERE Product = ? AND BranchID = ?"),
                           {product, store});
    }
    // Uses the integer reader to fetch an id, not a number of rows. The query has no WHERE or
    // ORDER BY, so the result means something only while a single purchase is stored.
    qint64 onlyPurchase() { return count(QStringLiteral("SELECT id FROM Comp_in")); }

    // The stored purchase opened again, as the purchase lists and the serial tracking open it.
    void reopen(qint64 id) {
        // The form is closed first so that the opener builds a new one, and ui.form is then
        // pointed at it. A WorkingSerials reference taken from the form before this call belongs
        // to the old form and must be fetched again.
        ui.close();
        OpenPurchaseForEditing(id);
        ui.form = forms().loaded<CompinFrm>();
        QVERIFY(ui.form);
        ui.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.form));
    }
    // The name is typed as a user would type it, so the test also covers the matching of the text
    // to a supplier in the list.
    void chooseSupplier() { ui.typeInList("Companytxt", QStringLiteral("Supplier One")); }
    // The store option is clicked before the store is picked, because the list is used together
    // with that option. The store is found by the id kept as item data, so its position in the
    // list does not matter.
    void toStore() {
        ui.w<QRadioButton>("Option2")->click();
        ui.pick("Branchtxt", ui.w<QComboBox>("Branchtxt")->findData(store));
    }
    // Selecting the row brings the line back for editing, and AddBut then writes it to the same
    // line instead of adding another. Passing the quantity it already has still counts as an edit
    // of the line, which some tests use to force a real save.
    void changeLine(int row, const QString& quantity) {
        ui.clickRow(row);
        ui.type("Amounttxt", quantity);
        ui.press("AddBut");
    }

private slots:
    // Runs once, ahead of the first init, so the fault layer is in place before any shop database
    // is opened; the disk-full row later checks that its connection goes through it.
    void initTestCase() { installDiskFaults(); }
    // The order matters: the shop must be open before rows can be added, and the rights, VAT,
    // products, supplier and store must exist before the form opens and reads them. The voucher
    // hook and the form's openers are also set up before ui.open.
    void init() {
        openShop();
        staff = signInWithEveryRight(QStringLiteral("keeper"));
        setVat(15);
        const qint64 group = addGroup(QStringLiteral("Parts"));
        // The last three values are the hall's stock, the buying price and the selling price. A
        // therefore counts 3 x 100 = 300 at buying and 3 x 150 = 450 at selling price.
        productA = addItem({QStringLiteral("A"), group, QStringLiteral("1001"), 3, 100, 150});
        // B adds 10 x 25 = 250 at buying and 10 x 40 = 400 at selling price, which brings the
        // opening stock values to 550 and 850.
        productB = addItem({QStringLiteral("B"), group, QStringLiteral("1002"), 10, 25, 40});
        supplier = addSupplier(QStringLiteral("Supplier One"));
        store = addStore(QStringLiteral("S1"), QStringLiteral("S1"));
        shown.clear();
        savePayment = false;
        vouchers = std::make_unique<ModalCloser<VoucherFrm>>();
        // Runs for each voucher window while the click on Save is still in progress, so what the
        // window shows is copied here; by the time press returns, the window has gone.
        vouchers->inspect = [this](VoucherFrm& v) {
            shown << ShownVoucher{v.Custkindtxt->currentIndex(), v.CustNametxt->currentText(), v.Amounttxt->text(),
                                  v.Detailtxt->toPlainText()};
            // The flag is cleared before the save is queued, so one request saves one voucher. The
            // voucher is the timer's context object, so the queued call is dropped if the window
            // is destroyed first.
            if (savePayment) {
                savePayment = false;
                // Saved once the window runs, before the closer rejects it.
                QTimer::singleShot(0, &v, [&v] { v.SaveBut_Click(); });
            }
        };
        // Registered before the form opens, since reopen, the menu entries and the named command
        // rely on these openers.
        registerPurchaseForms();
        ui.open();
    }
    void cleanup() {
        // The form goes first, while the voucher closer, the platform double and the folder it may
        // still use exist; the folder with the database goes last.
        ui.close();
        vouchers.reset();
        // The command registry outlives a single test, so the opener is replaced with an empty
        // function to keep it from reaching into a shop that has been taken down.
        registerNamedCommand(QStringLiteral("CompinFrm"), {});
        platform.reset();
        folder.reset();
    }

    // The hall's stock values come from a connection kept beside the form: each opening after a save
    // shows the stock as saved, and closing the program's connection still leaves it the file's last,
    // so the log is folded into the file and removed (a restore puts its file in place after that).
    void stockValuesFollowEachSave() {
        // The values are filled in some time after the form opens, so the check polls until they
        // arrive. Once the first label is right, the second is compared directly.
        QTRY_COMPARE(ui.text("SBlbl"), QStringLiteral("550.00"));
        QCOMPARE(ui.text("SSlbl"), QStringLiteral("850.00"));
        chooseSupplier();
        ui.addLine(QStringLiteral("1001"), QStringLiteral("5"), QStringLiteral("100"));
        ui.press("SaveBut");
        QCOMPARE(hall(productA), 8.0);
        ui.close();
        ui.open();
        // Five more of A at 100 give 8 x 100 + 10 x 25 = 1,050; at selling prices it is 8 x 150 +
        // 10 x 40 = 1,600.
        QTRY_COMPARE(ui.text("SBlbl"), QStringLiteral("1,050.00"));
        QCOMPARE(ui.text("SSlbl"), QStringLiteral("1,600.00"));

        // B is changed behind the form's back, so only a fresh read on the next opening can give
        // 800, the 8 units of A at 100.
        db().exec(QStringLiteral("UPDATE Products SET Available = 0 WHERE id = ?"), {productB});
        ui.close();
        ui.open();
        QTRY_COMPARE(ui.text("SBlbl"), QStringLiteral("800.00"));
        ui.close();

        // SQLite keeps the write-ahead log beside the database under this suffix and removes it
        // when the last connection closes cleanly. The log must exist beforehand, or its absence
        // afterwards would prove nothing.
        const QString log = databasePath() + QStringLiteral("-wal");
        QVERIFY(QFile::exists(log));
        // The form is already closed here, so a log that survives this reset means some other
        // connection is still open.
        session().DbConnection.reset();
        QVERIFY2(!QFile::exists(log), "another connection still held the file");
        // The same folder key is needed to open the file again, and the form needs a live session
        // connection before it can be opened once more.
        session().DbConnection = Database::open(databasePath(), folder->key());
        ui.open();
        QTRY_COMPARE(ui.text("SBlbl"), QStringLiteral("800.00"));
    }

    // One purchase through its life: hall, then a store, then gone; stock and the supplier's balance.
    void stockThroughSaveEditAndDelete_data() {
        // The same steps run with and without a saved payment, because stock must move alike in
        // both while the supplier's balance differs by the 575 paid.
        QTest::addColumn<bool>("paid");
        QTest::newRow("no voucher saved") << false;
        QTest::newRow("the first payment saved") << true;
    }
    void stockThroughSaveEditAndDelete() {
        QFETCH(bool, paid);
        chooseSupplier();
        ui.addLine(QStringLiteral("1001"), QStringLiteral("5"), QStringLiteral("100"));
        // Set before the click, since the voucher opens and closes inside the press on Save.
        savePayment = paid;
        ui.press("SaveBut");
        // Only the first message is compared, so anything said while the voucher is saved does not
        // matter; mid also yields an empty list instead of failing on an index when nothing was
        // said.
        QCOMPARE(tp->texts().mid(0, 1), QStringList{kPurchaseSavedText});
        const qint64 id = onlyPurchase();
        QCOMPARE(hall(productA), 8.0);
        // 5 x 100 = 500, plus 15 percent VAT of 75, makes 575. The VAT amount is what the CheckNo
        // column holds, as the next check shows.
        QCOMPARE(number(QStringLiteral("SELECT TotalSum FROM Comp_in")), 575.0);
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM Comp_in")), QStringLiteral("75"));
        QCOMPARE(textOf(QStringLiteral("SELECT InvNo FROM Comp_in")), QStringLiteral("0000001"));
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        // The number is also kept in a register of its own, tied to the purchase id; that register
        // is what outlives the delete further down.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PInvNo WHERE Inv_id = ? AND Inv_No = '0000001'"), {id}), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Comp_in_id = ? AND cmp_index = 1 AND "
                                      "BranchID = 0 AND PicStatus = 0 AND serial = ''"), {id}), 5);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Pays")), paid ? 1 : 0);
        // The balance is what the shop still owes: the whole 575 on its own, or nothing once the
        // voucher has paid it.
        QCOMPARE(MWBalance(supplier).toDouble(), paid ? 0.0 : 575.0);
        QVERIFY(!ui.w<QWidget>("SaveBut")->isEnabled());
        QVERIFY(ui.w<QWidget>("PrintBut")->isVisible());
        QVERIFY(ui.w<QWidget>("DeleteBut")->isEnabled());

        // Saved means saved: the line taken out and put back, then Save, rewrites the same purchase.
        ui.clickRow(1);
        // ClearBut takes out the selected line, so the purchase is briefly without lines before
        // the same one is entered again.
        ui.press("ClearBut");
        ui.addLine(QStringLiteral("1001"), QStringLiteral("5"), QStringLiteral("100"));
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, kPurchaseEditedText);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PInvNo")), 1);
        // Still 8 and not 13: the rewrite takes back the 5 units of the first save before it adds
        // the 5 of the second.
        QCOMPARE(hall(productA), 8.0);

        changeLine(1, QStringLiteral("4"));
        toStore();
        ui.press("SaveBut");
        // Moving the purchase undoes the old destination in full, 8 - 5 = 3 in the hall, and puts
        // the new quantity of 4 into the store.
        QCOMPARE(hall(productA), 3.0);
        QCOMPARE(inStore(productA).toDouble(), 4.0);
        // 4 x 100 with 15 percent VAT is 460.
        QCOMPARE(number(QStringLiteral("SELECT TotalSum FROM Comp_in")), 460.0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Comp_in_id = ? AND BranchID = ?"),
                       {id, store}),
                 4);
        // With 575 already paid against a purchase now worth 460, the supplier owes the shop 115,
        // hence the negative balance.
        QCOMPARE(MWBalance(supplier).toDouble(), paid ? -115.0 : 460.0);

        changeLine(1, QStringLiteral("6"));
        ui.press("SaveBut");
        // Within the same store the old 4 are replaced by 6, not added to them, and the hall is
        // left alone.
        QCOMPARE(inStore(productA).toDouble(), 6.0);
        QCOMPARE(hall(productA), 3.0);
        QCOMPARE(number(QStringLiteral("SELECT TotalSum FROM Comp_in")), 690.0);

        // The question and the confirmation are read by position below, so the messages of the
        // earlier saves must go first.
        tp->messages.clear();
        ui.press("DeleteBut");
        QCOMPARE(tp->messages.first().text, PurchaseStore::deleteQuestion(QStringLiteral("0000001")));
        QCOMPARE(tp->messages.at(1).text, PurchaseStore::deletedMessage(QStringLiteral("0000001")));
        QCOMPARE(inStore(productA).toDouble(), 0.0);
        QCOMPARE(hall(productA), 3.0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in_data")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table")), 0);
        // The number register keeps its row after the delete, so 0000001 is not handed out again
        // and the emptied form offers 0000002.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PInvNo")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Pays")), paid ? 1 : 0);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui.lineCount(), 0);
        // Deleting the purchase does not delete its payment: the 575 paid now stands against
        // nothing, which leaves -575.
        QCOMPARE(MWBalance(supplier).toDouble(), paid ? -575.0 : 0.0);
    }

    void voucherAfterTheSave_data() {
        QTest::addColumn<bool>("credit");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("amount");
        // No voucher is saved in this test; the windows are only read and closed. The amount is
        // the one the window proposes, 575.00 for 5 x 100 with VAT.
        QTest::newRow("new cash") << false << false << true << QStringLiteral("575.00");
        QTest::newRow("new credit") << true << false << false << QString();
        // An edit that leaves the total of a cash purchase unchanged still opens the voucher, but
        // with nothing proposed.
        QTest::newRow("edit cash") << false << true << true << QStringLiteral("0.00");
        // Credit opens no voucher when the purchase is new, yet an edit does, and it proposes the
        // full total.
        QTest::newRow("edit credit") << true << true << true << QStringLiteral("575.00");
    }
    void voucherAfterTheSave() {
        QFETCH(bool, credit);
        QFETCH(bool, edit);
        QFETCH(bool, opened);
        QFETCH(QString, amount);
        chooseSupplier();
        // Index 0 of the payment list is cash and index 1 is credit; the other tests pick 1 so
        // that no voucher interrupts their first save.
        ui.pick("Paymenttxt", credit ? 1 : 0);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("5"), QStringLiteral("100"));
        ui.press("SaveBut");
        if (edit) {
            // Drops the voucher of the first save, so the size check below counts the windows of
            // the edit alone.
            shown.clear();
            ui.clickRow(1);
            // Putting the line back unchanged makes the form treat the purchase as edited while
            // its total stays at 575.
            ui.press("AddBut");
            ui.press("SaveBut");
        }
        QCOMPARE(shown.size(), opened ? 1 : 0);
        // Leaves before the checks below, which call first() and need at least one entry.
        if (!opened) return;
        QCOMPARE(shown.first().kind, 2);
        QCOMPARE(shown.first().name, QStringLiteral("Supplier One"));
        QCOMPARE(shown.first().amount, amount);
        QCOMPARE(shown.first().detail, QStringLiteral("مشتريات"));
        QCOMPARE(session().SelectedPartyId, supplier);
        // A new purchase records no cheque.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM OutcomeCheck")), 0);
    }

    void savesRefused_data() {
        QTest::addColumn<QString>("supplierText");
        QTest::addColumn<bool>("storeWithoutChoice");
        QTest::addColumn<QString>("message");
        QTest::newRow("supplier placeholder") << QString() << false << kChooseSupplierText;
        // The beginning of a registered name is not enough: Supplier must not be taken for
        // Supplier One.
        QTest::newRow("supplier text matching none") << QStringLiteral("Supplier") << false << kChooseSupplierText;
        QTest::newRow("store placeholder") << QStringLiteral("Supplier One") << true << kChooseStoreText;
    }
    void savesRefused() {
        QFETCH(QString, supplierText);
        QFETCH(bool, storeWithoutChoice);
        QFETCH(QString, message);
        // An empty text in the data row means the list is left untouched, still on its
        // placeholder.
        if (!supplierText.isEmpty()) ui.typeInList("Companytxt", supplierText);
        // Only the option is clicked and no store is picked, so the supplier is valid and the
        // store is the sole reason for refusal.
        if (storeWithoutChoice) ui.w<QRadioButton>("Option2")->click();
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        tp->messages.clear();
        ui.press("SaveBut");
        // The whole list is compared, so a second message, such as a success text after the
        // refusal, would fail the test.
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 0);
        QCOMPARE(ui.lineCount(), 1);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
    }

    // A purchase typed before its supplier was registered: the supplier saved in its own window meanwhile
    // is in the open purchase's list, so the purchase is finished on it, lines and all.
    void aSupplierSavedMeanwhileFinishesThePurchase() {
        // The line is entered before the supplier on purpose: the refused save and the visit to
        // the other window must both leave it in place.
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("100"));
        ui.typeInList("Companytxt", QStringLiteral("Supplier Two"));
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, kChooseSupplierText);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 0);

        forms().show<InsuranceFrm>(ShowMode::Window);
        InsuranceFrm* suppliers = forms().loaded<InsuranceFrm>();
        suppliers->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(suppliers));
        // Keys are typed into each box with the focus on it, so the supplier is entered as a user
        // would, not written into the table.
        for (const auto& [name, text] : {std::pair{"Codetxt", "S-2"}, std::pair{"Nametxt", "Supplier Two"}}) {
            auto* box = suppliers->findChild<QLineEdit*>(QLatin1String(name));
            box->setFocus();
            QTest::keyClicks(box, QLatin1String(text));
        }
        QTest::mouseClick(suppliers->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
        // The id of the new supplier is read here; zero would mean the supplier's window did not
        // store the row.
        const qint64 two = count(QStringLiteral("SELECT id FROM Company WHERE Name = 'Supplier Two'"));
        QVERIFY(two != 0);
        // The supplier window is unloaded and the purchase form made active again, because the
        // typing that follows needs the active window.
        forms().unload(suppliers);
        ui.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.form));

        // The full list is compared, so the new name must appear once, with the placeholder still
        // first.
        QCOMPARE(ui.items("Companytxt"), (QStringList{QStringLiteral("-- اختر --"), "Supplier One", "Supplier Two"}));
        ui.typeInList("Companytxt", QStringLiteral("Supplier Two"));
        QCOMPARE(ui.form->supplierId(), two);
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT Company_id FROM Comp_in")), two);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in_data")), 1);
    }

    // The rights are asked apart: a user with one saves only that kind; a missing row refuses all.
    void rightsOfNewAndChangedPurchases_data() {
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<bool>("newSaved");
        QTest::addColumn<bool>("editSaved");
        QTest::addColumn<bool>("rowMissing");
        QTest::newRow("new only") << QStringList{"Check1_1"} << true << false << false;
        QTest::newRow("changes only") << QStringList{"Check1_2"} << false << true << false;
        QTest::newRow("no rights row") << QStringList{} << false << false << true;
    }
    void rightsOfNewAndChangedPurchases() {
        QFETCH(QStringList, granted);
        QFETCH(bool, newSaved);
        QFETCH(bool, editSaved);
        QFETCH(bool, rowMissing);
        // A stored purchase to change, saved with every right.
        chooseSupplier();
        // On credit, so that the first save opens no voucher and leaves a single message to reason
        // about.
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1002"), QStringLiteral("1"));
        ui.press("SaveBut");
        const qint64 stored = onlyPurchase();
        // Taking away the row is a different case from a row that grants nothing: there is no
        // value to read, and this too must refuse.
        if (rowMissing)
            db().exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {staff});
        else
            setRights(staff, grantOnly(granted));

        changeLine(1, QStringLiteral("2"));
        tp->messages.clear();
        ui.press("SaveBut");
        // The edit and the later new purchase are tried by the same user one after the other, so
        // both rights are tested against the same stored row.
        QCOMPARE(tp->texts().first(), editSaved ? kPurchaseEditedText : kRefusedText);
        QCOMPARE(number(QStringLiteral("SELECT Amount FROM Comp_in_data WHERE Comp_in_id = ?"), {stored}),
                 editSaved ? 2.0 : 1.0);

        // A refused change is still on screen: New asks before it drops it.
        tp->messages.clear();
        // Answering No gives up the refused change, so the form can go on to an empty purchase.
        tp->answers = {MsgAnswer::No};
        ui.press("NewBut");
        // An edit that was saved leaves nothing to lose, so New must then ask nothing at all.
        QCOMPARE(tp->texts(), editSaved ? QStringList{} : QStringList{kSaveChangesQuestion});
        // The prepared No is removed so that it cannot answer a question raised by the second
        // purchase.
        tp->answers.clear();
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("1"));
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts().first(), newSaved ? kPurchaseSavedText : kRefusedText);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), newSaved ? 2 : 1);
        // Product A appears only in the second purchase, so the hall shows 3 + 1 = 4 if that was
        // saved and 3 if it was refused.
        QCOMPARE(hall(productA), newSaved ? 4.0 : 3.0);
    }

    // Units: one register row each, typed serial or empty; an edit keeps what a sale marked.
    void serialsAndTheMarksOfLaterDocuments() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1002"), QStringLiteral("3"));
        WorkingSerials& units = ui.form->workingSerials();
        // Only the first of the three units of B gets a serial; the other two must still be
        // registered, with an empty one.
        units.setSerial(units.rowsOfLine(1).first().id, QStringLiteral("ONE"));
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        units.setSerial(units.rowsOfLine(2).at(0).id, QStringLiteral("SN1"));
        units.setSerial(units.rowsOfLine(2).at(1).id, QStringLiteral("SN2"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Comp_in_id = ? AND product_id = ?"),
                       {id, productB}),
                 3);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE product_id = ? AND serial = ''"),
                       {productB}),
                 2);
        // Invoice I sells SN1, as the sales save marks it.
        db().exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, CustomerId, Amount) VALUES ('0000009', 2, 100)"));
        // Read straight after the insert of the invoice, because the next insert changes the last
        // id.
        const qint64 invoice = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, TotalSum) "
                                 "VALUES (?, ?, 1, 100, 100)"),
                  {invoice, productA});
        // Puts on the unit the marks of a sale: PicStatus 1 and the id of the invoice. Any rewrite
        // of the purchase has to carry both over.
        db().exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 1, Sell_id = ? WHERE serial = 'SN1'"), {invoice});
        // A transfer moved SN2 to another store (77); B's units stay where the purchase put them.
        db().exec(QStringLiteral("UPDATE Serial_Table SET Out_id = 4, BranchID = 77 WHERE serial = 'SN2'"));

        // A new price on the line: SN1 stays sold, SN2 in stock, both still this purchase's.
        ui.clickRow(2);
        WorkingSerials& again = ui.form->workingSerials();
        ui.type("Pricetxt", QStringLiteral("120"));
        ui.press("AddBut");
        // The rows are fetched after AddBut has written the line again, and both serials are set
        // on them, so the save can match each unit to its registered row.
        const QList<WorkingSerialRow> rows = again.rowsOfLine(2);
        again.setSerial(rows.at(0).id, QStringLiteral("SN1"));
        again.setSerial(rows.at(1).id, QStringLiteral("SN2"));
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE serial = 'SN1' AND PicStatus = 1 AND "
                                      "Sell_id = ? AND Comp_in_id = ? AND cmp_index = 2"),
                       {invoice, id}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE serial = 'SN2' AND PicStatus = 0 AND "
                                      "Comp_in_id = ? AND Out_id = 4 AND BranchID = 77"), {id}),
                 1);
        // Three units of B and two of A. A larger number would mean the edit had added units
        // beside the old ones.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table")), 5);

        // The purchase moved into the store is refused: the sale holds SN1 and the transfer SN2, and
        // their stock stays where they took it. Nothing moves.
        toStore();
        ui.clickRow(1);
        ui.press("AddBut");
        again.setSerial(again.rowsOfLine(1).first().id, QStringLiteral("ONE"));
        ui.press("SaveBut");
        // Only a fixed part of the message is matched, since the rest depends on the unit and on
        // the document that holds it.
        QVERIFY2(tp->last().text.contains(QStringLiteral("مسجل الآن على")), qPrintable(tp->last().text));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE BranchID = ?"), {store}), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table")), 5);

        // The delete is refused too, naming the unit the transfer holds now.
        ui.press("DeleteBut");
        // The expected text is built with an empty holder, so just its first 25 characters are
        // compared; they must name SN2.
        QVERIFY2(tp->last().text.startsWith(SerialUnits::heldText(QStringLiteral("SN2"), QString()).left(25)),
                 qPrintable(tp->last().text));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table")), 5);
        // Reads the invoice as printing does, to show that the refused save and delete did not
        // loosen SN1 from the sale.
        const std::vector<SalePrintLine> printed = ReadSaleLines(invoice, true);
        QCOMPARE(printed.size(), std::size_t(1));
        QCOMPARE(printed.front().serials, QStringLiteral("SN1"));

        // Once the sale and the transfer gave their units back, the delete removes every unit.
        db().exec(QStringLiteral("UPDATE Serial_Table SET PicStatus = 0, Sell_id = NULL, Out_id = NULL, BranchID = 0"));
        // The same press that was refused above now goes through, so it was the marks on the units
        // that stood in its way.
        ui.press("DeleteBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table")), 0);
    }

    // A unit that another document registered refuses the save: an imported serial never passed
    // the serial window.
    void serialRegisteredElsewhereRefusesTheSave() {
        // Registered in small letters while the form is given capitals: the two must count as the
        // same serial.
        db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, PicStatus, Sell_id) VALUES (?, 'x-7', 1, 3)"),
                  {productA});
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("1"));
        WorkingSerials& units = ui.form->workingSerials();
        units.setSerial(units.rowsOfLine(1).first().id, QStringLiteral("X-7"));
        tp->messages.clear();
        ui.press("SaveBut");
        // The message quotes the serial as typed on the form, not as it is stored.
        QCOMPARE(tp->texts(), QStringList{SerialUnits::registeredText(QStringLiteral("X-7"))});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 0);
        // No number is used up either: a refused save must leave the register as empty as the
        // purchase table.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PInvNo")), 0);
        QCOMPARE(hall(productA), 3.0);
        QCOMPARE(ui.lineCount(), 1);
    }

    // A failure inside the save writes nothing and keeps the form as it was: a row the engine
    // refuses halfway, or a disk that is full when the save reaches it; either is told in our words.
    void injectedFailureLeavesNoTrace_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("told");
        QTest::newRow("a row refused halfway") << false << kDatabaseRefusedText;
        QTest::newRow("disk full") << true << kDiskFullText;
    }
    void injectedFailureLeavesNoTrace() {
        QFETCH(bool, diskFull);
        QFETCH(QString, told);
        // The trigger stops the first unit from being written. By then the save may have written
        // other rows, and those have to be rolled back with it.
        if (!diskFull)
            db().exec(QStringLiteral("CREATE TRIGGER fail_units BEFORE INSERT ON Serial_Table BEGIN "
                                     "SELECT RAISE(ABORT, 'disk trouble'); END"));
        chooseSupplier();
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        tp->messages.clear();
        {
            // Held in its own block so that the fault ends as soon as the press returns; the
            // checks and the second save then run on a working disk.
            std::optional<DiskFault> full;
            if (diskFull) {
                // Without this check a connection that bypassed the fault layer would simply save,
                // and the row would fail for a reason hard to see.
                QVERIFY(throughDiskFaults(db().handle()));
                full.emplace(SQLITE_FULL);
            }
            ui.press("SaveBut");
        }
        // A single message, so the failure is told once and no success text follows it.
        QCOMPARE(tp->texts(), QStringList{told});
        QVERIFY(isOurWords(tp->last().text));
        // The purchase is in cash, so a successful save would have opened a voucher; a failed one
        // must not ask for a payment.
        QCOMPARE(vouchers->shown, 0);
        // The tables start empty in each new shop, so a count of zero means the save left no row
        // behind. The table name is passed on to label a failure.
        for (const char* table : {"Comp_in", "Comp_in_data", "PInvNo", "Serial_Table", "SProducts"})
            QVERIFY2(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) == 0, table);
        QCOMPARE(hall(productA), 3.0);
        QCOMPARE(ui.lineCount(), 1);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        // The form must still take this for a new purchase, or the next press would try to edit
        // one that was never stored.
        QVERIFY(!ui.form->editingSaved());
        if (!diskFull) db().exec(QStringLiteral("DROP TRIGGER fail_units"));
        // The same form saves without retyping once the cause is gone, and the hall goes from 3 to
        // 5 only now.
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 1);
        QCOMPARE(hall(productA), 5.0);
    }

    // Calls the store directly with a total marked as out of range, so the check is shown to lie
    // in the save itself and not just in the form.
    void amountBeyondTheCurrencyIsRefusedBeforeAnyWrite() {
        PurchaseInvoice invoice;
        invoice.staffId = staff;
        invoice.header.supplierId = supplier;
        invoice.header.total = Currency::outOfRange();
        // The line itself is ordinary, 1 x 1, so only the total in the header can cause the
        // refusal.
        invoice.lines.push_back({productA, QStringLiteral("A"), 1, Currency::fromDouble(1), {}, Currency::fromDouble(1), {}});
        const PurchaseSaveResult r = PurchaseStore(db()).save(invoice);
        QCOMPARE(r.outcome, PurchaseSaveOutcome::Refused);
        QCOMPARE(tp->last().text, AmountOutOfRangeMessage());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 0);
        QCOMPARE(hall(productA), 3.0);
    }

    // An opened purchase shows what was stored and keeps its VAT through a save that changes no line.
    void openedPurchaseKeepsItsFigures() {
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Mona', Last_Name = 'Adel' WHERE id = ?"), {staff});
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.type("PPtxt", QStringLiteral("30"));
        // Credit and ticked as paid: this pair makes the first save record a cheque.
        ui.w<QCheckBox>("PayedChk")->click();
        toStore();
        ui.addLine(QStringLiteral("1001"), QStringLiteral("4"), QStringLiteral("200"));
        ui.addLine(QStringLiteral("1002"), QStringLiteral("8"), QStringLiteral("25"));
        // 4 x 200 + 8 x 25 = 1,000, and 15 percent VAT adds 150.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("1,150.00"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM Comp_in")), QStringLiteral("150"));
        // Settled at its first save: its cheque is recorded then, not only once it is edited.
        const auto ownCheque = [] {
            return textOf(QStringLiteral("SELECT group_concat(c.id || '/' || c.Amount || '/' || c.Description) FROM "
                                         "OutcomeCheck c JOIN Comp_in p ON p.ChequeId = c.id"));
        };
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM OutcomeCheck")), 1);
        QCOMPARE(ownCheque(), QStringLiteral("1/1150.0/مشتريات"));
        // The shop's rate changes meanwhile: the stored VAT must not follow it.
        setVat(5);
        reopen(id);
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("ادخال فاتورة مشتريات جديدة"));
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        QCOMPARE(ui.text("Userlbl"), QStringLiteral("تم اضافة الفاتورة بواسطة المستخدم : Mona Adel - keeper"));
        QCOMPARE(ui.text("Companytxt"), QStringLiteral("Supplier One"));
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        QVERIFY(ui.w<QComboBox>("Branchtxt")->isEnabled());
        QCOMPARE(ui.text("Branchtxt"), QStringLiteral("S1"));
        QCOMPARE(ui.w<QComboBox>("Paymenttxt")->currentIndex(), 1);
        // Asks whether the box was hidden explicitly and not whether it is on screen, so the state
        // of the window around it plays no part.
        QVERIFY(!ui.w<QWidget>("PPtxt")->isHidden());
        QCOMPARE(ui.text("PPtxt"), QStringLiteral("30"));
        QVERIFY(ui.w<QCheckBox>("PayedChk")->isChecked());
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("1,150.00"));
        QCOMPARE(ui.text("Remtxt"), QStringLiteral("150"));
        QCOMPARE(ui.lineCount(), 2);
        // Among the cells are the line's position, the product id and name, the quantity of 8, the
        // price of 25.00 and the line total of 200.00.
        QCOMPARE(ui.line(2), (QStringList{"2", QString::number(productB), "B", "8", "25.00", "0.00", "200.00", "25.00", "2"}));
        QCOMPARE(ui.colour(2), QColor(255, 238, 192));
        QCOMPARE(ui.form->workingSerials().countOfLine(1), 4);
        QVERIFY(ui.w<QWidget>("DeleteBut")->isEnabled());
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        QVERIFY(!ui.w<QWidget>("PrintBut")->isHidden());

        // Saved with nothing changed: no stored row changes, who and when neither.
        const auto storedRows = [] {
            QStringList rows;
            Query h = db().query(QStringLiteral("SELECT quote(PTime), quote(TotalSum), quote(CheckNo), quote(Employee_ID), "
                                                "quote(Date_of_Purchase) FROM Comp_in"));
            while (h.next()) rows << h.toText(0) + h.toText(1) + h.toText(2) + h.toText(3) + h.toText(4);
            Query l = db().query(QStringLiteral("SELECT rowid, quote(Component_id), quote(Amount), quote(Price), quote(Cost), "
                                                "quote(TotalSum) FROM Comp_in_data ORDER BY rowid"));
            while (l.next()) rows << l.toText(0) + l.toText(1) + l.toText(2) + l.toText(3) + l.toText(4) + l.toText(5);
            return rows;
        };
        const QStringList asStored = storedRows();
        // The clock moves on by 5400 seconds, an hour and a half, so that a save stamping the
        // current time would differ from what is stored.
        tp->clock = tp->now().addSecs(5400);
        ui.press("SaveBut");
        QCOMPARE(storedRows(), asStored);
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM Comp_in")), QStringLiteral("150"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM OutcomeCheck")), 1);
        QCOMPARE(ownCheque(), QStringLiteral("1/1150.0/مشتريات"));
        QCOMPARE(number(QStringLiteral("SELECT TotalSum FROM Comp_in")), 1150.0);
        QCOMPARE(inStore(productA).toDouble(), 4.0);
        QCOMPARE(hall(productA), 3.0);
        // A settled credit purchase edited twice keeps one cheque row of its own.
        ui.type("Tributetxt", QStringLiteral("15"));
        // The quantity stays at 8, yet the line goes through AddBut, so this save is a real edit,
        // unlike the one before it.
        changeLine(2, QStringLiteral("8"));
        ui.press("SaveBut");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM OutcomeCheck")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM OutcomeCheck c JOIN Comp_in p ON p.ChequeId = c.id "
                                      "WHERE c.Description = 'مشتريات' AND c.Amount = 1150")),
                 1);
        // No longer settled: its cheque goes, another document's stays.
        db().exec(QStringLiteral("INSERT INTO OutcomeCheck (CheckNo, Amount, Description) VALUES ('77', 9, 'other')"));
        // The box was ticked when the purchase was opened, so this click clears it.
        ui.w<QCheckBox>("PayedChk")->click();
        changeLine(2, QStringLiteral("8"));
        ui.press("SaveBut");
        // One row is left as before, but it must be the foreign one; the next check tells them
        // apart by its number, 77.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM OutcomeCheck")), 1);
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM OutcomeCheck")), QStringLiteral("77"));
        // The link on the purchase has to go with the cheque, or it would point to a row that is
        // no longer there.
        QVERIFY(db().scalar(QStringLiteral("SELECT ChequeId FROM Comp_in")).isNull());
    }

    // A product on two lines: each line gets its own units back, never both lines' serials.
    void openingGivesEachLineItsOwnUnits() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("1"));
        ui.addLine(QStringLiteral("1002"), QStringLiteral("1"));
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        WorkingSerials& units = ui.form->workingSerials();
        units.setSerial(units.rowsOfLine(1).at(0).id, QStringLiteral("FIRST"));
        units.setSerial(units.rowsOfLine(3).at(0).id, QStringLiteral("THIRD-1"));
        units.setSerial(units.rowsOfLine(3).at(1).id, QStringLiteral("THIRD-2"));
        // Line 2 removed: line 3 moves up to position 2, its units with it.
        ui.clickRow(2);
        ui.press("ClearBut");
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE Comp_in_id = ? AND cmp_index = 2 AND "
                                      "serial LIKE 'THIRD%'"), {id}),
                 2);
        reopen(id);
        const WorkingSerials& opened = ui.form->workingSerials();
        QCOMPARE(opened.serialsOfLine(1), QStringList(QStringLiteral("FIRST")));
        QCOMPARE(opened.serialsOfLine(2), (QStringList{QStringLiteral("THIRD-1"), QStringLiteral("THIRD-2")}));
        // One unit of the first line and two of the second; a larger total would mean that units
        // had been loaded for both lines.
        QCOMPARE(opened.count(), 3);
    }

    // The form keeps its own purchase: another window's hand-off values change nothing of it.
    void ownStateAfterTheOpening() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        reopen(id);
        // There is no purchase 999 in this shop, so a form that took its id from the session at
        // save time would miss its own.
        session().CurrentCompinId = 999;
        session().DocEditMode = -1;
        // The menu's hand-off only raises the open form.
        {
            const MenuEntry* entry = findMenuEntry(QStringLiteral("MB11"));
            QVERIFY(entry && entry->opener);
            // The opener is called with the mode set just before it, while the form is already
            // open on a stored purchase; that purchase must stay loaded.
            session().DocEditMode = 0;
            entry->opener();
        }
        QCOMPARE(ui.form->openedCompinId(), id);
        QCOMPARE(ui.lineCount(), 1);
        changeLine(1, QStringLiteral("3"));
        ui.press("SaveBut");
        QCOMPARE(number(QStringLiteral("SELECT Amount FROM Comp_in_data WHERE Comp_in_id = ?"), {id}), 3.0);
        // The stored 2 are replaced by 3, so the hall has 3 + 3 = 6, and the count below shows
        // that no second purchase was made.
        QCOMPARE(hall(productA), 6.0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 1);
    }

    // A store whose row was deleted still gets its stock back: the purchase's stored destination counts.
    void storeGoneStillGetsItsStockBack() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        toStore();
        ui.addLine(QStringLiteral("1001"), QStringLiteral("5"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        QCOMPARE(inStore(productA).toDouble(), 5.0);
        // Only the store's row is removed; its stock in SProducts and the id kept in the purchase
        // remain.
        db().exec(QStringLiteral("DELETE FROM Branches WHERE id = ?"), {store});
        reopen(id);
        QVERIFY(ui.w<QRadioButton>("Option2")->isChecked());
        QCOMPARE(ui.text("Branchtxt"), QStringLiteral("-- اختر --"));
        // The list can show just its placeholder now, so the id must come from the opened purchase
        // and not from the list.
        QCOMPARE(ui.form->snapshot().branchId(), store);
        ui.press("DeleteBut");
        // The 5 units leave the stock of the store that is gone, and the hall stays at 3 because
        // they never came from there.
        QCOMPARE(inStore(productA).toDouble(), 0.0);
        QCOMPARE(hall(productA), 3.0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Comp_in")), 0);
    }

    // Deleted from another window meanwhile: neither rewritten nor deleted again.
    void purchaseNoLongerStored() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        ui.press("SaveBut");
        // Only the head row is removed, with plain SQL, so the hall keeps 3 + 2 = 5. That figure
        // must hold through both attempts below.
        db().exec(QStringLiteral("DELETE FROM Comp_in"));
        changeLine(1, QStringLiteral("4"));
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kPurchaseGoneText});
        QCOMPARE(hall(productA), 5.0);
        tp->messages.clear();
        ui.press("DeleteBut");
        // The last message is compared, because the question of the delete comes before the
        // outcome.
        QCOMPARE(tp->texts().last(), kPurchaseGoneText);
        QCOMPARE(hall(productA), 5.0);
    }

    // An old credit purchase whose supplier or product was deleted since opens whole and saves as it
    // stands once ticked as paid: the supplier and the line stay, the stock as it was.
    void aPurchaseSavesAgainWithWhatWasDeleted_data() {
        QTest::addColumn<bool>("supplierGone");
        QTest::addColumn<bool>("productGone");
        QTest::newRow("supplier deleted") << true << false;
        QTest::newRow("product deleted") << false << true;
        QTest::newRow("both deleted") << true << true;
    }
    void aPurchaseSavesAgainWithWhatWasDeleted() {
        QFETCH(bool, supplierGone);
        QFETCH(bool, productGone);
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        ui.addLine(QStringLiteral("1002"), QStringLiteral("1"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        // Removed through the store classes and not with plain SQL, so the purchase meets what a
        // real deletion leaves behind.
        if (supplierGone) SupplierStore(db()).remove(supplier);
        if (productGone) ProductStore(db()).deleteProduct(productA);
        // Puts the hall's and the stores' stock into one string, so that a single comparison
        // covers both tables; an empty table contributes an empty part.
        const auto stock = [&] {
            return db().scalar(QStringLiteral("SELECT group_concat(id || ':' || Available, ';') FROM Products")).toString() +
                   u'/' + db().scalar(QStringLiteral("SELECT group_concat(Product || ':' || Available, ';') FROM SProducts")).toString();
        };
        // Taken after the deletions, so only a change made by opening or saving the purchase can
        // make the two strings differ.
        const QString before = stock();
        ui.close();
        tp->messages.clear();
        reopen(id);
        // Opening must be silent: a deleted supplier or product is no reason for a message.
        QCOMPARE(tp->texts(), QStringList{});
        QCOMPARE(ui.text("Companytxt"),
                 supplierGone ? StoredGonePartyName(PickedParty::Supplier, supplier) : QStringLiteral("Supplier One"));
        QCOMPARE(ui.lineCount(), 2);
        auto* paid = ui.w<QCheckBox>("PayedChk");
        QVERIFY(paid->isVisible());
        // A check box reacts only on its indicator and label, so the click is aimed near the right
        // edge; the check that follows proves that it landed.
        QTest::mouseClick(paid, Qt::LeftButton, {}, QPoint(paid->width() - 6, paid->height() / 2));
        QVERIFY(paid->isChecked());
        ui.press("SaveBut");
        QCOMPARE(tp->texts().first(), QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(count(QStringLiteral("SELECT Payed FROM Comp_in WHERE id = ?"), {id}), 1);
        QCOMPARE(count(QStringLiteral("SELECT Company_id FROM Comp_in WHERE id = ?"), {id}), supplier);
        // The deleted product's id must still stand on its line, so the save may not drop or
        // replace it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Component_id, ',') FROM Comp_in_data")).toString(),
                 QStringLiteral("%1,%2").arg(productA).arg(productB));
        QCOMPARE(stock(), before);
    }

    // A failed read stops the opening with our words for the engine's failure and leaves a new purchase.
    void failedReadLeavesANewPurchase() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("2"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        // With the table renamed, reading the units fails inside the engine, while the purchase
        // and its lines are still there to be read.
        db().exec(QStringLiteral("ALTER TABLE Serial_Table RENAME TO Serial_Table_away"));
        ui.close();
        tp->messages.clear();
        reopen(id);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().text, kDatabaseFailedText);
        QVERIFY(!ui.form->editingSaved());
        // The form shows the next free number and no lines, so nothing of the half-read purchase
        // stays on screen.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui.lineCount(), 0);
        db().exec(QStringLiteral("ALTER TABLE Serial_Table_away RENAME TO Serial_Table"));
    }

    // The serial tracking's purchase button opens the purchase that registered the serial.
    void serialTrackingOpensThePurchase() {
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1001"), QStringLiteral("1"));
        WorkingSerials& units = ui.form->workingSerials();
        units.setSerial(units.rowsOfLine(1).first().id, QStringLiteral("TRACE-1"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        // Empties the form first, so that the purchase found below can only have been loaded by
        // the tracking window.
        ui.press("NewBut");
        forms().show<SerialTrakingfrm>(ShowMode::Window);
        auto* tracking = forms().loaded<SerialTrakingfrm>();
        QVERIFY(tracking);
        tracking->BySerialtxt->setText(QStringLiteral("TRACE-1"));
        tracking->SaveBut_Click();
        // The button is usable once the search has found the serial; the click handler is then
        // called directly.
        QVERIFY(tracking->ownerButton1->isEnabled());
        tracking->ownerButton1_Click();
        // The same open form is filled again, so ui.form stays valid and needs no new lookup.
        QCOMPARE(ui.form->openedCompinId(), id);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), QStringList(QStringLiteral("TRACE-1")));
        QCOMPARE(session().DocEditMode, 0);
    }

    // The program opens the form from its menu, bar and shortcuts, and a stored purchase by name.
    void openersAreRegistered() {
        // One entry of the menu and one of the bar; both must exist and carry an opener, and a
        // failure names the one at fault.
        for (const char* entry : {"MB11", "ownerButton3"}) {
            const MenuEntry* e = findMenuEntry(QLatin1String(entry));
            QVERIFY2(e && e->opener, entry);
        }
        QVERIFY(hasNamedCommand(QStringLiteral("CompinFrm")));
        chooseSupplier();
        ui.pick("Paymenttxt", 1);
        ui.addLine(QStringLiteral("1002"), QStringLiteral("1"));
        ui.press("SaveBut");
        const qint64 id = onlyPurchase();
        ui.press("NewBut");
        // The id passed with the command selects the stored purchase; the form was emptied just
        // before, so it cannot be showing it already.
        QVERIFY(runNamedCommand(QStringLiteral("CompinFrm"), id));
        QCOMPARE(ui.form->openedCompinId(), id);
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(session().DocEditMode, 0);
    }
};

QTEST_MAIN(TestPurchaseSave)
#include "test_purchase_save.moc"
