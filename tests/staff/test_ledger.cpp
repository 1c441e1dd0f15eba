// The incentives and deductions ledger, the expense items and the standing pairs worked as a user
// works them: lines typed, listed with the salary settlements negated, loaded, saved, deleted and
// printed; items added, renamed and chosen into the voucher and the expenses statement; pairs saved.
#include <QDateEdit>
#include <QLabel>
#include <QTimer>

#include "StaffFixture.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "money/ExMoveFrm.h"
#include "money/VoucherFrm.h"
#include "staff/EmpsFrm.h"
#include "staff/MasFrm.h"
#include "staff/MasrofFrm.h"
#include "staff/SalaryStore.h"
#include "staff/StaffForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// The test clock stands on this day, so a line saved without touching a date carries 20240320.
const QDate kToday(2024, 3, 20);
const QString kTitle = QStringLiteral("Halverna - HLVN");
}  // namespace

// Tests for the ledger window, the expense items and the standing pairs. Every test gets its own
// folder and platform from init, which also seeds two employees, so row counts start from an empty
// ledger.
class TestLedger : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform and valid only between init and cleanup.
    TestPlatform* tp = nullptr;
    StaffDriver<MasrofFrm> ui;
    QTemporaryDir dir;
    qint64 omar = 0, zaid = 0;

    // Clears what was recorded while the window opened, so later comparisons of tp->texts() see
    // only the messages the test itself caused.
    void open() {
        ui.showAsWindow();
        tp->clear();
    }
    // StaffDriver::type finds a QLineEdit by its name; here the editor sits inside the combo and
    // is reached through lineEdit(), then cleared and typed into in the same way.
    void typeEmployee(const QString& text) {
        auto* combo = ui.w<QComboBox>("Categorytxt");
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        typeText(combo->lineEdit(), text);
    }
    void period(const QDate& from, const QDate& to) {
        ui.w<QDateEdit>("DTFrom")->setDate(from);
        ui.w<QDateEdit>("DTTo")->setDate(to);
    }
    // A placeholder cannot stand for a column, so the name is put into the SQL text; callers pass
    // literals. A deleted row gives a null value, which is how the delete step below is checked.
    QVariant rowValue(qint64 id, const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM ElMasrofat WHERE id = ?").arg(QLatin1String(column)), {id});
    }

private slots:
    // Runs once before the first test, because forms() and the named commands are used to open
    // windows later on.
    void initTestCase() { registerStaffForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // The clock is set before any window opens, so the dates a window starts with are known.
        tp->clock = QDateTime(kToday, QTime(9, 0));
        // Staff row 1 is the signed-in user and is renamed "Admin Root" on the next line.
        session().CurrentStaffId = 1;
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Admin', Last_Name = 'Root' WHERE id = 1"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
        // The returned ids tell the tests whose rows they read; both members are made again for
        // every test, so an id must not be kept across tests.
        omar = addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QString(), 1500});
        zaid = addMember({QStringLiteral("Zaid"), QStringLiteral("Amer"), QString(), 900});
    }
    // The window closes first, while the platform and the database folder still exist; those two
    // then go in the reverse order of their creation.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // Rows lie on both edges of March and one day outside each edge. Those of 1 and 31 March must
    // list, those of 29 February and 1 April must not, and neither must the row of the other
    // employee.
    void listWithSettlementsAndTotals() {
        const QDate from(2024, 3, 1), to(2024, 3, 31);
        addLedger(omar, from, 100, 0, 0, QStringLiteral("bonus"));
        addLedger(omar, to, 50, 0, 0, QStringLiteral("target"));
        // The settlement of 150 equals the two open lines of the period, 100 + 50, so the totals
        // must come to zero.
        const qint64 settlement = addLedger(omar, QDate(2024, 3, 15), 150, 0, 1, QStringLiteral("سداد"));
        addLedger(omar, from.addDays(-1), 7, 0);
        addLedger(omar, to.addDays(1), 8, 0);
        addLedger(zaid, QDate(2024, 3, 10), 9, 0);
        open();
        QCOMPARE(ui.text("Categorytxt"), QStringLiteral("-- Choose --"));
        // With no employee chosen there is nothing to click or delete.
        QVERIFY(!ui.w<QTableWidget>("FG")->isEnabled());
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());
        period(from, to);
        typeEmployee(QStringLiteral("Omar Saleh"));
        // The order is by date, not by insertion: the settlement went in last but stands second,
        // on 15 March. Its stored 150 shows as -150.
        QCOMPARE(ui.column("FG", 1), (QStringList{"100", "-150", "50"}));
        QCOMPARE(ui.column("FG", 3), (QStringList{"bonus", "سداد", "target"}));
        QCOMPARE(ui.row("FG", 1), (QStringList{"Omar Saleh", "-150", "0", "سداد", "2024/03/15"}));
        // 100 - 150 + 50 gives 0 for the incentives; no row of the period has a deduction.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("إجمالي الحوافز  :  0  إجمالي الخصومات  :  0"));

        // The printed statement: the title of the period, the lines, the totals text, no user.
        tp->previewPdf = dir.filePath(QStringLiteral("ledger.pdf"));
        // previewPdf is set before the press, because the preview is read back from that file.
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 1);
        const QString pdf = pdfText(tp->previewPdf);
        // The printed amounts have two decimals, "-150.00", where the grid shows "-150".
        for (const QString& s : {QStringLiteral("كشف حساب الموظف الحوافز"), QStringLiteral("الخصومات من"), QStringLiteral("2024/03/01"),
                                 QStringLiteral("2024/03/31"), QStringLiteral("-150.00"), QStringLiteral("100.00"),
                                 QStringLiteral("سداد"), QStringLiteral("إجمالي الحوافز"), QStringLiteral("Omar Saleh")})
            QVERIFY2(pdf.contains(s), qPrintable(s + QStringLiteral(" in ") + pdf));
        QVERIFY(!pdf.contains(QStringLiteral("User :")));

        // A settlement loaded keeps its amounts: locked, and its save writes its text and date only.
        ui.clickRow("FG", 1);
        QVERIFY(ui.form->editMode());
        // The amount of a settled line is fixed once it is settled, so the box shows it but takes
        // no typing.
        QVERIFY(ui.w<QLineEdit>("Tributetxt")->isReadOnly());
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("-150"));
        ui.type("Descriptiontxt", QStringLiteral("سداد مارس"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("تم تعديل البيانات")});
        QCOMPARE(tp->last().title, kTitle);
        QCOMPARE(rowValue(settlement, "Description").toString(), QStringLiteral("سداد مارس"));
        // Still the positive 150, although the box showed -150. Writing the box back would have
        // turned the sign, or put an amount into Tribute, which must stay null on a settled row.
        QCOMPARE(rowValue(settlement, "ETribute").toDouble(), 150.0);
        QVERIFY(rowValue(settlement, "Tribute").isNull());
        QCOMPARE(rowValue(settlement, "done").toInt(), 1);
        // An edit of it that ends unsaved leaves "0" behind, never its negated amounts.
        period(from, to);
        typeEmployee(QStringLiteral("Omar Saleh"));
        ui.clickRow("FG", 1);
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("-150"));
        // No employee has this name, so the text drops the selection while the settlement is still
        // loaded for editing.
        typeEmployee(QStringLiteral("Nobody"));
        ui.press("ownerButton2");
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("0"));
        // The lock belongs to the loaded settlement and must go with it, or the next new line
        // could not be given an amount.
        QVERIFY(!ui.w<QLineEdit>("Tributetxt")->isReadOnly());
        // Deleting it raises the next pick by what it settled.
        QCOMPARE(readSalaryPick(db(), omar).incentives, Currency::fromDouble(15));
        typeEmployee(QStringLiteral("Omar Saleh"));
        // The grid is again in date order, so the settlement is row 1 as before; the description
        // check makes sure of it before the delete.
        ui.clickRow("FG", 1);
        QCOMPARE(ui.text("Descriptiontxt"), QStringLiteral("سداد مارس"));
        ui.press("DeleteBut");
        QVERIFY(rowValue(settlement, "id").isNull());
        // The pick has no period: the open lines are 100 + 50 + 7 + 8 = 165, including the two
        // outside March. With 150 settled it was 15, and without the settlement it is 165 again.
        QCOMPARE(readSalaryPick(db(), omar).incentives, Currency::fromDouble(165));
        QCOMPARE(ui.text("Categorytxt"), QStringLiteral("-- Choose --"));
    }

    // A stored value of -1 marks a line that must be refused. It cannot clash with a saved amount,
    // because the minus sign is dropped from what is typed.
    void entriesSavedAndRefused_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");
        QTest::newRow("saved") << "Omar Saleh" << "120.5" << "0" << "تم حفظ البيانات" << 120.5;
        // Of "-١a2" the digits ١ and 2 remain, the first turned into 1, which makes 12.
        QTest::newRow("arabic digits, letters and minus dropped") << "Omar Saleh" << QStringLiteral("-١a2") << "0"
                                                                  << "تم حفظ البيانات" << 12.0;
        QTest::newRow("nobody chosen") << "-- Choose --" << "5" << "0" << "من فضلك قم باختيار الموظف" << -1.0;
        // Two spaces between the names: the text must match an entry exactly, and a near match
        // counts as nobody chosen.
        QTest::newRow("text that selects nobody") << "Omar  Saleh" << "5" << "0" << "من فضلك قم باختيار الموظف" << -1.0;
        // Points pass the typing filter, so a second one is caught only at the save.
        QTest::newRow("two points") << "Omar Saleh" << "1.2.3" << "0" << "من فضلك أدخل رقماً صحيحاً في خانة الحوافز" << -1.0;
        // An empty box is refused and not taken as 0; the message names the box at fault.
        QTest::newRow("empty deduction") << "Omar Saleh" << "5" << "" << "من فضلك أدخل رقماً صحيحاً في خانة الخصومات/السلف"
                                         << -1.0;
        // Well formed but too large, and refused with the same message as a malformed number.
        QTest::newRow("beyond the range") << "Omar Saleh" << "99999999999999999999" << "0"
                                          << "من فضلك أدخل رقماً صحيحاً في خانة الحوافز" << -1.0;
    }
    void entriesSavedAndRefused() {
        QFETCH(QString, employee);
        QFETCH(QString, tribute);
        QFETCH(QString, rebate);
        QFETCH(QString, message);
        QFETCH(double, stored);
        open();
        typeEmployee(employee);
        ui.type("Tributetxt", tribute);
        ui.type("Rebatetxt", rebate);
        // The quote and the percent sign must come back unchanged below, which they would not if
        // the text were pasted into the SQL.
        ui.type("Descriptiontxt", QStringLiteral("O'Brien's 100%"));
        ui.press("SaveBut");
        // The whole list is compared, so a second message after the first would fail too.
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(tp->last().title, kTitle);
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat"));
        // A refused line leaves the table empty and shows the critical icon; the checks on stored
        // values further down do not apply to it.
        if (stored < 0) {
            QCOMPARE(rows, 0);
            QCOMPARE(tp->last().icon, MsgIcon::Critical);
            return;
        }
        QCOMPARE(rows, 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Tribute FROM ElMasrofat")).toDouble(), stored);
        QCOMPARE(db().scalar(QStringLiteral("SELECT done FROM ElMasrofat")).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT MId FROM ElMasrofat")).toLongLong(), omar);
        // No date was typed, so this is the day of the test clock, kept as a number.
        QCOMPARE(db().scalar(QStringLiteral("SELECT DT_Purchaseno FROM ElMasrofat")).toLongLong(), 20240320);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Description FROM ElMasrofat")).toString(), QStringLiteral("O'Brien's 100%"));
        // The window is new again; the saved line lists for today and is edited in place.
        QCOMPARE(ui.text("Categorytxt"), QStringLiteral("-- Choose --"));
        // No period is set here: the dates the window starts with already take in today's line.
        typeEmployee(QStringLiteral("Omar Saleh"));
        QCOMPARE(ui.column("FG", 3), QStringList{"O'Brien's 100%"});
        ui.clickRow("FG", 0);
        ui.type("Rebatetxt", QStringLiteral("40"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), QStringLiteral("تم تعديل البيانات"));
        // Still one row: saving a loaded line as a new one would show here as a second.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Rebate FROM ElMasrofat")).toDouble(), 40.0);
    }

    // Two employees of one name: the one picked from the list (a click or the arrow keys) is the one
    // whose lines show and under whose id a line is saved; a typed name takes the last of them.
    void namesakePickKeepsTheEmployee_data() {
        QTest::addColumn<QString>("how");  // "click", "key" or "type"
        QTest::addColumn<bool>("first");   // the first namesake in the list, else the last
        QTest::newRow("click on the first") << "click" << true;
        QTest::newRow("click on the last") << "click" << false;
        QTest::newRow("Down onto the first") << "key" << true;
        QTest::newRow("Down onto the last") << "key" << false;
        // Goes with first = false, since a typed name resolves to the last of the equal entries.
        QTest::newRow("typed: the last of equal names") << "type" << false;
    }
    // The amounts tell the namesakes apart: 11 belongs to omar and 22 to his twin. The id expected
    // is read from the list entry, so the test does not depend on which of the two is listed
    // first.
    void namesakePickKeepsTheEmployee() {
        QFETCH(QString, how);
        QFETCH(bool, first);
        const qint64 twin = addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QString(), 700});
        addLedger(omar, kToday, 11, 0);
        addLedger(twin, kToday, 22, 0);
        open();
        auto* combo = ui.w<QComboBox>("Categorytxt");
        QList<int> entries;
        // Starts at 1 to pass over "-- Choose --".
        for (int i = 1; i < combo->count(); ++i)
            if (combo->itemText(i) == QStringLiteral("Omar Saleh")) entries << i;
        QCOMPARE(entries.size(), 2);
        const int entry = first ? entries.first() : entries.last();
        const qint64 wanted = combo->itemData(entry).toLongLong();
        if (how == u"click") {
            clickListEntry(combo, entry);
        } else if (how == u"key") {
            // Stops one entry above, so that a single Down lands on the wanted one. A namesake
            // never stands at entry 0, so entry - 1 is a valid position.
            clickListEntry(combo, entry - 1);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
        } else {
            typeEmployee(QStringLiteral("Omar Saleh"));
        }
        // The position is compared and not the text, because both entries read "Omar Saleh".
        QCOMPARE(combo->currentIndex(), entry);
        QCOMPARE(ui.column("FG", 1), QStringList{wanted == omar ? QStringLiteral("11") : QStringLiteral("22")});
        ui.type("Tributetxt", QStringLiteral("33"));
        ui.type("Rebatetxt", QStringLiteral("0"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("تم حفظ البيانات")});
        // 33 is the amount of the line just saved and of no other row, so it finds that line.
        // Looking the employee up again by name would store the last namesake's id.
        QCOMPARE(db().scalar(QStringLiteral("SELECT MId FROM ElMasrofat WHERE Tribute = 33")).toLongLong(), wanted);
        // A line of his loaded from the list and saved again stays his.
        clickListEntry(combo, entry);
        // He now has two lines for today. Either may stand in row 0, as the check below asks only
        // that the edited line keeps his id.
        ui.clickRow("FG", 0);
        ui.type("Rebatetxt", QStringLiteral("4"));
        ui.press("SaveBut");
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE Rebate = 4 AND MId = ?"), {wanted}).toInt(), 1);
    }

    // Matching is case-sensitive: "omar saleh" is not "Omar Saleh", so the list shown for the full
    // name must go away again.
    void aTextThatSelectsNobodyListsNothing() {
        addLedger(omar, kToday, 5, 0);
        open();
        typeEmployee(QStringLiteral("Omar Saleh"));
        QVERIFY(ui.w<QTableWidget>("FG")->isEnabled());
        typeEmployee(QStringLiteral("omar saleh"));
        ui.press("ownerButton2");
        QVERIFY(!ui.w<QTableWidget>("FG")->isEnabled());
        // The totals text gives way to a plain "0.00", and no message appears: unlike a save,
        // listing for nobody is not refused aloud.
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("0.00"));
        QVERIFY(tp->messages.isEmpty());
    }

    // Goes through the items window on its own, then as a picker for the statement, for the
    // voucher and from the menu. A choice travels through the session: SelectedPartyId carries the
    // item's id and PickerCaller names the window that asked.
    void expenseItemsMasterAndPicker() {
        MasFrm& items = forms().form<MasFrm>();
        items.show();
        StaffDriver<MasFrm> m;
        // This driver does not open its own window; it is pointed at the instance that forms()
        // holds.
        m.form = &items;
        QVERIFY(!m.w<QTableWidget>("FG")->isEnabled());
        m.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك أدخل نوع المصروف")});
        QCOMPARE(tp->last().title, kTitle);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Masrofat")), 0);
        // Saved out of order, so the alphabetical list below cannot come from the order of
        // insertion. The quote in the second name must survive the save.
        for (const QString& name : {QStringLiteral("Rent"), QStringLiteral("Omar's lunch"), QStringLiteral("Power")}) {
            m.type("Nametxt", name);
            m.press("SaveBut");
        }
        QCOMPARE(m.column("FG", 0), (QStringList{"Omar's lunch", "Power", "Rent"}));
        // Choose before a click: nothing chosen, the window stays.
        session().SelectedPartyId = 9;
        // The 9 set above is a leftover from an earlier choice. A press without a clicked row must
        // overwrite it with 0, or a caller would take the old item for a new one.
        m.press("ownerButton2");
        QCOMPARE(session().SelectedPartyId, 0);
        QVERIFY(forms().loaded<MasFrm>());
        // Rename, then delete without a question.
        m.clickRow("FG", 2);
        // Row 2 is "Rent". Its new name still sorts last, so "Power" stays in row 1 for the
        // delete.
        m.type("Nametxt", QStringLiteral("Shop rent"));
        m.press("SaveBut");
        QCOMPARE(m.column("FG", 0), (QStringList{"Omar's lunch", "Power", "Shop rent"}));
        m.clickRow("FG", 1);
        m.press("DeleteBut");
        QCOMPARE(m.column("FG", 0), (QStringList{"Omar's lunch", "Shop rent"}));
        // The one message is the refusal of the empty name at the start; the saves, the rename and
        // the delete were silent.
        QVERIFY(tp->messages.size() == 1);
        const qint64 rent = db().scalar(QStringLiteral("SELECT id FROM Masrofat WHERE Name = 'Shop rent'")).toLongLong();
        // Unloaded so that the loaded<MasFrm>() calls below find the picker their caller opened,
        // and not this window.
        forms().unload<MasFrm>();

        // From the expenses statement: the choice goes into its item box.
        forms().show<ExMoveFrm>(ShowMode::Window);
        ExMoveFrm* statement = forms().loaded<ExMoveFrm>();
        QVERIFY(statement->ownerButton5->isEnabled());
        QString callerSeen;
        // The click below returns only when the modal picker has closed, so the steps inside the
        // picker are queued beforehand and run while it is open.
        QTimer::singleShot(0, [&] {
            StaffDriver<MasFrm> picker;
            picker.form = forms().loaded<MasFrm>();
            QVERIFY(picker.form && picker.form->isModal());
            // Copied while the picker is open and compared after it has closed.
            callerSeen = session().PickerCaller;
            picker.clickRow("FG", 1);
            picker.press("ownerButton2");
        });
        statement->ownerButton5->click();
        // The statement's tag is "QPayFrm", not its class name; the tag is what sends the choice
        // to the right window.
        QCOMPARE(callerSeen, QStringLiteral("QPayFrm"));
        QCOMPARE(statement->CustNametxt->text(), QStringLiteral("Shop rent"));
        // The id must arrive with the name: the text box alone would not tell which item was
        // chosen.
        QCOMPARE(statement->itemId(), rent);
        QVERIFY(!forms().loaded<MasFrm>());

        // The payment voucher's "..." of kind 3: the name into its party box.
        PayFrm& pay = forms().form<PayFrm>();
        // The voucher is not shown here, so its handlers are called directly instead of being
        // clicked. The kind must be set before the button, which depends on it.
        pay.Custkindtxt->setCurrentIndex(3);
        pay.Custkindtxt_Click();
        QVERIFY(pay.ownerButton5->isEnabled());
        // Queued for the same reason as above: the handler does not return before the picker
        // closes.
        QTimer::singleShot(0, [&] {
            StaffDriver<MasFrm> picker;
            picker.form = forms().loaded<MasFrm>();
            QVERIFY(picker.form);
            picker.clickRow("FG", 0);
            picker.press("ownerButton2");
        });
        pay.ownerButton5_Click();
        QCOMPARE(pay.CustNametxt->currentText(), QStringLiteral("Omar's lunch"));
        QCOMPARE(session().SelectedPartyId, db().scalar(QStringLiteral("SELECT id FROM Masrofat WHERE Name = ?"),
                                                        {QStringLiteral("Omar's lunch")}).toLongLong());

        // Opened from the menu the picker tag is cleared: a choice writes into no other window.
        const MenuEntry* entry = findMenuEntry(QStringLiteral("M214"));
        // The hand-off is checked on the entry itself, because the RunCommand call below is given
        // the entry's own values.
        QVERIFY(entry && entry->handOff == HandOff::NoPicker && entry->opener);
        // A tag left over from the voucher. Had it stayed, the choice made below would be written
        // into the voucher.
        session().PickerCaller = QStringLiteral("PayFrm");
        QTimer::singleShot(0, [&] {
            QCOMPARE(session().PickerCaller, QString());
            StaffDriver<MasFrm> picker;
            picker.form = forms().loaded<MasFrm>();
            QVERIFY(picker.form);
            picker.clickRow("FG", 1);
            picker.press("ownerButton2");
        });
        RunCommand(entry->name, [] { return true; }, entry->handOff, entry->after, entry->opener);
        // "Shop rent" was chosen this time, yet the voucher keeps its former item; only the id in
        // the session has moved on.
        QCOMPARE(pay.CustNametxt->currentText(), QStringLiteral("Omar's lunch"));
        QCOMPARE(session().SelectedPartyId, rent);
    }

    void standingPairs() {
        // Opened by its command name, as the program does it; the driver then takes over the
        // instance that was loaded.
        QVERIFY(runNamedCommand(QStringLiteral("EmpsFrm")));
        StaffDriver<EmpsFrm> e;
        e.form = forms().loaded<EmpsFrm>();
        QVERIFY(e.form && e.form->isVisible());
        QCOMPARE(e.text("Doctortxt"), QStringLiteral("-- Choose --"));
        QCOMPARE(e.text("Tributetxt"), QStringLiteral("0"));
        // Nobody chosen: silent, nothing written.
        e.press("SaveBut");
        QVERIFY(tp->messages.isEmpty());
        // choose() wants a position in the list, so the employee's id is looked up first.
        e.choose("Doctortxt", e.w<QComboBox>("Doctortxt")->findData(omar));
        QCOMPARE(e.text("Rebatetxt"), QStringLiteral("0"));
        e.type("Tributetxt", QStringLiteral("50"));
        // The minus and the letter are dropped, which leaves 200.5.
        e.type("Rebatetxt", QStringLiteral("-2a00.5"));
        e.press("SaveBut");
        // Saved twice on purpose: the second save must update the employee's row, not add another.
        e.press("SaveBut");
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Emps")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Rebate FROM Emps WHERE EmpID = ?"), {omar}).toDouble(), 200.5);
        // Not a number: refused by name, the row as it was.
        e.type("Tributetxt", QStringLiteral("1.2.3"));
        e.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك أدخل رقماً صحيحاً في خانة الحوافز")});
        // The bad value stays in the box only; 50 from the first save is still stored.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Tribute FROM Emps WHERE EmpID = ?"), {omar}).toDouble(), 50.0);
        // Another employee, then back: the saved pair; the pick takes it off.
        e.choose("Doctortxt", e.w<QComboBox>("Doctortxt")->findData(zaid));
        // Zaid has no saved pair, so the boxes must return to 0 and not keep Omar's values.
        QCOMPARE(e.text("Tributetxt"), QStringLiteral("0"));
        e.choose("Doctortxt", e.w<QComboBox>("Doctortxt")->findData(omar));
        QCOMPARE(e.text("Tributetxt"), QStringLiteral("50"));
        QCOMPARE(e.text("Rebatetxt"), QStringLiteral("200.5"));
        addLedger(omar, kToday, 80, 0);
        // The open line of 80 less the standing incentive of 50 leaves 30.
        QCOMPARE(readSalaryPick(db(), omar).incentives, Currency::fromDouble(30));
        // The table keeps one row per employee.
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(QStringLiteral("INSERT INTO Emps (EmpID) VALUES (?)"), {omar}));
    }
};

// Supplies main() with the application object that widgets need. The test class is declared in
// this source file, so the moc include has to follow it.
QTEST_MAIN(TestLedger)
#include "test_ledger.moc"
