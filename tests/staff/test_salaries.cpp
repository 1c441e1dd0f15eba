// The salaries window worked as a user works it: choosing an employee fills his salary, open
// incentives and deductions and the net; the payments of a period are listed, selected, deleted
// and printed; the commission view is built for its own period and printed.
#include <QDateEdit>
#include <QLabel>

#include "StaffFixture.h"
#include "staff/PaymentsFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The clock's date in these tests, and so the date the window's four date boxes start with.
const QDate kToday(2024, 2, 10);

// Nothing is calculated here, so the caller passes the net himself as safi: 900 with 10 added and
// 20 taken off is 890. Both dates are stored as text and as a yyyyMMdd number.
void addPayment(qint64 staff, const QDate& from, const QDate& to, double amount, double tribute, double rebate, double safi) {
    db().exec(QStringLiteral("INSERT INTO Payments (DoctorId, DateFrom, DateFromNo, DateTo, DateToNo, Amount, Tribute, "
                             "Rebate, Safi) VALUES (?,?,?,?,?,?,?,?,?)"),
              {staff, from.toString(Qt::ISODate), from.toString(QStringLiteral("yyyyMMdd")).toLongLong(),
               to.toString(Qt::ISODate), to.toString(QStringLiteral("yyyyMMdd")).toLongLong(), amount, tribute, rebate, safi});
}

}  // namespace

// Tests for the salaries window. init seeds no employees beyond the administrator, so each test
// adds its own members and rows, and does so before open(), so that the employee list holds them.
class TestSalaries : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Owned by platform; not to be used after cleanup.
    TestPlatform* tp = nullptr;
    StaffDriver<PaymentsFrm> ui;
    QTemporaryDir dir;

    void open() {
        // Set before the window is shown; staff row 1 is the administrator that init renames.
        session().CurrentStaffId = 1;
        ui.showAsWindow();
        tp->clear();
    }
    // The entry of the employee in Doctortxt.
    int entryOf(qint64 id) { return ui.w<QComboBox>("Doctortxt")->findData(id); }
    // The keys go through the list from the top, so employees above the wanted one are selected on
    // the way. An id that is not in the list gives -1, which choose() reports as a failure.
    void chooseEmployee(qint64 id) { ui.choose("Doctortxt", entryOf(id)); }
    QLineEdit* box(const char* name) { return ui.w<QLineEdit>(name); }
    // Sets the date from code and not by keys; the form reacts to the change itself, as the
    // payments list shows.
    void setDate(const char* name, const QDate& d) { ui.w<QDateEdit>(name)->setDate(d); }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->clock = QDateTime(kToday, QTime(9, 0));
        db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Admin', Last_Name = 'Root' WHERE id = 1"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop', Address = 'King Road', Tel = '0114567'"));
    }
    // The window goes before the platform and the folder it works on.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void opening() {
        // Inactive, yet he must be listed. He is the first member added after the administrator,
        // so his id is 2, the number the payment below uses.
        addMember({QStringLiteral("Zaid"), QStringLiteral("Amer"), QString(), 900, 0, 0});
        addMember({QStringLiteral("Bilal"), QStringLiteral("Saad"), QString(), 800});
        addPayment(2, kToday, kToday, 900, 0, 0, 900);
        open();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("مرتبات العاملين"));
        auto* doctors = ui.w<QComboBox>("Doctortxt");
        QStringList entries;
        for (int i = 0; i < doctors->count(); ++i) entries << doctors->itemText(i);
        // Inactive members and the administrator too, by first name only.
        QCOMPARE(entries, (QStringList{"-- Choose --", "Admin Root", "Bilal Saad", "Zaid Amer"}));
        // All four dates start at the clock's day, which is why the payment of today is listed
        // without setting a period.
        for (const char* d : {"DT1From", "DT1To", "DT2From", "DT2To"}) QCOMPARE(ui.w<QDateEdit>(d)->date(), kToday);
        for (const char* b : {"Amounttxt", "Tributetxt", "Rebatetxt"}) QCOMPARE(ui.text(b), QStringLiteral("0"));
        // A box that holds 0 is locked: there is no open amount to settle.
        QVERIFY(box("Tributetxt")->isReadOnly() && box("Rebatetxt")->isReadOnly());
        // The commission grid stays empty until its own button builds it.
        QVERIFY(!ui.w<QTableWidget>("FG1")->isEnabled());
        // Every employee's payments of today.
        QCOMPARE(ui.column("FG2", 0), QStringList{"Zaid Amer"});
        QVERIFY(ui.w<QTableWidget>("FG2")->isEnabled());
        QVERIFY(ui.w<OwnerButton>("ownerButton5")->isHidden());
    }

    // The ledger column packs several rows into one string: "100/0/0;0/200/0" is an open incentive
    // of 100 and an open deduction of 200, and a last figure of 1 marks a settlement.
    void pick_data() {
        QTest::addColumn<double>("fix");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("ledger");  // tribute/rebate/done;...
        QTest::addColumn<QString>("emps");    // tribute/rebate, empty: no row
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("net");
        QTest::newRow("no rows") << 1500.0 << 0.0 << "" << "" << "0" << "0" << "1,500.00" << "1,500.00";
        // 100 + 50 = 150 in incentives, and 1500 + 150 - 200 = 1450.
        QTest::newRow("open incentives and advance") << 1500.0 << 0.0 << "100/0/0;50/0/0;0/200/0" << "" << "150" << "200"
                                                     << "1,500.00" << "1,450.00";
        // The settled 150 and 200 cancel the open rows exactly, so both boxes fall to 0.
        QTest::newRow("settled") << 1500.0 << 0.0 << "100/0/0;50/0/0;0/200/0;150/200/1" << "" << "0" << "0" << "1,500.00"
                                 << "1,500.00";
        // 300 - 50 = 250. The deduction would be 120 - 200 = -80 and shows as 0, so the net is
        // 1500 + 250 = 1750.
        QTest::newRow("less the standing pair") << 1500.0 << 0.0 << "300/0/0;0/120/0" << "50/200" << "250" << "0"
                                                << "1,500.00" << "1,750.00";
        // Three times 0.1 less 0.3 is not quite zero in binary floating point. A residue would
        // show in the box and leave it unlocked.
        QTest::newRow("tenths settled leave no residue") << 1500.0 << 0.0 << "0.1/0/0;0.1/0/0;0.1/0/0;0.3/0/1" << "" << "0"
                                                         << "0" << "1,500.00" << "1,500.00";
        // The incentives box shows 1012.5 without grouping or padding, while the net is formatted
        // as 2,512.50.
        QTest::newRow("decimals shown plain") << 1500.0 << 0.0 << "12.5/0/0;1000/0/0" << "" << "1012.5" << "0" << "1,500.00"
                                              << "2,512.50";
        // Without a fixed salary the net is a bare "0", even with an open incentive of 100.
        QTest::newRow("paid by percentage") << 0.0 << 5.0 << "100/0/0" << "" << "100" << "0" << "0.00" << "0";
    }
    void pick() {
        QFETCH(double, fix);
        QFETCH(double, percent);
        QFETCH(QString, ledger);
        QFETCH(QString, emps);
        QFETCH(QString, tribute);
        QFETCH(QString, rebate);
        QFETCH(QString, amount);
        QFETCH(QString, net);
        const qint64 id = addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QString(), fix, percent});
        const qint64 other = addMember({QStringLiteral("Other"), QStringLiteral("One"), QString(), 100});
        // Another employee's large open amounts must not enter this one's boxes. They also give
        // the test a state in which both boxes are unlocked.
        addLedger(other, kToday, 999, 999);
        for (const QString& row : ledger.split(u';', Qt::SkipEmptyParts)) {
            const QStringList v = row.split(u'/');
            // Dated months before the clock's day: open amounts are picked up whatever their age.
            addLedger(id, QDate(2023, 5, 1), v[0].toDouble(), v[1].toDouble(), v[2].toInt());
        }
        if (!emps.isEmpty())
            db().exec(QStringLiteral("INSERT INTO Emps (EmpID, Tribute, Rebate) VALUES (?, ?, ?)"),
                      {id, emps.section(u'/', 0, 0).toDouble(), emps.section(u'/', 1, 1).toDouble()});
        addSale(id, kToday, 10000);  // sales add no share to the incentives box
        open();
        // A member with open amounts first, so a box that must lock again is seen to.
        chooseEmployee(other);
        QVERIFY(!box("Tributetxt")->isReadOnly());
        chooseEmployee(id);
        QCOMPARE(ui.text("Tributetxt"), tribute);
        // Locked exactly when the amount is 0. The box was open for the other employee a moment
        // ago, so the form has to set the lock at each choice.
        QCOMPARE(box("Tributetxt")->isReadOnly(), tribute == QLatin1String("0"));
        QCOMPARE(ui.text("Rebatetxt"), rebate);
        QCOMPARE(box("Rebatetxt")->isReadOnly(), rebate == QLatin1String("0"));
        QCOMPARE(ui.text("Amounttxt"), amount);
        QCOMPARE(ui.text("TotalPricelbl"), net);
        // "-- Choose --" keeps the boxes.
        ui.choose("Doctortxt", 0);
        QCOMPARE(ui.text("Tributetxt"), tribute);
        QCOMPARE(ui.text("Amounttxt"), amount);
    }

    void net_data() {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("rebate");
        QTest::addColumn<QString>("tribute");
        QTest::addColumn<QString>("net");
        // 1500 - 200 = 1300, and 1300 + 75.5 = 1375.50.
        QTest::newRow("worked example") << "1500.00" << "200" << "75.5" << "1,375.50";
        // 1000 - 0.005 = 999.995 rounds to 1000.00, then 1000 + 0.005 rounds up to 1000.01.
        // Rounded once at the end, the net would be 1000.00.
        QTest::newRow("rounded after each step") << "1000.00" << "0.005" << "0.005" << "1,000.01";
        // A deduction larger than the salary gives a negative net; it is not cut off at zero.
        QTest::newRow("negative") << "1000.00" << "1150" << "0" << "-150.00";
        // An empty salary gives "0", not 75 - 200 = -125.
        QTest::newRow("no salary ignores the rest") << "" << "200" << "75" << "0";
        // Empty incentive and deduction boxes count as zero here.
        QTest::newRow("arabic digits") << QStringLiteral("١٠٠٠") << "" << "" << "1,000.00";
        QTest::newRow("letters and minus dropped") << "-1a0b0" << "" << "" << "100.00";
    }
    void net() {
        QFETCH(QString, salary);
        QFETCH(QString, rebate);
        QFETCH(QString, tribute);
        QFETCH(QString, net);
        const qint64 id = addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QString(), 1500});
        // The open 9 and 9 unlock both boxes. Without them the boxes would be read-only and the
        // typing below would change nothing.
        addLedger(id, kToday, 9, 9);
        open();
        chooseEmployee(id);
        ui.type("Rebatetxt", rebate);
        ui.type("Tributetxt", tribute);
        // Typed last, so the net must be worked out again from the new salary and the two amounts
        // already in place.
        ui.type("Amounttxt", salary);
        QCOMPARE(ui.text("TotalPricelbl"), net);
    }

    // Sales lie on the first and last day of January and one day outside each. Only the inner ones
    // count for Amal: 600 + 400 = 1000, and 5% of that is 50.00.
    void commissionView() {
        const qint64 a = addMember({QStringLiteral("Amal"), QStringLiteral("Fares"), QString(), 0, 5});
        // Inactive, but paid by percentage and with sales in the period, so she is still listed.
        const qint64 b = addMember({QStringLiteral("Basma"), QStringLiteral("Noor"), QString(), 0, 5, 0});
        // His sales of 100 and -100 cancel out, and a total of zero gives no row.
        const qint64 c = addMember({QStringLiteral("Carim"), QStringLiteral("Nets"), QString(), 0, 2.5});
        // Has sales but no percentage, so the 7000 below must not bring a row.
        const qint64 d = addMember({QStringLiteral("Dana"), QStringLiteral("Fixed"), QString(), 900});
        const QDate from(2024, 1, 1), to(2024, 1, 31);
        addSale(a, from, 600);
        addSale(a, to, 400);
        addSale(a, to.addDays(1), 5000);
        addSale(a, from.addDays(-1), 5000);
        // 5% of 1000.10 is 50.005, which must round up to 50.01.
        addSale(b, QDate(2024, 1, 15), 1000.10);
        addSale(c, QDate(2024, 1, 15), 100);
        addSale(c, QDate(2024, 1, 16), -100);
        addSale(d, QDate(2024, 1, 15), 7000);
        open();
        setDate("DT1From", from);
        setDate("DT1To", to);
        QVERIFY(!ui.w<QTableWidget>("FG1")->isEnabled());  // a date change builds nothing
        ui.press("ownerButton8");
        QVERIFY(ui.w<QTableWidget>("FG1")->isEnabled());
        QCOMPARE(ui.w<QTableWidget>("FG1")->rowCount(), 2);
        QCOMPARE(ui.row("FG1", 0), (QStringList{"Amal Fares", "1,000.00", "5", "50.00"}));
        QCOMPARE(ui.row("FG1", 1), (QStringList{"Basma Noor", "1,000.10", "5", "50.01"}));
        tp->previewPdf = dir.filePath(QStringLiteral("commissions.pdf"));
        // This button stands beyond the test screen's right edge: pressed with Space.
        ui.pressByKey("ownerButton1");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->previews, 1);
        const QString pdf = pdfText(tp->previewPdf);
        for (const QString& s : {QStringLiteral("Payments Report"), QStringLiteral("Amal Fares"), QStringLiteral("50.01"),
                                 QStringLiteral("Tirvana Shop"), QStringLiteral("admin")})
            QVERIFY2(pdf.contains(s), qPrintable(s + QStringLiteral(" in ") + pdf));
        // The report leaves out the sales total, which stands in the grid's second column.
        QVERIFY(!pdf.contains(QStringLiteral("1,000.00")));
        // A period nobody sold in: enabled, one empty row.
        setDate("DT1From", QDate(2025, 1, 1));
        setDate("DT1To", QDate(2025, 1, 2));
        ui.press("ownerButton8");
        // An empty period differs from having nobody on commission: here the grid is enabled and
        // holds one blank row, while below it is disabled.
        QVERIFY(ui.w<QTableWidget>("FG1")->isEnabled());
        QCOMPARE(ui.column("FG1", 0), QStringList{""});
        // Nobody paid by commission: the grid stays disabled and its print does nothing.
        db().exec(QStringLiteral("UPDATE Staff SET SalaryPercent = 0"));
        ui.press("ownerButton8");
        QVERIFY(!ui.w<QTableWidget>("FG1")->isEnabled());
        ui.pressByKey("ownerButton1");
        QCOMPARE(tp->previews, 1);
    }

    void paymentsOfThePeriod() {
        const qint64 zaid = addMember({QStringLiteral("Zaid"), QStringLiteral("Amer"), QString(), 900});
        const qint64 omar = addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QString(), 1500});
        addPayment(zaid, QDate(2024, 1, 1), QDate(2024, 1, 31), 900, 10, 20, 890);
        addPayment(omar, QDate(2024, 1, 1), QDate(2024, 1, 31), 1500, 0, 0, 1500);
        // The three payments cover January twice and February once, so the lists below can be
        // narrowed by employee as well as by period.
        addPayment(zaid, QDate(2024, 2, 1), QDate(2024, 2, 29), 1234.5, 0, 0, 1234.5);
        // Matches Zaid's January payment in date and amounts but is not tied to it, which matters
        // when that payment is deleted.
        addLedger(zaid, QDate(2024, 1, 31), 10, 20, 1, QStringLiteral("سداد"));
        open();
        setDate("DT2From", QDate(2024, 1, 1));
        setDate("DT2To", QDate(2024, 2, 29));
        // Both limits are inclusive: the period begins with the January payments and ends with the
        // February one.
        QCOMPARE(ui.column("FG2", 0), (QStringList{"Zaid Amer", "Omar Saleh", "Zaid Amer"}));
        QCOMPARE(ui.row("FG2", 0), (QStringList{"Zaid Amer", "2024/01/01", "2024/01/31", "900.00", "10.00", "20.00", "890.00"}));
        auto* g = ui.w<QTableWidget>("FG2");
        // Rows alternate between white and a tint, so the first and third share a colour.
        QCOMPARE(g->item(0, 6)->background().color(), QColor(255, 255, 255));
        QCOMPARE(g->item(1, 6)->background().color(), QColor(255, 238, 192));
        QCOMPARE(g->item(2, 6)->background().color(), QColor(255, 255, 255));
        chooseEmployee(zaid);
        // Choosing an employee narrows this list too, at once and without a button.
        QCOMPARE(ui.column("FG2", 3), (QStringList{"900.00", "1,234.50"}));
        // Only a period that holds the whole payment lists it.
        setDate("DT2From", QDate(2024, 1, 15));
        setDate("DT2To", QDate(2024, 2, 15));
        // 15 January to 15 February overlaps both of his payments but holds neither in full. The
        // grid is then disabled and has one blank row.
        QVERIFY(!g->isEnabled());
        QCOMPARE(ui.column("FG2", 0), QStringList{""});

        tp->previewPdf = dir.filePath(QStringLiteral("payments.pdf"));
        ui.press("ownerButton2");
        // Nothing is listed, so the print button makes no preview; the same button works once the
        // period is widened again.
        QCOMPARE(tp->previews, 0);
        setDate("DT2From", QDate(2024, 1, 1));
        setDate("DT2To", QDate(2024, 2, 29));
        ui.press("ownerButton2");
        QCOMPARE(tp->previews, 1);
        const QString pdf = pdfText(tp->previewPdf);
        for (const QString& s : {QStringLiteral("المدفوعات في الفترة من"), QStringLiteral("2024/01/01"), QStringLiteral("إلى 2024/02/29"), QStringLiteral("Zaid Amer"),
                                 QStringLiteral("1,234.50"), QStringLiteral("2024/01/31")})
            QVERIFY2(pdf.contains(s), qPrintable(s + QStringLiteral(" in ") + pdf));

        // Delete without a clicked row, or answered No, deletes nothing.
        tp->answers = {MsgAnswer::Yes};
        // A Yes is ready, so it is the missing selection and not the answer that stops this
        // delete.
        ui.press("DeleteBut");
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 3);
        ui.clickRow("FG2", 0);
        // Counted from 1: grid row 0 gives 1, and 0 means that no row is selected.
        QCOMPARE(ui.form->selectedRow(), 1);
        // Replaces the list of answers, so a Yes that was not used up above cannot answer this
        // question.
        tp->answers = {MsgAnswer::No};
        ui.press("DeleteBut");
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 3);
        // Answering No keeps the selection, so the next press needs no new click.
        QCOMPARE(ui.form->selectedRow(), 1);
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        QVERIFY(tp->texts().contains(QStringLiteral("من فضلك أكد أمر الحذف ؟")));
        // Zaid had two payments; January is gone and the February one of 1,234.50 remains.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments WHERE DoctorId = ?"), {zaid}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat")), 1);  // a settlement linked to no payment stays
        QCOMPARE(ui.column("FG2", 3), QStringList{"1,234.50"});
        QCOMPARE(ui.form->selectedRow(), 0);
        // A period change clears the selection.
        ui.clickRow("FG2", 0);
        // The listed payment ends on 29 February and still fits the longer period, so it is the
        // change of date, not the loss of the row, that clears the selection.
        setDate("DT2To", QDate(2024, 3, 1));
        QCOMPARE(ui.form->selectedRow(), 0);
    }
};

QTEST_MAIN(TestSalaries)
#include "test_salaries.moc"
