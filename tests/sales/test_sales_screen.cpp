// The sales screen where a cashier meets its edges: a scan that matches nothing, the focus after
// the thermal receipt, a customer no longer listed, the print panel and its key hints, the date
// box and the main window's status bar around the form.
#include <QDateEdit>
#include <QScreen>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "FreshShop.h"
#include "SellComputerFrmFixture.h"
#include "core/Rights.h"
#include "controls/ScanMiss.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainFrm.h"
#include "parties/CustomerStore.h"
#include "sales/SalesForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {
const QString kNone = QStringLiteral("-- اختر --");
const QString kChooseCustomer = QStringLiteral("من فضلك قم باختيار العميل");
const QString kEdited = QStringLiteral("تم تعديل البيانات");
qint64 storedCustomer(qint64 sellId) {
    return db().scalar(QStringLiteral("SELECT CustomerId FROM Sell_Computer WHERE id = ?"), {sellId}).toLongLong();
}
}  // namespace

class TestSalesScreen : public QObject, FreshShop {
    Q_OBJECT
    SalesDriver ui;
    qint64 omar = 0;

    void key(Qt::Key k, const char* at = "BarCodetxt") {
        QWidget* w = ui.w<QWidget>(at);
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->lineEdit()) w = list->lineEdit();
        w->setFocus();
        QTest::keyClick(w, k);
    }
    void reopen() {
        ui.close();
        ui.open();
    }
    qint64 saveOneLine(const QString& customer = QStringLiteral("Omar")) {
        ui.typeInList("CustNametxt", customer);
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        key(Qt::Key_F8);
        // The receipt voucher opened by the save has closed: the form is the cashier's window again.
        ui.form->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(ui.form)); }();
        return db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
    }
    QLabel* keyHint(const QString& caption) const {
        for (QLabel* l : ui.form->findChildren<QLabel*>())
            if (l->text() == caption && l->objectName().startsWith(u"Label4_")) return l;
        return nullptr;
    }

private slots:
    void init() {
        openShop();
        signInWithEveryRight(QStringLiteral("cashier"));
        setVatRate(15);
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        omar = db().lastInsertId();
        const qint64 laptops = addProductGroup(QStringLiteral("Laptops"));
        addSaleItem({QStringLiteral("Laptop"), laptops, QStringLiteral("5001"), 115, 90, 10});
        addSaleItem({QStringLiteral("Laptop Pro"), laptops, QStringLiteral("50012"), 230, 180, 2});
        addSaleItem({QStringLiteral("Cable"), laptops, QStringLiteral("7001"), 100, 40, 50});
        ui.open();
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    // On a 1366 x 768 desk every control of the customer's rows takes the click aimed at it: the
    // phone box, its keypad, the quick add and the look-up buttons are no longer under the header.
    void customerControlsTakeTheirClicks_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"CustBarCodetxt", "ownerButton22", "ownerButton29", "ownerButton25", "CustNametxt",
                                 "ownerButton5", "Creditlbl", "Label35", "Label36"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void customerControlsTakeTheirClicks() {
        QFETCH(QString, control);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        auto* w = ui.w<QWidget>(qPrintable(control));
        const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(onScreen));
        QWidget* hit = QApplication::widgetAt(onScreen.center());
        QVERIFY2(hit && (hit == w || w->isAncestorOf(hit)),
                 qPrintable(control + QStringLiteral(" lies under ") + (hit ? hit->objectName() : QStringLiteral("nothing"))));
        if (auto* label = qobject_cast<QLabel*>(w)) QVERIFY(label->width() >= label->sizeHint().width());
    }

    // The keypad opens on the screen beside the phone box, leaves the box in sight, and types into it.
    void keypadOpensBesideThePhoneBox() {
        auto* phone = ui.w<QLineEdit>("CustBarCodetxt");
        auto* keypad = ui.w<QWidget>("Frame7");
        auto* opener = ui.w<QWidget>("ownerButton22");
        QTest::mouseClick(opener, Qt::LeftButton);
        QVERIFY(keypad->isVisible());
        const QRect pad(keypad->mapToGlobal(QPoint(0, 0)), keypad->size());
        const QRect box(phone->mapToGlobal(QPoint(0, 0)), phone->size());
        QVERIFY2(QGuiApplication::primaryScreen()->geometry().contains(pad), qPrintable(QStringLiteral("keypad at %1,%2").arg(pad.x()).arg(pad.y())));
        QVERIFY2(!pad.intersects(box), "the keypad covers the phone box");
        QVERIFY(pad.top() - box.bottom() < 20 && pad.right() >= box.left() && pad.left() <= box.right());
        for (const char* key : {"cmdZero", "cmdFive", "cmdFive"}) {
            auto* b = ui.w<QWidget>(key);
            QCOMPARE(QApplication::widgetAt(b->mapToGlobal(b->rect().center())), b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(phone->text(), QStringLiteral("055"));
        QTest::mouseClick(opener, Qt::LeftButton);
        QVERIFY(!keypad->isVisible());
    }

    // A grid column holds the largest amount a box takes, with a product name as long as a real
    // shop's beside it: every shown column lies whole in the grid, none scrolled out of sight.
    void gridShowsTheLargestAmountsWhole() {
        const qint64 group = addProductGroup(QStringLiteral("أجهزة الحاسب المحمولة والمكتبية وملحقاتها الأصلية"));
        addSaleItem({QStringLiteral("حاسب محمول لينوفو ثينك باد إكس ون كاربون الجيل الحادي عشر بمعالج إنتل كور آي سبعة"),
                     group, QStringLiteral("9001"), 100, 50, 5});
        addSaleItem({QStringLiteral("خادم ديل باور إيدج بمعالجين وذاكرة مئتين وستة وخمسين جيجا"), group, QStringLiteral("9002"), 100, 50, 5});
        reopen();
        ui.addLine(QStringLiteral("9001"), QStringLiteral("1"), QStringLiteral("9999999.99"));
        QCOMPARE(ui.lineCount(), 1);
        QCOMPARE(ui.cell(1, SalesCol::Total), QStringLiteral("9,999,999.99"));
        QTableView* grid = ui.grid();
        QApplication::processEvents();
        const int viewport = grid->viewport()->width();
        for (int c = 0; c < SalesCol::Count; ++c) {
            if (grid->isColumnHidden(c)) continue;
            const int x = grid->columnViewportPosition(c);
            const QString where = QStringLiteral("column %1 at %2..%3 of %4").arg(c).arg(x).arg(x + grid->columnWidth(c)).arg(viewport);
            QVERIFY2(x >= 0 && x + grid->columnWidth(c) <= viewport, qPrintable(where));
        }
        for (int c : {int(SalesCol::Price), int(SalesCol::Total), int(SalesCol::Discount), int(SalesCol::AddTax)})
            QVERIFY2(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")),
                     qPrintable(QString::number(c)));
        // A larger amount widens its column rather than cut it.
        ui.addLine(QStringLiteral("9002"), QStringLiteral("1"), QStringLiteral("123456789012.50"));
        QCOMPARE(ui.cell(2, SalesCol::Total), QStringLiteral("123,456,789,012.50"));
        QVERIFY(grid->columnWidth(SalesCol::Total) > grid->fontMetrics().horizontalAdvance(ui.cell(2, SalesCol::Total)));
    }

    // The scanner ends every code with Enter. What is then still in the box matched no barcode:
    // it beeps, is named in the status line and is emptied, so the next scan stands alone.
    void scanOfNoProduct_data() {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<bool>("scannerMode");
        QTest::addColumn<QString>("left");  // what matched nothing; empty: nothing to signal
        QTest::addColumn<QString>("picked");
        QTest::newRow("unknown code") << "42" << true << "42" << kNone;
        QTest::newRow("unknown code, scanner mode off") << "42" << false << "42" << kNone;
        QTest::newRow("known code") << "5001" << true << "" << "Laptop";
        QTest::newRow("a code that begins with another's") << "50012" << true << "" << "Laptop Pro";
        QTest::newRow("unknown code that begins with a product's") << "50019" << true << "50019" << kNone;
        QTest::newRow("Enter alone") << "" << true << "" << kNone;
    }
    void scanOfNoProduct() {
        QFETCH(QString, scanned);
        QFETCH(bool, scannerMode);
        QFETCH(QString, left);
        QFETCH(QString, picked);
        if (!scannerMode) ui.press("ownerButton4");
        tp->clear();
        auto* box = ui.w<QLineEdit>("BarCodetxt");
        auto* status = ui.w<QLabel>("scanStatus");
        ui.scan(scanned);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(tp->beeps, left.isEmpty() ? 0 : 1);
        QCOMPARE(status->text(), left.isEmpty() ? QString() : ScanMiss::notFoundText(left));
        if (!left.isEmpty()) {
            QVERIFY(status->text().contains(QStringLiteral("غير موجود")));
            QVERIFY(status->isVisible());
        }
        QCOMPARE(box->text(), QString());
        QVERIFY(ui.focused("BarCodetxt"));
        QCOMPARE(ui.text("Producttxt"), picked);
        QVERIFY(tp->messages.isEmpty());  // the till is not stopped by a box to close

        // The next scan stands alone and takes the old message away.
        ui.scan(QStringLiteral("7001"));
        QCOMPARE(ui.text("Producttxt"), QStringLiteral("Cable"));
        QCOMPARE(status->text(), QString());
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(tp->beeps, left.isEmpty() ? 0 : 1);
    }

    // The thermal receipt ends in the scanner box when the scanner mode is on.
    void thermalReceiptReturnsToTheScanner_data() {
        QTest::addColumn<bool>("scannerMode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved invoice") << true << true;
        QTest::newRow("nothing saved yet") << true << false;
        QTest::newRow("scanner mode off") << false << true;
    }
    void thermalReceiptReturnsToTheScanner() {
        QFETCH(bool, scannerMode);
        QFETCH(bool, saved);
        if (saved) saveOneLine();
        if (!scannerMode) ui.press("ownerButton4");
        ui.w<QWidget>("ExportFrm")->show();
        ui.w<QLineEdit>("BarCodetxt")->setText(QStringLiteral("42"));  // a half scan
        ui.w<QLineEdit>("Amounttxt")->setFocus();
        tp->clear();
        ui.press("ownerButton9");
        QCOMPARE(tp->previews, saved ? 1 : 0);
        QVERIFY(ui.w<QWidget>("ExportFrm")->isHidden());
        if (scannerMode) {
            QCOMPARE(ui.text("BarCodetxt"), QString());
            QVERIFY(ui.focused("BarCodetxt"));
        } else {
            QCOMPARE(ui.text("BarCodetxt"), QStringLiteral("42"));
            QVERIFY(!ui.focused("BarCodetxt"));
        }
    }

    // An invoice keeps its stored customer when it is opened, also one no longer listed.
    void openingAnInvoiceOfAnInactiveCustomer() {
        const qint64 id = saveOneLine();
        QCOMPARE(storedCustomer(id), omar);
        // Made inactive in the customer window, through its store.
        CustomerRecord inactive = *CustomerStore(db()).read(omar);
        inactive.Active = false;
        CustomerStore(db()).update(omar, inactive);
        ui.press("NewBut");
        session().CurrentSellId = id;
        session().DocEditMode = -1;
        ui.form->Form_Load();
        QCOMPARE(ui.text("CustNametxt"), QStringLiteral("Omar"));
        QVERIFY(!ui.items("CustNametxt").contains(QStringLiteral("Omar")));
        QCOMPARE(ui.form->customerId(), omar);
        // The edit is stored, to the same customer.
        ui.type("Amounttxt", QStringLiteral("2"));
        ui.scan(QStringLiteral("7001"));
        ui.press("AddBut");
        tp->clear();
        key(Qt::Key_F8);
        QVERIFY2(!tp->texts().contains(kChooseCustomer), qPrintable(tp->texts().join(u'|')));
        QVERIFY(tp->texts().contains(kEdited));
        QCOMPARE(storedCustomer(id), omar);
    }

    // F2 takes the cash customer: its name and its id together, listed or not.
    void f2TakesTheCashCustomerWholly_data() {
        QTest::addColumn<bool>("active");
        QTest::newRow("listed") << true;
        QTest::newRow("inactive") << false;
    }
    void f2TakesTheCashCustomerWholly() {
        QFETCH(bool, active);
        db().exec(QStringLiteral("UPDATE Customers SET Active = ? WHERE id = 2"), {active ? 1 : 0});
        const QString cash = db().scalar(QStringLiteral("SELECT Name FROM Customers WHERE id = 2")).toString();
        reopen();
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        QCOMPARE(ui.form->customerId(), omar);
        key(Qt::Key_F2);
        QCOMPARE(ui.text("CustNametxt"), cash);
        QCOMPARE(ui.form->customerId(), qint64(2));
        QCOMPARE(session().SelectedPartyId, qint64(2));
        ui.scan(QStringLiteral("5001"));
        ui.press("AddBut");
        key(Qt::Key_F8);
        const qint64 id = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        QCOMPARE(storedCustomer(id), qint64(2));
    }

    // The balance check box stands in the print panel and goes with it; the key hints are one row.
    void printPanelAndKeyHints() {
        auto* panel = ui.w<QWidget>("ExportFrm");
        auto* balance = ui.w<QCheckBox>("TotalChk");
        QVERIFY(panel->isAncestorOf(balance));
        QVERIFY(balance->palette().color(QPalette::WindowText) != QColor(Qt::red));
        QVERIFY(!balance->isVisible());
        saveOneLine();
        key(Qt::Key_F9);
        QVERIFY(balance->isVisible());
        ui.press("ownerButton9");
        QVERIFY(!panel->isVisible());
        QVERIFY(!balance->isVisible());
        QVERIFY(balance->isHidden());
        key(Qt::Key_F9);
        QVERIFY(balance->isVisible());

        int row = -1;
        for (const char* caption : {"F4", "F6", "F7", "F8", "F9", "F1", "F2", "F3", "F5", "F12"}) {
            QLabel* hint = keyHint(QLatin1String(caption));
            QVERIFY2(hint, caption);
            const bool shown = QByteArray(caption) != "F1" && QByteArray(caption) != "F2" &&
                               QByteArray(caption) != "F3" && QByteArray(caption) != "F5" &&
                               QByteArray(caption) != "F12";
            QCOMPARE(hint->isVisible(), shown);
            const int y = hint->parentWidget()->mapTo(ui.form, QPoint(0, 0)).y() + hint->y();
            if (row < 0) row = y;
            QCOMPARE(y, row);
        }
    }

    // The date boxes read as their format says, left to right on the right-to-left form.
    void dateBoxesShowTheirFormat_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("sale date") << "DTPurchase";
        QTest::newRow("due date") << "DTCheck";
    }
    void dateBoxesShowTheirFormat() {
        QFETCH(QString, box);
        tp->clock = QDateTime(QDate(2026, 12, 15), QTime(10, 30));
        reopen();
        auto* date = ui.w<QDateEdit>(qPrintable(box));
        QCOMPARE(date->displayFormat(), QStringLiteral("yyyy/MM/dd"));
        QCOMPARE(date->text(), QStringLiteral("2026/12/15"));
    }

    // The main window hides its status bar while the sales form opens; it shows again when the
    // form closes.
    void statusBarComesBackWhenTheFormCloses_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("exit button") << false;
        QTest::newRow("window's close box") << true;
    }
    void statusBarComesBackWhenTheFormCloses() {
        QFETCH(bool, closeBox);
        ui.close();
        registerSalesForms();
        MainFrm& main = forms().form<MainFrm>();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.runEntry(QStringLiteral("M11"));
        auto* sales = forms().loaded<SellComputerFrm>();
        QVERIFY(sales);
        QVERIFY(!main.StatusBar1->isVisible());
        if (closeBox)
            qobject_cast<QMdiSubWindow*>(sales->parentWidget())->close();
        else
            QTest::mouseClick(sales->ownerButton3, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!forms().loaded<SellComputerFrm>());
        QVERIFY(main.StatusBar1->isVisible());
    }
};

QTEST_MAIN(TestSalesScreen)
#include "test_sales_screen.moc"
