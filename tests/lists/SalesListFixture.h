/*
 * Puts test rows straight into the database and works list windows through their controls. The
 * insert functions need an open db(); the ids returned for customers, staff and sales can be used
 * as the customer or seller of later rows. The grid functions read a view's model, so rows
 * scrolled out of sight are included. ListDriver finds controls by name in the form held by its
 * base class, so that form must be set before its methods are called.
 */
#pragma once

// Shared by the tests of the sales inquiry and the sales invoice finder: invoices, returns and
// parties written straight into their tables, and what a user reads of a list grid.

#include <QAbstractItemModel>
#include <QBrush>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <optional>

#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::test {

inline qint64 addCustomer(const QString& name, int active = 1) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, Active) VALUES (?, ?)"), {name, active});
    return db().lastInsertId();
}

// The user name is the first name in small letters, so two members with the same first name would
// also share their user name.
inline qint64 addMember(const QString& first, const QString& last, bool admin = false, int active = 1) {
    db().exec(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, Admin, Active) VALUES (?, ?, ?, '-', ?, ?)"),
              {first, last, first.toLower(), admin ? 1 : 0, active});
    return db().lastInsertId();
}

struct Sale {
    QString invNo;
    QDate date;
    QVariant customer;   // Customers.id, or null
    int payKind = 0;
    QVariant pure = 0.0;  // a null value stores NULL
    QVariant rem = 0.0;
    QVariant buying = 0.0;
    QVariant seller;      // Staff.id
    int creditDays = 0;
    int payed = 1;
};

// The date is stored as ISO text and as a number: 2025-03-20 becomes 20250320, so numeric order is
// date order. creditDays goes into CheckNo, and pure fills both Amount and Pure_Amount.
inline qint64 addSale(const Sale& s) {
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, CustomerId, PayKind, CheckNo, "
                             "Payed, Amount, Pure_Amount, Rem_Amount, Buying_Price, Employee_Name) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {s.invNo, s.date.toString(Qt::ISODate), s.date.toString(QStringLiteral("yyyyMMdd")).toLongLong(), s.customer,
               s.payKind, s.creditDays, s.payed, s.pure, s.pure, s.rem, s.buying, s.seller});
    return db().lastInsertId();
}

struct Return {
    QDate date;
    QVariant customer;
    QVariant seller;
    double total = 0;
    QString vat = QStringLiteral("0");
    QVariant buying = 0.0;
};

// vat is written to CheckNo. The invoice number is the same for each return, so tests have to tell
// returns apart by their other values.
inline void addReturn(const Return& r) {
    db().exec(QStringLiteral("INSERT INTO ReSComp_in (InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, CheckNo, "
                             "TotalSum, Buying_Price, Employee_ID) VALUES ('0000001', ?, ?, ?, ?, ?, ?, ?)"),
              {r.customer, r.date.toString(Qt::ISODate), r.date.toString(QStringLiteral("yyyyMMdd")).toLongLong(), r.vat,
               r.total, r.buying, r.seller});
}

// The grid's cells as shown, one list per row.
inline QList<QStringList> gridRows(const QTableView* grid) {
    QList<QStringList> rows;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        // Cells are compared as displayed text, number format included; a cell without data reads
        // as an empty string.
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
        rows << cells;
    }
    return rows;
}
// A column beyond the grid gives empty strings, because value() checks the range.
inline QStringList gridColumn(const QTableView* grid, int column) {
    QStringList cells;
    for (const QStringList& row : gridRows(grid)) cells << row.value(column);
    return cells;
}
// The colour comes from column 1 and stands for the row; a cell without a background gives an
// invalid colour.
inline QColor rowColour(const QTableView* grid, int row) {
    return grid->model()->index(row, 1).data(Qt::BackgroundRole).value<QColor>();
}
inline QStringList headings(const QTableView* grid) {
    QStringList h;
    for (int c = 0; c < grid->model()->columnCount(); ++c) h << grid->model()->headerData(c, Qt::Horizontal).toString();
    return h;
}
// The row is scrolled into view first, since a click outside the viewport would miss it. The
// viewport, not the view itself, receives the mouse events of the cells.
inline void clickRow(QTableView* grid, int row, int column = 1) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Works a list window by its controls' names.
template <class Form>
class ListDriver : public FormControls<Form> {
public:
    void press(const char* name) { QTest::mouseClick(this->template w<OwnerButton>(name), Qt::LeftButton); }
    void choose(const char* option) { QTest::mouseClick(this->template w<QRadioButton>(option), Qt::LeftButton); }
    // Replaces the old text with key events, so the box reacts as it does to a user. An empty text
    // just clears it.
    void type(const char* name, const QString& text) {
        auto* b = this->template w<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        if (!text.isEmpty()) typeText(b, text);
    }
    // Chooses an entry of a list with the arrow keys, as a user does.
    void pick(const char* name, int entry) {
        // The entry must exist in the list, because the loops below end when the current index
        // reaches it.
        auto* c = this->template w<QComboBox>(name);
        c->setFocus();
        while (c->currentIndex() < entry) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > entry) QTest::keyClick(c, Qt::Key_Up);
    }
    // Types over a list's text without choosing an entry.
    void typeInList(const char* name, const QString& text) {
        // Needs an editable list, as lineEdit() is null for others.
        auto* c = this->template w<QComboBox>(name);
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        typeText(c->lineEdit(), text);
    }
    QStringList entries(const char* name) const {
        QStringList all;
        auto* c = this->template w<QComboBox>(name);
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
        return all;
    }
    void period(const QDate& from, const QDate& to) {
        this->template w<QDateEdit>("DTFrom")->setDate(from);
        this->template w<QDateEdit>("DTTo")->setDate(to);
    }
    QTableView* grid() const { return this->template w<QTableView>("FG"); }
};

}  // namespace tirvex::test
