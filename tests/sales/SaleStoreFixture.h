#pragma once

// A small shop for the sales store tests: a customer, two stock items (one with three serial
// units in stock), one service item, a cashier with every sales right, and a recorder of what
// the save hands to the receipt voucher.
#include <QStringList>
#include <cmath>
#include <vector>

#include "StaffRows.h"
#include "core/Amount.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/Session.h"
#include "sales/SaleInvoice.h"

namespace tirvex::test {

struct SaleShop {
    qint64 cashier = 0;
    qint64 customer = 0;
    qint64 laptop = 0;   // stock 10, serials L-1, L-2, L-3 in stock
    qint64 repair = 0;   // service item, stock 5 (never moves)
    qint64 mouse = 0;    // stock 20
    QString customerName = QStringLiteral("مؤسسة النور");
};

inline qint64 addProduct(const QString& name, double available, bool service) {
    db().exec(QStringLiteral("INSERT INTO Products (Group_id, Product, Available, Buying_Value, Selling_Value, schk) "
                             "VALUES (1, ?, ?, 50, 100, ?)"),
              {name, available, service ? 1 : 0});
    return db().lastInsertId();
}

inline void addSerial(qint64 product, const QString& serial, int picStatus = 0, qint64 sellId = 0) {
    db().exec(QStringLiteral("INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, PicStatus, Sell_id) "
                             "VALUES (1, ?, ?, 0, ?, ?)"),
              {product, serial, picStatus, sellId});
}

inline SaleShop makeSaleShop() {
    SaleShop s;
    s.cashier = addStaff(QStringLiteral("cashier"));
    setRights(s.cashier, grantAllBut({}));
    db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, 1, 1, 0)"), {s.customerName});
    s.customer = db().lastInsertId();
    s.laptop = addProduct(QStringLiteral("حاسب محمول"), 10, false);
    s.repair = addProduct(QStringLiteral("صيانة"), 5, true);
    s.mouse = addProduct(QStringLiteral("فأرة"), 20, false);
    for (const char* serial : {"L-1", "L-2", "L-3"}) addSerial(s.laptop, QString::fromLatin1(serial));
    return s;
}

// A line as the form hands it to the store: the price, its total, a buying value of 40 a unit
// and 15 % VAT, the serial key in its group.
inline SaleLine saleLine(qint64 product, const QString& name, double qty, double price, bool service, int key,
                         const QStringList& serials = {}) {
    SaleLine l;
    l.productId = product;
    l.product = name;
    l.quantity = qty;
    l.price = Currency::fromDouble(price);
    l.total = Currency::fromDouble(qty * price);
    l.buying = Currency::fromDouble(qty * 40.0);
    l.serialKey = key;
    l.service = service;
    l.vat = std::round(qty * price * 15) / 100;
    l.serials = serials;
    return l;
}

// Three lines: 3 laptops with serials typed for two units, one service, 2 mice. Gross 1,000.00,
// VAT 150, net 1,150.00.
inline SaleInvoice threeLineInvoice(const SaleShop& s) {
    SaleInvoice inv;
    SaleHeader& h = inv.header;
    h.customerName = s.customerName;
    h.customerId = s.customer;
    h.saleDate = QDate(2026, 12, 15);
    h.dueDate = QDate(2026, 12, 30);
    h.payKind = SalePayKind::Cash;
    h.creditDays = 0;
    h.total = Currency::fromDouble(1000);
    h.tributePercent = true;
    h.tribute = 15;
    h.rebate = 0;
    h.vatAmount = Currency::fromDouble(150);
    h.net = Currency::fromDouble(1150);
    h.buyingTotal = Currency::fromDouble(240);
    h.pricesIncludeTax = false;
    inv.lines = {saleLine(s.laptop, QStringLiteral("حاسب محمول"), 3, 250, false, 1,
                          {QStringLiteral("L-1"), QString(), QStringLiteral("L-3")}),
                 saleLine(s.repair, QStringLiteral("صيانة"), 1, 50, true, 2),
                 saleLine(s.mouse, QStringLiteral("فأرة"), 2, 100, false, 3, {QString(), QString()})};
    inv.staffId = s.cashier;
    return inv;
}

inline qint64 countOf(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}
inline double stockOf(qint64 product) {
    return db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {product}).toDouble();
}
// "serial:PicStatus:Sell_id" of every row of the product, in row order.
inline QStringList serialRows(qint64 product) {
    QStringList out;
    Query q = db().query(QStringLiteral(
        "SELECT serial, PicStatus, coalesce(Sell_id, 0) FROM Serial_Table WHERE product_id = ? ORDER BY id"));
    q.bind(1, product);
    while (q.next()) out << QStringLiteral("%1:%2:%3").arg(q.toText(0)).arg(q.toInt(1)).arg(q.toInt(2));
    return out;
}

}  // namespace tirvex::test
