#pragma once

// Shared by the catalogue tests: rows written straight into the tables, and a driver that works
// the product form as a user does.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "Scalars.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "FormControls.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/EntryList.h"
#include "catalogue/ProductsFrm.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"

namespace tirvex::test {

inline qint64 addGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

inline qint64 addSupplier(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Company (Code, Name, MD, RSD) VALUES ('', ?, 1, 0)"), {name});
    return db().lastInsertId();
}

struct Item {
    QString name;
    qint64 group = 0;
    qint64 supplier = 0;
    QVariant available = 0.0;
    QVariant buying = 0.0;
    QVariant selling = 0.0;
    QVariant barcode = QString();
};

// A product as another window would have written it (no register row).
inline qint64 addItem(const Item& item) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, Manuf_id, Available, Buying_Value, "
                             "Selling_Value, BarCode, ReAmount, OrderLimit, schk, ExpChk) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
              {item.name, item.group, item.supplier, item.available, item.buying, item.selling, item.barcode});
    return db().lastInsertId();
}

// A staff member with a rights row whose columns are all 1 except the ones named.
inline qint64 addStaffWithout(const QStringList& refused) {
    static int n = 0;
    const qint64 id = addStaff(QStringLiteral("user%1").arg(++n));
    setRights(id, grantAllBut(refused));
    return id;
}

// Works the product form by its controls' names.
class ProductsDriver : public FormControls<ProductsFrm> {
public:
    void open() { showAsWindow(); }
    QLineEdit* box(const char* name) const { return w<QLineEdit>(name); }
    EntryList* list(const char* name) const { return w<EntryList>(name); }
    OwnerButton* button(const char* name) const { return w<OwnerButton>(name); }
    QTableView* grid() const { return w<QTableView>("FG"); }

    // Replaces a box's text as a user does: select it all and type over it.
    void type(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            typeKeys(b, text);
    }
    void typeInList(const char* name, const QString& text) {
        EntryList* l = list(name);
        l->setFocus();
        l->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(l->lineEdit(), Qt::Key_Backspace);
        else
            typeKeys(l->lineEdit(), text);
    }
    // Picks an entry of a list with the keyboard, as a user scrolling the closed list does.
    void pick(const char* name, const QString& entryText) {
        QComboBox* c = form->findChild<QComboBox*>(QLatin1String(name));
        QVERIFY2(c, name);
        const int target = c->findText(entryText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(target >= 0, qPrintable(entryText));
        c->setFocus();
        while (c->currentIndex() < target) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > target) QTest::keyClick(c, Qt::Key_Up);
    }
    void tick(const char* name, bool on) {
        auto* box = w<QCheckBox>(name);
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), on);
    }
    void press(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    int gridRows() const { return grid()->model()->rowCount(); }
    QString cell(int gridRow, int column) const {
        return grid()->model()->index(gridRow - 1, column).data().toString();
    }
    QVariant cellBackground(int gridRow, int column) const {
        return grid()->model()->index(gridRow - 1, column).data(Qt::BackgroundRole);
    }
    void clickCell(int gridRow, int column) {
        QTableView* g = grid();
        const QModelIndex index = g->model()->index(gridRow - 1, column);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
    void search() { press("ownerButton9"); }
};

}  // namespace tirvex::test
