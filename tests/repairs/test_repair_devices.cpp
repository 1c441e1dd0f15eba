// The device type and model windows as the desk keeps them; checked on the tables and the grids.
#include <QTableWidget>

#include "RepairFixture.h"
#include "repairs/DeviceForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
// Gives the first column in the order the query returns it. The callers compare whole lists, so
// their SQL carries ORDER BY id to make that order fixed.
QStringList names(const QString& sql) {
    QStringList all;
    Query q = db().query(sql);
    while (q.next()) all << q.toText(0);
    return all;
}
}  // namespace

// Qt Test runs each private slot below as a separate case, with init() before it and cleanup()
// after it, so no case relies on rows or windows left by another.
class TestRepairDevices : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: set in init() and dangling once cleanup() resets platform, so use it
    // only inside a test.
    TestPlatform* tp = nullptr;

    // The form manager keeps the window; the returned pointer is not the caller's to delete and
    // must not be used after unloadAllForms().
    template <class F>
    F* open() {
        forms().show<F>(ShowMode::Window);
        return forms().loaded<F>();
    }
    // A cell without an item reads as an empty string, so every grid row yields one entry and the
    // list also checks the row count.
    static QStringList gridNames(DeviceListFrm* f) {
        QStringList all;
        for (int r = 0; r < f->FG->rowCount(); ++r) all << (f->FG->item(r, 0) ? f->FG->item(r, 0)->text() : QString());
        return all;
    }
    // gridRow counts from 1, the table's model from 0: row 2 clicks model index 1. visualRect() is
    // in viewport coordinates, hence the click goes to the viewport and not to the table.
    static void clickRow(DeviceListFrm* f, int gridRow) {
        QTableWidget* g = f->FG;
        const QRect at = g->visualRect(g->model()->index(gridRow - 1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at.center());
    }
    static void typeName(DeviceListFrm* f, const QString& name) {
        f->Nametxt->setFocus();
        f->Nametxt->selectAll();
        // keyClicks() with an empty string sends no key and would leave the old text selected but
        // intact; Backspace removes it.
        if (name.isEmpty())
            QTest::keyClick(f->Nametxt, Qt::Key_Backspace);
        else
            QTest::keyClicks(f->Nametxt, name);
    }
    static void press(OwnerButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void chooseType(ModelsFrm* f, int entry) {
        f->Devtxt->setFocus();
        f->Devtxt->setCurrentIndex(entry);
        // setCurrentIndex() does not emit activated, which Qt keeps for a user's choice, so it is
        // emitted by hand.
        emit f->Devtxt->activated(entry);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        session().resetValues();
    }
    // Takes things down in the reverse of init(): windows go first, while the platform and the
    // folder still exist.
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void typesAreAddedRenamedAndDeleted() {
        auto* f = open<DevicesFrm>();
        QCOMPARE(f->windowTitle(), QStringLiteral("اضافة نوع جهاز"));
        QVERIFY(!f->FG->isEnabled());
        // With no types stored the grid still has one row, so rowCount() alone does not tell an
        // empty list; the disabled state does.
        QCOMPARE(f->FG->rowCount(), 1);
        QVERIFY(!f->DeleteBut->isEnabled());
        press(f->SaveBut);
        QCOMPARE(tp->last().text, QStringLiteral("من فضلك أدخل نوع الجهاز"));
        QCOMPARE(tp->last().title, QStringLiteral("Halverna - HLVN"));
        // Only an empty name is refused: two spaces and a repeated name are both stored.
        for (const QString& n : {QStringLiteral("Laptop"), QStringLiteral("  "), QStringLiteral("Laptop")}) {
            typeName(f, n);
            press(f->SaveBut);
        }
        QCOMPARE(names(QStringLiteral("SELECT Name FROM Devices ORDER BY id")),
                 (QStringList{QStringLiteral("Laptop"), QStringLiteral("  "), QStringLiteral("Laptop")}));
        QCOMPARE(gridNames(f), names(QStringLiteral("SELECT Name FROM Devices ORDER BY id")));
        clickRow(f, 2);
        QVERIFY(f->editMode());
        QCOMPARE(f->Nametxt->text(), QStringLiteral("  "));
        typeName(f, QStringLiteral("Printer"));
        press(f->SaveBut);
        QCOMPARE(gridNames(f), (QStringList{QStringLiteral("Laptop"), QStringLiteral("Printer"), QStringLiteral("Laptop")}));
        QVERIFY(!f->editMode());
        // Row 3 is the second Laptop. Deleting by name would take both, and deleting the first
        // would leave Printer, Laptop; the expected Laptop, Printer shows that the clicked row's
        // record went.
        clickRow(f, 3);
        press(f->DeleteBut);
        QCOMPARE(names(QStringLiteral("SELECT Name FROM Devices ORDER BY id")),
                 (QStringList{QStringLiteral("Laptop"), QStringLiteral("Printer")}));
        QVERIFY(!f->DeleteBut->isEnabled());
    }

    void aTypeOrModelACardNamesStays() {
        const qint64 laptop = addDevice(QStringLiteral("Laptop"));
        const qint64 dell = addModel(QStringLiteral("Dell"), laptop);
        addCard({.device = laptop, .model = dell});
        auto* types = open<DevicesFrm>();
        clickRow(types, 1);
        // Drops earlier messages so that the count of one below belongs to the refused delete
        // alone.
        tp->clear();
        press(types->DeleteBut);
        QCOMPARE(tp->texts().size(), 1);
        QCOMPARE(tp->last().title, QStringLiteral("Halverna - HLVN"));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Devices")), qint64(1));
        types->ownerButton1->Click();
        auto* models = open<ModelsFrm>();
        chooseType(models, 1);
        clickRow(models, 1);
        tp->clear();
        press(models->DeleteBut);
        QCOMPARE(tp->texts().size(), 1);
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Models")), qint64(1));
    }

    void modelsFollowTheirType() {
        const qint64 laptop = addDevice(QStringLiteral("Laptop"));
        const qint64 desktop = addDevice(QStringLiteral("Desktop"));
        addModel(QStringLiteral("Dell"), laptop);
        addModel(QStringLiteral("HP"), laptop);
        const qint64 optiplex = addModel(QStringLiteral("Optiplex"), desktop);
        auto* f = open<ModelsFrm>();
        QCOMPARE(f->windowTitle(), QStringLiteral("اضالة موديل"));
        // Two types plus the placeholder at entry 0, so entry 1 is Laptop and entry 2 is Desktop.
        QCOMPARE(f->Devtxt->count(), 3);
        QCOMPARE(f->Devtxt->currentIndex(), 0);
        // The placeholder and an empty name: only the type is asked for.
        tp->clear();
        press(f->SaveBut);
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك اختر نوع الجهاز")});
        chooseType(f, 1);
        QCOMPARE(gridNames(f), (QStringList{QStringLiteral("Dell"), QStringLiteral("HP")}));
        tp->clear();
        press(f->SaveBut);
        QCOMPARE(tp->texts(), QStringList{QStringLiteral("من فضلك أدخل الموديل")});
        typeName(f, QStringLiteral("Lenovo"));
        press(f->SaveBut);
        // Saving keeps the chosen type and refreshes its list, unlike deleting, which returns to
        // the placeholder further down.
        QCOMPARE(f->Devtxt->currentIndex(), 1);
        QCOMPARE(gridNames(f), (QStringList{QStringLiteral("Dell"), QStringLiteral("HP"), QStringLiteral("Lenovo")}));
        QCOMPARE(sqlNumber(QStringLiteral("SELECT Devid FROM Models WHERE Name = 'Lenovo'")), laptop);

        // A model chosen, then another type: Delete and Save act on nothing of the earlier list.
        clickRow(f, 2);
        QVERIFY(f->DeleteBut->isEnabled());
        chooseType(f, 2);
        QVERIFY(!f->editMode());
        QVERIFY(!f->DeleteBut->isEnabled());
        // Zero means no row is chosen, since grid rows count from 1.
        QCOMPARE(f->selectedRow(), 0);
        // The model deleted is the one clicked in the list shown.
        clickRow(f, 1);
        press(f->DeleteBut);
        // Row 2 of the Laptop list was HP; row 1 of the Desktop list is Optiplex, and only that id
        // may vanish.
        QCOMPARE(sqlNumber(QStringLiteral("SELECT count(*) FROM Models WHERE id = ?"), {optiplex}), qint64(0));
        QCOMPARE(names(QStringLiteral("SELECT Name FROM Models ORDER BY id")),
                 (QStringList{QStringLiteral("Dell"), QStringLiteral("HP"), QStringLiteral("Lenovo")}));
        QCOMPARE(f->Devtxt->currentIndex(), 0);
        QVERIFY(!f->FG->isEnabled());

        // Renaming keeps the id, and files the model under the type chosen at that moment.
        chooseType(f, 1);
        clickRow(f, 1);
        // The entry is already 1, so setCurrentIndex() changes nothing and the form hears only
        // activated. The row is clicked again afterwards so that the rename starts from a fresh
        // selection.
        chooseType(f, 1);
        clickRow(f, 1);
        typeName(f, QStringLiteral("Dell XPS"));
        press(f->SaveBut);
        // Dell was added first and has the lowest id. Had the rename inserted a new record, Dell
        // or HP would come first here.
        QCOMPARE(names(QStringLiteral("SELECT Name FROM Models ORDER BY id")).first(), QStringLiteral("Dell XPS"));
        chooseType(f, 0);
        QVERIFY(!f->FG->isEnabled());
    }
};

QTEST_MAIN(TestRepairDevices)
#include "test_repair_devices.moc"
