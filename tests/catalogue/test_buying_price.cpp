// The buying-price window opened with a purchase's lines: the invoice's price beside the average
// over every saved purchase, and both buttons that write one of them into the products.
#include "SideFormsFixture.h"
#include "catalogue/UpdateBPriceFrm.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

void purchaseLine(qint64 invoice, qint64 product, double amount, double price, double total) {
    db().exec(QStringLiteral("INSERT INTO Comp_in_data (Comp_in_id, Component_id, Amount, Price, Cost, TotalSum) "
                             "VALUES (?, ?, ?, ?, 0, ?)"),
              {invoice, product, amount, price, total});
}

double buying(qint64 product) {
    return db().scalar(QStringLiteral("SELECT Buying_Value FROM Products WHERE id = ?"), {product}).toDouble();
}

}  // namespace

class TestBuyingPrice : public QObject {
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScopedTestPlatform> platform;
    FormDriver ui;
    qint64 mouse = 0, cable = 0, fresh = 0;

    TestPlatform& shown() { return **platform; }

    // Opens the window as the purchase form does and works it while it is modal.
    void openWith(const std::vector<BuyingPriceLine>& lines, const std::function<void(UpdateBPriceFrm*)>& work) {
        bool ran = false;
        whenShown<UpdateBPriceFrm>([&](UpdateBPriceFrm* f) {
            ui.form = f;
            work(f);
            ran = true;
            QTest::mouseClick(f->ownerButton2, Qt::LeftButton);
        });
        UpdateBPriceFrm::showFor(lines);
        QVERIFY(ran);
        QVERIFY(!forms().loaded<UpdateBPriceFrm>());
    }

private slots:
    void init() {
        folder = std::make_unique<TestFolder>();
        platform = std::make_unique<ScopedTestPlatform>();
        const qint64 group = addGroup(QStringLiteral("Mice"));
        mouse = addItem({QStringLiteral("ماوس"), group, 0, 7.0, 10.0, 20.0});
        cable = addItem({QStringLiteral("Cable"), group, 0, 1.0, 1.0, 3.0});
        fresh = addItem({QStringLiteral("Pad"), group, 0, 0.0, 2.0, 4.0});
        purchaseLine(1, mouse, 4, 13, 52);   // an earlier purchase
        purchaseLine(2, mouse, 3, 14, 42);   // this invoice, saved
        purchaseLine(2, cable, 10, 1000, 10250);  // with its share of the expenses
    }
    void cleanup() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }

    void gridAndBothButtons() {
        const std::vector<BuyingPriceLine> lines{{mouse, QStringLiteral("ماوس"), "14"},
                                              {cable, "Cable", "1,000.00"},
                                              {fresh, "Pad", "2.5"},
                                              {mouse, QStringLiteral("ماوس"), "15"}};
        openWith(lines, [&](UpdateBPriceFrm* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("تعديل سعر الشراء ببيانات الصنف"));
            QVERIFY(f->windowModality() == Qt::ApplicationModal);
            QCOMPARE(ui.column(0), (QStringList{"1", "2", "3", "4"}));
            QCOMPARE(ui.column(2), (QStringList{QStringLiteral("ماوس"), "Cable", "Pad", QStringLiteral("ماوس")}));
            QCOMPARE(ui.column(3), (QStringList{"14", "1,000.00", "2.5", "15"}));
            // 94 over 7 pieces; expenses raise the average; no saved line keeps the invoice's price.
            QCOMPARE(ui.column(4), (QStringList{"13.43", "1,025.00", "2.5", "13.43"}));
            QVERIFY(ui.grid()->isColumnHidden(1));
            QCOMPARE(ui.grid()->item(1, 2)->background().color(), QColor(255, 238, 192));

            QTest::mouseClick(f->ownerButton1, Qt::LeftButton);
            QCOMPARE(shown().last().text, QStringLiteral("تم تعديل سعر الشراء"));
            QCOMPARE(shown().last().title, QStringLiteral("Vudodod Ezo"));
            QCOMPARE(buying(mouse), 13.43);
            QCOMPARE(buying(cable), 1025.0);
            QCOMPARE(buying(fresh), 2.5);

            // The window stays open; the later line of a product wins.
            QTest::mouseClick(f->ownerButton10, Qt::LeftButton);
            QCOMPARE(buying(mouse), 15.0);
            QCOMPARE(buying(cable), 1000.0);
            QCOMPARE(shown().messages.size(), 2);
        });
    }

    void exitWritesNothing() {
        openWith({{mouse, QStringLiteral("ماوس"), "14"}}, [](UpdateBPriceFrm*) {});
        QCOMPARE(buying(mouse), 10.0);
        QVERIFY(shown().messages.isEmpty());
    }
};

QTEST_MAIN(TestBuyingPrice)
#include "test_buying_price.moc"
