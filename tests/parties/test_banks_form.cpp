// The bank form as the shop's staff work it: adding, loading, editing and deleting banks, the list
// with its balances, its switches and its search, and what a name carries into the vouchers.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "BanksFixture.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The column goes into the SQL text because a column name cannot be bound; the bank's name is
// bound. A null result means either that no bank has exactly this name or that the column itself
// is NULL.
QVariant bankValue(const char* column, const QString& name) {
    return db().scalar(QStringLiteral("SELECT %1 FROM Banks WHERE Name = ?").arg(QLatin1String(column)), {name});
}
// Counts inactive banks too, so a bank the list merely hides is not taken for a deleted one.
qint64 bankCount() { return db().scalar(QStringLiteral("SELECT count(*) FROM Banks")).toLongLong(); }

}  // namespace

// The tests put their rows in the tables first, then open the window and work it through the
// driver. Results are checked on both sides: what the boxes and the list show, and what the Banks
// table and the vouchers hold.
class TestBanksForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> tp;
    BanksDriver ui;

    void reopen() {
        ui.close();
        ui.open();
    }
    // What every save, delete and New leaves: an empty entry side in insert mode, the active banks.
    void checkReset() {
        for (const char* box : {"Nametxt", "ContactPersontxt", "Addresstxt", "Citytxt", "PostCodetxt", "Countrytxt",
                                "Phonetxt", "Faxtxt", "Mobiletxt", "Emailtxt", "VATtxt", "Commenttxt", "NameSearchtxt"})
            QVERIFY2(ui.text(box).isEmpty(), box);
        QVERIFY(ui.ticked("ActiveCheck"));
        QVERIFY(ui.chosen("Option1"));
        // The opening amount is the one text entry that resets to a value instead of to nothing.
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("SearchFieldtxt"), QStringLiteral("الاسم"));
        QVERIFY(ui.ticked("Activeonlycheck"));
        QVERIFY(!ui.ticked("Check1"));
        // Delete disabled and no edit in progress belong together: the next save must add a bank,
        // not overwrite the last one loaded.
        QVERIFY(!ui.enabled("DeleteBut"));
        QVERIFY(!ui.form->isEditing());
    }

private slots:
    // The window is not opened here, because each test first writes the banks its list is to show
    // on opening.
    void init() {
        folder = std::make_unique<TestFolder>();
        tp = std::make_unique<ScopedTestPlatform>();
        session().CurrentStaffId = 1;
    }
    void cleanup() {
        // The window goes first, while the platform and the database it works with are still
        // there.
        ui.close();
        tp.reset();
        folder.reset();
    }

    void opensAsDesigned() {
        // The banks are added out of name order, so a list in order of entry would fail the check
        // below. Sides 1 and 2 give the same 500 opposite signs.
        addBank({QStringLiteral("بنك ب"), 1, 500.0});
        addBank({QStringLiteral("بنك أ"), 2, 500.0, 1, QStringLiteral("011"), QStringLiteral("الرياض")});
        addBank({QStringLiteral("بنك خامل"), 1, 0.0, 0});
        ui.open();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("البنوك"));
        QCOMPARE(ui.form->size(), QSize(719, 471));
        checkReset();
        QCOMPARE(session().SelectedPartyId, 0);
        // The active banks by name, banded from white; a bank in debt on green.
        QCOMPARE(ui.column(0), (QStringList{QStringLiteral("بنك أ"), QStringLiteral("بنك ب")}));
        QCOMPARE(ui.column(3), (QStringList{QStringLiteral("-500.00"), QStringLiteral("500.00")}));
        // Rows count from 1 in cellColour, while the lists from column() start at 0. Green marks
        // only the balance cell; the name cell of the same row keeps the band's white.
        QCOMPARE(ui.cellColour(1, 3), kDebtorGreen);
        QCOMPARE(ui.cellColour(1, 0), kListWhite);
        QCOMPARE(ui.cellColour(2, 3), kListCream);
        QVERIFY(ui.w<QGroupBox>("ExportFrm")->isHidden());
        // Unticking the switch lists the inactive bank too; the unpaid list the bank in debt.
        ui.tick("Activeonlycheck", false);
        QCOMPARE(ui.column(0).size(), 3);
        ui.tick("Check1", true);
        // The inactive bank is missing here because its balance is zero, not because of the
        // switch, which is still unticked.
        QCOMPARE(ui.column(0), QStringList{QStringLiteral("بنك أ")});
        QCOMPARE(ui.cellColour(1, 3), kDebtorGreen);
        // Ticking or unticking the switch over the unpaid list resets the form.
        for (bool activeOnly : {false, true}) {
            // The click flips the switch from the state set here: the first pass ticks it, the
            // second unticks it. Both must end in the same reset form, so even after unticking,
            // the switch is ticked again and only the two active banks are listed.
            ui.tick("Activeonlycheck", activeOnly);
            ui.tick("Check1", true);
            QTest::mouseClick(ui.w<QCheckBox>("Activeonlycheck"), Qt::LeftButton);
            checkReset();
            QCOMPARE(ui.column(0).size(), 2);
        }
    }

    // The entry boxes and the search box turn white while they hold the focus; the amount box keeps
    // its colour; Enter moves on in the form's order.
    void focusColoursAndOrder() {
        ui.open();
        // Reads the background colour the box has at the moment of the call, so it has to be
        // called again after each change of focus.
        const auto base = [&](const char* name) { return ui.w<QWidget>(name)->palette().color(QPalette::Base); };
        QCOMPARE(base("Citytxt"), QColor(239, 244, 248));
        ui.w<QLineEdit>("Nametxt")->setFocus();
        QCOMPARE(base("Nametxt"), QColor(255, 255, 255));
        // Return does two things checked below: it moves the focus on, and by leaving the box
        // gives it back its resting colour.
        QTest::keyClick(ui.w<QLineEdit>("Nametxt"), Qt::Key_Return);
        QVERIFY(ui.w<QLineEdit>("ContactPersontxt")->hasFocus());
        QCOMPARE(base("Nametxt"), QColor(239, 244, 248));
        ui.w<QLineEdit>("Rasidtxt")->setFocus();
        QCOMPARE(base("Rasidtxt"), QColor(239, 244, 248));
        ui.w<QLineEdit>("NameSearchtxt")->setFocus();
        QCOMPARE(base("NameSearchtxt"), QColor(255, 255, 255));
        ui.w<QLineEdit>("Mobiletxt")->setFocus();
        QTest::keyClick(ui.w<QLineEdit>("Mobiletxt"), Qt::Key_Tab);
        QVERIFY(ui.w<QWidget>("Commenttxt")->hasFocus());
    }

    void saveRefusesAndStores_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rasid");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QString>("message");
        // A null here marks a row whose save must be refused; any other value is the amount the
        // table must hold afterwards.
        QTest::addColumn<QVariant>("storedRsd");
        const QVariant none;
        QTest::newRow("empty name") << "" << "100" << false << "من فضلك ادخل الاسم" << none;
        // The stored name is Alpha Bank, so this is refused only if names are compared without
        // regard to letter case.
        QTest::newRow("taken name, other case") << "ALPHA bank" << "0" << false << "العميل ALPHA bank تم تسجيله مسبقاً !" << none;
        // A single space is not an empty name and is stored as typed. The grouping comma does not
        // end the number: 1,500.00 is stored as 1500, not 1.
        QTest::newRow("blank name passes") << " " << "1,500.00" << false << "تم حفظ البيانات" << QVariant(1500.0);
        QTest::newRow("no leading number") << "بنك" << "abc" << false << "تم حفظ البيانات" << QVariant(0.0);
        QTest::newRow("empty amount") << "بنك" << "" << true << "تم حفظ البيانات" << QVariant(0.0);
        // The sign typed and the side chosen are stored separately: RSD stays -250.5 and MD
        // becomes 2, neither folded into the other.
        QTest::newRow("negative stays") << "بنك" << "-250.5" << true << "تم حفظ البيانات" << QVariant(-250.5);
        // An amount too large for the currency stops the whole save instead of being cut down to
        // fit.
        QTest::newRow("beyond the currency") << "بنك" << "1e300" << false << AmountOutOfRangeMessage() << none;
    }
    void saveRefusesAndStores() {
        QFETCH(QString, name);
        QFETCH(QString, rasid);
        QFETCH(bool, credit);
        QFETCH(QString, message);
        QFETCH(QVariant, storedRsd);
        // This one bank is the baseline for the counts below: still 1 after a refusal, 2 after a
        // save.
        addBank({QStringLiteral("Alpha Bank")});
        ui.open();
        ui.type("Nametxt", name);
        ui.type("Citytxt", QStringLiteral("جدة"));
        ui.type("Rasidtxt", rasid);
        if (credit) ui.choose("Option2");
        ui.press("SaveBut");
        QCOMPARE((*tp)->last().text, message);
        QCOMPARE((*tp)->last().title, QStringLiteral("Tirvana - Tirvex"));
        if (storedRsd.isNull()) {
            QCOMPARE(bankCount(), 1);
            // The boxes keep what was typed.
            QCOMPARE(ui.text("Nametxt"), name);
            QCOMPARE(ui.text("Citytxt"), QStringLiteral("جدة"));
            return;
        }
        QCOMPARE(bankCount(), 2);
        // The look-up uses the name exactly as typed, so for the single space it also shows that
        // the name was not trimmed.
        QCOMPARE(bankValue("RSD", name).toDouble(), storedRsd.toDouble());
        QCOMPARE(bankValue("MD", name).toInt(), credit ? 2 : 1);
        QCOMPARE(bankValue("City", name).toString(), QStringLiteral("جدة"));
        QCOMPARE(bankValue("PostCode", name).toString(), QString(""));
        // Comparing texts cannot tell NULL from an empty string, as both read as empty, so the
        // column is also checked for not being NULL.
        QVERIFY(!bankValue("PostCode", name).isNull());
        checkReset();
    }

    void rowLoadsAndEditSaves() {
        const qint64 id = addBank({QStringLiteral("بنك"), 2, 1500.0, 1, QStringLiteral("012"), QStringLiteral("جدة")});
        ui.open();
        ui.clickRow(1);
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("بنك"));
        // The box shows the opening amount without a sign although the bank is in debt; the side
        // is carried by Option2 alone.
        QCOMPARE(ui.text("Rasidtxt"), QStringLiteral("1,500.00"));
        QVERIFY(ui.chosen("Option2"));
        QVERIFY(ui.enabled("DeleteBut"));
        // A search empties the boxes but the clicked bank stays the one edited.
        ui.type("NameSearchtxt", QStringLiteral("x"));
        // No bank begins with x, and an empty list disables the grid.
        QVERIFY(!ui.grid()->isEnabled());
        QVERIFY(ui.text("Nametxt").isEmpty());
        ui.type("Nametxt", QStringLiteral("بنك جديد"));
        ui.type("Rasidtxt", QStringLiteral("700"));
        ui.choose("Option1");
        // The save must update the bank clicked before the search. If the search had dropped it, a
        // second bank would be added and the count below would be 2.
        ui.press("SaveBut");
        QCOMPARE((*tp)->last().text, QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(bankCount(), 1);
        // Read by id, since the name is one of the values that changed.
        QCOMPARE(db().scalar("SELECT Name FROM Banks WHERE id = ?", {id}).toString(), QStringLiteral("بنك جديد"));
        QCOMPARE(db().scalar("SELECT RSD FROM Banks WHERE id = ?", {id}).toDouble(), 700.0);
        QCOMPARE(db().scalar("SELECT MD FROM Banks WHERE id = ?", {id}).toInt(), 1);
        checkReset();
        // Closed and opened again: insert mode, no row chosen.
        reopen();
        // Row numbers start at 1, so 0 means that no row is chosen.
        QCOMPARE(ui.form->selectedRow(), 0);
        QVERIFY(!ui.form->isEditing());
    }

    // A name carries money: a rename keeps every balance, a namesake is refused, a bank with
    // vouchers stays.
    void namesCarryMoney() {
        // Clearing the cheque brings bank 3 to 1,700.50. The IncomeCheck row is added by hand so
        // that the rename has a cheque record to carry along as well.
        BankLedger ledger;
        ledger.write();
        ledger.clearCheque();
        db().exec("INSERT INTO IncomeCheck (CheckNo, Bank, Amount) VALUES ('77', ?, 500)", {ledger.name3});
        ui.open();
        // indexOf counts from 0 and cell from 1, hence the added one.
        QCOMPARE(ui.cell(int(ui.column(0).indexOf(ledger.name3)) + 1, 3), QStringLiteral("1,700.50"));
        QCOMPARE(BankBalance(ledger.bank3).toString(), QStringLiteral("1,700.50"));
        const QString renamed = QStringLiteral("مصرف الراجحي");
        ui.clickBank(ledger.name3);
        ui.type("Nametxt", renamed);
        ui.press("SaveBut");
        QCOMPARE((*tp)->last().text, QStringLiteral("تم تعديل البيانات"));
        // Vouchers that know the bank only by its name count towards this balance, so it stays the
        // same only if the rename reached them too.
        QCOMPARE(BankBalance(ledger.bank3).toString(), QStringLiteral("1,700.50"));
        QCOMPARE(BankBalance(ledger.bank5).toString(), QStringLiteral("80.00"));
        QCOMPARE(db().scalar("SELECT Bank FROM IncomeCheck WHERE CheckNo = '77'").toString(), renamed);
        // No receipt may keep the old name, or its money would belong to no bank.
        QCOMPARE(db().scalar("SELECT count(*) FROM Receipt WHERE Bank = ?", {ledger.name3}).toInt(), 0);
        QCOMPARE(ui.cell(int(ui.column(0).indexOf(renamed)) + 1, 3), QStringLiteral("1,700.50"));

        // Bank 5 given bank 3's name, in another letter case of a Latin name too.
        ui.clickBank(ledger.name5);
        ui.type("Nametxt", renamed);
        ui.press("SaveBut");
        QCOMPARE((*tp)->last().text, QStringLiteral("العميل ") + renamed + QStringLiteral(" تم تسجيله مسبقاً !"));
        // The refusal leaves the table as it was, while the box keeps the refused name for the
        // user to correct.
        QCOMPARE(db().scalar("SELECT Name FROM Banks WHERE id = ?", {ledger.bank5}).toString(), ledger.name5);
        QCOMPARE(ui.text("Nametxt"), renamed);

        // Bank 3 has vouchers: asked, then refused; nothing removed.
        ui.press("NewBut");
        ui.clickBank(renamed);
        (*tp)->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        // The question is the last message but one and the refusal the last, so the vouchers stop
        // the delete only after the user has said Yes.
        QCOMPARE((*tp)->messages.at((*tp)->messages.size() - 2).text, QStringLiteral("من فضلك أكد أمر الحذف ؟"));
        QCOMPARE((*tp)->last().text, QStringLiteral("لا يمكن حذف البنك لوجود سندات مسجلة عليه أو باسمه"));
        // The ledger writes five banks, and all are still there.
        QCOMPARE(bankCount(), 5);
        // A bank that nothing names: No keeps it, Yes removes it.
        ui.clickBank(QStringLiteral("بنك أول"));
        (*tp)->answers = {MsgAnswer::No};
        ui.press("DeleteBut");
        QCOMPARE(bankCount(), 5);
        (*tp)->answers = {MsgAnswer::Yes};
        // Answering No leaves the bank loaded, so Delete can be pressed again without clicking its
        // row.
        ui.press("DeleteBut");
        QCOMPARE((*tp)->last().text, QStringLiteral("تم حذف البيانات"));
        QCOMPARE(bankCount(), 4);
        QVERIFY(bankValue("id", QStringLiteral("بنك أول")).isNull());
        checkReset();
    }

    void searchNarrowsTheList_data() {
        QTest::addColumn<QString>("text");
        // Index into the search field list: 0 name, 1 contact person, 2 city, 3 VAT number.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QStringList>("listed");
        // The result comes in name order, the reverse of the order in which these two are added.
        QTest::newRow("name prefix") << "بنك ا" << 0 << true << QStringList{"بنك الأهلي", "بنك الرياض"};
        QTest::newRow("contact") << "سا" << 1 << true << QStringList{"بنك الرياض"};
        QTest::newRow("city, active only") << "جد" << 2 << true << QStringList{"بنك الأهلي"};
        QTest::newRow("city, every bank") << "جد" << 2 << false << QStringList{"بنك الأهلي", "مصرف جدة"};
        QTest::newRow("vat") << "300" << 3 << true << QStringList{"بنك الرياض"};
        // As a wildcard the percent sign would also find the bank named with 1000.
        QTest::newRow("a typed percent is a letter") << "100%" << 0 << false << QStringList{"100% بنك"};
        // As a wildcard the underscore would match the b of ab Bank; taken as a letter it finds
        // nothing.
        QTest::newRow("a typed underscore is a letter") << "a_" << 0 << false << QStringList{};
        // Pasted raw into the SQL, the quote would end the string early and break the query.
        QTest::newRow("a quote is a letter") << "O'" << 0 << false << QStringList{"O'Hara Bank"};
        QTest::newRow("nothing found") << "zz" << 0 << true << QStringList{};
    }
    void searchNarrowsTheList() {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(bool, activeOnly);
        QFETCH(QStringList, listed);
        addBank({QStringLiteral("بنك الرياض"), 1, 0.0, 1, QString(), QStringLiteral("الرياض"), QStringLiteral("سامي"),
                 QStringLiteral("3001")});
        addBank({QStringLiteral("بنك الأهلي"), 1, 0.0, 1, QString(), QStringLiteral("جدة")});
        addBank({QStringLiteral("مصرف جدة"), 1, 0.0, 0, QString(), QStringLiteral("جدة")});
        addBank({QStringLiteral("100% بنك"), 1, 0.0, 0});
        addBank({QStringLiteral("1000 بنك"), 1, 0.0, 0});
        addBank({QStringLiteral("ab Bank"), 1, 0.0, 0});
        addBank({QStringLiteral("O'Hara Bank"), 1, 0.0, 0});
        ui.open();
        ui.tick("Activeonlycheck", activeOnly);
        ui.pick("SearchFieldtxt", field);
        ui.type("NameSearchtxt", text);
        QCOMPARE(ui.column(0), listed);
        // The grid can be used only while it lists something.
        QCOMPARE(ui.grid()->isEnabled(), !listed.isEmpty());
        QVERIFY(ui.text("Nametxt").isEmpty());
    }

    // The unpaid switch is unticked by a keystroke in the search, which reloads the form first.
    void typingOverTheUnpaidListReloads() {
        addBank({QStringLiteral("بنك مدين"), 2, 500.0});
        // A balance of zero is no debt, so this bank must stay off the unpaid list.
        addBank({QStringLiteral("بنك صفر"), 1, 0.0});
        ui.open();
        ui.tick("Check1", true);
        QCOMPARE(ui.column(0), QStringList{QStringLiteral("بنك مدين")});
        QCOMPARE(ui.column(3), QStringList{QStringLiteral("-500.00")});
        QTest::keyClicks(ui.w<QLineEdit>("NameSearchtxt"), QStringLiteral("b"));
        QVERIFY(!ui.ticked("Check1"));
        // The typed letter itself is lost, because the reload empties the search box. With no
        // search left both banks are listed, though neither begins with b.
        QVERIFY(ui.text("NameSearchtxt").isEmpty());
        QCOMPARE(ui.column(0).size(), 2);
    }
};

QTEST_MAIN(TestBanksForm)
#include "test_banks_form.moc"
