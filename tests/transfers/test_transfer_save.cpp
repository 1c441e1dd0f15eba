// Saving, changing and deleting transfers through the form: every unit moves exactly once, the
// give-back follows the stored transfer, serial marks follow the units, rights and numbers hold, and
// a failure halfway leaves everything as it was.
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "FreshShop.h"
#include "PrintedAmounts.h"
#include "Tools.h"
#include "TransferFixture.h"
#include "documents/DocumentEdits.h"
#include "documents/PickedRows.h"
#include "documents/TransferFile.h"
#include "documents/WorkingSerials.h"
#include "transfers/TransferForms.h"
#include "transfers/TransferPrint.h"
#include "database/FailureTexts.h"

using namespace tirvex;
using namespace tirvex::test;

class TestTransferSave : public QObject, FreshShop {
    Q_OBJECT
    TransferDriver ui;
    qint64 staff = 0, storeA = 0, storeB = 0, product = 0;

    QString lastMessage() const { return tp->last().text; }
    QPair<double, double> hallAndA() { return {stockAt(product, 0).toDouble(), stockAt(product, storeA).toDouble()}; }
    void reopen(qint64 id) {
        OpenTransferForEditing(id);
        ui.form = forms().loaded<OutStoreFrm>();
        QVERIFY(ui.form);
    }
    qint64 lastTransfer() { return countOf(QStringLiteral("SELECT max(id) FROM OutComp_in")); }
    // A new transfer of one line, saved.
    qint64 saveNew(int opt, qint64 from, qint64 to, const QString& quantity, const QStringList& serials = {}) {
        ui.press("NewBut");
        ui.route(opt, from, to);
        ui.addLine(QStringLiteral("P"), quantity);
        WorkingSerials& units = ui.form->workingSerials();
        const QList<WorkingSerialRow> rows = units.rowsInOrder();
        for (int i = 0; i < serials.size() && i < rows.size(); ++i) units.setSerial(rows[i].id, serials[i]);
        ui.press("SaveBut");
        return lastTransfer();
    }
    // A new transfer of the product as the store takes it: the typed lines, then the lines read from a file.
    TransferDocument documentOf(int opt, qint64 source, qint64 destination, const QList<double>& typed,
                                const QList<double>& fromFile = {}) {
        TransferDocument t;
        t.header.opt = opt;
        t.header.branchId = source;
        t.header.toBranchId = destination;
        t.header.date = QDate(2026, 3, 4);
        for (bool file : {false, true})
            for (double q : file ? fromFile : typed) {
                TransferLine l;
                l.productId = product;
                l.quantity = q;
                l.price = Currency::fromDouble(10);
                l.total = Currency::fromDouble(10 * q);
                l.fromFile = file;
                t.header.total += l.total;
                t.lines.push_back(l);
            }
        t.staffId = staff;
        return t;
    }
    void changeLine(int row, const QString& quantity) {
        ui.clickRow(row);
        ui.type("Amounttxt", quantity);
        ui.press("AddBut");
    }

private slots:
    void init() {
        openShop();
        staff = signInWithEveryRight(QStringLiteral("keeper"));
        storeA = addStore(QStringLiteral("A"), QStringLiteral("Store A"));
        storeB = addStore(QStringLiteral("B"), QStringLiteral("Store B"));
        product = addProduct(QStringLiteral("P"), 10, 1500);
        registerTransferForms();
        ui.open();
    }
    void cleanup() {
        ui.close();
        registerNamedCommand(QStringLiteral("OutStoreFrm"), {});
        platform.reset();
        folder.reset();
    }

    void eachUnitMovesOnce() {
        const qint64 t1 = saveNew(2, 0, storeA, QStringLiteral("4"));
        QCOMPARE(lastMessage(), QStringLiteral("تم حفظ البيانات"));
        QCOMPARE(hallAndA(), qMakePair(6.0, 4.0));
        const qint64 t2 = saveNew(1, storeA, 0, QStringLiteral("1"));
        QCOMPARE(hallAndA(), qMakePair(7.0, 3.0));
        // Saved means saved: the form now edits T2.
        QVERIFY(ui.form->editingSaved());
        QVERIFY(ui.w<OwnerButton>("DeleteBut")->isEnabled());
        changeLine(1, QStringLiteral("2"));
        ui.form->SaveBut_Click();
        QCOMPARE(lastMessage(), QStringLiteral("تم تعديل البيانات"));
        QCOMPARE(hallAndA(), qMakePair(8.0, 2.0));
        // Saved again with nothing changed: no stored row changes, who and when neither.
        const auto storedRows = [&] {
            QStringList rows;
            Query h = db().query(QStringLiteral("SELECT quote(PTime), quote(TotalSum), quote(Employee_ID), quote(BranchID) "
                                                "FROM OutComp_in WHERE id = ?"));
            h.bind(1, t2);
            while (h.next()) rows << h.toText(0) + h.toText(1) + h.toText(2) + h.toText(3);
            Query l = db().query(QStringLiteral("SELECT rowid, quote(Amount), quote(Price), quote(TotalSum) FROM OutComp_in_data "
                                                "WHERE Comp_in_id = ? ORDER BY rowid"));
            l.bind(1, t2);
            while (l.next()) rows << l.toText(0) + l.toText(1) + l.toText(2) + l.toText(3);
            return rows;
        };
        const QStringList asStored = storedRows();
        tp->clock = tp->now().addSecs(5400);
        ui.form->SaveBut_Click();
        QCOMPARE(storedRows(), asStored);
        QCOMPARE(hallAndA(), qMakePair(8.0, 2.0));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 2);
        reopen(t1);
        ui.press("DeleteBut");
        QCOMPARE(tp->messages[tp->messages.size() - 2].text, QStringLiteral("هل تريد حذف تحويل مخزني رقم  ' 0000001 ' ؟"));
        QCOMPARE(lastMessage(), QStringLiteral("تم حذف تحويل مخزني رقم  ' 0000001 ' "));
        QCOMPARE(hallAndA(), qMakePair(12.0, -2.0));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in_data WHERE Comp_in_id = ?"), {t1}), 0);
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000003"));
        QVERIFY(!ui.form->editingSaved());
        // Deleted elsewhere: the form that still shows it refuses to rewrite it.
        reopen(t2);
        db().exec(QStringLiteral("DELETE FROM OutComp_in WHERE id = ?"), {t2});
        ui.form->SaveBut_Click();
        QCOMPARE(lastMessage(), kTransferGoneText);
        QCOMPARE(hallAndA(), qMakePair(12.0, -2.0));
    }

    // The store weighs a transfer's lines of a product together, whoever calls it (the form, a file or
    // a download read into it, a caller of its own): never more than the source holds for them, the
    // shelf plus what the stored version took there. A refusal writes nothing.
    void theStoreNeverTakesTheSourceBelowZero_data() {
        QTest::addColumn<double>("stored");            // first saved: hall to A (0: none)
        QTest::addColumn<double>("sold");              // then taken from the hall by another document
        QTest::addColumn<int>("opt");                  // the transfer saved now; it edits the stored one
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("hall");              // the stock after it
        QTest::addColumn<double>("a");
        using Q = QList<double>;
        QTest::newRow("new: two lines of 6 from 10") << 0.0 << 0.0 << 2 << "hall" << Q{6, 6} << true << 10.0 << 0.0;
        QTest::newRow("new: 6 and 4 from 10") << 0.0 << 0.0 << 2 << "hall" << Q{6, 4} << false << 0.0 << 10.0;
        QTest::newRow("new: from a store that has none") << 0.0 << 0.0 << 3 << "B" << Q{1} << true << 10.0 << 0.0;
        QTest::newRow("edit of all 10: taken again") << 10.0 << 0.0 << 2 << "hall" << Q{4, 6} << false << 0.0 << 10.0;
        QTest::newRow("edit of all 10: a second line of 10") << 10.0 << 0.0 << 2 << "hall" << Q{10, 10} << true << 0.0 << 10.0;
        QTest::newRow("edit of all 10: what it put in A sent on") << 10.0 << 0.0 << 3 << "A" << Q{1} << true << 0.0 << 10.0;
        QTest::newRow("edit after the hall went below zero: the same") << 8.0 << 5.0 << 2 << "hall" << Q{8} << false << -3.0 << 8.0;
        QTest::newRow("edit after the hall went below zero: more") << 8.0 << 5.0 << 2 << "hall" << Q{9} << true << -3.0 << 8.0;
    }
    void theStoreNeverTakesTheSourceBelowZero() {
        QFETCH(double, stored);
        QFETCH(double, sold);
        QFETCH(int, opt);
        QFETCH(QString, from);
        QFETCH(QList<double>, quantities);
        QFETCH(bool, refused);
        QFETCH(double, hall);
        QFETCH(double, a);
        const auto transfer = [&](int direction, qint64 source, qint64 destination, const QList<double>& lines, qint64 edits) {
            TransferDocument t = documentOf(direction, source, destination, lines);
            t.editId = edits;
            return TransferStore(db()).save(t);
        };
        qint64 id = 0;
        if (stored > 0) {
            id = transfer(2, 0, storeA, {stored}, 0).id;
            QVERIFY(id > 0);
        }
        db().exec(QStringLiteral("UPDATE Products SET Available = Available - ? WHERE id = ?"), {sold, product});
        const qint64 source = from == u"hall" ? 0 : from == u"A" ? storeA : storeB;
        tp->clear();
        const TransferSaveResult result = transfer(opt, source, opt == 2 || source == storeB ? storeA : storeB, quantities, id);
        QCOMPARE(result.stored(), !refused);
        if (refused) QCOMPARE(tp->texts(), QStringList{TransferStore::notEnoughText(QStringLiteral("P"))});
        QCOMPARE(hallAndA(), qMakePair(hall, a));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), stored > 0 || !refused ? 1 : 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in_data")),
                 refused ? (stored > 0 ? 1 : 0) : qint64(quantities.size()));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM SProducts WHERE BranchID = ?"), {storeB}), 0);
    }

    // Lines another shop moved (a transfer file, a download) move here as they did there, the source
    // going below zero, once the person lets them: the store hands the products back to ask about and
    // writes nothing until then. Typed lines are refused as ever, and so is a numbered unit that is not
    // at the source, whatever the answer.
    void fileLinesBeyondTheSourceAreAsked_data() {
        QTest::addColumn<QList<double>>("typed");
        QTest::addColumn<QList<double>>("fromFile");
        QTest::addColumn<QString>("unitAt");  // a unit S-1 on the first line: "hall", "B", or none
        QTest::addColumn<bool>("let");        // the product is let below zero
        QTest::addColumn<int>("outcome");
        QTest::addColumn<double>("hall");
        QTest::addColumn<double>("a");
        using Q = QList<double>;
        const int saved = int(TransferSaveOutcome::Saved), refused = int(TransferSaveOutcome::Refused),
                  ask = int(TransferSaveOutcome::BeyondSource);
        QTest::newRow("typed lines beyond, let") << Q{6, 6} << Q{} << "" << true << refused << 10.0 << 0.0;
        QTest::newRow("file lines beyond, not let") << Q{} << Q{6, 6} << "" << false << ask << 10.0 << 0.0;
        QTest::newRow("file lines beyond, let") << Q{} << Q{6, 6} << "" << true << saved << -2.0 << 12.0;
        QTest::newRow("file lines within") << Q{} << Q{4, 6} << "" << false << saved << 0.0 << 10.0;
        QTest::newRow("a typed line beyond beside a file line, let") << Q{11} << Q{1} << "" << true << refused << 10.0 << 0.0;
        QTest::newRow("a typed line within, a file line beyond, let") << Q{6} << Q{6} << "" << true << saved << -2.0 << 12.0;
        QTest::newRow("a unit at the source moves, let") << Q{} << Q{11} << "hall" << true << saved << -1.0 << 11.0;
        QTest::newRow("a unit not at the source, let") << Q{} << Q{11} << "B" << true << refused << 10.0 << 0.0;
    }
    void fileLinesBeyondTheSourceAreAsked() {
        QFETCH(QList<double>, typed);
        QFETCH(QList<double>, fromFile);
        QFETCH(QString, unitAt);
        QFETCH(bool, let);
        QFETCH(int, outcome);
        QFETCH(double, hall);
        QFETCH(double, a);
        if (!unitAt.isEmpty()) addSerial(product, QStringLiteral("S-1"), unitAt == u"hall" ? 0 : storeB);
        TransferDocument t = documentOf(2, 0, storeA, typed, fromFile);
        if (!unitAt.isEmpty()) {
            t.lines.back().serials = QStringList{QStringLiteral("S-1")};
            t.storedSerials = t.lines.back().serials;
        }
        if (let) t.mayGoBelowZero.insert(product);
        tp->clear();
        const TransferSaveResult result = TransferStore(db()).save(t);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(hallAndA(), qMakePair(hall, a));
        const bool stored = outcome == int(TransferSaveOutcome::Saved);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), stored ? 1 : 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutInvNo")), stored ? 1 : 0);
        if (outcome == int(TransferSaveOutcome::BeyondSource)) {
            // Asked by the form, not shown by the store.
            QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
            QCOMPARE(result.beyond.size(), std::size_t(1));
            QCOMPARE(result.beyond[0].id, product);
            QCOMPARE(result.beyond[0].name, QStringLiteral("P"));
        } else if (outcome == int(TransferSaveOutcome::Refused)) {
            const QString refusal = unitAt.isEmpty() ? TransferStore::notEnoughText(QStringLiteral("P"))
                                                     : SerialUnits::notInStockText(QStringLiteral("S-1"));
            QCOMPARE(tp->texts(), QStringList{refusal});
        } else {
            QCOMPARE(tp->texts(), QStringList{kTransferSavedText});
        }
        if (!unitAt.isEmpty())
            QCOMPARE(db().scalar(QStringLiteral("SELECT BranchID || '/' || COALESCE(Out_id, '') FROM Serial_Table "
                                                "WHERE serial = 'S-1'"))
                         .toString(),
                     stored ? QStringLiteral("%1/%2").arg(storeA).arg(result.id) : QStringLiteral("%1/").arg(storeB));
    }

    // The form's save of a new transfer from the hall whose lines outgrew the shelf meanwhile: refused
    // by the store, the form keeps what was typed.
    void theFormsSaveIsWeighedAgain() {
        ui.route(2, 0, storeA);
        ui.addLine(QStringLiteral("P"), QStringLiteral("6"));
        ui.addLine(QStringLiteral("P"), QStringLiteral("4"));
        db().exec(QStringLiteral("UPDATE Products SET Available = 9 WHERE id = ?"), {product});
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{TransferStore::notEnoughText(QStringLiteral("P"))});
        QCOMPARE(hallAndA(), qMakePair(9.0, 0.0));
        QCOMPARE(ui.lineCount(), 2);
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.form->editingSaved());
    }

    void editChangesTheDirection() {
        setStock(product, storeA, 4);
        const qint64 id = saveNew(2, 0, storeA, QStringLiteral("3"));
        QCOMPARE(hallAndA(), qMakePair(7.0, 7.0));
        ui.form->LoadedOpt = 3;  // what the form loaded plays no part in the give-back
        ui.route(1, storeA, 0);
        // The old line goes first: beside it the new one would take 6 of the 4 that A holds without the
        // stored transfer.
        ui.clickRow(1);
        ui.press("ClearBut");
        ui.addLine(QStringLiteral("P"), QStringLiteral("3"));
        ui.form->SaveBut_Click();
        QCOMPARE(hallAndA(), qMakePair(13.0, 1.0));
        QCOMPARE(countOf(QStringLiteral("SELECT OPT FROM OutComp_in WHERE id = ?"), {id}), 1);
        QCOMPARE(countOf(QStringLiteral("SELECT ToBranchID FROM OutComp_in WHERE id = ?"), {id}), 0);
    }

    void failureHalfwayWritesNothing() {
        QList<qint64> products;
        for (int i = 0; i < 5; ++i) products << addProduct(QStringLiteral("Q%1").arg(i), 5);
        addSerial(products[0], QStringLiteral("S-0"), 0);
        ui.route(2, 0, storeA);
        for (int i = 0; i < 5; ++i) ui.addLine(QStringLiteral("Q%1").arg(i), QStringLiteral("1"));
        WorkingSerials& units = ui.form->workingSerials();
        units.setSerial(units.rowsInOrder().first().id, QStringLiteral("S-0"));
        db().exec(QStringLiteral("CREATE TEMP TRIGGER third BEFORE INSERT ON OutComp_in_data WHEN "
                                 "(SELECT count(*) FROM OutComp_in_data WHERE Comp_in_id = NEW.Comp_in_id) = 2 "
                                 "BEGIN SELECT RAISE(ABORT, 'line three'); END"));
        ui.press("SaveBut");
        QCOMPARE(lastMessage(), kDatabaseRefusedText);
        for (qint64 p : products) QCOMPARE(stockAt(p, 0).toDouble(), 5.0);
        for (const char* table : {"OutComp_in", "OutComp_in_data", "OutInvNo", "SProducts"})
            QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT BranchID FROM Serial_Table WHERE serial = 'S-0' AND Out_id IS NULL")), 0);
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.form->editingSaved());
    }

    // Why a unit of the register or a move of its log names a document or a move that is gone; empty
    // when none does. A move's Link_before is the link of its own kind the unit had before it (a
    // transfer's names an OutComp_in), which its undo puts back.
    static QString dangling() {
        Query q = db().query(QStringLiteral(
            "SELECT 'move ' || id || ' names a gone document' FROM Serial_Moves m WHERE unit_id NOT IN (SELECT id FROM "
            "Serial_Table) OR NOT EXISTS (SELECT 1 FROM Comp_in WHERE m.DocKind = 1 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM Sell_Computer WHERE m.DocKind = 2 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM ReSComp_in WHERE m.DocKind = 3 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM ReComp_in WHERE m.DocKind = 4 AND id = m.DocId UNION ALL "
            "SELECT 1 FROM OutComp_in WHERE m.DocKind = 5 AND id = m.DocId) "
            "UNION ALL SELECT 'move ' || id || ' of kind ' || DocKind || ' keeps a link to gone ' || Link_before FROM "
            "Serial_Moves m WHERE COALESCE(Link_before, 0) <> 0 AND NOT EXISTS ("
            "SELECT 1 FROM Sell_Computer WHERE m.DocKind = 2 AND id = m.Link_before UNION ALL "
            "SELECT 1 FROM ReSComp_in WHERE m.DocKind = 3 AND id = m.Link_before UNION ALL "
            "SELECT 1 FROM ReComp_in WHERE m.DocKind = 4 AND id = m.Link_before UNION ALL "
            "SELECT 1 FROM OutComp_in WHERE m.DocKind = 5 AND id = m.Link_before) "
            "UNION ALL SELECT 'unit ' || id || ' names a gone transfer' FROM Serial_Table WHERE COALESCE(Out_id, 0) <> 0 "
            "AND Out_id NOT IN (SELECT id FROM OutComp_in) LIMIT 1"));
        return q.next() ? q.toText(0) : QString();
    }

    // Transfers through the form as a shop makes them: large moves of unnumbered units and of serials,
    // lines of one product merged, edits of quantity and route, a file read back beyond its source, and
    // deletes in either order. After every step no move or unit names a transfer that is gone, and the
    // register's units at each place stay within the stock.
    void noLinkOutlivesADeletedTransfer_data() {
        QTest::addColumn<QStringList>("steps");
        const auto row = [](const char* name, const QStringList& steps) { QTest::newRow(name) << steps; };
        row("large move then its transfer deleted", {"new 2 H A 30", "new 3 A B 20", "del 1", "del 2"});
        row("large move deleted after its follower", {"new 2 H A 30", "new 3 A B 20", "del 2", "del 1"});
        row("three in a chain, middle first", {"new 2 H A 30", "new 3 A B 25", "new 1 B H 10", "del 2", "del 1", "del 3"});
        row("merged lines", {"new 2 H A 12+13", "new 3 A B 9+11", "del 1", "edit 2 5", "del 2"});
        row("edited down and up", {"new 2 H A 30", "new 3 A B 20", "edit 1 10", "edit 1 35", "del 2", "del 1"});
        row("route changed", {"new 2 H A 30", "new 3 A B 20", "route 1 2 H B", "route 2 1 A H", "del 1", "del 2"});
        row("with serials", {"new 2 H A 20 S1 S2 S3", "new 3 A B 10 S2", "!del 1", "new 2 H A 5", "del 2", "del 1", "del 3"});
        // A file's transfer comes from a store to the hall, its source picked here.
        row("file read back beyond its source", {"new 2 H A 30", "new 3 A B 20", "file 1 A", "new 3 B A 15", "del 1",
                                                 "del 2", "del 3", "del 4"});
        row("file beyond, deleted first", {"new 2 H A 30", "new 3 A B 10", "file 2 B", "new 2 H B 6", "del 3", "edit 2 5",
                                           "del 1", "del 4", "del 2"});
        row("file beyond, edited", {"new 2 H A 30", "file 1 A", "file 1 A", "new 2 H A 20", "edit 2 10", "edit 3 50",
                                    "del 1", "del 2", "del 4", "del 3"});
    }
    void noLinkOutlivesADeletedTransfer() {
        QFETCH(QStringList, steps);
        tp->defaultAnswer = MsgAnswer::Yes;
        db().exec(QStringLiteral("UPDATE Products SET Available = 40 WHERE id = ?"), {product});
        for (int i = 0; i < 40; ++i) addSerial(product, i < 3 ? QStringLiteral("S%1").arg(i + 1) : QString(), 0);
        const QHash<QString, qint64> places = {{"H", 0}, {"A", storeA}, {"B", storeB}};
        QList<qint64> made;
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("Transfer.htm"));
        for (const QString& step : steps) {
            QStringList w = step.split(u' ');
            const bool refused = w.first().startsWith(u'!');
            const QString verb = w.takeFirst().remove(u'!');
            tp->clear();
            if (verb == u"new") {
                ui.press("NewBut");
                ui.route(w[0].toInt(), places.value(w[1]), places.value(w[2]));
                for (const QString& q : w[3].split(u'+')) ui.addLine(QStringLiteral("P"), q);
                WorkingSerials& units = ui.form->workingSerials();
                const QList<WorkingSerialRow> rows = units.rowsInOrder();
                for (int i = 4; i < w.size() && i - 4 < rows.size(); ++i) units.setSerial(rows[i - 4].id, w[i]);
                ui.press("SaveBut");
                QVERIFY2(tp->texts().contains(kTransferSavedText), qPrintable(step + QStringLiteral(": ") + tp->texts().join(u'|')));
                made << lastTransfer();
            } else if (verb == u"file") {
                // Written as this shop's file and read back into a new transfer of its own.
                QFile::remove(file);
                reopen(made[w[0].toInt() - 1]);
                tp->chosenPaths.push_back(file);
                ui.form->ExprtDataBut_Click();
                QCOMPARE(tp->last().text, kTransferExportDoneText);
                ui.press("NewBut");
                tp->chosenPaths.push_back(file);
                ui.form->ImprtDataBut_Click();
                QVERIFY2(ui.lineCount() > 0, qPrintable(step + QStringLiteral(": ") + tp->texts().join(u'|')));
                ui.pickStore("Branchtxt", places.value(w[1]));
                ui.press("SaveBut");
                QVERIFY2(tp->texts().contains(kTransferSavedText), qPrintable(step + QStringLiteral(": ") + tp->texts().join(u'|')));
                QVERIFY2(lastTransfer() > made.last(), qPrintable(step + QStringLiteral(": ") + tp->texts().join(u'|')));
                made << lastTransfer();
            } else {
                reopen(made[w[0].toInt() - 1]);
                if (verb == u"del") {
                    ui.press("DeleteBut");
                    QVERIFY2(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in WHERE id = ?"), {made[w[0].toInt() - 1]}) == (refused ? 1 : 0),
                             qPrintable(step + QStringLiteral(": ") + tp->texts().join(u'|')));
                } else {
                    if (verb == u"route") ui.route(w[1].toInt(), places.value(w[2]), places.value(w[3]));
                    else changeLine(1, w[1]);
                    ui.form->SaveBut_Click();
                    QVERIFY2(tp->texts().contains(kTransferEditedText), qPrintable(step + QStringLiteral(": ") + tp->texts().join(u'|')));
                }
            }
            const QString fault = dangling();
            QVERIFY2(fault.isEmpty(), qPrintable(step + QStringLiteral(": ") + fault));
            for (const auto& [name, place] : places.asKeyValueRange()) {
                const qint64 units = countOf(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE PicStatus = 0 AND "
                                                            "COALESCE(BranchID, 0) = ?"),
                                             {place});
                const double stock = stockAt(product, place).toDouble();
                QVERIFY2(units <= std::max(0.0, std::ceil(stock)),
                         qPrintable(step + QStringLiteral(": %1 units at %2, stock %3").arg(units).arg(name).arg(stock)));
            }
        }
    }

    void serialsFollowTheUnits() {
        setStock(product, storeA, 5);
        addSerial(product, QStringLiteral("S1"), storeA);
        addSerial(product, QStringLiteral("S1"), 0, 1);  // a sold row of the same serial
        const qint64 t = saveNew(3, storeA, storeB, QStringLiteral("2"), {QStringLiteral("S1"), QStringLiteral("S9")});
        const auto where = [](const QString& serial, int status) {
            return db().scalar(QStringLiteral("SELECT BranchID || '/' || COALESCE(Out_id, '') FROM Serial_Table "
                                              "WHERE serial = ? AND PicStatus = ?"),
                               {serial, status})
                .toString();
        };
        QCOMPARE(where(QStringLiteral("S1"), 0), QStringLiteral("%1/%2").arg(storeB).arg(t));
        QCOMPARE(where(QStringLiteral("S9"), 0), QStringLiteral("%1/%2").arg(storeB).arg(t));
        QCOMPARE(where(QStringLiteral("S1"), 1), QStringLiteral("0/"));
        // Saved again: the units go back first and are marked again; no unit is added.
        ui.form->SaveBut_Click();
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Serial_Table")), 3);
        QCOMPARE(where(QStringLiteral("S1"), 0), QStringLiteral("%1/%2").arg(storeB).arg(t));
        reopen(t);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{"S1", "S9"}));
        ui.press("DeleteBut");
        QCOMPARE(where(QStringLiteral("S1"), 0), QStringLiteral("%1/").arg(storeA));
        QCOMPARE(where(QStringLiteral("S1"), 1), QStringLiteral("0/"));
        QCOMPARE(stockAt(product, storeA).toDouble(), 5.0);
        QCOMPARE(stockAt(product, storeB).toDouble(), 0.0);
    }

    void rightsAndNumbers() {
        // The store checks come before the right.
        setRights(staff, grantOnly({}));
        ui.direction(1);
        tp->clear();
        ui.form->SaveBut_Click();
        QCOMPARE(lastMessage(), kChooseSourceStoreText);
        ui.direction(2);
        ui.addLine(QStringLiteral("P"), QStringLiteral("1"));
        ui.press("SaveBut");
        QCOMPARE(lastMessage(), kChooseDestinationStoreText);
        ui.pickStore("FBtxt", storeA);
        ui.press("SaveBut");
        QCOMPARE(lastMessage(), QStringLiteral("عفواً ليس لديك صلاحية"));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);

        setRights(staff, grantOnly({QStringLiteral("Check5_1"), QStringLiteral("Check5_3")}));
        ui.press("SaveBut");
        const qint64 first = lastTransfer();
        QVERIFY(first > 0);
        changeLine(1, QStringLiteral("2"));
        ui.form->SaveBut_Click();
        QCOMPARE(lastMessage(), QStringLiteral("عفواً ليس لديك صلاحية"));
        QCOMPARE(stockAt(product, storeA).toDouble(), 1.0);

        // The refused change is still on screen: the first New asks before it drops it.
        tp->clear();
        tp->answers = {MsgAnswer::No};
        for (int i = 0; i < 4; ++i) saveNew(2, 0, storeA, QStringLiteral("1"));
        QCOMPARE(tp->texts().value(0), kSaveChangesQuestion);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutInvNo")), 5);
        reopen(countOf(QStringLiteral("SELECT id FROM OutComp_in WHERE InvNo = '0000003'")));
        ui.press("DeleteBut");
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000006"));

        // An edit by another user keeps the number and names the editor.
        const qint64 editor = addStaff(QStringLiteral("second"));
        setRights(editor, grantAllBut({}));
        session().CurrentStaffId = editor;
        reopen(first);
        changeLine(1, QStringLiteral("2"));
        ui.form->SaveBut_Click();
        QCOMPARE(db().scalar(QStringLiteral("SELECT InvNo FROM OutComp_in WHERE id = ?"), {first}).toString(),
                 QStringLiteral("0000001"));
        QCOMPARE(countOf(QStringLiteral("SELECT Employee_ID FROM OutComp_in WHERE id = ?"), {first}), editor);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutInvNo")), 5);
    }

    // The printout of the stored transfer, read back with pdftotext.
    void printShowsTheStoredTransfer() {
        QTemporaryDir out;
        tp->previewPdf = out.filePath(QStringLiteral("transfer.pdf"));
        db().exec(QStringLiteral("UPDATE Setup SET Company = 'Shop' WHERE id = 1"));
        ui.route(2, 0, storeA);
        for (const char* name : {"Q1", "Q2", "Q3"}) addProduct(QLatin1String(name), 9, 1234.5);
        for (const char* name : {"Q1", "Q2", "Q3"}) ui.addLine(QLatin1String(name), QStringLiteral("2"));
        ui.press("SaveBut");
        // The places come from the stored direction, whatever option is chosen now.
        ui.direction(3);
        ui.press("PrintBut");
        QVERIFY2(tp->previews == 1, qPrintable(tp->texts().join(u'|')));
        const QString text = pdfText(tp->previewPdf);
        QVERIFY2(text.contains(QStringLiteral("تحويل مخزني رقم")) && text.contains(QStringLiteral("0000001")), qPrintable(text));
        const QStringList lines = text.split(u'\n');
        const auto lineWith = [&](const QString& part) {
            for (const QString& l : lines)
                if (l.contains(part)) return l;
            return QString();
        };
        QVERIFY2(lineWith(QStringLiteral("من :")).contains(QStringLiteral("صالة المبيعات")), qPrintable(text));
        QVERIFY2(lineWith(QStringLiteral("إلى :")).contains(QStringLiteral("Store A")), qPrintable(text));
        for (const char* name : {"Q1", "Q2", "Q3"}) QVERIFY2(text.contains(QLatin1String(name)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("1,234.50")));
        QVERIFY(!text.contains(QStringLiteral("الاجمالي")));
        QVERIFY(text.contains(QStringLiteral("keeper")));
        // The largest quantity a line takes prints whole in its box.
        db().exec(QStringLiteral("UPDATE OutComp_in_data SET Amount = 10000"));
        const std::optional<reports::ReportPrint> print =
            TransferReport(db().scalar(QStringLiteral("SELECT id FROM OutComp_in")).toLongLong());
        QVERIFY(print);
        const QStringList cut = amountsCut(TransferLayout(), *print, {QStringLiteral("Text2=10000")});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // Nothing stored, nothing printed.
        QCOMPARE(PrintTransfer(0), reports::PrintOutcome::NoRows);
        QCOMPARE(tp->previews, 1);
    }

    void refusedBeforeAnyWrite() {
        ui.route(2, 0, storeA);
        ui.addLine(QStringLiteral("P"), QStringLiteral("1"));
        // The store went after it was listed.
        db().exec(QStringLiteral("DELETE FROM Branches WHERE id = ?"), {storeA});
        ui.press("SaveBut");
        QCOMPARE(lastMessage(), kChooseDestinationStoreText);
        // The product went after the line was added.
        db().exec(QStringLiteral("INSERT INTO Branches (id, Code, Name) VALUES (?, 'A', 'Store A')"), {storeA});
        db().exec(QStringLiteral("DELETE FROM Products WHERE id = ?"), {product});
        ui.press("SaveBut");
        QCOMPARE(lastMessage(), GoneProductText(1, QStringLiteral("P")));
        // The line the form showed stays for the person to mend.
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM SProducts")), 0);
    }
};

QTEST_MAIN(TestTransferSave)
#include "test_transfer_save.moc"
