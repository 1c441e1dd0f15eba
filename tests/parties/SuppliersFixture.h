#pragma once

// Shared by the supplier tests: rows written straight into the tables as the other windows write
// them, and a driver that works the supplier window and its picker as a user does.

#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "CustomersFixture.h"
#include "parties/InsuranceFrm.h"
#include "parties/SupplierPicker.h"

namespace tirvex::test {

struct Supplier {
    QString name;
    QVariant code = QString();
    QVariant md = 1;
    QVariant rsd = 0.0;
    QString city = QString();
    QString country = QString();
    QString phone1 = QString();
    QString email = QString();
};

inline qint64 addSupplier(const Supplier& s) {
    db().exec(QStringLiteral("INSERT INTO Company (Code, Name, City, Country, Phone1, Email, MD, RSD) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {s.code, s.name, s.city, s.country, s.phone1, s.email, s.md, s.rsd});
    return db().lastInsertId();
}

// The documents and vouchers of a supplier's balance, by the tables' own columns.
inline void addPurchase(qint64 supplier, double total) {
    db().exec(QStringLiteral("INSERT INTO Comp_in (Company_id, TotalSum) VALUES (?, ?)"), {supplier, total});
}
inline void addPurchaseReturn(qint64 supplier, double total) {
    db().exec(QStringLiteral("INSERT INTO ReComp_in (Company_id, TotalSum) VALUES (?, ?)"), {supplier, total});
}

template <class Form>
using Driver = PartyDriver<Form>;

class SuppliersDriver : public Driver<InsuranceFrm> {
public:
    void open() { showAsWindow(); }
    // The search: the field's entry, then the text typed.
    void search(int field, const QString& text) {
        pick("SearchFieldtxt", field);
        type("SearchValuetxt", text);
    }
    // Clicks the listed row of the supplier of that name.
    void load(const QString& name) {
        const int row = rowOf(name);
        QVERIFY2(row > 0, qPrintable(name));
        clickRow(row);
    }
};

}  // namespace tirvex::test
