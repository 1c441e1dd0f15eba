// The purchase transfer file worked through the purchase form: a stored purchase written in one
// shop and read into another's form as a new purchase, the cheque boxes, refusals and hostile
// files; then the labels of the received goods and the buying-price window over the lines.
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "ModalCloser.h"
#include "PurchaseFixture.h"
#include "Tools.h"
#include "catalogue/UpdateBPriceFrm.h"
#include "core/Amount.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "documents/TransferFile.h"
#include "documents/TypedSerial.h"
#include "documents/WorkingSerials.h"
#include "mainwindow/Commands.h"
#include "money/VoucherFrm.h"
#include "purchases/PurchaseTransfer.h"
#include "purchases/ReceivedLabels.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Drives the purchase form against keyed database files and compares what the form shows with what
// the tables hold. insertPurchase fills the open shop's own tables and writePurchaseFile builds a
// transfer file, so export and import can each be tried without the other. openShop starts a new
// shop and opens the form on it; the import and export buttons then take their path from the queue
// in tp, so a path has to be queued before the click. tp also records messages and dialogs, which
// is why cases clear it just before the step they count.
const QString kSupplier = QStringLiteral("Gulf Supplies");
const QString kLaptop = QStringLiteral("Laptop X1");
const QString kMouse = QStringLiteral("Mouse M2");
const QString kCable = QStringLiteral("Cable C3");

// The table name is pasted into the SQL because a name cannot be bound as a parameter, so pass
// fixed table names only.
qint64 count(const QString& table) { return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong(); }
QString textOf(const QString& sql) { return db().scalar(sql).toString(); }

// One line for insertPurchase. Nothing checks the serials against the amount: give one entry per
// unit, an empty text for a unit without a serial, or none at all where serials do not matter, as
// the label cases do.
struct StoredLine {
    qint64 product;
    // Brace lists fill these in order, so {a, 2, 100, 10, 200} is 2 units at 100 with an expense
    // share of 10 and a line total of 200; the share is not part of that total.
    double amount, price, cost, total;
    QStringList serials;
};

// A purchase as the purchase save stores it, written straight into the tables.
qint64 insertPurchase(qint64 supplier, const std::vector<StoredLine>& lines, double total, const QString& vat) {
    // The shop's own table keeps the VAT as text in CheckNo and the credit days, here 30, in
    // CheckDueNo. The total is stored as passed and not summed from the lines, so the caller must
    // give lines plus VAT. The purchase number is fixed, which suits one purchase per shop.
    db().exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, "
                             "Payed, Date_of_Payed, PayKind, CheckNo, Bank, CheckDue, CheckDueNo, TotalSum, Employee_ID) "
                             "VALUES ('0000001', ?, 0, '2026-10-01', 20261001, 0, '2026-10-01', 0, ?, '', '2026-10-01', "
                             "30, ?, ?)"),
              {supplier, vat, total, session().CurrentStaffId});
    // Read before the next insert, which would replace the last id with that of the PInvNo row.
    const qint64 id = db().lastInsertId();
    db().exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, '0000001')"), {id});
    // Counts from 1 and advances for lines without serials too, because cmp_index ties a serial
    // row to its line by this position.
    int index = 0;
    for (const StoredLine& l : lines) {
        ++index;
        // These statements write purchase rows only and leave Available in Products alone, so a
        // case that checks stock has to save through the form.
        db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, l.product, l.amount, l.price, l.cost, l.total});
        for (const QString& s : l.serials)
            db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, cmp_index, product_id, serial, BranchID, "
                                     "PicStatus) VALUES (?, ?, ?, ?, 0, 0)"),
                      {id, index, l.product, s});
    }
    return id;
}

// A purchase file as another shop's export leaves it, written from the template; `change` is SQL
// run on it afterwards.
QString writePurchaseFile(const QString& path, const QString& change = QString()) {
    // The handle is local and ends with the function, before a caller passes the path to the form
    // or reads the bytes.
    auto file = Database::create(path, TransferFileKey());
    file->execScript(installedSql(QStringLiteral("transfer-template.sql")));
    // Supplier and product go in by name, since ids differ from shop to shop. The paid date is one
    // day after the purchase date, so a check on the form can tell which of the two it received.
    // The total is 3 x 20 = 60.
    file->exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company, Date_of_Purchase, Payed, Date_of_Payed, PayKind, "
                              "CheckNo, Bank, CheckDue, TotalSum) VALUES ('0000005', ?, '2026-10-01', 0, '2026-10-02', "
                              "0, '', '', '2026-10-01', 60)"),
               {kSupplier});
    file->exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Product, Amount, Price, Cost, TotalSum) VALUES "
                              "(1, ?, 3, 20, 0, 60)"),
               {kMouse});
    // Runs last, so it can alter the rows above or add to them, and it may hold several
    // statements.
    if (!change.isEmpty()) file->execScript(change);
    return path;
}

const QColor kWhite(255, 255, 255);
const QColor kCream(255, 238, 192);

}  // namespace

// Qt Test calls init and cleanup around each data row, so a row starts with a new platform and no
// shop; the case opens the shop it needs.
class TestPurchaseTransfer : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: valid from init until cleanup resets the platform, and fetched anew
    // for the next row.
    TestPlatform* tp = nullptr;
    std::unique_ptr<ModalCloser<VoucherFrm>> vouchers;
    // Lasts for the whole run, not for one case, so a file left by one row is still there for the
    // next. Cases therefore remove their files or use a name of their own.
    QTemporaryDir out;
    PurchaseDriver ui;
    // Ids in the shop openShop made last. The sending shop in travelsToAnotherShop keeps its ids
    // in locals, so the two sets cannot be mixed up.
    qint64 admin = 0, laptop = 0, mouse = 0, cable = 0;

    // A shop with the three products (ids moved on by a first product, so they differ from the
    // sending shop's) and an administrator working the purchase form.
    void openShop(bool withSupplier) {
        ui.close();
        // Needed before the assignment below: make_unique would otherwise build the new folder
        // first, and the old folder's destructor would run after the new shop was set up.
        folder.reset();
        folder = std::make_unique<TestFolder>();
        session().resetValues();
        admin = addStaff(QStringLiteral("boss"), QString(), true);
        setRights(admin, grantAllBut({}));
        session().CurrentStaffId = admin;
        const qint64 group = addGroup(QStringLiteral("Parts"));
        // Takes the first id, which the laptop has in the sending shop. An import that copied ids
        // instead of matching names would show Spare in place of the laptop and the laptop in
        // place of the mouse.
        addItem({QStringLiteral("Spare"), group, QStringLiteral("9999")});
        // The number after the barcode is the opening stock: 1 laptop, 5 mice, 0 cables. The stock
        // checks build on it, for example 1 + 2 received laptops = 3.
        laptop = addItem({kLaptop, group, QStringLiteral("1001"), 1, 1500, 1500});
        mouse = addItem({kMouse, group, QStringLiteral("1002"), 5, 20, 40});
        cable = addItem({kCable, group, QStringLiteral("1003"), 0, 5, 9});
        // Without this the Company table is empty, so a count of 0 after an import proves that no
        // supplier was added.
        if (withSupplier) addSupplier(kSupplier);
        ui.open();
    }
    // An empty path queues nothing, and the file dialog then counts as cancelled.
    void importFile(const QString& path) {
        if (!path.isEmpty()) tp->chosenPaths.push_back(path);
        ui.w<QPushButton>("ImprtDataBut")->click();
    }
    void save() { ui.press("SaveBut"); }
    // The supplier box passes with no selection (-1) as well as with its first entry (0); lines,
    // working serials and the Save button must all be back to their empty state.
    bool formIsReset() {
        return ui.lineCount() == 0 && ui.form->workingSerials().isEmpty() && !ui.w<OwnerButton>("SaveBut")->isEnabled() &&
               ui.w<QComboBox>("Companytxt")->currentIndex() <= 0;
    }

private slots:
    void init() {
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->defaultAnswer = MsgAnswer::Yes;
        vouchers = std::make_unique<ModalCloser<VoucherFrm>>();
    }
    void cleanup() {
        ui.close();
        // The labels case registers a handler that captures a local list by reference. Left in
        // place it would outlive that list, and the label button, which must start disabled there,
        // would already be enabled.
        registerNamedCommand(kLabelPrintCommand, {});
        vouchers.reset();
        folder.reset();
        // Goes last, so the form and the folder are taken down while the platform still exists.
        platform.reset();
    }

    void travelsToAnotherShop_data() {
        QTest::addColumn<bool>("supplierKnown");
        QTest::newRow("supplier found") << true;
        QTest::newRow("supplier added") << false;
    }
    // Both shops live in one process and share one session, so they follow each other: the first
    // is built and exported, then openShop replaces it and only the file carries over.
    void travelsToAnotherShop() {
        QFETCH(bool, supplierKnown);
        const QString file = out.filePath(QStringLiteral("PurchaseInv.htm"));
        // Both data rows use the same file name, so the second would otherwise find the first
        // one's export.
        QFile::remove(file);
        {
            // The sending shop: 500.00 of lines, three expense shares of 10.00, 75 of VAT.
            folder.reset();
            folder = std::make_unique<TestFolder>();
            session().resetValues();
            session().CurrentStaffId = addStaff(QStringLiteral("boss"), QString(), true);
            const qint64 group = addGroup(QStringLiteral("Computers"));
            const qint64 a = addItem({kLaptop, group}), b = addItem({kMouse, group}), c = addItem({kCable, group});
            // The total 575 is 200 + 250 + 50 of lines plus 75 of VAT; the 30 of expenses stays
            // out of it. One laptop and the cable have blank serials, to show that blank units
            // travel too.
            const qint64 id = insertPurchase(addSupplier(kSupplier),
                                             {{a, 2, 100, 10, 200, {QStringLiteral("LX-1"), QString("")}},
                                              {b, 1, 250, 10, 250, {QStringLiteral("MM-1")}},
                                              {c, 1, 50, 10, 50, {QString("")}}},
                                             575, QStringLiteral("75"));
            tp->chosenPaths.push_back(file);
            QCOMPARE(ExportPurchaseTransferFile(id, QStringLiteral("CH-9"), QDate(2026, 12, 1)), TransferOutcome::Done);
            // The cheque travels where the stored VAT and credit days are kept.
            auto f = Database::open(file, TransferFileKey());
            // In the file the cheque number takes the place of the VAT text 75, and the due date
            // as a yyyymmdd number takes the place of the 30 days. The supplier is written as a
            // name.
            QCOMPARE(f->scalar(QStringLiteral("SELECT CheckNo || '|' || CheckDueNo || '|' || Company FROM Comp_in")).toString(),
                     QStringLiteral("CH-9|20261201|") + kSupplier);
        }
        openShop(supplierKnown);
        const qint64 suppliersBefore = count(QStringLiteral("Company"));
        // Drops what the export reported, since the import is expected to give no message at all.
        tp->clear();
        importFile(file);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'\n')));
        QCOMPARE(count(QStringLiteral("Company")), suppliersBefore + (supplierKnown ? 0 : 1));
        QCOMPARE(ui.text("Companytxt"), kSupplier);
        QCOMPARE(ui.form->supplierId(),
                 db().scalar(QStringLiteral("SELECT id FROM Company WHERE Name = ?"), {kSupplier}).toLongLong());

        QCOMPARE(ui.lineCount(), 3);
        const qint64 ids[] = {laptop, mouse, cable};
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(ui.cell(r, PurchaseCol::No), QString::number(r));
            QCOMPARE(ui.cell(r, PurchaseCol::Id), QString::number(ids[r - 1]));
            // The Serial cell holds the line's number, the same number rowsOfLine takes below to
            // find the units of that line.
            QCOMPARE(ui.cell(r, PurchaseCol::Serial), QString::number(r));
            QCOMPARE(ui.cell(r, PurchaseCol::Cost), QStringLiteral("10.00"));
            QCOMPARE(ui.colour(r), r == 2 ? kCream : kWhite);
        }
        // Five neighbouring cells: quantity, price, expense share, line total and unit cost. The
        // unit cost is (200 + 10) / 2 = 105.00.
        QCOMPARE(ui.line(1).mid(PurchaseCol::Quantity, 5),
                 (QStringList{"2", "100.00", "10.00", "200.00", "105.00"}));
        QCOMPARE(ui.w<QLineEdit>("Costtxt")->text(), QStringLiteral("30.00"));
        QCOMPARE(ui.text("TotalCopylbl"), QStringLiteral("500.00"));
        // The file's CheckNo holds CH-9, so the VAT cannot come from there; 75 is what remains of
        // the total 575.00 after the lines' 500.00.
        QCOMPARE(ui.w<QLineEdit>("Remtxt")->text(), QStringLiteral("75"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("575.00"));
        QStringList units;
        for (int r = 1; r <= 3; ++r)
            for (const WorkingSerialRow& row : ui.form->workingSerials().rowsOfLine(r)) units << row.serialText();
        QCOMPARE(units, (QStringList{"LX-1", "", "MM-1", ""}));
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.w<QPushButton>("ExprtDataBut")->isEnabled());
        QVERIFY(ui.w<OwnerButton>("UpdatePriceBut")->isVisibleTo(ui.form));
        // Not stored yet: nothing to print or delete.
        QVERIFY(!ui.w<OwnerButton>("PrintBut")->isVisibleTo(ui.form));
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());

        save();
        QCOMPARE(count(QStringLiteral("Comp_in")), 1);
        // The saved row has the VAT in CheckNo again, although the file carried CH-9 in that
        // column.
        QCOMPARE(textOf(QStringLiteral("SELECT CheckNo FROM Comp_in")), QStringLiteral("75"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT TotalSum FROM Comp_in")).toDouble(), 575.0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {laptop}).toDouble(), 3.0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {mouse}).toDouble(), 6.0);
        // group_concat skips NULL, so the empty places between the commas prove that blank units
        // are stored as rows with an empty text: four units give three commas. The inner ORDER BY
        // fixes the order of the units.
        QCOMPARE(textOf(QStringLiteral("SELECT group_concat(serial, ',') FROM (SELECT serial FROM Serial_Table ORDER BY id)")),
                 QStringLiteral("LX-1,,MM-1,"));
        QVERIFY(ui.w<QPushButton>("ExprtDataBut")->isEnabled());
    }

    // The cheque boxes follow the file's paid tick and payment term; a settled credit purchase,
    // saved and sent on, carries its cheque in the file, never the VAT or the days.
    void chequeBoxes_data() {
        QTest::addColumn<int>("payed");
        QTest::addColumn<int>("payKind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("bank");
        // Whether the due date comes from the file. All three files carry the same cheque, but
        // only a purchase that is both paid and on credit may show it; the others keep empty boxes
        // and today's date.
        QTest::addColumn<bool>("fileDue");
        QTest::newRow("settled credit") << 1 << 1 << "778899" << "Riyad Bank" << true;
        QTest::newRow("settled cash") << 1 << 0 << "" << "" << false;
        QTest::newRow("unsettled") << 0 << 1 << "" << "" << false;
    }
    void chequeBoxes() {
        QFETCH(int, payed);
        QFETCH(int, payKind);
        QFETCH(QString, number);
        QFETCH(QString, bank);
        QFETCH(bool, fileDue);
        openShop(true);
        const QDate today = Platform::instance().today();
        // A purchase on the form before, its cheque boxes filled: the import starts afresh.
        ui.w<QLineEdit>("Numbertxt")->setText(QStringLiteral("OLD"));
        const QString file = writePurchaseFile(
            out.filePath(QStringLiteral("cheque.htm")),
            QStringLiteral("UPDATE Comp_in SET Payed = %1, PayKind = %2, CheckNo = '778899', Bank = 'Riyad Bank', "
                           "CheckDue = '2024-04-01';")
                .arg(payed)
                .arg(payKind));
        importFile(file);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'\n')));
        QCOMPARE(ui.w<QCheckBox>("PayedChk")->isChecked(), payed == 1);
        QCOMPARE(ui.w<QComboBox>("Paymenttxt")->currentIndex(), payKind);
        QCOMPARE(ui.w<QLineEdit>("Numbertxt")->text(), number);
        QCOMPARE(ui.w<QLineEdit>("Banktxt")->text(), bank);
        QCOMPARE(ui.w<QDateEdit>("DTCheck")->date(), fileDue ? QDate(2024, 4, 1) : today);
        QCOMPARE(ui.w<QDateEdit>("DTPayed")->date(), QDate(2026, 10, 2));
        QFile::remove(file);
        // Only the settled credit row has a cheque to send on, so the other rows end here.
        if (!fileDue) return;

        save();
        QCOMPARE(count(QStringLiteral("Comp_in")), 1);
        const QString sent = out.filePath(QStringLiteral("again.htm"));
        tp->chosenPaths.push_back(sent);
        ui.w<QPushButton>("ExprtDataBut")->click();
        QCOMPARE(tp->last().text, kTransferExportDoneText);
        // The sent file is read with the sqlcipher tool, independently of the program's own
        // database code. The key and the page size must come before the SELECT, as SQLCipher needs
        // both for its first read.
        const QByteArray script = "PRAGMA key = \"" + TransferFileKey().toUtf8() +
                                  "\";\nPRAGMA cipher_page_size = 4096;\n"
                                  "SELECT CheckNo || '|' || CheckDueNo || '|' || Bank || '|' || TotalSum FROM Comp_in;\n";
        const ToolRun run = runTool(QStringLiteral("sqlcipher"), {sent}, script);
        QVERIFY2(run.ok(), qPrintable(run.text()));
        // CheckNo holds the cheque number and CheckDueNo the due date 2024-04-01 as a number, not
        // the VAT and the days of the stored row. The total is a real number, so the tool prints
        // 60 as 60.0.
        QCOMPARE(QString::fromUtf8(run.out).trimmed(), QStringLiteral("778899|20240401|Riyad Bank|60.0"));
    }

    void onlyAdministrators_data() {
        QTest::addColumn<bool>("exporting");
        QTest::newRow("export") << true;
        QTest::newRow("import") << false;
    }
    void onlyAdministrators() {
        QFETCH(bool, exporting);
        openShop(true);
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        // The clerk gets every right but is not an administrator, so the refusal can rest on
        // nothing but the administrator flag.
        setRights(clerk, grantAllBut({}));
        // The form is closed and opened again around the change of user, so the clerk works on a
        // form opened under the clerk's own id.
        ui.close();
        session().CurrentStaffId = clerk;
        ui.open();
        if (exporting) {
            ui.typeInList("Companytxt", kSupplier);
            // Index 1 is credit. A purchase has to be stored first, because the export button is
            // disabled until then and a click would do nothing.
            ui.w<QComboBox>("Paymenttxt")->setCurrentIndex(1);
            ui.addLine(QStringLiteral("1002"), QStringLiteral("1"), QStringLiteral("20"));
            save();
            QVERIFY(ui.w<QPushButton>("ExprtDataBut")->isEnabled());
        }
        const QByteArray templateBytes = readFile(TransferTemplatePath());
        const qint64 purchases = count(QStringLiteral("Comp_in")), suppliers = count(QStringLiteral("Company"));
        // Names a supplier this shop does not have, so an import that got through would show up as
        // one more Company row.
        const QString file = writePurchaseFile(out.filePath(QStringLiteral("refused.htm")),
                                               QStringLiteral("UPDATE Comp_in SET Company = 'New One';"));
        tp->clear();
        tp->chosenPaths.push_back(file);
        ui.w<QPushButton>(exporting ? "ExprtDataBut" : "ImprtDataBut")->click();
        // The refusal must be the only message and must come before any file dialog, even though a
        // path is waiting in the queue.
        QCOMPARE(tp->texts(), QStringList{kRefusedText});
        QVERIFY(tp->dialogs.isEmpty());
        QCOMPARE(readFile(TransferTemplatePath()), templateBytes);
        QCOMPARE(count(QStringLiteral("Comp_in")), purchases);
        QCOMPARE(count(QStringLiteral("Company")), suppliers);
        // A refused export leaves the clerk's line on the form; in the import case the form was
        // empty from the start.
        QCOMPARE(ui.lineCount(), exporting ? 1 : 0);
        QFile::remove(file);
    }

    // Serials the sending shop's register stored (a line break, 101 characters) are saved here as stored;
    // a serial typed here, over an imported one or into a unit the file left without one, still obeys the
    // rule for typed serials.
    void storedSerialsSaveAsStored_data() {
        QTest::addColumn<int>("unit");      // the working row typed over; -1 none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        // Made of N while the imported long serial is made of M, so the two are no duplicates and
        // the refusal can only come from the rule for typed serials.
        const QString longOne(101, u'N');
        QTest::newRow("saved as the file holds them") << -1 << QString() << true;
        QTest::newRow("an imported serial edited by hand") << 0 << QStringLiteral("M\n9") << false;
        QTest::newRow("the same serial typed into a unit without one") << 2 << longOne << false;
        QTest::newRow("a plain serial typed beside them") << 2 << QStringLiteral("M-3") << true;
    }
    void storedSerialsSaveAsStored() {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        openShop(true);
        const QString stored = QStringLiteral("M\n1"), longStored(101, u'M');
        // char(10) puts the line break in through SQL. The long serial has a leading space in the
        // file but is expected without it, so the import trims the ends and keeps the rest as it
        // is.
        const QString file = writePurchaseFile(
            out.filePath(QStringLiteral("stored.htm")),
            QStringLiteral("INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES (1, '%1', 'M' || char(10) || '1'), "
                           "(1, '%1', ' %2'), (1, '%1', '');")
                .arg(kMouse, longStored));
        importFile(file);
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'\n')));
        WorkingSerials& units = ui.form->workingSerials();
        QCOMPARE(units.count(), 3);
        if (unit >= 0) QVERIFY(units.setSerial(units.rowsOfLine(1)[unit].id, typed));
        save();
        QFile::remove(file);
        if (!saved) {
            // Builds the expected message with the same trimming and rule the form is held to. The
            // dereference needs a text that breaks the rule, which holds for both rows marked as
            // not saved.
            const QString refusal = *SerialFault(TrimmedSerial(typed));
            QVERIFY2(tp->texts().contains(refusal), qPrintable(tp->texts().join(u'\n')));
            // A single refused serial stops the whole save: neither the purchase nor the units
            // that were in order may be stored.
            QCOMPARE(count(QStringLiteral("Comp_in")), 0);
            QCOMPARE(count(QStringLiteral("Serial_Table")), 0);
            return;
        }
        QCOMPARE(count(QStringLiteral("Comp_in")), 1);
        QStringList expected{stored, longStored, unit == 2 ? typed : QString("")};
        QStringList held;
        Query q = db().query(QStringLiteral("SELECT serial FROM Serial_Table WHERE product_id = ? ORDER BY id"));
        q.bindAll({mouse});
        while (q.next()) held << q.toText(0);
        QCOMPARE(held, expected);
        // The units came in with the stock.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {mouse}).toDouble(), 8.0);
    }

    void cancelledDialogsWriteNothing() {
        openShop(true);
        ui.typeInList("Companytxt", kSupplier);
        ui.w<QComboBox>("Paymenttxt")->setCurrentIndex(1);
        ui.addLine(QStringLiteral("1002"), QStringLiteral("1"), QStringLiteral("20"));
        save();
        const QByteArray templateBytes = readFile(TransferTemplatePath());
        tp->clear();
        // No path is queued, so the dialog is cancelled. The template must stay unchanged and no
        // Temp.htm may remain in the shop's help folder.
        ui.w<QPushButton>("ExprtDataBut")->click();
        QCOMPARE(readFile(TransferTemplatePath()), templateBytes);
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("help/Temp.htm"))));
        const qint64 suppliers = count(QStringLiteral("Company"));
        importFile(QString());
        // One dialog from the export and one from the import; neither cancellation gives a
        // message.
        QCOMPARE(tp->dialogs.size(), 2);
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(count(QStringLiteral("Company")), suppliers);
        // The import clears the form even when its dialog is cancelled, so the purchase shown
        // before is gone from it.
        QVERIFY(formIsReset());
    }

    // A line whose product this shop lacks: the message, the full reset, and the supplier is not
    // added, as nothing is written before every product is found.
    void unknownProductResetsTheForm() {
        openShop(false);
        // The mouse line ahead of the ghost line is known here, so the case also shows that a line
        // already matched does not stay on the form.
        const QString file = writePurchaseFile(
            out.filePath(QStringLiteral("ghost.htm")),
            QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Product, Amount, Price, Cost, TotalSum) VALUES "
                           "(1, 'Ghost part', 1, 5, 0, 5); INSERT INTO Serial_Temp (cmp_index, product_id, component, "
                           "serial) VALUES (1, 7, 'Mouse M2', 'MS-1');"));
        importFile(file);
        QCOMPARE(tp->texts(), QStringList{kTransferUnknownProductText});
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(count(QStringLiteral("Company")), 0);
        QVERIFY(formIsReset());
        QFile::remove(file);
    }

    void hostileFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        // Each text is both the row's name and the kind the case branches on. The last kind is
        // handled by the final else, so a new kind without a branch of its own would quietly get
        // the file with too many lines.
        for (const char* k : {"empty", "truncated", "not a database", "plain SQLite", "another key", "wrong tables",
                              "the shop's own database", "damaged value", "too many lines"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void hostileFilesAreRefused() {
        QFETCH(QString, kind);
        openShop(false);
        const QString file = out.filePath(QStringLiteral("hostile.htm"));
        QFile::remove(file);
        // A QVERIFY inside a lambda returns from the lambda only; the case itself would run on
        // after a failed open.
        const auto write = [&](const QByteArray& bytes) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const QString script = installedSql(QStringLiteral("transfer-template.sql"));
        if (kind == "empty") {
            write(QByteArray());
        } else if (kind == "truncated") {
            // The good file is built under another name, so that only its first half ever stands
            // at the path being imported.
            const QByteArray good = readFile(writePurchaseFile(out.filePath(QStringLiteral("good.htm"))));
            QFile::remove(out.filePath(QStringLiteral("good.htm")));
            write(good.left(good.size() / 2));
        } else if (kind == "not a database") {
            // 38 bytes repeated 300 times make 11,400 bytes, so the file cannot be turned away
            // merely for being short.
            write(QByteArray("<html><body>PurchaseInv</body></html>\n").repeated(300));
        } else if (kind == "plain SQLite") {
            // The right tables and a row, but no encryption; the next kind has the same content
            // under a different key.
            auto d = Database::createPlain(file);
            d->execScript(script);
            d->exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company) VALUES ('1', 'x')"));
        } else if (kind == "another key") {
            auto d = Database::create(file, QStringLiteral("x'%1'").arg(QString(64, u'7')));
            d->execScript(script);
            d->exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company) VALUES ('1', 'x')"));
        } else if (kind == "wrong tables") {
            Database::create(file, TransferFileKey())
                ->execScript(QStringLiteral("CREATE TABLE Comp_in (id INTEGER PRIMARY KEY, Name TEXT); "
                                            "INSERT INTO Comp_in (Name) VALUES ('x')"));
        } else if (kind == "the shop's own database") {
            QVERIFY(QFile::copy(databasePath(), file));
        } else if (kind == "damaged value") {
            // SQLite keeps a text that is no number even in a numeric column, so the value reaches
            // the import as text and has to be caught when it is read.
            writePurchaseFile(file, QStringLiteral("UPDATE Comp_in_data SET Amount = 'three';"));
        } else {
            // The recursive query adds 10,000 lines to the one already there, 10,001 in all.
            writePurchaseFile(file, QStringLiteral(
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                                        "INSERT INTO Comp_in_data (Comp_in_id, Product, Amount, Price, Cost, TotalSum) "
                                        "SELECT 1, 'Mouse M2', 1, 20, 0, 20 FROM n;"));
        }
        // Kept to prove that a refused file is left byte for byte as it was.
        const QByteArray bytes = readFile(file);
        ui.w<QLineEdit>("Numbertxt")->setText(QStringLiteral("OLD"));
        tp->clear();
        importFile(file);
        QCOMPARE(tp->messages.size(), 1);
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QVERIFY(!tp->last().text.isEmpty());
        QVERIFY(formIsReset());
        QVERIFY(ui.w<QLineEdit>("Numbertxt")->text().isEmpty());
        QCOMPARE(count(QStringLiteral("Company")), 0);
        QCOMPARE(readFile(file), bytes);
        QFile::remove(file);
    }

    // The labels as the label printing receives them: one job a unit, in grid order.
    void labels_data() {
        QTest::addColumn<QStringList>("lines");  // "product:quantity"; product "-" is a deleted one
        QTest::addColumn<QStringList>("jobs");   // the barcodes of the jobs, in order
        // 3 gives 3 labels, 2.5 rounds to 2 and 3.5 to 4, while 0.4 and -1 give none: nine jobs in
        // all.
        QTest::newRow("halves to even") << QStringList{"1001:3", "1002:2.5", "1003:3.5", "1001:0.4", "1002:-1"}
                                        << (QStringList() << QStringList(3, "1001") << QStringList(2, "1002")
                                                          << QStringList(4, "1003"));
        QTest::newRow("deleted product skipped") << QStringList{"-:2", "1002:1"} << QStringList{"1002"};
        QTest::newRow("grid order") << QStringList{"1001:2", "1002:1"} << QStringList{"1001", "1001", "1002"};
        // One line over the limit stops the whole print, so the single label of 1001 is not
        // printed either.
        QTest::newRow("beyond the designer") << QStringList{"1001:1", "1002:40000"} << QStringList();
    }
    void labels() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, jobs);
        openShop(true);
        // The button stays disabled until a handler for the label command is registered, which
        // happens a few lines below.
        QVERIFY(!ui.w<OwnerButton>("ownerButton12")->isEnabled());
        QCOMPARE(ui.w<OwnerButton>("ownerButton12")->toolTip(), QStringLiteral("طباعة الباركود بالأعداد"));
        QList<QVariantList> recorded;
        registerNamedCommand(kLabelPrintCommand, [&](const QVariant& a) { recorded << a.toList(); });
        QVERIFY(ui.w<OwnerButton>("ownerButton12")->isEnabled());
        db().exec(QStringLiteral("UPDATE Products SET Selling_Value = 1500"));

        // No line: nothing, and the designer's flag stays as it was.
        ui.press("ownerButton12");
        QVERIFY(recorded.isEmpty());
        QVERIFY(!session().AutoLabelPrint);

        std::vector<StoredLine> stored;
        for (const QString& l : lines) {
            const QStringList parts = l.split(u':');
            // 4242 is an id no product here has, which stands for a line whose product was
            // deleted.
            const qint64 product = parts[0] == "-" ? 4242
                                   : db().scalar(QStringLiteral("SELECT id FROM Products WHERE BarCode = ?"), {parts[0]})
                                         .toLongLong();
            stored.push_back({product, parts[1].toDouble(), 1, 0, parts[1].toDouble(), {}});
        }
        // Written straight into the tables, so fractional and negative quantities reach the form
        // without passing its entry checks.
        ui.form->openPurchase(insertPurchase(addSupplier(QStringLiteral("S")), stored, 1, QStringLiteral("0")));
        QCOMPARE(ui.lineCount(), lines.size());
        tp->clear();
        ui.press("ownerButton12");
        if (jobs.isEmpty()) {
            QVERIFY(recorded.isEmpty());
            QCOMPARE(tp->messages.size(), 1);
            QVERIFY(tp->last().text.contains(QStringLiteral("32767")));
            return;
        }
        // All labels arrive in one call as a list of jobs, not in one call per label.
        QCOMPARE(recorded.size(), 1);
        QStringList barcodes;
        for (const QVariant& job : recorded[0]) {
            const QVariantMap m = job.toMap();
            barcodes << m.value(QStringLiteral("Text1")).toString();
            QVERIFY(m.value(QStringLiteral("Text9")).toString().endsWith(QStringLiteral(" 1,500.00")));
            QCOMPARE(m.value(QStringLiteral("FontName")).toString(), QStringLiteral("Arabic Transparent"));
            QCOMPARE(m.value(QStringLiteral("FontSize")).toInt(), 10);
        }
        QCOMPARE(barcodes, jobs);
        QCOMPARE(recorded[0][0].toMap().value(QStringLiteral("Text9")).toString(),
                 textOf(QStringLiteral("SELECT Product FROM Products WHERE BarCode = '%1'").arg(jobs[0])) +
                     QStringLiteral(" 1,500.00"));
        // The flag was still off after the press without lines; only a print that hands over jobs
        // turns it on.
        QVERIFY(session().AutoLabelPrint);
        QVERIFY(tp->messages.isEmpty());
    }

    // The buying-price window lists every line in grid order, a product on two lines twice, and
    // leaves the purchase as it was.
    void buyingPriceWindowListsTheLines() {
        openShop(true);
        ui.form->openPurchase(insertPurchase(addSupplier(QStringLiteral("S")),
                                             {{mouse, 2, 18, 0, 36, {}}, {cable, 1, 4, 0, 4, {}}, {mouse, 1, 19, 0, 19, {}}},
                                             59, QStringLiteral("0")));
        const QList<QStringList> before = {ui.line(1), ui.line(2), ui.line(3)};
        QStringList listed;
        bool modal = false;
        // Has to be set up before the press: the window is modal and holds the press until it
        // closes, so the rows are read and the closing click is made from inside this callback.
        whenShown<UpdateBPriceFrm>([&](UpdateBPriceFrm* f) {
            modal = f->isModal() || f->windowModality() != Qt::NonModal;
            for (int r = 0; r < f->FG->rowCount(); ++r) listed << f->FG->item(r, 2)->text() + u'=' + f->FG->item(r, 3)->text();
            QTest::mouseClick(f->ownerButton2, Qt::LeftButton);
        });
        ui.press("UpdatePriceBut");
        QVERIFY(modal);
        // The mouse appears with 18.00 and with 19.00, each line keeping its own price instead of
        // being merged by product.
        QCOMPARE(listed, (QStringList{kMouse + "=18.00", kCable + "=4.00", kMouse + "=19.00"}));
        QCOMPARE((QList<QStringList>{ui.line(1), ui.line(2), ui.line(3)}), before);
    }
};

QTEST_MAIN(TestPurchaseTransfer)
#include "test_purchase_transfer.moc"
