// The sales invoice save, edit, opening and delete, driven without the form on a small shop.
#include <QTest>

#include "SaleStoreFixture.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "core/Rights.h"
#include "sales/SaleDraft.h"
#include "sales/SaleStore.h"
#include "sales/SaleTexts.h"
#include "money/VoucherPrefill.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

// Registers the enum with Qt's metatypes so that the payment term can travel as a test column from
// receiptHandOver_data to QFETCH. The macro has to stand outside any namespace, hence the full
// name although tirvex is already opened above.
Q_DECLARE_METATYPE(tirvex::SalePayKind)

class TestSaleStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    // Stands in for the screen and the clock. Tests queue the answers to questions here and read
    // back the messages shown. It is declared after the folder, so it is also destroyed before it.
    std::unique_ptr<ScopedTestPlatform> platform;
    SaleShop shop;

    // Each call makes a new SaleStore on the current database. Nothing is carried from one save,
    // open or delete to the next except what the test hands over itself: the invoice id and the
    // snapshot.
    SaleStore store() { return SaleStore(db()); }
    // Puts one mouse row into the working draft, in the column order of SaleLineCells: quantity 1,
    // price 100.00, no discount, total 100.00, cost 40.00, serial key 1, no service, VAT 15. Tests
    // use it to see whether a save emptied the draft or left it alone.
    void fillDraft() {
        SaleDraft(db()).save({QStringList{"1", QString::number(shop.mouse), "فأرة", "1", "100.00", "0", "100.00",
                                          "40.00", "1", "0", "15"}});
    }
    // Saves without a snapshot, as a first save does. An unexpected outcome is merely logged,
    // because QCOMPARE returns without a value and so cannot be used in a function that returns
    // one. The caller's own checks have to fail the test.
    SaleSaveResult saveNew(SaleInvoice inv) {
        const SaleSaveResult r = store().save(inv);
        if (r.outcome != SaleSaveOutcome::Saved) qWarning() << "save gave" << int(r.outcome) << r.error;
        return r;
    }
    // A saved invoice reopened for editing, as the form holds it.
    SaleInvoice editOf(const SaleSaveResult& saved, SaleInvoice inv) {
        // A set editId is what makes the next save an edit. The invoice was passed by value, so
        // the caller's copy still counts as new.
        inv.editId = saved.invoiceId;
        return inv;
    }
    // The messages since the platform was made or last cleared, oldest first. A test that saves
    // once as preparation clears them before the step it checks.
    QStringList shownTexts() const { return (*platform)->texts(); }
    // Everything the save may change, to compare before and after.
    QString databaseState() {
        QStringList parts;
        // Columns that may be NULL are wrapped in coalesce: in SQL, joining text with NULL gives
        // NULL, and group_concat skips it, so such a row would drop out of the comparison
        // unnoticed. The draft is compared by its row count alone.
        for (const char* sql :
             {"SELECT group_concat(id || '/' || InvNo || '/' || Pure_Amount || '/' || Employee_Name, ';') FROM Sell_Computer",
              "SELECT group_concat(SellComputer_id || '/' || Component_id || '/' || Amount, ';') FROM Components",
              "SELECT group_concat(Inv_id || '/' || Inv_No, ';') FROM InvNo",
              "SELECT group_concat(id || '/' || Available || '/' || coalesce(LastSoldNo, '-'), ';') FROM Products",
              "SELECT group_concat(id || '/' || serial || '/' || PicStatus || '/' || coalesce(Sell_id, '-'), ';') "
              "FROM Serial_Table",
              "SELECT group_concat(sellid || '/' || maintid, ';') FROM maint_sales",
              "SELECT count(*) FROM Comin_Detail_Temp1"})
            parts << db().scalar(QString::fromLatin1(sql)).toString();
        // An empty table gives an empty part but keeps its separator, so the content of one table
        // cannot pass for that of its neighbour.
        return parts.join(u'|');
    }

private slots:
    // Qt runs this before each test function and again before each data row, so every row starts
    // with a new shop and its first invoice is numbered 0000001.
    void init() {
        folder = std::make_unique<TestFolder>();
        // The new platform gets a fixed clock, which lets times be compared as text: 13:45:10
        // comes back as STime in the header that the first test reads.
        platform = std::make_unique<ScopedTestPlatform>();
        (*platform)->clock = QDateTime(QDate(2026, 12, 15), QTime(13, 45, 10));
        shop = makeSaleShop();
        session().CurrentStaffId = shop.cashier;
    }
    // Runs after a failed test too. The platform goes first, in reverse order of creation. Without
    // these resets, init would replace the folder while the previous test's platform was still
    // alive.
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    // Follows one save through everything it touches: header, number register, lines, stock,
    // serials, message, voucher, draft and snapshot. The draft is filled with a different row
    // beforehand, which shows that the stored lines come from the invoice passed in and not from
    // the draft.
    void newInvoiceStoresHeaderLinesStockAndSerials() {
        fillDraft();
        const SaleSaveResult r = saveNew(threeLineInvoice(shop));
        QCOMPARE(r.outcome, SaleSaveOutcome::Saved);
        QCOMPARE(r.number, QStringLiteral("0000001"));
        QVERIFY(r.nowEditing());
        // True here and after saving an empty grid, false after a refusal or a failure. It is
        // therefore a separate question from whether an invoice was written.
        QVERIFY(r.closingStepsRan());

        Query h = db().query(QStringLiteral(
            "SELECT InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, Bank, CheckDue, "
            "CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, Buying_Price, "
            "Employee_Name, Estimate, DateofPayed FROM Sell_Computer WHERE id = ?"));
        h.bind(1, r.invoiceId);
        QVERIFY(h.next());
        QStringList header;
        // A NULL is spelled out so that it cannot be mistaken for empty text. DateofPayed, the
        // last column, depends on this.
        for (int c = 0; c < h.columnCount(); ++c) header << (h.isNull(c) ? QStringLiteral("NULL") : h.toText(c));
        // The figures follow from the three lines: 750 + 50 + 200 = 1000, a tribute of 15 percent
        // gives 150 in Rem_Amount, and the net is 1150. Buying_Price is 120 + 40 + 80 = 240. Dates
        // are stored twice, as text and as a number such as 20261215, and Employee_Name holds the
        // staff id.
        QCOMPARE(header.join(u'|'),
                 QStringLiteral("0000001|2026-12-15|20261215|13:45:10|%1|0|0|0|0|2026-12-30|20261230|1000.0|0|0.0|1|"
                                "15.0|150.0|1150.0|240.0|%2|0|NULL")
                     .arg(shop.customer)
                     .arg(shop.cashier));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Inv_id || ':' || Inv_No FROM InvNo")).toString(),
                 QStringLiteral("%1:0000001").arg(r.invoiceId));

        QStringList lines;
        // Ordered by rowid to get the lines in the order they were inserted, which the expected
        // list below relies on.
        Query l = db().query(QStringLiteral(
            "SELECT SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price, ServicePro, "
            "addvaluetax FROM Components ORDER BY rowid"));
        while (l.next()) {
            QStringList cells;
            for (int c = 0; c < l.columnCount(); ++c) cells << l.toText(c);
            lines << cells.join(u'/');
        }
        const qint64 id = r.invoiceId;
        // Buying_Price is the cost of the whole line, not of one unit, which is why the three
        // values add up to the header's 240. The VAT is an amount as well: 15 percent of 750 is
        // 112.5.
        QCOMPARE(lines, (QStringList{QStringLiteral("%1/%2/3.0/250.0/0.0/750.0/120.0/0/112.5").arg(id).arg(shop.laptop),
                                     QStringLiteral("%1/%2/1.0/50.0/0.0/50.0/40.0/1/7.5").arg(id).arg(shop.repair),
                                     QStringLiteral("%1/%2/2.0/100.0/0.0/200.0/80.0/0/30.0").arg(id).arg(shop.mouse)}));

        // The shop starts with 10 laptops and 20 mice, so selling 3 and 2 leaves 7 and 18.
        QCOMPARE(stockOf(shop.laptop), 7.0);
        QCOMPARE(stockOf(shop.repair), 5.0);  // a service line moves no stock
        QCOMPARE(stockOf(shop.mouse), 18.0);
        // Each entry reads serial, PicStatus, Sell_id. Three laptops are sold but just L-1 and L-3
        // are named, so L-2 stays in stock: the save does not pick a serial for the unit that has
        // none.
        QCOMPARE(serialRows(shop.laptop),
                 (QStringList{QStringLiteral("L-1:1:%1").arg(id), QStringLiteral("L-2:0:0"),
                              QStringLiteral("L-3:1:%1").arg(id)}));
        // Nor does the unnamed third laptop add a row of its own.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Serial_Table")), qint64(3));
        // All three products are stamped with the sale date, including the repair, whose stock did
        // not move.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Products WHERE LastSold = '2026-12-15' AND "
                                        "LastSoldNo = 20261215")),
                 qint64(3));

        // The message, then the receipt voucher with the customer, cash, the net and "مبيعات".
        QCOMPARE(shownTexts(), QStringList{kSaleSavedText});
        QCOMPARE((*platform)->last().icon, MsgIcon::Information);
        QVERIFY(r.receipt.has_value());
        // A reference into r, which lives to the end of the test. The presence check above has to
        // come first, because dereferencing an empty optional is undefined.
        const DocumentHandOver& d = *r.receipt;
        QVERIFY(d.caller == VoucherCaller::SaleNew);
        QVERIFY(!d.onCredit);
        QVERIFY(!d.electronic);
        QCOMPARE(d.partyName, shop.customerName);
        QCOMPARE(d.total, QStringLiteral("1,150.00"));
        const std::optional<VoucherPrefill> p = PrefillFor(d);
        QVERIFY(p.has_value());
        QCOMPARE(p->custKind, 1);
        QCOMPARE(p->payKind, std::optional<int>(0));  // "نقدي"
        QCOMPARE(p->amount, std::optional<QString>(QStringLiteral("1,150.00")));
        QCOMPARE(p->detail, QStringLiteral("مبيعات"));

        // The draft went with the save; the snapshot is the stored lines.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), qint64(0));
        QCOMPARE(r.snapshot.documentId(), id);
        QCOMPARE(r.snapshot.size(), 3);
        // Snapshot rows are looked up by the line's key, which starts at 1, and not by list index:
        // key 1 is the laptop line with 3 units, key 2 the repair.
        QCOMPARE(r.snapshot.loadedQty(1), 3.0);
        QCOMPARE(r.snapshot.row(2)->servicePro, 1);
    }

    // What the save hands to the voucher for each payment term, new and edited.
    void receiptHandOver_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<SalePayKind>("kind");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("electronic");
        QTest::newRow("new cash") << false << SalePayKind::Cash << true << false;
        QTest::newRow("new electronic") << false << SalePayKind::Electronic << true << true;
        // Credit is where new and edited sales part ways. A new credit sale hands over no voucher,
        // while editing one does, with onCredit set, as the last row expects.
        QTest::newRow("new credit opens none") << false << SalePayKind::Credit << false << false;
        QTest::newRow("edited cash") << true << SalePayKind::Cash << true << false;
        QTest::newRow("edited credit") << true << SalePayKind::Credit << true << false;
    }
    void receiptHandOver() {
        QFETCH(bool, edit);
        QFETCH(SalePayKind, kind);
        QFETCH(bool, opened);
        QFETCH(bool, electronic);
        SaleInvoice inv = threeLineInvoice(shop);
        inv.header.payKind = kind;
        SaleSaveResult r = saveNew(inv);
        if (edit) {
            // The first result supplies both the id and the snapshot before the assignment
            // replaces it. From here on r describes the edit, so the checks below serve new and
            // edited rows alike.
            r = store().save(editOf(r, inv), r.snapshot);
            QCOMPARE(r.outcome, SaleSaveOutcome::Edited);
        }
        QCOMPARE(r.receipt.has_value(), opened);
        // The remaining checks read the receipt, which is empty for a new credit sale.
        if (!opened) return;
        const DocumentHandOver& d = *r.receipt;
        QVERIFY(d.caller == (edit ? VoucherCaller::SaleEdit : VoucherCaller::SaleNew));
        QCOMPARE(d.onCredit, kind == SalePayKind::Credit);
        QCOMPARE(d.electronic, electronic);
        QCOMPARE(d.partyName, shop.customerName);
        QCOMPARE(d.total, QStringLiteral("1,150.00"));
    }

    // Saving unchanged lines again must leave one header, one register row, three lines and the
    // same number, with no stock or serial moved.
    void secondSaveEditsTheSameInvoice() {
        SaleInvoice inv = threeLineInvoice(shop);
        const SaleSaveResult first = saveNew(inv);
        (*platform)->clear();
        const SaleSaveResult second = store().save(editOf(first, inv), first.snapshot);
        QCOMPARE(second.outcome, SaleSaveOutcome::Edited);
        QCOMPARE(second.invoiceId, first.invoiceId);
        QCOMPARE(second.number, QStringLiteral("0000001"));
        QCOMPARE(shownTexts(), QStringList{kSaleEditedText});
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(1));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM InvNo")), qint64(1));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Components")), qint64(3));
        // Still 10 - 3. Had the edit taken the units again without allowing for those already
        // sold, 4 would be left.
        QCOMPARE(stockOf(shop.laptop), 7.0);
        QCOMPARE(stockOf(shop.mouse), 18.0);
        QCOMPARE(serialRows(shop.laptop),
                 (QStringList{QStringLiteral("L-1:1:%1").arg(first.invoiceId), QStringLiteral("L-2:0:0"),
                              QStringLiteral("L-3:1:%1").arg(first.invoiceId)}));
        // A third save from the fresh snapshot of the second still gives back exactly once.
        const SaleSaveResult third = store().save(editOf(first, inv), second.snapshot);
        QCOMPARE(third.outcome, SaleSaveOutcome::Edited);
        // The snapshot has to come from the latest save. Here it is the second one's, and the
        // stock still stands at 7 after three saves of the same three laptops.
        QCOMPARE(stockOf(shop.laptop), 7.0);
    }

    void editingAwayALineReturnsItsStockAndFreesItsSerials() {
        SaleInvoice inv = threeLineInvoice(shop);
        const SaleSaveResult saved = saveNew(inv);
        const SaleOpenResult opened = store().open(saved.invoiceId);
        QVERIFY(opened.ok);
        // Another user removes the laptop line and sells three mice instead of two.
        const qint64 other = addStaff(QStringLiteral("second"));
        // The second user gets the single right Check11_2, the one refusalsWriteNothing shows an
        // edit to ask for. The right for new invoices, Check11_1, is not needed.
        setRights(other, grantOnly({QStringLiteral("Check11_2")}));
        SaleInvoice edit = inv;
        edit.editId = saved.invoiceId;
        edit.staffId = other;
        // The lines are taken from the opened invoice rather than built anew, so they keep the
        // serial keys 2 and 3 under which the snapshot knows them. Leaving out the first line is
        // what removes the laptops.
        edit.lines = {opened.lines[1], opened.lines[2]};
        // Index 1 is now the mouse line, because the laptop line is gone. Prices and totals stay
        // as opened, since the checks below look at quantities.
        edit.lines[1].quantity = 3;
        const SaleSaveResult r = store().save(edit, opened.snapshot);
        QCOMPARE(r.outcome, SaleSaveOutcome::Edited);
        // The removed line returns its 3 laptops, 7 + 3 = 10. The mouse line moves by the
        // difference, 18 + 2 - 3 = 17, and the repair does not move.
        QCOMPARE(stockOf(shop.laptop), 10.0);
        QCOMPARE(stockOf(shop.mouse), 17.0);
        QCOMPARE(stockOf(shop.repair), 5.0);
        QCOMPARE(serialRows(shop.laptop),
                 (QStringList{QStringLiteral("L-1:0:0"), QStringLiteral("L-2:0:0"), QStringLiteral("L-3:0:0")}));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Components WHERE SellComputer_id = ?"), {saved.invoiceId}),
                 qint64(2));
        // The edit keeps the invoice number but replaces the staff id with that of the user who
        // made the change.
        QCOMPARE(db().scalar(QStringLiteral("SELECT InvNo || '/' || Employee_Name FROM Sell_Computer")).toString(),
                 QStringLiteral("0000001/%1").arg(other));
        QCOMPARE(r.snapshot.size(), 2);
    }

    // An error in the middle of a save (here a line the engine refuses) writes nothing at all.
    void failureMidSaveLeavesNoTrace_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new invoice") << false;
        QTest::newRow("edited invoice") << true;
    }
    void failureMidSaveLeavesNoTrace() {
        QFETCH(bool, edit);
        SaleInvoice inv = threeLineInvoice(shop);
        DocumentSnapshot snapshot;
        if (edit) {
            const SaleSaveResult saved = saveNew(inv);
            inv.editId = saved.invoiceId;
            snapshot = saved.snapshot;
            // A line the edit changes, so it is written again (a line as stored is not).
            for (SaleLine& l : inv.lines)
                if (l.productId == shop.mouse) l.discount = Currency::fromDouble(l.discount.toDouble() + 1);
        }
        fillDraft();
        (*platform)->clear();
        // The mouse is the last of the three lines, so the fault strikes after other work of the
        // save may have been done, and that work has to be rolled back. Both INSERT and UPDATE are
        // blocked, so the edit fails whichever way it writes the changed line. One arg call fills
        // both places marked %1.
        db().execScript(QStringLiteral(
            "CREATE TRIGGER refuse_mouse BEFORE INSERT ON Components WHEN NEW.Component_id = %1 "
            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END; "
            "CREATE TRIGGER refuse_mouse_again BEFORE UPDATE ON Components WHEN NEW.Component_id = %1 "
            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                            .arg(shop.mouse));
        // Taken after the draft and the triggers are in place, so the save is the sole thing
        // between the two readings.
        const QString before = databaseState();
        const SaleSaveResult r = store().save(inv, snapshot);
        QCOMPARE(r.outcome, SaleSaveOutcome::Failed);
        // The user sees the general text, not the engine's own "injected failure".
        QCOMPARE(r.error, kDatabaseRefusedText);
        QVERIFY(!r.closingStepsRan());
        QCOMPARE(databaseState(), before);
        // A transaction left open would swallow the next save.
        QVERIFY(!db().inTransaction());
        QCOMPARE(shownTexts(), QStringList{r.error});
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
        QVERIFY(!r.receipt);
        // The next save, once the fault is gone, numbers as if the failed one never ran.
        db().execScript(QStringLiteral("DROP TRIGGER refuse_mouse; DROP TRIGGER refuse_mouse_again"));
        // Checked for the new invoice alone. In the edit row inv carries an editId, and 0000001
        // already belongs to the invoice saved at the start.
        if (!edit) QCOMPARE(saveNew(inv).number, QStringLiteral("0000001"));
    }

    void refusalsWriteNothing_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("customerChosen");
        QTest::addColumn<QVariant>("right");  // the value of the right asked; invalid = no rights row
        QTest::addColumn<QString>("message");
        const QVariant granted(1);
        // A customer needs both an id and a name, and each of these two rows lacks one of them.
        // The right is granted in both, so the message can come from nothing but the customer
        // check.
        QTest::newRow("name typed, no customer chosen") << false << "مؤسسة النور" << false << granted << kChooseCustomerText;
        QTest::newRow("customer id without a name") << false << "" << true << granted << kChooseCustomerText;
        QTest::newRow("no rights row") << false << "مؤسسة النور" << true << QVariant() << kRefusedText;
        QTest::newRow("Check11_1 is 0") << false << "مؤسسة النور" << true << QVariant(0) << kRefusedText;
        // A QVariant that has a type but no value is still valid, so this row goes through
        // setRights and keeps its rights row, unlike the row with QVariant().
        QTest::newRow("Check11_1 holds no value") << false << "مؤسسة النور" << true << QVariant(QMetaType::fromType<int>())
                                                 << kRefusedText;
        QTest::newRow("Check11_2 is 0") << true << "مؤسسة النور" << true << QVariant(0) << kRefusedText;
    }
    void refusalsWriteNothing() {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        QFETCH(bool, customerChosen);
        QFETCH(QVariant, right);
        QFETCH(QString, message);
        SaleInvoice inv = threeLineInvoice(shop);
        DocumentSnapshot snapshot;
        if (edit) {
            // The preparing save has to run before the rights are changed below, or it would be
            // refused itself.
            const SaleSaveResult saved = saveNew(inv);
            inv.editId = saved.invoiceId;
            snapshot = saved.snapshot;
        }
        inv.header.customerName = name;
        if (!customerChosen) inv.header.customerId = 0;
        // A new invoice asks for Check11_1 and an edit for Check11_2. Every other right is set to
        // 1 further down, so a refusal can be traced to this one.
        const QString asked = edit ? QStringLiteral("Check11_2") : QStringLiteral("Check11_1");
        if (!right.isValid())
            db().exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {shop.cashier});
        else
            setRights(shop.cashier, [&](const QString& c) { return c == asked ? right : QVariant(1); });
        fillDraft();
        (*platform)->clear();
        const QString before = databaseState();
        const SaleSaveResult r = store().save(inv, snapshot);
        QVERIFY(!r.closingStepsRan());
        QCOMPARE(databaseState(), before);  // the draft stays too
        QCOMPARE(shownTexts(), QStringList{message});
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
        QVERIFY(!r.receipt);
    }

    void emptyGridWritesNothingButEmptiesTheDraft() {
        fillDraft();
        SaleInvoice inv = threeLineInvoice(shop);
        inv.lines.clear();
        const SaleSaveResult r = store().save(inv);
        // An outcome of its own, apart from a failure: no header, no register number used up and
        // no message, yet the closing steps run and the draft is emptied.
        QCOMPARE(r.outcome, SaleSaveOutcome::NothingToSave);
        QVERIFY(r.closingStepsRan());
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(0));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM InvNo")), qint64(0));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Comin_Detail_Temp1")), qint64(0));
        QVERIFY(shownTexts().isEmpty());
        QVERIFY(!r.receipt);
    }

    void serialsNotInStock() {
        // L-9 was never received; M-1 has an older sold row beside the one in stock.
        addSerial(shop.mouse, QStringLiteral("M-1"), 1, 77);
        addSerial(shop.mouse, QStringLiteral("M-1"));
        SaleInvoice inv = threeLineInvoice(shop);
        // A null and an empty serial both stand for a unit without one, so three units add a
        // single row. The unknown serial is stored as typed, in lower case, and marked sold to
        // this invoice.
        inv.lines[0].serials = {QStringLiteral("l-9"), QString(), QStringLiteral("")};
        inv.lines[2].serials = {QStringLiteral("M-1"), QString()};
        const SaleSaveResult r = saveNew(inv);
        const qint64 id = r.invoiceId;
        QCOMPARE(serialRows(shop.laptop), (QStringList{QStringLiteral("L-1:0:0"), QStringLiteral("L-2:0:0"),
                                                       QStringLiteral("L-3:0:0"), QStringLiteral("l-9:1:%1").arg(id)}));
        // The save takes the M-1 row that is in stock, although the sold one has the lower id, and
        // leaves the link to invoice 77 as it was.
        QCOMPARE(serialRows(shop.mouse), (QStringList{QStringLiteral("M-1:1:77"), QStringLiteral("M-1:1:%1").arg(id)}));
    }

    void repairCardLinkWrittenOnce() {
        session().SaleFromMaint = true;
        SaleInvoice inv = threeLineInvoice(shop);
        inv.fromRepairCard = true;
        inv.repairCardId = 42;
        const SaleSaveResult r = saveNew(inv);
        QVERIFY(r.repairLinked);
        // The save clears the session flag once the link is written, so a later sale is not tied
        // to the same repair card.
        QVERIFY(!session().SaleFromMaint);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(sellid || '/' || sellinv || '/' || maintid) FROM maint_sales"))
                     .toString(),
                 QStringLiteral("%1/0000001/42").arg(r.invoiceId));
        // The edit that follows writes no further link.
        QCOMPARE(store().save(editOf(r, inv), r.snapshot).outcome, SaleSaveOutcome::Edited);
        // The invoice passed to the edit still has fromRepairCard set and card 42, so it is the
        // save that has to hold back the second link.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM maint_sales")), qint64(1));
    }

    void numbersFollowTheRegister() {
        SaleInvoice inv = threeLineInvoice(shop);
        // Asking for the next number does not reserve it: the save that follows receives the same
        // 0000001.
        QCOMPARE(store().nextInvoiceNumber(), QStringLiteral("0000001"));
        const SaleSaveResult a = saveNew(inv);
        // The same laptops cannot be sold twice: the second invoice names none.
        for (SaleLine& l : inv.lines) l.serials.clear();
        const SaleSaveResult b = saveNew(inv);
        QCOMPARE(a.number, QStringLiteral("0000001"));
        QCOMPARE(b.number, QStringLiteral("0000002"));
        QVERIFY(a.invoiceId != b.invoiceId);
        (*platform)->answers = {MsgAnswer::Yes};
        QCOMPARE(store().remove(b.invoiceId, b.number, b.snapshot, shop.cashier).outcome, SaleDeleteOutcome::Deleted);
        // Deleting leaves the register row in place, so 0000002 is not given out again.
        QCOMPARE(store().nextInvoiceNumber(), QStringLiteral("0000003"));
        QCOMPARE(saveNew(inv).number, QStringLiteral("0000003"));
        // Takes the last number used, adds one and pads to seven digits: 41 becomes 0000042.
        QCOMPARE(SaleStore::invoiceNumberFor(41), QStringLiteral("0000042"));
    }

    void openingFillsLinesSnapshotAndSerials() {
        const SaleSaveResult saved = saveNew(threeLineInvoice(shop));
        const SaleOpenResult o = store().open(saved.invoiceId);
        QVERIFY(o.ok);
        QVERIFY(o.headerFound);
        QVERIFY(o.customerFound);
        QCOMPARE(o.number, QStringLiteral("0000001"));
        QCOMPARE(o.header.customerId, shop.customer);
        QCOMPARE(o.header.customerName, shop.customerName);
        QCOMPARE(o.header.saleDate, QDate(2026, 12, 15));
        QCOMPARE(o.header.payKind, SalePayKind::Cash);
        QCOMPARE(o.header.creditDays, qint64(0));
        // SaleAmountText gives two decimals and thousands separators, while SalePlainText drops
        // trailing zeros, hence "1,000.00" here and "15" for the tribute.
        QCOMPARE(SaleAmountText(o.header.total), QStringLiteral("1,000.00"));
        QCOMPARE(o.header.tributePercent, true);
        QCOMPARE(SalePlainText(o.header.tribute), QStringLiteral("15"));
        QCOMPARE(SaleAmountText(o.header.net), QStringLiteral("1,150.00"));
        QCOMPARE(SaleAmountText(o.header.buyingTotal), QStringLiteral("240.00"));
        QCOMPARE(o.lines.size(), std::size_t(3));
        // As the form shows them: the grid's texts made from the values.
        QCOMPARE(SaleLineCells(o.lines[0], 1), (QStringList{"1", QString::number(shop.laptop), "حاسب محمول", "3", "250.00", "0",
                                                "750.00", "120.00", "1", "0", "112.5"}));
        // Keys follow the order of the lines from 1, one ahead of the list index. They tie a line
        // to its snapshot row, and the counter checked below stands at the last key given out.
        QCOMPARE(o.lines[1].serialKey, 2);
        QCOMPARE(SaleLineCells(o.lines[1], 2)[SaleColService], QStringLiteral("1"));
        QCOMPARE(o.lines[0].serials, (QStringList{"L-1", "L-3"}));
        QVERIFY(o.lines[1].serials.isEmpty());
        QCOMPARE(o.cmpIndexCounter, 3);
        QCOMPARE(o.snapshot.documentId(), saved.invoiceId);
        QCOMPARE(o.snapshot.size(), 3);
        QCOMPARE(o.snapshot.loadedQty(1), 3.0);
        QCOMPARE(o.snapshot.loadedQty(3), 2.0);
        QCOMPARE(o.snapshot.row(2)->servicePro, 1);
    }

    // The lines, their serials and the success flag do not depend on the header or the product. A
    // missing header is reported through headerFound, and a deleted product leaves its line with
    // an empty name.
    void openingWithoutHeaderOrProduct() {
        const SaleSaveResult saved = saveNew(threeLineInvoice(shop));
        db().exec(QStringLiteral("DELETE FROM Sell_Computer"));
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {shop.laptop});
        const SaleOpenResult o = store().open(saved.invoiceId);
        QVERIFY(o.ok);
        QVERIFY(!o.headerFound);
        QCOMPARE(o.lines.size(), std::size_t(3));
        QCOMPARE(o.lines[0].product, QString());
        QCOMPARE(o.lines[0].serials, (QStringList{"L-1", "L-3"}));
    }

    // Plain numbers come back as a person reads them, never in exponent form.
    void openedNumbersReadPlainly() {
        SaleInvoice inv = threeLineInvoice(shop);
        inv.header.payKind = SalePayKind::Credit;
        inv.header.creditDays = 30;
        // The most a line may carry.
        inv.lines[2].quantity = SaleNumberFromText(QStringLiteral("10,000"));
        inv.lines[2].discount = SaleAmountFromText(QStringLiteral("2.5"));
        const SaleOpenResult o = store().open(saveNew(inv).invoiceId);
        QCOMPARE(o.header.payKind, SalePayKind::Credit);
        QCOMPARE(o.header.creditDays, qint64(30));
        QCOMPARE(SaleLineCells(o.lines[2], 3)[SaleColQty], QStringLiteral("10000"));
        QCOMPARE(SaleLineCells(o.lines[2], 3)[SaleColDiscount], QStringLiteral("2.5"));
        // 20 - 10000 = -9980: the save does not refuse a quantity larger than the stock.
        QCOMPARE(stockOf(shop.mouse), 20.0 - 10000);  // stock may go below zero
    }

    void openingStopsOnAnEngineError() {
        const SaleSaveResult saved = saveNew(threeLineInvoice(shop));
        // Dropped after the save, which needs the table itself. Opening then fails on the serials,
        // and the result must hold no lines and no snapshot, so that a half-read invoice cannot be
        // edited.
        db().execScript(QStringLiteral("DROP TABLE Serial_Table"));
        (*platform)->clear();
        const SaleOpenResult o = store().open(saved.invoiceId);
        QVERIFY(!o.ok);
        QVERIFY(o.lines.empty());
        QVERIFY(o.snapshot.isEmpty());
        QCOMPARE(o.error, kDatabaseFailedText);
        QCOMPARE(shownTexts(), QStringList{o.error});
        QCOMPARE((*platform)->last().icon, MsgIcon::Critical);
    }

    // A figure the form read that is no finite number in the currency range: beyond it, or a
    // pasted or imported "NaN", "inf" or "1e309", never stored as 0.
    void amountsBeyondTheCurrencyRangeAreRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const QString huge = QStringLiteral("99,999,999,999,999,999.00");
        QTest::newRow("net total") << "net" << huge;
        QTest::newRow("a line's total") << "total" << huge;
        QTest::newRow("net NaN") << "net" << "NaN";
        QTest::newRow("a line's price inf") << "price" << "inf";
        // 1e309 is written like a number but lies beyond the largest double, about 1.8e308. The
        // rows around it vary sign, letter case and leading space, since each spelling has to be
        // caught.
        QTest::newRow("a line's quantity 1e309") << "quantity" << "1e309";
        QTest::newRow("rebate -Infinity") << "rebate" << "-Infinity";
        QTest::newRow("a line's VAT nan") << "vat" << "nan";
        QTest::newRow("VAT amount after a non-breaking space") << "vatAmount" << QStringLiteral("\u00A0INF");
    }
    void amountsBeyondTheCurrencyRangeAreRefused() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        SaleInvoice inv = threeLineInvoice(shop);
        SaleLine& line = inv.lines[2];
        // Read as the form reads its boxes and grid rows.
        if (field == u"net") inv.header.net = SaleAmountFromText(text);
        // Money goes through SaleAmountFromText; the rebate, quantity and VAT go through
        // SaleNumberFromText. Both have to pass an unusable figure on in a form the save can
        // recognise, because a silent 0 would be stored as a real value.
        if (field == u"vatAmount") inv.header.vatAmount = SaleAmountFromText(text);
        if (field == u"rebate") inv.header.rebate = SaleNumberFromText(text);
        if (field == u"total") line.total = SaleAmountFromText(text);
        if (field == u"price") line.price = SaleAmountFromText(text);
        if (field == u"quantity") line.quantity = SaleNumberFromText(text);
        if (field == u"vat") line.vat = SaleNumberFromText(text);
        const QString before = databaseState();
        // Calls the store directly, since saveNew would log a warning for the failure expected
        // here.
        const SaleSaveResult r = store().save(inv);
        QCOMPARE(r.outcome, SaleSaveOutcome::Failed);
        QCOMPARE(r.error, AmountOutOfRangeMessage());
        QCOMPARE(shownTexts(), QStringList{AmountOutOfRangeMessage()});
        QCOMPARE(databaseState(), before);
    }

    // One product on two lines: the sold units are shared out, never given to both.
    void openingSharesSerialsBetweenLinesOfOneProduct() {
        SaleInvoice inv = threeLineInvoice(shop);
        // The same laptop on two lines, with keys 1 and 2 and quantities 1 and 2, which together
        // sell all three serials.
        inv.lines = {saleLine(shop.laptop, "حاسب محمول", 1, 250, false, 1, {"L-2"}),
                     saleLine(shop.laptop, "حاسب محمول", 2, 250, false, 2, {"L-1", "L-3"})};
        const SaleOpenResult o = store().open(saveNew(inv).invoiceId);
        // Giving every sold serial to both lines would make 6. The checks fix how many each line
        // gets, matching its quantity, and not which ones.
        QCOMPARE(o.lines[0].serials.size() + o.lines[1].serials.size(), 3);
        QCOMPARE(o.lines[0].serials.size(), 1);
        QCOMPARE(o.lines[1].serials.size(), 2);
    }

    void deleteGivesBackStockAndSerials_data() {
        QTest::addColumn<QVariant>("right");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString question = SaleStore::deleteQuestion("0000001");
        QTest::newRow("confirmed") << QVariant(1) << MsgAnswer::Yes
                                   << QStringList{question, SaleStore::deletedMessage("0000001")} << true;
        QTest::newRow("answered no") << QVariant(1) << MsgAnswer::No << QStringList{question} << false;
        // The question is missing from the expected messages: the right is checked before the user
        // is asked, so the waiting Yes is not used.
        QTest::newRow("Check11_3 is 0") << QVariant(0) << MsgAnswer::Yes << QStringList{kRefusedText} << false;
        QTest::newRow("Check11_3 empty") << QVariant(QMetaType::fromType<int>()) << MsgAnswer::Yes
                                         << QStringList{kRefusedText} << false;
        QTest::newRow("no rights row") << QVariant() << MsgAnswer::Yes << QStringList{kRefusedText} << false;
    }
    void deleteGivesBackStockAndSerials() {
        QFETCH(QVariant, right);
        QFETCH(MsgAnswer, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        const SaleSaveResult saved = saveNew(threeLineInvoice(shop));
        // The quantities on screen play no part: the snapshot's do.
        if (!right.isValid())
            db().exec(QStringLiteral("DELETE FROM Staff_Permission WHERE Staff_id = ?"), {shop.cashier});
        else
            setRights(shop.cashier, [&](const QString& c) { return c == "Check11_3" ? right : QVariant(1); });
        (*platform)->clear();
        (*platform)->answers = {answer};
        // Read after the rights were changed, so that change does not count as a difference.
        const QString before = databaseState();
        const SaleDeleteResult r = store().remove(saved.invoiceId, saved.number, saved.snapshot, shop.cashier);
        QCOMPARE(shownTexts(), shown);
        QCOMPARE(r.outcome == SaleDeleteOutcome::Deleted, deleted);
        if (!deleted) {
            QCOMPARE(databaseState(), before);
            return;
        }
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Sell_Computer")), qint64(0));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Components")), qint64(0));
        // The header and lines are gone but the register row stays, which keeps the number from
        // being reused.
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM InvNo")), qint64(1));
        QCOMPARE(stockOf(shop.laptop), 10.0);
        QCOMPARE(stockOf(shop.mouse), 20.0);
        QCOMPARE(stockOf(shop.repair), 5.0);
        // Back in stock, with no link left to the deleted invoice.
        QCOMPARE(serialRows(shop.laptop), (QStringList{QStringLiteral("L-1:0:0"), QStringLiteral("L-2:0:0"),
                                                       QStringLiteral("L-3:0:0")}));
    }

    void deletingTwiceGivesBackOnce() {
        const SaleSaveResult saved = saveNew(threeLineInvoice(shop));
        (*platform)->defaultAnswer = MsgAnswer::Yes;
        QCOMPARE(store().remove(saved.invoiceId, saved.number, saved.snapshot, shop.cashier).outcome,
                 SaleDeleteOutcome::Deleted);
        // The second delete uses the same id and snapshot and has to fail because the invoice no
        // longer exists. Giving back again would raise the laptops from 10 to 13.
        QCOMPARE(store().remove(saved.invoiceId, saved.number, saved.snapshot, shop.cashier).outcome,
                 SaleDeleteOutcome::Failed);
        QCOMPARE(stockOf(shop.laptop), 10.0);
        // Nor does an edit write lines under the deleted header.
        SaleInvoice inv = threeLineInvoice(shop);
        inv.editId = saved.invoiceId;
        // An editId whose header is gone is a failure and does not fall back to a new invoice. No
        // lines are left behind, and the laptops stay at 10 instead of dropping to 7.
        QCOMPARE(store().save(inv, saved.snapshot).outcome, SaleSaveOutcome::Failed);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Components")), qint64(0));
        QCOMPARE(stockOf(shop.laptop), 10.0);
    }
};

QTEST_MAIN(TestSaleStore)
#include "test_sale_store.moc"
