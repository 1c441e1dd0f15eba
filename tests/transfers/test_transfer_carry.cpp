// A transfer carried to another installation as a transfer file: written from the stored transfer,
// read there into a new, unsaved transfer with products matched by name and each line's own serials.
#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "TransferFixture.h"
#include "documents/TransferFile.h"
#include "documents/WorkingSerials.h"
#include "transfers/TransferForms.h"

using namespace tirvex;
using namespace tirvex::test;

class TestTransferCarry : public QObject {
    Q_OBJECT
    std::unique_ptr<ScopedTestPlatform> platform;
    TestPlatform* tp = nullptr;
    TransferDriver ui;
    QTemporaryDir out;

    qint64 openShop(std::unique_ptr<TestFolder>& folder, bool admin = true) {
        ui.close();
        folder.reset();
        folder = std::make_unique<TestFolder>();
        session().resetValues();
        const qint64 staff = addStaff(QStringLiteral("keeper"), QString(), admin);
        setRights(staff, grantAllBut({}));
        session().CurrentStaffId = staff;
        registerTransferForms();
        ui.open();
        return staff;
    }

    // The sending shop: mice sent from the hall to its store "1", the units given `serials` in order,
    // `afterSave` run on what it stored, written to `file`.
    void sendMice(std::unique_ptr<TestFolder>& shop, const QString& file, const QString& quantity, const QStringList& serials,
                  const std::function<void()>& afterSave = {}) {
        openShop(shop);
        const qint64 store = addStore(QStringLiteral("1"), QStringLiteral("Main store"));
        addProduct(QStringLiteral("Mouse"), 10, 40);
        ui.press("NewBut");
        ui.route(2, 0, store);
        ui.addLine(QStringLiteral("Mouse"), quantity);
        WorkingSerials& units = ui.form->workingSerials();
        const QList<WorkingSerialRow> rows = units.rowsInOrder();
        for (int i = 0; i < serials.size() && i < rows.size(); ++i) units.setSerial(rows[i].id, serials[i]);
        ui.press("SaveBut");
        if (afterSave) afterSave();
        tp->chosenPaths.push_back(file);
        ui.form->ExprtDataBut_Click();
        QCOMPARE(tp->last().text, kTransferExportDoneText);
    }

private slots:
    void init() {
        platform = std::make_unique<ScopedTestPlatform>();
        tp = platform->get();
        tp->defaultAnswer = MsgAnswer::Yes;
    }
    void cleanup() {
        ui.close();
        registerNamedCommand(QStringLiteral("OutStoreFrm"), {});
        platform.reset();
    }

    void exportedAndImported() {
        const QString file = out.filePath(QStringLiteral("Transfer.htm"));
        std::unique_ptr<TestFolder> shop;
        {
            openShop(shop);
            const qint64 store = addStore(QStringLiteral("1"), QStringLiteral("Main store"));
            addProduct(QStringLiteral("Mouse"), 10, 40);
            addProduct(QStringLiteral("Cable"), 10, 5);
            ui.press("NewBut");
            ui.route(2, 0, store);
            ui.addLine(QStringLiteral("Mouse"), QStringLiteral("2"));
            ui.addLine(QStringLiteral("Cable"), QStringLiteral("1"));
            ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
            WorkingSerials& units = ui.form->workingSerials();
            const QStringList serials = {"M-1", "M-2", "C-1", "M-3"};
            const QList<WorkingSerialRow> rows = units.rowsInOrder();
            for (int i = 0; i < rows.size(); ++i) units.setSerial(rows[i].id, serials[i]);
            ui.press("SaveBut");
            db().exec(QStringLiteral("UPDATE OutComp_in SET TotalSum = 999"));
            tp->chosenPaths.push_back(file);
            ui.form->ExprtDataBut_Click();
            QCOMPARE(tp->last().text, kTransferExportDoneText);
            QVERIFY(QFileInfo(file).isFile());
        }
        // The receiving shop: other ids for the same names, and transfers of its own.
        openShop(shop);
        addProduct(QStringLiteral("Filler"), 0);
        const qint64 cable = addProduct(QStringLiteral("Cable"), 0);
        const qint64 mouse = addProduct(QStringLiteral("Mouse"), 0);
        for (int i = 1; i <= 4; ++i)
            db().exec(QStringLiteral("INSERT INTO OutInvNo (Inv_id, Inv_No, BranchID) VALUES (?, ?, 0)"), {i, i});
        tp->clear();
        tp->chosenPaths.push_back(file);
        ui.form->ImprtDataBut_Click();
        QCOMPARE(tp->messages.size(), 0);
        QCOMPARE(tp->dialogs.last().filter, QStringLiteral("htm files (Transfer.htm)"));
        QCOMPARE(ui.lineCount(), 3);
        QCOMPARE(ui.cell(1, TransferCol::Id).toLongLong(), mouse);
        QCOMPARE(ui.cell(2, TransferCol::Id).toLongLong(), cable);
        QCOMPARE(ui.cell(1, TransferCol::UnitCost), QStringLiteral("40.00"));
        QCOMPARE(ui.text("Totallbl"), QStringLiteral("999.00"));
        QCOMPARE(ui.text("ReceNotxt"), QStringLiteral("0000005"));
        QVERIFY(ui.w<QRadioButton>("Option1")->isChecked());
        const WorkingSerials& units = ui.form->workingSerials();
        QCOMPARE(units.serialsOfLine(1), (QStringList{"M-1", "M-2"}));
        QCOMPARE(units.serialsOfLine(2), QStringList{"C-1"});
        QCOMPARE(units.serialsOfLine(3), QStringList{"M-3"});
        QCOMPARE(units.cmpIndexCounter(), 3);
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.w<OwnerButton>("DeleteBut")->isEnabled());
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);

        // A product this shop does not know: refused, the form keeps what it showed.
        openShop(shop);
        addProduct(QStringLiteral("Mouse"), 3);
        ui.direction(2);
        ui.addLine(QStringLiteral("Mouse"), QStringLiteral("1"));
        tp->clear();
        tp->answers.push_back(MsgAnswer::No);  // the typed line's save, offered before the file is read
        tp->chosenPaths.push_back(file);
        ui.form->ImprtDataBut_Click();
        QCOMPARE(tp->last().text, kTransferUnknownProductText);
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.form->workingSerials().count(), 1);

        // Not an administrator: refused before the dialog.
        openShop(shop, false);
        tp->clear();
        ui.form->ImprtDataBut_Click();
        QCOMPARE(tp->last().text, QStringLiteral("عفواً ليس لديك صلاحية"));
        QVERIFY(tp->dialogs.isEmpty());
        ui.close();
        shop.reset();
    }

    // A file that moves more than the receiving shop's source holds is saved after a question, the source
    // going below zero and the units moving as the file says; a No keeps the form as it is. A numbered
    // unit that is not at the source is refused first, whatever the answer.
    void aFileBeyondItsSourceIsAsked_data() {
        QTest::addColumn<bool>("unitAtSource");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true << true;
        QTest::newRow("No") << true << false;
        QTest::newRow("a unit elsewhere") << false << true;
    }
    void aFileBeyondItsSourceIsAsked() {
        QFETCH(bool, unitAtSource);
        QFETCH(bool, yes);
        const QString file = out.filePath(QStringLiteral("Beyond.htm"));
        std::unique_ptr<TestFolder> shop;
        sendMice(shop, file, QStringLiteral("3"), {QStringLiteral("M-1")});
        // The receiving shop's store holds one mouse, the unit M-1 (or it stands in another store).
        openShop(shop);
        const qint64 store = addStore(QStringLiteral("1"), QStringLiteral("Main store"));
        const qint64 other = addStore(QStringLiteral("2"), QStringLiteral("Other store"));
        const qint64 mouse = addProduct(QStringLiteral("Mouse"), 0);
        setStock(mouse, store, 1);
        addSerial(mouse, QStringLiteral("M-1"), unitAtSource ? store : other);
        tp->clear();
        tp->chosenPaths.push_back(file);
        ui.form->ImprtDataBut_Click();
        QCOMPARE(tp->messages.size(), 0);
        ui.pickStore("Branchtxt", store);
        tp->answers = {yes ? MsgAnswer::Yes : MsgAnswer::No};
        ui.press("SaveBut");
        const QString question = TransferStore::beyondSourceQuestion(QStringLiteral("Mouse"));
        const auto unitPlace = [&] {
            return db().scalar(QStringLiteral("SELECT BranchID || '/' || COALESCE(Out_id, '') FROM Serial_Table "
                                              "WHERE serial = 'M-1'"))
                .toString();
        };
        if (!unitAtSource) {
            QCOMPARE(tp->texts(), QStringList{SerialUnits::notInStockText(QStringLiteral("M-1"))});
        } else if (yes) {
            QCOMPARE(tp->texts(), (QStringList{question, kTransferSavedText}));
            const qint64 id = countOf(QStringLiteral("SELECT id FROM OutComp_in"));
            QCOMPARE(stockAt(mouse, store).toDouble(), -2.0);
            QCOMPARE(stockAt(mouse, 0).toDouble(), 3.0);
            QCOMPARE(unitPlace(), QStringLiteral("0/%1").arg(id));
            QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Serial_Table")), 1);
            QVERIFY(ui.form->editingSaved());
            QVERIFY(!ui.w<OwnerButton>("SaveBut")->isEnabled());
            ui.close();
            return;
        } else {
            QCOMPARE(tp->texts(), QStringList{question});
        }
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM OutInvNo")), 0);
        QCOMPARE(stockAt(mouse, store).toDouble(), 1.0);
        QCOMPARE(stockAt(mouse, 0).toDouble(), 0.0);
        QCOMPARE(unitPlace(), QStringLiteral("%1/").arg(unitAtSource ? store : other));
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.cell(1, TransferCol::Quantity), QStringLiteral("3"));
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), QStringList{"M-1"});
        QVERIFY(ui.w<OwnerButton>("SaveBut")->isEnabled());
        QVERIFY(!ui.form->editingSaved());
        ui.close();
    }

    // Serials the sending shop stored with a line break or of 101 characters travel and are saved by the
    // receiving shop's transfer as stored, numbering its units without serials.
    void storedSerialsAreSavedAsStored() {
        const QString file = out.filePath(QStringLiteral("Stored.htm"));
        const QString lineBreak = QStringLiteral("M\n1"), longOne(101, u'M');
        std::unique_ptr<TestFolder> shop;
        sendMice(shop, file, QStringLiteral("2"), {QStringLiteral("M-1"), QStringLiteral("M-2")}, [&] {
            db().exec(QStringLiteral("UPDATE Serial_Table SET serial = CASE serial WHEN 'M-1' THEN ? ELSE ? END"),
                      {lineBreak, longOne});
        });
        // The receiving shop: the mice stand in its store without serials, and go to the hall.
        openShop(shop);
        const qint64 store = addStore(QStringLiteral("1"), QStringLiteral("Main store"));
        const qint64 other = addStore(QStringLiteral("2"), QStringLiteral("Other store"));
        const qint64 mouse = addProduct(QStringLiteral("Mouse"), 0);
        setStock(mouse, store, 5);
        tp->clear();
        tp->chosenPaths.push_back(file);
        ui.form->ImprtDataBut_Click();
        QCOMPARE(tp->messages.size(), 0);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{lineBreak, longOne}));
        ui.pickStore("Branchtxt", store);
        ui.press("SaveBut");
        QVERIFY2(countOf(QStringLiteral("SELECT count(*) FROM OutComp_in")) == 1, qPrintable(tp->texts().join(u'|')));
        QStringList held;
        {
            // The statement goes back to its connection before the shop below closes it.
            Query q = db().query(QStringLiteral("SELECT serial FROM Serial_Table WHERE product_id = ? ORDER BY id"));
            q.bindAll({mouse});
            while (q.next()) held << q.toText(0);
        }
        QCOMPARE(held, (QStringList{lineBreak, longOne}));
        // Opened again, the transfer keeps them through every edit: another destination, a serial dropped.
        const qint64 id = countOf(QStringLiteral("SELECT id FROM OutComp_in"));
        const auto placeOf = [&](const QString& serial) {
            return countOf(QStringLiteral("SELECT COALESCE(BranchID, 0) FROM Serial_Table WHERE serial = ? AND PicStatus = 0"),
                           {serial});
        };
        ui.form->openTransfer(id);
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), (QStringList{lineBreak, longOne}));
        ui.route(3, store, other);
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kTransferEditedText});
        QCOMPARE(placeOf(lineBreak), other);
        QCOMPARE(placeOf(longOne), other);
        ui.form->openTransfer(id);
        const QList<WorkingSerialRow> rows = ui.form->workingSerials().rowsInOrder();
        QCOMPARE(rows.size(), 2);
        ui.form->workingSerials().setSerial(rows[1].id, QString());
        ui.route(1, store, 0);
        tp->clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kTransferEditedText});
        QCOMPARE(placeOf(lineBreak), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE serial = ?"), {longOne}), 0);
        ui.close();
        shop.reset();
    }
};

QTEST_MAIN(TestTransferCarry)
#include "test_transfer_carry.moc"
