// The return inquiries and the return forms' finders as counter staff use them: the summary and
// item-lines layouts with their colours and totals, the number and period searches, a chosen
// return reopened on its form for editing, the printed list and the item-lines export.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "QueryPlan.h"
#include "ModalCloser.h"
#include "SalesListFixture.h"
#include "Tools.h"
#include "core/Rights.h"
#include "documents/DocumentList.h"
#include "lists/ListForms.h"
#include "lists/ReturnListFrm.h"
#include "lists/ReturnListStore.h"
#include "mainwindow/Commands.h"
#include "money/VoucherFrm.h"
#include "purchases/CompinFrm.h"
#include "quotations/QuFrm.h"
#include "returns/ReturnForms.h"
#include "returns/ReturnFrm.h"
#include "returns/ReturnGrid.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// The platform clock is set to this day in init(), so a finder that opens on today's date can be
// checked against it.
const QDate kToday(2025, 3, 20);
// Result rows alternate white, cream, white. The item-lines layout restarts at white for each
// return.
const QColor kWhite(255, 255, 255);
const QColor kCream(255, 238, 192);

// The id handed back goes into a return's Company_id. It must be read straight after the insert,
// before another insert changes it.
qint64 addSupplier(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES (?, 1, 0)"), {name});
    return db().lastInsertId();
}
// Group_id 0 names no group made here; finders() gives Ink a real group before scanning its
// barcode. Returns the new product's id for use in Ret::products.
qint64 addProduct(const QString& name, const QString& barcode) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, BarCode, Available, Buying_Value, Selling_Value, "
                             "ReAmount, schk) VALUES (?, 0, ?, 10, 1, 2, 0, 0)"),
              {name, barcode});
    return db().lastInsertId();
}

// Filled by position in braces, so the order of the fields matters: {"0000002", day, 777, 120.5,
// 888, {pen}, 7} sets the party to 777, the employee to 888 and the pay kind to 7.
struct Ret {
    QString invNo;
    QDate date;
    // An id of no existing party, such as 777, is stored as it is. QVariant also allows a NULL
    // here and in the two fields below.
    QVariant party;
    // Written to the header only and independent of the lines. An empty QVariant stores NULL.
    QVariant total;
    QVariant employee;
    // Ids need not exist (999 is used on purpose), and an empty list makes a return that has a
    // header but no lines.
    QList<qint64> products;  // one line each
    // 0 shows as "نقدي" in the list, while 7 leaves the cell empty.
    int payKind = 0;
};

// Table of the return headers. The matching line table has the same name with "_data" added, which
// addRet() relies on.
QString header(bool sales) { return sales ? QStringLiteral("ReSComp_in") : QStringLiteral("ReComp_in"); }

// Inserts the header first, then one line per product, each with amount 1 and total 5. The header
// total is not summed from them: three lines add up to 15 while the header may say 300, which
// shows which figure a list reads.
qint64 addRet(bool sales, const Ret& r) {
    // A table name cannot be bound as a value, so it goes in through arg(). The date is stored
    // twice, as ISO text and as a number: 5 March 2025 becomes 2025-03-05 and 20250305.
    db().exec(QStringLiteral("INSERT INTO %1 (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PayKind, CheckNo, "
                             "TotalSum, Employee_ID) VALUES (?, ?, ?, ?, ?, '0', ?, ?)").arg(header(sales)),
              {r.invNo, r.party, r.date.toString(Qt::ISODate), r.date.toString(QStringLiteral("yyyyMMdd")).toLongLong(),
               r.payKind, r.total, r.employee});
    // Kept before the loop, because each line inserted below replaces the last insert id.
    const qint64 id = db().lastInsertId();
    for (qint64 p : r.products)
        db().exec(QStringLiteral("INSERT INTO %1_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                                 "VALUES (?, ?, 1, 5, 0, 5)").arg(header(sales)),
                  {id, p});
    return id;
}

}  // namespace

// Most tests run once for purchase returns and once for sales returns, steered by a "sales"
// column, so both kinds are held to the same behaviour. init() and cleanup() surround each data
// row, and the ids and windows below belong to that row alone.
class TestReturnLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Not owned: it points into platform and is valid only from init() until cleanup() resets
    // that.
    TestPlatform* tp = nullptr;
    // Lives as long as the test object, so files written by one test are still there for the next.
    QTemporaryDir out;
    ListDriver<ReturnListFrm> ui;
    qint64 boss = 0, partyA = 0, partyB = 0, pen = 0, ink = 0;

    // Opens the inquiry window itself. The finders, which share the ReturnListFrm base, are opened
    // from a return form in finders() instead.
    void openInquiry(bool sales) {
        if (sales)
            ui.showAsWindow<QReSalesFrm>();
        else
            ui.showAsWindow<QRePurchaseFrm>();
    }
    // Gives both kinds two parties, with partyB listed after partyA. The supplier name holds an
    // ampersand so that the XML export has something to escape, and the second customer is the
    // inactive one.
    void parties(bool sales) {
        if (sales) {
            partyA = addCustomer(QStringLiteral("Hana"));
            partyB = addCustomer(QStringLiteral("Omar Old"), 0);
        } else {
            partyA = addSupplier(QStringLiteral("Gulf & Sons"));
            partyB = addSupplier(QStringLiteral("Nile"));
        }
    }
    void search() { ui.press("ownerButton1"); }
    QString total() const { return ui.w<QLabel>("Totallbl")->text(); }
    // Only sets the box. The grid keeps its layout until the next search(), so callers search
    // again to switch.
    void itemLines(bool on) { ui.w<QCheckBox>("EstimateChk")->setChecked(on); }

private slots:
    // QtTest runs this once, before the first test, so the forms are registered a single time for
    // all rows.
    void initTestCase() {
        registerListForms();
        registerReturnForms();
    }
    // QtTest runs this before each data row. The folder and platform come first, then the session
    // is reset and the staff, products and shop name are written for the test to use.
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // A fixed clock keeps default dates the same whatever day the tests run.
        tp->clock = QDateTime(kToday, QTime(10, 0));
        tp->previewPdf = out.filePath(QStringLiteral("list.pdf"));
        // Removes the PDF of an earlier test, so a print check cannot read old pages.
        QFile::remove(tp->previewPdf);
        session().resetValues();
        // Leaves Zaid Amin, added next, as the only staff member.
        db().exec(QStringLiteral("DELETE FROM Staff"));
        boss = addMember(QStringLiteral("Zaid"), QStringLiteral("Amin"), true);
        // The list of exceptions is empty, so no right is held back and a refusal cannot be the
        // cause of a failed step.
        setRights(boss, grantAllBut({}));
        session().CurrentStaffId = boss;
        pen = addProduct(QStringLiteral("Pen"), QStringLiteral("111"));
        ink = addProduct(QStringLiteral("Ink"), QStringLiteral("222"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Tirvana Shop'"));
    }
    // Undoes init() in reverse: windows, platform, folder. QtTest also calls it after a failed
    // check, so a window left open by an early return is still closed.
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // QtTest pairs this with totals() by name. The column name and type must match the QFETCH
    // there.
    void totals_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("purchase returns") << false;
        QTest::newRow("sales returns") << true;
    }
    // Searches the same four returns in both layouts. The summary has a row per return, the item
    // lines a row per product line, and the total under the grid must count each listed return
    // once in either.
    void totals() {
        QFETCH(bool, sales);
        parties(sales);
        const QDate day(2025, 3, 5);
        // Product 999 does not exist, so its line must still be listed, with an empty name.
        addRet(sales, {"0000001", day, partyA, 300.0, boss, {pen, ink, 999}});
        // A party and user gone, a NULL total and a foreign pay kind: empty cells, still listed.
        addRet(sales, {"0000002", day, 777, 120.5, 888, {pen}, 7});
        // Without lines this return shows in the summary but drops out of the item lines, and its
        // 50 leaves the total there.
        addRet(sales, {"0000003", day, partyB, 50.0, boss, {}});
        addRet(sales, {"0000004", day, partyB, QVariant(), boss, {}});
        openInquiry(sales);
        QCOMPARE(headings(ui.grid()).value(3), sales ? QStringLiteral("العميل") : QStringLiteral("الشركة"));
        // The grid stays disabled until a search has found something.
        QVERIFY(!ui.grid()->isEnabled());
        // The same day at both ends must still find that day's returns, so both ends are
        // inclusive.
        ui.period(day, day);
        search();
        QCOMPARE(gridColumn(ui.grid(), 0), (QStringList{"0000001", "0000002", "0000003", "0000004"}));
        QCOMPARE(gridRows(ui.grid())[0],
                 (QStringList{"0000001", "Zaid Amin", "2025/03/05", sales ? "Hana" : "Gulf & Sons", "نقدي", "300.00"}));
        QCOMPARE(gridRows(ui.grid())[1], (QStringList{"0000002", "", "2025/03/05", "", "", "120.50"}));
        QCOMPARE(gridRows(ui.grid())[3].value(5), QString());
        QCOMPARE(rowColour(ui.grid(), 0), kWhite);
        QCOMPARE(rowColour(ui.grid(), 1), kCream);
        QCOMPARE(rowColour(ui.grid(), 2), kWhite);
        // 300 + 120.50 + 50, with the NULL total adding nothing.
        QCOMPARE(total(), QStringLiteral("470.50"));

        // The box alone changes nothing in the grid; the search that follows rebuilds it with the
        // item columns.
        itemLines(true);
        search();
        const QList<QStringList> rows = gridRows(ui.grid());
        // Three lines of the first return and one of the second; the other two returns have none.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(headings(ui.grid()).size(), 7);
        QCOMPARE(gridColumn(ui.grid(), 0), (QStringList{"0000001", "0000001", "0000001", "0000002"}));
        QCOMPARE(gridColumn(ui.grid(), 2), (QStringList{"Pen", "Ink", "", "Pen"}));
        // The return's own total repeats on each of its lines, but the sum below takes it once:
        // 300 + 120.50 = 420.50, where adding up the column would give 1020.50.
        QCOMPARE(gridColumn(ui.grid(), 6), (QStringList{"300.00", "300.00", "300.00", "120.50"}));
        QCOMPARE(rowColour(ui.grid(), 0), kWhite);
        QCOMPARE(rowColour(ui.grid(), 1), kCream);
        QCOMPARE(rowColour(ui.grid(), 2), kWhite);
        QCOMPARE(rowColour(ui.grid(), 3), kWhite);  // the next return starts white
        QCOMPARE(total(), QStringLiteral("420.50"));
        // A click opens nothing.
        clickRow(ui.grid(), 0);
        // The one open form is the inquiry itself.
        QCOMPARE(forms().openForms().size(), 1);
    }

    void searches_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("purchase returns") << false;
        QTest::newRow("sales returns") << true;
    }
    // Goes from the number search to the period search, then narrows by party and ends with a
    // period that holds nothing. One window is used throughout, so each search must replace the
    // result of the one before.
    void searches() {
        QFETCH(bool, sales);
        parties(sales);
        // The dates sit on the edges of March: the 1st and the 31st must be found by a search for
        // that month, and 1 April must not.
        addRet(sales, {"0000012", QDate(2025, 3, 1), partyA, 10.0, boss, {}});
        addRet(sales, {"0000013", QDate(2025, 3, 31), partyB, 20.0, boss, {}});
        addRet(sales, {"0000014", QDate(2025, 4, 1), partyB, 40.0, boss, {}});
        openInquiry(sales);
        // The inactive customer is offered too, in table order.
        const QStringList offered = ui.entries("Companytxt");
        // Index 0 is the "choose" entry, which means no filter by party.
        QCOMPARE(offered.first(), kChooseEntry);
        // Only the last two entries are compared, so parties already in the table do not disturb
        // the check.
        QCOMPARE(offered.mid(offered.size() - 2), (QStringList{sales ? "Hana" : "Gulf & Sons", sales ? "Omar Old" : "Nile"}));
        ui.choose("Option1");
        // The number must match exactly: "12", an empty box and a leading space all miss
        // "0000012". A search without a hit leaves one blank row, hence the list with a single
        // empty string, and shows no message.
        for (const auto& [typed, found] : std::vector<std::pair<QString, QStringList>>{
                 {"0000012", {"0000012"}}, {"12", {""}}, {"", {""}}, {" 0000012", {""}}}) {
            ui.type("InvNotxt", typed);
            search();
            QCOMPARE(gridColumn(ui.grid(), 0), found);
            QVERIFY(tp->messages.isEmpty());
        }
        ui.choose("Option2");
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 31));
        search();
        QCOMPARE(gridColumn(ui.grid(), 0), (QStringList{"0000012", "0000013"}));
        // The last entry is partyB. It also has 0000014, but that lies in April, outside the
        // period still set, so only 0000013 and its 20.00 remain.
        ui.pick("Companytxt", int(offered.size()) - 1);
        search();
        QCOMPARE(gridColumn(ui.grid(), 0), (QStringList{"0000013"}));
        QCOMPARE(total(), QStringLiteral("20.00"));
        ui.pick("Companytxt", 0);
        // The start lies after the end, so nothing matches. The grid must be disabled again and
        // the total must fall from the previous 20.00 to 0.00.
        ui.period(QDate(2025, 4, 2), QDate(2025, 3, 1));
        search();
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(total(), QStringLiteral("0.00"));
    }

    // A chosen return comes back on the form under the finder, for editing, and nothing else
    // inherits that edit: the next form and the next finder start fresh.
    void finders_data() {
        QTest::addColumn<bool>("sales");
        QTest::newRow("purchase returns") << false;
        QTest::newRow("sales returns") << true;
    }
    // Follows one return through the whole round: an unsaved line on the form, the finder, the
    // return loaded for editing, a second finder left without a choice, the save, and two other
    // forms opened afterwards. The steps build on each other, so their order matters.
    void finders() {
        QFETCH(bool, sales);
        parties(sales);
        // Dated today because chooseFirst leaves the finder's period at its defaults, and another
        // date could fall outside it.
        const qint64 id = addRet(sales, {"0000012", kToday, partyA, 10.0, boss, {pen}});
        db().exec(QStringLiteral("INSERT INTO %1 (Inv_id, Inv_No) VALUES (?, '0000012')")
                      .arg(sales ? QStringLiteral("RSInvNo") : QStringLiteral("RPInvNo")),
                  {id});
        session().DocEditMode = 0;
        if (sales)
            forms().show<ReSalesFrm>(ShowMode::Window);
        else
            forms().show<RePurchaseFrm>(ShowMode::Window);
        // One branch is cast to the base because the two form pointers have different types, and
        // the conditional operator needs a common one.
        ReturnFrm* form = sales ? static_cast<ReturnFrm*>(forms().loaded<ReSalesFrm>()) : forms().loaded<RePurchaseFrm>();
        QVERIFY(form);
        // Unsaved lines on the form give way to the chosen return.
        db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES ('Parts')"));
        // lastInsertId() here is the group inserted by the statement just above, so nothing may be
        // inserted between them.
        db().exec(QStringLiteral("UPDATE Products SET Group_id = ? WHERE id = ?"), {db().lastInsertId(), ink});
        auto* scanner = form->findChild<QLineEdit*>(QStringLiteral("BarCodetxt"));
        scanner->setFocus();
        QTest::keyClicks(scanner, QStringLiteral("222"));
        QTest::keyClick(scanner, Qt::Key_Return);  // the scanner's end key
        auto* quantity = form->findChild<QLineEdit*>(QStringLiteral("Amounttxt"));
        quantity->setFocus();
        // Selecting first makes the typed 1 replace the quantity already there instead of joining
        // it.
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("1"));
        QTest::mouseClick(form->findChild<OwnerButton*>(QStringLiteral("AddBut")), Qt::LeftButton);
        auto* lines = form->findChild<QTableView*>(QStringLiteral("FG"));
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        // Proves that the unsaved Ink line is really on the form; otherwise finding only Pen later
        // would say nothing about it being replaced.
        QCOMPARE(lines->model()->index(0, ReturnCol::Product).data().toString(), QStringLiteral("Ink"));
        auto* search = form->findChild<OwnerButton*>(QStringLiteral("ownerButton5"));
        QVERIFY(search->isEnabled());
        // Set inside the callback and checked after the finder has closed. It stays false if the
        // finder never appears, so that case fails too.
        bool sawDefaults = false;
        // Notes the defaults before touching anything, then picks the party, searches and clicks
        // the first row.
        const auto chooseFirst = [&](ReturnListFrm* f) {
            // A finder opens on the period search from today with no party chosen, and hides the
            // item-lines box, the total and the print button.
            sawDefaults = f->Option2->isChecked() && f->DTFrom->date() == kToday && f->Companytxt->currentIndex() == 0 &&
                          !f->EstimateChk->isVisible() && !f->Totallbl->isVisible() && !f->ownerButton7->isVisible();
            f->Companytxt->setCurrentIndex(f->Companytxt->findText(sales ? QStringLiteral("Hana") : QStringLiteral("Gulf & Sons")));
            QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
            // Clicking a row can close and destroy the finder. The guarded pointer then turns
            // null, so the fallback click does not touch a deleted form.
            QPointer<ReturnListFrm> alive(f);
            clickRow(f->FG, 0);
            // A failed search must not leave the test waiting on the modal finder.
            if (alive) QTest::mouseClick(alive->ownerButton2, Qt::LeftButton);
        };
        // The callback must be in place before the click below, since that click does not return
        // until the modal finder has closed.
        if (sales)
            whenShown<ReSalesSearchFrm>([&](ReSalesSearchFrm* f) { chooseFirst(f); });
        else
            whenShown<RePurchaseSearchFrm>([&](RePurchaseSearchFrm* f) { chooseFirst(f); });
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(sawDefaults);
        QVERIFY(!forms().loaded<ReSalesSearchFrm>() && !forms().loaded<RePurchaseSearchFrm>());
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("ReceNotxt"))->text(), QStringLiteral("0000012"));
        // The sales return keeps its own edit flag; the purchase return's is reset, never left at -1.
        QCOMPARE(session().DocEditMode, 0);
        QCOMPARE(session().ReSalesEditMode, 0);
        // Both kinds of return hand over the chosen header's id in this same session value.
        QCOMPARE(session().CurrentCompinId, id);
        // The one line left is the stored Pen; the unsaved Ink is gone.
        QCOMPARE(lines->model()->rowCount(), 1);
        QCOMPARE(lines->model()->index(0, ReturnCol::Product).data().toString(), QStringLiteral("Pen"));

        // The second opening shows the defaults again; "خروج" changes nothing.
        sawDefaults = false;
        // Closes the finder without searching. The party and the grid must be back at their
        // defaults, although the first opening had chosen a party and filled the grid.
        const auto leave = [&](ReturnListFrm* f) {
            sawDefaults = f->Companytxt->currentIndex() == 0 && f->FG->isEnabled() == false;
            QTest::mouseClick(f->ownerButton2, Qt::LeftButton);
        };
        if (sales)
            whenShown<ReSalesSearchFrm>([&](ReSalesSearchFrm* f) { leave(f); });
        else
            whenShown<RePurchaseSearchFrm>([&](RePurchaseSearchFrm* f) { leave(f); });
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(sawDefaults);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("ReceNotxt"))->text(), QStringLiteral("0000012"));
        // Still the single stored return: the Ink line given up earlier was not saved on the way.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(header(sales))).toInt(), 1);

        // Saving there updates the chosen return; no second one is made.
        tp->messages.clear();
        // Answers any question asked during the save with yes. The messages were cleared just
        // before, so the text found below comes from this save.
        tp->defaultAnswer = MsgAnswer::Yes;
        // Created before the save and kept in scope, so a voucher form opened by it is closed and
        // cannot block the click.
        ModalCloser<VoucherFrm> vouchers;
        QTest::mouseClick(form->findChild<OwnerButton*>(QStringLiteral("SaveBut")), Qt::LeftButton);
        QVERIFY2(tp->texts().contains(QStringLiteral("تم تعديل البيانات")), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(header(sales))).toInt(), 1);
        // The line count stays at one as well, so saving does not add the lines a second time.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1_data WHERE Comp_in_id = ?").arg(header(sales)), {id}).toInt(), 1);

        // The forms opened next start new: the finder left them no edit of its own.
        forms().show<CompinFrm>(ShowMode::Window);
        forms().show<QuFrm>(ShowMode::Window);
        // Number 0000001 shows a new document; a leftover edit would bring up another number, such
        // as the chosen 0000012.
        for (QWidget* next : std::initializer_list<QWidget*>{forms().loaded<CompinFrm>(), forms().loaded<QuFrm>()}) {
            QVERIFY(next);
            QCOMPARE(next->findChild<QLabel*>(QStringLiteral("ReceNotxt"))->text(), QStringLiteral("0000001"));
            auto* grid = next->findChild<QTableView*>(QStringLiteral("FG"));
            // A fresh grid may be disabled or hold at most one row, and either is accepted.
            QVERIFY(!grid->isEnabled() || grid->model()->rowCount() <= 1);
        }
        forms().unload<CompinFrm>();
        forms().unload<QuFrm>();
    }

    // Checks when the list refuses to print, then what the printed pages hold. Printing needs both
    // an unticked item-lines box and a grid filled by a summary search.
    void printedList() {
        parties(true);
        // Seventy returns are enough to run onto a second page, and at 10 each they total 700.00.
        // The numbers are padded to seven digits, so 1 becomes 0000001.
        for (int i = 1; i <= 70; ++i)
            addRet(true, {QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')), QDate(2025, 3, 2), partyA, 10.0, boss, {pen}});
        openInquiry(true);
        ui.period(QDate(2025, 3, 1), QDate(2025, 3, 31));
        itemLines(true);
        search();
        tp->clear();
        ui.press("ownerButton7");
        // Item lines never print, nor an item-lines grid left after unticking: the list says why.
        const QString why = QStringLiteral("قائمة الأصناف لا تطبع، أزل علامة \"عرض الأصناف\" ثم ابحث واطبع قائمة المرتجعات");
        QCOMPARE(tp->texts(), QStringList{why});
        // Unticking without a new search leaves the item lines in the grid, so the next print is
        // refused for the same reason.
        itemLines(false);
        ui.press("ownerButton7");
        QCOMPARE(tp->texts(), (QStringList{why, why}));
        QCOMPARE(tp->previews, 0);
        tp->clear();
        // With the box off, this search brings back the summary, and printing is allowed.
        search();
        ui.press("ownerButton7");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->previews, 1);
        const QString first = pdfText(tp->previewPdf, 1);
        const QString all = pdfText(tp->previewPdf);
        for (const QString& s : {QStringLiteral("العميل"), QStringLiteral("مرتجع رقم"), QStringLiteral("0000001"),
                                 QStringLiteral("استعلام عن مرتجع المبيعات")})
            QVERIFY2(first.contains(s), qPrintable(s + u'\n' + first));
        // The total is looked for across all pages, as it does not have to be on the first. On
        // failure the last 600 characters are shown, where the end of the list is.
        QVERIFY2(all.contains(QStringLiteral("اجمالي المرتجع")) && all.contains(QStringLiteral("700.00")), qPrintable(all.right(600)));
        const QString second = pdfText(tp->previewPdf, 2);
        // The column heading must be repeated on the second page.
        QVERIFY2(second.contains(QStringLiteral("مرتجع رقم")), qPrintable(second));
        // The list of returns with the item-lines box ticked since: the box counts, and says so.
        itemLines(true);
        ui.press("ownerButton7");
        // One message is expected, not two, because the successful print before it left none. The
        // preview count also stays at 1.
        QCOMPARE(tp->texts(), QStringList{why});
        QCOMPARE(tp->previews, 1);
    }

    // Exports the same item-lines grid as XML and as HTML, then reads both files back with outside
    // tools, so the check does not lean on the program's own encoding.
    void itemLinesExport() {
        parties(false);
        addRet(false, {"0000001", kToday, partyA, 300.0, boss, {pen, ink}});
        openInquiry(false);
        itemLines(true);
        search();
        ui.press("ownerButton3");
        const QString xml = out.filePath(QStringLiteral("lines.xml"));
        const QString html = out.filePath(QStringLiteral("lines.html"));
        // The path is queued before the button is pressed, because the file dialog takes its
        // answer from here during the press.
        tp->chosenPaths.push_back(xml);
        ui.press("ownerButton4");
        ui.press("ownerButton3");
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton6");
        QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        // With --noout the tool prints only errors, so success means the file is well-formed XML.
        const ToolRun lint = runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
        QVERIFY2(lint.ok(), qPrintable(lint.text()));
        // The file is written in the Arabic Windows code page, so it is converted to UTF-8 before
        // its text is searched.
        const QString x = QString::fromUtf8(runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                                             QStringLiteral("-t"), QStringLiteral("UTF-8"), xml}).out);
        // The XML carries the party and the total but no product names. The ampersand in "Gulf &
        // Sons" must appear escaped.
        QVERIFY2(!x.contains(QStringLiteral("Pen")) && x.contains(QStringLiteral("Gulf &amp; Sons")) &&
                     x.contains(QStringLiteral("300.00")),
                 qPrintable(x));
        const QString page = QString::fromUtf8(runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                                                QStringLiteral("-t"), QStringLiteral("UTF-8"), html}).out);
        // The HTML page, unlike the XML, does list the products, under a bold heading cell.
        QVERIFY2(page.contains(QStringLiteral("<TD>Pen</TD>")) && page.contains(QStringLiteral("<TD>Ink</TD>")) &&
                     page.contains(QStringLiteral("<TD><B>المنتج</B></TD>")),
                 qPrintable(page));
        // A cancelled dialog writes nothing.
        QFile::remove(html);
        // No path is queued this time, which stands for a cancelled dialog. The earlier page was
        // deleted above, so a file found now could only come from this press.
        ui.press("ownerButton3");
        ui.press("ownerButton6");
        QVERIFY(!QFile::exists(html));
    }
    // Every search of both lists reads an index of the returns: no scan of a return table.
    void queryPlans_data() {
        // Two kinds of return, two layouts and three ways of searching give twelve rows, each
        // naming the index its plan must use.
        QTest::addColumn<int>("party");
        QTest::addColumn<int>("mode");  // 0 number, 1 period, 2 one party's period
        QTest::addColumn<bool>("itemLines");
        QTest::addColumn<QString>("index");
        const std::pair<int, QString> parties[] = {{int(ReturnParty::Supplier), "ReComp_in"},
                                                   {int(ReturnParty::Customer), "ReSComp_in"}};
        for (const auto& [party, table] : parties) {
            for (bool lines : {false, true}) {
                const QString tag = table + (lines ? " lines " : " ");
                // For suppliers this expects ix_ReComp_in_InvNo, so a renamed table or index has
                // to be changed here as well.
                QTest::newRow(qPrintable(tag + "number")) << party << 0 << lines << "ix_" + table + "_InvNo";
                QTest::newRow(qPrintable(tag + "period")) << party << 1 << lines << "ix_" + table + "_DateNo_of_Purchase";
                // With a party and a period both given, the party's index is the one expected, not
                // the date's.
                QTest::newRow(qPrintable(tag + "party")) << party << 2 << lines << "ix_" + table + "_Company_id";
            }
        }
    }
    // Asks the store for the statement directly, without opening a form, and inspects the
    // database's plan for it.
    void queryPlans() {
        QFETCH(int, party);
        QFETCH(int, mode);
        QFETCH(bool, itemLines);
        QFETCH(QString, index);
        ReturnListFilter f;
        f.byNumber = mode == 0;
        f.number = QStringLiteral("0000012");
        // Left unset in the other modes, so those search without a party. The id needs no matching
        // row, since only the plan is examined.
        if (mode == 2) f.partyId = 3;
        f.from = QDate(2024, 1, 1);
        f.to = QDate(2024, 12, 31);
        const ReturnListStore::Statement st = ReturnListStore::searchStatement(ReturnParty(party), f, itemLines);
        const QStringList plan = queryPlan(st.sql, st.values);
        const QString all = plan.join(u'\n');
        QVERIFY2(all.contains(index), qPrintable(all));
        // SQLite begins a step that walks a whole table or index with SCAN and a keyed lookup with
        // SEARCH. Checking each step also covers the joined tables, not just the returns.
        for (const QString& step : plan) QVERIFY2(!step.startsWith(QStringLiteral("SCAN ")), qPrintable(all));
    }
};

// Supplies main() with the Qt application the widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestReturnLists)
#include "test_return_lists.moc"
