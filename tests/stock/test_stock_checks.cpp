// The reorder list and the stocktaking differences as the owner reads them: which products reach
// their reorder limit on the whole stock, the shortage of the count against the books, and their
// printouts and spreadsheet read back with outside tools.
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "catalogue/ProductsFrm.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "sales/SaleStore.h"
#include "stock/BranchStock.h"
#include "stock/StockChecks.h"
#include "transfers/TransferStore.h"
#include "stock/StockForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Runs one statement with its values bound in order to the ? marks and returns the id of the row
// just inserted. The result means something only after an INSERT, so the UPDATE further down goes
// to db() directly.
qint64 exec(const QString& sql, std::initializer_list<QVariant> v = {}) {
    db().exec(sql, v);
    return db().lastInsertId();
}
// Reads the first columns of the grid as display text, so the tests compare the formatted figures
// the owner sees, such as "1,500.00", and not the raw values.
QList<QStringList> cells(QTableView* g, int columns) {
    QList<QStringList> rows;
    // The forms disable the grid when there is nothing to show, so a disabled grid counts as no
    // rows whatever its model still holds.
    if (!g->isEnabled()) return rows;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) row << g->model()->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}
}  // namespace

// Qt Test calls init before and cleanup after each of the test slots, so every test inserts its
// own products into a fresh folder and can't lean on rows left by another.
class TestStockChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Declared after the folder so that it is also destroyed before it, the same order cleanup
    // uses.
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform, which owns it; valid only between init and cleanup.
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, not one test, so each printout needs a file name of its
    // own.
    QTemporaryDir out;
    qint64 staff = 0, storeA = 0, storeB = 0;

private slots:
    // The order matters: the folder and platform stand before the database is touched, and the
    // session is reset before CurrentStaffId is set, or the reset would undo it.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        staff = addStaff(QStringLiteral("keeper"), QString(), true);
        session().CurrentStaffId = staff;
        storeA = exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('A', 'Store A')"));
        storeB = exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('B', 'Store B')"));
        registerStockForms();
    }
    // Tears down in reverse: open forms go first, while the platform and the folder they work on
    // still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    // One product through a sale and transfers saved, edited and deleted by their stores: the
    // stocktaking, the values and the reorder list agree with what the documents moved.
    void figuresFollowTheMovements() {
        setRights(staff, grantAllBut({}));
        tp->defaultAnswer = MsgAnswer::Yes;
        // The books start at 10 in the main stock against 8 counted, with a reorder limit of 7.
        // The sale of 3 below brings the main stock to 7.
        const qint64 p = exec(QStringLiteral("INSERT INTO Products (Product, Available, ExactQ, OrderLimit, Buying_Value, "
                                             "Selling_Value, ReAmount, schk) VALUES ('P', 10, 8, 7, 30, 50, 10, 0)"));
        const qint64 customer = exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('C', 1, 1, 0)"));
        SaleInvoice sale;
        sale.header.customerName = QStringLiteral("C");
        sale.header.customerId = customer;
        sale.header.saleDate = QDate(2026, 12, 15);
        sale.header.dueDate = sale.header.saleDate;
        sale.header.payKind = SalePayKind::Cash;
        sale.header.total = sale.header.net = Currency::fromDouble(150);
        SaleLine line;
        line.productId = p;
        line.product = QStringLiteral("P");
        line.quantity = 3;
        line.price = Currency::fromDouble(50);
        line.total = Currency::fromDouble(150);
        line.serialKey = 1;
        sale.lines = {line};
        sale.staffId = staff;
        QVERIFY(SaleStore(db()).save(sale).nowEditing());
        // Saves a one-line transfer of the product and returns its id. With edit left at 0 it is a
        // new document; passing an earlier id saves over that document. A branch id of 0 stands
        // for the main stock.
        const auto transfer = [&](int opt, qint64 from, qint64 to, double q, qint64 edit = 0) {
            TransferDocument t;
            t.staffId = staff;
            t.editId = edit;
            t.header = {opt, from, to, 0, QDate(2026, 12, 15)};
            t.header.total = Currency::fromDouble(0);
            TransferLine l;
            l.productId = p;
            l.quantity = q;
            t.lines = {l};
            const TransferSaveResult r = TransferStore(db()).save(t);
            return r.id;
        };
        // Moves 4 out to Store A: main stock 7 - 4 = 3, Store A 4.
        const qint64 t1 = transfer(2, 0, storeA, 4);
        // Brings 1 back: main stock 4, Store A 3.
        const qint64 t2 = transfer(1, storeA, 0, 1);
        const QList<QStringList> before = [&] {
            QList<QStringList> r;
            for (const ReorderRow& row : ReorderList(db())) r << QStringList{row.product, row.total};
            return r;
        }();
        // 4 + 3 = 7 equals the limit of 7, so reaching the limit is enough to be listed. The main
        // stock alone would show 4.
        QCOMPARE(before, (QList<QStringList>{{"P", "7"}}));
        // Saving t2 again with 2 must replace its old 1, not add to it: main stock 5, Store A 2.
        transfer(1, storeA, 0, 2, t2);
        // Deleting t1 returns its 4 to the main stock, 5 + 4 = 9, and takes them from Store A, 2 -
        // 4 = -2.
        QVERIFY(TransferStore(db()).remove(t1, QStringLiteral("0000001"), staff) == TransferDeleteOutcome::Deleted);
        const std::vector<StocktakingRow> count = StocktakingList(db());
        QCOMPARE(count.size(), std::size_t(1));
        // Shortage is book less counted, 9 - 8 = 1. The book figure is the main stock alone; Store
        // A's -2 has no part in it.
        QCOMPARE((QStringList{count[0].book, count[0].counted, count[0].shortage}), (QStringList{"9", "8", "1"}));
        BranchStockSearch all;
        // A default search leaves out Store A's negative balance, yet the worth below still counts
        // it.
        QVERIFY(SearchBranchStock(db(), all).empty());
        // -2 pieces at the buying value of 30 give -60.00.
        QCOMPARE(BranchStockWorth(db(), storeA, 0).buying.toString(), QStringLiteral("-60.00"));
        const std::vector<ReorderRow> reorder = ReorderList(db());
        QCOMPARE(reorder.size(), std::size_t(1));
        // 9 - 2 = 7 again: transfers shift pieces between places but leave the whole stock, and so
        // the reorder list, unchanged.
        QCOMPARE(reorder[0].total, QStringLiteral("7"));
    }

    // Checks that a product is listed when its main stock plus all its branch stock is at or below
    // its limit, then follows the same rows through the grid and the printout.
    void reorderOnTheWholeStock() {
        const qint64 group = exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES ('Cables')"));
        struct Case {
            const char* name;
            QVariant limit, hall;
            QList<double> stores;
        };
        // Listed: "seven" with 4 + 2 + 1 = 7 under 10, "five" with 5 at 5, "zero" with an empty
        // stock read as 0 at a limit of 0, and "minus" with -2 under 0. Not listed: "above" with 4
        // over 3, and "no limit", as a NULL limit differs from 0.
        const QList<Case> cases = {{"seven", 10, 4, {2, 1}},  {"five", 5, 0, {5}},      {"above", 3, 4, {}},
                                   {"no limit", QVariant(), 0, {}}, {"zero", 0, QVariant(), {}}, {"minus", 0, -2, {}}};
        for (const Case& c : cases) {
            const qint64 p = exec(QStringLiteral("INSERT INTO Products (Product, OrderLimit, Available, Buying_Value, Selling_Value, "
                                                 "Group_id) VALUES (?, ?, ?, 1500, 2000, ?)"),
                                  {QLatin1String(c.name), c.limit, c.hall, group});
            qint64 store = storeA;
            // The first quantity goes to Store A and any later one to Store B, so a case can hold
            // two at most.
            for (double q : c.stores) {
                exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"), {p, store, q});
                store = storeB;
            }
        }
        forms().show<OrderLimitFrm>(ShowMode::Window);
        FormControls<OrderLimitFrm> ui;
        ui.form = forms().loaded<OrderLimitFrm>();
        // Printing before any search must do nothing.
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        QCOMPARE(tp->previews, 0);
        // The second pass repeats the search to show that it refills the grid and the count
        // instead of adding to them.
        for (int pass = 0; pass < 2; ++pass) {
            QTest::mouseClick(ui.w<OwnerButton>("ownerButton1"), Qt::LeftButton);
            const QList<QStringList> rows = cells(ui.w<QTableView>("FG"), 6);
            QCOMPARE(rows.size(), 4);
            QStringList totals;
            for (const QStringList& r : rows) totals << r[1];
            // Rows come with the lowest total first.
            QCOMPARE(totals, (QStringList{"-2", "0", "5", "7"}));
            QCOMPARE(rows[3], (QStringList{"seven", "7", "1,500.00", "2,000.00", "Cables", ""}));
            QCOMPARE(ui.text("TQlbl"), QStringLiteral("4"));
        }
        // The test platform leaves the preview in this file as a PDF, so the path has to be set
        // before the print button is clicked.
        tp->previewPdf = out.filePath(QStringLiteral("reorder.pdf"));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("أصناف تجاوزت حد الطلب")) && text.contains(QStringLiteral("إجمالي الأصناف")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Cables")) && text.contains(QStringLiteral("المجموعة")));
        // The reorder printout must not carry a line for the total buying price.
        QVERIFY(!text.contains(QStringLiteral("اجمالي سعر الشراء")));
        // None qualifying: an empty, disabled grid and "0".
        db().exec(QStringLiteral("UPDATE Products SET OrderLimit = NULL"));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton1"), Qt::LeftButton);
        QVERIFY(!ui.w<QTableView>("FG")->isEnabled());
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("0"));
    }

    void stocktakingDifferences() {
        struct Case {
            const char* name;
            QVariant book, counted;
        };
        // Book and counted pairs for a surplus, a shortage, a match, fractions and a product not
        // yet counted. 0.3 less 0.1 isn't exactly 0.2 in binary floating point, so "e" also checks
        // the rounding.
        for (const Case& c : QList<Case>{{"a", 5, 7}, {"b", 7, 5}, {"c", 5, 5}, {"d", 2.5, 1}, {"e", 0.3, 0.1}, {"f", 4, QVariant()}})
            exec(QStringLiteral("INSERT INTO Products (Product, Available, ExactQ) VALUES (?, ?, ?)"),
                 {QLatin1String(c.name), c.book, c.counted});
        // A name that looks like a spreadsheet formula, to check that the export keeps it as text.
        exec(QStringLiteral("INSERT INTO Products (Product, Available, ExactQ) VALUES ('=1+1', 1, 1)"));
        // Refused without the right: nothing opens.
        setRights(staff, grantOnly({}));
        // Opens the form through the products form's link, since that is the path on which the
        // right is checked.
        ProductsFrm::links().stocktaking();
        QCOMPARE(tp->last().text, QStringLiteral("عفواً ليس لديك صلاحية"));
        QVERIFY(!forms().loaded<ExactFrm>());
        setRights(staff, grantOnly({QStringLiteral("CheckExact")}));
        ProductsFrm::links().stocktaking();
        FormControls<ExactFrm> ui;
        ui.form = forms().loaded<ExactFrm>();
        QVERIFY(ui.form);
        // Before a search the grid is disabled: neither its print nor its export does anything.
        const QStringList before = QDir::temp().entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        // Drops the refusal message recorded above, or the check for no messages would fail on it.
        tp->clear();
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton8"), Qt::LeftButton);
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        QVERIFY(tp->openedUrls.isEmpty());
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(tp->previews, 0);
        QCOMPARE(QDir::temp().entryList({QStringLiteral("*.xlsx")}, QDir::Files), before);
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton1"), Qt::LeftButton);
        const QList<QStringList> rows = cells(ui.w<QTableView>("FG"), 4);
        QCOMPARE(rows.size(), 7);
        QStringList shortages;
        // "=1+1" sorts ahead of the letters, so the first row is skipped and the rest run from "a"
        // to "f".
        for (const QStringList& r : rows.mid(1)) shortages << r[3];
        // A surplus shows as negative, 5 - 7 = -2. The uncounted "f" has a blank shortage, not 4,
        // because a NULL count isn't taken as zero.
        QCOMPARE(shortages, (QStringList{"-2", "2", "0", "1.5", "0.2", ""}));
        QCOMPARE(rows[6][2], QString());

        tp->previewPdf = out.filePath(QStringLiteral("count.pdf"));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton7"), Qt::LeftButton);
        const QString text = pdfText(tp->previewPdf);
        // The printout gives two decimals where the grid shows "-2".
        QVERIFY2(text.contains(QStringLiteral("الجرد الفعلي للمخزن")) && text.contains(QStringLiteral("-2.00")), qPrintable(text));

        QTest::mouseClick(ui.w<OwnerButton>("ownerButton8"), Qt::LeftButton);
        QCOMPARE(tp->openedUrls.size(), 1);
        const QString book = tp->openedUrls.last().toLocalFile();
        // An xlsx file is a ZIP archive, and unzip -p writes the named part to standard output.
        // Cell texts are looked for in the shared strings, the cells themselves in the sheet.
        const QString shared = QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", book, "xl/sharedStrings.xml"}).out);
        const QString sheet = QString::fromUtf8(runTool(QStringLiteral("unzip"), {"-p", book, "xl/worksheets/sheet1.xml"}).out);
        QVERIFY2(shared.indexOf(QStringLiteral("الصنف")) >= 0 && shared.contains(QStringLiteral("=1+1")), qPrintable(shared));
        // A formula cell would carry an <f> element, so its absence shows that "=1+1" was stored
        // as plain text.
        QVERIFY2(sheet.contains(QStringLiteral("r=\"A1\"")) && !sheet.contains(QStringLiteral("<f>")), qPrintable(sheet.left(400)));
    }
};

// Supplies main with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestStockChecks)
#include "test_stock_checks.moc"
