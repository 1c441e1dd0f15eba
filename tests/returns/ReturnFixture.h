#pragma once

// Shared by the return tests: shop rows written straight into the tables, and a driver that works
// either return form by its controls' names.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "FormControls.h"
#include "ModalCloser.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "returns/ReturnFrm.h"
#include "returns/ReturnGrid.h"

namespace tirvex::test {

inline qint64 addGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

struct Item {
    QString name;
    qint64 group = 0;
    QVariant barcode;
    QVariant available = 0;
    QVariant buying = 0;
    QVariant selling = 0;
    bool service = false;
};

inline qint64 addItem(const Item& i) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, BarCode, Available, Buying_Value, Selling_Value, "
                             "ReAmount, schk) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
              {i.name, i.group, i.barcode, i.available, i.buying, i.selling, i.service ? 1 : 0});
    return db().lastInsertId();
}

inline qint64 addCustomer(const QString& name, bool active = true) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, MD, RSD, Active) VALUES (?, 1, 0, ?)"), {name, active ? 1 : 0});
    return db().lastInsertId();
}

inline qint64 addSupplier(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES (?, 1, 0)"), {name});
    return db().lastInsertId();
}

inline void setVat(double rate) {
    db().exec(QStringLiteral("DELETE FROM Setup"));
    db().exec(QStringLiteral("INSERT INTO Setup (id, Company, TaxNo, Tax_add) VALUES (1, 'ABC', '300000000000003', ?)"),
              {rate});
}

// Works a return form by its controls' names.
class ReturnDriver : public FormControls<ReturnFrm> {
public:
    template <class Form>
    void open(ShowMode mode = ShowMode::Window) {
        forms().show<Form>(mode);
        form = forms().loaded<Form>();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
    }
    QStringList items(const char* name) const {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        QStringList all;
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
        return all;
    }
    // Replaces a box's text as a user does: select it all and type over it.
    void type(const char* name, const QString& text) {
        auto* b = w<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            QTest::keyClicks(b, text);
    }
    void typeInList(const char* name, const QString& text) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
    void scan(const QString& code) {
        auto* b = w<QLineEdit>("BarCodetxt");
        b->setFocus();
        QTest::keyClicks(b, code);
    }
    bool focused(const char* name) const {
        QWidget* at = QApplication::focusWidget();
        QWidget* control = w<QWidget>(name);
        return at && (at == control || control->isAncestorOf(at));
    }
    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    void arrow(bool up) { QTest::mouseClick(w<QToolButton>(up ? "UpDown2Up" : "UpDown2Down"), Qt::LeftButton); }

    // A line as the user enters it: scanned, quantity and price typed, added.
    void addLine(const QString& barcode, const QString& quantity, const QString& price = QString()) {
        scan(barcode);
        type("Amounttxt", quantity);
        if (!price.isNull()) type("Pricetxt", price);
        press("AddBut");
    }
    QTableView* grid() const { return w<QTableView>("FG"); }
    int lineCount() const { return grid()->isEnabled() ? grid()->model()->rowCount() : 0; }
    QString cell(int row, int column) const { return grid()->model()->index(row - 1, column).data().toString(); }
    QString colourOf(int row) const {
        const QColor c = grid()->model()->index(row - 1, 0).data(Qt::BackgroundRole).value<QBrush>().color();
        return QString::number(c.red() + c.green() * 256 + c.blue() * 65536);
    }
    void clickRow(int row) {
        QTableView* g = grid();
        const QModelIndex index = g->model()->index(row - 1, ReturnCol::Product);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
};

}  // namespace tirvex::test
