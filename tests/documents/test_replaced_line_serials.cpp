// A saved document's line corrected through its form (clicked, its price or quantity retyped, "+",
// saved) keeps the serials typed for it while its product stays: through the save, in the register
// with each unit's state and place, and on the reopened document. A product change starts afresh.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "DocumentControls.h"
#include "FreshShop.h"
#include "ModalCloser.h"
#include "ShopRows.h"
#include "core/Amount.h"
#include "core/Forms.h"
#include "core/ProgramFolder.h"
#include "mainwindow/Commands.h"
#include "mainwindow/LogFrm.h"
#include "mainwindow/MainFrm.h"
#include "documents/DocumentEdits.h"
#include "documents/SerialNoFrm.h"
#include "documents/WorkingSerials.h"
#include "money/VoucherFrm.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseForms.h"
#include "purchases/PurchaseGrid.h"
#include "returns/ReturnForms.h"
#include "returns/ReturnFrm.h"
#include "returns/ReturnGrid.h"
#include "sales/SaleCustomerBox.h"
#include "sales/SalesForms.h"
#include "sales/SellComputerFrm.h"
#include "transfers/OutStoreFrm.h"
#include "transfers/TransferForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

enum class Doc { Purchase, Sale, SalesReturn, PurchaseReturn, Transfer };
// How the user leaves a corrected document: its save button, or the exit answered Yes or No.
enum class Leave { Save, ExitSaving, ExitDropping };
// The ways out of a document form: those that close it, then those that put another document on it.
enum class Way { Exit, CloseBox, LogOff, Bar, New, Finder };
// The sale a line is entered on: a new one, the one just saved, or the one saved and reopened.
enum class SaleState { New, JustSaved, Reopened };
// How the line reaches the sale: a line clicked and retyped (a new sale: its first line), merged
// into the line of the product, or a line of another product replaced by it.
enum class Entry { Replace, Merge, SecondLine };

const QString kAboveStock = QStringLiteral("عفوا هذه الكمية أكبر من المخزون ، هل تريد الإستمرار ؟");

constexpr int kProductColumn = 2;
static_assert(PurchaseCol::Product == kProductColumn && SalesCol::Product == kProductColumn &&
              ReturnCol::Product == kProductColumn && TransferCol::Product == kProductColumn);

const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kEdited = QStringLiteral("تم تعديل البيانات");

// Any of the document forms, worked by its controls' names.
class AnyForm : public DocumentControls<QWidget, kProductColumn> {
public:
    AnyForm() { typeInto = typeKeys; }
};

template <class Form>
QWidget* showNew() {
    forms().show<Form>(ShowMode::Window);
    return forms().loaded<Form>();
}

}  // namespace

Q_DECLARE_METATYPE(Doc)
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(SaleState)
Q_DECLARE_METATYPE(Entry)

class TestReplacedLineSerials : public QObject, FreshShop {
    Q_OBJECT
    AnyForm ui;
    std::unique_ptr<ModalCloser<VoucherFrm>> vouchers;
    qint64 laptop = 0, mouse = 0, store = 0;

    WorkingSerials& serials(Doc doc) {
        switch (doc) {
        case Doc::Purchase: return static_cast<CompinFrm*>(ui.form)->workingSerials();
        case Doc::Sale: return static_cast<SellComputerFrm*>(ui.form)->workingSerials();
        case Doc::SalesReturn:
        case Doc::PurchaseReturn: return static_cast<ReturnFrm*>(ui.form)->workingSerials();
        case Doc::Transfer: break;
        }
        return static_cast<OutStoreFrm*>(ui.form)->workingSerials();
    }
    static QString headerTable(Doc doc) {
        const char* tables[] = {"Comp_in", "Sell_Computer", "ReSComp_in", "ReComp_in", "OutComp_in"};
        return QLatin1String(tables[int(doc)]);
    }

    void openNew(Doc doc) {
        ui.close();
        switch (doc) {
        case Doc::Purchase: ui.form = showNew<CompinFrm>(); break;
        case Doc::Sale: ui.form = showNew<SellComputerFrm>(); break;
        case Doc::SalesReturn: ui.form = showNew<ReSalesFrm>(); break;
        case Doc::PurchaseReturn: ui.form = showNew<RePurchaseFrm>(); break;
        case Doc::Transfer: ui.form = showNew<OutStoreFrm>(); break;
        }
        QVERIFY(ui.form);
        ui.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui.form));
    }
    void reopen(Doc doc, qint64 id) {
        ui.close();
        switch (doc) {
        case Doc::Purchase: OpenPurchaseForEditing(id); ui.form = forms().loaded<CompinFrm>(); break;
        case Doc::Sale:
            session().DocEditMode = -1;
            session().CurrentSellId = id;
            ui.form = showNew<SellComputerFrm>();
            break;
        case Doc::SalesReturn: OpenSalesReturnForEditing(id); ui.form = forms().loaded<ReSalesFrm>(); break;
        case Doc::PurchaseReturn: OpenPurchaseReturnForEditing(id); ui.form = forms().loaded<RePurchaseFrm>(); break;
        case Doc::Transfer: OpenTransferForEditing(id); ui.form = forms().loaded<OutStoreFrm>(); break;
        }
        QVERIFY(ui.form);
        QVERIFY(ui.form->isVisible());
    }
    // The line as the user enters it: the product by its code (the transfer by its name), the quantity.
    void enterLine(Doc doc, const QString& code, const QString& name, const QString& quantity) {
        if (doc == Doc::Transfer) {
            ui.typeInList("Producttxt", name);
        } else {
            ui.scan(code);
        }
        ui.type("Amounttxt", quantity);
    }
    void chooseParty(Doc doc) {
        switch (doc) {
        case Doc::Purchase:
        case Doc::PurchaseReturn: ui.typeInList("Companytxt", QStringLiteral("Supplier One")); break;
        case Doc::Sale: ui.typeInList("CustNametxt", QStringLiteral("Omar")); break;
        case Doc::SalesReturn: ui.typeInList("Companytxt", QStringLiteral("Omar")); break;
        case Doc::Transfer:
            QTest::mouseClick(ui.w<QRadioButton>("Option2"), Qt::LeftButton);
            ui.pick("FBtxt", ui.w<QComboBox>("FBtxt")->findData(store));
            break;
        }
    }
    // A new document of one line of laptops, its units given `typed` serials ("" none), saved.
    qint64 saveNew(Doc doc, const QString& quantity, const QStringList& typed) {
        openNew(doc);
        chooseParty(doc);
        enterLine(doc, QStringLiteral("7001"), QStringLiteral("Laptop"), quantity);
        if (doc == Doc::Purchase) ui.type("Pricetxt", QStringLiteral("2000"));
        ui.press("AddBut");
        WorkingSerials& units = serials(doc);
        const QList<WorkingSerialRow> rows = units.rowsOfLine(1);
        for (int i = 0; i < typed.size() && i < rows.size(); ++i) units.setSerial(rows[i].id, typed[i]);
        tp->messages.clear();
        ui.press("SaveBut");
        [&] { QCOMPARE(tp->texts().value(0), kSaved); }();
        return db().scalar(QStringLiteral("SELECT max(id) FROM %1").arg(headerTable(doc))).toLongLong();
    }
    // A document of three laptops, L-9, one without a serial and L-10, saved and left on its form.
    qint64 saveThreeLaptops(Doc doc) {
        const QStringList typed{QStringLiteral("L-9"), QString(), QStringLiteral("L-10")};
        // Bought with two serials and one unit without; sold to Omar first for his return.
        qint64 id = saveNew(Doc::Purchase, QStringLiteral("3"), typed);
        if (doc == Doc::SalesReturn) saveNew(Doc::Sale, QStringLiteral("3"), typed);
        if (doc != Doc::Purchase) id = saveNew(doc, QStringLiteral("3"), typed);
        return id;
    }
    // A line of one mouse added to the new document on screen, its only line.
    void addMouse(Doc doc) {
        enterLine(doc, QStringLiteral("7002"), QStringLiteral("Mouse"), QStringLiteral("1"));
        if (doc == Doc::Purchase) ui.type("Pricetxt", QStringLiteral("20"));
        ui.press("AddBut");
        QCOMPARE(ui.lineCount(), 1);
    }
    // The document on screen left `way`; `other` is a stored one of its kind for the finder to open.
    void leave(Doc doc, Way way, qint64 other) {
        switch (way) {
        case Way::Exit: ui.press("ownerButton3"); break;
        case Way::CloseBox: ui.form->close(); break;
        case Way::LogOff: forms().closeBusinessForms(); break;
        case Way::Bar: {
            // The main window's purchases button closes the open business forms before it opens its own.
            MainFrm& main = forms().form<MainFrm>();
            main.Picture1->show();
            main.barButton(QStringLiteral("ownerButton3"))->click();
            break;
        }
        case Way::New: ui.press("NewBut"); break;
        case Way::Finder:
            switch (doc) {
            case Doc::Purchase: runNamedCommand(QStringLiteral("CompinFrm"), other); break;
            case Doc::Sale: runNamedCommand(QStringLiteral("SellComputerFrm"), other); break;
            case Doc::SalesReturn: OpenSalesReturnForEditing(other); break;
            case Doc::PurchaseReturn: OpenPurchaseReturnForEditing(other); break;
            case Doc::Transfer: runNamedCommand(QStringLiteral("OutStoreFrm"), other); break;
            }
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool closes(Way way) { return way < Way::New; }
    // The ways out each form has: a close box on the sale and the sales return only; the bar
    // leaves the transfer open.
    static void addWayRows(const std::function<void(const char*, Doc, const char*, Way)>& add) {
        const std::pair<const char*, Doc> docs[] = {{"purchase", Doc::Purchase}, {"sale", Doc::Sale},
                                                    {"sales return", Doc::SalesReturn},
                                                    {"purchase return", Doc::PurchaseReturn}, {"transfer", Doc::Transfer}};
        const std::pair<const char*, Way> ways[] = {{"exit", Way::Exit}, {"close box", Way::CloseBox},
                                                    {"log-off", Way::LogOff}, {"bar", Way::Bar},
                                                    {"new", Way::New}, {"finder", Way::Finder}};
        for (const auto& [docName, doc] : docs)
            for (const auto& [wayName, way] : ways) {
                if (way == Way::CloseBox && doc != Doc::Sale && doc != Doc::SalesReturn) continue;
                if (way == Way::Bar && doc == Doc::Transfer) continue;
                add(docName, doc, wayName, way);
            }
    }
    // Types the serials into the units of the sale's first line through its serial window.
    void typeSerials(const QStringList& typed) {
        auto* sale = static_cast<SellComputerFrm*>(ui.form);
        ui.press("AllBut");
        SerialEntryWindow* window = OpenSerialWindowOf(sale->workingSerials());
        QVERIFY(window);
        QTableWidget* grid = window->FG;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        for (const QString& serial : typed) {
            for (QChar c : serial) QTest::keyClick(grid, char(c.unicode()));
            QTest::keyClick(grid, Qt::Key_Return);
        }
        QTest::mouseClick(window->CloseBut, Qt::LeftButton);
        QTRY_VERIFY(!OpenSerialWindowOf(sale->workingSerials()));
        QCOMPARE(sale->workingSerials().serialsOfLine(1), typed);
    }
    // What a save of the sale on screen would store: its header ("#" before what a stored sale keeps
    // as well), then each line with its serials.
    static QString describe(const SaleInvoice& in) {
        const SaleHeader& h = in.header;
        QStringList parts{h.customerName, QString::number(h.customerId), QString::number(int(h.payKind)),
                          h.saleDate.toString(Qt::ISODate), u'#' + h.total.toString(), QString::number(h.rebatePercent),
                          QString::number(h.rebate), QString::number(h.tributePercent), QString::number(h.tribute),
                          h.vatAmount.toString(), h.net.toString()};
        for (const SaleLine& l : in.lines)
            parts << QStringLiteral("%1x%2@%3=%4:%5")
                         .arg(l.productId)
                         .arg(l.quantity)
                         .arg(l.price.toString(), l.total.toString(), l.serials.join(u','));
        return parts.join(u'|');
    }
    qint64 documents(Doc doc) {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(headerTable(doc))).toLongLong();
    }

    // Where the register holds a serial: state, place and every document that moved it.
    QString unitOf(const QString& serial) {
        return db()
            .scalar(QStringLiteral("SELECT PicStatus || '|' || COALESCE(BranchID, 0) || '|' || COALESCE(Comp_in_id, 0) || '|' || "
                                   "COALESCE(Sell_id, 0) || '|' || COALESCE(ReSellid, 0) || '|' || COALESCE(ReBuyid, 0) || '|' "
                                   "|| COALESCE(Out_id, 0) FROM Serial_Table WHERE serial = ?"),
                    {serial})
            .toString();
    }

private slots:
    void init() {
        openShop();
        signInWithEveryRight(QStringLiteral("owner"));
        const qint64 group = addGroup(QStringLiteral("Computers"));
        laptop = addItem({QStringLiteral("Laptop"), group, QStringLiteral("7001"), 0, 2000, 2500});
        mouse = addItem({QStringLiteral("Mouse"), group, QStringLiteral("7002"), 10, 20, 30});
        addSupplier(QStringLiteral("Supplier One"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        store = addStore(QStringLiteral("B1"), QStringLiteral("Branch One"));
        vouchers = std::make_unique<ModalCloser<VoucherFrm>>();
        registerPurchaseForms();
        registerSalesForms();
        registerReturnForms();
        registerTransferForms();
    }
    void cleanup() {
        ui.close();
        vouchers.reset();
        platform.reset();
        folder.reset();
    }

    void correctionKeepsTheSerials_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("quantity");  // the corrected line's quantity
        QTest::addColumn<bool>("otherProduct");
        QTest::addColumn<QStringList>("kept");  // the line's serials once reopened
        using L = QStringList;
        const L both{QStringLiteral("L-9"), QStringLiteral("L-10")};
        const std::pair<const char*, Doc> docs[] = {{"purchase", Doc::Purchase}, {"sale", Doc::Sale},
                                                    {"sales return", Doc::SalesReturn},
                                                    {"purchase return", Doc::PurchaseReturn}, {"transfer", Doc::Transfer}};
        for (const auto& [name, doc] : docs) {
            QTest::addRow("%s: price", name) << doc << "3" << false << both;
            QTest::addRow("%s: one unit", name) << doc << "1" << false << L{QStringLiteral("L-9")};
            QTest::addRow("%s: another product", name) << doc << "3" << true << L{};
        }
    }
    void correctionKeepsTheSerials() {
        QFETCH(Doc, doc);
        QFETCH(QString, quantity);
        QFETCH(bool, otherProduct);
        QFETCH(QStringList, kept);
        const qint64 id = saveThreeLaptops(doc);
        const QString l9 = unitOf(QStringLiteral("L-9")), l10 = unitOf(QStringLiteral("L-10"));

        reopen(doc, id);
        QCOMPARE(serials(doc).serialsOfLine(1), (QStringList{QStringLiteral("L-9"), QStringLiteral("L-10")}));
        ui.clickRow(1);
        if (otherProduct) enterLine(doc, QStringLiteral("7002"), QStringLiteral("Mouse"), quantity);
        else ui.type("Amounttxt", quantity);
        ui.type("Pricetxt", QStringLiteral("2100"));
        ui.press("AddBut");
        // The line took the correction (the sale's stock question answered Yes).
        QCOMPARE(ui.cell(1, 3), quantity);
        QCOMPARE(ParseAmount(ui.cell(1, 4)), 2100.0);
        QCOMPARE(serials(doc).serialsOfLine(1), kept);
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts().value(0), kEdited);
        // A kept serial stays with its unit, its state and its place.
        if (kept.contains(QStringLiteral("L-9"))) QCOMPARE(unitOf(QStringLiteral("L-9")), l9);
        if (kept.contains(QStringLiteral("L-10"))) QCOMPARE(unitOf(QStringLiteral("L-10")), l10);

        reopen(doc, id);
        QCOMPARE(ui.cell(1, kProductColumn), otherProduct ? QStringLiteral("Mouse") : QStringLiteral("Laptop"));
        QCOMPARE(serials(doc).serialsOfLine(1), kept);
    }

    // Corrected right after its first save, before any reopening, a document is in the state of one
    // reopened: the correction enables its save and is stored; leaving it unsaved asks first.
    void correctionRightAfterSave_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<bool>("date");  // the date changed, else the line's price
        QTest::addColumn<Leave>("leave");
        const std::pair<const char*, Doc> docs[] = {{"purchase", Doc::Purchase}, {"sale", Doc::Sale},
                                                    {"sales return", Doc::SalesReturn},
                                                    {"purchase return", Doc::PurchaseReturn}, {"transfer", Doc::Transfer}};
        for (const auto& [name, doc] : docs) {
            QTest::addRow("%s: price, saved", name) << doc << false << Leave::Save;
            QTest::addRow("%s: price, exit, saved", name) << doc << false << Leave::ExitSaving;
            QTest::addRow("%s: price, exit, dropped", name) << doc << false << Leave::ExitDropping;
            QTest::addRow("%s: date, saved", name) << doc << true << Leave::Save;
        }
    }
    void correctionRightAfterSave() {
        QFETCH(Doc, doc);
        QFETCH(bool, date);
        QFETCH(Leave, leave);
        const qint64 id = saveThreeLaptops(doc);
        const QString count = QStringLiteral("SELECT count(*) FROM %1").arg(headerTable(doc));
        const qint64 documents = db().scalar(count).toLongLong();
        const double price = ParseAmount(ui.cell(1, 4));
        auto* save = ui.w<QWidget>("SaveBut");
        QVERIFY(!save->isEnabled());

        auto* dateBox = ui.w<QDateEdit>("DTPurchase");
        const QDate stored = dateBox->date();
        if (date) {
            dateBox->setFocus();
            QTest::keyClick(dateBox, Qt::Key_Down);
            QVERIFY(dateBox->date() != stored);
        } else {
            ui.clickRow(1);
            ui.type("Pricetxt", QStringLiteral("2400"));
            ui.press("AddBut");
            QCOMPARE(ParseAmount(ui.cell(1, 4)), 2400.0);
        }
        const QDate changed = dateBox->date();
        QVERIFY(save->isEnabled());
        tp->messages.clear();
        QPointer<QWidget> form = ui.form;
        if (leave == Leave::Save) {
            ui.press("SaveBut");
            QCOMPARE(tp->texts(), QStringList{kEdited});
            QVERIFY(!save->isEnabled());
        } else {
            tp->answers = {leave == Leave::ExitSaving ? MsgAnswer::Yes : MsgAnswer::No};
            ui.press("ownerButton3");
            QStringList shown{kSaveChangesQuestion};
            if (leave == Leave::ExitSaving) shown << kEdited;
            QCOMPARE(tp->texts(), shown);
            QTRY_VERIFY(!form);
        }
        // The correction edits the stored document: none is added.
        QCOMPARE(db().scalar(count).toLongLong(), documents);

        reopen(doc, id);
        QCOMPARE(ParseAmount(ui.cell(1, 4)), leave == Leave::ExitDropping || date ? price : 2400.0);
        QCOMPARE(ui.w<QDateEdit>("DTPurchase")->date(), leave == Leave::ExitDropping ? stored : changed);
        QCOMPARE(serials(doc).serialsOfLine(1), (QStringList{QStringLiteral("L-9"), QStringLiteral("L-10")}));
        // Reopened and left as stored, the exit asks nothing.
        tp->messages.clear();
        form = ui.form;
        ui.press("ownerButton3");
        QVERIFY(tp->messages.isEmpty());
        QTRY_VERIFY(!form);
    }

    // Every way out of a stored document with a correction unsaved asks first: Yes stores it before
    // the document goes, Cancel keeps it on screen unstored (and the bar's button does not go on).
    void correctionAskedOnEveryWayOut_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<Way>("way");
        QTest::addColumn<MsgAnswer>("answer");
        addWayRows([](const char* docName, Doc doc, const char* wayName, Way way) {
            QTest::addRow("%s, %s: Yes", docName, wayName) << doc << way << MsgAnswer::Yes;
            QTest::addRow("%s, %s: Cancel", docName, wayName) << doc << way << MsgAnswer::Cancel;
        });
    }
    void correctionAskedOnEveryWayOut() {
        QFETCH(Doc, doc);
        QFETCH(Way, way);
        QFETCH(MsgAnswer, answer);
        const qint64 id = saveThreeLaptops(doc);
        const double price = ParseAmount(ui.cell(1, 4));
        const qint64 stored = documents(doc);
        ui.clickRow(1);
        ui.type("Pricetxt", QStringLiteral("2400"));
        ui.press("AddBut");
        QPointer<QWidget> form = ui.form;
        tp->messages.clear();
        tp->answers = {answer};
        leave(doc, way, id);
        if (answer == MsgAnswer::Cancel) {
            QCOMPARE(tp->texts(), QStringList{kSaveChangesQuestion});
            QVERIFY(form && form->isVisible());
            QCOMPARE(ParseAmount(ui.cell(1, 4)), 2400.0);
            QVERIFY(ui.enabled("SaveBut"));
            if (way == Way::Bar && doc != Doc::Purchase) QVERIFY(!forms().loaded<CompinFrm>());
        } else {
            QCOMPARE(tp->texts().mid(0, 2), (QStringList{kSaveChangesQuestion, kEdited}));
            if (closes(way)) QTRY_VERIFY(!form);
        }
        QCOMPARE(documents(doc), stored);
        reopen(doc, id);
        QCOMPARE(ParseAmount(ui.cell(1, 4)), answer == MsgAnswer::Yes ? 2400.0 : price);
    }

    // A new document that holds lines is not dropped unasked either: No drops it, Cancel keeps it,
    // Yes stores it first, a Yes the save refuses keeps it on screen; an empty one goes unasked. The
    // sale's new invoice closes unasked, its draft brings it back; New and a finder replace it, asked.
    void newDocumentAskedOnEveryWayOut_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("party");  // chosen, so that a save can store it
        QTest::addColumn<MsgAnswer>("answer");
        addWayRows([](const char* docName, Doc doc, const char* wayName, Way way) {
            QTest::addRow("%s, %s: empty", docName, wayName) << doc << way << false << true << MsgAnswer::Cancel;
            QTest::addRow("%s, %s: No", docName, wayName) << doc << way << true << true << MsgAnswer::No;
            QTest::addRow("%s, %s: Cancel", docName, wayName) << doc << way << true << true << MsgAnswer::Cancel;
            if (way == Way::Exit || way == Way::New || (doc == Doc::Purchase && way == Way::Bar)) {
                QTest::addRow("%s, %s: Yes", docName, wayName) << doc << way << true << true << MsgAnswer::Yes;
                if (doc == Doc::Purchase || doc == Doc::Transfer)
                    QTest::addRow("%s, %s: Yes, refused", docName, wayName) << doc << way << true << false << MsgAnswer::Yes;
            }
        });
    }
    void newDocumentAskedOnEveryWayOut() {
        QFETCH(Doc, doc);
        QFETCH(Way, way);
        QFETCH(bool, lines);
        QFETCH(bool, party);
        QFETCH(MsgAnswer, answer);
        const qint64 other = saveThreeLaptops(doc);
        openNew(doc);
        if (party) chooseParty(doc);
        else if (doc == Doc::Transfer) QTest::mouseClick(ui.w<QRadioButton>("Option2"), Qt::LeftButton);  // no store to
        if (lines) addMouse(doc);
        const qint64 stored = documents(doc);
        QPointer<QWidget> form = ui.form;
        tp->messages.clear();
        tp->answers = {answer};
        leave(doc, way, other);
        const bool kept = doc == Doc::Sale && closes(way);
        const bool asked = lines && !kept;
        const bool saved = asked && answer == MsgAnswer::Yes && party;
        const bool stays = asked && (answer == MsgAnswer::Cancel || (answer == MsgAnswer::Yes && !party));
        if (!asked) {
            QVERIFY(tp->messages.isEmpty());
        } else {
            QCOMPARE(tp->texts().value(0), kSaveNewDocumentQuestion);
            if (saved) QCOMPARE(tp->texts().value(1), kSaved);
            if (answer == MsgAnswer::Yes && !party) QCOMPARE(tp->texts().size(), 2);  // the save's refusal
        }
        QCOMPARE(documents(doc), stored + (saved ? 1 : 0));
        if (stays) {
            QVERIFY(form && form->isVisible());
            QCOMPARE(ui.lineCount(), 1);
            QCOMPARE(ui.cell(1, kProductColumn), QStringLiteral("Mouse"));
            if (way == Way::Bar && doc != Doc::Purchase) QVERIFY(!forms().loaded<CompinFrm>());
        } else if (closes(way)) {
            QTRY_VERIFY(!form);
        } else {
            QVERIFY(form);
            // New shows an empty document with nothing to save; the finder the stored one.
            QCOMPARE(ui.lineCount(), way == Way::New ? 0 : 1);
            if (way == Way::New) QVERIFY(!ui.enabled("SaveBut"));
            else QCOMPARE(ui.cell(1, kProductColumn), QStringLiteral("Laptop"));
        }
        if (kept && lines) {
            openNew(doc);
            QCOMPARE(ui.cell(1, kProductColumn), QStringLiteral("Mouse"));
        }
        // The sale dropped by No is dropped for good: its draft does not bring it back.
        if (doc == Doc::Sale && asked && answer == MsgAnswer::No) {
            openNew(doc);
            QCOMPARE(ui.lineCount(), 0);
            QVERIFY(!ui.enabled("SaveBut"));
        }
    }

    // A new sale left unsaved, however the form goes, comes back whole from its draft, unasked: the
    // customer picked (the first of two of that name), both laptops with their serials in the serial
    // window, the invoice discount, the tax and the paid box; saved then, it is the sale as typed.
    void aNewSaleComesBackWhole_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"exit", "close box", "log-off", "log-off button", "bar", "quitting"}) QTest::newRow(way) << way;
    }
    void aNewSaleComesBackWhole() {
        QFETCH(QString, way);
        saveNew(Doc::Purchase, QStringLiteral("2"), {QStringLiteral("L-1"), QStringLiteral("L-2")});
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('عميل 1', 1, 1, 0)"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Mobile, Active, MD, RSD) VALUES ('عميل 2', '0501', 1, 1, 0)"));
        const qint64 customer = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Mobile, Active, MD, RSD) VALUES ('عميل 2', '0502', 1, 1, 0)"));
        openNew(Doc::Sale);
        auto* sale = static_cast<SellComputerFrm*>(ui.form);
        ui.pick("CustNametxt", ui.w<QComboBox>("CustNametxt")->findData(customer));
        enterLine(Doc::Sale, QStringLiteral("7001"), QStringLiteral("Laptop"), QStringLiteral("2"));
        ui.press("AddBut");
        typeSerials({QStringLiteral("L-1"), QStringLiteral("L-2")});
        ui.type("Rebatetxt", QStringLiteral("100"));
        ui.type("Paytxt", QStringLiteral("1000"));
        const QString typed = describe(sale->invoiceFromForm());
        QVERIFY2(typed.contains(QStringLiteral("L-1,L-2")) && typed.contains(QStringLiteral("|100|")), qPrintable(typed));
        const QString change = ui.text("Text2");

        QPointer<QWidget> form = ui.form;
        tp->messages.clear();
        const qint64 member = session().CurrentStaffId;
        if (way == QLatin1String("log-off button")) {
            QTest::mouseClick(ui.w<QPushButton>("LogOffBut"), Qt::LeftButton);
            // The same member signs in again.
            if (LogFrm* login = forms().loaded<LogFrm>()) forms().unload(login);
            session().CurrentStaffId = member;
        } else if (way == QLatin1String("quitting")) {
            MainFrm& main = forms().form<MainFrm>();
            main.close();
            QCOMPARE(tp->exits, QList<int>{0});
            forms().unload(&main);
            // The program starts again on the same file.
            session().DbConnection = Database::open(databasePath(), folder->key());
        } else {
            const Way ways[] = {Way::Exit, Way::CloseBox, Way::LogOff, Way::LogOff, Way::Bar};
            const QStringList names{"exit", "close box", "log-off", "", "bar"};
            leave(Doc::Sale, ways[names.indexOf(way)], 0);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!form);
        // Nothing asked but the program's own exit question.
        for (const QString& text : tp->texts()) QVERIFY2(text == QStringLiteral("هل تريد الخروج من النظام ؟"), qPrintable(text));
        QCOMPARE(documents(Doc::Sale), qint64(0));

        openNew(Doc::Sale);
        sale = static_cast<SellComputerFrm*>(ui.form);
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("عميل 2"));
        QCOMPARE(sale->customer().shownCustomerId(), customer);
        QCOMPARE(ui.text("Rebatetxt"), QStringLiteral("100"));
        QCOMPARE(ParseAmount(ui.text("Paytxt")), 1000.0);
        QCOMPARE(ui.text("Text2"), change);
        QCOMPARE(describe(sale->invoiceFromForm()), typed);
        // The serial window shows both units with their serials.
        ui.press("AllBut");
        SerialEntryWindow* window = OpenSerialWindowOf(sale->workingSerials());
        QVERIFY(window);
        QCOMPARE(window->FG->rowCount(), 2);
        QCOMPARE(window->FG->item(0, 1)->text(), QStringLiteral("L-1"));
        QCOMPARE(window->FG->item(1, 1)->text(), QStringLiteral("L-2"));
        QTest::mouseClick(window->CloseBut, Qt::LeftButton);
        QTRY_VERIFY(!OpenSerialWindowOf(sale->workingSerials()));

        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts().value(0), kSaved);
        const qint64 id = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        QCOMPARE(db().scalar(QStringLiteral("SELECT CustomerId || '|' || Rebate_Chk || '|' || Rebate FROM Sell_Computer "
                                            "WHERE id = ?"),
                             {id})
                     .toString(),
                 QStringLiteral("%1|0|100.0").arg(customer));
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(serial, ',') FROM (SELECT serial FROM Serial_Table "
                                            "WHERE Sell_id = ? AND PicStatus = 1 ORDER BY serial)"),
                             {id})
                     .toString(),
                 QStringLiteral("L-1,L-2"));
        reopen(Doc::Sale, id);
        QCOMPARE(describe(static_cast<SellComputerFrm*>(ui.form)->invoiceFromForm()).section(u'#', 1), typed.section(u'#', 1));
    }

    // A transfer file read into the form replaces the document on screen: a new one that holds a
    // line is offered its save before the file dialog, Cancel keeps it and reads nothing, No reads
    // the file over it; an untouched form reads it unasked.
    void fileImportAskedBeforeItReplaces_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<MsgAnswer>("answer");
        const std::pair<const char*, Doc> docs[] = {
            {"purchase", Doc::Purchase}, {"sale", Doc::Sale}, {"transfer", Doc::Transfer}};
        for (const auto& [name, doc] : docs) {
            QTest::addRow("%s: untouched", name) << doc << false << MsgAnswer::Cancel;
            QTest::addRow("%s: typed, No", name) << doc << true << MsgAnswer::No;
            QTest::addRow("%s: typed, Cancel", name) << doc << true << MsgAnswer::Cancel;
        }
    }
    void fileImportAskedBeforeItReplaces() {
        QFETCH(Doc, doc);
        QFETCH(bool, typed);
        QFETCH(MsgAnswer, answer);
        saveThreeLaptops(doc);
        const QString file = folder->file(QStringLiteral("Exported.htm"));
        tp->chosenPaths = {file};
        ui.w<QPushButton>("ExprtDataBut")->click();
        QVERIFY2(QFile::exists(file), qPrintable(tp->texts().join(u'|')));
        openNew(doc);
        if (typed) {
            chooseParty(doc);
            addMouse(doc);
        }
        const qint64 stored = documents(doc);
        tp->messages.clear();
        tp->dialogs.clear();
        tp->answers = {answer};
        tp->chosenPaths = {file};
        ui.w<QPushButton>("ImprtDataBut")->click();
        const bool kept = typed && answer == MsgAnswer::Cancel;
        if (typed) QCOMPARE(tp->texts().value(0), kSaveNewDocumentQuestion);
        else QVERIFY2(tp->messages.isEmpty(), qPrintable(tp->texts().join(u'|')));
        QCOMPARE(tp->dialogs.size(), kept ? 0 : 1);
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.cell(1, kProductColumn), kept ? QStringLiteral("Mouse") : QStringLiteral("Laptop"));
        QCOMPARE(documents(doc), stored);
    }

    // A stored document deleted, or emptied of its lines, offers no save: the deletion tells only that
    // it is deleted, and leaving the form after asks nothing.
    void deletedOrEmptiedOffersNoSave_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<bool>("deleted");  // else its one line removed
        const std::pair<const char*, Doc> docs[] = {{"purchase", Doc::Purchase}, {"sale", Doc::Sale},
                                                    {"sales return", Doc::SalesReturn},
                                                    {"purchase return", Doc::PurchaseReturn}, {"transfer", Doc::Transfer}};
        for (const auto& [name, doc] : docs) {
            QTest::addRow("%s: deleted", name) << doc << true;
            QTest::addRow("%s: emptied", name) << doc << false;
        }
    }
    void deletedOrEmptiedOffersNoSave() {
        QFETCH(Doc, doc);
        QFETCH(bool, deleted);
        saveThreeLaptops(doc);
        const qint64 stored = documents(doc);
        ui.clickRow(1);
        ui.type("Pricetxt", QStringLiteral("2400"));
        ui.press("AddBut");
        QVERIFY(ui.enabled("SaveBut"));
        tp->messages.clear();
        if (deleted) {
            tp->answers = {MsgAnswer::Yes};
            ui.press("DeleteBut");
            QCOMPARE(tp->texts().size(), 2);  // the question and the deletion, nothing after
            QCOMPARE(documents(doc), stored - 1);
        } else {
            ui.clickRow(1);
            ui.press("ClearBut");
            auto* dateBox = ui.w<QDateEdit>("DTPurchase");
            dateBox->setFocus();
            QTest::keyClick(dateBox, Qt::Key_Down);
            QVERIFY(tp->messages.isEmpty());
        }
        QCOMPARE(ui.lineCount(), 0);
        QVERIFY(!ui.enabled("SaveBut"));
        tp->messages.clear();
        // The save pressed all the same tells nothing (a store to choose, a line to add).
        ui.press("SaveBut");
        QVERIFY(tp->messages.isEmpty());
        QPointer<QWidget> form = ui.form;
        ui.press("ownerButton3");
        QVERIFY(tp->messages.isEmpty());
        QTRY_VERIFY(!form);
        QCOMPARE(documents(doc), deleted ? stored - 1 : stored);
    }

    // The log-off from a stored sale with a correction unsaved asks first: Cancel keeps the log-off
    // back with the correction on screen, Yes saves it before the form goes.
    void logOffOffersTheSave() {
        saveNew(Doc::Purchase, QStringLiteral("3"), {});
        const qint64 sale = saveNew(Doc::Sale, QStringLiteral("2"), {});
        ui.clickRow(1);
        ui.type("Pricetxt", QStringLiteral("2400"));
        ui.press("AddBut");
        QPointer<QWidget> form = ui.form;
        auto* logOff = ui.w<QPushButton>("LogOffBut");
        tp->messages.clear();
        tp->answers = {MsgAnswer::Cancel};
        QTest::mouseClick(logOff, Qt::LeftButton);
        QCOMPARE(tp->texts(), QStringList{kSaveChangesQuestion});
        QVERIFY(form && form->isVisible());
        QCOMPARE(ParseAmount(ui.cell(1, 4)), 2400.0);
        tp->messages.clear();
        tp->answers = {MsgAnswer::Yes};
        QTest::mouseClick(logOff, Qt::LeftButton);
        QCOMPARE(tp->texts().mid(0, 2), (QStringList{kSaveChangesQuestion, kEdited}));
        QTRY_VERIFY(!form);
        reopen(Doc::Sale, sale);
        QCOMPARE(ParseAmount(ui.cell(1, 4)), 2400.0);
    }

    // A serial typed, pasted or cleared in the serial window right after the purchase's save is a
    // change the save stores.
    void serialsChangedRightAfterSave_data() {
        QTest::addColumn<QStringList>("saved");  // the serials of the first save
        QTest::addColumn<QString>("keys");       // typed into the first unit's cell ("\b" Backspace)
        QTest::addColumn<QString>("clipboard");  // pasted there after them (empty: nothing pasted)
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("typed") << QStringList{} << "P-1" << "" << QStringList{QStringLiteral("P-1")};
        QTest::newRow("pasted") << QStringList{} << "" << "P-1" << QStringList{QStringLiteral("P-1")};
        QTest::newRow("cleared") << QStringList{QStringLiteral("P-1")} << "\b" << "" << QStringList{};
    }
    void serialsChangedRightAfterSave() {
        QFETCH(QStringList, saved);
        QFETCH(QString, keys);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, stored);
        const qint64 id = saveNew(Doc::Purchase, QStringLiteral("2"), saved);
        auto* save = ui.w<QWidget>("SaveBut");
        QVERIFY(!save->isEnabled());
        QGuiApplication::clipboard()->setText(clipboard);
        // The purchase's serial window is modal: it is worked while it waits.
        bool worked = false;
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<SerialEntryWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {},
                              w->FG->visualRect(w->FG->model()->index(0, 1)).center());
            for (QChar c : keys) {
                if (c == u'\b')
                    QTest::keyClick(w->FG, Qt::Key_Backspace);
                else
                    QTest::keyClick(w->FG, char(c.unicode()));
            }
            if (!clipboard.isEmpty()) {
                QWidget* target = w->cellEditor() ? static_cast<QWidget*>(w->cellEditor()) : w->FG;
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            }
            QTest::mouseClick(w->CloseBut, Qt::LeftButton);
            worked = true;
            if (w->isVisible()) w->close();
        });
        ui.press("AllBut");
        QVERIFY(worked);
        QCOMPARE(serials(Doc::Purchase).serialsOfLine(1), stored);
        QVERIFY(save->isEnabled());
        tp->messages.clear();
        ui.press("SaveBut");
        QCOMPARE(tp->texts(), QStringList{kEdited});
        const qint64 numbered = db().scalar(QStringLiteral("SELECT count(*) FROM Serial_Table WHERE serial = 'P-1' AND "
                                                           "Comp_in_id = ?"),
                                            {id})
                                    .toLongLong();
        QCOMPARE(numbered, qint64(stored.size()));
        reopen(Doc::Purchase, id);
        QCOMPARE(serials(Doc::Purchase).serialsOfLine(1), stored);
    }

    // A line of a stored sale is weighed against the hall plus what the stored sale took from it: a
    // sale of 2 laptops with 1 more on the shelf. That credit counts once for the whole sale: a merge or
    // a second line of the product uses what the other lines left of it. A new sale has the shelf alone,
    // weighed against the quantity typed.
    void stockQuestionCountsTheStoredSale_data() {
        QTest::addColumn<SaleState>("state");
        QTest::addColumn<Entry>("way");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("asks");
        QTest::addRow("new sale: the shelf") << SaleState::New << Entry::Replace << "1" << false;
        QTest::addRow("new sale: beyond the shelf") << SaleState::New << Entry::Replace << "2" << true;
        QTest::addRow("new sale: merged, the typed within the shelf") << SaleState::New << Entry::Merge << "1" << false;
        QTest::addRow("new sale: merged beyond the shelf") << SaleState::New << Entry::Merge << "2" << true;
        for (const auto& [name, state] : {std::pair{"just saved", SaleState::JustSaved}, {"reopened", SaleState::Reopened}}) {
            QTest::addRow("%s: price only", name) << state << Entry::Replace << "2" << false;
            QTest::addRow("%s: the shelf's one more", name) << state << Entry::Replace << "3" << false;
            QTest::addRow("%s: beyond shelf and sale", name) << state << Entry::Replace << "4" << true;
            QTest::addRow("%s: merged, the shelf's one", name) << state << Entry::Merge << "1" << false;
            QTest::addRow("%s: merged beyond the shelf", name) << state << Entry::Merge << "2" << true;
            QTest::addRow("%s: a second line, the shelf's one", name) << state << Entry::SecondLine << "1" << false;
            QTest::addRow("%s: a second line beyond the shelf", name) << state << Entry::SecondLine << "2" << true;
        }
    }
    void stockQuestionCountsTheStoredSale() {
        QFETCH(SaleState, state);
        QFETCH(Entry, way);
        QFETCH(QString, quantity);
        QFETCH(bool, asks);
        saveNew(Doc::Purchase, QStringLiteral("3"), {QStringLiteral("L-1"), QStringLiteral("L-2"), QStringLiteral("L-3")});
        const qint64 sale = saveNew(Doc::Sale, QStringLiteral("2"), {QStringLiteral("L-1"), QStringLiteral("L-2")});
        if (state == SaleState::Reopened) reopen(Doc::Sale, sale);
        if (state == SaleState::New) {
            openNew(Doc::Sale);
            if (way == Entry::Merge) {
                enterLine(Doc::Sale, QStringLiteral("7001"), QStringLiteral("Laptop"), QStringLiteral("1"));
                ui.press("AddBut");
            }
        }
        if (way == Entry::SecondLine) {
            enterLine(Doc::Sale, QStringLiteral("7002"), QStringLiteral("Mouse"), QStringLiteral("1"));
            ui.press("AddBut");
            ui.clickRow(2);
        }
        const auto lastLine = [&] {
            const int r = ui.lineCount();
            return QStringList{ui.cell(r, 2), ui.cell(r, 3), ui.cell(r, 4)};
        };
        const QStringList before = lastLine();
        if (way == Entry::Replace && state != SaleState::New) {
            ui.clickRow(1);
            ui.type("Amounttxt", quantity);
        } else {
            enterLine(Doc::Sale, QStringLiteral("7001"), QStringLiteral("Laptop"), quantity);
        }
        ui.type("Pricetxt", QStringLiteral("2400"));
        tp->messages.clear();
        tp->answers = {MsgAnswer::No};
        ui.press("AddBut");
        QCOMPARE(tp->texts(), asks ? QStringList{kAboveStock} : QStringList{});
        // Answered No, the grid stays as it was.
        if (state == SaleState::New && way == Entry::Replace) {
            QCOMPARE(ui.lineCount(), asks ? 0 : 1);
        } else if (asks) {
            QCOMPARE(lastLine(), before);
        } else if (way == Entry::Replace) {
            QCOMPARE(ui.cell(1, 3), quantity);
            QCOMPARE(ParseAmount(ui.cell(1, 4)), 2400.0);
        } else {
            QCOMPARE(ui.cell(1, 3), QString::number((state == SaleState::New ? 1 : 2) + (way == Entry::Merge ? quantity.toInt() : 0)));
            if (way == Entry::SecondLine) QCOMPARE(lastLine().mid(0, 2), (QStringList{QStringLiteral("Laptop"), quantity}));
        }
    }

    // Half a numbered laptop sold naming the unit it comes from: one unit row, the serial saved with it.
    void halfAUnitNamesItsUnit() {
        saveNew(Doc::Purchase, QStringLiteral("2"), {QStringLiteral("A"), QStringLiteral("B")});
        const qint64 sale = saveNew(Doc::Sale, QStringLiteral("0.5"), {QStringLiteral("A")});
        QCOMPARE(tp->texts(), QStringList{kSaved});
        QCOMPARE(db().scalar(QStringLiteral("SELECT Sell_id FROM Serial_Table WHERE serial = 'A'")).toLongLong(), sale);
        reopen(Doc::Sale, sale);
        QCOMPARE(serials(Doc::Sale).countOfLine(1), 1);
        QCOMPARE(serials(Doc::Sale).serialsOfLine(1), QStringList{QStringLiteral("A")});
    }
};

QTEST_MAIN(TestReplacedLineSerials)
#include "test_replaced_line_serials.moc"
