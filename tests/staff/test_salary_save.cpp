// Paying a salary through the salaries window: the payment and its settlement row written once and
// together, the payment voucher opened with the net, the window cleared so that a second press pays
// nothing twice; and a burst of saves cut by kill -9 that leaves the ledger whole.
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>

#include "ModalCloser.h"
#include "StaffFixture.h"
#include "core/ProgramFolder.h"
#include "money/VoucherFrm.h"
#include "staff/PaymentsFrm.h"
#include "staff/SalaryStore.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// init() sets the platform's clock to this leap day, and the window takes it as the period end
// where a test leaves DT2To alone; hence 2024-02-29 and 20240229 in the saved rows.
const QDate kToday(2024, 2, 29);
// The voucher shows this name whether or not Masrofat has a row for it. With a row, the session's
// party id is that row's id; without one it is 0.
const QString kWages = QStringLiteral("راتب الموظفين");

// What the voucher showed when it opened.
struct ShownVoucher {
    // Starts at -1, as partyId does, so that a voucher nobody inspected cannot pass for a real
    // one: the tests expect kind 3, and party id 0 is a result of its own.
    int kind = -1;
    QString name, amount, detail;
    qint64 partyId = -1;
    // Filled by save(true) and otherwise empty: the messages raised by the voucher's own save,
    // without those of the salaries window.
    QStringList saveMessages;
};

// The child of the kill test: saves salaries one after the other, saying each one, until killed.
int burst(const QString& path, const QString& key) {
    std::unique_ptr<Database> database = Database::open(path, key);
    QTextStream out(stdout);
    // There is no way out of this loop, so burst() never returns; the parent ends it with SIGKILL.
    for (int i = 0;; ++i) {
        SalaryPayment p;
        // Staff 1, 2 and 3 in turn. For i = 4 the row is staff 2, amount 1004, incentives 0.4 and
        // deductions 12.5, so the sums differ from row to row and a lost or doubled row shows in
        // the totals.
        p.staffId = 1 + i % 3;
        p.from = QDate(2024, 1, 1);
        p.to = QDate(2024, 1, 31);
        p.amount = Currency::fromDouble(1000 + i);
        p.tribute = Currency::fromDouble(0.1 * (i % 7));
        p.rebate = Currency::fromDouble(12.5 * (i % 3));
        // Mind the order of the arguments: deductions (rebate) come before incentives (tribute).
        p.net = salaryNet(p.amount, p.rebate, p.tribute);
        savePayment(*database, p);
        // Printed after savePayment() has returned, and flushed by Qt::endl. The parent's check
        // that the file holds at least as many payments as it read lines rests on both: a line
        // printed earlier, or left in a buffer, would break the count.
        out << "saved " << i << Qt::endl;
    }
}

}  // namespace

// init() gives each test its own folder, database and platform, and a member with open ledger
// rows. The window tests then call open(), chooseEmployee() and save(), and read the result
// straight from Payments and ElMasrofat, not just from the window. In ElMasrofat a row with done =
// 0 is an incentive or deduction of a member, and a row with done = 1 is the settlement written
// with one payment.
class TestSalarySave : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: set by init() and not to be used once cleanup() has reset its owner.
    TestPlatform* tp = nullptr;
    StaffDriver<PaymentsFrm> ui;
    qint64 omar = 0;

    void open() {
        // Set before the window is shown, so that it opens for the administrator's id. The clear()
        // comes last, so that messages from the opening do not count as messages of the step under
        // test.
        session().CurrentStaffId = 1;
        ui.showAsWindow();
        tp->clear();
    }
    // Looks the member up by the id stored with the entry, not by his name. Entry 0 stands for
    // nobody chosen, which is where the box returns after a save.
    void chooseEmployee(qint64 id) { ui.choose("Doctortxt", ui.w<QComboBox>("Doctortxt")->findData(id)); }
    // Has no WHERE, so it is meant for tests with a single payment. The column name goes into the
    // SQL as text and must be a literal from the test.
    QVariant paid(const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Payments").arg(QLatin1String(column)));
    }
    // The same for the settlement: done = 1 leaves out the ledger rows that init() adds with
    // addLedger().
    QVariant settled(const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM ElMasrofat WHERE done = 1").arg(QLatin1String(column)));
    }
    // Saves and reads the voucher that opens, if one does; `pressSave` presses its own save first.
    std::optional<ShownVoucher> save(bool pressSave = false) {
        // Must exist, with its callback set, before SaveBut is pressed, because the voucher opens
        // from inside that press. The callback copies what it needs while the voucher is still
        // there.
        ModalCloser<PayFrm> closer;
        ShownVoucher shown;
        closer.inspect = [&](PayFrm& v) {
            shown.kind = v.Custkindtxt->currentIndex();
            shown.name = v.CustNametxt->currentText();
            shown.amount = v.Amounttxt->text();
            shown.detail = v.Detailtxt->toPlainText();
            // Read while the voucher is open, together with the boxes, since it is session state
            // and not a part of the voucher.
            shown.partyId = session().SelectedPartyId;
            if (pressSave) {
                // Messages already collected belong to the salaries window; those from this index
                // on come from the voucher's save.
                const qsizetype before = tp->messages.size();
                v.SaveBut_Click();
                for (qsizetype i = before; i < tp->messages.size(); ++i) shown.saveMessages << tp->messages[i].text;
            }
        };
        ui.press("SaveBut");
        // No voucher is told apart from a voucher with empty boxes. This is the result for a
        // refusal, an answer of No, a failed save and a net of 0.
        if (closer.shown == 0) return std::nullopt;
        return shown;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // Set before any window opens, since the window takes its dates from this clock.
        tp->clock = QDateTime(kToday, QTime(9, 0));
        session().CurrentStaffId = 1;
        omar = addMember({QStringLiteral("Omar"), QStringLiteral("Saleh"), QString(), 1500});
        // The last two arguments are incentive and deduction. The three rows leave 100 + 50 = 150
        // and 200 open. All are dated before the period start of 2024-02-01 that some tests set,
        // and they still count: what is open does not depend on DT2From.
        addLedger(omar, QDate(2023, 12, 1), 100, 0);
        addLedger(omar, QDate(2024, 1, 5), 50, 0);
        addLedger(omar, QDate(2024, 1, 9), 0, 200);
    }
    void cleanup() {
        // The reverse of init(): the window goes first, while the platform and the database it
        // works with still exist.
        ui.close();
        platform.reset();
        folder.reset();
    }

    void savesOnceAndOpensTheVoucher() {
        // Another item first, so that the wages item does not have the first id and a voucher that
        // simply took the first item would fail the partyId check.
        db().exec(QStringLiteral("INSERT INTO Masrofat (Name) VALUES ('Rent')"));
        db().exec(QStringLiteral("INSERT INTO Masrofat (Name) VALUES (?)"), {kWages});
        // Read straight after the insert, before another insert can change it.
        const qint64 wages = db().lastInsertId();
        open();
        ui.w<QDateEdit>("DT2From")->setDate(QDate(2024, 2, 1));
        chooseEmployee(omar);
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("150"));
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("200"));
        const std::optional<ShownVoucher> v = save();
        QVERIFY(v);
        QCOMPARE(v->kind, 3);
        QCOMPARE(v->name, kWages);
        QCOMPARE(v->partyId, wages);
        // 1500 + 150 - 200 = 1450. The voucher shows it grouped with two decimals, while Safi
        // holds the bare number.
        QCOMPARE(v->amount, QStringLiteral("1,450.00"));
        QCOMPARE(v->detail, QStringLiteral("راتب Omar Saleh"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 1);
        QCOMPARE(paid("DoctorId").toLongLong(), omar);
        QCOMPARE(paid("Amount").toDouble(), 1500.0);
        QCOMPARE(paid("Tribute").toDouble(), 150.0);
        QCOMPARE(paid("Rebate").toDouble(), 200.0);
        QCOMPARE(paid("Safi").toDouble(), 1450.0);
        QCOMPARE(paid("DateFrom").toString(), QStringLiteral("2024-02-01"));
        // The day as one integer, year * 10000 + month * 100 + day: 2024 * 10000 + 2 * 100 + 29 =
        // 20240229. It sorts and compares like the date.
        QCOMPARE(paid("DateToNo").toLongLong(), 20240229);
        QCOMPARE(settled("MId").toLongLong(), omar);
        QCOMPARE(settled("ETribute").toDouble(), 150.0);
        QCOMPARE(settled("ERebate").toDouble(), 200.0);
        QCOMPARE(settled("DT_Purchase").toString(), QStringLiteral("2024-02-29"));
        QCOMPARE(settled("DT_Purchaseno").toLongLong(), 20240229);
        QCOMPARE(settled("Description").toString(), QStringLiteral("سداد"));
        // The settled sums stand in ETribute and ERebate. Tribute is the column of the ledger
        // rows, and a value here would be taken for a new incentive.
        QVERIFY(settled("Tribute").isNull());
        // Saved means saved: nobody chosen, boxes at "0" and locked, the period's payments listed.
        QCOMPARE(ui.w<QComboBox>("Doctortxt")->currentIndex(), 0);
        for (const char* b : {"Amounttxt", "Tributetxt", "Rebatetxt"}) QCOMPARE(ui.text(b), QStringLiteral("0"));
        QVERIFY(ui.w<QLineEdit>("Tributetxt")->isReadOnly() && ui.w<QLineEdit>("Rebatetxt")->isReadOnly());
        QCOMPARE(ui.w<QDateEdit>("DT2From")->date(), QDate(2024, 2, 1));
        QCOMPARE(ui.column("FG2", 0), QStringList{"Omar Saleh"});
        tp->clear();
        QVERIFY(!save());
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك اختر الموظف من القائمة")});
        QCOMPARE(ui.form->focusWidget(), ui.w<QWidget>("Doctortxt"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 1);
        // The ledger owes him nothing more.
        chooseEmployee(omar);
        // The ledger rows themselves stay as they were with done = 0; what is open is their sum
        // less the settlements, here 150 - 150 and 200 - 200.
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("0"));
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("0"));
        QVERIFY(ui.w<QLineEdit>("Tributetxt")->isReadOnly());
        QCOMPARE(ui.column("FG2", 5), QStringList{"200.00"});
    }

    void netAndVoucher_data() {
        QTest::addColumn<QString>("deductions");
        QTest::addColumn<QString>("incentives");
        QTest::addColumn<double>("safi");
        QTest::addColumn<QString>("voucherAmount");  // empty: no voucher
        // With the salary of 1000 used here, net = 1000 - deductions + incentives. 1000 - 1000 + 0
        // = 0 saves the payment but opens no voucher, while 1000 - 1150 = -150 does open one: the
        // case turns on zero, not on the sign.
        QTest::newRow("net 0 opens none") << "1000" << "0" << 0.0 << "";
        QTest::newRow("negative net") << "1150" << "0" << -150.0 << "-150.00";
        // 1000 - 150 + 20.5 = 870.5: what is typed counts, not the larger sums that are open.
        QTest::newRow("amounts typed in part") << "150" << "20.5" << 870.5 << "870.50";
        QTest::newRow("empty box stores 0") << "" << "" << 1000.0 << "1,000.00";
    }
    void netAndVoucher() {
        QFETCH(QString, deductions);
        QFETCH(QString, incentives);
        QFETCH(double, safi);
        QFETCH(QString, voucherAmount);
        db().exec(QStringLiteral("UPDATE Staff SET FixSalary = 1000 WHERE id = ?"), {omar});
        // Raises the open deductions to 200 + 5000 = 5200, above the 1150 that the largest case
        // types.
        addLedger(omar, kToday, 0, 5000);
        open();
        chooseEmployee(omar);
        ui.type("Rebatetxt", deductions);
        ui.type("Tributetxt", incentives);
        const std::optional<ShownVoucher> v = save();
        QCOMPARE(bool(v), !voucherAmount.isEmpty());
        if (v) QCOMPARE(v->amount, voucherAmount);
        QCOMPARE(paid("Safi").toDouble(), safi);
        QCOMPARE(paid("Amount").toDouble(), 1000.0);
        QCOMPARE(settled("ERebate").toDouble(), deductions.toDouble());
        QCOMPARE(settled("ETribute").toDouble(), incentives.toDouble());
    }

    void refusals_data() {
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("message");
        QTest::newRow("salary 0") << "0" << "يجب أن يكون الراتب > 0";
        QTest::newRow("empty salary") << "" << "يجب أن يكون الراتب > 0";
        QTest::newRow("beyond the range") << "99999999999999999999" << AmountOutOfRangeMessage();
    }
    void refusals() {
        QFETCH(QString, salary);
        QFETCH(QString, message);
        open();
        chooseEmployee(omar);
        ui.type("Amounttxt", salary);
        tp->clear();
        QVERIFY(!save());
        QCOMPARE(tp->texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), ui.w<QWidget>("Amounttxt"));
        // Both tables are checked, since a refusal has to come before either insert.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1")), 0);
    }

    void withoutTheWagesItemTheVoucherAsksForAName() {
        open();
        chooseEmployee(omar);
        // No wages item was inserted here, so the voucher opens with the name but no party behind
        // it, and its own save, pressed by true, has to refuse.
        const std::optional<ShownVoucher> v = save(true);
        QVERIFY(v);
        QCOMPARE(v->name, kWages);
        QCOMPARE(v->partyId, 0);
        QVERIFY2(v->saveMessages.contains(QStringLiteral("من فضلك قم باختيار الاسم")), qPrintable(v->saveMessages.join(u'|')));
        // The payment stands although the voucher was closed unsaved.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Pays")), 0);
    }

    // Deleting a payment deletes the settlement written with it: what it settled is open again
    // for the next payment, and the message says its voucher still stands.
    void deletingAPaymentReopensWhatItSettled() {
        // Another member's payment and settlement of the same period stay untouched.
        const qint64 zaid = addMember({QStringLiteral("Zaid"), QStringLiteral("Amer"), QString(), 900});
        addLedger(zaid, QDate(2024, 1, 2), 30, 0);
        open();
        ui.w<QDateEdit>("DT2From")->setDate(QDate(2024, 2, 1));
        chooseEmployee(omar);
        QVERIFY(save());
        chooseEmployee(zaid);
        QVERIFY(save());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1")), 2);
        // Each settlement carries the id of its payment. The deletion below depends on this link,
        // as Zaid's settlement has the same period end as Omar's.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1 AND PaymentId IS NULL")), 0);

        // Chosen again because the save cleared the window; this lists his payment as row 0 of
        // FG2, ready for the click.
        chooseEmployee(omar);
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("0"));
        ui.clickRow("FG2", 0);
        tp->clear();
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts().size(), 2);
        QCOMPARE(tp->texts().first(), QStringLiteral("من فضلك أكد أمر الحذف ؟"));
        QVERIFY2(tp->texts().last().contains(QStringLiteral("سند الصرف")), qPrintable(tp->texts().last()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments WHERE DoctorId = ?"), {omar}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1 AND MId = ?"), {omar}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1 AND MId = ?"), {zaid}), 1);
        // The deletion touches the payment and its settlement, not the ledger. With the settlement
        // gone the three rows are open again, which brings back 150 and 200.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 0 AND MId = ?"), {omar}), 3);
        chooseEmployee(omar);
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("150"));
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("200"));
    }

    // A second payment of a member for a period that shares a day with one he was paid for asks
    // first; No saves nothing and keeps what was typed.
    void aSecondPaymentForThePeriodAsks_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::newRow("same period, No") << QDate(2024, 2, 1) << kToday << true << false;
        QTest::newRow("same period, Yes") << QDate(2024, 2, 1) << kToday << true << true;
        // Both ends of a period count as days in it. The first payment covers February 1 to 29, so
        // January 1 to February 1 shares one day and asks, while an end on January 31 shares none.
        QTest::newRow("last day shared") << QDate(2024, 1, 1) << QDate(2024, 2, 1) << true << false;
        QTest::newRow("the month before") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << false << false;
    }
    void aSecondPaymentForThePeriodAsks() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        open();
        ui.w<QDateEdit>("DT2From")->setDate(QDate(2024, 2, 1));
        chooseEmployee(omar);
        QVERIFY(save());
        ui.w<QDateEdit>("DT2From")->setDate(from);
        ui.w<QDateEdit>("DT2To")->setDate(to);
        chooseEmployee(omar);
        // The first payment settled the ledger, so the net is this 700. It is not 0, so each
        // payment that is saved also opens a voucher, and voucherOpened can stand for saved.
        ui.type("Amounttxt", QStringLiteral("700"));
        tp->clear();
        // Queued in the row that expects no question too; there it is simply not used.
        tp->answers = {yes ? MsgAnswer::Yes : MsgAnswer::No};
        const bool voucherOpened = bool(save());
        QCOMPARE(!tp->messages.isEmpty() && tp->messages.first().buttons == MsgButtons::YesNo, asked);
        const bool saved = !asked || yes;
        QCOMPARE(voucherOpened, saved);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), saved ? 2 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1")), saved ? 2 : 1);
        if (!saved) QCOMPARE(ui.text("Amounttxt"), QStringLiteral("700"));
    }

    // An older file's settlements get the link to their payment from the upgrade step: the k-th
    // settlement of a member, period end and amounts belongs to his k-th such payment.
    void theUpgradeLinksOlderSettlements() {
        QFile step(qEnvironmentVariable("TIRVEX_SOURCE_DIR") + QStringLiteral("/db/upgrades/0004.sql"));
        QVERIFY2(step.open(QIODevice::ReadOnly), qPrintable(step.fileName()));
        // Rebuilds the table without PaymentId, as before the step. Dropping a table in SQLite
        // drops its indexes too, so they are made again. Settlements 1 and 2 are twins, as are
        // payments 1 and 2; row 4 is a ledger row and row 5 has no payment. Settlement 6 belongs
        // to payment 5, so a link made by equal ids would fail.
        db().execScript(QStringLiteral(
            "DROP TABLE ElMasrofat; CREATE TABLE ElMasrofat (id INTEGER PRIMARY KEY AUTOINCREMENT, MId INTEGER, "
            "DT_Purchase TEXT, DT_Purchaseno INTEGER, Tribute REAL, Rebate REAL, Description TEXT, ETribute REAL DEFAULT 0, "
            "ERebate REAL DEFAULT 0, done INTEGER DEFAULT 0); "
            "CREATE INDEX ix_ElMasrofat_MId ON ElMasrofat (MId, DT_Purchaseno, Tribute, ETribute, Rebate, ERebate); "
            "CREATE INDEX ix_ElMasrofat_DT_Purchaseno ON ElMasrofat (DT_Purchaseno); "
            "INSERT INTO Payments (id, DoctorId, DateToNo, Tribute, Rebate) VALUES (1, 7, 20240131, 10, 20), "
            "(2, 7, 20240131, 10, 20), (3, 8, 20240131, 0, 0), (5, 7, 20240229, 5, 0); "
            "INSERT INTO ElMasrofat (id, MId, DT_Purchaseno, Tribute, ETribute, ERebate, Description, done) VALUES "
            "(1, 7, 20240131, NULL, 10, 20, 'سداد', 1), (2, 7, 20240131, NULL, 10, 20, 'سداد', 1), "
            "(3, 8, 20240131, NULL, 0, 0, 'سداد', 1), (4, 7, 20240131, 10, 0, 0, 'حافز', 0), "
            "(5, 9, 20240131, NULL, 1, 1, 'سداد', 1), (6, 7, 20240229, NULL, 5, 0, 'سداد', 1);"));
        db().execScript(QString::fromUtf8(step.readAll()));
        QStringList links;
        Query q = db().query(QStringLiteral("SELECT id, PaymentId FROM ElMasrofat ORDER BY id"));
        while (q.next()) links << q.value(0).toString() + u':' + q.value(1).toString();
        // A missing link is NULL and reads as an empty string, hence "4:" and "5:".
        QCOMPARE(links, (QStringList{"1:1", "2:2", "3:3", "4:", "5:", "6:5"}));
        // Takes settlement 2 by its link and leaves its twin, row 1, though member, day and
        // amounts are the same: 6 - 1 = 5 rows remain.
        deletePayment(db(), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE id = 2")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat")), 5);
    }

    void aFailureBetweenTheInsertsLeavesNeither() {
        // In SQLite ABORT undoes just the failing statement and leaves the transaction open. A
        // payment inserted before it would stay unless the save rolls the whole transaction back,
        // which is what the counts below check.
        db().execScript(QStringLiteral("CREATE TRIGGER fail_settlement BEFORE INSERT ON ElMasrofat WHEN NEW.done = 1 "
                                       "BEGIN SELECT RAISE(ABORT, 'settlement refused'); END"));
        open();
        chooseEmployee(omar);
        tp->clear();
        QVERIFY(!save());
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(tp->last().text, kDatabaseRefusedText);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Payments")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1")), 0);
        // What was typed stays for another try.
        QCOMPARE(ui.text("Tributetxt"), QStringLiteral("150"));
    }

    void killedBurstsLeaveTheLedgerWhole() {
        const QString path = databasePath();
        const QString key = folder->key();
        // The test lets go of its own connection, so that the child works on the file alone. Path
        // and key are read before this.
        session().DbConnection.reset();
        // The rounds share one file, so each also checks what the earlier ones left, and the child
        // has to open a file whose last writer was killed.
        for (int round = 0; round < 4; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The child is this same program; main() sends it to burst() when it sees the flag.
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--burst"), path, key});
            QVERIFY(child.waitForStarted());
            // Killed after a random number of reported saves, mid-way through the next ones.
            const int saves = 1 + QRandomGenerator::global()->bounded(40);
            int seen = 0;
            // Waits up to 20 seconds for output and gives up if none comes. Only whole lines are
            // counted; a partial one waits for the next round. The inner loop empties the buffer,
            // so seen can end above saves.
            while (seen < saves && child.waitForReadyRead(20000))
                while (child.canReadLine()) seen += child.readLine().startsWith("saved") ? 1 : 0;
            QVERIFY2(seen >= saves, "the child stopped saving");
            ::kill(pid_t(child.processId()), SIGKILL);
            // The child must be gone before the file is opened again, or it could still be writing
            // during the checks.
            QVERIFY(child.waitForFinished());
            std::unique_ptr<Database> after = Database::open(path, key);
            QCOMPARE(after->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const qint64 payments = after->scalar(QStringLiteral("SELECT COUNT(*) FROM Payments")).toLongLong();
            // More is allowed: saves can finish between the last line read and the kill, and
            // earlier rounds left theirs. Fewer would mean that a reported save was lost.
            QVERIFY(payments >= seen);
            QCOMPARE(after->scalar(QStringLiteral("SELECT COUNT(*) FROM ElMasrofat WHERE done = 1")).toLongLong(), payments);
            // Compares sums of whole ten-thousandths: 0.3 becomes 3000 and 12.5 becomes 125000.
            // Adding the REAL values directly could give totals that differ in the last digits
            // although the rows agree.
            const auto units = [&](const char* sql) {
                return after->scalar(QLatin1String(sql)).toLongLong();
            };
            QCOMPARE(units("SELECT SUM(CAST(ROUND(Tribute * 10000) AS INTEGER)) FROM Payments"),
                     units("SELECT SUM(CAST(ROUND(ETribute * 10000) AS INTEGER)) FROM ElMasrofat WHERE done = 1"));
            QCOMPARE(units("SELECT SUM(CAST(ROUND(Rebate * 10000) AS INTEGER)) FROM Payments"),
                     units("SELECT SUM(CAST(ROUND(ERebate * 10000) AS INTEGER)) FROM ElMasrofat WHERE done = 1"));
        }
        // Gives the session a connection again, for the cleanup that follows.
        session().DbConnection = Database::open(path, key);
    }
};

// Written out instead of QTEST_MAIN because the program is also its own child. The flag is looked
// at before QApplication exists, so the child runs without a GUI and never reaches the test
// runner.
int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--burst") {
        QCoreApplication app(argc, argv);
        return burst(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestSalarySave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_salary_save.moc"
