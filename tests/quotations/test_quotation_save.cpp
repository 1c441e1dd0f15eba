// Quotations kept, changed and removed through the form, with the sales rights, one transaction
// each and no stock, serial or money effect; and the form's function keys.
#include <QPointer>

#include "QuotationFixture.h"
#include "catalogue/ProductStore.h"
#include "documents/DocumentEdits.h"
#include "documents/PickedRows.h"
#include "parties/CustomerStore.h"
#include "sales/SaleCustomerBox.h"

using namespace tirvex;
using namespace tirvex::test;

// Drives the quotation form through its named controls, then compares three things with what is
// expected: the stored rows, the recorded message texts and the state of the form. Before each
// test row, init starts the shop, adds one product group, three products and two customers, and
// opens the form; cleanup closes the form before it stops the shop. Tests store quotations
// directly when they need an existing one. An answer to a question has to be queued in tp->answers
// before the press that asks it. The declaration registers MsgAnswer as a meta type, for the
// answer column of everyWayOutAsks.
Q_DECLARE_METATYPE(tirvex::MsgAnswer)

namespace {
// The tests compare whole texts, so a changed wording fails them. kSaved follows the first save of
// a quotation; kEdited follows a save of one already stored, even when nothing was changed.
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kEdited = QStringLiteral("تم تعديل البيانات");
const QString kRefused = QStringLiteral("عفواً ليس لديك صلاحية");
const QString kChooseCustomer = QStringLiteral("من فضلك قم باختيار العميل");
const QString kF8 = QStringLiteral("من فضلك أكمل بيانات الفاتورة قبل عملية الحفظ !");
const QString kF9 = QStringLiteral("عفواً لا يمكن إجراء عملية الطباعة !");
}  // namespace

class TestQuotationSave : public QObject {
    Q_OBJECT
    QuoteShop shop;
    // Records the messages shown, hands out the queued answers and holds the clock. init sets it
    // again after each shop.start().
    TestPlatform* tp = nullptr;
    QuoteDriver ui;
    // Row ids that init fills anew for each test row; laptops is the group that all three products
    // belong to.
    qint64 laptops = 0, laptop = 0, mouse = 0, cable = 0, nour = 0, sami = 0;

    qint64 headers() { return rowsOf(QStringLiteral("SELECT count(*) FROM QSell_Computer")); }
    qint64 lines() { return rowsOf(QStringLiteral("SELECT count(*) FROM QComponents")); }
    // Counts the number register, whose rows outlive their quotations: deleting a quotation leaves
    // this count as it was.
    qint64 numbers() { return rowsOf(QStringLiteral("SELECT count(*) FROM QInvNo")); }
    // What a quotation would have moved, had it moved anything.
    QString untouched() {
        // Joins the availability of all products, in id order, with the counts of sales, receipts
        // and serials into one text, so that a single comparison before and after shows a change
        // in any of them.
        return db().scalar(QStringLiteral("SELECT group_concat(Available) FROM (SELECT Available FROM Products ORDER BY id)"))
                   .toString() +
               u'|' + QString::number(rowsOf(QStringLiteral("SELECT count(*) FROM Sell_Computer"))) + u'|' +
               QString::number(rowsOf(QStringLiteral("SELECT count(*) FROM Receipt"))) + u'|' +
               QString::number(rowsOf(QStringLiteral("SELECT count(*) FROM Serial_Table")));
    }
    // Fills a quotation totalling 1475.5: two laptops at 100 less 10 percent make 180, one mouse
    // makes 1250.5 and three cables at 15 make 45. The mouse is entered step by step because its
    // price has to be overtyped after the product is chosen and before the line is added.
    void threeLines() {
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        ui.addLine(QStringLiteral("Laptop"), QStringLiteral("2"));
        ui.typeInList("Producttxt", QStringLiteral("Mouse"));
        ui.type("Pricetxt", QStringLiteral("1250.5"));
        ui.press("AddBut");
        ui.addLine(QStringLiteral("Cable"), QStringLiteral("3"));
    }

private slots:
    void init() {
        shop.start();
        tp = shop.tp;
        laptops = addQuoteGroup(QStringLiteral("Laptops"));
        laptop = addQuoteItem({QStringLiteral("Laptop"), laptops, QStringLiteral("5001"), 100, 80, 5, 10});
        mouse = addQuoteItem({QStringLiteral("Mouse"), laptops, QStringLiteral("7001"), 200, 60, 50});
        cable = addQuoteItem({QStringLiteral("Cable"), laptops, QStringLiteral("8001"), 15, 5, 50});
        nour = addCustomer(QStringLiteral("Nour"));
        sami = addCustomer(QStringLiteral("Sami"));
        ui.open();
    }
    void cleanup() {
        ui.close();
        shop.stop();
    }

    void numbersFromTheRegister_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("number");
        QTest::newRow("empty register") << 0 << 0 << "0000001";
        // With 11 numbers given and 4 quotations deleted, 7 headers remain, yet the next number is
        // 0000012. A number derived from the remaining headers would give 0000008 and repeat one
        // already used.
        QTest::newRow("11 given, some deleted") << 11 << 4 << "0000012";
    }
    void numbersFromTheRegister() {
        QFETCH(int, given);
        QFETCH(int, deleted);
        QFETCH(QString, number);
        // Numbers are padded with zeros to seven digits, so 1 becomes 0000001 and 11 becomes
        // 0000011. storeQuotation has to add a register row as well, because the register is later
        // expected to hold given + 1 rows.
        for (int i = 1; i <= given; ++i)
            storeQuotation(QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')), nour, {{laptop, 1, 100, 0}}, 100);
        // Removes headers only and leaves the register alone. It relies on ids starting at 1 in
        // the new database; with deleted at 0 no row matches.
        db().exec(QStringLiteral("DELETE FROM QSell_Computer WHERE id <= ?"), {deleted});
        // init opened the form before these rows were stored, so New starts it over with the
        // filled register in place.
        ui.press("NewBut");
        // Taken before the first line is entered, so that the comparison covers both adding lines
        // and saving them.
        const QString before = untouched();
        threeLines();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(ui.text("ReceNotxt"), number);
        QCOMPARE(db().scalar(QStringLiteral("SELECT InvNo FROM QSell_Computer WHERE id = ?"), {ui.form->quotationId()}).toString(),
                 number);
        // The register row is tied to its quotation by Inv_id, which holds the header's id.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_No FROM QInvNo WHERE Inv_id = ?"), {ui.form->quotationId()}).toString(),
                 number);
        QCOMPARE(numbers(), given + 1);
        QCOMPARE(untouched(), before);
    }

    void aNewQuotationAsStored() {
        threeLines();
        ui.w<QComboBox>("Paymenttxt")->setCurrentIndex(1);
        ui.tick("RebateChk");
        ui.type("Rebatetxt", QStringLiteral("10"));
        ui.type("Tributetxt", QStringLiteral("15"));
        // Read before the save, so that the stored Pure_Amount is compared with the net the user
        // had on screen and the test needs no calculation of its own.
        const QString net = ui.text("TotalPricelbl");
        ui.press("SaveBut");
        QCOMPARE(headers(), 1);
        QCOMPARE(numbers(), 1);
        Query h = db().query(QStringLiteral(
            "SELECT id, InvNo, DateofSale, DateofSaleNo, CustomerId, PayKind, Amount, Rebate_Chk, Rebate, Tribute_Chk, "
            "Tribute, Pure_Amount, Buying_Price, Employee_Name, Payed, STime FROM QSell_Computer"));
        QVERIFY(h.next());
        QCOMPARE(h.toInt(0), ui.form->quotationId());
        QCOMPARE(h.toText(1), QStringLiteral("0000001"));
        QCOMPARE(h.toText(2), QStringLiteral("2026-12-15"));
        QCOMPARE(h.toInt(3), 20261215);
        QCOMPARE(h.toInt(4), nour);
        QCOMPARE(h.toInt(5), 1);
        QCOMPARE(h.toDouble(6), 1475.5);  // 180 + 1250.5 + 45
        QCOMPARE(h.toInt(7), 1);
        QCOMPARE(h.toDouble(8), 10.0);
        // Only RebateChk was ticked, so the tribute is stored as 15 with its own check left at 0.
        QCOMPARE(h.toInt(9), 0);
        QCOMPARE(h.toDouble(10), 15.0);
        QCOMPARE(FormatAmount(h.toDouble(11)), net);
        // Buying prices times amounts: 2 x 80 for the laptops, 1 x 60 for the mouse and 3 x 5 for
        // the cables, 235 in all. Discounts do not lower it.
        QCOMPARE(h.toDouble(12), 160.0 + 60 + 15);
        QCOMPARE(h.toInt(13), shop.staff);
        QVERIFY(h.isNull(14));  // no payment line on its printout
        QCOMPARE(h.toText(15), QStringLiteral("10:30:00"));
        Query l = db().query(QStringLiteral(
            "SELECT Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price FROM QComponents ORDER BY rowid"));
        // rowid order gives the lines in the order they were stored, which must be the order they
        // were entered. ReAmount is a percentage: 2 x 100 less 10 percent is 180. Buying_Price is
        // the total of the line and not the price of one piece, hence 160 for two laptops at 80.
        QList<QVariantList> stored;
        while (l.next()) stored << QVariantList{l.toInt(0), l.toDouble(1), l.toDouble(2), l.toDouble(3), l.toDouble(4), l.toDouble(5)};
        QCOMPARE(stored, (QList<QVariantList>{{laptop, 2.0, 100.0, 10.0, 180.0, 160.0},
                                              {mouse, 1.0, 1250.5, 0.0, 1250.5, 60.0},
                                              {cable, 3.0, 15.0, 0.0, 45.0, 15.0}}));
        // Saved means saved: the form now edits that quotation.
        QVERIFY(ui.form->editing());
        QVERIFY(ui.w<QWidget>("DeleteBut")->isEnabled());
        QVERIFY(!ui.w<QWidget>("PrintBut")->isHidden());
        QVERIFY(!ui.w<QWidget>("SaveBut")->isEnabled());
        QCOMPARE(ui.form->printId(), ui.form->quotationId());
        // A line more and Save update it; it is never stored twice.
        ui.addLine(QStringLiteral("Laptop"), QStringLiteral("1"));
        // Both products are already on the quotation, so the lines stay at three: an added product
        // joins its existing line, and the laptop's amount goes from 2 to 3.
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts().last(), kEdited);
        QCOMPARE(headers(), 1);
        QCOMPARE(numbers(), 1);
        QCOMPARE(lines(), 3);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM QComponents WHERE Component_id = ?"), {laptop}).toDouble(), 3.0);
    }

    // Right after its save, a change of the quotation's customer or rebate offers the save again and
    // is stored on the same quotation; leaving it unsaved asks first.
    void correctionRightAfterSave_data() {
        QTest::addColumn<bool>("customer");  // else the rebate
        QTest::addColumn<bool>("throughExit");
        // Two changes times two ways of storing them make four rows.
        for (const bool customer : {true, false})
            for (const bool exit : {false, true})
                QTest::addRow("%s, %s", customer ? "customer" : "rebate", exit ? "exit" : "saved") << customer << exit;
    }
    void correctionRightAfterSave() {
        QFETCH(bool, customer);
        QFETCH(bool, throughExit);
        threeLines();
        ui.press("SaveBut");
        const qint64 id = ui.form->quotationId();
        auto* save = ui.w<QWidget>("SaveBut");
        QVERIFY(!save->isEnabled());
        // Either change alone has to enable Save again, which the first save had disabled.
        if (customer)
            ui.typeInList("CustNametxt", QStringLiteral("Sami"));
        else
            ui.type("Rebatetxt", QStringLiteral("25"));
        QVERIFY(save->isEnabled());
        tp->messages.clear();
        // Becomes null when the form is destroyed, which is how the test sees that the exit really
        // closed it. Destruction may come after the press returns, so the checks below wait for
        // it.
        QPointer<QWidget> form = ui.form;
        if (throughExit) {
            // Yes makes the exit store the change itself, so the question is followed by the
            // message of an ordinary edit before the form goes.
            tp->answers = {MsgAnswer::Yes};
            ui.press("ownerButton3");
            QCOMPARE(tp->texts(), (QStringList{kSaveChangesQuestion, kEdited}));
            QTRY_VERIFY(!form);
        } else {
            ui.press("SaveBut");
            QCOMPARE(tp->texts(), QStringList{kEdited});
            // Reopened and left as stored, the exit asks nothing.
            ui.form->openQuotation(id);
            tp->messages.clear();
            ui.press("ownerButton3");
            QVERIFY(tp->messages.isEmpty());
            QTRY_VERIFY(!form);
        }
        // Still one header: the second save updated the first quotation instead of adding another.
        QCOMPARE(headers(), 1);
        if (customer)
            QCOMPARE(db().scalar(QStringLiteral("SELECT CustomerId FROM QSell_Computer WHERE id = ?"), {id}).toLongLong(), sami);
        else
            QCOMPARE(db().scalar(QStringLiteral("SELECT Rebate FROM QSell_Computer WHERE id = ?"), {id}).toDouble(), 25.0);
    }

    // Every way out of the quotation form asks before a change to the stored quotation, or the lines
    // of a new one, are dropped: Yes stores them first, No drops them, Cancel keeps everything on
    // screen; a new quotation without lines goes unasked.
    void everyWayOutAsks_data() {
        QTest::addColumn<int>("way");  // exit, close box, log-off, New, the list opening another
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<MsgAnswer>("answer");
        const char* ways[] = {"exit", "close box", "log-off", "new", "list"};
        // Each way gets one row for an empty new quotation and six for new or stored times the
        // three answers, 35 rows in all. The empty rows carry Cancel although no question is
        // expected; one that did appear would show up in the recorded messages.
        for (int way = 0; way < 5; ++way) {
            QTest::addRow("%s: new, empty", ways[way]) << way << false << false << MsgAnswer::Cancel;
            for (const bool stored : {false, true})
                for (const auto& [name, answer] : {std::pair{"Yes", MsgAnswer::Yes}, {"No", MsgAnswer::No}, {"Cancel", MsgAnswer::Cancel}})
                    QTest::addRow("%s: %s, %s", ways[way], stored ? "stored" : "new", name) << way << stored << true << answer;
        }
    }
    void everyWayOutAsks() {
        QFETCH(int, way);
        QFETCH(bool, stored);
        QFETCH(bool, lines);
        QFETCH(MsgAnswer, answer);
        // A second quotation with a single line, which the list way opens. Its number 0000009 lets
        // the rebate query further down leave it out.
        const qint64 other = storeQuotation(QStringLiteral("0000009"), sami, {{cable, 1, 15, 0}}, 15);
        if (lines) threeLines();
        // The rebate is typed after the save, so the stored quotation has 0 and only the screen
        // has 25.
        if (stored) {
            ui.press("SaveBut");
            ui.type("Rebatetxt", QStringLiteral("25"));
        }
        // Counted after the preparation: 1 for a new quotation, where only the other one is
        // stored, and 2 for a stored one.
        const qint64 before = headers();
        QPointer<QuFrm> form = ui.form;
        tp->messages.clear();
        tp->answers = {answer};
        switch (way) {
        case 0: ui.press("ownerButton3"); break;
        case 1: ui.form->close(); break;
        case 2: forms().closeBusinessForms(); break;
        case 3: ui.press("NewBut"); break;
        case 4: ui.form->openQuotation(other); break;
        }
        // Carries out pending deferred deletions now, so that a form that was closed is gone
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!lines) {
            QVERIFY(tp->messages.isEmpty());
        } else {
            // value() gives an empty text when too few messages were recorded, so a question that
            // was not asked fails the comparison instead of reading past the end of the list.
            QCOMPARE(tp->texts().value(0), stored ? kSaveChangesQuestion : kSaveNewDocumentQuestion);
            if (answer == MsgAnswer::Yes) QCOMPARE(tp->texts().value(1), stored ? kEdited : kSaved);
        }
        const bool yes = lines && answer == MsgAnswer::Yes;
        // Only Yes on a new quotation with lines adds a header. Yes on a stored one updates its
        // row, and No and Cancel add nothing.
        QCOMPARE(headers(), before + (yes && !stored ? 1 : 0));
        if (stored)
            QCOMPARE(db().scalar(QStringLiteral("SELECT Rebate FROM QSell_Computer WHERE InvNo <> '0000009'")).toDouble(),
                     yes ? 25.0 : 0.0);
        if (lines && answer == MsgAnswer::Cancel) {
            QVERIFY(form && form->isVisible());
            QCOMPARE(ui.lineCount(), 3);
            if (stored) QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("25"));
        } else if (way < 3) {
            QTRY_VERIFY(!form);
        } else {
            // New and the list reuse the open form: New leaves it without lines, while the list
            // shows the single line of the other quotation.
            QCOMPARE(ui.lineCount(), way == 3 ? 0 : 1);
            // An empty new quotation must not offer Save. The list way is exempt, because a
            // reopened quotation has Save enabled.
            QVERIFY(!ui.enabled("SaveBut") || way == 4);
        }
    }

    void editingAReopenedQuotation() {
        const qint64 id = storeQuotation(QStringLiteral("0000004"), nour,
                                         {{laptop, 1, 100, 0}, {mouse, 1, 200, 0}, {cable, 1, 15, 0}}, 315);
        const qint64 editor = addStaff(QStringLiteral("editor"));
        // An empty exception list grants every right, so the save by this second user is not
        // refused.
        setRights(editor, grantAllBut({}));
        session().CurrentStaffId = editor;
        ui.form->openQuotation(id);
        // Rows count from 1: row 2 is the mouse at 200, and removing it takes the total from 315
        // to 115.
        ui.clickRow(2);
        ui.press("ClearBut");
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kEdited});
        QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM QComponents WHERE SellComputer_id = %1").arg(id)), 2);
        QCOMPARE(numbers(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT InvNo FROM QSell_Computer WHERE id = ?"), {id}).toString(),
                 QStringLiteral("0000004"));
        // The stored employee becomes the one who made the change and does not stay the one who
        // first stored the quotation.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Employee_Name FROM QSell_Computer WHERE id = ?"), {id}).toLongLong(), editor);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Amount FROM QSell_Computer WHERE id = ?"), {id}).toDouble(), 115.0);
    }

    // A reopened quotation saved with nothing changed changes no stored row, one an earlier release
    // stored with a line total of more than two decimals among them; who and when stay too.
    void anUnchangedSaveChangesNoRow() {
        // The line total is 3 x 19.99 less 1.65 percent, 58.980495. With the mouse at 200 the
        // amount is 258.980495, and 15 percent on top gives 297.83 after rounding. Recalculating
        // with rounded line totals on save would change these rows.
        const qint64 id = storeQuotation(QStringLiteral("0000004"), nour, {{laptop, 3, 19.99, 1.65}, {mouse, 1, 200, 0}},
                                         258.980495, false, 0, true, 15, 297.83);
        // quote() writes each value as an SQL literal, which keeps null apart from empty text and
        // integers apart from reals, so a change of type shows up as well. rowid is included so
        // that a line stored again under another row is noticed.
        const auto stored = [&] {
            QStringList rows;
            Query h = db().query(QStringLiteral("SELECT quote(STime), quote(Amount), quote(Pure_Amount), quote(Employee_Name), "
                                                "quote(Tribute) FROM QSell_Computer WHERE id = ?"));
            // Parameters are bound from 1, while result columns are read from 0.
            h.bind(1, id);
            while (h.next()) rows << h.toText(0) + h.toText(1) + h.toText(2) + h.toText(3) + h.toText(4);
            Query l = db().query(QStringLiteral("SELECT rowid, quote(Component_id), quote(Amount), quote(Price), quote(ReAmount), "
                                                "quote(TotalSum), quote(Buying_Price) FROM QComponents ORDER BY rowid"));
            while (l.next()) {
                QString row;
                for (int c = 0; c < 7; ++c) row += l.toText(c) + u'|';
                rows << row;
            }
            return rows;
        };
        const QStringList before = stored();
        // Confirms that the snapshot holds a value with more than two decimals; without one, the
        // later comparison would say nothing about rounding.
        QVERIFY(before.join(u' ').contains(QStringLiteral("58.980495")));
        const qint64 editor = addStaff(QStringLiteral("editor"));
        setRights(editor, grantAllBut({}));
        session().CurrentStaffId = editor;
        // With another user and a clock one hour on, a save that wrote the header would show up in
        // Employee_Name or STime.
        tp->clock = tp->clock.addSecs(3600);
        ui.form->openQuotation(id);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        ui.press("SaveBut");
        // The user still gets the usual message, although no row is touched.
        QCOMPARE(tp->texts(), QStringList{kEdited});
        QCOMPARE(stored(), before);
        // A change is written, with who made it.
        ui.clickRow(2);
        ui.press("ClearBut");
        ui.press("SaveBut");
        QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM QComponents")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Employee_Name FROM QSell_Computer WHERE id = ?"), {id}).toLongLong(), editor);
    }

    // The sales rights guard the quotation's save, change and delete; the quotation right does not.
    void rights_data() {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("noRow");
        QTest::newRow("new, refused") << "Check11_1" << false;
        // A user without any rights row must be refused just like one whose right is withheld.
        QTest::newRow("new, no rights row") << "Check11_1" << true;
        QTest::newRow("change, refused") << "Check11_2" << false;
        QTest::newRow("delete, refused") << "Check11_3" << false;
    }
    void rights() {
        QFETCH(QString, right);
        QFETCH(bool, noRow);
        const bool editing = right != u"Check11_1";
        if (editing) ui.form->openQuotation(storeQuotation(QStringLiteral("0000001"), nour, {{laptop, 1, 100, 0}}, 100));
        if (noRow)
            db().exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {shop.staff});
        else
            setRights(shop.staff, grantAllBut({right}));
        // Each case needs something to save: a complete new quotation, or a further line on the
        // opened one. Without it, an untouched database would not show that the right was checked.
        if (!editing) {
            ui.typeInList("CustNametxt", QStringLiteral("Nour"));
            ui.addLine(QStringLiteral("Laptop"));
        } else {
            ui.addLine(QStringLiteral("Mouse"));
        }
        const qint64 headersBefore = headers(), linesBefore = lines();
        ui.press(right == u"Check11_3" ? "DeleteBut" : "SaveBut");
        QCOMPARE(tp->texts(), QStringList{kRefused});
        QCOMPARE(headers(), headersBefore);
        QCOMPARE(lines(), linesBefore);
        // A refusal leaves Save enabled and the entered data unsaved.
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
    }

    // The customer saved is the one the box names.
    void customerChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("none chosen") << "" << false;
        QTest::newRow("chosen, then a name of nobody typed") << "X" << false;
        QTest::newRow("chosen") << "Nour" << true;
    }
    void customerChecks() {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        if (!typed.isEmpty()) ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        // Nour is chosen first and then overtyped, so a form that kept the earlier customer's id
        // would wrongly save for Nour.
        if (typed == u"X") ui.typeInList("CustNametxt", typed);
        ui.addLine(QStringLiteral("Laptop"));
        ui.press("SaveBut");
        QCOMPARE(headers(), saved ? 1 : 0);
        if (!saved) {
            QCOMPARE(tp->texts(), QStringList{kChooseCustomer});
            QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        }
    }

    // An inactive customer reopened keeps its id while its name stands unchanged.
    void inactiveCustomerKeptByName() {
        const qint64 old = addCustomer(QStringLiteral("Old friend"), false);
        const qint64 id = storeQuotation(QStringLiteral("0000001"), old, {{laptop, 1, 100, 0}}, 100);
        ui.form->openQuotation(id);
        // The added line makes the save really write the header. An unchanged quotation writes
        // nothing, so its customer id would stay in any case.
        ui.addLine(QStringLiteral("Mouse"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kEdited});
        QCOMPARE(db().scalar(QStringLiteral("SELECT CustomerId FROM QSell_Computer WHERE id = ?"), {id}).toLongLong(), old);
    }

    // A quotation whose customer or product was deleted since (the customer window deletes a quotation's
    // customer, the product window the product) reopens and saves as it stands: both stay.
    void aQuotationSavesAgainWithWhatWasDeleted_data() {
        QTest::addColumn<QString>("gone");
        QTest::newRow("the customer") << QStringLiteral("customer");
        QTest::newRow("a line's product") << QStringLiteral("product");
    }
    void aQuotationSavesAgainWithWhatWasDeleted() {
        QFETCH(QString, gone);
        const qint64 id = storeQuotation(QStringLiteral("0000001"), nour, {{laptop, 1, 100, 0}, {cable, 2, 15, 0}}, 130);
        // The removal has to report Deleted, which shows that a quotation does not stop its
        // customer from being deleted.
        if (gone == u"customer") QVERIFY(CustomerStore(db()).remove(nour) == DeleteOutcome::Deleted);
        else ProductStore(db()).deleteProduct(cable);
        ui.form->openQuotation(id);
        // With the customer's row gone there is no name to read, so the box shows one built from
        // the stored id.
        QCOMPARE(ui.text("CustNametxt"),
                 gone == u"customer" ? StoredGonePartyName(PickedParty::Customer, nour) : QStringLiteral("Nour"));
        QCOMPARE(ui.lineCount(), 2);
        ui.addLine(QStringLiteral("Mouse"));
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kEdited});
        QCOMPARE(db().scalar(QStringLiteral("SELECT CustomerId FROM QSell_Computer WHERE id = ?"), {id}).toLongLong(), nour);
        // The ids come in stored order: the deleted cable keeps its place between the laptop and
        // the new mouse.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Component_id, ',') FROM QComponents WHERE SellComputer_id = ?"),
                             {id})
                     .toString(),
                 QStringLiteral("%1,%2,%3").arg(laptop).arg(cable).arg(mouse));
    }

    void aSaveWithoutLinesWritesNothing() {
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        // Calls the handler directly, because Save is disabled on a quotation without lines and a
        // press would not test the handler's own check. It must return without writing and without
        // a message.
        ui.form->SaveBut_Click();
        QCOMPARE(headers(), 0);
        QVERIFY(tp->texts().isEmpty());
        QVERIFY(ui.w<QWidget>("PrintBut")->isHidden());
        QVERIFY(!ui.w<QWidget>("DeleteBut")->isEnabled());
    }

    // A failure among the lines takes the whole save back; the form stays as typed.
    void aFailureInTheLinesWritesNothing() {
        // The mouse is the second of three lines, so the laptop line has already been inserted
        // when the trigger aborts. Only a transaction around the whole save can take that line
        // back.
        db().exec(QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON QComponents WHEN NEW.Component_id = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(mouse));
        threeLines();
        ui.press("SaveBut");
        QCOMPARE(tp->last().icon, MsgIcon::Critical);
        QCOMPARE(headers(), 0);
        QCOMPARE(lines(), 0);
        // The number is given back too, so a failed save leaves no gap in the register.
        QCOMPARE(numbers(), 0);
        QVERIFY(!ui.form->editing());
        QCOMPARE(ui.lineCount(), 3);
        QVERIFY(ui.w<QWidget>("SaveBut")->isEnabled());
        // With the cause gone, the same form saves all three lines without anything being entered
        // again.
        db().exec(QStringLiteral("DROP TRIGGER refuse_line"));
        ui.press("SaveBut");
        QCOMPARE(headers(), 1);
        QCOMPARE(lines(), 3);
    }

    void deleting() {
        const qint64 id = storeQuotation(QStringLiteral("0000012"), nour, {{laptop, 1, 100, 0}, {mouse, 2, 200, 0}}, 500);
        ui.form->openQuotation(id);
        const QString question = QStringLiteral("هل تريد حذف عرض أسعار رقم  ' 0000012 ' ؟");
        tp->answers = {MsgAnswer::No};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts(), QStringList{question});
        QCOMPARE(headers(), 1);
        QCOMPARE(lines(), 2);
        // Empties the record, so that the second attempt is compared from its own question
        // onwards.
        tp->clear();
        tp->answers = {MsgAnswer::Yes};
        ui.press("DeleteBut");
        QCOMPARE(tp->texts(), (QStringList{question, QStringLiteral("تم حذف عرض أسعار رقم  ' 0000012 ' ")}));
        QCOMPARE(headers(), 0);
        QCOMPARE(lines(), 0);
        // The register row stays, so the number of a deleted quotation remains counted as given.
        QCOMPARE(numbers(), 1);
        // The form starts a new quotation after it.
        QVERIFY(!ui.form->editing());
        // The next number follows the register's rows and not the text of the last number: a
        // single row, although it holds 0000012, leads to 0000002.
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000002"));
        QCOMPARE(ui.lineCount(), 0);
    }

    // One deleted elsewhere is neither changed nor deleted: no line is left without its header.
    void oneNoLongerStored_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("saving changes") << false;
        QTest::newRow("deleting") << true;
    }
    void oneNoLongerStored() {
        QFETCH(bool, deleting);
        const qint64 id = storeQuotation(QStringLiteral("0000003"), nour, {{laptop, 1, 100, 0}}, 100);
        ui.form->openQuotation(id);
        // This line exists only on screen. A save that inserted lines without first finding the
        // header would store it as an orphan.
        ui.addLine(QStringLiteral("Mouse"));
        // Both deletions go straight to the tables, so the open form still believes that its
        // quotation is stored.
        db().exec(QStringLiteral("DELETE FROM QSell_Computer WHERE id = ?"), {id});
        db().exec(QStringLiteral("DELETE FROM QComponents WHERE SellComputer_id = ?"), {id});
        ui.press(deleting ? "DeleteBut" : "SaveBut");
        // Only the last text is checked, and only for the part with the id, since the delete may
        // show its question first.
        QVERIFY(tp->texts().last().contains(QStringLiteral("عرض الأسعار غير موجود (%1)").arg(id)));
        QCOMPARE(lines(), 0);
        QCOMPARE(headers(), 0);
    }

    // ---- function keys ----

    void saveAndPrintKeys() {
        // On an empty form both keys answer with their own refusal instead of doing nothing.
        ui.key(Qt::Key_F8);
        QCOMPARE(tp->texts(), QStringList{kF8});
        ui.key(Qt::Key_F9);
        QCOMPARE(tp->texts().last(), kF9);
        ui.typeInList("CustNametxt", QStringLiteral("Nour"));
        ui.addLine(QStringLiteral("Laptop"));
        tp->clear();
        // A modifier held changes nothing.
        ui.key(Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(headers(), 1);
        // The save just made has disabled Save, so the same key is refused again and no second
        // header appears.
        ui.key(Qt::Key_F8);
        QCOMPARE(tp->texts().last(), kF8);
        QCOMPARE(headers(), 1);
        ui.key(Qt::Key_F1, Qt::NoModifier, "Rtxt");
        QCOMPARE(tp->last().text, QStringLiteral("F1"));
        QCOMPARE(tp->last().title, QStringLiteral("Key"));
        const int shown = tp->messages.size();
        // F10 and F11 have no action here, so the number of messages must stay as it was.
        ui.key(Qt::Key_F10);
        ui.key(Qt::Key_F11);
        QCOMPARE(tp->messages.size(), shown);
    }

    void cashCustomerKey() {
        const QVariant cash = db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = 2"));
        // Inserts customer 2 only if the new database has none, so the test works with either
        // content.
        if (cash.isNull()) db().exec(QStringLiteral("INSERT INTO Customers (id, Name, Active) VALUES (2, 'Cash', 1)"));
        // The box was filled when init opened the form, so it has to be refilled to know a
        // customer added since.
        ui.form->customer().refill();
        ui.typeInList("CustNametxt", QStringLiteral("Sami"));
        ui.key(Qt::Key_F2);
        QCOMPARE(ui.form->customerId(), 2);
        QCOMPARE(ui.text("CustNametxt"),
                 db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = 2")).toString());
        // Without customer 2, F2 changes nothing.
        ui.typeInList("CustNametxt", QStringLiteral("Sami"));
        // Deleted from the table without refilling the box, so F2 itself has to notice that the
        // customer is gone.
        db().exec(QStringLiteral("DELETE FROM Customers WHERE id = 2"));
        ui.key(Qt::Key_F2);
        QCOMPARE(ui.form->customerId(), sami);
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Sami"));
    }

    void focusAndBuyingKeys() {
        ui.key(Qt::Key_F5);
        QVERIFY(ui.w<QWidget>("Rtxt")->hasFocus());
        // Sent to Rtxt, which holds the focus after F5, so the key has to work from inside an
        // input field.
        ui.key(Qt::Key_F4, Qt::NoModifier, "Rtxt");
        QVERIFY(ui.w<QWidget>("Amounttxt")->hasFocus());
        ui.addLine(QStringLiteral("Laptop"));
        ui.key(Qt::Key_F6);
        QVERIFY(ui.w<QWidget>("Rebatetxt")->hasFocus());
        // Any user shows and hides the buying total.
        QVERIFY(!ui.w<QWidget>("TotalBuyinglbl")->isHidden());
        ui.key(Qt::Key_F7);
        QVERIFY(ui.w<QWidget>("TotalBuyinglbl")->isHidden());
        // Label9 is hidden together with the total.
        QVERIFY(ui.w<QWidget>("Label9")->isHidden());
        ui.key(Qt::Key_F7);
        QVERIFY(!ui.w<QWidget>("TotalBuyinglbl")->isHidden());
    }

    void logOffKey() {
        // No has to leave the form loaded; the second press then answers Yes and closes it.
        tp->answers = {MsgAnswer::No};
        ui.key(Qt::Key_F12);
        QCOMPARE(tp->last().text, QStringLiteral("Are you sure do you want Log Off?"));
        QCOMPARE(tp->last().title, QStringLiteral("Log Off"));
        QVERIFY(forms().loaded<QuFrm>());
        tp->answers = {MsgAnswer::Yes};
        ui.key(Qt::Key_F12);
        QTRY_VERIFY(!forms().loaded<QuFrm>());
        QVERIFY(!session().BarcodeReaderMode);
        // The log-off has already destroyed the form, so the driver's pointer is cleared before
        // cleanup closes what is left.
        ui.form = nullptr;
    }
};

QTEST_MAIN(TestQuotationSave)
#include "test_quotation_save.moc"
