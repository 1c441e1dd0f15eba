// The voucher forms as the user and the document forms meet them: the load, the party kinds and
// what changing them resets, the name matching, the customer picker, the pre-fill of each caller,
// and the menu entries behind their rights.
#include "VoucherFixture.h"
#include "core/Rights.h"
#include "mainwindow/MainFrm.h"
#include "money/VoucherForms.h"
#include "money/VoucherPrefill.h"
#include "parties/CustomerStore.h"
#include "parties/CustomersFrm.h"
#include "CustomerWindowPick.h"
#include "parties/PartyChoice.h"
#include "parties/SupplierPicker.h"
#include "parties/SupplierStore.h"

using namespace tirvex;
using namespace tirvex::test;

// Both enums are used as test columns, which are stored in QVariant, and that needs them declared
// as meta-types at global scope.
Q_DECLARE_METATYPE(tirvex::VoucherBook)
Q_DECLARE_METATYPE(tirvex::VoucherCaller)

namespace {
// The entry at index 0 of the party and bank lists, meaning that nothing is chosen. Comparisons
// are exact, so it has to match the forms' text.
const QString kNone = QStringLiteral("-- اختر --");
}

// Tests either open a form through `ui` and act as the user, or let a caller open it modally and
// look at it from `whileModal`. The chosen party is checked in two places throughout, the name in
// the box and `SelectedPartyId` in the session, because the two can differ: a name may have no id,
// and an id may have no entry in the list.
class TestVoucherForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Not owned; it points into `platform` and is replaced in each init().
    TestPlatform* tp = nullptr;
    VoucherDriver ui;
    qint64 clerk = 0;

    // Runs `steps` once the voucher form of `book` is shown modally by `open`; closes it after.
    void whileModal(VoucherBook book, const std::function<void()>& steps, const std::function<void()>& open) {
        bool ran = false;
        // The timer is set before `open` runs, because a modal form keeps `open` from returning
        // until it is closed. The lambda therefore runs while the form is showing, and closing the
        // form there is what lets `open` finish.
        QTimer::singleShot(0, [&] {
            ui.form = book == VoucherBook::Receipt ? static_cast<VoucherFrm*>(forms().loaded<ReceFrm>())
                                                   : static_cast<VoucherFrm*>(forms().loaded<PayFrm>());
            // `steps` is skipped when no form is showing, so a test that depends on its checks
            // must set a flag inside them and verify that flag afterwards.
            if (ui.form && ui.form->isVisible()) steps();
            ran = true;
            // Closing also applies when the steps failed early, as a modal form left open would
            // block the test run.
            if (ui.form) ui.form->ownerButton2_Click();
        });
        open();
        // A caller that opens nothing returns at once; the check then runs on the next turn.
        QTRY_VERIFY(ran);
    }

private slots:
    void initTestCase() { registerVoucherForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        clerk = addStaff(QStringLiteral("clerk"));
        session().CurrentStaffId = clerk;
        // The pickers are reached through a static function and outlive a form, so a handler set
        // by one test would otherwise still be there in the next and make a button live
        // unexpectedly.
        VoucherFrm::pickers() = {};
    }
    // Forms close first, while the platform and folder they use still exist; the rest is released
    // in the reverse order of init().
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // `stored` is how many vouchers the book holds beforehand, and `number` is the one offered
    // next: with 41 stored, the form shows 0000042. The title and the last payment kind are what
    // differ between the two books.
    void loadStep_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastPayKind");
        QTest::newRow("first receipt") << VoucherBook::Receipt << 0 << "0000001" << "سند قبض" << "إيداع بنكي";
        QTest::newRow("receipt after 41") << VoucherBook::Receipt << 41 << "0000042" << "سند قبض" << "إيداع بنكي";
        QTest::newRow("first payment") << VoucherBook::Payment << 0 << "0000001" << "سند صرف" << "سحب بنكي";
    }
    void loadStep() {
        QFETCH(VoucherBook, book);
        QFETCH(int, stored);
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(QString, lastPayKind);
        // Receipts and payments are kept in separate tables, so each book counts its own numbers.
        const QString table = book == VoucherBook::Receipt ? QStringLiteral("Receipt") : QStringLiteral("Pays");
        for (int i = 1; i <= stored; ++i)
            db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, CustKind, Amount) VALUES (?, 1, 1)").arg(table),
                      {QString::number(i).rightJustified(7, u'0')});
        // Stored as Zeta, then Alpha, so that the expected Alpha, Zeta shows the bank list is
        // sorted by name and not by entry.
        addBank(QStringLiteral("Zeta"));
        addBank(QStringLiteral("Alpha"));
        // Opening and closing twice shows the same number.
        for (int round = 0; round < 2; ++round) {
            ui.open(book);
            QCOMPARE(ui.form->windowTitle(), title);
            // The second round must show the same number as the first: the number is merely
            // proposed on load, and closing without a save does not use it up.
            QCOMPARE(ui.text("ReceNotxt"), number);
            QCOMPARE(ui.w<QDateEdit>("ReceDate")->date(), QDate::currentDate());
            QCOMPARE(ui.w<QDateEdit>("DTCheck")->date(), QDate::currentDate());
            QCOMPARE(ui.index("Custkindtxt"), 0);
            QCOMPARE(ui.entries("CustNametxt"), QStringList{kNone});
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("0.00"));
            // The first three payment kinds are shared by both books. The last one is a bank
            // deposit on a receipt and a bank withdrawal on a payment.
            QCOMPARE(ui.entries("Paymenttxt"),
                     (QStringList{QStringLiteral("نقدي"), QStringLiteral("شيك"), QStringLiteral("دفع إلكتروني"), lastPayKind}));
            QCOMPARE(ui.index("Paymenttxt"), 0);
            QCOMPARE(ui.entries("Banktxt"), (QStringList{kNone, QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
            QCOMPARE(ui.text("Numbertxt"), QString());
            QCOMPARE(ui.text("Detailtxt"), QString());
            QVERIFY(ui.enabled("SaveBut"));
            QVERIFY(!ui.enabled("PrintBut"));
            QVERIFY(ui.enabled("ownerButton1"));  // the finder
            QCOMPARE(session().VoucherEditMode, 0);
            ui.press("ownerButton2");
            // Waits for the form to be gone from the registry, so that the second round loads a
            // new form and does not meet the one that is closing.
            QTRY_VERIFY(forms().openForms().isEmpty());
        }
    }

    void kindChange_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("picker");  // the "..." button is live
        // The installed cash customer is listed too; "Gone" is not active.
        const QStringList customers{kNone, QStringLiteral("Amal"), QStringLiteral("Nour"), QStringLiteral("عميل نقدي")};
        const QStringList banks{kNone, QStringLiteral("Riyad Bank")};
        const QStringList suppliers{kNone, QStringLiteral("Comp")};
        // Accounts keep the order in which they were stored, Zed before Partner A, unlike the
        // customers, where Amal is listed before Nour although she was added later.
        const QStringList accounts{kNone, QStringLiteral("Zed"), QStringLiteral("Partner A")};
        const QString honoured = QStringLiteral("المكرم");
        for (VoucherBook b : {VoucherBook::Receipt, VoucherBook::Payment}) {
            const char* t = b == VoucherBook::Receipt ? "receipt " : "payment ";
            QTest::newRow(QByteArray(t).append("customer")) << b << 1 << customers << honoured << true;
            QTest::newRow(QByteArray(t).append("supplier")) << b << 2 << suppliers << honoured << true;
            // The bank's picker button is dead because init() clears the pickers. It becomes live
            // when a bank handler is set, as pendingPickersWhenSet() shows.
            QTest::newRow(QByteArray(t).append("bank")) << b << 4 << banks << QStringLiteral("البنك") << false;
            QTest::newRow(QByteArray(t).append("partner")) << b << 5 << accounts << honoured << true;
        }
        // Revenue keeps the caption of the kind before it (a bank here).
        QTest::newRow("receipt revenue") << VoucherBook::Receipt << 3 << QStringList{} << QStringLiteral("البنك") << true;
        // Kind 3 depends on the book: on a payment it is an expense item with a list and no
        // picker, while on a receipt it is revenue, with no list at all, not even the placeholder.
        QTest::newRow("payment expense item") << VoucherBook::Payment << 3
                                              << QStringList{kNone, QStringLiteral("Rent")} << QStringLiteral("البنـــد") << false;
    }
    void kindChange() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        QFETCH(bool, picker);
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        addCustomer(QStringLiteral("Amal"));
        // The 0 marks the customer as not active, so the expected list leaves this name out.
        addCustomer(QStringLiteral("Gone"), 0);
        const qint64 bank = addBank(QStringLiteral("Riyad Bank"));
        addCompany(QStringLiteral("Comp"));
        addExpenseItem(QStringLiteral("Rent"));
        addAccount(QStringLiteral("Zed"));
        addAccount(QStringLiteral("Partner A"));
        ui.open(book);
        // A party chosen first is dropped by the kind change.
        ui.pick("Custkindtxt", kind == 4 ? 1 : 4);
        // The earlier kind has to differ from the one under test, or there would be no change: it
        // is the bank, except when the bank itself is tested, where it is customer Nour.
        ui.type("CustNametxt", kind == 4 ? QStringLiteral("Nour") : QStringLiteral("Riyad Bank"));
        // Makes sure that an id is really set before the change, since the later check for 0 would
        // otherwise prove nothing.
        QCOMPARE(session().SelectedPartyId, kind == 4 ? nour : bank);
        ui.pick("Custkindtxt", kind);
        QCOMPARE(ui.entries("CustNametxt"), names);
        // Revenue has an empty list and so shows empty text; the kinds with a list fall back to
        // the placeholder.
        QCOMPARE(ui.text("CustNametxt"), names.isEmpty() ? QString() : kNone);
        QCOMPARE(session().SelectedPartyId, 0);
        QCOMPARE(ui.text("Label4"), caption);
        QCOMPARE(ui.enabled("ownerButton5"), picker);
        // After the reset the list has to work again: typing a listed name binds its id once more.
        if (kind == 1) {
            ui.type("CustNametxt", QStringLiteral("Nour"));
            QCOMPARE(session().SelectedPartyId, nour);
        }
    }

    // `party` is a position in the array of ids built by the test, not a database id. An empty
    // `typed` list stands for choosing from the list with the pointer or keys instead of typing.
    void nameMatching_data() {
        QTest::addColumn<QStringList>("typed");  // typed one after the other
        QTest::addColumn<int>("party");          // index into the added customers; -1: none
        QTest::newRow("exact name") << QStringList{QStringLiteral("Nour")} << 0;
        // Matching is by exact case, so NOUR names nobody although Nour is listed.
        QTest::newRow("another case") << QStringList{QStringLiteral("NOUR")} << -1;
        QTest::newRow("inactive customer") << QStringList{QStringLiteral("Gone")} << -1;
        QTest::newRow("same name twice: the later entry") << QStringList{QStringLiteral("Twin")} << 3;
        // Nour is matched first and sets an id. Typing on to Nourah has to drop it again, or the
        // voucher would be stored on a customer whose name no longer stands in the box.
        QTest::newRow("typed over a chosen name") << QStringList{QStringLiteral("Nour"), QStringLiteral("Nourah")} << -1;
        QTest::newRow("chosen from the list") << QStringList{} << 1;
    }
    void nameMatching() {
        QFETCH(QStringList, typed);
        QFETCH(int, party);
        // The order matters, since the rows refer to it: 0 is Nour, 1 Amal, 2 and 3 the two Twins,
        // 4 the inactive one.
        const qint64 ids[] = {addCustomer(QStringLiteral("Nour")), addCustomer(QStringLiteral("Amal")),
                              addCustomer(QStringLiteral("Twin")), addCustomer(QStringLiteral("Twin")),
                              addCustomer(QStringLiteral("Gone"), 0)};
        ui.open(VoucherBook::Receipt);
        ui.pick("Custkindtxt", 1);
        if (typed.isEmpty()) ui.pickText("CustNametxt", QStringLiteral("Amal"));
        for (const QString& t : typed) ui.type("CustNametxt", t);
        QCOMPARE(session().SelectedPartyId, party < 0 ? 0 : ids[party]);
        // The list reads placeholder, Amal, Nour, Twin, Twin and then the installed cash customer,
        // so the later Twin is entry 4. The text is the same for both, and only the index and the
        // id tell them apart.
        if (party == 3) QCOMPARE(ui.index("CustNametxt"), 4);
    }

    // Two customers of one name: the one picked, from the list after another customer (the pick
    // changes the box's text) or in the customer window, is the voucher's, on its own entry.
    void aPickedNamesakeIsThatCustomer_data() {
        // The rows come from a shared helper and supply the two columns fetched below: `how`, the
        // way of picking, and `firstOne`, which of the two namesakes is meant.
        namesakePickRows();
    }
    void aPickedNamesakeIsThatCustomer() {
        QFETCH(QString, how);
        QFETCH(bool, firstOne);
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        // The twins share their name, so the update that follows gives each a city made from its
        // own id, by which the customer window can find exactly one of them.
        const qint64 twins[] = {addCustomer(QStringLiteral("Twin")), addCustomer(QStringLiteral("Twin"))};
        for (qint64 id : twins)
            db().exec(QStringLiteral("UPDATE Customers SET City = ? WHERE id = ?"), {QStringLiteral("City%1").arg(id), id});
        const qint64 chosen = twins[firstOne ? 0 : 1];
        // No right is withheld, so neither the customer window nor the save is refused.
        setRights(clerk, grantAllBut({}));
        ui.open(VoucherBook::Receipt);
        ui.pick("Custkindtxt", 1);
        auto* names = ui.w<QComboBox>("CustNametxt");
        names->setFocus();
        // Nour is chosen first so that picking a Twin changes the text of the box. That text
        // change triggers the name matching, which on its own would settle on the later Twin.
        clickListEntry(names, names->findData(nour));
        QCOMPARE(session().SelectedPartyId, nour);
        if (how == QLatin1String("list")) {
            clickListEntry(names, names->findData(chosen));
        } else {
            // The press is handed over as a function, so the helper decides when the customer
            // window opens and can have its own steps ready by then.
            QVERIFY(pickByCityInCustomerWindow(QStringLiteral("City%1").arg(chosen), [&] { ui.press("ownerButton5"); }));
        }
        QCOMPARE(names->currentText(), QStringLiteral("Twin"));
        // Checking the text is not enough, as both twins read the same. The id in the session and
        // the data of the current entry must both be those of the chosen one.
        QCOMPARE(session().SelectedPartyId, chosen);
        QCOMPARE(names->currentData().toLongLong(), chosen);
        ui.type("Amounttxt", QStringLiteral("50"));
        ui.press("SaveBut");
        // The test saves a single receipt, so the query needs no condition. It shows that the
        // choice survives up to the stored row.
        QCOMPARE(scalarInt(QStringLiteral("SELECT CustID FROM Receipt")), chosen);
    }

    // Two separate steps: a letter is refused while typing, so 12a34.5 becomes 1234.5, and the
    // grouping with two decimals, 1,234.50, is applied only when the focus leaves the box.
    void amountBox() {
        ui.open(VoucherBook::Receipt);
        ui.type("Amounttxt", QStringLiteral("12a34.5"));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1234.5"));
        ui.w<QWidget>("Numbertxt")->setFocus();
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1,234.50"));
    }

    void customerPicker() {
        addCustomer(QStringLiteral("Nour"));
        const qint64 gone = addCustomer(QStringLiteral("Gone"), 0);
        ui.open(VoucherBook::Payment);
        ui.pick("Custkindtxt", 1);
        // Kept in a local because both rounds of the picker return to this same voucher form.
        VoucherFrm* voucherForm = ui.form;
        bool picked = false;
        // Queued ahead of the click, since the modal picker keeps the click from returning until
        // it is closed.
        QTimer::singleShot(0, [&] {
            auto* picker = forms().loaded<CustomersFrm>();
            // Leaving here keeps `picked` false, so a picker that never appeared is reported by
            // the check after the click.
            if (!picker || !picker->isVisible()) return;
            // The session names the form that asked, which is how a picker shared by several forms
            // can tell whom it serves.
            QCOMPARE(session().PickerCaller, QStringLiteral("PayFrm"));
            // The filter has to be off before the search, as the customer wanted is inactive and
            // would not be found with it on.
            picker->Activeonlycheck->setChecked(false);
            picker->NameSearchtxt->setText(QStringLiteral("Gone"));
            picker->ownerButton9_Click();
            const QModelIndex first = picker->StaffFG->model()->index(0, 0);
            // The click selects the row, and the button after it hands the selection back to the
            // voucher.
            QTest::mouseClick(picker->StaffFG->viewport(), Qt::LeftButton, {}, picker->StaffFG->visualRect(first).center());
            picker->ownerButton2_Click();
            picked = true;
        });
        QTest::mouseClick(voucherForm->ownerButton5, Qt::LeftButton);
        QVERIFY(picked);
        // The picker must be unloaded, not just hidden, before the button is pressed a second time
        // below.
        QCOMPARE(forms().loaded<CustomersFrm>(), nullptr);
        // A customer no longer active is not listed, yet the one picked stands behind the name.
        QCOMPARE(voucherForm->CustNametxt->currentText(), QStringLiteral("Gone"));
        QCOMPARE(session().SelectedPartyId, gone);
        // Closing the picker without a choice keeps him.
        QTimer::singleShot(0, [&] {
            if (auto* picker = forms().loaded<CustomersFrm>()) picker->ownerButton3_Click();
        });
        QTest::mouseClick(voucherForm->ownerButton5, Qt::LeftButton);
        QCOMPARE(session().SelectedPartyId, gone);
    }

    // Run on both books, since each form passes its own name as the caller and has to receive the
    // supplier in its own box.
    void supplierPicker() {
        addCompany(QStringLiteral("Comp"));
        const qint64 other = addCompany(QStringLiteral("Other Co"));
        for (VoucherBook book : {VoucherBook::Receipt, VoucherBook::Payment}) {
            ui.open(book);
            ui.pick("Custkindtxt", 2);
            VoucherFrm* voucherForm = ui.form;
            bool picked = false;
            QTimer::singleShot(0, [&] {
                auto* picker = forms().loaded<MWFrm>();
                if (!picker || !picker->isVisible()) return;
                QCOMPARE(session().PickerCaller, voucherForm->formName());
                // Part of the name is enough for the search, and it leaves Other Co as the first
                // row, ahead of nothing else that matches.
                picker->NameSearchtxt->setText(QStringLiteral("Oth"));
                picker->ownerButton9_Click();
                const QModelIndex first = picker->FG->model()->index(0, 0);
                // Unlike in the customer window, the click on the row already picks the supplier
                // and closes the window; no button follows.
                QTest::mouseClick(picker->FG->viewport(), Qt::LeftButton, {}, picker->FG->visualRect(first).center());
                picked = true;
            });
            QTest::mouseClick(voucherForm->ownerButton5, Qt::LeftButton);
            QVERIFY(picked);
            QCOMPARE(forms().loaded<MWFrm>(), nullptr);
            QCOMPARE(voucherForm->CustNametxt->currentText(), QStringLiteral("Other Co"));
            QCOMPARE(session().SelectedPartyId, other);
            // Unloaded before the next round so that the two voucher forms are not open together
            // and the next one starts from its load state.
            forms().unload(voucherForm);
        }
    }

    void pendingPickersWhenSet() {
        int asked = 0;
        // Stands in for a bank picker: it writes the name into the box, as a window would, and
        // returns the id. It is set before the form opens.
        VoucherFrm::pickers().bank = [&] {
            ++asked;
            if (auto* f = forms().loaded<PayFrm>()) f->CustNametxt->setEditText(QStringLiteral("Riyad Bank"));
            return qint64(7);
        };
        addBank(QStringLiteral("Riyad Bank"));
        // With a handler present, choosing the bank kind leaves the "..." button live, where
        // kindChange() expects it to be dead without one.
        ui.open(VoucherBook::Payment);
        ui.pick("Custkindtxt", 4);
        QVERIFY(ui.enabled("ownerButton5"));
        ui.press("ownerButton5");
        QCOMPARE(asked, 1);
        QCOMPARE(session().PickerCaller, QStringLiteral("PayFrm"));
        // The handler's return value is the one that counts. Writing the name into the box also
        // matches it against the list, so the returned id has to be applied after that.
        QCOMPARE(session().SelectedPartyId, 7);
    }

    // Each row hands over the same total and differs by caller, credit and flag. Together they fix
    // which book opens, or that none does, and what the voucher contains when it opens.
    void prefillOfEachCaller_data() {
        QTest::addColumn<VoucherCaller>("caller");
        QTest::addColumn<bool>("onCredit");
        QTest::addColumn<bool>("flag");  // electronic sale / paid in cash / paid ticked
        QTest::addColumn<VoucherBook>("book");  // the form that opens; none when `opens` is false
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("party");
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("detail");
        using C = VoucherCaller;
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        // The total arrives as text with grouping, 1,250.5, and is shown with two decimals,
        // 1,250.50. The zero is for edited documents whose amount the user has to enter.
        const QString total = QStringLiteral("1,250.5"), shown = QStringLiteral("1,250.50"), zero = QStringLiteral("0.00");
        const QString nour = QStringLiteral("Nour"), comp = QStringLiteral("Comp");
        // party: 1 Nour's id, 2 Comp's id, 0 none, 9 the id the caller handed over (not in any list)
        QTest::newRow("cash sale") << C::SaleNew << false << false << R << true << 1 << nour << qint64(1) << 0 << shown << "مبيعات";
        QTest::newRow("electronic sale") << C::SaleNew << false << true << R << true << 1 << nour << qint64(1) << 2 << shown << "مبيعات";
        // A new sale on credit brings in no money yet, so no voucher form opens. The remaining
        // columns are fillers, and are not looked at.
        QTest::newRow("credit sale") << C::SaleNew << true << false << R << false << 0 << "" << qint64(0) << 0 << "" << "";
        // Editing a cash sale opens the receipt with 0.00 instead of the total, but still carries
        // the electronic payment kind, 2.
        QTest::newRow("edited cash sale") << C::SaleEdit << false << true << R << true << 1 << nour << qint64(1) << 2 << zero << "مبيعات";
        // On credit the electronic flag is not taken over: the payment kind stays 0 although the
        // flag is set, and the full total is proposed.
        QTest::newRow("edited credit sale") << C::SaleEdit << true << true << R << true << 1 << nour << qint64(1) << 0 << shown << "مبيعات";
        QTest::newRow("cash purchase") << C::PurchaseNew << false << true << P << true << 2 << comp << qint64(2) << 0 << shown << "مشتريات";
        QTest::newRow("credit purchase") << C::PurchaseNew << true << false << P << false << 0 << "" << qint64(0) << 0 << "" << "";
        QTest::newRow("edited credit purchase") << C::PurchaseEdit << true << false << P << true << 2 << comp << qint64(2) << 0 << shown << "مشتريات";
        QTest::newRow("sales return") << C::SalesReturnNew << false << true << P << true << 1 << nour << qint64(1) << 0 << shown << "مرتجع مبيعات";
        QTest::newRow("edited sales return") << C::SalesReturnEdit << false << true << P << true << 1 << nour << qint64(1) << 0 << zero << "مرتجع مبيعات";
        // A purchase return reverses the direction of a purchase: the supplier pays back, so a
        // receipt opens where the purchase itself opens a payment.
        QTest::newRow("purchase return") << C::PurchaseReturnNew << false << true << R << true << 2 << comp << qint64(2) << 0 << shown << "مرتجع مشتريات";
        QTest::newRow("repair card paid") << C::RepairNew << false << true << R << true << 1 << nour << qint64(1) << 0 << shown << "بطاقة صيانة";
        // The same caller as the row above with the paid flag off: nothing was paid, so nothing
        // opens.
        QTest::newRow("repair card unpaid") << C::RepairNew << false << false << R << false << 0 << "" << qint64(0) << 0 << "" << "";
        // The expense item named here is not in the list, so the name stands in the box as text
        // and no id belongs to it. The employee's name goes into the detail.
        QTest::newRow("salary, no such item") << C::Salary << false << false << P << true << 3 << "راتب الموظفين" << qint64(0) << 0 << shown << "راتب Sami";
        // The partner's name is not put into the party box, which stays on the placeholder with id
        // 0. It appears in the detail only, and the user chooses the account.
        QTest::newRow("partner payment") << C::PartnerPayment << false << false << P << true << 5 << kNone << qint64(0) << 0 << shown << "صرف لحساب : Sami";
        QTest::newRow("partner receipt") << C::PartnerReceipt << false << false << R << true << 5 << kNone << qint64(0) << 0 << shown << "قبض من حساب : Sami";
    }
    void prefillOfEachCaller() {
        QFETCH(VoucherCaller, caller);
        QFETCH(bool, onCredit);
        QFETCH(bool, flag);
        QFETCH(VoucherBook, book);
        QFETCH(bool, opens);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(qint64, party);
        QFETCH(int, pay);
        QFETCH(QString, amount);
        QFETCH(QString, detail);
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        const qint64 comp = addCompany(QStringLiteral("Comp"));
        DocumentHandOver d;
        d.caller = caller;
        const bool supplierSide = caller == VoucherCaller::PurchaseNew || caller == VoucherCaller::PurchaseEdit ||
                                  caller == VoucherCaller::PurchaseReturnNew;
        // These three callers hand over a person's name for the detail line, while the others name
        // the customer or supplier of the document.
        const bool named = caller != VoucherCaller::Salary && caller != VoucherCaller::PartnerPayment &&
                           caller != VoucherCaller::PartnerReceipt;
        d.partyName = named ? (supplierSide ? QStringLiteral("Comp") : QStringLiteral("Nour")) : QStringLiteral("Sami");
        d.partyId = supplierSide ? comp : nour;
        d.onCredit = onCredit;
        // One column feeds three fields, because a row tests a single caller and the flag has a
        // different meaning for each kind of document.
        d.electronic = d.paidInCash = d.paidTicked = flag;
        d.total = QStringLiteral("1,250.5");
        bool shownModal = false;
        whileModal(book, [&] {
            shownModal = true;
            QCOMPARE(ui.index("Custkindtxt"), kind);
            QCOMPARE(ui.text("CustNametxt"), name);
            // Real ids are known only at run time, so the column holds a code: 1 becomes Nour's id
            // and 2 the id of Comp, while 0 is compared as it stands.
            QCOMPARE(session().SelectedPartyId, party == 1 ? (supplierSide ? comp : nour) : party == 2 ? comp : party);
            QCOMPARE(ui.index("Paymenttxt"), pay);
            QCOMPARE(ui.text("Amounttxt"), amount);
            QCOMPARE(ui.text("Detailtxt"), detail);
            QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
            QCOMPARE(session().VoucherEditMode, 0);
        }, [&] { OpenVoucherFor(d); });
        // For the rows that open nothing, the steps never run and `shownModal` stays false, which
        // is just what `opens` expects there.
        QCOMPARE(shownModal, opens);
        // Closing it unsaved writes nothing.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM Receipt")) + scalarInt(QStringLiteral("SELECT COUNT(*) FROM Pays")), 0);
    }

    // What the sales save hands over for a new cash invoice.
    void salesSaveCall() {
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        // Credit and the payment flags are not set, so this also relies on the defaults of the
        // hand-over describing a plain cash sale.
        DocumentHandOver d;
        d.caller = VoucherCaller::SaleNew;
        d.partyName = QStringLiteral("Nour");
        d.partyId = nour;
        d.total = QStringLiteral("300");
        bool checked = false;
        whileModal(VoucherBook::Receipt, [&] {
            QCOMPARE(session().SelectedPartyId, nour);
            QCOMPARE(ui.text("Amounttxt"), QStringLiteral("300.00"));
            checked = true;
        }, [&] { OpenVoucherFor(d); });
        // The checks above sit inside a lambda that is skipped if no form appears, so this flag is
        // what makes their absence a failure.
        QVERIFY(checked);
    }

    void staleIdAndTheHandedOverPair() {
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        // A name missing from the list, written alone, leaves no party; with the caller's id it keeps it.
        VoucherPrefill p;
        // Filled directly, without a document, to compare two fills that differ in `partyId`
        // alone.
        p.book = VoucherBook::Payment;
        p.custKind = 1;
        p.name = QStringLiteral("Old Name");
        FillVoucher(p);
        QCOMPARE(session().SelectedPartyId, 0);
        p.partyId = nour;
        // The id belongs to Nour while the name reads Old Name. The pair is accepted as handed
        // over and the name is not checked against the id, since a document may carry an older
        // name.
        FillVoucher(p);
        QCOMPARE(session().SelectedPartyId, nour);
        // Then the user types a name of nobody: the id goes with it.
        ui.open(VoucherBook::Payment);
        // Typing is the user's own choice and outranks the handed-over id, which must not stay
        // behind a different name.
        ui.type("CustNametxt", QStringLiteral("Someone else"));
        QCOMPARE(session().SelectedPartyId, 0);
    }

    // A document's save hands over its party: the voucher shows it at once, by its id, with no list read
    // and the box holding its one entry; the list is read when the user goes to the box, standing on that
    // party's own entry (the first of two namesakes), and the voucher is stored on that party. A party the
    // list leaves out (an inactive customer) stays by its id after the read.
    void aHandedOverPartyIsShownAtOnce_data() {
        QTest::addColumn<VoucherCaller>("caller");
        QTest::addColumn<QString>("party");  // "customer", "supplier", "inactive"
        QTest::addColumn<int>("listed");     // entries after the read, the placeholder included
        // Six entries: the placeholder, two Twins, Nour, Amal and the installed cash customer. The
        // inactive Sleeper is left out. The supplier row has four: the placeholder, two of Twin
        // Co, and Comp.
        QTest::newRow("cash sale, the first of two namesakes") << VoucherCaller::SaleNew << "customer" << 6;
        QTest::newRow("cash purchase, the first of two namesakes") << VoucherCaller::PurchaseNew << "supplier" << 4;
        QTest::newRow("paid repair card, an inactive customer") << VoucherCaller::RepairNew << "inactive" << 6;
    }
    void aHandedOverPartyIsShownAtOnce() {
        QFETCH(VoucherCaller, caller);
        QFETCH(QString, party);
        QFETCH(int, listed);
        // The first of the namesakes is kept, because plain name matching picks the later one.
        // Ending on the first shows that the id decided and not the name.
        const qint64 twin = addCustomer(QStringLiteral("Twin"));
        addCustomer(QStringLiteral("Twin"));
        addCustomer(QStringLiteral("Nour"));
        addCustomer(QStringLiteral("Amal"));
        const qint64 sleeper = addCustomer(QStringLiteral("Sleeper"), 0);
        const qint64 twinCo = addCompany(QStringLiteral("Twin Co"));
        addCompany(QStringLiteral("Twin Co"));
        addCompany(QStringLiteral("Comp"));
        setRights(clerk, grantAllBut({}));
        const bool supplier = party == u"supplier";
        const qint64 id = supplier ? twinCo : party == u"inactive" ? sleeper : twin;
        const QString name = supplier ? QStringLiteral("Twin Co") : party == u"inactive" ? QStringLiteral("Sleeper") : QStringLiteral("Twin");
        DocumentHandOver d;
        d.caller = caller;
        d.partyName = name;
        d.partyId = id;
        // A repair card opens a voucher only when it is paid, so the flags are set for all rows;
        // credit is left at its default.
        d.paidInCash = d.paidTicked = true;
        d.total = QStringLiteral("100");
        const VoucherBook book = supplier ? VoucherBook::Payment : VoucherBook::Receipt;
        bool ran = false;
        whileModal(book, [&] {
            EntryList* box = ui.form->CustNametxt;
            QCOMPARE(box->currentText(), name);
            QCOMPARE(session().SelectedPartyId, id);
            // No read has happened yet, and the one entry in the box is the handed-over party
            // itself. This keeps opening the voucher independent of the length of the list.
            QCOMPARE(ui.form->names().reads(), 0);
            QCOMPARE(box->count(), 1);
            // The click on the box is what starts the read. The read replaces the entries, and the
            // checks after it make sure that neither the name nor the id is lost in doing so.
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
            QCOMPARE(ui.form->names().reads(), 1);
            QCOMPARE(box->count(), listed);
            QCOMPARE(box->currentText(), name);
            QCOMPARE(session().SelectedPartyId, id);
            // The inactive customer has no entry of his own in the list that was read, so there is
            // no entry data to compare; he is held by the session's id alone.
            if (party != u"inactive") QCOMPARE(box->currentData().toLongLong(), id);
            ui.press("SaveBut");
            ran = true;
        }, [&] { OpenVoucherFor(d); });
        QVERIFY(ran);
        const QString table = supplier ? QStringLiteral("Pays") : QStringLiteral("Receipt");
        // One voucher is saved per row, so the table holds a single line. Its party and kind must
        // agree, as an id has a meaning only together with its kind: 1 for customers, 2 for
        // suppliers.
        QCOMPARE(scalarInt(QStringLiteral("SELECT CustID FROM %1").arg(table)), id);
        QCOMPARE(scalarInt(QStringLiteral("SELECT CustKind FROM %1").arg(table)), supplier ? 2 : 1);
    }

    // A party saved, renamed or deleted (in its window, through its store) while the voucher is open is
    // in, renamed in or gone from the voucher's list when the user next goes to the box; a chosen party
    // deleted meanwhile leaves its name with no party, and the voucher is not stored on it.
    void aPartySavedMeanwhileIsInTheList_data() {
        // Crosses both party kinds with the three changes, since customers and suppliers have
        // separate stores and each has to make the voucher's list out of date.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        for (int kind : {1, 2}) {
            const QByteArray who = kind == 1 ? "customer " : "supplier ";
            for (const char* change : {"added", "renamed", "deleted"})
                QTest::newRow(who + change) << kind << QString::fromLatin1(change);
        }
    }
    void aPartySavedMeanwhileIsInTheList() {
        QFETCH(int, kind);
        QFETCH(QString, change);
        const bool customers = kind == 1;
        const qint64 amal = customers ? addCustomer(QStringLiteral("Amal")) : addCompany(QStringLiteral("Amal"));
        customers ? addCustomer(QStringLiteral("Zed")) : addCompany(QStringLiteral("Zed"));
        setRights(clerk, grantAllBut({}));
        ui.open(VoucherBook::Payment);
        ui.pick("Custkindtxt", kind);
        // Typing the name goes to the box and so causes the first read. The count of 1 is the
        // starting point for the checks further down.
        ui.type("CustNametxt", QStringLiteral("Amal"));
        QCOMPARE(session().SelectedPartyId, amal);
        QCOMPARE(ui.form->names().reads(), 1);
        ui.type("Amounttxt", QStringLiteral("50"));
        qint64 nour = 0;
        if (change == u"added") {
            if (customers) {
                // The change goes through the store and not through plain SQL, because the store
                // is the path by which the open voucher can learn that its list is out of date.
                CustomerRecord r;
                r.Name = QStringLiteral("Nour");
                nour = CustomerStore(db()).insertNew(r).value_or(0);
            } else {
                SupplierRecord r;
                r.Code = QStringLiteral("S-9");
                r.Name = QStringLiteral("Nour");
                nour = SupplierStore(db()).insertNew(r).value_or(0);
            }
            // value_or(0) turns a failed insert into 0, which would otherwise look like "no party"
            // in the later comparisons.
            QVERIFY(nour != 0);
        } else if (change == u"renamed") {
            if (customers) {
                // The record is read first and only its name changed, so that the update writes
                // the other fields back as they were.
                CustomerRecord r = *CustomerStore(db()).read(amal);
                r.Name = QStringLiteral("Amal B");
                CustomerStore(db()).update(amal, r);
            } else {
                SupplierRecord r = *SupplierStore(db()).read(amal);
                r.Name = QStringLiteral("Amal B");
                SupplierStore(db()).update(amal, r);
            }
        } else if (customers) {
            // The outcome is checked because a refused deletion would leave the customer in the
            // list and make the expectations below meaningless.
            QCOMPARE(CustomerStore(db()).remove(amal), DeleteOutcome::Deleted);
        } else {
            SupplierStore(db()).remove(amal);
        }
        // Nothing is read until the user goes back to the box.
        QCOMPARE(ui.form->names().reads(), 1);
        // Asking for the entries goes to the box as the user would, which raises the read count
        // from 1 to 2. The check for 1 therefore has to come before this line.
        const QStringList listed = ui.entries("CustNametxt");
        QCOMPARE(ui.form->names().reads(), 2);
        QCOMPARE(listed.contains(QStringLiteral("Nour")), change == u"added");
        // The old name remains only when another party was added. After a rename it is replaced by
        // Amal B, and after a deletion it is gone.
        QCOMPARE(listed.contains(QStringLiteral("Amal")), change == u"added");
        QCOMPARE(listed.contains(QStringLiteral("Amal B")), change == u"renamed");
        QVERIFY(listed.contains(QStringLiteral("Zed")));
        // The chosen party is followed by id: a rename changes the text in the box and keeps the
        // id. After a deletion the text Amal stays, but the id becomes 0.
        QCOMPARE(ui.text("CustNametxt"), change == u"renamed" ? QStringLiteral("Amal B") : QStringLiteral("Amal"));
        QCOMPARE(session().SelectedPartyId, change == u"deleted" ? 0 : amal);
        if (change == u"added") {
            ui.type("CustNametxt", QStringLiteral("Nour"));
            QCOMPARE(session().SelectedPartyId, nour);
        }
        ui.press("SaveBut");
        // With the party deleted the save must store nothing, although the box still shows a name.
        // In the other cases exactly one payment is written.
        QCOMPARE(scalarInt(QStringLiteral("SELECT count(*) FROM Pays")), change == u"deleted" ? 0 : 1);
        if (change != u"deleted")
            QCOMPARE(scalarInt(QStringLiteral("SELECT CustID FROM Pays")), change == u"added" ? nour : amal);
    }

    // Each voucher form can be reached by a menu entry and a toolbar button. A toolbar value of 0
    // means that the row uses the menu entry instead.
    void menuEntriesAskTheirRights_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("toolbar");
        QTest::addColumn<QString>("right");
        QTest::addColumn<VoucherBook>("book");
        QTest::newRow("MA15") << "MA15" << 0 << "CheckRece" << VoucherBook::Receipt;
        QTest::newRow("toolbar 7") << "" << 7 << "CheckRece" << VoucherBook::Receipt;
        QTest::newRow("MA16") << "MA16" << 0 << "CheckPay" << VoucherBook::Payment;
        QTest::newRow("toolbar 9") << "" << 9 << "CheckPay" << VoucherBook::Payment;
    }
    void menuEntriesAskTheirRights() {
        QFETCH(QString, entry);
        QFETCH(int, toolbar);
        QFETCH(QString, right);
        QFETCH(VoucherBook, book);
        MainFrm& main = forms().form<MainFrm>();
        // Wrapped in a function because the same action is run twice, first refused and then
        // allowed, the second time as the opener given to `whileModal`.
        auto run = [&] {
            if (toolbar)
                main.Toolbar_ButtonClick(toolbar);
            else
                main.runEntry(entry);
        };
        // Everything but the one right is granted, so the refusal can only be due to that right.
        setRights(clerk, grantAllBut({right}));
        run();
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        // Both forms are checked, so a wrongly wired entry that opens the other book is noticed as
        // well.
        QVERIFY(!forms().loaded<ReceFrm>() && !forms().loaded<PayFrm>());
        // The reverse case: this right alone must be enough to open the form.
        setRights(clerk, grantOnly({right}));
        // Drops the refusal recorded above; otherwise the final check for no messages would fail
        // on it.
        tp->clear();
        bool shown = false;
        whileModal(book, [&] { shown = ui.form->isModal(); }, run);
        QVERIFY(shown);
        QVERIFY(tp->messages.isEmpty());
    }
};

// Creates the application object and runs the slots of the class. The .moc include must follow the
// class, as it holds the meta-object code for a Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestVoucherForm)
#include "test_voucher_form.moc"
