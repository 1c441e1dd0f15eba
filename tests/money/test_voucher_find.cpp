// The voucher finders over their entry forms: the numbers they list, a typed number brought to
// seven digits, the voucher placed into the entry form for editing (its party, cheque and edit
// state), a number nobody carries turning the entry form into a new voucher, and the save of a
// found voucher rewriting it.
#include "VoucherListFixture.h"
#include "money/VoucherFind.h"
#include "money/VoucherForms.h"

using namespace tirvex;
using namespace tirvex::test;

// QVariant can only carry a type declared to Qt's meta-type system, and the "book" column with its
// QFETCH goes through QVariant. The macro specialises a global Qt template, so it stays outside
// the namespaces.
Q_DECLARE_METATYPE(tirvex::VoucherBook)

namespace {
// The entry at index 0 of the number box, compared letter by letter, so it must stay identical to
// the text the forms show when nothing is chosen.
const QString kNone = QStringLiteral("-- اختر --");
}

// Each test stores vouchers straight into the database, opens an entry form through `ui`, and
// works the finder from inside `inFinder`. What the finder did is then read off the entry form and
// the session, since those two hold its result.
class TestVoucherFind : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from `platform`, so it is valid only from init() until cleanup() resets that
    // pointer.
    TestPlatform* tp = nullptr;
    VoucherDriver ui;
    qint64 clerk = 0;

    // Null means that finder is not loaded, which the tests use as the sign that it has closed.
    // Both forms are cast to their common base so that one set of steps serves the two books.
    static VoucherFindFrm* finder(VoucherBook book) {
        return book == VoucherBook::Receipt ? static_cast<VoucherFindFrm*>(forms().loaded<ReceSFrm>())
                                            : static_cast<VoucherFindFrm*>(forms().loaded<PaysFrm>());
    }
    // Presses the entry form's search button and runs `steps` in the finder it shows modally; a
    // finder still open after them is closed with its exit button.
    void inFinder(VoucherBook book, const std::function<void(VoucherFindFrm*)>& steps) {
        bool ran = false;
        // Queued before the press because a modal finder holds the press until it closes, so the
        // steps have to run from the finder's own event loop.
        QTimer::singleShot(0, [&] {
            VoucherFindFrm* f = finder(book);
            ran = true;
            if (!f) return;
            // A failing QVERIFY here leaves only this lambda. The failure is still recorded, but
            // the enclosing function goes on after it.
            QVERIFY(f->isVisible() && f->isModal());
            steps(f);
            // The finder is looked up again instead of using `f`, because a successful search
            // inside the steps has closed it and `f` may then point at nothing.
            if (VoucherFindFrm* still = finder(book)) QTest::mouseClick(still->ownerButton2, Qt::LeftButton);
        });
        ui.press("ownerButton1");
        // The lambda holds `ran` and `steps` by reference, so the function waits for it to run
        // before these go out of scope.
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!finder(book));
    }
    // Real key presses are sent so that the box reacts as it does to a user. Old text is selected
    // and removed first, otherwise the new digits would be added to the placeholder.
    static void typeNumber(VoucherFindFrm* f, const QString& text) {
        QLineEdit* box = f->ReceNotxt->lineEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty()) typeKeys(box, text);
    }

private slots:
    void initTestCase() { registerVoucherForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        clerk = addStaff(QStringLiteral("clerk"));
        session().CurrentStaffId = clerk;
    }
    // Runs in the reverse order of init(): the form closes while the platform and the folder it
    // works on still exist, then these two go.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // The plain literals land in QString columns because QTest converts a const char* to QString
    // as UTF-8, which keeps the Arabic captions intact.
    void finderListsTheStoredNumbers_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("receipts") << VoucherBook::Receipt << "بحث عن سند قبض" << "بحث عن سند قبض رقم :";
        QTest::newRow("payments") << VoucherBook::Payment << "بحث عن سند صرف" << "بحث عن سند صرف رقم :";
    }
    void finderListsTheStoredNumbers() {
        QFETCH(VoucherBook, book);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        // Stored out of order: the finder lists them ascending.
        for (const char* n : {"0000003", "0000001", "0000012"})
            addVoucher(book, {QLatin1String(n), QDate(2026, 1, 5), 3, 0, 0, 10});
        ui.open(book);
        inFinder(book, [&](VoucherFindFrm* f) {
            QCOMPARE(f->windowTitle(), caption);
            QCOMPARE(f->Label6->text(), prompt);
            QStringList entries;
            for (int i = 0; i < f->ReceNotxt->count(); ++i) entries << f->ReceNotxt->itemText(i);
            // Numbers are padded to seven digits, so ordering them as text and as values gives the
            // same result: 0000003 comes before 0000012.
            QCOMPARE(entries, (QStringList{kNone, "0000001", "0000003", "0000012"}));
            QCOMPARE(f->ReceNotxt->currentText(), kNone);
            QVERIFY(f->ReceNotxt->isEnabled());
        });
    }

    void emptyBookDisablesTheBoxAndSearchMakesANewVoucher() {
        ui.open(VoucherBook::Payment);
        // This text is the witness: it must be gone after the search, which shows that the entry
        // form was reset and not merely left alone.
        ui.type("Detailtxt", QStringLiteral("typed before"));
        inFinder(VoucherBook::Payment, [&](VoucherFindFrm* f) {
            // The single entry is the placeholder, so there is no number to choose and the box is
            // disabled, yet the search button still works.
            QCOMPARE(f->ReceNotxt->count(), 1);
            QVERIFY(!f->ReceNotxt->isEnabled());
            QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
            // Nothing said, the finder stays, the entry form behind is a new voucher.
            QVERIFY(finder(VoucherBook::Payment));
            QVERIFY(tp->messages.isEmpty());
            QCOMPARE(ui.text("Detailtxt"), QString());
            QCOMPARE(session().VoucherEditMode, 0);
        });
    }

    // "12" is padded to 0000012, while the nine digits 980000012 are cut to their last seven,
    // again 0000012. "13" becomes 0000013, which is not stored, and the empty text and the
    // placeholder match no voucher either.
    void typedNumberFindsItsVoucher_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        for (VoucherBook book : {VoucherBook::Receipt, VoucherBook::Payment}) {
            const char* b = book == VoucherBook::Receipt ? "receipt" : "payment";
            QTest::addRow("%s, 12", b) << book << "12" << true;
            QTest::addRow("%s, 0000012", b) << book << "0000012" << true;
            QTest::addRow("%s, last seven of a longer text", b) << book << "980000012" << true;
            QTest::addRow("%s, 13", b) << book << "13" << false;
            QTest::addRow("%s, empty", b) << book << "" << false;
            QTest::addRow("%s, the placeholder", b) << book << kNone << false;
        }
    }
    void typedNumberFindsItsVoucher() {
        QFETCH(VoucherBook, book);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        const qint64 nour = addCustomer(QStringLiteral("Nour"));
        // The voucher carries its bank by name, so the id is not needed. The row exists so that
        // the name is among the entries of the bank box.
        const qint64 rajhi = addBank(QStringLiteral("Rajhi"));
        Q_UNUSED(rajhi);
        addVoucher(book, {QStringLiteral("0000011"), QDate(2026, 1, 5), 3, 0, 0, 10});
        // The values after the date are the party kind, the party's id, the payment kind and the
        // amount, then cheque number, bank name and detail. They all differ from what a new
        // voucher shows, so a field that was not loaded is noticed.
        addVoucher(book, {QStringLiteral("0000012"), QDate(2026, 2, 7), 1, nour, 1, 1234.5, QStringLiteral("CH-77"),
                          QStringLiteral("Rajhi"), QStringLiteral("دفعة")});
        // The cheque's due date differs from the voucher date of 7 February, so mixing up the two
        // date boxes would fail the checks below.
        db().exec(QStringLiteral("UPDATE %1 SET CheckDue = '2026-04-30' WHERE ReceNo = '0000012'").arg(voucherTables(book).vouchers));
        ui.open(book);
        // One above the highest stored number, 0000012. A miss must leave the form on this same
        // number.
        const QString next = ui.text("ReceNotxt");
        QCOMPARE(next, QStringLiteral("0000013"));
        inFinder(book, [&](VoucherFindFrm* f) {
            typeNumber(f, typed);
            QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
            // A hit closes the finder by itself and a miss keeps it open. Only after a miss is `f`
            // still there to be read, and its text stays as typed: "13" is not rewritten to
            // 0000013.
            QCOMPARE(finder(book) == nullptr, found);
            if (!found) QCOMPARE(f->ReceNotxt->currentText(), typed);
        });
        QVERIFY(tp->messages.isEmpty());
        // A miss leaves the form as a new voucher: edit mode 0, the next free number, and nothing
        // to print.
        if (!found) {
            QCOMPARE(ui.text("ReceNotxt"), next);
            QCOMPARE(session().VoucherEditMode, 0);
            QVERIFY(!ui.enabled("PrintBut"));
            return;
        }
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000012"));
        QCOMPARE(ui.w<QDateEdit>("ReceDate")->date(), QDate(2026, 2, 7));
        QCOMPARE(ui.index("Custkindtxt"), 1);
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Nour"));
        QCOMPARE(session().SelectedPartyId, nour);
        QCOMPARE(ui.index("Paymenttxt"), 1);
        QCOMPARE(ui.text("Numbertxt"), QStringLiteral("CH-77"));
        // The cheque number as loaded is kept in the session beside the box, so it remains known
        // even when the user changes the box during the edit.
        QCOMPARE(session().OldChequeNo, QStringLiteral("CH-77"));
        QCOMPARE(ui.text("Banktxt"), QStringLiteral("Rajhi"));
        QCOMPARE(ui.w<QDateEdit>("DTCheck")->date(), QDate(2026, 4, 30));
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("1,234.50"));
        QCOMPARE(ui.text("Detailtxt"), QStringLiteral("دفعة"));
        // -1 marks a stored voucher opened for editing, where a new one has 0. Printing is
        // possible now because the voucher exists in the table.
        QCOMPARE(session().VoucherEditMode, -1);
        QVERIFY(ui.enabled("PrintBut") && ui.enabled("SaveBut"));
    }

    // The amount 55.00 can only come from the stored voucher. Had Return not searched, `inFinder`
    // would have left by the exit button and the entry form would still be a new voucher.
    void enterInTheBoxSearches() {
        addVoucher(VoucherBook::Receipt, {QStringLiteral("0000005"), QDate(2026, 1, 5), 3, 0, 0, 55});
        ui.open(VoucherBook::Receipt);
        inFinder(VoucherBook::Receipt, [&](VoucherFindFrm* f) {
            typeNumber(f, QStringLiteral("5"));
            QTest::keyClick(f->ReceNotxt->lineEdit(), Qt::Key_Return);
        });
        QCOMPARE(ui.text("Amounttxt"), QStringLiteral("55.00"));
    }

    // Shows the difference between the name shown and the id kept: a customer whose row is gone
    // shows the placeholder, yet the voucher's id stays in the session. Revenue and the partner
    // voucher without an account leave 0.
    void partiesAsLoaded_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("party");   // empty: the voucher names no row that exists
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("keepsId");
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        QTest::newRow("revenue receipt") << R << 3 << "" << 1 << "" << false;
        QTest::newRow("partner voucher without account") << P << 5 << "" << 1 << kNone << false;
        QTest::newRow("customer no longer active") << R << 1 << "Old Nour" << 0 << "Old Nour" << true;
        QTest::newRow("customer row gone") << R << 1 << "" << 1 << kNone << true;
        QTest::newRow("expense item") << P << 3 << "Rent" << 1 << "Rent" << true;
        QTest::newRow("supplier") << P << 2 << "Comp" << 1 << "Comp" << true;
        QTest::newRow("bank") << R << 4 << "Rajhi" << 1 << "Rajhi" << true;
    }
    void partiesAsLoaded() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, party);
        QFETCH(int, active);
        QFETCH(QString, shown);
        QFETCH(bool, keepsId);
        // Revenue receipts and partner vouchers start without a party. Other kinds start with 88,
        // an id without a row, and a named party replaces it below. For "customer row gone" the 88
        // remains, and the session must hold 88 after the search.
        qint64 id = kind == 5 || (kind == 3 && book == VoucherBook::Receipt) ? 0 : 88;
        if (!party.isEmpty()) {
            switch (kind) {
            case 1: id = addCustomer(party, active); break;
            case 2: id = addCompany(party); break;
            case 3: id = addExpenseItem(party); break;
            case 4: id = addBank(party); break;
            }
        }
        addVoucher(book, {QStringLiteral("0000001"), QDate(2026, 2, 7), kind, id, 0, 10});
        ui.open(book);
        // A leftover id from earlier work. Loading the voucher has to overwrite it even when the
        // voucher's own id is 0.
        session().SelectedPartyId = 555;
        inFinder(book, [&](VoucherFindFrm* f) {
            typeNumber(f, QStringLiteral("1"));
            QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
        });
        QCOMPARE(ui.index("Custkindtxt"), kind);
        QCOMPARE(ui.text("CustNametxt"), shown);
        QCOMPARE(session().SelectedPartyId, keepsId ? id : 0);
        // A cash voucher carries its empty cheque number into the edit.
        QCOMPARE(session().OldChequeNo, QString());
    }

    void foundVoucherSavesOverItself() {
        setRights(clerk, grantOnly({QStringLiteral("CheckPay_2")}));
        const qint64 rent = addExpenseItem(QStringLiteral("Rent"));
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000001"), QDate(2026, 1, 5), 3, rent, 0, 100});
        addVoucher(VoucherBook::Payment, {QStringLiteral("0000002"), QDate(2026, 1, 6), 3, rent, 0, 200});
        ui.open(VoucherBook::Payment);
        inFinder(VoucherBook::Payment, [&](VoucherFindFrm* f) {
            // Index 0 is the placeholder and the numbers ascend, so index 1 is 0000001.
            f->ReceNotxt->setCurrentIndex(1);  // picked from the list
            QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
        });
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000001"));
        ui.type("Amounttxt", QStringLiteral("150"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("تم تعديل البيانات")});
        // Still two rows, so the save updated and did not insert. The amounts then show that just
        // the found voucher changed, from 100 to 150, and its neighbour kept 200.
        QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM Pays")), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM Pays WHERE ReceNo = '0000001'")).toDouble(), 150.0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM Pays WHERE ReceNo = '0000002'")).toDouble(), 200.0);
    }

    void exitLeavesTheEntryFormAsItWas() {
        addVoucher(VoucherBook::Receipt, {QStringLiteral("0000001"), QDate(2026, 1, 5), 3, 0, 0, 100});
        ui.open(VoucherBook::Receipt);
        ui.type("Detailtxt", QStringLiteral("half typed"));
        // A number is typed but no search is made, so `inFinder` leaves by the exit button.
        // Voucher 0000001 must not be loaded although its number stood in the box.
        inFinder(VoucherBook::Receipt, [&](VoucherFindFrm* f) { typeNumber(f, QStringLiteral("1")); });
        QCOMPARE(ui.text("Detailtxt"), QStringLiteral("half typed"));
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(session().VoucherEditMode, 0);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestVoucherFind)
#include "test_voucher_find.moc"
