// The serial entry windows worked as a user does: keys typed into the serial column, the in-stock pick
// list at the right click, the transfer window's store filter, and the close test of each document.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "TestFolder.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "documents/SerialNoFrm.h"
#include "documents/SerialNoFrm2.h"
#include "documents/TypedSerial.h"
#include "documents/WorkingSerials.h"
#include "documents/WorkingSerialsRegister.h"

using namespace tirvex;
using namespace tirvex::test;

Q_DECLARE_METATYPE(tirvex::SerialDocument)

namespace {

constexpr qint64 kLaptop = 10;
constexpr qint64 kMouse = 20;
const QString kPlaceholder = QStringLiteral("-- اختر --");
// Serials an older program stored, which the rule for typed serials would refuse.
const QString kStoredBreak = QStringLiteral("IN\n3");
const QString kStoredLong = QStringLiteral("SOLD-") + QString(96, u'L');
// A close test serial after this came from a transfer file, as the sending shop's register stored it.
const QString kFromFile = QStringLiteral("file:");
SerialUnit unitOf(qint64 productId, const QString& serial) {
    if (serial.startsWith(kFromFile)) return {productId, serial.mid(kFromFile.size()), true};
    return {productId, serial};
}

void registerSerial(qint64 product, const QString& serial, int status, qint64 branch = 0, qint64 compin = 1,
                    qint64 sell = 0, qint64 reSell = 0, qint64 reBuy = 0) {
    db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, PicStatus, Sell_id, "
                             "ReSellid, ReBuyid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {compin, product, serial, branch, status, sell, reSell, reBuy});
}

QPoint cellCentre(QTableWidget* grid, int row, int column) {
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void clickCell(QTableWidget* grid, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid->viewport(), button, {}, cellCentre(grid, row, column));
}

QString cellText(QTableWidget* grid, int row) {
    const QTableWidgetItem* item = grid->item(row, 1);
    return item ? item->text() : QString();
}

QColor cellColour(QTableWidget* grid, int row) { return grid->item(row, 1)->background().color(); }

// Keys as a string: "\b" Backspace, "\r" Enter, "\t" Tab, anything else its character.
void typeInto(QWidget* target, const QString& keys) {
    for (QChar c : keys) {
        if (c == u'\b') QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == u'\r') QTest::keyClick(target, Qt::Key_Return);
        else if (c == u'\t') QTest::keyClick(target, Qt::Key_Tab);
        else QTest::keyClick(target, char(c.unicode()));
    }
}

}  // namespace

class TestSerialWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;

    TestPlatform& shown() { return **platform; }

    // A sale with a laptop line of two units and a mouse line of one.
    struct Document {
        WorkingSerials list;
        int laptopLine = 0, mouseLine = 0;
        Document() {
            laptopLine = list.addLine(kLaptop, QStringLiteral("Laptop"), 2);
            mouseLine = list.addLine(kMouse, QStringLiteral("Mouse"), 1);
        }
        WorkingSerialRow unit(int index) const { return list.rowsInOrder().at(index); }
    };

    std::unique_ptr<SerialEntryWindow> open(Document& doc, SerialDocument kind, qint64 docId = 0,
                                            std::function<qint64()> store = {}) {
        SerialWindowContext context{kind, docId, std::move(store)};
        std::unique_ptr<SerialEntryWindow> w;
        if (kind == SerialDocument::Transfer) w = std::make_unique<SerialNoFrm2>(doc.list, context);
        else w = std::make_unique<SerialNoFrm>(doc.list, context);
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        session().resetValues();
    }
    void cleanup() {
        platform.reset();
        folder.reset();
    }

    void gridShowsTheUnitsInLineOrder() {
        WorkingSerials list;
        list.addLine(kMouse, QStringLiteral("Mouse"), 1);
        const int laptop = list.addLine(kLaptop, QStringLiteral("Laptop"), 1);
        list.addUnits(1, kMouse, QStringLiteral("Mouse"), 1);
        list.setSerial(list.rowsOfLine(laptop).first().id, QStringLiteral("L-1"));
        SerialNoFrm w(list, {});
        QCOMPARE(w.windowTitle(), QStringLiteral("Enter components serial number"));
        QCOMPARE(w.FG->horizontalHeaderItem(0)->text(), QStringLiteral("Component"));
        QCOMPARE(w.FG->horizontalHeaderItem(1)->text(), QStringLiteral("Serial number"));
        QCOMPARE(w.FG->rowCount(), 3);
        QCOMPARE(w.FG->item(0, 0)->text(), QStringLiteral("Mouse"));
        QCOMPARE(w.FG->item(1, 0)->text(), QStringLiteral("Mouse"));
        QCOMPARE(w.FG->item(2, 0)->text(), QStringLiteral("Laptop"));
        QCOMPARE(cellText(w.FG, 2), QStringLiteral("L-1"));
        QVERIFY(w.FG->isEnabled());
    }

    void emptyListShowsOneEmptyDisabledRow() {
        WorkingSerials list;
        SerialNoFrm w(list, {});
        QCOMPARE(w.FG->rowCount(), 1);
        QVERIFY(!w.FG->isEnabled());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CloseBut->click();
        QVERIFY(!w.isVisible());
        QVERIFY(shown().messages.isEmpty());
    }

    void keysEditTheSerial_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("before");  // "-" for a missing serial
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");  // "-" for a missing serial
        QTest::newRow("A B Backspace C") << 1 << "-" << "AB\bC" << "AC" << "AC";
        // A chosen cell is replaced by the first key, as a list cell is; the keys after it go on from there.
        QTest::newRow("typed over a chosen serial") << 1 << "SN" << "7" << "7" << "7";
        QTest::newRow("typed over, then corrected") << 1 << "SN-0" << "S\bSN-8" << "SN-8" << "SN-8";
        QTest::newRow("erased to nothing") << 1 << "X" << "\b" << "" << "";
        QTest::newRow("Backspace over blanks") << 1 << "  " << "\b" << "" << "";
        QTest::newRow("Enter and Tab") << 1 << "-" << "\r\t" << "" << "-";
        QTest::newRow("component column") << 0 << "-" << "AB\b" << "" << "-";
    }
    void keysEditTheSerial() {
        QFETCH(int, column);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        Document doc;
        const qint64 id = doc.unit(0).id;
        if (before != u'-') doc.list.setSerial(id, before);
        auto w = open(doc, SerialDocument::Sale);
        clickCell(w->FG, 0, column);
        QCOMPARE(w->SerialRow, 1);
        for (QChar key : keys) {
            typeInto(w->FG, QString(key));
            // Every key is in the working list at once, not when the window closes.
            if (column == 1) QCOMPARE(doc.list.row(id)->serialText(), cellText(w->FG, 0));
        }
        QCOMPARE(cellText(w->FG, 0), cell);
        QCOMPARE(doc.list.row(id)->serial.has_value(), stored != u'-');
        if (stored != u'-') QCOMPARE(*doc.list.row(id)->serial, stored);
        QCOMPARE(w->FG->item(0, 0)->text(), QStringLiteral("Laptop"));
        QVERIFY(shown().messages.isEmpty());
    }

    void enterMovesToTheNextUnit() {
        Document doc;
        auto w = open(doc, SerialDocument::Sale);
        clickCell(w->FG, 0, 1);
        typeInto(w->FG, QStringLiteral("S1\rS2\rS3\r"));
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), QStringLiteral("S1"));
        QCOMPARE(doc.list.row(doc.unit(1).id)->serialText(), QStringLiteral("S2"));
        QCOMPARE(doc.list.row(doc.unit(2).id)->serialText(), QStringLiteral("S3"));
    }

    void keysBeforeAUnitIsChosenWriteNothing() {
        Document doc;
        auto w = open(doc, SerialDocument::Sale);
        w->FG->setCurrentItem(nullptr);
        w->GetKeysEdit(Qt::Key_A, QStringLiteral("A"));
        for (const WorkingSerialRow& r : doc.list.rowsInOrder()) QVERIFY(!r.serial.has_value());
    }

    // What is typed shows in the cell's box as typed, the end of a long serial too; leaving the cell
    // ends the typing and the next key starts afresh.
    void typingShowsInTheCell() {
        Document doc;
        auto w = open(doc, SerialDocument::Sale);
        clickCell(w->FG, 0, 1);
        const QString serial = QStringLiteral("SN-") + QString(60, u'4') + QStringLiteral("-END");
        typeInto(w->FG, serial);
        QLineEdit* box = w->cellEditor();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), serial);
        QCOMPARE(box->cursorPosition(), serial.size());
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), serial);
        // Keys the user's keyboard sends go to the box itself.
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, QStringLiteral("X"));
        QCOMPARE(cellText(w->FG, 0), QStringLiteral("X") + serial);
        clickCell(w->FG, 2, 1);
        QTRY_VERIFY(!box || !box->isVisible());
        typeInto(w->FG, QStringLiteral("M1"));
        QCOMPARE(doc.list.row(doc.unit(2).id)->serialText(), QStringLiteral("M1"));
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), QStringLiteral("X") + serial);
    }

    // A refused serial stays chosen: one key replaces it, however long it was.
    void oneKeyReplacesARefusedSerial() {
        Document doc;
        const QString longOne(150, u'Q');
        doc.list.setSerial(doc.unit(1).id, longOne);
        auto w = open(doc, SerialDocument::Purchase);
        QTest::mouseClick(w->CloseBut, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(shown().last().text, *SerialFault(longOne));
        QCOMPARE(w->FG->currentRow(), 1);
        QVERIFY(w->FG->item(1, 1)->isSelected());
        typeInto(w->FG, QStringLiteral("N"));
        QCOMPARE(cellText(w->FG, 1), QStringLiteral("N"));
        QCOMPARE(doc.list.row(doc.unit(1).id)->serialText(), QStringLiteral("N"));
        QTest::mouseClick(w->CloseBut, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    // Ctrl+V pastes into the chosen cell, or where the typing stands; the pasted text is read as meant and
    // a line break or an overlong text inside it is refused, leaving the cell as it was.
    void ctrlVPastes_data() {
        QTest::addColumn<QString>("typed");    // typed into the cell first; empty: the cell only chosen
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("refused");
        QTest::newRow("over a chosen serial") << "" << "NEW-1" << "NEW-1" << false;
        QTest::newRow("blanks and a line break around it") << "" << " NEW-1\r\n" << "NEW-1" << false;
        QTest::newRow("where the typing stands") << "AB" << "12" << "AB12" << false;
        QTest::newRow("a line break inside") << "" << "NEW\n1" << "OLD" << true;
        QTest::newRow("a line break inside, while typing") << "AB" << "1\n2" << "AB" << true;
        QTest::newRow("over 100 characters") << "" << QString(101, u'P') << "OLD" << true;
        QTest::newRow("empty clipboard") << "" << "" << "OLD" << false;
    }
    void ctrlVPastes() {
        QFETCH(QString, typed);
        QFETCH(QString, clipboard);
        QFETCH(QString, cell);
        QFETCH(bool, refused);
        Document doc;
        const qint64 id = doc.unit(0).id;
        doc.list.setSerial(id, QStringLiteral("OLD"));
        auto w = open(doc, SerialDocument::Sale);
        QGuiApplication::clipboard()->setText(clipboard);
        clickCell(w->FG, 0, 1);
        typeInto(w->FG, typed);
        QWidget* target = w->cellEditor() ? static_cast<QWidget*>(w->cellEditor()) : w->FG;
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cellText(w->FG, 0), cell);
        QCOMPARE(doc.list.row(id)->serialText(), cell);
        if (refused) {
            QCOMPARE(shown().messages.size(), 1);
            QCOMPARE(shown().last().text, *SerialFault(TrimmedSerial(typed + TrimmedSerial(clipboard))));
            QCOMPARE(shown().last().icon, MsgIcon::Critical);
        } else {
            QVERIFY(shown().messages.isEmpty());
        }
    }

    // Lines removed, replaced or added on the document while the window is open show at once: keys go on
    // writing to the unit they were typed into, a replaced line's units come fresh, and nothing fails.
    void documentLineChangesReachTheOpenWindow() {
        Document doc;
        auto w = open(doc, SerialDocument::Sale);
        const qint64 first = doc.unit(0).id;
        clickCell(w->FG, 0, 1);
        typeInto(w->FG, QStringLiteral("A"));
        // A key typed before the window had its turn already meets the lines of now.
        doc.list.removeLine(doc.mouseLine);
        typeInto(w->FG, QStringLiteral("B"));
        QCOMPARE(w->FG->rowCount(), 2);
        QCOMPARE(w->FG->currentRow(), 0);
        QCOMPARE(doc.list.row(first)->serialText(), QStringLiteral("AB"));
        QCOMPARE(cellText(w->FG, 0), QStringLiteral("AB"));

        // Replaced with the same product, the line keeps the serial of its first unit.
        doc.list.replaceLine(doc.laptopLine, kLaptop, QStringLiteral("Laptop"), 1);
        doc.list.addLine(kMouse, QStringLiteral("Mouse"), 1);
        QTRY_COMPARE(w->FG->item(1, 0)->text(), QStringLiteral("Mouse"));
        QCOMPARE(w->FG->rowCount(), 2);
        QCOMPARE(cellText(w->FG, 0), QStringLiteral("AB"));
        clickCell(w->FG, 1, 1);
        typeInto(w->FG, QStringLiteral("M"));
        QCOMPARE(doc.list.rowsInOrder().at(1).serialText(), QStringLiteral("M"));
        QVERIFY(shown().messages.isEmpty());

        doc.list.clear();
        QTRY_COMPARE(w->FG->rowCount(), 1);
        QVERIFY(!w->FG->isEnabled());
        w->CloseBut->click();
        QVERIFY(!w->isVisible());
        QVERIFY(shown().messages.isEmpty());
    }

    void pickListOffersOnlyInStockSerials() {
        registerSerial(kLaptop, QStringLiteral("HALL-1"), 0, 0);
        registerSerial(kLaptop, QStringLiteral("STORE-1"), 0, 3);
        registerSerial(kLaptop, QStringLiteral("SOLD-1"), 1, 0);
        registerSerial(kMouse, QStringLiteral("MOUSE-1"), 0, 0);
        registerSerial(kLaptop, QStringLiteral("TAKEN"), 0, 0);
        Document doc;
        doc.list.setSerial(doc.unit(1).id, QStringLiteral("TAKEN"));
        doc.list.setSerial(doc.unit(0).id, QStringLiteral("OLD"));
        auto w = open(doc, SerialDocument::Sale);

        clickCell(w->FG, 0, 1);
        clickCell(w->FG, 0, 1, Qt::RightButton);
        RightButFrm* pick = w->pickList();
        QVERIFY(pick);
        QVERIFY(pick->isVisible());
        QCOMPARE(pick->Label12->text(), QStringLiteral("Serial no"));
        QStringList entries;
        for (int i = 0; i < pick->ProductIDtxt->count(); ++i) entries << pick->ProductIDtxt->itemText(i);
        // Every store's units in stock, none sold, none of another product, none already given to a unit.
        QCOMPARE(entries, (QStringList{kPlaceholder, QStringLiteral("HALL-1"), QStringLiteral("STORE-1")}));
        // Opening the list chooses the placeholder: the unit is emptied.
        QCOMPARE(cellText(w->FG, 0), QString());
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), QString());

        emit pick->ProductIDtxt->activated(2);
        QCOMPARE(cellText(w->FG, 0), QStringLiteral("STORE-1"));
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), QStringLiteral("STORE-1"));
        QVERIFY(pick->isVisible());

        // Typing into the list's text part gives the unit that text.
        QTest::keyClicks(pick->ProductIDtxt->lineEdit(), QStringLiteral("X"));
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), pick->ProductIDtxt->currentText());

        // A left click in the grid closes the list.
        clickCell(w->FG, 1, 1);
        QTRY_VERIFY(!w->pickList());
    }

    // The list is for the unit right-clicked; another unit's product gets its own list.
    void pickListFollowsTheClickedUnit() {
        registerSerial(kLaptop, QStringLiteral("L-1"), 0);
        registerSerial(kMouse, QStringLiteral("M-1"), 0);
        Document doc;
        auto w = open(doc, SerialDocument::Quotation);
        clickCell(w->FG, 0, 1, Qt::RightButton);
        QVERIFY(w->pickList());
        QCOMPARE(w->pickList()->ProductIDtxt->itemText(1), QStringLiteral("L-1"));
        clickCell(w->FG, 2, 1, Qt::RightButton);
        QCOMPARE(w->SerialRow, 3);
        QCOMPARE(w->pickList()->ProductIDtxt->count(), 2);
        QCOMPARE(w->pickList()->ProductIDtxt->itemText(1), QStringLiteral("M-1"));
        emit w->pickList()->ProductIDtxt->activated(1);
        QCOMPARE(doc.list.row(doc.unit(2).id)->serialText(), QStringLiteral("M-1"));
        QCOMPARE(doc.list.row(doc.unit(0).id)->serial.has_value(), false);
    }

    void noPickListWithoutAUnitOrWhenPickOff_data() {
        QTest::addColumn<SerialDocument>("kind");
        QTest::addColumn<bool>("onARow");
        QTest::newRow("purchase") << SerialDocument::Purchase << true;
        QTest::newRow("sales return") << SerialDocument::SalesReturn << true;
        QTest::newRow("purchase return") << SerialDocument::PurchaseReturn << true;
        QTest::newRow("sale, no unit chosen") << SerialDocument::Sale << false;
    }
    void noPickListWithoutAUnitOrWhenPickOff() {
        QFETCH(SerialDocument, kind);
        QFETCH(bool, onARow);
        registerSerial(kLaptop, QStringLiteral("L-1"), 0);
        Document doc;
        auto w = open(doc, kind);
        w->FG->setCurrentItem(nullptr);
        if (onARow) {
            clickCell(w->FG, 0, 1, Qt::RightButton);
        } else {
            // Below the last unit: the header row is still the current one.
            const QPoint below(10, w->FG->viewport()->height() - 5);
            QTest::mouseClick(w->FG->viewport(), Qt::RightButton, {}, below);
        }
        QVERIFY(!w->pickList());
    }

    void transferPicksFromTheSourceStoreOnly_data() {
        QTest::addColumn<qint64>("store");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("sales hall") << qint64(0) << QStringList{kPlaceholder, QStringLiteral("HALL-1")};
        QTest::newRow("store 3") << qint64(3) << QStringList{kPlaceholder, QStringLiteral("S3-1")};
        QTest::newRow("store 4") << qint64(4) << QStringList{kPlaceholder};
    }
    void transferPicksFromTheSourceStoreOnly() {
        QFETCH(qint64, store);
        QFETCH(QStringList, offered);
        registerSerial(kLaptop, QStringLiteral("HALL-1"), 0, 0);
        registerSerial(kLaptop, QStringLiteral("S3-1"), 0, 3);
        registerSerial(kLaptop, QStringLiteral("S3-SOLD"), 1, 3);
        registerSerial(kMouse, QStringLiteral("S3-M"), 0, 3);
        Document doc;
        qint64 source = 99;
        auto w = open(doc, SerialDocument::Transfer, 0, [&] { return source; });
        QCOMPARE(w->objectName(), QStringLiteral("SerialNoFrm2"));
        QCOMPARE(w->CloseBut->caption(), QStringLiteral("Close"));
        // The store is read when the list is built.
        source = store;
        clickCell(w->FG, 0, 1, Qt::RightButton);
        QVERIFY(w->pickList());
        QStringList entries;
        for (int i = 0; i < w->pickList()->ProductIDtxt->count(); ++i) entries << w->pickList()->ProductIDtxt->itemText(i);
        QCOMPARE(entries, offered);
    }

    void transferGridTakesNoKeys() {
        Document doc;
        auto w = open(doc, SerialDocument::Transfer, 0, [] { return qint64(0); });
        clickCell(w->FG, 0, 1);
        typeInto(w->FG, QStringLiteral("AB\b"));
        QCOMPARE(cellText(w->FG, 0), QString());
        QVERIFY(!doc.list.row(doc.unit(0).id)->serial.has_value());
    }

    // The close test of each document, through the register alone.
    void closeTest_data() {
        QTest::addColumn<SerialDocument>("kind");
        QTest::addColumn<qint64>("docId");
        QTest::addColumn<QStringList>("serials");  // laptop, laptop, mouse
        QTest::addColumn<int>("refusedUnit");      // -1: accepted
        QTest::addColumn<QString>("message");
        const QString dup = kDuplicateSerialText, out = kSerialNotInStockText, unsold = kSerialNotSoldText;
        using L = QStringList;
        QTest::newRow("sale: units in the hall") << SerialDocument::Sale << qint64(0) << L{"IN-1", "", "M-IN"} << -1 << "";
        // A sale takes its units from the sales hall: one standing in a store is not there to sell.
        QTest::newRow("sale: unit in a store") << SerialDocument::Sale << qint64(0) << L{"IN-1", "IN-2", "M-IN"} << 1 << out;
        QTest::newRow("purchase return: unit in a store") << SerialDocument::PurchaseReturn << qint64(0) << L{"IN-2", "", ""} << 0 << out;
        QTest::newRow("sale: empty units are not tested") << SerialDocument::Sale << qint64(0) << L{"", "", ""} << -1 << "";
        QTest::newRow("sale: sold unit") << SerialDocument::Sale << qint64(0) << L{"IN-1", "SOLD-5", ""} << 1 << out;
        QTest::newRow("sale: unknown serial") << SerialDocument::Sale << qint64(0) << L{"NEW-1", "", ""} << 0 << out;
        QTest::newRow("sale: other product's unit") << SerialDocument::Sale << qint64(0) << L{"", "", "IN-1"} << 2 << out;
        QTest::newRow("sale: two units, one serial") << SerialDocument::Sale << qint64(0) << L{"IN-1", "in-1", ""} << 1 << dup;
        QTest::newRow("sale edit: its own sold unit") << SerialDocument::Sale << qint64(5) << L{"SOLD-5", "IN-1", ""} << -1 << "";
        QTest::newRow("sale edit: another sale's unit") << SerialDocument::Sale << qint64(6) << L{"SOLD-5", "", ""} << 0 << out;
        QTest::newRow("quotation: sold unit") << SerialDocument::Quotation << qint64(5) << L{"SOLD-5", "", ""} << 0 << out;
        QTest::newRow("purchase: new serials") << SerialDocument::Purchase << qint64(0) << L{"NEW-1", "NEW-2", "NEW-3"} << -1 << "";
        QTest::newRow("purchase: registered serial") << SerialDocument::Purchase << qint64(0) << L{"NEW-1", "SOLD-5", ""} << 1 << dup;
        QTest::newRow("purchase: registered for another product") << SerialDocument::Purchase << qint64(0) << L{"M-IN", "", ""} << 0 << dup;
        QTest::newRow("purchase edit: its own serials") << SerialDocument::Purchase << qint64(1) << L{"IN-1", "IN-2", ""} << -1 << "";
        QTest::newRow("purchase edit: another purchase's serial") << SerialDocument::Purchase << qint64(1) << L{"P2-1", "", ""} << 0 << dup;
        QTest::newRow("purchase: two units, one serial") << SerialDocument::Purchase << qint64(0) << L{"NEW-1", "NEW-1", ""} << 1 << dup;
        QTest::newRow("sales return: sold unit") << SerialDocument::SalesReturn << qint64(0) << L{"SOLD-5", "", ""} << -1 << "";
        QTest::newRow("sales return: unit in stock") << SerialDocument::SalesReturn << qint64(0) << L{"IN-1", "", ""} << 0 << unsold;
        QTest::newRow("sales return edit: its own returned unit") << SerialDocument::SalesReturn << qint64(8) << L{"BACK-8", "", ""} << -1 << "";
        QTest::newRow("purchase return: unit in stock") << SerialDocument::PurchaseReturn << qint64(0) << L{"IN-1", "", ""} << -1 << "";
        QTest::newRow("purchase return: sold unit") << SerialDocument::PurchaseReturn << qint64(0) << L{"SOLD-5", "", ""} << 0 << out;
        QTest::newRow("purchase return edit: its own unit") << SerialDocument::PurchaseReturn << qint64(9) << L{"GONE-9", "", ""} << -1 << "";
        QTest::newRow("transfer: serial not in stock") << SerialDocument::Transfer << qint64(0) << L{"NEW-1", "SOLD-5", ""} << -1 << "";
        QTest::newRow("transfer: two units, one serial") << SerialDocument::Transfer << qint64(0) << L{"IN-1", "IN-1", ""} << 1 << dup;
        // A serial is read as meant: blanks around it dropped, blanks alone no serial; a line break, a
        // control character or an overlong text is refused, shown readably.
        QTest::newRow("sale: blanks around a serial") << SerialDocument::Sale << qint64(0) << L{" IN-1\t", "", ""} << -1 << "";
        QTest::newRow("sale: blanks alone") << SerialDocument::Sale << qint64(0) << L{"   ", "\t", " "} << -1 << "";
        QTest::newRow("sale: one serial, once with blanks") << SerialDocument::Sale << qint64(0) << L{"IN-1", " in-1 ", ""} << 1 << dup;
        const QString broken = QStringLiteral("NEW\n1"), control = QStringLiteral("NEW\a1"), longOne(101, u'X');
        QTest::newRow("purchase: a line break") << SerialDocument::Purchase << qint64(0) << L{"NEW-1", broken, ""} << 1
                                                << *SerialFault(broken);
        QTest::newRow("sale: a control character") << SerialDocument::Sale << qint64(0) << L{control, "", ""} << 0
                                                   << *SerialFault(control);
        QTest::newRow("sales return: over 100 characters") << SerialDocument::SalesReturn << qint64(0) << L{"", longOne, ""} << 1
                                                           << *SerialFault(longOne);
        QTest::newRow("purchase: 100 characters") << SerialDocument::Purchase << qint64(0) << L{QString(100, u'X'), "", ""} << -1 << "";
        // A sales return of a serial the register does not hold at all is taken back.
        QTest::newRow("sales return: serial never registered") << SerialDocument::SalesReturn << qint64(0) << L{"NEW-1", "", ""} << -1 << "";
        // Serials the register holds as an older program stored them are taken as stored: the rule for
        // typed serials is for new ones.
        const QString storedBreak = kStoredBreak, storedLong = kStoredLong;
        QTest::newRow("sale: stored serial with a line break") << SerialDocument::Sale << qint64(0) << L{storedBreak, "", ""} << -1 << "";
        QTest::newRow("transfer: stored serial with a line break") << SerialDocument::Transfer << qint64(0) << L{"", storedBreak, ""} << -1 << "";
        QTest::newRow("purchase return: stored serial with a line break") << SerialDocument::PurchaseReturn << qint64(0) << L{storedBreak, "", ""} << -1 << "";
        QTest::newRow("purchase edit: its own stored serial with a line break") << SerialDocument::Purchase << qint64(1) << L{"IN-1", storedBreak, ""} << -1 << "";
        QTest::newRow("purchase: another's stored serial with a line break") << SerialDocument::Purchase << qint64(0) << L{storedBreak, "", ""} << 0 << dup;
        QTest::newRow("sales return: stored serial of 101 characters") << SerialDocument::SalesReturn << qint64(0) << L{"", storedLong, ""} << -1 << "";
        QTest::newRow("sale edit: its own stored serial of 101 characters") << SerialDocument::Sale << qint64(5) << L{storedLong, "", ""} << -1 << "";
        // Invisible direction and zero-width marks are no part of a serial typed.
        QTest::newRow("sale: marks around and inside a serial") << SerialDocument::Sale << qint64(0)
                                                                << L{"\u200fIN\u200b-1\u200f", "", ""} << -1 << "";
        QTest::newRow("sale: one serial, once with marks") << SerialDocument::Sale << qint64(0)
                                                           << L{"IN-1", "\u2066in-1\u2069", ""} << 1 << dup;
        // A serial the register holds is taken as stored, a mark inside it too.
        QTest::newRow("sale edit: its own unit, stored with a mark inside") << SerialDocument::Sale << qint64(5)
                                                                            << L{"MK\u200f1", "", ""} << -1 << "";
        // A serial typed reaches the unit the upgrade told apart from it, of the same product only.
        QTest::newRow("sale: the twin in the hall") << SerialDocument::Sale << qint64(0) << L{"TW-1", "", ""} << -1 << "";
        QTest::newRow("sales return: the twin sold") << SerialDocument::SalesReturn << qint64(0) << L{"TW-2", "", ""} << -1 << "";
        QTest::newRow("sale: another product's twin") << SerialDocument::Sale << qint64(0) << L{"", "", "TW-1"} << 2 << out;
        // A serial a transfer file brought is taken as the sending shop stored it, trimmed only; the same
        // text typed here is still refused by the rule for typed serials.
        const QString fileBreak = QStringLiteral("F\n1"), fileLong(101, u'F');
        QTest::newRow("purchase: a file's serials with a line break and of 101 characters")
            << SerialDocument::Purchase << qint64(0) << L{kFromFile + fileBreak, kFromFile + " " + fileLong, ""} << -1 << "";
        QTest::newRow("purchase: a file's serial, then typed") << SerialDocument::Purchase << qint64(0)
                                                              << L{kFromFile + fileBreak, fileLong, ""} << 1 << *SerialFault(fileLong);
        QTest::newRow("purchase: a file's serial the register holds") << SerialDocument::Purchase << qint64(0)
                                                                     << L{kFromFile + kStoredBreak, "", ""} << 0 << dup;
        QTest::newRow("purchase: a file's serial twice") << SerialDocument::Purchase << qint64(0)
                                                        << L{kFromFile + fileBreak, kFromFile + fileBreak, ""} << 1 << dup;
        QTest::newRow("transfer: a file's serial with a line break") << SerialDocument::Transfer << qint64(0)
                                                                    << L{kFromFile + fileBreak, "", ""} << -1 << "";
        // A sale still needs a unit in the hall for it, but no rule for typed serials refuses it.
        QTest::newRow("sale: a file's serial of 101 characters") << SerialDocument::Sale << qint64(0)
                                                                << L{kFromFile + fileLong, "", ""} << 0 << out;
    }
    void closeTest() {
        QFETCH(SerialDocument, kind);
        QFETCH(qint64, docId);
        QFETCH(QStringList, serials);
        QFETCH(int, refusedUnit);
        QFETCH(QString, message);
        registerSerial(kLaptop, QStringLiteral("IN-1"), 0);
        registerSerial(kLaptop, QStringLiteral("IN-2"), 0, 3);
        registerSerial(kMouse, QStringLiteral("M-IN"), 0);
        registerSerial(kLaptop, QStringLiteral("SOLD-5"), 1, 0, 1, 5);
        registerSerial(kLaptop, QStringLiteral("P2-1"), 0, 0, 2);
        registerSerial(kLaptop, QStringLiteral("BACK-8"), 0, 0, 1, 4, 8);
        registerSerial(kLaptop, QStringLiteral("GONE-9"), 1, 0, 1, 0, 0, 9);
        registerSerial(kLaptop, kStoredBreak, 0);
        registerSerial(kLaptop, kStoredLong, 1, 0, 1, 5);
        registerSerial(kLaptop, QStringLiteral("MK\u200f1"), 1, 0, 1, 5);
        registerSerial(kLaptop, QStringLiteral("TW-1"), 1, 0, 1, 5);
        registerSerial(kLaptop, QStringLiteral("TW-1 (2)"), 0);
        registerSerial(kLaptop, QStringLiteral("TW-2"), 0);
        registerSerial(kLaptop, QStringLiteral("TW-2 (2)"), 1, 0, 1, 5);
        const QList<SerialUnit> units{unitOf(kLaptop, serials[0]), unitOf(kLaptop, serials[1]), unitOf(kMouse, serials[2])};
        const std::optional<SerialRefusal> refusal = SerialRegister(db()).closeTest(kind, docId, units);
        QCOMPARE(refusal ? refusal->unit : -1, refusedUnit);
        if (refusal) QCOMPARE(refusal->message, message);
    }

    // Among 500 serials a repeat is found at its own unit, letter case and blanks ignored, wherever it
    // stands and however many serials are above it; the first repeat is the one refused.
    void closeTestOf500Serials_data() {
        QTest::addColumn<SerialDocument>("kind");
        QTest::addColumn<QList<int>>("repeats");  // pairs: the unit, and the unit above it whose serial it repeats
        QTest::addColumn<int>("refusedUnit");     // -1: accepted
        QTest::newRow("purchase: all differ") << SerialDocument::Purchase << QList<int>{} << -1;
        QTest::newRow("purchase: the last repeats the first") << SerialDocument::Purchase << QList<int>{499, 0} << 499;
        QTest::newRow("purchase: one repeats the one above it") << SerialDocument::Purchase << QList<int>{250, 249} << 250;
        QTest::newRow("purchase: two repeats") << SerialDocument::Purchase << QList<int>{400, 3, 300, 299} << 300;
        QTest::newRow("transfer: the last repeats the first") << SerialDocument::Transfer << QList<int>{499, 0} << 499;
        QTest::newRow("sale: all differ, none held") << SerialDocument::Sale << QList<int>{} << 0;
    }
    void closeTestOf500Serials() {
        QFETCH(SerialDocument, kind);
        QFETCH(QList<int>, repeats);
        QFETCH(int, refusedUnit);
        QStringList serials;
        for (int i = 0; i < 500; ++i) serials << QStringLiteral("BIG-%1").arg(i);
        for (int k = 0; k + 1 < repeats.size(); k += 2) serials[repeats[k]] = QStringLiteral(" big-%1\t").arg(repeats[k + 1]);
        QList<SerialUnit> units;
        for (const QString& serial : serials) units << unitOf(kLaptop, serial);
        const std::optional<SerialRefusal> refusal = SerialRegister(db()).closeTest(kind, 0, units);
        QCOMPARE(refusal ? refusal->unit : -1, refusedUnit);
        if (refusal)
            QCOMPARE(refusal->message, kind == SerialDocument::Sale ? kSerialNotInStockText : kDuplicateSerialText);
    }

    // Through the window: the close button refuses, marks the unit red and says why; the next key turns
    // it white again; a pick leaves it red.
    void refusedCloseKeepsTheWindowOpen() {
        registerSerial(kLaptop, QStringLiteral("IN-1"), 0);
        registerSerial(kLaptop, QStringLiteral("IN-2"), 0);
        registerSerial(kLaptop, QStringLiteral("SOLD-5"), 1, 0, 1, 5);
        Document doc;
        doc.list.setSerial(doc.unit(0).id, QStringLiteral("IN-1"));
        doc.list.setSerial(doc.unit(1).id, QStringLiteral("SOLD-5"));
        auto w = open(doc, SerialDocument::Sale);
        auto tryClose = [&] { QTest::mouseClick(w->CloseBut, Qt::LeftButton); };
        tryClose();
        QVERIFY(w->isVisible());
        QCOMPARE(shown().messages.size(), 1);
        QCOMPARE(shown().last().text, kSerialNotInStockText);
        QCOMPARE(shown().last().icon, MsgIcon::Critical);
        QCOMPARE(w->FG->currentRow(), 1);
        QCOMPARE(w->FG->currentColumn(), 1);
        QCOMPARE(cellColour(w->FG, 1), QColor(255, 0, 0));

        // A pick keeps the mark; a key clears it.
        clickCell(w->FG, 1, 1, Qt::RightButton);
        QVERIFY(w->pickList());
        emit w->pickList()->ProductIDtxt->activated(1);
        QCOMPARE(cellText(w->FG, 1), QStringLiteral("IN-2"));
        QCOMPARE(cellColour(w->FG, 1), QColor(255, 0, 0));
        typeInto(w->FG, QStringLiteral("I"));
        QCOMPARE(cellColour(w->FG, 1), QColor(255, 255, 255));
        typeInto(w->FG, QStringLiteral("N-2"));
        QCOMPARE(cellText(w->FG, 1), QStringLiteral("IN-2"));

        tryClose();
        QVERIFY(!w->isVisible());
        QVERIFY(!w->pickList());
        QCOMPARE(shown().messages.size(), 1);
    }

    // Through the window: serials a transfer file gave pass as stored; typed over, they are typed ones;
    // a refused serial typed over one goes back, at the close box, to the file's serial as stored.
    void fileSerialsCloseAsStored() {
        registerSerial(kLaptop, QStringLiteral("IN-1"), 0);
        WorkingSerials list;
        const QString fileBreak = QStringLiteral("F\n1"), fileLong(101, u'F');
        list.addRow(1, kLaptop, QStringLiteral("Laptop"), fileBreak, true);
        const qint64 edited = list.addRow(1, kLaptop, QStringLiteral("Laptop"), fileLong, true);
        const auto tryClose = [&] {
            SerialNoFrm w(list, SerialWindowContext{SerialDocument::Purchase, 0, {}});
            w.show();
            QTest::mouseClick(w.CloseBut, Qt::LeftButton);
            return !w.isVisible();
        };
        QVERIFY(tryClose());
        QCOMPARE(shown().messages.size(), 0);
        {
            SerialNoFrm w(list, SerialWindowContext{SerialDocument::Purchase, 0, {}});
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            clickCell(w.FG, 1, 1);
            typeInto(w.FG, QString(fileLong.size(), u'\b') + QStringLiteral("IN-1"));
            QCOMPARE(list.row(edited)->serialText(), QStringLiteral("IN-1"));
            w.close();
        }
        QCOMPARE(shown().texts(), QStringList{});
        QCOMPARE(list.row(edited)->serialText(), fileLong);
        QVERIFY(list.row(edited)->stored);
        QVERIFY(tryClose());
        const QString typed = QStringLiteral("F\n2");
        list.setSerial(edited, typed);
        QVERIFY(!tryClose());
        QCOMPARE(shown().texts(), QStringList{*SerialFault(typed)});
    }

    // The close box always closes; a refused unit goes back to its serial of the opening, or to an empty
    // serial when that one is refused too, and the other units keep what was typed.
    void closeBoxPutsBackRefusedSerials_data() {
        QTest::addColumn<SerialDocument>("kind");
        QTest::addColumn<QStringList>("opening");  // laptop, laptop, mouse; "-" a missing serial
        QTest::addColumn<QStringList>("typed");    // typed over each unit; "_" leaves it
        QTest::addColumn<QStringList>("closed");   // the working list once closed
        using L = QStringList;
        QTest::newRow("sale: sold serial over none") << SerialDocument::Sale << L{"-", "-", "-"} << L{"IN-1", "SOLD-5", "M-IN"} << L{"IN-1", "-", "M-IN"};
        QTest::newRow("sale: sold serial over an accepted one") << SerialDocument::Sale << L{"IN-2", "-", "-"} << L{"SOLD-5", "_", "_"} << L{"IN-2", "-", "-"};
        QTest::newRow("sale: opened with a refused serial") << SerialDocument::Sale << L{"SOLD-5", "-", "-"} << L{"_", "_", "_"} << L{"", "-", "-"};
        QTest::newRow("sale: one serial twice") << SerialDocument::Sale << L{"-", "-", "-"} << L{"IN-1", "IN-1", "_"} << L{"IN-1", "-", "-"};
        QTest::newRow("purchase: registered serial") << SerialDocument::Purchase << L{"-", "-", "-"} << L{"NEW-1", "IN-1", "_"} << L{"NEW-1", "-", "-"};
        QTest::newRow("sales return: unit in stock") << SerialDocument::SalesReturn << L{"-", "-", "-"} << L{"IN-1", "_", "_"} << L{"-", "-", "-"};
        QTest::newRow("transfer: one serial twice") << SerialDocument::Transfer << L{"IN-1", "IN-1", "-"} << L{"_", "_", "_"} << L{"IN-1", "", "-"};
    }
    void closeBoxPutsBackRefusedSerials() {
        QFETCH(SerialDocument, kind);
        QFETCH(QStringList, opening);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, closed);
        registerSerial(kLaptop, QStringLiteral("IN-1"), 0);
        registerSerial(kLaptop, QStringLiteral("IN-2"), 0);
        registerSerial(kMouse, QStringLiteral("M-IN"), 0);
        registerSerial(kLaptop, QStringLiteral("SOLD-5"), 1, 0, 1, 5);
        Document doc;
        for (int u = 0; u < 3; ++u)
            if (opening[u] != u"-") doc.list.setSerial(doc.unit(u).id, opening[u]);
        auto w = open(doc, kind, 0, [] { return qint64(0); });
        for (int u = 0; u < 3; ++u) {
            if (typed[u] == u"_") continue;
            clickCell(w->FG, u, 1);
            typeInto(w->FG, QString(cellText(w->FG, u).size(), u'\b') + typed[u]);
            QCOMPARE(doc.list.row(doc.unit(u).id)->serialText(), typed[u]);
        }
        const qsizetype before = shown().messages.size();
        QTest::mouseClick(w->CloseBut, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(shown().messages.size(), before + 1);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(shown().messages.size(), before + 1);
        QStringList after;
        for (int u = 0; u < 3; ++u) {
            const WorkingSerialRow* unit = doc.list.row(doc.unit(u).id);
            after << (unit->serial ? *unit->serial : QStringLiteral("-"));
        }
        QCOMPARE(after, closed);
    }

    // The modal window of a purchase: after a refusal at the close button, the close box ends the call
    // with the refused unit put back.
    void modalWindowClosesAfterARefusal() {
        registerSerial(kLaptop, QStringLiteral("IN-1"), 0);
        Document doc;
        bool refusedOpen = false;
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<SerialEntryWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            clickCell(w->FG, 0, 1);
            typeInto(w->FG, QStringLiteral("IN-1"));
            QTest::mouseClick(w->CloseBut, Qt::LeftButton);
            refusedOpen = w->isVisible();
            w->close();
        });
        QCOMPARE(OpenSerialWindow(doc.list, {SerialDocument::Purchase, 0, {}}, nullptr), nullptr);
        QVERIFY(refusedOpen);
        QCOMPARE(shown().messages.size(), 1);
        QCOMPARE(shown().last().text, kDuplicateSerialText);
        QVERIFY(!doc.list.row(doc.unit(0).id)->serial.has_value());
        QVERIFY(!session().SerialPickOff);
    }

    // A sales return of a serial the register does not hold: the window takes it, blanks and all, and
    // closes at the close button without a word.
    void salesReturnWindowTakesASerialNeverRegistered() {
        registerSerial(kLaptop, QStringLiteral("SOLD-5"), 1, 0, 1, 5);
        Document doc;
        bool closed = false;
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<SerialEntryWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            clickCell(w->FG, 0, 1);
            typeInto(w->FG, QStringLiteral(" NEW-9 "));
            clickCell(w->FG, 1, 1);
            typeInto(w->FG, QStringLiteral("SOLD-5"));
            QTest::mouseClick(w->CloseBut, Qt::LeftButton);
            closed = !w->isVisible();
            if (!closed) w->close();
        });
        QCOMPARE(OpenSerialWindow(doc.list, {SerialDocument::SalesReturn, 0, {}}, nullptr), nullptr);
        QVERIFY(closed);
        QCOMPARE(shown().messages.size(), 0);
        // Kept as typed; the close test and the store read it trimmed.
        QCOMPARE(doc.list.row(doc.unit(0).id)->serialText(), QStringLiteral(" NEW-9 "));
        QCOMPARE(doc.list.row(doc.unit(1).id)->serialText(), QStringLiteral("SOLD-5"));
    }

    // A purchase and the returns show the window modally with SerialPickOff set; the call returns once
    // it closed, and the flag is back.
    void modalForPurchasesAndReturns() {
        Document doc;
        bool sawModal = false, pickOffWhileOpen = false;
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<SerialEntryWindow*>(QApplication::activeModalWidget());
            sawModal = w != nullptr;
            pickOffWhileOpen = session().SerialPickOff;
            if (w) w->CloseBut->click();
        });
        QCOMPARE(OpenSerialWindow(doc.list, {SerialDocument::Purchase, 0, {}}, nullptr), nullptr);
        QVERIFY(sawModal);
        QVERIFY(pickOffWhileOpen);
        QVERIFY(!session().SerialPickOff);
        QVERIFY(!OpenSerialWindowOf(doc.list));
    }

    // A sale's window does not block; opening it again only brings it forward, while the window follows
    // the document's lines on its own; it goes when its document form (the owner of the list) goes.
    void modelessWindowIsRaisedAndFollowsItsLines() {
        auto doc = std::make_unique<Document>();
        SerialEntryWindow* first = OpenSerialWindow(doc->list, {SerialDocument::Sale, 0, {}}, nullptr);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QCOMPARE(first->objectName(), QStringLiteral("SerialNoFrm"));
        doc->list.addLine(kMouse, QStringLiteral("Mouse"), 2);
        QCOMPARE(OpenSerialWindow(doc->list, {SerialDocument::Sale, 0, {}}, nullptr), first);
        QTRY_COMPARE(first->FG->rowCount(), 5);

        // Another form's list gets a window of its own.
        Document other;
        SerialEntryWindow* second = OpenSerialWindow(other.list, {SerialDocument::Quotation, 0, {}}, nullptr);
        QVERIFY(second && second != first);

        QPointer<SerialEntryWindow> watch = first;
        doc.reset();
        QTRY_VERIFY(!watch);
        QVERIFY(second->isVisible());
        second->close();
        QTRY_VERIFY(!OpenSerialWindowOf(other.list));
    }

    // After closing, a new opening shows the lines as they are now.
    void reopenedWindowShowsTheLinesOfNow() {
        Document doc;
        SerialEntryWindow* w = OpenSerialWindow(doc.list, {SerialDocument::Sale, 0, {}}, nullptr);
        w->CloseBut->click();
        QTRY_VERIFY(!OpenSerialWindowOf(doc.list));
        doc.list.removeLine(doc.laptopLine);
        w = OpenSerialWindow(doc.list, {SerialDocument::Sale, 0, {}}, nullptr);
        QCOMPARE(w->FG->rowCount(), 1);
        QCOMPARE(w->FG->item(0, 0)->text(), QStringLiteral("Mouse"));
        w->close();
    }
};

QTEST_MAIN(TestSerialWindows)
#include "test_serial_windows.moc"
