#pragma once

// Shared by the quotation tests: a small shop written straight into the tables, and a driver that
// works the quotation form by its controls' names.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DocumentControls.h"
#include "FreshShop.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/EntryList.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "documents/LineGrid.h"
#include "quotations/QQuSearchFrm.h"
#include "quotations/QuFrm.h"

namespace tirvex::test {

inline qint64 insertRow(const QString& sql, std::initializer_list<QVariant> values = {}) {
    db().exec(sql, values);
    return db().lastInsertId();
}
inline qint64 rowsOf(const QString& sql) { return db().scalar(sql).toLongLong(); }

struct QuoteItem {
    QString name;
    qint64 group = 0;
    QVariant barcode;
    double selling = 0;
    double buying = 0;
    double available = 10;
    double discount = 0;  // per unit, as the product form stores it
    QString location = QString();
};

inline qint64 addQuoteItem(const QuoteItem& i) {
    return insertRow(QStringLiteral("INSERT INTO Products (Product, Group_id, Available, Buying_Value, Selling_Value, "
                                    "BarCode, ReAmount, ExpChk, Location) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                     {i.name, i.group, i.available, i.buying, i.selling, i.barcode, i.discount, i.location});
}
inline qint64 addQuoteGroup(const QString& name) {
    return insertRow(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
}
inline qint64 addCustomer(const QString& name, bool active = true, int md = 1, double rsd = 0) {
    return insertRow(QStringLiteral("INSERT INTO Customers (Name, Address, City, Active, MD, RSD) VALUES (?, 'Street 1', "
                                    "'Riyadh', ?, ?, ?)"),
                     {name, active ? 1 : 0, md, rsd});
}

// A stored quotation as the save leaves it; the lines are (product, quantity, price, discount %).
struct StoredLine {
    qint64 product;
    double quantity, price, discount;
};
inline qint64 storeQuotation(const QString& number, qint64 customer, const std::vector<StoredLine>& lines,
                             double amount, bool rebatePercent = false, double rebate = 0, bool tributePercent = false,
                             double tribute = 0, double net = -1, const QDate& date = QDate(2026, 12, 15),
                             qint64 staff = 1, int payKind = 0, double buying = 0) {
    const qint64 id = insertRow(
        QStringLiteral("INSERT INTO QSell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, PayKind, CheckNo, "
                       "Bank, CheckDue, CheckDueNo, Amount, Rebate_Chk, Rebate, Tribute_Chk, Tribute, Pure_Amount, "
                       "Buying_Price, Employee_Name) VALUES (?, ?, ?, '10:00:00', ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?)"),
        {number, date.toString(Qt::ISODate), date.toString(QStringLiteral("yyyyMMdd")).toInt(), customer, payKind,
         date.toString(Qt::ISODate), date.toString(QStringLiteral("yyyyMMdd")).toInt(), amount, rebatePercent ? 1 : 0,
         rebate, tributePercent ? 1 : 0, tribute, net < 0 ? amount : net, buying, staff});
    db().exec(QStringLiteral("INSERT INTO QInvNo (Inv_id, Inv_No) VALUES (?, ?)"), {id, number});
    for (const StoredLine& l : lines) {
        const double total = l.quantity * l.price - l.price * l.quantity * l.discount / 100;
        db().exec(QStringLiteral("INSERT INTO QComponents (SellComputer_id, Component_id, Amount, Price, ReAmount, "
                                 "TotalSum, Buying_Price) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                  {id, l.product, l.quantity, l.price, l.discount, total});
    }
    return id;
}

// Types over what the box holds, key by key; characters beyond ASCII arrive as the key's text, as
// an Arabic keyboard sends them.
inline void typeOver(QWidget* target, const QString& text) {
    target->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(target)) box->selectAll();
    typeKeys(target, text);
}

// Works the quotation form by its controls' names.
class QuoteDriver : public DocumentControls<QuFrm, QuoteCol::Product> {
public:
    void open() { showAsWindow(); }

    void tick(const char* name) { QTest::mouseClick(w<QCheckBox>(name), Qt::LeftButton, {}, QPoint(5, 5)); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* at = "Amounttxt") {
        QWidget* target = w<QWidget>(at);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    // Picks a product by typing its whole name, then adds it with the quantity typed.
    void addLine(const QString& product, const QString& quantity = QString()) {
        typeInList("Producttxt", product);
        if (!quantity.isEmpty()) type("Amounttxt", quantity);
        press("AddBut");
    }
};

// A fresh shop per test: a folder, the scripted platform, a cashier with every right.
class QuoteShop : public FreshShop {
public:
    qint64 staff = 0;

    void start(bool admin = false) {
        openShop();
        tp->clock = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0));
        staff = signInWithEveryRight(QStringLiteral("cashier"), admin);
    }
    void stop() {
        unloadAllForms();
        platform.reset();
        folder.reset();
    }
};

}  // namespace tirvex::test
