// The manufacturers window as the staff use it: add with the duplicate check, change, delete
// after the question, the banded list, and its menu entry.
#include <QMdiSubWindow>

#include "SideFormsFixture.h"
#include "catalogue/ManufFrm.h"
#include "catalogue/SideOpeners.h"
#include "mainwindow/MainFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Writes the row straight to the table, past the window and its duplicate check, so a test can set
// up what it needs. The id is read right after the insert, because another insert would replace
// it.
qint64 addMaker(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Manuf (Manuf) VALUES (?)"), {name});
    return db().lastInsertId();
}

}  // namespace

class TestManufacturers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    FormDriver ui;

    TestPlatform& shown() { return **platform; }
    ManufFrm* open() { return ui.open<ManufFrm>(); }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
    }
    // Takes things down in the reverse order of init: open forms go first, while the platform and
    // the folder they were opened with still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    // With no maker stored the grid still has one row, so the row count alone can't tell an empty
    // list from a list of one; the disabled grid does. Saving with nothing typed is answered by a
    // critical message.
    void emptyTable() {
        open();
        QCOMPARE(ui.grid()->rowCount(), 1);
        QVERIFY(!ui.grid()->isEnabled());
        QCOMPARE(ui.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("المصنعين"));
        QVERIFY(!ui.w<OwnerButton>(QStringLiteral("DeleteBut"))->isEnabled());
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("من فضلك ادخل المصنع"));
        QCOMPARE(shown().last().icon, MsgIcon::Critical);
    }

    void addRefusesAnExistingName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << "Samsung" << true;
        QTest::newRow("other letter case") << "SAMSUNG" << true;
        QTest::newRow("new") << QStringLiteral("صيني") << false;
        QTest::newRow("with a quote") << "O'Neil" << false;
    }
    // One maker is stored beforehand, so a refusal leaves 1 row and a save makes 2. A refused name
    // stays in the box for correction, while a saved one is cleared. The duplicate check ignores
    // letter case, as the SAMSUNG row shows.
    void addRefusesAnExistingName() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        addMaker(QStringLiteral("Samsung"));
        open();
        ui.type(QStringLiteral("Manuftxt"), typed);
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, refused ? QStringLiteral("هذا المصنع موجود مسبقاً !") : QStringLiteral("تم حفظ البيانات"));
        QCOMPARE(count("SELECT count(*) FROM Manuf"), refused ? 1 : 2);
        QCOMPARE(ui.box(QStringLiteral("Manuftxt"))->text(), refused ? typed : QString());
        if (!refused) QCOMPARE(count("SELECT count(*) FROM Manuf WHERE Manuf = ?", {typed}), 1);
    }

    void changeDeleteAndBands() {
        const qint64 lg = addMaker(QStringLiteral("LG"));
        addMaker(QStringLiteral("Apple"));
        addMaker(QStringLiteral("Dell"));
        open();
        // The makers were added as LG, Apple, Dell, so this order proves that the list is sorted
        // by name.
        QCOMPARE(ui.column(0), (QStringList{"Apple", "Dell", "LG"}));
        QCOMPARE(ui.grid()->item(0, 0)->background().color(), QColor(255, 255, 255));
        QCOMPARE(ui.grid()->item(1, 0)->background().color(), QColor(255, 238, 192));
        QCOMPARE(ui.grid()->item(2, 0)->background().color(), QColor(255, 255, 255));

        // A change may take another maker's name.
        ui.clickRow(3);
        // clickRow counts from 1 while item() counts from 0: row 3 is item(2, 0), which is LG.
        QCOMPARE(ui.box(QStringLiteral("Manuftxt"))->text(), QStringLiteral("LG"));
        ui.type(QStringLiteral("Manuftxt"), QStringLiteral("dell"));
        ui.press(QStringLiteral("SaveBut"));
        QCOMPARE(shown().last().text, QStringLiteral("تم تعديل البيانات"));
        // Looked up by id, because after the change two rows hold this name, differing only in
        // letter case.
        QCOMPARE(db().scalar("SELECT Manuf FROM Manuf WHERE id = ?", {lg}).toString(), QStringLiteral("dell"));
        QVERIFY(!ui.w<OwnerButton>(QStringLiteral("DeleteBut"))->isEnabled());

        ui.clickRow(1);
        // The answer has to be set before the press, since the question is asked and answered
        // while the press runs. After No, the question is still the last message, all 3 rows
        // remain and the box keeps Apple.
        shown().answers = {MsgAnswer::No};
        ui.press(QStringLiteral("DeleteBut"));
        QCOMPARE(shown().last().text, QStringLiteral("من فضلك أكد أمر الحذف ؟"));
        QCOMPARE(count("SELECT count(*) FROM Manuf"), 3);
        QCOMPARE(ui.box(QStringLiteral("Manuftxt"))->text(), QStringLiteral("Apple"));
        shown().answers = {MsgAnswer::Yes};
        ui.press(QStringLiteral("DeleteBut"));
        QCOMPARE(shown().last().text, QStringLiteral("تم حذف البيانات"));
        QCOMPARE(count("SELECT count(*) FROM Manuf WHERE Manuf = 'Apple'"), 0);
        // Of the three makers only Dell and the renamed dell are left.
        QCOMPARE(ui.column(0).size(), 2);
    }

    void menuOpensAChildWindow() {
        registerCatalogueSideForms();
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        session().CurrentStaffId = addStaffWithout({});
        main.runEntry(QStringLiteral("M213"));
        ManufFrm* form = forms().loaded<ManufFrm>();
        QVERIFY(form);
        // A QMdiSubWindow as parent shows that the form was placed inside the main window's area
        // and not opened as a window of its own.
        QVERIFY(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        QCOMPARE(form->windowTitle(), QStringLiteral("المصنعين"));
    }
};

QTEST_MAIN(TestManufacturers)
#include "test_manufacturers.moc"
