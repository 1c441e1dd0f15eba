// Every way the program writes a cash voucher without a bank (the voucher form by hand, the form
// filled by a document's save, an edit) stores the placeholder bank, so the voucher is the cash
// drawer's and not lost between the drawer and the banks.
#include "VoucherFixture.h"
#include "money/CashDrawer.h"
#include "money/VoucherPrefill.h"

using namespace tirvex;
using namespace tirvex::test;

// Needed for QFETCH and addColumn to carry the book as a test data column.
Q_DECLARE_METATYPE(tirvex::VoucherBook)

class TestCashVoucherPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    VoucherDriver ui;
    qint64 clerk = 0;

    static QString table(VoucherBook b) { return b == VoucherBook::Receipt ? QStringLiteral("Receipt") : QStringLiteral("Pays"); }
    // One "bank|pay kind" text per stored voucher, in rowid order. Comparing the whole list also
    // checks the number of vouchers, so an edit that added a second row would fail.
    QStringList banks(VoucherBook b) {
        QStringList out;
        Query q = db().query(QStringLiteral("SELECT Bank, PayKind FROM %1 ORDER BY rowid").arg(table(b)));
        while (q.next()) out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    }
    // Checks the last message against the outcome: the default text is for a new voucher, and an
    // edit passes its own. A failed QCOMPARE returns from this helper only, so the calling test
    // goes on to its next line.
    void save(const QString& outcome = QStringLiteral("تم حفظ البيانات")) {
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, outcome);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed clock keeps the results from depending on when the tests run.
        tp->clock = QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30));
        clerk = addStaff(QStringLiteral("clerk"));
        // The rights are stored for the new clerk, who then becomes the session's user; both steps
        // need the id that addStaff returned.
        setRights(clerk, grantOnly({QStringLiteral("CheckRece_1"), QStringLiteral("CheckRece_2"), QStringLiteral("CheckPay_1"),
                                    QStringLiteral("CheckPay_2")}));
        session().CurrentStaffId = clerk;
        // The parties the data rows refer to. The names there must match these exactly, as the
        // tests type or prefill them as text.
        addCustomer(QStringLiteral("Nour"));
        addCompany(QStringLiteral("Comp"));
        addBank(QStringLiteral("Riyad Bank"));
        addExpenseItem(QStringLiteral("Rent"));
        addAccount(QStringLiteral("Partner A"));
        // The pickers belong to the class and not to one form, so anything set earlier would carry
        // over into this test.
        VoucherFrm::pickers() = {};
    }
    void cleanup() {
        ui.close();
        // The edit test sets this on the session, which outlives the form. Left at -1, it would
        // put the next test's new voucher into edit mode.
        session().VoucherEditMode = 0;
        platform.reset();
        folder.reset();
    }

    void byHandAndWhenEdited_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        QTest::newRow("receipt from a customer") << R << 1 << "Nour";
        QTest::newRow("receipt from a supplier") << R << 2 << "Comp";
        // An empty name means the test leaves the name box alone.
        QTest::newRow("revenue") << R << 3 << "";
        // The party itself is a bank here, yet the voucher is cash: the bank's name must not end
        // up in the Bank column, or the drawer would not count it.
        QTest::newRow("cash drawn from a bank") << R << 4 << "Riyad Bank";
        QTest::newRow("receipt from a partner's account") << R << 5 << "";
        QTest::newRow("payment to a customer") << P << 1 << "Nour";
        QTest::newRow("payment to a supplier") << P << 2 << "Comp";
        QTest::newRow("expense") << P << 3 << "Rent";
        QTest::newRow("cash paid into a bank") << P << 4 << "Riyad Bank";
        QTest::newRow("payment to a partner's account") << P << 5 << "";
    }
    void byHandAndWhenEdited() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, name);
        ui.open(book);
        // The kind number doubles as the entry's position in the list, as PayCash does for the
        // payment list below.
        ui.pick("Custkindtxt", kind);
        if (!name.isEmpty()) ui.type("CustNametxt", name);
        ui.type("Amounttxt", QStringLiteral("150"));
        ui.pick("Paymenttxt", PayCash);
        save();
        QCOMPARE(banks(book), QStringList{kNoChoice + QStringLiteral("|0")});
        // Edited and saved again, still cash with no bank.
        ui.open(book);
        // Edit mode is set after the form is open and before the stored voucher is loaded. Number
        // 0000001 is the one just saved, the first of its book in this test's new folder.
        session().VoucherEditMode = -1;
        QVERIFY(ui.form->LoadStored(QStringLiteral("0000001")));
        ui.type("Amounttxt", QStringLiteral("175"));
        save(QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(banks(book), QStringList{kNoChoice + QStringLiteral("|0")});
        const Currency amount = Currency::fromDouble(175);
        // The edit replaces the amount, so the drawer holds 175 and not 150 + 175 = 325; a payment
        // gives -175.
        QCOMPARE(CashDrawerBalance(db()), book == VoucherBook::Receipt ? amount : -amount);
    }

    // The voucher a document's save opens, paid in cash and saved as it comes.
    void filledByADocument_data() {
        QTest::addColumn<VoucherBook>("book");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        const auto R = VoucherBook::Receipt, P = VoucherBook::Payment;
        QTest::newRow("a cash sale") << R << 1 << "Nour" << "مبيعات";
        QTest::newRow("a repair card") << R << 1 << "Nour" << "بطاقة صيانة";
        QTest::newRow("a purchase paid in cash") << P << 2 << "Comp" << "مشتريات";
        QTest::newRow("a purchase return") << R << 2 << "Comp" << "مرتجع مشتريات";
        QTest::newRow("a sales return") << P << 1 << "Nour" << "مرتجع مبيعات";
        QTest::newRow("a salary") << P << 3 << "Rent" << "راتب";
        // The partner is named only in the detail text; the name column stays empty.
        QTest::newRow("a partner's payment") << P << 5 << "" << "صرف لحساب : Partner A";
        QTest::newRow("a partner's receipt") << R << 5 << "" << "قبض من حساب : Partner A";
    }
    void filledByADocument() {
        QFETCH(VoucherBook, book);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, detail);
        VoucherPrefill p;
        p.book = book;
        p.custKind = kind;
        // Without a name the prefill keeps its own default instead of being given an empty text.
        if (!name.isEmpty()) p.name = name;
        p.payKind = PayCash;
        // Given as text with a thousands separator, which the save has to read as 1250.5, the
        // figure the balance is checked against.
        p.amount = QStringLiteral("1,250.5");
        p.detail = detail;
        // The prefill is handed over before the form is opened. Nothing is typed or picked
        // afterwards, so the placeholder bank has to come from the form and its save, as p.bank is
        // not set here.
        FillVoucher(p);
        ui.open(book);
        save();
        QCOMPARE(banks(book), QStringList{kNoChoice + QStringLiteral("|0")});
        const Currency amount = Currency::fromDouble(1250.5);
        QCOMPARE(CashDrawerBalance(db()), book == VoucherBook::Receipt ? amount : -amount);
    }
};

QTEST_MAIN(TestCashVoucherPaths)
#include "test_cash_voucher_paths.moc"
