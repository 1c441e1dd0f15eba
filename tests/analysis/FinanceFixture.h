/*
 * Puts known vouchers, repair cards, purchase and return headers, stock and sales into the shop's
 * database, so a test can check an analysis against sums worked out by hand. The helpers go
 * through db(), so a shop must be open first. Dated rows written here carry the day twice, as ISO
 * text and as a number, and both come from one QDate so they cannot disagree. marchShop joins the
 * helpers into a ready shop whose sums the tests know.
 */
#pragma once

// The financial analyses' shop: documents and vouchers written straight into their tables, on the
// days the tests name.

#include <QDate>

#include "database/Database.h"
#include "core/Session.h"
#include "lists/SalesListFixture.h"

namespace tirvex::test {

// Comparing these numbers compares days: 1 March 2025 gives 20250301, above 20250228 and below
// 20250401.
inline qint64 dayNo(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toLongLong(); }

inline void addRepairCard(const QDate& d, double amount, QVariant customer = QVariant()) {
    db().exec(QStringLiteral("INSERT INTO Maint (InvNo, CustomerId, ReceiveDate, ReceiveDateno, Amount) VALUES ('1', ?, ?, ?, ?)"),
              {customer, d.toString(Qt::ISODate), dayNo(d), amount});
}

// A receipt (`pays` false) or payment voucher.
inline void addVoucher(bool pays, const QDate& d, int custKind, double amount, QVariant custId = QVariant(),
                       int payKind = 0, const QString& bank = QStringLiteral("-- اختر --")) {
    // One counter serves both tables for the whole test run, so a test cannot count on its first
    // voucher being V1.
    static int number = 0;
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, CustKind, CustID, PayKind, Bank, Amount) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(pays ? QStringLiteral("Pays") : QStringLiteral("Receipt")),
              {QStringLiteral("V%1").arg(++number), d.toString(Qt::ISODate), dayNo(d), custKind, custId, payKind, bank, amount});
}

// A purchase (Comp_in), purchase return (ReComp_in) or sales return (ReSComp_in) header.
inline qint64 addHeader(const char* table, const QDate& d, double total, const QVariant& vat = QStringLiteral("0"),
                        QVariant party = QVariant(), const QString& number = QStringLiteral("0000001")) {
    // The VAT goes into CheckNo, as text by default; the declaration tests read it back from
    // there.
    db().exec(QStringLiteral("INSERT INTO %1 (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, CheckNo, TotalSum) "
                             "VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(table)),
              {number, party, d.toString(Qt::ISODate), dayNo(d), vat, total});
    return db().lastInsertId();
}

inline qint64 addStockItem(const QString& name, QVariant hall, QVariant buying, QVariant selling = 0.0) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Available, Buying_Value, Selling_Value) VALUES (?, ?, ?, ?)"),
              {name, hall, buying, selling});
    return db().lastInsertId();
}

inline qint64 addStore(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Branches (Name) VALUES (?)"), {name});
    return db().lastInsertId();
}

// Looked up by name, not created: the tests rely on a fresh shop already having this store.
inline qint64 damagedStore() {
    return db().scalar(QStringLiteral("SELECT id FROM Branches WHERE Name = 'مخزن التوالف'")).toLongLong();
}

// Product here holds the product's id, while Products.Product holds its name.
inline void addStoreStock(qint64 product, qint64 store, double quantity) {
    db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"), {product, store, quantity});
}

inline const QDate kFirst(2025, 3, 1);
inline const QDate kLast(2025, 3, 31);

// The period of March 2025 with the documents just outside it; stock worth 300.00 at buying price.
inline void marchShop() {
    // Both edge days belong to the period: 1,150.00 + 2,300.50 + 575.25 = 4,025.75.
    addSale({"0000001", QDate(2025, 3, 1), {}, 0, 1150.0});
    addSale({"0000002", QDate(2025, 3, 15), {}, 0, 2300.5});
    addSale({"0000003", QDate(2025, 3, 31), {}, 0, 575.25});
    // One day before and one day after the period; neither may reach a sum.
    addSale({"0000004", QDate(2025, 2, 28), {}, 0, 999.0});
    addSale({"0000005", QDate(2025, 4, 1), {}, 0, 888.0});
    addRepairCard(QDate(2025, 3, 2), 250);
    addRepairCard(QDate(2025, 3, 31), 100);
    addVoucher(false, QDate(2025, 3, 5), 3, 120);
    // CustKind 1 is a customer's receipt, so other revenues stay at the 120 of kind 3.
    addVoucher(false, QDate(2025, 3, 5), 1, 500, 1);
    addVoucher(true, QDate(2025, 3, 6), 3, 300);
    addVoucher(true, QDate(2025, 3, 7), 3, 75.5);
    addVoucher(true, QDate(2025, 3, 7), 2, 1000, 1);
    addHeader("ReSComp_in", QDate(2025, 3, 10), 230);
    addHeader("Comp_in", QDate(2025, 3, 11), 2000);
    addHeader("ReComp_in", QDate(2025, 3, 12), 150);
    const qint64 store = addStore(QStringLiteral("مخزن 1"));
    // Stock value: A 10 x 20 = 200, B (2 + 3) x 10 = 50, C 4 x 12.5 = 50; the 5 damaged units of B
    // are left out.
    addStockItem(QStringLiteral("A"), 10, 20.0);
    const qint64 b = addStockItem(QStringLiteral("B"), 2, 10.0);
    addStoreStock(b, store, 3);
    addStoreStock(b, damagedStore(), 5);
    const qint64 c = addStockItem(QStringLiteral("C"), 0, 12.5);
    addStoreStock(c, store, 4);
}

}  // namespace tirvex::test
