// Every document kind's save meets a party or a product deleted after the form picked it: the save
// is refused naming it, and nothing of the document, its stock or its number is written.
#include <QTest>
#include <functional>

#include "FreshShop.h"
#include "catalogue/ProductStore.h"
#include "core/Currency.h"
#include "database/Database.h"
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

// Builds a small shop, saves one document of a chosen kind through its store, and compares the
// answer and the raw tables with what is expected. A helper per kind fills the document from the
// ids in Shop and folds the store's answer into an Outcome; kindNamed pairs that helper with the
// tables to inspect, so the data-driven tests drive the seven kinds alike. init fills the ids, the
// test deletes the row its data names, and the save then runs on the id still held in Shop. The
// saved part of an Outcome, handed back to the same helper, turns the next save into an edit of
// that document.
qint64 number(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}

// A name a right-to-left message would turn around without its isolates.
const QString kCustomerName = QStringLiteral("Omar (VIP) 2");
// Arabic, so the supplier's message is tried with a name running the same way as its text, while
// the customer and product names bring Latin letters into it.
const QString kSupplierName = QStringLiteral("شركة الأمل");
const QString kProductName = QStringLiteral("SSD 1TB");

struct Shop {
    // These ids are not cleared when a test deletes their rows. They play the part of a form that
    // picked a row and still holds its id.
    qint64 staff = 0, customer = 0, supplier = 0, product = 0, store = 0;
    // A second product, put on a stored document's second line by its edit.
    qint64 added = 0;
};

// A save of a new document (id 0), or of the stored one `id` with the lines it was opened with.
struct Edit {
    // The id and the snapshot belong together: both come from the save that stored the document.
    // Sales, purchases and returns hand back a snapshot; for the other kinds it stays
    // default-built.
    qint64 id = 0;
    DocumentSnapshot snapshot;
};

// What a save left: the message the person saw (or the refusal the store gave), whether it stored, and
// the document it now is.
struct Outcome {
    QString message;
    bool stored = false;
    Edit saved;
};

// The document's product lines: the shop's product, and the added one where the edit picks it.
std::vector<qint64> productsOf(const Shop& s) {
    return s.added != 0 ? std::vector<qint64>{s.product, s.added} : std::vector<qint64>{s.product};
}

// The message stays empty because this store speaks through the platform, where the tests read it.
// A default Edit has id 0, which makes the save a new invoice.
Outcome saveSale(const Shop& s, const Edit& e = {}) {
    SaleInvoice inv;
    inv.header.customerName = kCustomerName;
    inv.header.customerId = s.customer;
    inv.header.saleDate = QDate(2026, 12, 15);
    inv.header.dueDate = QDate(2026, 12, 15);
    inv.header.total = inv.header.net = Currency::fromDouble(100);
    for (const qint64 product : productsOf(s)) {
        SaleLine l;
        l.productId = product;
        l.product = kProductName;
        l.quantity = 1;
        l.price = l.total = Currency::fromDouble(100);
        // The key is taken before the line is pushed, so the first line gets 0 + 1 = 1 and the
        // second 1 + 1 = 2, distinct within the invoice.
        l.serialKey = int(inv.lines.size()) + 1;
        inv.lines.push_back(l);
    }
    inv.staffId = s.staff;
    inv.editId = e.id;
    // The snapshot from the earlier save goes in with the edit, and the result brings a new one
    // out, so the returned Edit can feed a further save.
    const SaleSaveResult r = SaleStore(db()).save(inv, e.snapshot);
    return {QString(), r.stored(), {r.invoiceId, r.snapshot}};
}

Outcome savePurchase(const Shop& s, const Edit& e = {}) {
    PurchaseInvoice inv;
    inv.header.supplierId = s.supplier;
    inv.header.supplierName = kSupplierName;
    inv.header.date = inv.header.payedDate = QDate(2026, 12, 15);
    inv.header.total = Currency::fromDouble(100);
    for (const qint64 product : productsOf(s)) {
        PurchaseLine l;
        l.productId = product;
        l.product = kProductName;
        l.quantity = 1;
        l.price = l.total = Currency::fromDouble(100);
        inv.lines.push_back(l);
    }
    inv.staffId = s.staff;
    inv.editId = e.id;
    const PurchaseSaveResult r = PurchaseStore(db()).save(inv, e.snapshot);
    return {QString(), r.stored(), {r.purchaseId, r.snapshot}};
}

// One helper serves both directions: the flag picks the party's id, its name and the variant the
// store works on. The three must agree, or a supplier's id would be saved as a customer's.
Outcome saveReturn(const Shop& s, bool sales, const Edit& e = {}) {
    ReturnDocument d;
    d.header.partyId = sales ? s.customer : s.supplier;
    d.header.partyName = sales ? kCustomerName : kSupplierName;
    d.header.date = d.header.payedDate = d.header.chequeDue = QDate(2026, 12, 15);
    d.header.total = Currency::fromDouble(100);
    for (const qint64 product : productsOf(s)) {
        ReturnLine l;
        l.productId = product;
        l.product = kProductName;
        l.quantity = 1;
        l.price = l.total = Currency::fromDouble(100);
        d.lines.push_back(l);
    }
    d.staffId = s.staff;
    d.editId = e.id;
    const ReturnVariant& v = sales ? SalesReturnVariant() : PurchaseReturnVariant();
    const ReturnSaveResult r = ReturnStore(db(), v).save(d, e.snapshot);
    return {QString(), r.stored(), {r.id, r.snapshot}};
}

// A transfer names a store and no customer or supplier, so its test rows delete products only. Its
// save takes no snapshot, and the Edit it returns carries just the id.
Outcome saveTransfer(const Shop& s, const Edit& e = {}) {
    TransferDocument t;
    t.header.opt = 2;  // from the sales hall to the store
    t.header.toBranchId = s.store;
    t.header.date = t.header.payedDate = t.header.chequeDue = QDate(2026, 12, 15);
    t.header.total = Currency::fromDouble(100);
    for (const qint64 product : productsOf(s)) {
        TransferLine l;
        l.productId = product;
        l.product = kProductName;
        l.quantity = 1;
        l.price = l.total = Currency::fromDouble(100);
        t.lines.push_back(l);
    }
    // Set after the loop because the line count is known only then: one line gives 100, and the
    // edit with an added product gives 200.
    t.header.total = Currency::fromDouble(100.0 * double(t.lines.size()));
    t.staffId = s.staff;
    t.editId = e.id;
    const TransferSaveResult r = TransferStore(db()).save(t);
    return {QString(), r.stored(), {r.id, {}}};
}

// The two stores whose forms show the refusal themselves: the refusal is what the form shows.
Outcome saveQuotation(const Shop& s, const Edit& e = {}) {
    Quotation q;
    q.header.date = QDate(2026, 12, 15);
    q.header.customerId = s.customer;
    q.header.customerName = kCustomerName;
    q.header.amount = q.header.net = 100;
    for (const qint64 product : productsOf(s)) {
        QuotationLine l;
        l.productId = product;
        l.product = kProductName;
        l.quantity = 1;
        l.price = l.total = 100;
        q.lines.push_back(l);
    }
    try {
        // An update hands back the same Edit it was given, since the id does not change; an insert
        // wraps the new id in a fresh one.
        if (e.id != 0) {
            QuotationStore(db()).update(e.id, q, s.staff);
            return {QString(), true, e};
        }
        return {QString(), true, {QuotationStore(db()).insert(q, s.staff).id, {}}};
    } catch (const DocumentRefusal& refusal) {
        // The refusal arrives as an exception, and its text becomes the Outcome's message. The
        // saved part is left at id 0, as there is no document to edit.
        return {refusal.message(), false};
    }
}

Outcome saveRepairCard(const Shop& s, const Edit& e = {}) {
    RepairCard c;
    // An edit reads back the number already stored under its id, so that the update keeps it; a
    // new card asks the store for the next one.
    c.InvNo = e.id != 0 ? db().scalar(QStringLiteral("SELECT InvNo FROM Maint WHERE id = ?"), {e.id}).toString()
                        : RepairStore(db()).nextCardNumber();
    c.CustomerId = s.customer;
    c.customerName = kCustomerName;
    c.ReceiveDate = c.DelevaryDate = QDate(2026, 12, 15);
    c.Des = QStringLiteral("Laptop");
    c.Problem = QStringLiteral("No power");
    c.Amount = Currency::fromDouble(100);
    c.EmployeeId = s.staff;
    try {
        // The update reports its result as a value as well as by exception, so any answer other
        // than Updated counts as not stored.
        if (e.id != 0) return {QString(), RepairStore(db()).update(e.id, c, false, QString()) == CardUpdate::Updated, e};
        return {QString(), true, {RepairStore(db()).insert(c), {}}};
    } catch (const DocumentRefusal& refusal) {
        return {refusal.message(), false};
    }
}

// Each kind's header and line tables, and its number register.
struct Kind {
    // One signature for all kinds. The lambdas in kindNamed bind what differs, such as the flag
    // that tells a sales return from a purchase return.
    std::function<Outcome(const Shop&, const Edit&)> save;
    // The order is relied on: the first table is the header, whose rows are counted and compared,
    // and the second, where there is one, holds the lines with their Component_id. The rest are
    // checked for staying empty after a refusal.
    QStringList tables;
    bool showsItself;  // the store shows its own message through the platform
};

// The names are the ones used in the data tables of both tests. A name that matches none of the
// comparisons ends at the repair card, so a new kind needs its own branch before the last return.
Kind kindNamed(const QString& name) {
    if (name == u"sale")
        return {[](const Shop& s, const Edit& e) { return saveSale(s, e); }, {"Sell_Computer", "Components", "InvNo", "Serial_Table"}, true};
    if (name == u"purchase")
        return {[](const Shop& s, const Edit& e) { return savePurchase(s, e); }, {"Comp_in", "Comp_in_data", "PInvNo", "Serial_Table"}, true};
    if (name == u"sales return")
        return {[](const Shop& s, const Edit& e) { return saveReturn(s, true, e); }, {"ReSComp_in", "ReSComp_in_data", "RSInvNo"}, true};
    if (name == u"purchase return")
        return {[](const Shop& s, const Edit& e) { return saveReturn(s, false, e); }, {"ReComp_in", "ReComp_in_data", "RPInvNo"}, true};
    if (name == u"transfer")
        return {[](const Shop& s, const Edit& e) { return saveTransfer(s, e); }, {"OutComp_in", "OutComp_in_data", "OutInvNo", "SProducts"}, true};
    if (name == u"quotation")
        return {[](const Shop& s, const Edit& e) { return saveQuotation(s, e); }, {"QSell_Computer", "QComponents", "QInvNo"}, false};
    return {[](const Shop& s, const Edit& e) { return saveRepairCard(s, e); }, {"Maint"}, false};
}

}  // namespace

// Qt Test runs init and cleanup around each data row, so a row deleted by one case is back for the
// next and the cases can run in any order.
class TestPickedRows : public QObject {
    Q_OBJECT
    FreshShop shop;
    Shop s;

private slots:
    void init() {
        shop.openShop();
        // Resets the added product to 0. Left over from an earlier case, it would give the next
        // document a second line on a product of another database.
        s = Shop{};
        s.staff = shop.signInWithEveryRight(QStringLiteral("clerk"));
        db().exec(QStringLiteral("DELETE FROM Setup"));
        db().exec(QStringLiteral("INSERT INTO Setup (id, Company, Tax_add) VALUES (1, 'Shop', 0)"));
        db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"), {kCustomerName});
        // Read straight after its own insert, as are the ids below: the next insert replaces the
        // last id.
        s.customer = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO Company (Code, Name) VALUES ('S1', ?)"), {kSupplierName});
        s.supplier = db().lastInsertId();
        // The stock of 10 is the figure the refusal test expects to find again. A sale of one unit
        // that went through in part would show there.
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
        // The expected texts come from the same functions that word the refusals, so these rows
        // check which refusal is given and whom it names. The literal wording is pinned in the
        // last test.
        const QString customer = GonePartyText(PickedParty::Customer, kCustomerName);
        const QString supplier = GonePartyText(PickedParty::Supplier, kSupplierName);
        const QString product = GoneProductText(1, kProductName);
        QTest::newRow("sale, customer") << QStringLiteral("sale") << QStringLiteral("customer") << customer;
        QTest::newRow("sale, product") << QStringLiteral("sale") << QStringLiteral("product") << product;
        // An empty refusal marks a control row: the same document with nothing deleted must be
        // stored. It shows that the refusals beside it come from the missing row and not from how
        // the helper filled the document.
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
        // Cleared just before the save, so the count of messages below covers this save alone.
        shop.tp->messages.clear();
        const Outcome out = k.save(s, {});
        if (refusal.isEmpty()) {
            QVERIFY2(out.stored, qPrintable(shop.tp->messages.isEmpty() ? out.message : shop.tp->last().text));
            // One header row proves the control document reached the database; the return then
            // skips the checks meant for refusals.
            QVERIFY(number(QStringLiteral("SELECT count(*) FROM %1").arg(k.tables.first())) == 1);
            return;
        }
        QVERIFY(!out.stored);
        // The two ways of refusing exclude each other: a store that shows its own message gives
        // exactly one, marked critical, while the others must leave the platform silent and put
        // the text in the exception.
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
        // U+2068 and U+2069 are Unicode's first strong isolate and its closing mark. Between them
        // "Omar (VIP) 2" keeps its brackets and digit in place inside right-to-left text.
        QVERIFY(refusal.contains(QChar(0x2068) + name + QChar(0x2069)));
        // The number register is among these tables, so a refused save must not use up a number
        // either. The table's name is given as the failure text to tell which one was written.
        for (const QString& table : k.tables)
            QVERIFY2(number(QStringLiteral("SELECT count(*) FROM %1").arg(table)) == 0, qPrintable(table));
        // Skipped when the product itself was deleted, since there is then no row to read the
        // stock from.
        if (gone != u"product")
            QCOMPARE(db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {s.product}).toDouble(), 10.0);
    }

    // A stored document saves again as it stands: the party or the product it names, deleted since in its
    // own window, is kept, with the stock and the units as they were; a product its edit picks anew that
    // is gone by the save is still refused, naming it, and nothing changes.
    void aStoredDocumentSavesAgainAsItStands_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("gone");  // customer, supplier, product, or the product the edit adds
        // Each kind lists just what it can lose: a transfer has no party, and a repair card has no
        // product lines, so neither a missing nor an added product applies to it.
        const QList<std::pair<QString, QStringList>> kinds = {
            {QStringLiteral("sale"), {"customer", "product", "added"}},
            {QStringLiteral("purchase"), {"supplier", "product", "added"}},
            {QStringLiteral("sales return"), {"customer", "product", "added"}},
            {QStringLiteral("purchase return"), {"supplier", "product", "added"}},
            {QStringLiteral("quotation"), {"customer", "product", "added"}},
            {QStringLiteral("transfer"), {"product", "added"}},
            {QStringLiteral("repair card"), {"customer"}},
        };
        for (const auto& [kind, gones] : kinds)
            for (const QString& gone : gones)
                QTest::newRow(qPrintable(kind + QStringLiteral(", ") + gone)) << kind << gone;
    }
    void aStoredDocumentSavesAgainAsItStands() {
        QFETCH(QString, kind);
        QFETCH(QString, gone);
        const Kind k = kindNamed(kind);
        const Outcome first = k.save(s, {});
        QVERIFY(first.stored);
        QVERIFY(first.saved.id != 0);
        // Flattens a result into one string per row, cells joined by a bar, using the query's own
        // column count. Whole tables of any shape can then be compared, and a change in any column
        // that alters its text shows up.
        const auto rowsOf = [](const QString& sql) {
            QStringList rows;
            Query q = db().query(sql);
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.columnCount(); ++c) cells << q.value(c).toString();
                rows << cells.join(u'|');
            }
            return rows;
        };
        const auto stock = [&] {
            QStringList all;
            // Ordered by the first two columns so that both readings list the rows alike; without
            // an order the database may return them differently and equal contents would compare
            // as unequal.
            for (const char* t : {"Products", "SProducts", "Serial_Table", "Serial_Stock"})
                all << rowsOf(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
            return all;
        };
        // The customer window keeps a customer with documents; an earlier release or the quotation's
        // customer left none behind.
        if (gone == u"customer") db().exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {s.customer});
        if (gone == u"supplier") SupplierStore(db()).remove(s.supplier);
        if (gone == u"product") ProductStore(db()).deleteProduct(s.product);
        // The product is created and deleted after the first save. Its id in Shop gives the second
        // save a line the stored document does not have, picked on a row already gone.
        if (gone == u"added") {
            db().exec(QStringLiteral("INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value) "
                                     "VALUES (1, 'Cable', 4, 5, 10)"));
            s.added = db().lastInsertId();
            ProductStore(db()).deleteProduct(s.added);
        }
        // Taken after the deletions, so the comparison at the end measures the second save alone
        // and not what deleting the product did.
        const QStringList stockBefore = stock();
        const QString header = k.tables.first();
        const QStringList headerBefore = rowsOf(QStringLiteral("SELECT * FROM %1").arg(header));

        shop.tp->messages.clear();
        // The same helper as before, now given the stored id and snapshot, which makes this an
        // edit.
        const Outcome again = k.save(s, first.saved);
        if (gone == u"added") {
            QVERIFY(!again.stored);
            const QString refusal = GoneProductText(2, kProductName);
            QCOMPARE(k.showsItself ? shop.tp->last().text : again.message, refusal);
            QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM %1").arg(header)), headerBefore);
        } else {
            QVERIFY2(again.stored, qPrintable(shop.tp->messages.isEmpty() ? again.message : shop.tp->last().text));
            QCOMPARE(shop.tp->messages.size(), k.showsItself ? 1 : 0);  // the saved message alone
            // Still one header row: the edit rewrote the stored document instead of adding
            // another.
            QCOMPARE(number(QStringLiteral("SELECT count(*) FROM %1").arg(header)), 1);
            // Still on its party and its product.
            if (gone == u"customer" || gone == u"supplier") {
                // The returns and the purchase keep their party in Company_id. For a sales return
                // that column holds a customer's id, which is why the expected value below depends
                // on what was deleted and not on the column.
                const QString column = kind == u"sale" || kind == u"quotation" || kind == u"repair card"
                                           ? QStringLiteral("CustomerId")
                                           : QStringLiteral("Company_id");
                QCOMPARE(number(QStringLiteral("SELECT %1 FROM %2").arg(column, header)),
                         gone == u"customer" ? s.customer : s.supplier);
            }
            // A repair card lists a single table, so asking for a second would run past the end of
            // the list.
            if (k.tables.size() > 1)
                QCOMPARE(number(QStringLiteral("SELECT Component_id FROM %1").arg(k.tables.at(1))), s.product);
        }
        // Applies to both outcomes. A refused edit must move nothing, and an edit with unchanged
        // quantities must come out even: the unit given back and the unit taken again cancel out.
        QCOMPARE(stock(), stockBefore);
    }

    // A stored line whose product was deleted before the document was opened shows no name: the
    // refusal names its line.
    void aLineWithoutANameIsNamedByItsNumber() {
        // The literal text for an empty name: the line number stands in for it. Elsewhere expected
        // texts are built by the function itself, so a change of this wording shows here.
        QCOMPARE(GoneProductText(3, QString()), QStringLiteral("صنف السطر 3 غير مسجل بالأصناف، احذف السطر ثم احفظ"));
        ProductStore(db()).deleteProduct(s.product);
        Quotation q;
        q.header.customerId = s.customer;
        q.header.customerName = kCustomerName;
        // The line carries a product id but no name, and it is the quotation's only line, hence
        // the 1 expected in the refusal.
        QuotationLine kept;
        kept.productId = s.product;
        kept.quantity = 1;
        q.lines = {kept};
        try {
            QuotationStore(db()).insert(q, s.staff);
            // Reached only if the insert did not throw; without it a quotation that was stored
            // would pass through the try block unnoticed.
            QFAIL("stored on a product that is gone");
        } catch (const DocumentRefusal& e) {
            QCOMPARE(e.message(), GoneProductText(1, QString()));
        }
        QCOMPARE(number(QStringLiteral("SELECT count(*) FROM QSell_Computer")), 0);
    }
};

// Generates the main function that runs the private slots, pairing each test with the slot of the
// same name ending in _data. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestPickedRows)
#include "test_picked_rows.moc"
