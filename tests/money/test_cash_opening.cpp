// The cash drawer's opening balance window worked as a user works it: the load of row 1, the key
// filter, the save that always writes row 1, and the exit that writes nothing.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "CashFixture.h"
#include "FormControls.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "mainwindow/MenuEntries.h"
#include "money/BoxRasidFrm.h"
#include "money/CashDrawer.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// Reads the table back as text, one list of id, MD, RSD and storage type per row. The typeof
// column tells a number from a text that looks the same, and a NULL comes back as "null" so that
// it can't pass for an empty text. Sorting by id keeps the comparison independent of the order
// rows were written in.
QList<QStringList> drawerRows() {
    QList<QStringList> rows;
    Query q = db().query(QStringLiteral("SELECT id, MD, RSD, typeof(RSD) FROM CashDrawer ORDER BY id"));
    while (q.next()) rows << QStringList{q.value(0).toString(), q.isNull(1) ? QStringLiteral("null") : q.value(1).toString(),
                                         q.isNull(2) ? QStringLiteral("null") : q.value(2).toString(), q.toText(3)};
    return rows;
}

}  // namespace

class TestCashOpening : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    // Borrowed from platform: valid from init() until cleanup() resets it.
    TestPlatform* tp = nullptr;
    // ui.form is set to null by the tests in which the window closes itself, so that cleanup()
    // doesn't work on a form that is gone.
    FormControls<BoxRasidFrm> ui;

    QLineEdit* box() { return ui.form->Rasidtxt; }
    void open() { ui.showAsWindow(); }
    // Goes through real key events, so the box's own filter decides what arrives. Select-all and
    // Backspace first remove the loaded amount; with an empty text the box is simply left empty.
    void typeAmount(const QString& text) {
        box()->setFocus();
        box()->selectAll();
        QTest::keyClick(box(), Qt::Key_Backspace);
        QTest::keyClicks(box(), text);
    }
    void save() { QTest::mouseClick(ui.form->SaveBut, Qt::LeftButton); }

private slots:
    void initTestCase() { registerCashForms(); }
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        // The cases that expect no row, and the refused amount that must leave none, rely on
        // starting from an empty table.
        db().exec(QStringLiteral("DELETE FROM CashDrawer"));
    }
    void cleanup() {
        // Taken down in the reverse of init(): the window goes first, while the platform and the
        // folder it was opened on still exist.
        ui.close();
        platform.reset();
        folder.reset();
    }

    void load_data() {
        QTest::addColumn<bool>("row");
        QTest::addColumn<QVariant>("md");
        QTest::addColumn<QVariant>("rsd");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("debit");
        QTest::addColumn<bool>("credit");
        // With nothing stored the box is empty and the debit side is already chosen, so a first
        // save has a side to write.
        QTest::newRow("no row") << false << QVariant() << QVariant() << "" << true << false;
        QTest::newRow("twelve and a half, debit") << true << QVariant(1) << QVariant(12.5) << "12.5" << true << false;
        QTest::newRow("carried credit") << true << QVariant(2) << QVariant(1500.0) << "1500" << false << true;
        // A side other than 1 or 2 still shows its amount, but checks neither option.
        QTest::newRow("other side") << true << QVariant(7) << QVariant(3.25) << "3.25" << false << false;
        QTest::newRow("empty amount") << true << QVariant(1) << QVariant() << "" << true << false;
    }
    void load() {
        QFETCH(bool, row);
        QFETCH(QVariant, md);
        QFETCH(QVariant, rsd);
        QFETCH(QString, shown);
        QFETCH(bool, debit);
        QFETCH(bool, credit);
        // The row has to be there before open(), because the window is filled as it comes up.
        if (row) setDrawerOpening(md, rsd);
        open();
        QCOMPARE(ui.form->windowTitle(), QStringLiteral("رصيد أول المدة للخزينة"));
        QCOMPARE(box()->text(), shown);
        QCOMPARE(ui.form->Option1->isChecked(), debit);
        QCOMPARE(ui.form->Option2->isChecked(), credit);
    }

    // What the keys and a paste let into the box.
    void keyFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits and points") << "12.5" << "12.5";
        // The filter judges characters, not whole numbers, so this text reaches the save;
        // saveWritesRowOne() covers what is stored for it.
        QTest::newRow("several points pass") << "1.2.3" << "1.2.3";
        QTest::newRow("letters") << "1a2b" << "12";
        // The sign is dropped and the digits stay: a credit is expressed by the option, not by a
        // negative amount.
        QTest::newRow("minus") << "-250" << "250";
        QTest::newRow("comma and blank") << "1,000 5" << "10005";
    }
    void keyFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        open();
        typeAmount(typed);
        QCOMPARE(box()->text(), kept);
    }

    // A paste is taken whole or not at all. "-1,500" leaves the selected 40 in place, where the
    // same characters typed one by one would have replaced it with 1500.
    void pasteFollowsTheFilter() {
        open();
        typeAmount(QStringLiteral("40"));
        box()->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("-1,500"));
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box()->text(), QStringLiteral("40"));
        box()->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1500.75"));
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box()->text(), QStringLiteral("1500.75"));
    }

    // Every reader asks for row 1: the save writes that row, whatever ids the table used before.
    void saveWritesRowOne_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QStringList>("row");
        // The expected row is id, MD, RSD and storage type. MD follows the option clicked: 1 for
        // debit, 2 for credit.
        QTest::newRow("empty table") << "" << "1000" << false << QStringList{"1", "1", "1000", "real"};
        QTest::newRow("rows 1 to 3 deleted") << "gone" << "250.5" << true << QStringList{"1", "2", "250.5", "real"};
        QTest::newRow("row 1 updated") << "row" << "75" << true << QStringList{"1", "2", "75", "real"};
        // A text the filter lets through is stored as the number it begins with, never as text.
        QTest::newRow("several points") << "" << "1.2.3" << false << QStringList{"1", "1", "1.2", "real"};
        QTest::newRow("a lone point") << "" << "." << false << QStringList{"1", "1", "0", "real"};
    }
    void saveWritesRowOne() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, credit);
        QFETCH(QStringList, row);
        if (before == u"gone") {
            // These inserts name no id, so the database hands them out. After the delete, a save
            // that also left the id to the database might not get 1 again on a table that never
            // reuses ids.
            for (int i = 0; i < 3; ++i) db().exec(QStringLiteral("INSERT INTO CashDrawer (MD, RSD) VALUES (1, 5)"));
            db().exec(QStringLiteral("DELETE FROM CashDrawer"));
        } else if (before == u"row") {
            setDrawerOpening(1, 10.0);
        }
        open();
        typeAmount(typed);
        QTest::mouseClick(credit ? ui.form->Option2 : ui.form->Option1, Qt::LeftButton);
        save();
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(drawerRows(), QList<QStringList>{row});
        // A successful save closes the window by itself and without a message, unlike the empty
        // and the out-of-range amounts below, which leave it open.
        QVERIFY(!forms().loaded<BoxRasidFrm>());
        ui.form = nullptr;
        // The balances read the row written.
        const Currency expected = Currency::fromDouble(row[2].toDouble());
        // No voucher is written here, so the balance is the opening alone: 250.5 saved as credit
        // gives -250.5, and "1.2.3" saved as debit gives 1.2.
        QCOMPARE(CashDrawerBalance(db()), credit ? -expected : expected);
    }

    // Clicking debit before the save shows that nothing at all is written: the stored row keeps
    // side 2 as well as its 40. The window stays open with the focus back in the box, and no
    // message appears.
    void emptyAmountWritesNothing() {
        setDrawerOpening(2, 40.0);
        open();
        typeAmount(QString());
        QTest::mouseClick(ui.form->Option1, Qt::LeftButton);
        save();
        QVERIFY(ui.form->isVisible());
        QCOMPARE(QApplication::focusWidget(), box());
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(drawerRows(), QList<QStringList>({{"1", "2", "40", "real"}}));
    }

    // Digits pass the key filter however many there are, so the range is checked at the save. It
    // gives exactly one message, keeps the window open for a correction and leaves the table
    // without a row.
    void amountBeyondTheRangeIsRefused() {
        open();
        typeAmount(QStringLiteral("99999999999999999"));
        save();
        QCOMPARE(tp->texts(), QStringList{AmountOutOfRangeMessage()});
        QVERIFY(ui.form->isVisible());
        QCOMPARE(drawerRows(), QList<QStringList>());
    }

    // Neither option shown for a side other than 1 or 2: the save writes the amount and keeps the side.
    void otherSideIsKept() {
        setDrawerOpening(5, 40.0);
        open();
        typeAmount(QStringLiteral("60"));
        save();
        // Only RSD changes, from 40 to 60. A save that took "neither option" for a side of its own
        // would lose the 5.
        QCOMPARE(drawerRows(), QList<QStringList>({{"1", "5", "60", "real"}}));
    }

    void exitWritesNothing() {
        setDrawerOpening(1, 40.0);
        open();
        typeAmount(QStringLiteral("900"));
        // DeleteBut is the exit here: it closes the window, drops the typed 900 without asking and
        // leaves the stored 40.
        QTest::mouseClick(ui.form->DeleteBut, Qt::LeftButton);
        QVERIFY(!forms().loaded<BoxRasidFrm>());
        ui.form = nullptr;
        QVERIFY(tp->messages.isEmpty());
        QCOMPARE(drawerRows(), QList<QStringList>({{"1", "1", "40", "real"}}));
    }

    // Enter moves on from the box, as Tab does.
    void enterMovesOn() {
        open();
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != box());
    }

    void menuEntryOpensIt() {
        const MenuEntry* entry = findMenuEntry(QStringLiteral("MA22"));
        QVERIFY(entry);
        QCOMPARE(entry->form, QStringLiteral("BoxRasidFrm"));
        QCOMPARE(entry->right, QStringLiteral("Check7"));
        QVERIFY(entry->opener);
        // Opened through the menu entry and not through ui, so the check asks the form registry
        // instead of ui.form.
        entry->opener();
        QVERIFY(forms().loaded<BoxRasidFrm>());
    }
};

QTEST_MAIN(TestCashOpening)
#include "test_cash_opening.moc"
