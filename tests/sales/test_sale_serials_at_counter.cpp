// Goods bought without serials typed are sold by the serial the cashier types at the counter: the
// serial window takes it, the save numbers one of the goods' units with it, and a unit sold without a
// serial takes another; the invoice prints the typed serial alone.
#include <QPointer>
#include <QTableWidget>

#include "FreshShop.h"
#include "SellComputerFrmFixture.h"
#include "ShopRows.h"
#include "documents/SerialNoFrm.h"
#include "purchases/PurchaseStore.h"
#include "sales/SalePrintLines.h"

using namespace tirvex;
using namespace tirvex::test;

class TestSaleSerialsAtCounter : public QObject, FreshShop {
    Q_OBJECT
    SalesDriver ui;
    qint64 router = 0;

    QString units() {
        return db()
            .scalar(QStringLiteral("SELECT group_concat(serial || ':' || PicStatus || ':' || (COALESCE(Sell_id, 0) > 0), "
                                   "';') FROM (SELECT * FROM Serial_Table WHERE product_id = ? ORDER BY id)"),
                    {router})
            .toString();
    }

    // Types a serial for the first unit of the open sale in its serial window and closes it with ✓.
    bool typeInSerialWindow(const QString& serial) {
        ui.press("AllBut");
        QPointer<SerialEntryWindow> w = OpenSerialWindowOf(ui.form->workingSerials());
        if (!w) return false;
        QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {},
                          w->FG->visualRect(w->FG->model()->index(0, 1)).center());
        QTest::keyClicks(w->FG, serial);
        w->CloseBut->click();
        return !w || !w->isVisible();
    }

private slots:
    void init() {
        openShop();
        const qint64 staff = signInWithEveryRight(QStringLiteral("cashier"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES ('Omar', 1, 1, 0)"));
        router = addSaleItem({QStringLiteral("Router"), addProductGroup(QStringLiteral("Net")), QStringLiteral("6001"),
                              300, 200, 0});
        // Two routers received without serials, one unit row each, as the purchase form writes them.
        PurchaseInvoice p;
        p.staffId = staff;
        p.header.supplierId = addSupplier(QStringLiteral("مورد"));
        p.header.supplierName = QStringLiteral("مورد");
        p.header.date = QDate(2026, 12, 1);
        p.header.payKind = PayKind::Credit;
        PurchaseLine l;
        l.productId = router;
        l.quantity = 2;
        l.price = Currency::fromDouble(200);
        l.total = Currency::fromDouble(400);
        l.units = QStringList{QString(), QString()};
        p.lines.push_back(l);
        p.header.total = l.total;
        QVERIFY(PurchaseStore(db()).save(p, {}).stored());
        ui.open();
    }
    void cleanup() {
        ui.close();
        platform.reset();
        folder.reset();
    }

    void serialTypedAtTheCounterNumbersAUnit() {
        QCOMPARE(units(), QStringLiteral(":0:0;:0:0"));
        ui.typeInList("CustNametxt", QStringLiteral("Omar"));
        ui.scan(QStringLiteral("6001"));
        ui.type("Amounttxt", QStringLiteral("2"));
        ui.press("AddBut");
        QVERIFY(typeInSerialWindow(QStringLiteral("RT-100")));
        QCOMPARE(ui.form->workingSerials().serialsOfLine(1), QStringList{QStringLiteral("RT-100")});
        ui.press("SaveBut");
        QCOMPARE(tp->texts().first(), QStringLiteral("تم حفظ البيانات"));
        QCOMPARE(units(), QStringLiteral("RT-100:1:1;:1:1"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {router}).toDouble(), 0.0);
        const qint64 sale = db().scalar(QStringLiteral("SELECT max(id) FROM Sell_Computer")).toLongLong();
        QCOMPARE(ReadSaleLines(sale, true).at(0).serials, QStringLiteral("RT-100"));
    }
};

QTEST_MAIN(TestSaleSerialsAtCounter)
#include "test_sale_serials_at_counter.moc"
