// Every document kind's save meets a party or a product deleted after the form picked it: the save
// is refused naming it, and nothing of the document, its stock or its number is written.
#include <QTest>
#include <functional>

#include "FreshShop.h"
#include "catalogue/ProductStore.h"
#include "core/Currency.h"
#include "core/Database.h"
#include "documents/DocumentSnapshot.h"
#include "documents/DocumentStore.h"
#include "documents/PickedRows.h"
#include "parties/CustomerStore.h"
#include "parties/SupplierStore.h"
#include "purchases/PurchaseStore.h"
#include "quotations/QuotationStore.h"
#include "repairs/RepairStore.h"
#include "returns/ReturnKind.h"
#include "returns/ReturnStore.h"
#include "sales/SaleStore.h"
#include "transfers/TransferStore.h"

using namespace tirvex;
using namespace tirvex::test;

namespace {

qint64 number(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}

// A name a right-to-left message would turn around without its isolates.
const QString kCustomerName = QStringLiteral("Omar (VIP) 2");
const QString kSupplierName = QStringLiteral("شركة الأمل");
const QString kProductName = QStringLiteral("SSD 1TB");

struct Shop {
    qint64 staff = 0, customer = 0, supplier = 0, product = 0, store = 0;
};

// What a save left: the message the person saw (or the refusal the store gave), and whether it stored.
struct Outcome {
    QString message;
    bool stored = false;
};

Outcome saveSale(const Shop& s) {
    SaleInvoice inv;
    inv.header.customerName = kCustomerName;
    inv.header.customerId = s.customer;
    inv.header.saleDate = QDate(2026, 12, 15);
    inv.header.dueDate = QDate(2026, 12, 15);
    inv.header.total = inv.header.net = Currency::fromDouble(100);
    SaleLine l;
    l.productId = s.product;
    l.product = kProductName;
    l.quantity = 1;
    l.price = l.total = Currency::fromDouble(100);
    l.serialKey = 1;
    inv.lines = {l};
    inv.staffId = s.staff;
    const SaleSaveResult r = SaleStore(db()).save(inv, DocumentSnapshot());
    return {QString(), r.stored()};
}

Outcome savePurchase(const Shop& s) {
    PurchaseInvoice inv;
    inv.header.supplierId = s.supplier;
    inv.header.supplierName = kSupplierName;
    inv.header.date = inv.header.payedDate = QDate(2026, 12, 15);
    inv.header.total = Currency::fromDouble(100);
    PurchaseLine l;
    l.productId = s.product;
    l.product = kProductName;
    l.quantity = 1;
    l.price = l.total = Currency::fromDouble(100);
    inv.lines = {l};
    inv.staffId = s.staff;
    return {QString(), PurchaseStore(db()).save(inv, DocumentSnapshot()).stored()};
}

Outcome saveReturn(const Shop& s, bool sales) {
    ReturnDocument d;
    d.header.partyId = sales ? s.customer : s.supplier;
    d.header.partyName = sales ? kCustomerName : kSupplierName;
    d.header.date = d.header.payedDate = d.header.chequeDue = QDate(2026, 12, 15);
    d.header.total = Currency::fromDouble(100);
    ReturnLine l;
    l.productId = s.product;
    l.product = kProductName;
    l.quantity = 1;
    l.price = l.total = Currency::fromDouble(100);
    d.lines = {l};
    d.staffId = s.staff;
    const ReturnVariant& v = sales ? SalesReturnVariant() : PurchaseReturnVariant();
    return {QString(), ReturnStore(db(), v).save(d, DocumentSnapshot()).stored()};
}

Outcome saveTransfer(const Shop& s) {
    TransferDocument t;
    t.header.opt = 2;  // from the sales hall to the store
    t.header.toBranchId = s.store;
    t.header.date = t.header.payedDate = t.header.chequeDue = QDate(2026, 12, 15);
    t.header.total = Currency::fromDouble(100);
    TransferLine l;
    l.productId = s.product;
    l.product = kProductName;
    l.quantity = 1;
    l.price = l.total = Currency::fromDouble(100);
    t.lines = {l};
    t.staffId = s.staff;
    return {QString(), TransferStore(db()).save(t).stored()};
}

// The two stores whose forms show the refusal themselves: the refusal is what the form shows.
Outcome saveQuotation(const Shop& s) {
    Quotation q;
    q.header.date = QDate(2026, 12, 15);
    q.header.customerId = s.customer;
    q.header.customerName = kCustomerName;
    q.header.amount = q.header.net = 100;
    QuotationLine l;
    l.productId = s.product;
    l.product = kProductName;
    l.quantity = 1;
    l.price = l.total = 100;
    q.lines = {l};
    try {
        QuotationStore(db()).insert(q, s.staff);
        return {QString(), true};
    } catch (const DocumentRefusal& e) {
        return {e.message(), false};
    }
}

Outcome saveRepairCard(const Shop& s) {
    RepairCard c;
    c.InvNo = RepairStore(db()).nextCardNumber();
    c.CustomerId = s.customer;
    c.customerName = kCustomerName;
    c.ReceiveDate = c.DelevaryDate = QDate(2026, 12, 15);
    c.Des = QStringLiteral("Laptop");
    c.Problem = QStringLiteral("No power");
    c.Amount = Currency::fromDouble(100);
    c.EmployeeId = s.staff;
    try {
        RepairStore(db()).insert(c);
        return {QString(), true};
    } catch (const DocumentRefusal& e) {
        return {e.message(), false};
    }
}

// Each kind's header and line tables, and its number register.
struct Kind {
    std::function<Outcome(const Shop&)> save;
    QStringList tables;
    bool showsItself;  // the store shows its own message through the platform
};

Kind kindNamed(const QString& name) {
    if (name == u"sale")
        return {saveSale, {"Sell_Computer", "Components", "InvNo", "Serial_Table"}, true};
    if (name == u"purchase")
        return {savePurchase, {"Comp_in", "Comp_in_data", "PInvNo", "Serial_Table"}, true};
    if (name == u"sales return")
        return {[](const Shop& s) { return saveReturn(s, true); }, {"ReSComp_in", "ReSComp_in_data", "RSInvNo"}, true};
    if (name == u"purchase return")
        return {[](const Shop& s) { return saveReturn(s, false); }, {"ReComp_in", "ReComp_in_data", "RPInvNo"}, true};
    if (name == u"transfer")
        return {saveTransfer, {"OutComp_in", "OutComp_in_data", "OutInvNo", "SProducts"}, true};
    if (name == u"quotation") return {saveQuotation, {"QSell_Computer", "QComponents", "QInvNo"}, false};
    return {saveRepairCard, {"Maint"}, false};
}

}  // namespace

class TestPickedRows : public QObject {
    Q_OBJECT
    FreshShop shop;
    Shop s;

private slots:
    void init() {
        shop.openShop();
        s.staff = shop.signInWithEveryRight(QStringLiteral("clerk"));
        db().exec(QStringLiteral("DELETE FROM Setup"));
        db().exec(QStringLiteral("INSERT INTO Setup (id, Company, Tax_add) VALUES (1, 'Shop', 0)"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"), {kCustomerName});
        s.customer = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Company (Code, Name) VALUES ('S1', ?)"), {kSupplierName});
        s.supplier = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value) "
                                 "VALUES (1, ?, 10, 50, 100)"),
                  {kProductName});
        s.product = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES ('A', 'Store A')"));
        s.store = db().lastInsertId();
    }
    void cleanup() {
        shop.platform.reset();
        shop.folder.reset();
    }

    void aSaveOnARowDeletedSincePicked_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("gone");  // customer, supplier, product, or nothing
        QTest::addColumn<QString>("refusal");
        const QString customer = GonePartyText(PickedParty::Customer, kCustomerName);
        const QString supplier = GonePartyText(PickedParty::Supplier, kSupplierName);
        const QString product = GoneProductText(1, kProductName);
        QTest::newRow("sale, customer") << QStringLiteral("sale") << QStringLiteral("customer") << customer;
        QTest::newRow("sale, product") << QStringLiteral("sale") << QStringLiteral("product") << product;
        QTest::newRow("sale, nothing") << QStringLiteral("sale") << QStringLiteral("nothing") << QString();
        QTest::newRow("purchase, supplier") << QStringLiteral("purchase") << QStringLiteral("supplier") << supplier;
        QTest::newRow("purchase, product") << QStringLiteral("purchase") << QStringLiteral("product") << product;
        QTest::newRow("purchase, nothing") << QStringLiteral("purchase") << QStringLiteral("nothing") << QString();
        QTest::newRow("sales return, customer") << QStringLiteral("sales return") << QStringLiteral("customer") << customer;
        QTest::newRow("sales return, product") << QStringLiteral("sales return") << QStringLiteral("product") << product;
        QTest::newRow("sales return, nothing") << QStringLiteral("sales return") << QStringLiteral("nothing") << QString();
        QTest::newRow("purchase return, supplier") << QStringLiteral("purchase return") << QStringLiteral("supplier") << supplier;
        QTest::newRow("purchase return, product") << QStringLiteral("purchase return") << QStringLiteral("product") << product;
        QTest::newRow("purchase return, nothing") << QStringLiteral("purchase return") << QStringLiteral("nothing") << QString();
        QTest::newRow("quotation, customer") << QStringLiteral("quotation") << QStringLiteral("customer") << customer;
        QTest::newRow("quotation, product") << QStringLiteral("quotation") << QStringLiteral("product") << product;
        QTest::newRow("quotation, nothing") << QStringLiteral("quotation") << QStringLiteral("nothing") << QString();
        QTest::newRow("transfer, product") << QStringLiteral("transfer") << QStringLiteral("product") << product;
        QTest::newRow("transfer, nothing") << QStringLiteral("transfer") << QStringLiteral("nothing") << QString();
        QTest::newRow("repair card, customer") << QStringLiteral("repair card") << QStringLiteral("customer") << customer;
        QTest::newRow("repair card, nothing") << QStringLiteral("repair card") << QStringLiteral("nothing") << QString();
    }
    void aSaveOnARowDeletedSincePicked() {
        QFETCH(QString, kind);
        QFETCH(QString, gone);
        QFETCH(QString, refusal);
        // Deleted as the customer, supplier and product windows delete them.
        if (gone == u"customer") QVERIFY(CustomerStore(db()).remove(s.customer) == DeleteOutcome::Deleted);
        if (gone == u"supplier") SupplierStore(db()).remove(s.supplier);
        if (gone == u"product") ProductStore(db()).deleteProduct(s.product);

        const Kind k = kindNamed(kind);
        shop.tp->messages.clear();
        const Outcome out = k.save(s);
        if (refusal.isEmpty()) {
            QVERIFY2(out.stored, qPrintable(shop.tp->messages.isEmpty() ? out.message : shop.tp->last().text));
            QVERIFY(number(QStringLiteral("SELECT count(*) FROM %1").arg(k.tables.first())) == 1);
            return;
        }
        QVERIFY(!out.stored);
        if (k.showsItself) {
            QCOMPARE(shop.tp->messages.size(), 1);
            QCOMPARE(shop.tp->last().text, refusal);
            QVERIFY(shop.tp->last().icon == MsgIcon::Critical);
        } else {
            QVERIFY(shop.tp->messages.isEmpty());
            QCOMPARE(out.message, refusal);
        }
        // The name reads as it was picked, set apart from the Arabic around it.
        const QString name = gone == u"supplier" ? kSupplierName : gone == u"product" ? kProductName : kCustomerName;
        QVERIFY(refusal.contains(QChar(0x2068) + name + QChar(0x2069)));
        for (const QString& table : k.tables)
            QVERIFY2(number(QStringLiteral("SELECT count(*) FROM %1").arg(table)) == 0, qPrintable(table));
        if (gone != u"product")
            QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {s.product}).toDouble(), 10.0);
    }

    // A stored line whose product was deleted before the document was opened shows no name: the
    // refusal names its line.
    void aLineWithoutANameIsNamedByItsNumber() {
        QCOMPARE(GoneProductText(3, QString()), QStringLiteral("صنف السطر 3 غير مسجل بالأصناف، احذف السطر ثم احفظ"));
        ProductStore(db()).deleteProduct(s.product);
        Quotation q;
        q.header.customerId = s.customer;
        q.header.customerName = kCustomerName;
        QuotationLine kept;
        kept.productId = s.product;
        kept.quantity = 1;
        q.lines = {kept};
        try {
            QuotationStore(db()).insert(q, s.staff);
            QFAIL("stored on a product that is gone");
        } catch (const DocumentRefusal& e) {
            QCOMPARE(e.message(), GoneProductText(1, QString()));
        }
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM QSell_Computer")), 0);
    }
};

QTEST_MAIN(TestPickedRows)
#include "test_picked_rows.moc"
