// The scanner box of every picking form reads its code as the sales form does: the whole code at the
// scanner's Enter. A code that matches nothing beeps, is named beside the box and is emptied, so the
// next scan stands alone; a code that begins with another product's code picks its own product.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "FormControls.h"
#include "FreshShop.h"
#include "catalogue/EntryList.h"
#include "controls/ScanMiss.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseForms.h"
#include "quotations/QuFrm.h"
#include "quotations/QuotationForms.h"
#include "returns/ReturnFrm.h"
#include "sales/SalesForms.h"
#include "sales/SellComputerFrm.h"
#include "transfers/OutStoreFrm.h"
#include "transfers/TransferForms.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

using Opener = std::function<QWidget*()>;

template <class Form>
Opener opener() {
    return [] {
        forms().show<Form>(ShowMode::Window);
        return static_cast<QWidget*>(forms().loaded<Form>());
    };
}

// The transfer lists the products of its source: the sales hall.
QWidget* openTransferFromTheHall() {
    QWidget* form = opener<OutStoreFrm>()();
    if (form) QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option2")), Qt::LeftButton);
    return form;
}

}  // namespace

Q_DECLARE_METATYPE(Opener)

class TestPickingScanner : public QObject, FreshShop {
    Q_OBJECT
    QWidget* form = nullptr;

    template <class T>
    T* w(const char* name) const {
        T* found = form->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    void scan(const QString& code) {
        auto* box = w<QLineEdit>("BarCodetxt");
        box->setFocus();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The product the list has chosen, by name; the placeholder when none is.
    QString picked() const {
        auto* list = w<EntryList>("Producttxt");
        return list->selectedEntry() > 0 ? list->currentText() : QStringLiteral("-- اختر --");
    }

private slots:
    void init() {
        openShop();
        signInWithEveryRight(QStringLiteral("cashier"));
        db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES ('Laptops')"));
        const qint64 group = db().lastInsertId();
        for (const auto& [name, code] : {std::pair{"Laptop", "123"}, std::pair{"Laptop Pro", "1234"}})
            db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, BarCode, Available, Buying_Value, "
                                     "Selling_Value, ReAmount, ExpChk, schk) VALUES (?, ?, ?, 5, 80, 100, 0, 0, 0)"),
                      {QString::fromLatin1(name), group, QString::fromLatin1(code)});
        registerSalesForms();
        registerPurchaseForms();
        registerQuotationForms();
        registerTransferForms();
    }
    void cleanup() {
        unloadAllForms();
        form = nullptr;
        platform.reset();
        folder.reset();
    }

    void aMissThenAHit_data() {
        QTest::addColumn<Opener>("open");
        QTest::newRow("sale") << opener<SellComputerFrm>();
        QTest::newRow("quotation") << opener<QuFrm>();
        QTest::newRow("purchase") << opener<CompinFrm>();
        QTest::newRow("sales return") << opener<ReSalesFrm>();
        QTest::newRow("purchase return") << opener<RePurchaseFrm>();
        QTest::newRow("transfer") << Opener(openTransferFromTheHall);
    }
    void aMissThenAHit() {
        QFETCH(Opener, open);
        form = open();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        const QString none = picked();
        auto* box = w<QLineEdit>("BarCodetxt");
        auto* status = w<QLabel>("scanStatus");
        QVERIFY(status->isVisible());
        tp->clear();

        // A code no product has: signalled and emptied, nothing picked.
        scan(QStringLiteral("9999"));
        QCOMPARE(tp->beeps, 1);
        QCOMPARE(status->text(), ScanMiss::notFoundText(QStringLiteral("9999")));
        QVERIFY(status->text().contains(QChar(0x2068) + QStringLiteral("9999") + QChar(0x2069)));
        QCOMPARE(box->text(), QString());
        QVERIFY(box->hasFocus());
        QCOMPARE(picked(), none);

        // The next scan stands alone, and its first character takes the word away.
        scan(QStringLiteral("123"));
        QCOMPARE(picked(), QStringLiteral("Laptop"));
        QCOMPARE(status->text(), QString());
        QCOMPARE(box->text(), QString());

        // A code that begins with another's is read whole: nothing midway, its own product at Enter.
        QTest::keyClicks(box, QStringLiteral("1234"));
        QCOMPARE(picked(), QStringLiteral("Laptop"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(picked(), QStringLiteral("Laptop Pro"));
        QCOMPARE(box->text(), QString());

        // An unknown code that begins with a product's code picks nothing.
        scan(QStringLiteral("12399"));
        QCOMPARE(tp->beeps, 2);
        QCOMPARE(status->text(), ScanMiss::notFoundText(QStringLiteral("12399")));
        QCOMPARE(picked(), QStringLiteral("Laptop Pro"));
        QVERIFY(tp->messages.isEmpty());  // the till is not stopped by a box to close
    }
};

QTEST_MAIN(TestPickingScanner)
#include "test_picking_scanner.moc"
