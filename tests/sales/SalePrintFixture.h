#pragma once

// A stored sales invoice written straight into a fresh database, as the save leaves it, for the
// printout tests and the benchmark: shop data, a customer, a cashier, products with a maker,
// lines and the units sold with them.

#include <QString>
#include <QVariant>

#include "StaffRows.h"
#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::test {

struct FixtureInvoice {
    qint64 id = 0;
    qint64 customer = 0;
    qint64 laptop = 0;
    qint64 mouse = 0;
};

inline qint64 insertRow(const QString& sql, std::initializer_list<QVariant> values) {
    db().exec(sql, values);
    return db().lastInsertId();
}

inline void setShop(const QString& company = QStringLiteral("متجر"), const QString& taxNo = QStringLiteral("123456789012345")) {
    db().exec(QStringLiteral("UPDATE Setup SET Company = ?, Address = 'King Road 7', Tel = '0114567890', TaxNo = ?, Tax_add = 15"),
              {company, taxNo});
    db().exec(QStringLiteral("UPDATE Gurantee SET Gurantee = 'ضمان سنة على الأجهزة' WHERE id = 1"));
}

// Gross 1,150.00 (two laptops at 500 and a mouse at 150), a discount of 50, VAT 15 %.
// Prices without VAT: net 1,265.00, VAT 165 on the discounted 1,100.
// Prices with VAT: net 1,100.00, holding VAT 143.4783.
inline FixtureInvoice addFixtureInvoice(bool pricesIncludeTax, int estimate = 0, const QString& number = QStringLiteral("0000042"),
                                        int payKind = 0) {
    FixtureInvoice f;
    f.customer = insertRow(QStringLiteral("INSERT INTO Customers (Name, Address, VatNo, Active, MD, RSD) VALUES (?, ?, ?, 1, 1, 500)"),
                           {QStringLiteral("نور سالم"), QStringLiteral("شارع الملك فهد"), QStringLiteral("300000000000003")});
    const qint64 clerk = addStaff(QStringLiteral("clerk") + number.right(2));
    db().exec(QStringLiteral("UPDATE Staff SET First_Name = 'Samir', Last_Name = 'Haddad' WHERE id = ?"), {clerk});
    const qint64 maker = insertRow(QStringLiteral("INSERT INTO Manuf (Manuf) VALUES ('Lenovo')"), {});
    f.laptop = insertRow(QStringLiteral("INSERT INTO Products (Product, Manuf_id, Available) VALUES ('Laptop X1', ?, 5)"), {maker});
    f.mouse = insertRow(QStringLiteral("INSERT INTO Products (Product, Available) VALUES ('Mouse M2', 9)"), {});
    const double net = pricesIncludeTax ? 1100 : 1265;
    const double vat = pricesIncludeTax ? 143.4783 : 165;
    f.id = insertRow(QStringLiteral(
        "INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Payed, PayKind, CheckNo, Bank, "
        "CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Rem_Amount, Pure_Amount, Buying_Price, "
        "Employee_Name, Estimate) VALUES (?, '2024-11-06', 20241106, '14:05:09', ?, 0, ?, 0, ?, '2024-11-06', 20241106, "
        "1150, 0, 50, 1, 15, ?, ?, 900, ?, ?)"),
        {number, f.customer, payKind, pricesIncludeTax ? 1 : 0, vat, net, clerk, estimate});
    db().exec(QStringLiteral("INSERT INTO InvNo (Inv_id, Inv_No) VALUES (?, ?)"), {f.id, number});
    const QString line = QStringLiteral(
        "INSERT INTO Components (SellComputer_id, Component_id, Amount, Price, ReAmount, TotalSum, Buying_Price, ServicePro, "
        "addvaluetax) VALUES (?, ?, ?, ?, 0, ?, ?, 0, ?)");
    db().exec(line, {f.id, f.laptop, 2, 500, 1000, 800, pricesIncludeTax ? 130.4348 : 150});
    db().exec(line, {f.id, f.mouse, 1, 150, 150, 100, pricesIncludeTax ? 19.5652 : 22.5});
    const QString serial = QStringLiteral(
        "INSERT INTO Serial_Table (Comp_in_id, product_id, serial, BranchID, PicStatus, Sell_id) VALUES (1, ?, ?, 0, ?, ?)");
    db().exec(serial, {f.laptop, QStringLiteral("SN-A1-") + number.right(2), 1, f.id});
    db().exec(serial, {f.laptop, QStringLiteral("SN-B2-") + number.right(2), 1, f.id});
    // Sold with this invoice once, then put back in stock by an edit: no longer printed.
    db().exec(serial, {f.laptop, QStringLiteral("SN-BACK-") + number.right(2), 0, f.id});
    return f;
}

}  // namespace tirvex::test
