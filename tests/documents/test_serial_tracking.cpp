// The serial tracking traced through its form over a small register (a unit bought, sold and repaired,
// one still in stock, one whose sale was deleted), its openers behind their menus' rights, and the
// product form's read-only list of a product's serials in stock.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "QueryPlan.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/ProductsFrm.h"
#include "controls/OwnerButton.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/SerialFrm.h"
#include "documents/SerialWindows.h"
#include "mainwindow/Commands.h"
#include "documents/SerialTrakStore.h"
#include "documents/SerialTrakingfrm.h"
#include "documents/SerialUnits.h"
#include "mainwindow/MenuEntries.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

// A copy of the session taken at the moment an opener's command runs, so a test can check what the
// document's form would have found there, whatever changes the session afterwards.
struct Opened {
    QString form;
    qint64 id = 0;
    qint64 sellId = 0, compinId = 0, maintId = 0;
    int docEditMode = 0, maintEditMode = 0;
};

}  // namespace

// The tests drive the real form with key and mouse events and read its labels and Found ids back.
// The document forms are not opened: their named commands are replaced by recorders that fill
// opened. QtTest runs init() and cleanup() around every data row, so each row starts from a
// freshly filled shop and may delete rows or withdraw rights freely.
class TestSerialTracking : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    QList<Opened> opened;

    // Two steps: the first star gives the ScopedTestPlatform the pointer holds, the second the
    // TestPlatform inside it, which collects the messages shown.
    TestPlatform& shown() { return **platform; }

    // Reads the session while the command is running, so an id or edit mode that the tracking form
    // set only after calling the command would be recorded as its old value and fail the test.
    void recordOpen(const QString& form, qint64 id) {
        opened << Opened{form, id, session().CurrentSellId, session().CurrentCompinId, session().MaintOpenId,
                         session().DocEditMode, session().MaintEditMode};
    }
    // The commands capture this and stay in a register outside the test object, which is why
    // cleanup() replaces each with an empty one.
    void wireOpeners() {
        registerNamedCommand(QStringLiteral("CompinFrm"), [this](const QVariant& id) { recordOpen(QStringLiteral("CompinFrm"), id.toLongLong()); });
        registerNamedCommand(QStringLiteral("SellComputerFrm"), [this](const QVariant& id) { recordOpen(QStringLiteral("SellComputerFrm"), id.toLongLong()); });
        registerNamedCommand(QStringLiteral("MaintFrm"), [this](const QVariant& id) { recordOpen(QStringLiteral("MaintFrm"), id.toLongLong()); });
    }

    // Products 10 Laptop, 20 Mouse, 30 Tablet; a supplier and two customers; purchase 1, sales 5 and 6, repair card 3.
    void fillShop() {
        Database& d = db();
        d.exec(QStringLiteral("INSERT INTO Products (id, Product) VALUES (10, 'Laptop'), (20, 'Mouse'), (30, 'Tablet')"));
        d.exec(QStringLiteral("INSERT INTO Company (id, Name) VALUES (4, 'Nour Supply')"));
        d.exec(QStringLiteral("INSERT INTO Customers (id, Name) VALUES (7, 'Riyad'), (8, 'Salma')"));
        // Numbers are text with leading zeros and dates are stored with dashes; the form is
        // expected to show the number unchanged and the date as 2026/03/04.
        d.exec(QStringLiteral("INSERT INTO Comp_in (id, InvNo, Company_id, Date_of_Purchase) VALUES (1, '0000007', 4, '2026-03-04')"));
        // Only sale 5 gets a row. SN-GONE below points at sale 6, and that dangling id is what
        // makes it the unit whose invoice was deleted.
        d.exec(QStringLiteral("INSERT INTO Sell_Computer (id, InvNo, CustomerId, DateofSale) VALUES (5, '0000012', 7, '2026-04-05')"));
        // Two cards name SN-SOLD, and card 3 is the one expected. Card 4 is later and belongs to
        // the buyer, Riyad, so a search taking the newest card or the buyer's card would be
        // caught. Card 5 names a serial that is not in Serial_Table.
        d.exec(QStringLiteral("INSERT INTO Maint (id, InvNo, CustomerId, ReceiveDate, SerialNo) VALUES "
                              "(2, '0000002', 8, '2026-05-01', 'OTHER'), (3, '0000003', 8, '2026-05-06', 'SN-SOLD'), "
                              "(4, '0000004', 7, '2026-06-01', 'SN-SOLD'), (5, '0000005', 7, '2026-06-02', 'NOT-REGISTERED')"));
        const char* rows[] = {
            "(1, 10, 'SN-SOLD', 1, 5)",     // bought, sold, repaired
            "(1, 10, 'SN-STOCK', 0, NULL)", // bought, still in stock
            "(1, 20, 'SN-GONE', 1, 6)",     // sold on an invoice that was deleted
            "(NULL, 20, 'SN-ADDED', 1, 5)", // added by a sale: no purchase
            "(1, 10, 'SN-SOLD', 0, NULL)",  // a second row of the same serial: only the first shows
            "(1, 30, 'Z1', 0, NULL)",       // twins the upgrade told apart: the first keeps the serial,
            "(1, 30, 'Z1 (2)', 1, 5)",      // the later ones carry a mark, of the same product
            "(NULL, 20, 'z1 (3)', 1, 5)",   // or of another
            "(1, 30, 'Z1 (x)', 0, NULL)",   // a serial that only looks like a mark
        };
        // One insert per row keeps the order of the array, which the expectations rest on: the
        // SN-SOLD row with sale 5 must come before its double, and Z1 before its marked units.
        for (const char* r : rows)
            d.exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, PicStatus, Sell_id) VALUES %1")
                       .arg(QLatin1String(r)));
    }

    // The form comes from forms() and is unloaded by cleanup(), so a test must not delete the
    // reference it gets here.
    SerialTrakingfrm& openTracking() {
        SerialTrakingfrm& f = forms().form<SerialTrakingfrm>();
        forms().show(&f, ShowMode::Window);
        return f;
    }
    // Works the box as a user does, ending with Return. Without the clear, a second trace would
    // add to the first text, giving "SN-SOLDNOPE" instead of "NOPE".
    void trace(SerialTrakingfrm& f, const QString& serial) {
        f.BySerialtxt->clear();
        QTest::keyClicks(f.BySerialtxt, serial);
        QTest::keyClick(f.BySerialtxt, Qt::Key_Return);
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        // Must come before CurrentStaffId is set below, or the reset would wipe the clerk signed
        // in for the test.
        session().resetValues();
        const qint64 clerk = addStaff(QStringLiteral("clerk"));
        // Every right is granted to begin with, so a test of a refusal withdraws just the one
        // right it is about.
        setRights(clerk, grantAllBut({}));
        session().CurrentStaffId = clerk;
        opened.clear();
        fillShop();
        // Has to happen before a test opens the form: an opener whose command is empty is greyed,
        // as unwiredOpenersAreGreyed() shows.
        wireOpeners();
    }
    // Runs after a failed test too, so a form left open or a recorder left registered does not
    // reach the next one. The forms go first, while the platform and folder they were opened under
    // still exist.
    void cleanup() {
        unloadAllForms();
        registerNamedCommand(QStringLiteral("CompinFrm"), {});
        registerNamedCommand(QStringLiteral("SellComputerFrm"), {});
        registerNamedCommand(QStringLiteral("MaintFrm"), {});
        // Platform before folder, the reverse of the order in init().
        platform.reset();
        folder.reset();
    }

    void sectionsOfATracedSerial_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("purchase");  // number, supplier, date; empty: none
        QTest::addColumn<QStringList>("sale");      // number, customer, date
        QTest::addColumn<QStringList>("card");      // number, customer, date
        // What purchase 1 must show; the rows below share it because their units all carry
        // Comp_in_id 1.
        const QStringList bought{"0000007", "Nour Supply", "2026/03/04"};
        const QStringList sold{"0000012", "Riyad", "2026/04/05"};
        QTest::newRow("bought, sold and repaired") << "SN-SOLD" << "Laptop" << bought << sold
                                                   << QStringList{"0000003", "Salma", "2026/05/06"};
        // The search drops the blanks and ignores letter case, for the register and for the repair
        // card alike: "  sn-sold " must still reach card 3, stored under "SN-SOLD".
        QTest::newRow("blanks around, other case") << "  sn-sold " << "Laptop" << bought << sold
                                                   << QStringList{"0000003", "Salma", "2026/05/06"};
        QTest::newRow("still in stock") << "SN-STOCK" << "Laptop" << bought << QStringList() << QStringList();
        // The unit's row still says sold and holds Sell_id 6, but no such sale exists, so the
        // section stays blank and FoundSellId is 0 rather than 6.
        QTest::newRow("sale deleted") << "SN-GONE" << "Mouse" << bought << QStringList() << QStringList();
        QTest::newRow("added by a sale") << "SN-ADDED" << "Mouse" << QStringList() << sold << QStringList();
    }
    void sectionsOfATracedSerial() {
        QFETCH(QString, typed);
        QFETCH(QString, product);
        QFETCH(QStringList, purchase);
        QFETCH(QStringList, sale);
        QFETCH(QStringList, card);
        SerialTrakingfrm& f = openTracking();
        QCOMPARE(f.windowTitle(), QStringLiteral(" * تتبع الرقم التسلسلي  * serial no. tracking *"));
        trace(f, typed);
        QCOMPARE(f.Prolbl->text(), QStringLiteral("اسم الصنف : ") + product);
        // An empty list stands for a section without a document: each of its labels must then show
        // its caption alone, with nothing left over after the colon.
        auto at = [](const QStringList& l, int i) { return l.isEmpty() ? QString() : l[i]; };
        QCOMPARE(f.InvPlbl->text(), QStringLiteral("رقم فاتورة المشتريات : ") + at(purchase, 0));
        QCOMPARE(f.mwlbl->text(), QStringLiteral("اسم المورد : ") + at(purchase, 1));
        QCOMPARE(f.pdatelbl->text(), QStringLiteral("تاريخ الشراء : ") + at(purchase, 2));
        QCOMPARE(f.InvSlbl->text(), QStringLiteral("رقم فاتورة المبيعات : ") + at(sale, 0));
        QCOMPARE(f.Clbl->text(), QStringLiteral("اسم العميل : ") + at(sale, 1));
        QCOMPARE(f.sdatelbl->text(), QStringLiteral("تاريخ البيع : ") + at(sale, 2));
        QCOMPARE(f.cnolbl->text(), QStringLiteral("رقم بطاقة الصيانة : ") + at(card, 0));
        // This caption is the same as the one on Clbl, but the names differ for SN-SOLD: Riyad
        // bought it and Salma brought it in for repair, so swapped customers would show.
        QCOMPARE(f.cclbl->text(), QStringLiteral("اسم العميل : ") + at(card, 1));
        QCOMPARE(f.cdatelbl->text(), QStringLiteral("تاريخ البطاقة : ") + at(card, 2));
        // The ids the opener buttons work from; 0 means there is no document to open.
        QCOMPARE(f.FoundCompinId, purchase.isEmpty() ? 0 : 1);
        QCOMPARE(f.FoundSellId, sale.isEmpty() ? 0 : 5);
        QCOMPARE(f.FoundMaintId, card.isEmpty() ? 0 : 3);
        QVERIFY(shown().messages.isEmpty());
    }

    // The units the upgrade told apart from a serial answer to it: listed after its own unit, the one
    // picked traced; a serial only one unit answers to lists nothing.
    void markedUnitsListedWithThePlainSerial() {
        SerialTrakingfrm& f = openTracking();
        // The leading blank and small letter show that the list, too, is found by the trimmed
        // serial in any case. "Z1 (x)" must stay out, as only a number in the brackets makes a
        // mark.
        trace(f, QStringLiteral(" z1"));
        QVERIFY(f.Unitscmb->isVisible());
        QStringList listed;
        for (int i = 0; i < f.Unitscmb->count(); ++i) listed << f.Unitscmb->itemText(i);
        QCOMPARE(listed, (QStringList{"Z1", "Z1 (2)", "z1 (3)"}));
        // The first unit is traced at once, without waiting for a pick: Z1 has purchase 1 and no
        // sale.
        QCOMPARE(f.Prolbl->text(), QStringLiteral("اسم الصنف : Tablet"));
        QCOMPARE(f.FoundCompinId, 1);
        QCOMPARE(f.FoundSellId, 0);
        // The product label must give up room while the list is shown; further down it is expected
        // back at the full width of Frame1.
        QVERIFY(!f.Prolbl->geometry().intersects(f.Unitscmb->geometry()));
        f.Unitscmb->setFocus();
        // A real key rather than setCurrentIndex(), since QComboBox emits activated only for a
        // choice the user makes.
        QTest::keyClick(f.Unitscmb, Qt::Key_Down);
        QCOMPARE(f.Unitscmb->currentText(), QStringLiteral("Z1 (2)"));
        QCOMPARE(f.InvSlbl->text(), QStringLiteral("رقم فاتورة المبيعات : 0000012"));
        QCOMPARE(f.FoundSellId, 5);
        QTest::keyClick(f.Unitscmb, Qt::Key_Down);
        QCOMPARE(f.Prolbl->text(), QStringLiteral("اسم الصنف : Mouse"));
        // "z1 (3)" was added by a sale and has no purchase, so the id of the unit traced before it
        // must be cleared, not kept.
        QCOMPARE(f.FoundCompinId, 0);
        trace(f, QStringLiteral("SN-STOCK"));
        QVERIFY(!f.Unitscmb->isVisible());
        QCOMPARE(f.Prolbl->geometry().width(), f.Frame1->geometry().width());
        QVERIFY(shown().messages.isEmpty());
    }

    // Units an older program stored as one serial, told apart by the upgrade, all answer to the serial
    // as the shop types it, whichever of them is traced first; every look goes by the serial's index.
    void twinsOfTheUpgradeAnswerTheirSerial_data() {
        QTest::addColumn<QStringList>("stored");  // as the older program left them, oldest first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("blanks around the later one") << QStringList{"Q7", " Q7 "} << "Q7" << QStringList{"Q7", "Q7 (2)"};
        QTest::newRow("blanks around the first one") << QStringList{"\tQ7", "Q7"} << "Q7" << QStringList{"Q7", "Q7 (2)"};
        // The no-break space counts as a blank, and case is ignored when twins are looked for.
        // Each unit keeps its own letters: the first stays "q7" and the later ones become "Q7 (2)"
        // and "Q7 (3)".
        QTest::newRow("typed in other letters") << QStringList{"q7", "Q7\u00a0", " Q7"} << "Q7"
                                                << QStringList{"q7", "Q7 (2)", "Q7 (3)"};
        // The mark (2) is already taken by a stored serial, so the new twin gets the next free
        // number, 3.
        QTest::newRow("the twin of a mark that was there") << QStringList{"Q7", "Q7 (2)", " Q7"} << "Q7"
                                                           << QStringList{"Q7", "Q7 (2)", "Q7 (3)"};
        // A serial may have 100 characters. 99 plus the four of " (2)" would make 103, so the text
        // is cut to 96 before the mark is added: 96 + 4 = 100.
        QTest::newRow("a serial of 99 characters") << QStringList{QString(99, u'Q'), QString(99, u'Q') + u' '}
                                                   << QString(99, u'Q')
                                                   << QStringList{QString(99, u'Q'), QString(96, u'Q') + " (2)"};
    }
    void twinsOfTheUpgradeAnswerTheirSerial() {
        QFETCH(QStringList, stored);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        // The shop's own units go, so that the upgrade and the list see only the row's serials.
        db().exec(QStringLiteral("DELETE FROM Serial_Table"));
        for (const QString& serial : stored)
            db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, PicStatus) VALUES (1, 30, ?, 0)"),
                      {serial});
        // Run after the inserts, as the upgrade would meet them: it trims the stored serials and
        // marks those that then collide.
        SerialUnits::tellStoredSerialsApart(db());
        SerialTrakingfrm& f = openTracking();
        QStringList seen;
        // Collects the SQL run during the trace alone; the upgrade's own statements, which may
        // read the whole table, stay out of the check below.
        const QStringList statements = statementsRun([&] { trace(f, typed); });
        for (int i = 0; i < f.Unitscmb->count(); ++i) seen << f.Unitscmb->itemText(i);
        QCOMPARE(seen, listed);
        QCOMPARE(f.Prolbl->text(), QStringLiteral("اسم الصنف : Tablet"));
        for (const QString& sql : statements) {
            if (!sql.contains(QLatin1String("FROM Serial_Table"))) continue;
            const QString plan = queryPlan(sql).join(u'\n');
            // SQLite's plan says SCAN where it walks through a whole table or index and SEARCH
            // where it goes straight to the matching rows. A condition that wraps the serial in an
            // expression the index does not hold would turn up here.
            QVERIFY2(!plan.contains(QLatin1String("SCAN")), qPrintable(sql + QStringLiteral("\n") + plan));
        }
        QVERIFY(shown().messages.isEmpty());
    }

    // A serial the register does not know (even one a repair card names) leaves the last result in place.
    void unknownSerialKeepsTheLastResult_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("not registered") << "NOPE";
        // Card 5 names this serial, but the register is what decides: FoundMaintId must stay 3 and
        // not become 5.
        QTest::newRow("only on a repair card") << "NOT-REGISTERED";
        QTest::newRow("nothing typed") << "   ";
    }
    void unknownSerialKeepsTheLastResult() {
        QFETCH(QString, typed);
        SerialTrakingfrm& f = openTracking();
        trace(f, QStringLiteral("SN-SOLD"));
        trace(f, typed);
        QCOMPARE(f.Prolbl->text(), QStringLiteral("اسم الصنف : Laptop"));
        QCOMPARE(f.FoundSellId, 5);
        QCOMPARE(f.FoundMaintId, 3);
        QVERIFY(shown().messages.isEmpty());
    }

    void newClearsTheForm() {
        SerialTrakingfrm& f = openTracking();
        trace(f, QStringLiteral("SN-SOLD"));
        f.ownerButton5->click();
        QCOMPARE(f.BySerialtxt->text(), QString());
        QCOMPARE(f.Prolbl->text(), QStringLiteral("اسم الصنف : "));
        QCOMPARE(f.InvSlbl->text(), QStringLiteral("رقم فاتورة المبيعات : "));
        QCOMPARE(f.FoundCompinId + f.FoundSellId + f.FoundMaintId, 0);
        // With the ids cleared, the sale opener has nothing to open; the click must not reach the
        // command with id 0 or with the sale traced before.
        f.ownerButton2->click();
        QVERIFY(opened.isEmpty());
    }

    // A supplier or customer row that is gone leaves its name empty instead of failing the search.
    void missingPartyLeavesTheNameEmpty() {
        // Customer 7 is the buyer on sale 5. The invoice number must still appear, so the sale may
        // not be looked up in a way that drops it when its customer is missing.
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = 7"));
        SerialTrakingfrm& f = openTracking();
        trace(f, QStringLiteral("SN-SOLD"));
        QCOMPARE(f.InvSlbl->text(), QStringLiteral("رقم فاتورة المبيعات : 0000012"));
        QCOMPARE(f.Clbl->text(), QStringLiteral("اسم العميل : "));
        QVERIFY(shown().messages.isEmpty());
    }

    void openersHandTheDocumentOver_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("right");
        QTest::newRow("purchase") << "ownerButton1" << "CompinFrm" << qint64(1) << "Check1";
        QTest::newRow("sale") << "ownerButton2" << "SellComputerFrm" << qint64(5) << "Check11";
        QTest::newRow("repair card") << "ownerButton3" << "MaintFrm" << qint64(3) << "Check3";
    }
    void openersHandTheDocumentOver() {
        QFETCH(QString, button);
        QFETCH(QString, form);
        QFETCH(qint64, id);
        QFETCH(QString, right);
        SerialTrakingfrm& f = openTracking();
        auto* b = f.findChild<OwnerButton*>(button);
        // findChild() gives null for a name the form does not have; stopping here avoids a crash
        // at the click.
        QVERIFY(b);
        trace(f, QStringLiteral("SN-SOLD"));
        b->click();
        QCOMPARE(opened.size(), 1);
        const Opened o = opened.first();
        QCOMPARE(o.form, form);
        QCOMPARE(o.id, id);
        if (form == u"CompinFrm") QCOMPARE(o.compinId, id);
        if (form == u"SellComputerFrm") QCOMPARE(o.sellId, id);
        // Purchases and sales share DocEditMode, while the repair card has MaintEditMode, so each
        // form is checked against its own field.
        if (form == u"CompinFrm" || form == u"SellComputerFrm") QCOMPARE(o.docEditMode, -1);
        if (form == u"MaintFrm") {
            QCOMPARE(o.maintId, id);
            QCOMPARE(o.maintEditMode, -1);
        }

        // Without the right of the form's menu entry: refused, nothing opens.
        setRights(session().CurrentStaffId, grantAllBut({right}));
        // The right is withdrawn while the form is open and a serial traced, so the check has to
        // be made at each click and not once at opening.
        b->click();
        // Still the one opening from before the right was withdrawn.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(shown().last().text, kRefusedText);
    }

    void unwiredOpenersAreGreyed() {
        registerNamedCommand(QStringLiteral("SellComputerFrm"), {});
        SerialTrakingfrm& f = openTracking();
        trace(f, QStringLiteral("SN-SOLD"));
        QVERIFY(!f.ownerButton2->isEnabled());
        QVERIFY(f.ownerButton1->isEnabled());
        // A click on a disabled button does nothing in Qt, so the handler is called directly to
        // show that it, too, opens nothing without a command.
        f.ownerButton2_Click();
        QVERIFY(opened.isEmpty());
    }

    // Opened from another form: behind the tracking menu's right.
    void openedElsewhereBehindItsRight() {
        setRights(session().CurrentStaffId, grantAllBut({QStringLiteral("CheckEhsa")}));
        QVERIFY(!OpenSerialTracking());
        QCOMPARE(shown().last().text, kRefusedText);
        // The refusal is tested first, while the form has not been loaded; after a successful
        // opening this line could not hold.
        QVERIFY(!forms().loaded<SerialTrakingfrm>());
        setRights(session().CurrentStaffId, grantOnly({QStringLiteral("CheckEhsa")}));
        QVERIFY(OpenSerialTracking());
        QVERIFY(forms().loaded<SerialTrakingfrm>());
    }

    // ---- the product's serials in stock ----

    void productSerialsInStock_data() {
        QTest::addColumn<qint64>("product");
        QTest::addColumn<QStringList>("listed");
        // Stock is judged by each row's PicStatus, not by the serial: the first SN-SOLD row is
        // sold and left out, its double has status 0 and is listed, after SN-STOCK as inserted.
        QTest::newRow("laptop") << qint64(10) << QStringList{"SN-STOCK", "SN-SOLD"};
        QTest::newRow("mouse: all gone") << qint64(20) << QStringList();
    }
    void productSerialsInStock() {
        QFETCH(qint64, product);
        QFETCH(QStringList, listed);
        SerialFrm w(product);
        QCOMPARE(w.windowTitle(), QStringLiteral("serial number"));
        QCOMPARE(w.FG->columnCount(), 1);
        QCOMPARE(w.FG->horizontalHeaderItem(0)->text(), QStringLiteral("Serial number"));
        // An empty list still has one blank row, and the disabled grid is what tells it from a
        // list with one serial.
        if (listed.isEmpty()) {
            QCOMPARE(w.FG->rowCount(), 1);
            QVERIFY(!w.FG->isEnabled());
            return;
        }
        QStringList rows;
        for (int r = 0; r < w.FG->rowCount(); ++r) rows << w.FG->item(r, 0)->text();
        QCOMPARE(rows, listed);
        QVERIFY(w.FG->isEnabled());
        // Nothing can be typed into the list.
        w.show();
        // Keys sent before the window is on screen might not arrive, and the check that nothing
        // can be typed would then pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FG->setCurrentCell(0, 0);
        QTest::keyClicks(w.FG, QStringLiteral("XY"));
        QCOMPARE(w.FG->item(0, 0)->text(), listed.first());
        w.CloseBut->click();
        QVERIFY(!w.isVisible());
    }

    // The product form's serial button opens the list of the product it shows, modally.
    void productFormButtonOpensTheList() {
        registerSerialWindows();
        QVERIFY(ProductsFrm::links().serialList);
        // The main window's tracking entry opens the tracking form.
        QVERIFY(findMenuEntry(QStringLiteral("M19"))->opener);
        // The link takes no argument; the product is read from the session when it is called.
        session().CurrentProductId = 10;
        int rows = -1;
        // Set up before the call below, which blocks while the modal window is open; the timer
        // then fires inside that window's own event loop. The click on CloseBut is what lets the
        // call return. If another window or none is active, rows stays -1 and the comparison
        // fails.
        QTimer::singleShot(0, this, [&] {
            if (auto* w = qobject_cast<SerialFrm*>(QApplication::activeModalWidget())) {
                rows = w->FG->rowCount();
                w->CloseBut->click();
            }
        });
        ProductsFrm::links().serialList();
        QCOMPARE(rows, 2);
        // The links are shared by the whole program and cleanup() does not touch them, so the test
        // empties this one itself.
        ProductsFrm::links().serialList = {};
    }

    void storedDatesAreShownWithSlashes() {
        QCOMPARE(SerialTrakStore::shownDate(QStringLiteral("2026-01-09")), QStringLiteral("2026/01/09"));
        // Only the date part is shown; a stored time is dropped. An empty date stays empty, which
        // leaves the label with its caption alone.
        QCOMPARE(SerialTrakStore::shownDate(QStringLiteral("2026-01-09 10:00:00")), QStringLiteral("2026/01/09"));
        QCOMPARE(SerialTrakStore::shownDate(QString()), QString());
    }
};

// Supplies main(). The class with Q_OBJECT is declared in a .cpp, so its moc output has to be
// included after it for the slots to be found and linked.
QTEST_MAIN(TestSerialTracking)
#include "test_serial_tracking.moc"
