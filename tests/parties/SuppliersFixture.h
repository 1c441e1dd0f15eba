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

// Works a form by its controls' names.
template <class Form>
class Driver : public FormControls<Form> {
public:
    using FormControls<Form>::form;
    using FormControls<Form>::text;
    void type(const char* name, const QString& text) {
        auto* box = this->template w<QLineEdit>(name);
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeKeys(box, text);
    }
    void pick(const char* name, int entry) {
        auto* c = this->template w<QComboBox>(name);
        c->setFocus();
        while (c->currentIndex() < entry) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > entry) QTest::keyClick(c, Qt::Key_Up);
    }
    void choose(const char* option) { QTest::mouseClick(this->template w<QRadioButton>(option), Qt::LeftButton); }
    void press(const char* name) { QTest::mouseClick(this->template w<OwnerButton>(name), Qt::LeftButton); }
    bool enabled(const char* name) const { return this->template w<QWidget>(name)->isEnabled(); }

    QTableView* grid(const char* name = "FG") const { return this->template w<QTableView>(name); }
    int gridRows() const { return grid()->model()->rowCount(); }
    QString cell(int gridRow, int column) const { return grid()->model()->index(gridRow - 1, column).data().toString(); }
    QColor cellColour(int gridRow, int column) const {
        return grid()->model()->index(gridRow - 1, column).data(Qt::BackgroundRole).template value<QBrush>().color();
    }
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 1; r <= gridRows(); ++r) texts << cell(r, c);
        return texts;
    }
    void clickRow(int gridRow) {
        QTableView* g = grid();
        const QModelIndex index = g->model()->index(gridRow - 1, 0);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
    int rowOf(const QString& text, int c = 1) const { return int(column(c).indexOf(text)) + 1; }
};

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
