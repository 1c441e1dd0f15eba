// The stock of the branch stores as the owner reads it: the values of a store and group, the search
// with its filters and order, the total quantity, and the printed list and its page.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "documents/TransferMoves.h"
#include "stock/SProductsFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Checks the branch stock window by writing products, stores and quantities straight into the
// tables and reading back its labels, grid, printout and saved page. The insert helpers return the
// new row's id, which later rows use to link a product to a store. The window shows new data only
// after a search, so the tests change rows or controls first, press search, and then read. Two
// stores and the products P and Q are present in every test, while quantities are left for each
// test to add.
qint64 exec(const QString& sql, std::initializer_list<QVariant> v = {}) {
    db().exec(sql, v);
    return db().lastInsertId();
}
// Available stays 0 here on purpose: the quantities under test are the ones that stock() writes
// per store. The discount goes into ReAmount and is taken off the selling price for each unit.
qint64 product(const QString& name, double buying, double selling, double discount, qint64 group = 0, const QString& barcode = {}) {
    return exec(QStringLiteral("INSERT INTO Products (Product, Buying_Value, Selling_Value, ReAmount, Group_id, BarCode, Available) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0)"),
                {name, buying, selling, discount, group, barcode});
}
// The quantity is a QVariant so that a test can store an empty value as well as a number.
void stock(qint64 p, qint64 store, const QVariant& quantity) {
    exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"), {p, store, quantity});
}
}  // namespace

class TestBranchStock : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform and fetched again by init; not to be used after cleanup.
    TestPlatform* tp = nullptr;
    FormControls<SProductsFrm> ui;
    QTemporaryDir out;
    qint64 storeA = 0, storeB = 0, p = 0, q = 0;

    // Store 0 picks the first entry, which covers all stores together. Other ids are looked up in
    // the combo's data, so the store must have been loaded into the list. Nothing is recalculated
    // until search() is called.
    void chooseStore(qint64 store) {
        auto* list = ui.w<QComboBox>("Branches");
        list->setCurrentIndex(store ? list->findData(store) : 0);
    }
    void search() { QTest::mouseClick(ui.w<OwnerButton>("ownerButton9"), Qt::LeftButton); }
    // Joins the buying and selling values, so one comparison covers both, for example
    // "122.50/180.00".
    QString worth() { return ui.text("SBlbl") + u'/' + ui.text("SSlbl"); }
    // A disabled grid counts as an empty list whatever its model holds, because a search that
    // finds nothing disables it. The local list hides the member directory of the same name.
    QStringList names() {
        QStringList out;
        auto* g = ui.w<QTableView>("FG");
        if (!g->isEnabled()) return out;
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, 0).data().toString();
        return out;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
        session().CurrentStaffId = addStaff(QStringLiteral("keeper"), QString(), true);
        storeA = exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('A', 'Store A')"));
        storeB = exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('B', 'Store B')"));
        // P sells at 50.00 less 10.00 a unit: 40.00 at the counter.
        p = product(QStringLiteral("P"), 30, 50, 10);
        q = product(QStringLiteral("Q"), 12.5, 20, 0);
        // Opened last, after the stores are stored, because chooseStore expects to find them in
        // the window's list.
        ui.showAsWindow();
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void valuesFollowTheStock() {
        search();
        // With no stock rows at all, the values are zeros and not empty labels.
        QCOMPARE(worth(), QStringLiteral("0.00/0.00"));
        stock(p, storeA, 2);
        stock(q, storeA, 5);
        stock(p, storeB, 1);
        // Selects and searches before reading, so each call returns figures for the given store
        // and not those of the last search.
        const auto valuesOf = [&](qint64 store) {
            chooseStore(store);
            search();
            return worth();
        };
        // Buying: 2 x 30 + 5 x 12.50 = 122.50. Selling, after P's discount: 2 x 40 + 5 x 20 = 180.
        QCOMPARE(valuesOf(storeA), QStringLiteral("122.50/180.00"));
        QCOMPARE(ui.text("BranchNotxt"), QStringLiteral("A"));
        QCOMPARE(valuesOf(storeB), QStringLiteral("30.00/40.00"));
        QCOMPARE(valuesOf(0), QStringLiteral("152.50/220.00"));
        // The code box is cleared when all stores are chosen.
        QCOMPARE(ui.text("BranchNotxt"), QString());
        // One P from A to B through the transfer rules: the stores change, the whole does not.
        TransferMoves(db()).apply(TransferRoute::of(3, storeA, storeB), p, 1);
        // Store A has one P left: 30 + 62.50 = 92.50 and 40 + 100 = 140. Store B now has two: 60
        // and 80.
        QCOMPARE(valuesOf(storeA), QStringLiteral("92.50/140.00"));
        QCOMPARE(valuesOf(storeB), QStringLiteral("60.00/80.00"));
        QCOMPARE(valuesOf(0), QStringLiteral("152.50/220.00"));
        // A quantity below 0 counts as it is; empty values count as 0.
        db().exec(QStringLiteral("UPDATE SProducts SET Available = -2 WHERE Product = ? AND BranchID = ?"), {p, storeA});
        // The two missing units of P are subtracted from Q's value: 62.50 - 60 = 2.50 and 100 - 80
        // = 20.
        QCOMPARE(valuesOf(storeA), QStringLiteral("2.50/20.00"));
        db().exec(QStringLiteral("UPDATE Products SET ReAmount = NULL, Buying_Value = NULL WHERE id = ?"), {q});
        // Q now buys at 0, which leaves P's -60. Its empty discount takes nothing off, so the
        // selling value is still 5 x 20 - 80 = 20.
        QCOMPARE(valuesOf(storeA), QStringLiteral("-60.00/20.00"));
    }

    void searchFiltersAndOrder() {
        // The names run against the ids, Alpha with 200 and Zulu with 100, so sorting by the wrong
        // one changes the order.
        const qint64 g2 = exec(QStringLiteral("INSERT INTO Products_Group (id, Groupt) VALUES (200, 'Alpha')"));
        const qint64 g1 = exec(QStringLiteral("INSERT INTO Products_Group (id, Groupt) VALUES (100, 'Zulu')"));
        const qint64 a = product(QStringLiteral("  two blanks"), 1, 1, 0, g2, QStringLiteral("9001"));
        const qint64 b = product(QStringLiteral("b item"), 1, 1, 0, g1, QStringLiteral("9002"));
        const qint64 zero = product(QStringLiteral("zero"), 1, 1, 0);
        stock(a, storeA, 2.5);
        stock(b, storeB, 1);
        stock(zero, storeA, 0);
        stock(p, storeA, -1);
        stock(q, storeA, QVariant());
        stock(q, storeB, 5);
        // Prepares the window again, since the groups and products above were added after it
        // opened.
        ui.form->PrepareForm();
        search();
        // Only quantities above 0 are listed, which drops zero, -1 and the empty one; the total is
        // 2.5 + 1 + 5 = 8.5. Leading blanks sort first, and "b item" precedes "Q", so letter case
        // does not decide the order.
        QCOMPARE(names(), (QStringList{"  two blanks", "b item", "Q"}));
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("8.5"));
        // Sorting by group follows the groups' ids, not their names.
        ui.w<QComboBox>("Sorttxt")->setCurrentIndex(1);
        search();
        // Q has group 0 and so comes before groups 100 and 200.
        QCOMPARE(names(), (QStringList{"Q", "b item", "  two blanks"}));
        ui.w<QComboBox>("Sorttxt")->setCurrentIndex(0);
        // A text without a field is ignored; with the name field two blanks list only what begins so.
        ui.w<QLineEdit>("SearchValuetxt")->setText(QStringLiteral("  "));
        search();
        QCOMPARE(names().size(), 3);
        ui.w<QComboBox>("SearchFieldtxt")->setCurrentIndex(1);
        search();
        QCOMPARE(names(), QStringList{"  two blanks"});
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("2.5"));
        // The two blanks are still in the search box; without a field they no longer narrow the
        // searches below.
        ui.w<QComboBox>("SearchFieldtxt")->setCurrentIndex(0);
        // The bound lists quantities up to it; an empty or "abc" bound lists nothing; "1,5" reads 1.
        ui.w<QCheckBox>("LessThanChk")->setChecked(true);
        const auto bounded = [&](const QString& text) {
            ui.w<QLineEdit>("NoLessThantxt")->setText(text);
            search();
            return names();
        };
        // The bound is inclusive: Q, with exactly 5, is still listed.
        QCOMPARE(bounded(QStringLiteral("5")).size(), 3);
        QCOMPARE(bounded(QString()), QStringList{});
        QCOMPARE(bounded(QStringLiteral("abc")), QStringList{});
        // Read as 1, the bound keeps the item with exactly 1 and drops the one with 2.5.
        QCOMPARE(bounded(QStringLiteral("1,5")), QStringList{"b item"});
        // The grid must come back after the empty searches before it; names() alone could not tell
        // a disabled grid from an empty one.
        QVERIFY(ui.w<QTableView>("FG")->isEnabled());
        QCOMPARE(bounded(QStringLiteral("0")), QStringList{});
        QVERIFY(!ui.w<QTableView>("FG")->isEnabled());
        QCOMPARE(ui.text("TQlbl"), QStringLiteral("0"));
    }

    void printAndPage() {
        stock(p, storeA, 2);
        stock(product(QStringLiteral("Cable & <plug>"), 1, 7.5, 0), storeB, 1);
        search();
        tp->previewPdf = out.filePath(QStringLiteral("stock.pdf"));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton1"), Qt::LeftButton);
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("المخزون بالمخازن")) && text.contains(QStringLiteral("Store A")), qPrintable(text));
        // The printed list leaves out the selling price, both its heading and the 7.5 of the
        // second product, while the saved page checked below includes it.
        QVERIFY(!text.contains(QStringLiteral("سعر البيع")) && !text.contains(QStringLiteral("7.5")));
        QVERIFY(text.contains(QStringLiteral("اجمالي الكمية")));
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton3"), Qt::LeftButton);
        const QString html = out.filePath(QStringLiteral("Store_Data.html"));
        // Queued before the button is pressed, because the save dialog takes its answer from here.
        tp->chosenPaths.push_back(html);
        QTest::mouseClick(ui.w<OwnerButton>("ownerButton5"), Qt::LeftButton);
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Store_Data.html"));
        // The page is written in Windows-1256, so it is converted to UTF-8 before its Arabic text
        // can be compared.
        const QString page = QString::fromUtf8(runTool(QStringLiteral("iconv"), {"-f", "CP1256", "-t", "UTF-8", html}).out);
        QCOMPARE(page.count(QStringLiteral("<TD><B>")), 6);
        QVERIFY(!page.contains(QStringLiteral("تاريخ الصلاحية")));
        // The product name holds an ampersand and angle brackets so that this check proves they
        // are escaped and not written as markup.
        QVERIFY(page.contains(QStringLiteral("Cable &amp; &lt;plug&gt;")));
        QVERIFY(page.contains(QStringLiteral("<TD>7.5</TD>")));
    }
};

QTEST_MAIN(TestBranchStock)
#include "test_branch_stock.moc"
