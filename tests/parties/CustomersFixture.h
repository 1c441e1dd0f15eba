#pragma once

// Shared by the customer tests: rows written straight into the tables as the other windows write
// them, and a driver that works the customer window as a user does.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "StaffRows.h"
#include "TestFolder.h"
#include "FormControls.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/CatalogueFixture.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "parties/CustomerGridModel.h"
#include "parties/CustomerStore.h"
#include "parties/CustomersFrm.h"

namespace tirvex::test {

struct Customer {
    QString name;
    QVariant md = 1;
    QVariant rsd = 0.0;
    int active = 1;
    QString contact = QString();
    QString city = QString();
    QString vat = QString();
    QString phone = QString();
};

inline qint64 addCustomer(const Customer& c) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, ContactPerson, City, VatNo, Phone, Active, MD, RSD) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {c.name, c.contact, c.city, c.vat, c.phone, c.active, c.md, c.rsd});
    return db().lastInsertId();
}

// What the customer window does with a customer, through the store it saves through (which tells the
// open documents' party lists): renamed, or deleted when `newName` is empty.
inline void renameOrDeleteCustomer(qint64 id, const QString& newName) {
    CustomerStore store(db());
    if (newName.isEmpty()) {
        QCOMPARE(store.remove(id), DeleteOutcome::Deleted);
        return;
    }
    CustomerRecord r = *store.read(id);
    r.Name = newName;
    store.update(id, r);
}

// The documents and vouchers a customer's balance is made of, by the tables' own columns.
inline void addSale(qint64 customer, double net) {
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (CustomerId, Pure_Amount, PayKind) VALUES (?, ?, 1)"),
              {customer, net});
}
inline void addVoucher(const QString& table, int kind, qint64 party, double amount) {
    db().exec(QStringLiteral("INSERT INTO %1 (CustKind, CustID, Amount) VALUES (?, ?, ?)").arg(table),
              {kind, party, amount});
}
inline void addReturn(qint64 customer, double total) {
    db().exec(QStringLiteral("INSERT INTO ReSComp_in (Company_id, TotalSum) VALUES (?, ?)"), {customer, total});
}
inline void addRepairCard(qint64 customer, double amount) {
    db().exec(QStringLiteral("INSERT INTO Maint (CustomerId, Amount) VALUES (?, ?)"), {customer, amount});
}

// Works a party form by its controls' names; its list stands in the grid `listName`.
template <class Form>
class PartyDriver : public FormControls<Form> {
public:
    using FormControls<Form>::form;
    using FormControls<Form>::text;
    const char* listName = "FG";

    void type(const char* name, const QString& text) {
        QWidget* box = this->template w<QWidget>(name);
        box->setFocus();
        if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->selectAll();
        if (auto* l = qobject_cast<QLineEdit*>(box)) l->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeKeys(box, text);
    }
    void tick(const char* name, bool on) {
        auto* box = this->template w<QCheckBox>(name);
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), on);
    }
    bool ticked(const char* name) const { return this->template w<QCheckBox>(name)->isChecked(); }
    void choose(const char* option) { QTest::mouseClick(this->template w<QRadioButton>(option), Qt::LeftButton); }
    bool chosen(const char* option) const { return this->template w<QRadioButton>(option)->isChecked(); }

    QTableView* grid(const char* name = nullptr) const { return this->template w<QTableView>(name ? name : listName); }
    int gridRows() const { return grid()->model()->rowCount(); }
    QString cell(int gridRow, int column) const { return gridText(grid(), gridRow, column); }
    QColor cellColour(int gridRow, int column) const { return gridColour(grid(), gridRow, column); }
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 1; r <= gridRows(); ++r) texts << cell(r, c);
        return texts;
    }
    void clickRow(int gridRow) { clickGridCell(grid(), gridRow, 0); }
    int rowOf(const QString& text, int c = 1) const { return int(column(c).indexOf(text)) + 1; }
};

// Works the customer window by its controls' names.
class CustomersDriver : public PartyDriver<CustomersFrm> {
public:
    CustomersDriver() { listName = "StaffFG"; }
    void open() { showAsWindow(); }

    // Search: the text, the field's entry and the active-only tick, then the picture button.
    void search(const QString& text = QString(), int field = 0, bool activeOnly = true) {
        type("NameSearchtxt", text);
        pick("SearchFieldtxt", field);
        tick("Activeonlycheck", activeOnly);
        press("ownerButton9");
    }
    // Lists the customers whose name begins with `name` and clicks the first.
    void load(const QString& name) {
        search(name);
        QVERIFY2(gridRows() >= 1 && cell(1, 0) == name, qPrintable(name));
        clickRow(1);
    }
};

}  // namespace tirvex::test
