// The document transfer file: a stored sale exported from one shop's database and read into another's,
// the template cleaned of older documents, the file checked with the sqlcipher shell, hostile files.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "FailingDisks.h"
#include "StaffRows.h"
#include "ModalCloser.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "database/FailureTexts.h"
#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Rights.h"
#include "controls/OwnerButton.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "documents/LineRules.h"
#include "documents/TransferFile.h"
#include "documents/TypedSerial.h"
#include "documents/VatRule.h"
#include "money/VoucherFrm.h"
#include "purchases/CompinFrm.h"
#include "sales/SaleTexts.h"
#include "sales/SaleStore.h"
#include "sales/SaleTransfer.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Drives the transfer file from both ends: one temporary shop exports a document, another shop
// with its own ids reads it, and the result is compared with the figures the first one stored. The
// helpers before the class insert rows, queue the paths the file dialogs return and build files
// straight from the template. They work on whatever shop db() and session() stand for, so a
// TestFolder must be alive and CurrentStaffId set before a document is exported or read. Tests
// with two shops end the first before they open the second.
const QString kCustomer = QStringLiteral("مؤسسة النور");
const QString kLaptop = QStringLiteral("Laptop X1");
const QString kMouse = QStringLiteral("Mouse M2");
const QString kService = QStringLiteral("Windows setup");

// The table name is pasted into the SQL, because a name cannot be bound, so pass only names
// written in the code. The default argument is evaluated at each call and so means the shop open
// at that moment; pass an opened transfer file to count in it instead.
qint64 count(const QString& table, Database& database = db()) {
    return database.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// Looked up at each call, since the id belongs to the database that is open now. Without such a
// row the result would be 0.
qint64 adminId() { return db().scalar(QStringLiteral("SELECT id FROM Staff WHERE UserName = ?"), {kAdminUser}).toLongLong(); }

// Every product starts with 10 in stock, which goes into the stock total of documentCounts(). The
// service flag is stored in schk and the mark for VAT on top in ExpChk, both as 0 or 1.
qint64 addProduct(const QString& name, qint64 group, int service, int vatOnTop, double buying, double selling) {
    db().exec(QStringLiteral("INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value, schk, ExpChk) "
                             "VALUES (?, ?, 10, ?, ?, ?, ?)"),
              {group, name, buying, selling, service, vatOnTop});
    return db().lastInsertId();
}

qint64 addGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

qint64 addCustomer(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"), {name});
    return db().lastInsertId();
}

// Nothing recomputes these figures, so a test has to give a line that agrees with itself. The
// discount is per unit and buying is the cost of the whole line: 2 laptops at 2,500 less 50 each
// make 2 x 2,450 = 4,900, bought for 2 x 2,000 = 4,000.
struct SourceLine {
    qint64 product;
    double amount, price, discount, total, buying;
};

// The source sale, written straight into the tables as the sales save writes them: its VAT of 15 %
// on top of the lines less the invoice's 10.00, each line's share of it.
struct SourceSale {
    qint64 id = 0;
    QString number = QStringLiteral("0000042");
    // For the sale of ExportingShop: amount is 4,900 + 40 + 100 = 5,040, less the 10 rebate 5,030.
    // vat is 15 % of that, 754.50, and pure is both together, 5,784.50.
    double amount = 0, pure = 0, buying = 0, vat = 0;
    // One share for each line, in line order; insertSale() reads it by the line's index. The
    // shares add up to vat: 733.54 + 5.99 + 14.97 = 754.50.
    std::vector<double> lineVats;
};

// The header goes in first, because the number row, the lines and the serials all carry its new
// id. Serials are tied to the sale and to a product but not to a line, so an export has to work
// out which line each belongs to.
SourceSale insertSale(qint64 customer, const std::vector<SourceLine>& lines,
                      const std::vector<std::pair<qint64, QString>>& serials, int payKind = 1, int payed = 1) {
    SourceSale sale;
    for (const SourceLine& l : lines) {
        sale.amount += l.total;
        sale.buying += l.buying;
    }
    std::vector<VatLine> vatLines;
    // Every line is charged on top here, whatever ExpChk its product has.
    for (const SourceLine& l : lines) vatLines.push_back({Currency::fromDouble(l.total), Currency(), LineVatKind::AddedOnTop});
    // The rebate lowers the taxed amount, and the VAT is then shared out by line total: 754.50 x
    // 4,900 / 5,040 = 733.54 for the laptops.
    const VatCharge charge = ChargeVat(vatLines, Currency::fromDouble(10), true, 15, false);
    sale.vat = charge.vat.toDouble();
    // Without lines the net is just the empty sum less the rebate, 0 - 10 = -10, the figure
    // headerWithoutLines() expects.
    sale.pure = lines.empty() ? sale.amount - 10 : charge.net.toDouble();
    for (Currency c : charge.lineVats) sale.lineVats.push_back(c.toDouble());
    // The fixed values come back as expectations in saleTravelsToAnotherShop(): cheque 30 due on
    // 2026-12-03, a rebate of 10 as an amount (Rebate_Chk 0) and a tribute of 15 as a percentage
    // (Tribute_Chk 1). Rem_Amount takes the VAT. Each date is written twice, as text and as a
    // number, and the two must agree.
    db().exec(QStringLiteral(
                  "INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, "
                  "Bank, CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, "
                  "Buying_Price, Employee_Name) VALUES (?, '2026-11-03', 20261103, '09:15:00', ?, ?, ?, 30, 0, "
                  "'2026-12-03', 20261203, ?, 0, 10, 1, 15, ?, ?, ?, ?)"),
              {sale.number, customer, payed, payKind, sale.amount, sale.vat, sale.pure, sale.buying, adminId()});
    // Kept at once, because the next insert replaces the connection's last id.
    sale.id = db().lastInsertId();
    db().exec(QStringLiteral("INSERT INTO InvNo (Inv_id, Inv_No) VALUES (?, ?)"), {sale.id, sale.number});
    for (size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& l = lines[i];
        db().exec(QStringLiteral("INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, "
                                 "Buying_Price, ServicePro, addvaluetax) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {sale.id, l.product, l.amount, l.price, l.discount, l.total, l.buying, sale.lineVats[i]});
    }
    for (const auto& [product, serial] : serials)
        db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus, Sell_id) "
                                 "VALUES (?, ?, 0, 1, ?)"),
                  {product, serial, sale.id});
    return sale;
}

// The exporting shop: three products, one customer and one sale with three serials.
struct ExportingShop {
    // Created by the member initialiser, so the database is there when the constructor's body
    // starts to insert. Destroying the struct ends this shop.
    std::unique_ptr<TestFolder> folder = std::make_unique<TestFolder>();
    SourceSale sale;
    qint64 laptop = 0, mouse = 0, service = 0, customer = 0;

    ExportingShop() {
        // Exports by other staff are refused, as onlyAdministrators() shows, so the shop is left
        // with the administrator signed in.
        session().CurrentStaffId = adminId();
        const qint64 group = addGroup(QStringLiteral("Computers"));
        laptop = addProduct(kLaptop, group, 0, 0, 2000, 2500);
        mouse = addProduct(kMouse, group, 0, 0, 20, 40);
        service = addProduct(kService, group, 1, 0, 0, 100);
        customer = addCustomer(kCustomer);
        // The serials match the units: two for the two laptops, one for the mouse and none for the
        // service.
        sale = insertSale(customer,
                          {{laptop, 2, 2500, 50, 4900, 4000}, {mouse, 1, 40, 0, 40, 20}, {service, 1, 100, 0, 100, 0}},
                          {{laptop, QStringLiteral("LX-001")}, {laptop, QStringLiteral("LX-002")},
                           {mouse, QStringLiteral("MM-777")}});
    }
};

// Queues the target as the save dialog's answer and then exports. An empty result means the export
// did not succeed, so callers check for it before they touch the file; the reason is among the
// texts the platform recorded.
QString exportSale(ScopedTestPlatform& platform, qint64 sellId, const QString& target) {
    platform->chosenPaths.push_back(target);
    const TransferOutcome outcome = ExportSaleTransferFile(sellId);
    return outcome == TransferOutcome::Done ? target : QString();
}

// The path has to be queued first, because the import opens its file dialog itself. Check the
// outcome before the invoice, which is empty when a file is refused.
SaleImportResult importSale(ScopedTestPlatform& platform, const QString& file) {
    platform->chosenPaths.push_back(file);
    return ImportSaleTransferFile();
}

// The rows a test expects untouched in the importing shop.
QList<qint64> documentCounts() {
    QList<qint64> counts;
    // The order counts: Customers is at index 0, the entry saleTravelsToAnotherShop() raises by
    // one when the import adds a customer. Company is not in the list, so a test that cares about
    // suppliers has to count them itself.
    for (const char* t : {"Customers", "Sell_Computer", "Components", "InvNo", "Serial_Table", "Serial_Temp", "Receipt",
                             "Products"})
        counts << count(t);
    // The summed stock is compared too, so a change of Available shows although no row was added
    // or removed.
    counts << db().scalar(QStringLiteral("SELECT total(Available) FROM Products")).toLongLong();
    return counts;
}

// A transfer file of one kind written straight from the template, as another shop's export (or a
// hand that changed one) would leave it: one header and two lines, a laptop and a mouse, that obey
// the form's rules. `change` is SQL run on the file afterwards.
QString writeTransferFile(const QString& path, const QString& kind, const QString& change) {
    // The key comes from the shop that is open, so its TestFolder must exist before the file is
    // written.
    auto file = Database::create(path, TransferFileKey());
    file->execScript(installedSql(QStringLiteral("transfer-template.sql")));
    if (kind == u"sale") {
        file->exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, Customer, PayKind, Amount, Tribute_Chk, "
                                  "Tribute, Pure_Amount) VALUES ('0000042', '2026-11-03', ?, 0, 4940, 1, 15, 4940)"),
                   {kCustomer});
        // Both lines point at header 1, the first id a fresh file gives. The mouse is the second
        // row, and the rule tests change it by rowid = 2.
        file->execScript(QStringLiteral(
            "INSERT INTO Components (SellComputer_id, Product, Amount, Price, ReAmount, TotalSum, Buying_Price) VALUES "
            "(1, 'Laptop X1', 2, 2500, 50, 4900, 4000), (1, 'Mouse M2', 1, 40, 0, 40, 20);"));
    } else if (kind == u"purchase") {
        file->exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company, Date_of_Purchase, TotalSum) VALUES "
                                  "('0000005', 'Gulf Supplies', '2026-10-01', 4060)"));
        // A purchase line's total leaves its Cost out: 2 x 2,000 = 4,000 in spite of the 10. The
        // header's 4,060 is 4,000 + 60.
        file->execScript(QStringLiteral(
            "INSERT INTO Comp_in_data (Comp_in_id, Product, Amount, Price, Cost, TotalSum) VALUES "
            "(1, 'Laptop X1', 2, 2000, 10, 4000), (1, 'Mouse M2', 3, 20, 0, 60);"));
    } else {
        file->exec(QStringLiteral("INSERT INTO OutComp_in (InvNo, OPT, BranchID, ToBranchID, Date_of_Purchase, TotalSum) "
                                  "VALUES ('0000003', 1, 0, 4, '2026-10-01', 4070)"));
        // A transfer line's total includes its Cost, unlike a purchase's: 2 x 2,000 + 10 = 4,010,
        // and with the mouse's 60 the header has 4,070.
        file->execScript(QStringLiteral(
            "INSERT INTO OutComp_in_data (Comp_in_id, Product, Amount, Price, Cost, TotalSum) VALUES "
            "(1, 'Laptop X1', 2, 2000, 10, 4010), (1, 'Mouse M2', 3, 20, 0, 60);"));
    }
    if (!change.isEmpty()) file->execScript(change);
    return path;
}

// The purchase form reads `file` and saves it, as an administrator would; what it showed.
QStringList savedByThePurchaseForm(ScopedTestPlatform& platform, const QString& file) {
    ModalCloser<VoucherFrm> vouchers;
    forms().show<CompinFrm>(ShowMode::Window);
    CompinFrm* form = forms().loaded<CompinFrm>();
    // Returned as a text, so the caller's check fails with the reason in its message.
    if (!form) return {QStringLiteral("no purchase form")};
    platform->chosenPaths.push_back(file);
    // The button asks for the file itself, which is why the path is queued before the click.
    form->findChild<QPushButton*>(QStringLiteral("ImprtDataBut"))->click();
    QTest::mouseClick(form->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
    // Copied before the forms are unloaded, so nothing shown while they close gets in. Callers
    // take the last text for the result of the save.
    const QStringList texts = platform->texts();
    unloadAllForms();
    return texts;
}

// Any name but sale and purchase counts as a store transfer, as in writeTransferFile(), so the
// data rows must spell the kinds exactly as these two functions do.
const TransferKind& kindNamed(const QString& kind) {
    return kind == u"sale" ? SaleTransferKind() : kind == u"purchase" ? PurchaseTransferKind() : StoreTransferKind();
}

}  // namespace

// Qt Test runs the private slots; one ending in _data only fills the table for the slot of the
// same name, which then runs once for each row. There is no init() or cleanup() here: each test
// holds its platform and folders as locals, and their scopes decide which shop is open.
class TestTransferFile : public QObject {
    Q_OBJECT

private slots:
    void saleTravelsToAnotherShop_data();
    void saleTravelsToAnotherShop();
    void unknownProductWritesNothing();
    void productOnTwoLinesSharesItsSerials();
    void headerWithoutLines();
    void exportEmptiesEveryDocumentOfTheTemplate();
    void purchaseUsesOnlyItsOwnTables();
    void exportedFileOpensWithTheSqlcipherShell();
    void transferKeyIsASettingOfItsOwn();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void onlyAdministrators_data();
    void onlyAdministrators();
    void cancelledDialogsWriteNothing();
    void lineVat_data();
    void lineVat();
    void importsObeyTheFormsRules_data();
    void importsObeyTheFormsRules();
    void importsRefuseTotalsBelowTheLines_data();
    void importsRefuseTotalsBelowTheLines();
    void storedSerialsTravelAsStored_data();
    void storedSerialsTravelAsStored();
    void ownFileWithAStoredLineBreak_data();
    void ownFileWithAStoredLineBreak();
    void aMarkedCellIsTheSerialTypedHere();
};

void TestTransferFile::saleTravelsToAnotherShop_data() {
    QTest::addColumn<bool>("customerKnown");
    QTest::addColumn<bool>("readOnlyFile");  // as it comes from read-only media, root's override off
    QTest::newRow("customer known here") << true << false;
    QTest::newRow("customer new here") << false << false;
    QTest::newRow("file from read-only media") << true << true;
}

void TestTransferFile::saleTravelsToAnotherShop() {
    QFETCH(bool, customerKnown);
    QFETCH(bool, readOnlyFile);
    ScopedTestPlatform platform;
    platform->clock = QDateTime(QDate(2026, 12, 15), QTime(14, 7, 9));
    QTemporaryDir out;
    auto shop = std::make_unique<ExportingShop>();
    // A copy, because the shop is destroyed further down while its figures are still needed for
    // the comparison.
    const SourceSale sale = shop->sale;
    const QString file = exportSale(platform, sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
    QVERIFY2(!file.isEmpty(), qPrintable(platform->texts().join(u'\n')));
    QCOMPARE(platform->dialogs.size(), 1);
    QCOMPARE(platform->dialogs[0].title, QStringLiteral("Save File"));
    QCOMPARE(platform->dialogs[0].proposedName, QStringLiteral("SaleInv.htm"));
    QCOMPARE(platform->dialogs[0].filter, QStringLiteral("(*.htm)"));
    QCOMPARE(platform->texts(), (QStringList{QStringLiteral("تم حفظ البيانات"), kTransferExportDoneText}));
    QCOMPARE(platform->last().title, kTransferExportDoneTitle);
    // The export may leave no Temp.htm behind in the help folder.
    QVERIFY(!QFile::exists(shop->folder->file(QStringLiteral("help/Temp.htm"))));
    {
        // The shop's database key opens the file as long as no Transfer/Key is set, see
        // transferKeyIsASettingOfItsOwn(). The block closes this connection before the file is
        // made read-only and imported.
        auto f = Database::open(file, shop->folder->key());
        // The export writes the platform's clock, 14:07:09, and not the 09:15:00 stored with the
        // sale.
        QCOMPARE(f->scalar(QStringLiteral("SELECT STime FROM Sell_Computer")).toString(), QStringLiteral("14:07:09"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT Customer FROM Sell_Computer")).toString(), kCustomer);
        QCOMPARE(f->scalar(QStringLiteral("SELECT Inv_No FROM InvNo WHERE Inv_id = (SELECT id FROM Sell_Computer)")).toString(),
                 sale.number);
        QCOMPARE(f->scalar(QStringLiteral("SELECT group_concat(\"Group\") FROM Components")).toString(),
                 QStringLiteral("Computers,Computers,Computers"));
    }
    shop.reset();

    // The importing shop: other ids for the same names, and its own flags and VAT rate.
    TestFolder second;
    session().CurrentStaffId = adminId();
    db().exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
    const qint64 group = addGroup(QStringLiteral("Other things"));
    // The fillers, and the three products added in reverse order, give other ids than in the first
    // shop, so an id carried over in the file would point at the wrong product.
    for (int i = 0; i < 5; ++i) addProduct(QStringLiteral("Filler %1").arg(i), group, 0, 0, 1, 2);
    const qint64 service = addProduct(kService, group, 1, 0, 0, 90);
    const qint64 mouse = addProduct(kMouse, group, 0, 1, 25, 45);  // VAT on top here
    // Stored in capitals: the import has to find the product whatever its case. The line still
    // shows the file's spelling, which the expected cells below check.
    const qint64 laptop = addProduct(kLaptop.toUpper(), group, 0, 0, 2100, 2600);
    addCustomer(QStringLiteral("Someone else"));
    const qint64 known = customerKnown ? addCustomer(kCustomer) : 0;
    QList<qint64> before = documentCounts();
    platform->clear();

    // An optional, so that the override is off for the import alone and back before the checks.
    std::optional<NoWriteOverride> asAUser;
    if (readOnlyFile) {
        // With no write permission left, the import has to manage by reading alone.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        asAUser.emplace();
        QVERIFY(asAUser->ok());
    }
    const SaleImportResult result = importSale(platform, file);
    asAUser.reset();
    QCOMPARE(result.outcome, TransferOutcome::Done);
    QVERIFY(result.invoice.has_value());
    QCOMPARE(platform->messages.size(), 0);
    QCOMPARE(platform->dialogs.last().filter, QStringLiteral("htm files (SaleInv.htm)"));
    const SaleTransferImport& inv = *result.invoice;
    const SaleHeader& h = inv.header;

    // The customer: the one of that name here, or a new one with only its name.
    const qint64 customer = db().scalar(QStringLiteral("SELECT id FROM Customers WHERE Name = ?"), {kCustomer}).toLongLong();
    QCOMPARE(h.customerId, customer);
    QCOMPARE(h.customerName, kCustomer);
    QCOMPARE(inv.customerAdded, !customerKnown);
    if (customerKnown) QCOMPARE(customer, known);
    // Only the customer may be new. The invoice itself is handed back in the result and no row of
    // it is stored, so all the other counts have to stay.
    before[0] += customerKnown ? 0 : 1;
    QCOMPARE(documentCounts(), before);
    // The import may not leave its customer or cheque in the session; the cheque number comes back
    // as inv.oldChequeNo.
    QCOMPARE(session().SelectedPartyId, qint64(0));
    QCOMPARE(session().OldChequeNo, QString());

    // Header and totals as the exporting shop saved them, in the texts the form shows.
    QCOMPARE(h.saleDate, QDate(2026, 11, 3));
    QCOMPARE(int(h.payKind), 1);
    QVERIFY(h.payed);
    QCOMPARE(inv.chequeNumber, QStringLiteral("30"));
    QCOMPARE(h.dueDate, QDate(2026, 12, 3));
    QCOMPARE(inv.oldChequeNo, QStringLiteral("30"));
    QCOMPARE(SaleAmountText(h.total), FormatAmount(sale.amount));
    QCOMPARE(SaleAmountText(h.net), FormatAmount(sale.pure));
    QCOMPARE(SaleAmountText(h.buyingTotal), FormatAmount(sale.buying));
    // Rebate_Chk 0 reads as an amount, 10.00 off, and Tribute_Chk 1 as a percentage, 15 %.
    // Swapping the two would still give plausible numbers.
    QVERIFY(!h.rebatePercent);
    QCOMPARE(SalePlainText(h.rebate), QStringLiteral("10"));
    QVERIFY(h.tributePercent);
    QCOMPARE(SalePlainText(h.tribute), QStringLiteral("15"));

    // The VAT the sending shop stored, whatever this shop marks (its mouse adds VAT on top here).
    QVERIFY(inv.figuresCarried);
    QCOMPARE(h.vatAmount.toString(), Currency::fromDouble(sale.vat).toString());
    QCOMPARE(h.vatAmount.toString(), QStringLiteral("754.50"));
    // Lines with this shop's ids and service flags; prices, totals and each line's VAT from the file.
    const QList<QStringList> expected{
        {"1", QString::number(laptop), kLaptop, "2", "2,500.00", "50", "4,900.00", "4,000.00", "1", "0", "733.54"},
        {"2", QString::number(mouse), kMouse, "1", "40.00", "0", "40.00", "20.00", "2", "0", "5.99"},
        {"3", QString::number(service), kService, "1", "100.00", "0", "100.00", "0.00", "3", "1", "14.97"},
    };
    QList<QStringList> shown;
    for (int i = 0; i < int(inv.lines.size()); ++i) shown << SaleLineCells(inv.lines[std::size_t(i)], i + 1);
    QCOMPARE(shown, expected);
    Currency total;
    for (std::size_t i = 0; i < inv.lines.size(); ++i) {
        // Keys count from 1 in line order and tie a line to its serial rows, which carry the same
        // number as cmpIndex. The counter checked below ends at the last key given, 3.
        QCOMPARE(inv.lines[i].serialKey, int(i) + 1);
        total += inv.lines[i].total;
    }
    QCOMPARE(total.units(), h.total.units());
    QCOMPARE(inv.cmpIndexCounter, 3);

    // Serials kept, each under its line's group number and this shop's product.
    QCOMPARE(inv.serials.size(), std::size_t(3));
    QCOMPARE(inv.serials[0].size(), std::size_t(2));
    for (const TransferSerialRow& r : inv.serials[0]) {
        QCOMPARE(r.cmpIndex, 1);
        QCOMPARE(r.productId, laptop);
    }
    QCOMPARE(inv.serials[0][0].serial, QStringLiteral("LX-001"));
    QCOMPARE(inv.serials[0][1].serial, QStringLiteral("LX-002"));
    QCOMPARE(inv.serials[1].size(), std::size_t(1));
    QCOMPARE(inv.serials[1][0].cmpIndex, 2);
    QCOMPARE(inv.serials[1][0].productId, mouse);
    QCOMPARE(inv.serials[1][0].serial, QStringLiteral("MM-777"));
    QVERIFY(inv.serials[2].empty());
}

// The customer does not exist in the second shop either, so one added before the products were
// looked up would show in the counts.
void TestTransferFile::unknownProductWritesNothing() {
    ScopedTestPlatform platform;
    QTemporaryDir out;
    auto shop = std::make_unique<ExportingShop>();
    const QString file = exportSale(platform, shop->sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
    QVERIFY(!file.isEmpty());
    shop.reset();

    TestFolder second;
    session().CurrentStaffId = adminId();
    const qint64 group = addGroup(QStringLiteral("G"));
    addProduct(kLaptop, group, 0, 0, 1, 2);
    addProduct(kService, group, 1, 0, 0, 2);  // the mouse is missing here
    const QList<qint64> before = documentCounts();
    platform->clear();

    const SaleImportResult result = importSale(platform, file);
    QCOMPARE(result.outcome, TransferOutcome::UnknownProduct);
    QVERIFY(!result.invoice);
    QCOMPARE(platform->texts(), QStringList{kTransferUnknownProductText});
    QCOMPARE(platform->last().icon, MsgIcon::Critical);
    // Not even the customer the file names: nothing is written before every product is found.
    QCOMPARE(documentCounts(), before);
}

// The database knows only that A, B and C belong to the laptop, not to which line. They are dealt
// out by units: the first line has 1 unit and takes A, the third has 2 and takes B and C, and the
// mouse between them gets none.
void TestTransferFile::productOnTwoLinesSharesItsSerials() {
    ScopedTestPlatform platform;
    QTemporaryDir out;
    QString file;
    {
        ExportingShop shop;
        const SourceSale sale = insertSale(shop.customer, {{shop.laptop, 1, 2500, 0, 2500, 2000}, {shop.mouse, 1, 40, 0, 40, 20},
                                                           {shop.laptop, 2, 2400, 0, 4800, 4000}},
                                           {{shop.laptop, "A"}, {shop.laptop, "B"}, {shop.laptop, "C"}});
        file = exportSale(platform, sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
        QVERIFY(!file.isEmpty());
    }
    TestFolder second;
    session().CurrentStaffId = adminId();
    const qint64 group = addGroup(QStringLiteral("G"));
    addProduct(kMouse, group, 0, 0, 1, 2);
    const qint64 laptop = addProduct(kLaptop, group, 0, 0, 1, 2);
    const SaleImportResult result = importSale(platform, file);
    QCOMPARE(result.outcome, TransferOutcome::Done);
    // "serial@group/product" of a line's rows.
    const auto serialsOf = [&](int line) {
        QStringList s;
        for (const TransferSerialRow& r : result.invoice->serials[line])
            s << QStringLiteral("%1@%2/%3").arg(r.serial).arg(r.cmpIndex).arg(r.productId == laptop ? "here" : "there");
        return s;
    };
    // Each serial on one line only, a line holding no more than its whole units.
    QCOMPARE(serialsOf(0), QStringList{"A@1/here"});
    QVERIFY(result.invoice->serials[1].empty());
    QCOMPARE(serialsOf(2), (QStringList{"B@3/here", "C@3/here"}));
}

// A sale without lines is still a document: header, date and its net of -10 travel, and the import
// succeeds with empty lists.
void TestTransferFile::headerWithoutLines() {
    ScopedTestPlatform platform;
    QTemporaryDir out;
    QString file;
    {
        ExportingShop shop;
        const SourceSale sale = insertSale(shop.customer, {}, {}, 0, 0);
        file = exportSale(platform, sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
        QVERIFY(!file.isEmpty());
    }
    TestFolder second;
    session().CurrentStaffId = adminId();
    platform->clock = QDateTime(QDate(2026, 12, 20), QTime(10, 0));
    const SaleImportResult result = importSale(platform, file);
    QCOMPARE(result.outcome, TransferOutcome::Done);
    QVERIFY(result.invoice->lines.empty());
    QCOMPARE(result.invoice->header.saleDate, QDate(2026, 11, 3));
    QCOMPARE(int(result.invoice->header.payKind), 0);
    QVERIFY(!result.invoice->header.payed);
    // With PayKind 0 the sale's own due date, 2026-12-03, is not used; the import gives the day of
    // the platform's clock.
    QCOMPARE(result.invoice->header.dueDate, QDate(2026, 12, 20));
    QCOMPARE(SaleAmountText(result.invoice->header.net), FormatAmount(-10.0));
    QCOMPARE(result.invoice->cmpIndexCounter, 0);
}

// Old rows are planted in the tables of all three kinds, because a sale's export that cleared only
// the sales tables would hand on another customer's or supplier's data. The block closes the
// template before the export uses it.
void TestTransferFile::exportEmptiesEveryDocumentOfTheTemplate() {
    ScopedTestPlatform platform;
    QTemporaryDir out;
    ExportingShop shop;
    {
        // An older purchase, transfer and sale left in the template by earlier exports.
        auto tmpl = Database::open(TransferTemplatePath(), shop.folder->key());
        tmpl->exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company, TotalSum) VALUES ('0000009', 'Old supplier', 999)"));
        tmpl->exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Product, Amount) VALUES (1, 'Secret part', 3)"));
        tmpl->exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (1, '0000009')"));
        tmpl->exec(QStringLiteral("INSERT INTO OutComp_in (InvNo, BranchID) VALUES ('0000003', 4)"));
        tmpl->exec(QStringLiteral("INSERT INTO OutComp_in_data (Comp_in_id, Product) VALUES (1, 'Moved part')"));
        tmpl->exec(QStringLiteral("INSERT INTO OutInvNo (Inv_id, Inv_No, BranchID) VALUES (1, '0000003', 4)"));
        tmpl->exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, Customer) VALUES ('0000001', 'Old customer')"));
        tmpl->exec(QStringLiteral("INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES (1, 'Secret part', 'OLD-1')"));
    }
    const QString file = exportSale(platform, shop.sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
    QVERIFY2(!file.isEmpty(), qPrintable(platform->texts().join(u'\n')));
    // The template keeps the document exported last, so it has to pass the same checks as the file
    // made from it.
    for (const QString& path : {file, TransferTemplatePath()}) {
        auto f = Database::open(path, shop.folder->key());
        for (const char* t : {"Comp_in", "Comp_in_data", "PInvNo", "OutComp_in", "OutComp_in_data", "OutInvNo"})
            QVERIFY2(count(t, *f) == 0, qPrintable(t));
        QCOMPARE(count(QStringLiteral("Sell_Computer"), *f), 1);
        QCOMPARE(count(QStringLiteral("InvNo"), *f), 1);
        QCOMPARE(count(QStringLiteral("Components"), *f), 3);
        QCOMPARE(f->scalar(QStringLiteral("SELECT group_concat(serial) FROM Serial_Temp")).toString(),
                 QStringLiteral("LX-001,LX-002,MM-777"));
        // The new header has id 1 although an older sale stood in the template: the ids start
        // again once it is emptied.
        QCOMPARE(f->scalar(QStringLiteral("SELECT id FROM Sell_Computer")).toLongLong(), 1);
    }
    // Compacted: nothing of the older rows is left in the file's bytes either.
    const QByteArray bytes = readFile(file);
    QVERIFY(!bytes.contains("Secret part"));
}

// Takes a purchase through the functions that are given a kind, where the other tests mostly use
// those for sales. The same file is then offered as a sale, which has to fail.
void TestTransferFile::purchaseUsesOnlyItsOwnTables() {
    ScopedTestPlatform platform;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("PurchaseInv.htm"));
    {
        ExportingShop shop;
        db().exec(QStringLiteral("INSERT INTO Company (Name) VALUES ('Gulf Supplies')"));
        const qint64 supplier = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, DateNo_of_Purchase, "
                                 "PayKind, TotalSum, Employee_ID) VALUES ('0000005', ?, 0, '2026-10-01', 20261001, 0, 4000, ?)"),
                  {supplier, adminId()});
        const qint64 purchase = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, '0000005')"), {purchase});
        db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, ?, 2, 2000, 0, 4000)"),
                  {purchase, shop.laptop});
        db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, PicStatus) VALUES (?, ?, 'P-1', 0)"),
                  {purchase, shop.laptop});
        platform->chosenPaths.push_back(file);
        QCOMPARE(ExportTransferFile(PurchaseTransferKind(), purchase), TransferOutcome::Done);
        QCOMPARE(platform->dialogs.last().proposedName, QStringLiteral("PurchaseInv.htm"));
        auto f = Database::open(file, shop.folder->key());
        QCOMPARE(count(QStringLiteral("Sell_Computer"), *f), 0);
        // The file names the supplier and the product in words, since an id would mean nothing in
        // another shop.
        QCOMPARE(f->scalar(QStringLiteral("SELECT Company || '|' || InvNo FROM Comp_in")).toString(),
                 QStringLiteral("Gulf Supplies|0000005"));
        // The amount was bound into a column of real numbers, so SQLite's text for it is 2.0 and
        // not 2.
        QCOMPARE(f->scalar(QStringLiteral("SELECT Product || '|' || Amount FROM Comp_in_data")).toString(),
                 kLaptop + QStringLiteral("|2.0"));
        QCOMPARE(count(QStringLiteral("PInvNo"), *f), 1);
    }
    TestFolder second;
    session().CurrentStaffId = adminId();
    const qint64 laptop = addProduct(kLaptop, addGroup(QStringLiteral("G")), 0, 0, 1, 2);
    ImportedDocument doc;
    QCOMPARE(ReadTransferFile(PurchaseTransferKind(), file, &doc), TransferOutcome::Done);
    // The supplier is unknown here, so reading the file already adds it, before any purchase is
    // saved.
    QVERIFY(doc.partyAdded);
    QCOMPARE(db().scalar(QStringLiteral("SELECT id FROM Company WHERE Name = 'Gulf Supplies'")).toLongLong(), doc.partyId);
    QCOMPARE(doc.header.value(QStringLiteral("InvNo")).toString(), QStringLiteral("0000005"));
    QCOMPARE(doc.lines.size(), size_t(1));
    QCOMPARE(doc.lines[0].productId, laptop);
    QCOMPARE(doc.lines[0].values.value(QStringLiteral("TotalSum")).toDouble(), 4000.0);
    QCOMPARE(doc.serials[0].size(), size_t(1));
    QCOMPARE(doc.serials[0][0].serial, QStringLiteral("P-1"));
    // A purchase file is no sales file.
    platform->clear();
    // The file does have the sales tables, but they are empty, as the count above shows. The kind
    // is passed in and not taken from the file.
    QCOMPARE(ReadTransferFile(SaleTransferKind(), file, &doc), TransferOutcome::Failed);
    QCOMPARE(platform->last().icon, MsgIcon::Critical);
}

// Reads the file with the separate command-line tool, so the key and the page size are checked by
// something other than the program's own database code.
void TestTransferFile::exportedFileOpensWithTheSqlcipherShell() {
    ScopedTestPlatform platform;
    QTemporaryDir out;
    ExportingShop shop;
    const QString file = exportSale(platform, shop.sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
    QVERIFY(!file.isEmpty());
    // A plain SQLite file starts with this text, an encrypted one does not.
    QVERIFY(!readFile(file).startsWith("SQLite format 3"));
    const QByteArray key = shop.folder->key().toUtf8();
    const QByteArray script = "PRAGMA key = \"" + key + "\";\nPRAGMA cipher_page_size = 4096;\n"
                              "SELECT InvNo || '|' || Customer || '|' || Pure_Amount || '|' || Rem_Amount FROM Sell_Computer;\n"
                              "SELECT count(*) || '|' || group_concat(addvaluetax, ',') FROM Components;\n";
    const ToolRun run = runTool(QStringLiteral("sqlcipher"), {file}, script);
    QVERIFY2(run.ok(), qPrintable(run.text()));
    // Net and VAT print as 5784.5 and 754.5, because SQLite writes real numbers without trailing
    // zeros.
    QCOMPARE(QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("0000042|%1|5784.5|754.5").arg(kCustomer), QStringLiteral("3|733.54,5.99,14.97")}));
    const ToolRun wrong = runTool(QStringLiteral("sqlcipher"), {file},
                                  "PRAGMA key = 'not the key';\nPRAGMA cipher_page_size = 4096;\nSELECT count(*) FROM Sell_Computer;\n");
    // The right key would give a count of 1. With the wrong one no table can be read, so that
    // digit must not appear in the output.
    QVERIFY(!wrong.out.contains("1"));
}

void TestTransferFile::transferKeyIsASettingOfItsOwn() {
    // x'...' around 64 hex digits is SQLCipher's form for a raw key of 32 bytes.
    const QString shared = QStringLiteral("x'%1'").arg(QString(64, u'a'));
    // Writes to the settings of the shop that is open now, so it is called once in each shop. The
    // QSettings object saves when it is destroyed at the end of the lambda, before the export or
    // import reads the key.
    const auto setTransferKey = [&] {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Transfer/Key"), shared);
    };
    ScopedTestPlatform platform;
    QTemporaryDir out;
    QString file;
    {
        ExportingShop shop;
        setTransferKey();
        file = exportSale(platform, shop.sale.id, out.filePath(QStringLiteral("SaleInv.htm")));
        QVERIFY(!file.isEmpty());
        // The shop's own database key must no longer open the file once a transfer key is set.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(file, shop.folder->key()));
        QCOMPARE(count(QStringLiteral("Sell_Computer"), *Database::open(file, shared)), 1);
        // The template stays under the database key.
        QCOMPARE(count(QStringLiteral("Sell_Computer"), *Database::open(TransferTemplatePath(), shop.folder->key())), 1);
    }
    TestFolder second;
    session().CurrentStaffId = adminId();
    const qint64 group = addGroup(QStringLiteral("G"));
    for (const QString& name : {kLaptop, kMouse, kService}) addProduct(name, group, 0, 0, 1, 2);
    // Without the setting this shop uses a key that does not fit. The same file is read once the
    // shared key is set, so the key was the only obstacle.
    QCOMPARE(importSale(platform, file).outcome, TransferOutcome::Failed);
    setTransferKey();
    QCOMPARE(importSale(platform, file).outcome, TransferOutcome::Done);
}

void TestTransferFile::hostileFilesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    // The tag is also the value hostileFilesAreRefused() chooses by. A name it does not recognise
    // ends in its last branch, the blank customer, so the two lists have to be kept in step.
    for (const char* k : {"empty", "truncated", "not a database", "plain SQLite without key", "another key", "wrong tables",
                          "the shop's own database", "damaged value", "no customer name", "a line VAT not a number",
                          "an invoice VAT beyond the currency", "line VATs apart from the invoice's"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

// The file is built while the first shop is open, because its key and its export are needed. The
// second shop knows all three products, so a refusal has to come from the file itself.
void TestTransferFile::hostileFilesAreRefused() {
    QFETCH(QString, kind);
    ScopedTestPlatform platform;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("SaleInv.htm"));
    QString good;
    {
        ExportingShop shop;
        good = exportSale(platform, shop.sale.id, out.filePath(QStringLiteral("good.htm")));
        QVERIFY(!good.isEmpty());
        const QString key = shop.folder->key();
        const QString script = installedSql(QStringLiteral("transfer-template.sql"));
        // Takes the connection by value, so it is closed when the lambda ends and the file is
        // complete. Tables and sale are in order; only the way the file is encrypted is wrong.
        const auto withSale = [&](std::unique_ptr<Database> d) {
            d->execScript(script);
            d->exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, Customer) VALUES ('1', 'x')"));
        };
        if (kind == "empty") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "truncated") {
            const QByteArray bytes = readFile(good);
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes.left(bytes.size() / 2));
        } else if (kind == "not a database") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 34 bytes x 300 make 10,200, more than two pages of 4,096, so the file is not refused
            // merely for being short.
            f.write(QByteArray("<html><body>SaleInv</body></html>\n").repeated(300));
        } else if (kind == "plain SQLite without key") {
            withSale(Database::createPlain(file));
        } else if (kind == "another key") {
            withSale(Database::create(file, QStringLiteral("x'%1'").arg(QString(64, u'7'))));
        } else if (kind == "wrong tables") {
            // Key and table name are right but the columns are not, so finding Sell_Computer is
            // not enough to accept a file.
            Database::create(file, key)->execScript(QStringLiteral(
                "CREATE TABLE Sell_Computer (id INTEGER PRIMARY KEY, Name TEXT); INSERT INTO Sell_Computer (Name) VALUES ('x')"));
        } else if (kind == "the shop's own database") {
            // This one opens with the right key and holds a real sale. Its lines carry a
            // Component_id, though, where a transfer file has the product's name.
            QVERIFY(QFile::copy(databasePath(), file));
        } else {
            QVERIFY(QFile::copy(good, file));
            auto d = Database::open(file, key);
            // Row 2 is the mouse's line. Each change alters one thing in a file that would
            // otherwise be read: 0.02 more on the mouse's 5.99 makes the line shares 754.52
            // against the invoice's 754.50, and 1e300 is a number to SQLite but far too large for
            // a currency.
            if (kind == "damaged value")
                d->exec(QStringLiteral("UPDATE Components SET Amount = 'two' WHERE rowid = 2"));
            else if (kind == "a line VAT not a number")
                d->exec(QStringLiteral("UPDATE Components SET addvaluetax = 'six' WHERE rowid = 2"));
            else if (kind == "an invoice VAT beyond the currency")
                d->exec(QStringLiteral("UPDATE Sell_Computer SET Rem_Amount = 1e300"));
            else if (kind == "line VATs apart from the invoice's")
                d->exec(QStringLiteral("UPDATE Components SET addvaluetax = addvaluetax + 0.02 WHERE rowid = 2"));
            else
                d->exec(QStringLiteral("UPDATE Sell_Computer SET Customer = '  '"));
        }
    }
    // Taken after the blocks above have closed their connections, so it is the finished file that
    // is compared at the end.
    const QByteArray bytes = readFile(file);

    TestFolder second;
    session().CurrentStaffId = adminId();
    const qint64 group = addGroup(QStringLiteral("G"));
    for (const QString& name : {kLaptop, kMouse, kService}) addProduct(name, group, 0, 0, 1, 2);
    const QList<qint64> before = documentCounts();
    platform->clear();

    const SaleImportResult result = importSale(platform, file);
    QCOMPARE(result.outcome, TransferOutcome::Failed);
    QVERIFY(!result.invoice);
    QCOMPARE(platform->messages.size(), 1);
    QCOMPARE(platform->last().icon, MsgIcon::Critical);
    QVERIFY(!platform->last().text.isEmpty());
    QCOMPARE(documentCounts(), before);
    QCOMPARE(readFile(file), bytes);  // the person's file is never changed by reading it
    // A -wal file beside the original would mean that it had been opened for writing.
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
}

void TestTransferFile::onlyAdministrators_data() {
    QTest::addColumn<bool>("exporting");
    QTest::newRow("export") << true;
    QTest::newRow("import") << false;
}

// The path is queued and the sale exists, so only the rights can stop either direction. That no
// dialog was recorded shows that the refusal comes before the person is asked for a file.
void TestTransferFile::onlyAdministrators() {
    QFETCH(bool, exporting);
    ScopedTestPlatform platform;
    QTemporaryDir out;
    ExportingShop shop;
    // Replaces the administrator whom ExportingShop signed in.
    session().CurrentStaffId = addStaff(QStringLiteral("clerk"));
    // An export changes the template, so equal bytes show that it did not get that far.
    const QByteArray templateBytes = readFile(TransferTemplatePath());
    const QList<qint64> before = documentCounts();
    platform->chosenPaths.push_back(out.filePath(QStringLiteral("SaleInv.htm")));
    const TransferOutcome outcome = exporting ? ExportSaleTransferFile(shop.sale.id) : ImportSaleTransferFile().outcome;
    QCOMPARE(outcome, TransferOutcome::NotAllowed);
    QCOMPARE(platform->texts(), QStringList{kRefusedText});
    QCOMPARE(platform->last().icon, MsgIcon::Critical);
    QVERIFY(platform->dialogs.isEmpty());
    QCOMPARE(readFile(TransferTemplatePath()), templateBytes);
    QCOMPARE(documentCounts(), before);
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("SaleInv.htm"))));
}

// No path is queued, so both dialogs come back without an answer. Cancelling is no error: both
// dialogs were opened, but no message follows.
void TestTransferFile::cancelledDialogsWriteNothing() {
    ScopedTestPlatform platform;
    ExportingShop shop;
    const QByteArray templateBytes = readFile(TransferTemplatePath());
    QCOMPARE(ExportSaleTransferFile(shop.sale.id), TransferOutcome::Cancelled);
    QCOMPARE(ImportSaleTransferFile().outcome, TransferOutcome::Cancelled);
    QCOMPARE(platform->dialogs.size(), 2);
    QVERIFY(platform->messages.isEmpty());
    QCOMPARE(readFile(TransferTemplatePath()), templateBytes);
    QVERIFY(!QFile::exists(shop.folder->file(QStringLiteral("help/Temp.htm"))));
}

void TestTransferFile::lineVat_data() {
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QString>("vat");
    // The VAT is inside the price: 2 x 115 = 230, and 230 x 15 / 115 = 30.
    QTest::newRow("included 115 x 2") << 2.0 << 115.0 << 0.0 << 15.0 << false << "30";
    // VAT inside the price is taken before the discount. After it, 2 x 110 = 220 would give 28.70
    // and not 30.
    QTest::newRow("included, discount leaves the VAT") << 2.0 << 115.0 << 5.0 << 15.0 << false << "30";
    // 99.99 x 15 / 115 = 13.042, rounded to 13.04.
    QTest::newRow("included 99.99") << 1.0 << 99.99 << 0.0 << 15.0 << false << "13.04";
    // VAT on top comes after the discount, which is per unit: 2 x (100 - 5) = 190, and 15 % of it
    // is 28.5. The text drops the trailing zero.
    QTest::newRow("on top, discounted") << 2.0 << 100.0 << 5.0 << 15.0 << true << "28.5";
    QTest::newRow("rate 0") << 3.0 << 95.0 << 0.0 << 0.0 << true << "0";
    QTest::newRow("rate 0 included") << 3.0 << 95.0 << 0.0 << 0.0 << false << "0";
}

void TestTransferFile::lineVat() {
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, rate);
    QFETCH(bool, onTop);
    QFETCH(QString, vat);
    QCOMPARE(TransferLineVatText(quantity, price, discount, rate, onTop), vat);
}

// Every line of a file passes the rules the form applies to typed input, and the file holds one
// document, before anything is written; else the whole file is refused with a message naming the
// line. Sales, purchases and store transfers alike.
void TestTransferFile::importsObeyTheFormsRules_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");  // SQL on the file; line 2 is the mouse
    QTest::addColumn<QString>("refusal");  // what the message says; empty: the file imports
    using Fault = LineRules::Fault;
    // The refusals are taken from LineRules itself, so the rows go on matching when a message is
    // reworded.
    const auto rule = [](Fault f) { return LineRules::Describe(f); };
    // Changes to a line start with UPDATE. importsObeyTheFormsRules() relies on that: it expects
    // the line to be named unless the change starts with INSERT.
    const QString line2 = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = 2");
    const auto sale = [&](const char* name, const QString& set, const QString& refusal) {
        QTest::newRow(name) << "sale" << line2.arg("Components", set) << refusal;
    };
    const auto purchase = [&](const char* name, const QString& set, const QString& refusal) {
        QTest::newRow(name) << "purchase" << line2.arg("Comp_in_data", set) << refusal;
    };
    const auto transfer = [&](const char* name, const QString& set, const QString& refusal) {
        QTest::newRow(name) << "transfer" << line2.arg("OutComp_in_data", set) << refusal;
    };
    // Starts with a semicolon because it is appended to the UPDATE of the same row.
    const QString twoSerials = QStringLiteral(
        "; INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES (2, 'Mouse M2', 'M-1'), (2, 'Mouse M2', 'M-2')");

    sale("sale as exported", "Amount = 1", QString());
    sale("sale quantity -5", "Amount = -5, TotalSum = -200", rule(Fault::NoQuantity));
    sale("sale quantity 0", "Amount = 0, TotalSum = 0", rule(Fault::NoQuantity));
    sale("sale quantity NULL", "Amount = NULL, TotalSum = 16", rule(Fault::NoQuantity));
    // 1e14 x 0.01 = 1e12, so the total agrees and only the quantity can be at fault.
    sale("sale quantity 1e14", "Amount = 1e14, Price = 0.01, TotalSum = 1e12", rule(Fault::QuantityOverLimit));
    // 10,000 is still accepted: 10,000 x 0.01 = 100.
    sale("sale quantity at the limit", "Amount = 10000, Price = 0.01, TotalSum = 100", QString());
    // A sale may have part of a unit beside two serials; the purchase with the same quantity and
    // serials further down is refused. The total agrees: 2.5 x 40 = 100.
    QTest::newRow("sale 2.5 units with two serials")
        << "sale" << line2.arg("Components", "Amount = 2.5, TotalSum = 100") + twoSerials << QString();
    sale("sale 2.5 units without serials", "Amount = 2.5, TotalSum = 100", QString());
    sale("sale price -8", "Price = -8, TotalSum = -8", rule(Fault::NegativePrice));
    // 40 + 1 = 41: the total fits the negative discount, so the refusal has to name the discount.
    sale("sale discount -1", "ReAmount = -1, TotalSum = 41", rule(Fault::NegativeDiscount));
    // The line comes to 40. One cent of difference passes as rounding, as the next row shows, but
    // two cents do not.
    sale("sale total two cents off", "TotalSum = 40.02", rule(Fault::TotalMismatch));
    sale("sale total a cent off", "TotalSum = 40.01", QString());
    // 40 x 1.15 = 46. A line total may hold the VAT, at this shop's rate or at the file's own: the
    // next row sets the file to 5 % and has 40 x 1.05 = 42. The 47 after that fits no rate.
    sale("sale total with this shop's VAT on top", "TotalSum = 46", QString());
    QTest::newRow("sale total with the file's VAT rate on top")
        << "sale" << line2.arg("Components", "TotalSum = 42") + "; UPDATE Sell_Computer SET Tribute = 5" << QString();
    sale("sale total with a VAT of no rate", "TotalSum = 47", rule(Fault::TotalMismatch));
    // 9e999 is beyond what a double can hold, so SQLite stores infinity. The next two rows give
    // the bad number as text, where 1e309 also lies above the largest double, about 1.8e308.
    sale("sale price infinite", "Price = 9e999, TotalSum = 40", AmountOutOfRangeMessage());
    sale("sale price NaN", "Price = 'NaN', TotalSum = 40", AmountOutOfRangeMessage());
    sale("sale total 1e309", "TotalSum = '1e309'", AmountOutOfRangeMessage());
    // The message gives the number of documents found, here 2.
    QTest::newRow("sale with two headers")
        << "sale" << QStringLiteral("INSERT INTO Sell_Computer (InvNo, Customer) VALUES ('0000043', 'x')")
        << QStringLiteral("يحمل 2 مستندات");

    purchase("purchase as exported", "Amount = 3", QString());
    purchase("purchase quantity -5", "Amount = -5, TotalSum = -100", rule(Fault::NoQuantity));
    purchase("purchase price -8", "Price = -8, TotalSum = -24", rule(Fault::NegativePrice));
    purchase("purchase expense share -1", "Cost = -1", rule(Fault::NegativeCost));
    // 3 x 20 = 60 is the right total, since a purchase keeps the expense share out of it. The
    // transfer with Cost 5 below is the reverse: 3 x 20 + 5 = 65, so its 60 is refused.
    purchase("purchase total holding the expense share", "Cost = 1, TotalSum = 61", rule(Fault::TotalMismatch));
    QTest::newRow("purchase 2.5 units with two serials")
        << "purchase" << line2.arg("Comp_in_data", "Amount = 2.5, TotalSum = 50") + twoSerials
        << rule(Fault::FractionalUnits);
    QTest::newRow("purchase with two headers")
        << "purchase" << QStringLiteral("INSERT INTO Comp_in (InvNo, Company) VALUES ('0000006', 'x')")
        << QStringLiteral("يحمل 2 مستندات");

    transfer("transfer as exported", "Amount = 3", QString());
    transfer("transfer total leaving out its cost", "Cost = 5, TotalSum = 60", rule(Fault::TotalMismatch));
    // The price of 0 makes the total 0 for any quantity, which leaves only the limit to refuse the
    // line.
    transfer("transfer quantity 1e14", "Amount = 1e14, Price = 0, TotalSum = 0", rule(Fault::QuantityOverLimit));
    transfer("transfer quantity 0", "Amount = 0, TotalSum = 0", rule(Fault::NoQuantity));
    transfer("transfer cost -3", "Cost = -3, TotalSum = 57", rule(Fault::NegativeCost));
    QTest::newRow("transfer with two headers")
        << "transfer" << QStringLiteral("INSERT INTO OutComp_in (InvNo) VALUES ('0000004')") << QStringLiteral("يحمل 2 مستندات");
    // Empty or blank serial rows are no serials; a serial is read trimmed.
    const QString blankRows = QStringLiteral(
        "; INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES (2, 'Mouse M2', ''), (2, 'Mouse M2', '   '), "
        "(2, 'Mouse M2', NULL)");
    // One unit and three rows: counted as serials, the blank ones would be more than the line has
    // units.
    QTest::newRow("transfer of one unit with blank serial rows")
        << "transfer" << line2.arg("OutComp_in_data", "Amount = 1, TotalSum = 20") + blankRows << QString();
    QTest::newRow("sale 2.5 units with blank serial rows")
        << "sale" << line2.arg("Components", "Amount = 2.5, TotalSum = 100") + blankRows << QString();
    QTest::newRow("transfer serial with blanks around")
        << "transfer" << QStringLiteral("INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES (2, 'Mouse M2', ' M-7 ')")
        << QString();
    // A line of another document than the file's is no line to drop without a word.
    const QString stray = QStringLiteral("لا يتبع");
    // Adding 100 points the line at a header the file does not have.
    sale("sale line of another invoice", "SellComputer_id = SellComputer_id + 100", stray);
    purchase("purchase line of another purchase", "Comp_in_id = Comp_in_id + 100", stray);
    transfer("transfer line of another transfer", "Comp_in_id = Comp_in_id + 100", stray);
}

// A purchase's or a transfer's total below its lines' sum would store a negative VAT: the file is
// refused. The lines' sum, or more (a VAT on top), imports.
void TestTransferFile::importsRefuseTotalsBelowTheLines_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("refused");
    QTest::newRow("purchase total -1,000") << "purchase" << "UPDATE Comp_in SET TotalSum = -1000" << true;
    // 4,060 - 0.02 = 4,059.98 is already refused.
    QTest::newRow("purchase total a cent below") << "purchase"
                                                 << "UPDATE Comp_in SET TotalSum = (SELECT total(TotalSum) FROM Comp_in_data) - 0.02"
                                                 << true;
    QTest::newRow("purchase total the lines' sum") << "purchase"
                                                   << "UPDATE Comp_in SET TotalSum = (SELECT total(TotalSum) FROM Comp_in_data)"
                                                   << false;
    // 4,060 x 1.15 = 4,669: the difference of 609 is a VAT on top, so a total above the lines is
    // accepted.
    QTest::newRow("purchase total with VAT") << "purchase"
                                             << "UPDATE Comp_in SET TotalSum = (SELECT total(TotalSum) FROM Comp_in_data) * 1.15"
                                             << false;
    QTest::newRow("transfer total 0") << "transfer" << "UPDATE OutComp_in SET TotalSum = 0" << true;
    QTest::newRow("transfer total the lines' sum") << "transfer"
                                                   << "UPDATE OutComp_in SET TotalSum = (SELECT total(TotalSum) FROM OutComp_in_data)"
                                                   << false;
}

void TestTransferFile::importsRefuseTotalsBelowTheLines() {
    QFETCH(QString, kind);
    QFETCH(QString, change);
    QFETCH(bool, refused);
    ScopedTestPlatform platform;
    TestFolder shop;
    session().CurrentStaffId = adminId();
    const qint64 group = addGroup(QStringLiteral("G"));
    addProduct(kLaptop, group, 0, 0, 2000, 2500);
    addProduct(kMouse, group, 0, 1, 20, 40);
    QTemporaryDir out;
    const QString file = writeTransferFile(out.filePath(QStringLiteral("file.htm")), kind, change);
    const QList<qint64> before = documentCounts();
    ImportedDocument doc;
    const TransferOutcome outcome = ReadTransferFile(kindNamed(kind), file, &doc);
    if (!refused) {
        QVERIFY2(outcome == TransferOutcome::Done, qPrintable(platform->texts().join(u'\n')));
        return;
    }
    QCOMPARE(outcome, TransferOutcome::Failed);
    QVERIFY2(platform->last().text.contains(QStringLiteral("أقل من مجموع سطوره")), qPrintable(platform->last().text));
    QCOMPARE(documentCounts(), before);
}

void TestTransferFile::importsObeyTheFormsRules() {
    QFETCH(QString, kind);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    ScopedTestPlatform platform;
    TestFolder shop;
    session().CurrentStaffId = adminId();
    db().exec(QStringLiteral("UPDATE Setup SET Tax_add = 15 WHERE id = 1"));
    const qint64 group = addGroup(QStringLiteral("G"));
    addProduct(kLaptop, group, 0, 0, 2000, 2500);
    addProduct(kMouse, group, 0, 1, 20, 40);
    QTemporaryDir out;
    const QString file = writeTransferFile(out.filePath(QStringLiteral("file.htm")), kind, change);
    const QList<qint64> before = documentCounts();
    // Counted apart, since documentCounts() leaves Company out and a purchase file names a
    // supplier.
    const qint64 suppliers = count(QStringLiteral("Company"));

    ImportedDocument doc;
    const TransferOutcome outcome = ReadTransferFile(kindNamed(kind), file, &doc);
    if (refusal.isEmpty()) {
        QVERIFY2(outcome == TransferOutcome::Done, qPrintable(platform->texts().join(u'\n')));
        QCOMPARE(doc.lines.size(), std::size_t(2));
        // Serials arrive as meant: trimmed, and a sale's or a transfer's blank rows left out.
        for (const auto& line : doc.serials)
            for (const TransferSerialRow& row : line) {
                QCOMPARE(row.serial, row.serial.trimmed());
                if (kind != QLatin1String("purchase")) QVERIFY(!row.serial.isEmpty());
            }
        if (change.contains(QLatin1String(" M-7 "))) QCOMPARE(doc.serials[1].back().serial, QStringLiteral("M-7"));
        return;
    }
    QCOMPARE(outcome, TransferOutcome::Failed);
    QCOMPARE(platform->messages.size(), 1);
    QCOMPARE(platform->last().icon, MsgIcon::Critical);
    const QString text = platform->last().text;
    QVERIFY2(text.contains(refusal), qPrintable(text));
    // The line is named, by its number and its product.
    if (!change.startsWith(QLatin1String("INSERT")))
        QVERIFY2(text.contains(QStringLiteral("السطر 2 (%1)").arg(kMouse)), qPrintable(text));
    // Nothing written: not even the party the file names.
    QCOMPARE(documentCounts(), before);
    QCOMPARE(count(QStringLiteral("Company")), suppliers);
}

// The serials of a file are those the sending shop's register stored: read as a typed serial is
// (trimmed, the direction and zero-width marks inside dropped), then taken as stored, whatever the rule
// for serials typed here says of them. A serial cell no shop could have stored (no text, a control
// character but a line break, beyond 255 characters once its marks are dropped) is left out alone,
// named with its line; the rest of the file is read.
void TestTransferFile::storedSerialsTravelAsStored_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("serial");  // SQL for the serial of the mouse's line (line 2)
    QTest::addColumn<QString>("read");    // the serial as read; "-": left out
    QTest::addColumn<QString>("cell");    // what the warning shows of a cell left out
    // char(10) lets SQLite make the line break, so the script itself contains none.
    const QString breakAt = QStringLiteral("'M' || char(10) || '7'");
    QTest::newRow("transfer serial with a line break") << "transfer" << breakAt << "M\n7" << QString();
    QTest::newRow("purchase serial with a line break") << "purchase" << breakAt << "M\n7" << QString();
    QTest::newRow("sale serial with a line break, blanks around") << "sale" << "' M' || char(13) || char(10) || '7 '"
                                                                  << "M\r\n7" << QString();
    QTest::newRow("sale serial of 101 characters") << "sale" << QStringLiteral("'%1'").arg(QString(101, u'M'))
                                                   << QString(101, u'M') << QString();
    // SQLite's %.255c repeats the character 255 times. This is the longest serial that is read;
    // the row with 256 is left out.
    QTest::newRow("purchase serial of 255 characters") << "purchase" << "printf('%.255c', 'M')" << QString(255, u'M')
                                                       << QString();
    QTest::newRow("sale serial with a tab after it, trimmed") << "sale" << "'M7' || char(9)" << "M7" << QString();
    QTest::newRow("purchase serial with a bell character") << "purchase" << "'M' || char(7) || '7'" << "-" << "M\a7";
    // The literal is split because \x would otherwise take the 7 as another hex digit and give the
    // single character 0x17.
    QTest::newRow("sale serial with 0x01 inside") << "sale" << "'M' || char(1) || '7'" << "-" << "M\x01" "7";
    QTest::newRow("transfer serial with an escape sequence") << "transfer" << "'M' || char(27) || '[31m7'" << "-"
                                                             << "M\x1b[31m7";
    QTest::newRow("purchase serial with a tab inside") << "purchase" << "'M' || char(9) || '7'" << "-" << "M\t7";
    QTest::newRow("transfer serial of 256 characters") << "transfer" << "printf('%.256c', 'M')" << "-" << QString(256, u'M');
    QTest::newRow("sale serial of 4,096 characters") << "sale" << "printf('%.4096c', 'M')" << "-" << QString(4096, u'M');
    // hex() of 3,000 zero bytes gives 6,000 zeros, of which substr() keeps 4,095. With M7 in front
    // that makes 4,097 characters, one more than in the row above.
    const QString huge = QStringLiteral("'M7' || substr(hex(zeroblob(3000)), 1, 4095)");
    const QString hugeCell = QStringLiteral("M7") + QString(4095, u'0');
    QTest::newRow("transfer serial beyond a file's text") << "transfer" << huge << "-" << hugeCell;
    QTest::newRow("purchase serial beyond a file's text") << "purchase" << huge << "-" << hugeCell;
    // These bytes would spell M7, but the cell holds a blob and not text, so it is left out. The
    // warning can still show it as M7.
    QTest::newRow("sale serial stored as bytes") << "sale" << "X'4D37'" << "-" << "M7";
    QTest::newRow("purchase serial with a right-to-left mark inside") << "purchase" << "'R' || char(8207) || '77'"
                                                                      << "R77" << QString();
    QTest::newRow("sale serial with a zero-width space inside") << "sale" << "'R' || char(8203) || '77'" << "R77"
                                                                << QString();
    QTest::newRow("transfer serial with isolates and a letter mark inside")
        << "transfer" << "char(8206) || 'R' || char(8294) || '7' || char(1564) || '7' || char(8297)" << "R77" << QString();
    // 254 + 1 + 1 = 256 characters are stored, but the length counts only once the mark is
    // dropped: 255, which passes.
    QTest::newRow("purchase serial of 255 characters and a mark inside")
        << "purchase" << "printf('%.254c', 'M') || char(8207) || 'M'" << QString(255, u'M') << QString();
    // Here 256 characters remain without the mark, so the cell is left out. The warning is
    // expected to show it as it was stored, mark included.
    QTest::newRow("sale serial of 256 characters and a mark inside")
        << "sale" << "printf('%.255c', 'M') || char(8207) || 'M'" << "-" << QString(255, u'M') + QChar(0x200F) + u'M';
}

void TestTransferFile::storedSerialsTravelAsStored() {
    QFETCH(QString, kind);
    QFETCH(QString, serial);
    QFETCH(QString, read);
    QFETCH(QString, cell);
    ScopedTestPlatform platform;
    TestFolder shop;
    session().CurrentStaffId = adminId();
    const qint64 group = addGroup(QStringLiteral("G"));
    addProduct(kLaptop, group, 0, 0, 2000, 2500);
    addProduct(kMouse, group, 0, 0, 20, 40);
    // Known beforehand, so that reading a sale adds no customer and the counts at the end can be
    // equal for every kind.
    addCustomer(kCustomer);
    QTemporaryDir out;
    // A second serial on the same line stays whatever becomes of the first.
    const QString file = writeTransferFile(
        out.filePath(QStringLiteral("file.htm")), kind,
        QStringLiteral("INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES (2, 'Mouse M2', %1), (2, 'Mouse M2', 'M-8')")
            .arg(serial));
    const QList<qint64> before = documentCounts();
    ImportedDocument doc;
    const TransferOutcome outcome = ReadTransferFile(kindNamed(kind), file, &doc);
    QVERIFY2(outcome == TransferOutcome::Done, qPrintable(platform->texts().join(u'\n')));
    QCOMPARE(doc.lines.size(), std::size_t(2));
    QStringList serials;
    for (const TransferSerialRow& row : doc.serials[1]) serials << row.serial;
    if (read != u'-') {
        QCOMPARE(serials, (QStringList{read, QStringLiteral("M-8")}));
        QCOMPARE(platform->messages.size(), 0);
    } else {
        // A purchase keeps the unit, without its serial; elsewhere the line takes a unit as untyped.
        const QStringList left = kind == u"purchase" ? QStringList{QString(), QStringLiteral("M-8")} : QStringList{QStringLiteral("M-8")};
        QCOMPARE(serials, left);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->last().icon, MsgIcon::Warning);
        const QString text = platform->last().text;
        QVERIFY2(text.contains(QStringLiteral("السطر 2 (%1)").arg(kMouse)), qPrintable(text));
        // The message is searched for the cell in the form these two functions give it, not for
        // its raw control characters.
        QVERIFY2(text.contains(isolated(ReadableSerial(cell))), qPrintable(text));
        // The limit of 255 is mentioned for every cell left out, also where a tab or a bell
        // character was the reason.
        QVERIFY2(text.contains(QStringLiteral("أطول من 255 حرف")), qPrintable(text));
    }
    QCOMPARE(documentCounts(), before);
}

// The shop's own transfer file of a purchase whose units carry a serial with a line break and one of 101
// characters, stored so by an older program: read back by the shop that sent it and by another shop
// alike, and saved there by the purchase form with the serials as stored.
void TestTransferFile::ownFileWithAStoredLineBreak_data() {
    QTest::addColumn<bool>("anotherShop");
    QTest::newRow("read by its own shop") << false;
    QTest::newRow("read by another shop") << true;
}

void TestTransferFile::ownFileWithAStoredLineBreak() {
    QFETCH(bool, anotherShop);
    ScopedTestPlatform platform;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("PurchaseInv.htm"));
    const QString stored = QStringLiteral("P\n1");
    auto shop = std::make_unique<ExportingShop>();
    db().exec(QStringLiteral("INSERT INTO Company (Name) VALUES ('Gulf Supplies')"));
    // The supplier's id is taken by lastInsertId() inside the argument list, so no other insert
    // may come between the two statements.
    db().exec(QStringLiteral("INSERT INTO Comp_in (InvNo, Company_id, BranchID, Date_of_Purchase, PayKind, TotalSum, "
                             "Employee_ID) VALUES ('0000005', ?, 0, '2026-10-01', 0, 4000, ?)"),
              {db().lastInsertId(), adminId()});
    const qint64 purchase = db().lastInsertId();
    db().exec(QStringLiteral("INSERT INTO PInvNo (Inv_id, Inv_No) VALUES (?, '0000005')"), {purchase});
    db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                             "VALUES (?, ?, 2, 2000, 0, 4000)"),
              {purchase, shop->laptop});
    const QString storedLong(101, u'P');
    for (const QString& serial : {stored, storedLong})
        db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, PicStatus) VALUES (?, ?, ?, 0)"),
                  {purchase, shop->laptop, serial});
    platform->chosenPaths.push_back(file);
    QCOMPARE(ExportTransferFile(PurchaseTransferKind(), purchase), TransferOutcome::Done);
    // A pointer, because the second shop exists in only one of the two cases. In the other the
    // first shop stays open and reads its own file.
    std::unique_ptr<TestFolder> second;
    if (anotherShop) {
        shop.reset();
        second = std::make_unique<TestFolder>();
        session().CurrentStaffId = adminId();
        addProduct(kLaptop, addGroup(QStringLiteral("G")), 0, 0, 1, 2);
    }
    // Drops the messages of the export, so the check for none below covers the reading alone.
    platform->clear();
    ImportedDocument doc;
    QCOMPARE(ReadTransferFile(PurchaseTransferKind(), file, &doc), TransferOutcome::Done);
    QCOMPARE(platform->messages.size(), 0);
    QCOMPARE(doc.serials.size(), std::size_t(1));
    QStringList serials;
    for (const TransferSerialRow& row : doc.serials[0]) serials << row.serial;
    QCOMPARE(serials, (QStringList{stored, storedLong}));
    if (!anotherShop) return;

    setRights(adminId(), grantAllBut({}));
    // The form reads the file a second time by itself. The reading above stored no serials, so
    // those found in Serial_Table afterwards are the ones the form saved.
    const QStringList texts = savedByThePurchaseForm(platform, file);
    QVERIFY2(!texts.isEmpty() && texts.last() == QStringLiteral("تم حفظ البيانات"), qPrintable(texts.join(u'\n')));
    QStringList held;
    Query q = db().query(QStringLiteral("SELECT serial FROM Serial_Table ORDER BY id"));
    while (q.next()) held << q.toText(0);
    QCOMPARE(held, (QStringList{stored, storedLong}));
}

// A purchase file whose serial cell carries a right-to-left mark inside is saved by the purchase form
// with the serial clean: a sale that types it takes that unit, and no blank unit of the product beside it
// is numbered with it.
void TestTransferFile::aMarkedCellIsTheSerialTypedHere() {
    ScopedTestPlatform platform;
    TestFolder shop;
    session().CurrentStaffId = adminId();
    setRights(adminId(), grantAllBut({}));
    const qint64 group = addGroup(QStringLiteral("G"));
    addProduct(kLaptop, group, 0, 0, 2000, 2500);
    const qint64 mouse = addProduct(kMouse, group, 0, 0, 20, 40);
    const qint64 customer = addCustomer(kCustomer);
    QTemporaryDir out;
    // The mouse's line has 3 units and gets three serial rows, one marked and two empty, so each
    // unit has a row of its own in the order the checks rely on.
    const QString file = writeTransferFile(out.filePath(QStringLiteral("PurchaseInv.htm")), QStringLiteral("purchase"),
                                           QStringLiteral("INSERT INTO Serial_Temp (cmp_index, component, serial) VALUES "
                                                          "(2, 'Mouse M2', 'R' || char(8207) || '77'), (2, 'Mouse M2', ''), "
                                                          "(2, 'Mouse M2', '')"));
    const QStringList texts = savedByThePurchaseForm(platform, file);
    QVERIFY2(!texts.isEmpty() && texts.last() == QStringLiteral("تم حفظ البيانات"), qPrintable(texts.join(u'\n')));
    // Each unit as its serial, a colon and the id of the sale that took it, 0 while it is unsold.
    // Sorting by id keeps the order in which the units were saved, so the lists before and after
    // the sale can be compared entry by entry.
    const auto held = [&] {
        QStringList rows;
        Query q = db().query(QStringLiteral("SELECT serial, COALESCE(Sell_id, 0) FROM Serial_Table WHERE product_id = ? "
                                            "ORDER BY id"));
        q.bindAll({mouse});
        while (q.next()) rows << QStringLiteral("%1:%2").arg(q.toText(0)).arg(q.toInt(1));
        return rows;
    };
    QCOMPARE(held(), (QStringList{"R77:0", ":0", ":0"}));

    // The invoice is filled in by hand and saved without a sales form. Header and line have to
    // agree: one mouse at 40, bought for 20, with no VAT.
    SaleInvoice sale;
    sale.header.customerName = kCustomer;
    sale.header.customerId = customer;
    sale.header.saleDate = sale.header.dueDate = QDate(2026, 12, 15);
    sale.header.total = sale.header.net = Currency::fromDouble(40);
    sale.header.buyingTotal = Currency::fromDouble(20);
    SaleLine line;
    line.productId = mouse;
    line.product = kMouse;
    line.quantity = 1;
    line.price = line.total = Currency::fromDouble(40);
    line.buying = Currency::fromDouble(20);
    line.serialKey = 1;
    // One typed serial for the one unit, written without the mark the file had inside it.
    line.serials = QStringList{QStringLiteral("R77")};
    sale.lines = {line};
    sale.staffId = adminId();
    platform->clear();
    const SaleSaveResult sold = SaleStore(db()).save(sale);
    QVERIFY2(sold.stored(), qPrintable(platform->texts().join(u'\n')));
    // The sale has taken the unit with this serial. The two empty ones are still unsold and still
    // without a number, so R77 was matched to the stored unit and not written onto a blank one.
    QCOMPARE(held(), (QStringList{QStringLiteral("R77:%1").arg(sold.invoiceId), ":0", ":0"}));
}

// The purchase form is shown and clicked in these tests, so they need an application with a user
// interface, unlike a test started with QTEST_GUILESS_MAIN.
QTEST_MAIN(TestTransferFile)
#include "test_transfer_file.moc"
