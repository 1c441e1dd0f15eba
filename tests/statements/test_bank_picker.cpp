// The bank form as the bank picker of the receipt and payment vouchers and of the bank statement:
// the chosen bank's name into the opener's box and its id handed back; no choice, no row clicked,
// a list filled again since the click, and an opening from the menu write nothing.
#include <QComboBox>
#include <QTimer>

#include "money/VoucherFixture.h"
#include "parties/BanksFixture.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherForms.h"
#include "statements/BankMoveFrm.h"

using namespace tirvex;
using namespace tirvex::test;

class TestBankPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    qint64 gulf = 0, nile = 0, nile2 = 0;

    // Runs `steps` on the bank form once the opener has shown it modally; a form the steps leave
    // open is closed by its exit button. Whether the steps ran.
    bool whilePicking(const std::function<void(BanksDriver&)>& steps, const std::function<void()>& open) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            BanksDriver picker;
            picker.form = forms().loaded<BanksFrm>();
            if (picker.form && picker.form->isVisible()) {
                ran = true;
                steps(picker);
            }
            if (BanksFrm* f = forms().loaded<BanksFrm>()) f->ownerButton3_Click();
        });
        open();
        return ran;
    }

private slots:
    void initTestCase() {
        registerVoucherForms();
        registerBankForms();
    }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        session().CurrentStaffId = 1;
        gulf = addBank(Bank{QStringLiteral("Gulf Bank")});
        nile = addBank(Bank{QStringLiteral("Nile Bank"), 1, 10.0, 1, QStringLiteral("01")});
        nile2 = addBank(Bank{QStringLiteral("Nile Bank"), 1, 20.0, 0, QStringLiteral("02")});
    }
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void fromTheVouchers_data() {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt") << true;
        QTest::newRow("payment") << false;
    }
    void fromTheVouchers() {
        QFETCH(bool, receipt);
        VoucherDriver voucher;
        voucher.open(receipt ? VoucherBook::Receipt : VoucherBook::Payment);
        voucher.pick("Custkindtxt", 4);
        QVERIFY(voucher.enabled("ownerButton5"));
        QVERIFY(whilePicking(
            [&](BanksDriver& picker) {
                QCOMPARE(session().PickerCaller, receipt ? QStringLiteral("ReceFrm") : QStringLiteral("PayFrm"));
                picker.clickBank(QStringLiteral("Gulf Bank"));
                picker.press("ownerButton2");
            },
            [&] { voucher.press("ownerButton5"); }));
        QCOMPARE(forms().loaded<BanksFrm>(), nullptr);
        QCOMPARE(voucher.text("CustNametxt"), QStringLiteral("Gulf Bank"));
        QCOMPARE(session().SelectedPartyId, gulf);
    }

    void fromTheStatement() {
        forms().show<BankMoveFrm>(ShowMode::Window);
        BankMoveFrm* statement = forms().loaded<BankMoveFrm>();
        QVERIFY(statement);
        auto press = [&] { QTest::mouseClick(statement->ownerButton5, Qt::LeftButton); };
        // The active namesake chosen: its own id, not the inactive namesake listed after it.
        QVERIFY(whilePicking(
            [&](BanksDriver& picker) {
                QCOMPARE(session().PickerCaller, QStringLiteral("BankMove"));
                QCOMPARE(session().SelectedPartyId, 0);
                picker.clickBank(QStringLiteral("Nile Bank"));
                picker.press("ownerButton2");
            },
            press));
        QCOMPARE(statement->CustNametxt->currentText(), QStringLiteral("Nile Bank"));
        QCOMPARE(statement->partyId(), nile);
        QCOMPARE(statement->CustNametxt->currentData().toLongLong(), nile);
        QCOMPARE(session().SelectedPartyId, nile);

        // No row clicked: the form stays open and hands nothing over; leaving keeps the bank.
        QVERIFY(whilePicking(
            [&](BanksDriver& picker) {
                picker.press("ownerButton2");
                QVERIFY(forms().loaded<BanksFrm>() && picker.form->isVisible());
                QCOMPARE(session().SelectedPartyId, 0);
            },
            press));
        QCOMPARE(statement->CustNametxt->currentText(), QStringLiteral("Nile Bank"));
        QCOMPARE(statement->partyId(), nile);
        QCOMPARE(session().SelectedPartyId, nile);

        // A row clicked, then the list filled again: a new click is needed.
        QVERIFY(whilePicking(
            [&](BanksDriver& picker) {
                picker.clickBank(QStringLiteral("Gulf Bank"));
                picker.type("NameSearchtxt", QStringLiteral("Nile"));
                picker.press("ownerButton2");
                QVERIFY(forms().loaded<BanksFrm>());
                picker.clickRow(1);
                picker.press("ownerButton2");
            },
            press));
        QCOMPARE(statement->partyId(), nile);
        QCOMPARE(statement->CustNametxt->currentText(), QStringLiteral("Nile Bank"));

        // The statement builds for the bank picked.
        db().exec("INSERT INTO Pays (ReceNo, ReceDate, ReceDateNo, PTime, CustKind, CustID, PayKind, Bank, Amount) "
                  "VALUES ('0000001', '2026-01-02', 20260102, '10:00', 4, ?, 0, ?, 5)",
                  {nile, kNoBankName});
        QTest::mouseClick(statement->ownerButton1, Qt::LeftButton);
        QCOMPARE(statement->FG->model()->index(1, 3).data().toString(), QStringLiteral("15"));
    }

    // Opened from the menu the form is no picker: its choice writes into no other window.
    void fromTheMenu() {
        forms().show<BankMoveFrm>(ShowMode::Window);
        BankMoveFrm* statement = forms().loaded<BankMoveFrm>();
        const MenuEntry* entry = findMenuEntry(QStringLiteral("M2141"));
        QVERIFY(entry && entry->handOff == HandOff::NoPicker && entry->opener);
        session().PickerCaller = QStringLiteral("BankMove");
        QVERIFY(whilePicking(
            [&](BanksDriver& picker) {
                QCOMPARE(session().PickerCaller, QString());
                picker.clickBank(QStringLiteral("Gulf Bank"));
                picker.press("ownerButton2");
            },
            [&] { RunCommand(entry->name, [] { return true; }, entry->handOff, entry->after, entry->opener); }));
        QCOMPARE(forms().loaded<BanksFrm>(), nullptr);
        QCOMPARE(statement->CustNametxt->currentText(), QStringLiteral("-- اختر --"));
        QCOMPARE(statement->partyId(), 0);
        QCOMPARE(session().SelectedPartyId, gulf);
    }
};

QTEST_MAIN(TestBankPicker)
#include "test_bank_picker.moc"
