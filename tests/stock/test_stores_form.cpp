// The branch store master as a storekeeper works it: saving and changing stores with their checks,
// the damaged-goods name, deleting only an unused store, the search by field, and the printed list
// with its XML and HTML exports read back with outside tools.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "FreshShop.h"
#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "stock/BranchStore.h"
#include "stock/StoresFrm.h"

using namespace tirvex;
using namespace tirvex::test;

// Works the stores window through its own widgets, as a user would. Rows are counted from 1 here
// and turned into the model's rows from 0, while columns keep the model's own numbers: the tests
// read the name from column 1 and the balance from column 6.
class StoresDriver : public FormControls<StoresFrm> {
public:
    // Selecting everything first makes the typed keys replace the old text. An empty text brings
    // no key that could do that, so Backspace removes the selection instead.
    void type(const char* name, const QString& text) {
        auto* b = w<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty()) QTest::keyClick(b, Qt::Key_Backspace);
        typeKeys(b, text);
    }
    QTableView* grid() const { return w<QTableView>("FG"); }
    // A disabled grid counts as empty, whatever rows its model still holds; column() and rowOf()
    // go by this count too.
    int rows() const { return grid()->isEnabled() ? grid()->model()->rowCount() : 0; }
    QString cell(int row, int column) const { return grid()->model()->index(row - 1, column).data().toString(); }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 1; r <= rows(); ++r) out << cell(r, c);
        return out;
    }
    void clickRow(int row) {
        const QModelIndex index = grid()->model()->index(row - 1, 1);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }
    // The first row with this name, or 0 when none is listed, since indexOf then gives -1.
    // clickRow() needs a row of at least 1, so pass on only a name that is in the present list.
    int rowOf(const QString& name) const { return int(column(1).indexOf(name)) + 1; }
    // The field is set before the text, so that the keys are searched under the new field. No
    // search button is pressed: the list has to follow the typing.
    void searchBy(int field, const QString& text) {
        w<QComboBox>("SearchFieldtxt")->setCurrentIndex(field);
        type("SearchValuetxt", text);
    }
    // Adds a store only while none is loaded; with one loaded, the same button saves a change to
    // it. Nothing is checked here, so a caller learns of a refusal from the last message or the
    // store count.
    void newStore(const QString& code, const QString& name) {
        type("Codetxt", code);
        type("Nametxt", name);
        press("SaveBut");
    }
};

class TestStoresForm : public QObject, FreshShop {
    Q_OBJECT
    StoresDriver ui;
    QTemporaryDir out;

    // A null result turns into 0, so idOf() gives 0 for a name that is not in the table; the
    // delete test takes that as proof that the row is gone.
    qint64 count(const QString& sql, std::initializer_list<QVariant> v = {}) { return db().scalar(sql, v).toLongLong(); }
    qint64 stores() { return count(QStringLiteral("SELECT count(*) FROM Branches")); }
    qint64 idOf(const QString& name) { return count(QStringLiteral("SELECT id FROM Branches WHERE Name = ?"), {name}); }

private slots:
    void init() {
        openShop();
        // The reset comes before the staff id is set, so that it cannot wipe the id again.
        session().resetValues();
        const qint64 staff = addStaff(QStringLiteral("keeper"), QString(), true);
        session().CurrentStaffId = staff;
        ui.showAsWindow();
    }
    void cleanup() {
        // The window closes first, while the platform and the folder set up for it still exist.
        ui.close();
        platform.reset();
        folder.reset();
    }

    void savesAndChecks() {
        // The shop already holds the damaged-goods store, so later counts are compared with this
        // start value and not with 0.
        const qint64 before = stores();
        tp->clear();
        ui.newStore(QStringLiteral("1"), QString());
        QCOMPARE(tp->last().text, kEnterNameText);
        // Only a truly empty name is refused: two spaces pass the check and are stored untrimmed.
        ui.newStore(QStringLiteral("1"), QStringLiteral("  "));
        QCOMPARE(tp->last().text, QStringLiteral("تم حفظ البيانات"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Name FROM Branches WHERE Code = '1'")).toString(), QStringLiteral("  "));
        ui.newStore(QStringLiteral("1"), QStringLiteral("Other"));
        QCOMPARE(tp->last().text, kCodeTakenText);
        // An empty code counts as a code too: the first store without one is saved, the second is
        // refused because that code is taken.
        ui.newStore(QString(), QStringLiteral("No code"));
        ui.newStore(QString(), QStringLiteral("No code again"));
        QCOMPARE(tp->last().text, kCodeTakenText);
        ui.newStore(QStringLiteral("2"), QStringLiteral("Second"));
        // Six saves were tried and three went through: the name of two spaces, "No code" and
        // "Second".
        QCOMPARE(stores(), before + 3);
        // A changed store may not take another store's code.
        ui.clickRow(ui.rowOf(QStringLiteral("Second")));
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("Second"));
        ui.type("Codetxt", QStringLiteral("1"));
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, kCodeTakenText);
        // The refusal left the store loaded, so the city and the restored code go into the same
        // row. Code 2 is this store's own, which the check does not count as taken.
        ui.type("Citytxt", QStringLiteral("Town"));
        ui.type("Codetxt", QStringLiteral("2"));
        ui.press("SaveBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT City FROM Branches WHERE Name = 'Second'")).toString(), QStringLiteral("Town"));
        // A saved change empties the form, so the next newStore() adds a store instead of changing
        // "Second".
        QCOMPARE(ui.text("Nametxt"), QString());
        // The damaged-goods name is never saved, new or loaded: nothing written, nothing shown.
        tp->clear();
        ui.newStore(QStringLiteral("5"), kDamagedGoodsStore);
        // Loading "Second" tries the same name on the path that changes a store, after the path
        // that adds one.
        ui.clickRow(ui.rowOf(QStringLiteral("Second")));
        ui.type("Nametxt", kDamagedGoodsStore);
        ui.press("SaveBut");
        QVERIFY(tp->messages.isEmpty());
        // The one row is the shop's own; a second would mean that one of the two saves got
        // through.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Branches WHERE Name = ?"), {kDamagedGoodsStore}), 1);
        // The damaged-goods row itself loads like any other.
        ui.clickRow(ui.rowOf(kDamagedGoodsStore));
        QCOMPARE(ui.text("Codetxt"), QStringLiteral("999"));
    }

    void deleteOnlyAnUnusedStore() {
        ui.newStore(QStringLiteral("1"), QStringLiteral("Full"));
        ui.newStore(QStringLiteral("2"), QStringLiteral("Empty"));
        // Both stores get a stock row and differ only in the quantity, 3 against 0: the quantity
        // keeps a store, not the mere presence of a row.
        db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (1, ?, 3)"), {idOf("Full")});
        db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (1, ?, 0)"), {idOf("Empty")});
        ui.clickRow(ui.rowOf(QStringLiteral("Full")));
        tp->clear();
        ui.press("DeleteBut");
        QCOMPARE(tp->last().text, kStoreInUseText);
        QVERIFY(idOf("Full") > 0);
        ui.clickRow(ui.rowOf(QStringLiteral("Empty")));
        ui.press("DeleteBut");
        QCOMPARE(tp->last().text, QStringLiteral("تم حذف البيانات"));
        QCOMPARE(idOf("Empty"), 0);
        // A transfer naming a store keeps it too.
        db().exec(QStringLiteral("UPDATE SProducts SET Available = 0"));
        // With all stock at 0 the transfer alone can hold the store, and it names it only as the
        // target, in ToBranchID. BranchStore is asked directly, without the window.
        db().exec(QStringLiteral("INSERT INTO OutComp_in (InvNo, OPT, BranchID, ToBranchID) VALUES ('0000001', 2, 0, ?)"),
                  {idOf("Full")});
        QVERIFY(BranchStore(db()).inUse(idOf("Full")));
    }

    void stripesAndSearch() {
        // Each name serves as the code too, which keeps the codes distinct. The names are entered
        // out of alphabetical order, so the search below can show its sorting.
        for (const char* name : {"بستان", "باب", "%off", "xoff", "Alpha", "بحر"})
            ui.newStore(QString::fromUtf8(name), QString::fromUtf8(name));
        // The six stores just added and the damaged-goods one.
        QCOMPARE(ui.rows(), 7);
        const QColor white(255, 255, 255), cream(255, 238, 192);
        for (int r = 1; r <= 7; ++r)
            QCOMPARE(ui.grid()->model()->index(r - 1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), r % 2 ? white : cream);
        QCOMPARE(ui.cell(1, 6), QStringLiteral("0"));
        // A store is loaded first so that the search has something to clear: the fields must empty
        // and the delete button go dead.
        ui.clickRow(ui.rowOf(QStringLiteral("Alpha")));
        ui.searchBy(2, QStringLiteral("ب"));
        QCOMPARE(ui.column(1), (QStringList{"باب", "بحر", "بستان"}));
        QCOMPARE(ui.text("Nametxt"), QString());
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());
        QCOMPARE(ui.cell(1, 6), QString());
        // As an SQL wildcard the sign would match "xoff" and all the others; only the name that
        // really contains it may be listed.
        ui.searchBy(2, QStringLiteral("%"));
        QCOMPARE(ui.column(1), QStringList{"%off"});
        ui.searchBy(2, QStringLiteral("zz"));
        QCOMPARE(ui.rows(), 0);
        // "-- Choose --" lists all by id and keeps a loaded store.
        ui.searchBy(0, QString());
        ui.clickRow(ui.rowOf(QStringLiteral("Alpha")));
        // Moving to field 1 empties the form; going back to 0 lists all seven but does not load
        // the store again.
        ui.w<QComboBox>("SearchFieldtxt")->setCurrentIndex(1);
        ui.w<QComboBox>("SearchFieldtxt")->setCurrentIndex(0);
        QCOMPARE(ui.rows(), 7);
        QCOMPARE(ui.text("Nametxt"), QString());
        ui.clickRow(ui.rowOf(QStringLiteral("Alpha")));
        // The field is already at 0, so this sends no change signal; the typed "q" is what must
        // neither filter the list nor unload the store.
        ui.w<QComboBox>("SearchFieldtxt")->setCurrentIndex(0);
        ui.type("SearchValuetxt", QStringLiteral("q"));
        QCOMPARE(ui.text("Nametxt"), QStringLiteral("Alpha"));
        QVERIFY(ui.form->StoreEditMode);
        // It was there before the six others, so it has the lowest id and leads the list.
        QCOMPARE(ui.column(1).first(), kDamagedGoodsStore);
    }

    void printAndExports() {
        ui.newStore(QStringLiteral("7"), QStringLiteral("A & <B>"));
        // Written straight to the table, which the window does not notice, so FillFG() has to
        // reload the list before printing.
        db().exec(QStringLiteral("UPDATE Branches SET Phone1 = '555', City = 'Town', Country = 'Land', Email = 'a@b' WHERE Code = '7'"));
        ui.form->FillFG();
        tp->previewPdf = out.filePath(QStringLiteral("stores.pdf"));
        ui.press("ownerButton1");
        QCOMPARE(tp->previews, 1);
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("تقرير عن المخازن")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("555")) && text.contains(QStringLiteral("Town")) && text.contains(QStringLiteral("Land")));
        // The report leaves out the e-mail, value and heading alike, whereas the XML export below
        // carries it.
        QVERIFY(!text.contains(QStringLiteral("a@b")));
        QVERIFY(!text.contains(QStringLiteral("بريد الكتروني")));
        QVERIFY(text.contains(QStringLiteral("اجمالي الرصيد")) && !text.contains(QStringLiteral("0.00")));

        QVERIFY(!ui.w<OwnerButton>("ownerButton4")->isHidden());
        ui.press("ownerButton4");
        QVERIFY(!ui.w<QWidget>("ExportFrm")->isHidden());
        const QString xml = out.filePath(QStringLiteral("Supplying_Companies.xml"));
        // The path is queued before the press because the file dialog takes its answer from this
        // list while the press is handled.
        tp->chosenPaths.push_back(xml);
        ui.press("ownerButton3");
        QVERIFY2(!tp->dialogs.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->dialogs.last().proposedName, QStringLiteral("Supplying_Companies.xml"));
        // The full list runs by id, so the last record is the store added above.
        const ToolRun names = runTool(QStringLiteral("xmllint"),
                                      {QStringLiteral("--xpath"), QStringLiteral("/Companies_Data/Record[last()]/*"), xml});
        QVERIFY2(names.ok(), qPrintable(names.text()));
        const QString elements = QString::fromUtf8(names.out);
        QStringList order;
        for (const char* e : {"Code", "Name", "Phone1", "City", "Country", "Email"}) order << QString::fromLatin1(e);
        // Position of the element before. Starting at -1 lets the first one stand at 0, while an
        // absent one, also -1, fails the comparison just as one out of order does.
        int at = -1;
        for (const QString& e : order) {
            const int next = int(elements.indexOf(u'<' + e + u'>'));
            QVERIFY2(next > at, qPrintable(elements));
            at = next;
        }
        QVERIFY(elements.contains(QStringLiteral("A &amp; &lt;B&gt;")));

        const QString html = out.filePath(QStringLiteral("Supplying_Companies.html"));
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton4");
        ui.press("ownerButton6");
        // The page is written in the Arabic Windows code page, so it is converted before its text
        // is compared.
        const ToolRun page = runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                               QStringLiteral("-t"), QStringLiteral("UTF-8"), html});
        QVERIFY(page.ok());
        const QString body = QString::fromUtf8(page.out);
        QCOMPARE(body.count(QStringLiteral("<TD><B>")), 7);
        QVERIFY(body.contains(QStringLiteral("<TD>0</TD>")));
        QVERIFY(body.contains(QStringLiteral("A &amp; &lt;B&gt;")));
        // After a search the balances are empty; a cancelled dialog writes nothing.
        ui.searchBy(2, QStringLiteral("A"));
        // The earlier page is removed, so what is read next can only come from the export after
        // the search.
        QFile::remove(html);
        tp->chosenPaths.push_back(html);
        ui.press("ownerButton4");
        ui.press("ownerButton6");
        const QString searched = QString::fromUtf8(runTool(QStringLiteral("iconv"), {"-f", "CP1256", "-t", "UTF-8", html}).out);
        QVERIFY(!searched.contains(QStringLiteral("<TD>0</TD>")));
        // No path is queued this time, which the dialog treats as cancelled; with the old file
        // gone, any file found would be a new one.
        QFile::remove(html);
        ui.press("ownerButton4");
        ui.press("ownerButton6");
        QVERIFY(!QFile::exists(html));
    }
};

QTEST_MAIN(TestStoresForm)
#include "test_stores_form.moc"
