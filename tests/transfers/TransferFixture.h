#pragma once

// Shared by the transfer tests: shop rows written straight into the tables, the stock of a place,
// and a driver that works the transfer form by its controls' names.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "core/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "mainwindow/Commands.h"
#include "transfers/OutStoreFrm.h"

namespace tirvex::test {

inline qint64 addGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

inline qint64 addProduct(const QString& name, const QVariant& hall, double selling = 0, const QVariant& barcode = {},
                         qint64 group = 0) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, BarCode, Available, Selling_Value, schk) "
                             "VALUES (?, ?, ?, ?, ?, 0)"),
              {name, group, barcode, hall, selling});
    return db().lastInsertId();
}

inline qint64 addStore(const QString& code, const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES (?, ?)"), {code, name});
    return db().lastInsertId();
}

inline void setStock(qint64 product, qint64 store, const QVariant& quantity) {
    db().exec(QStringLiteral("INSERT INTO SProducts (Product, BranchID, Available) VALUES (?, ?, ?)"),
              {product, store, quantity});
}

inline void addSerial(qint64 product, const QString& serial, qint64 store, int status = 0) {
    db().exec(QStringLiteral("INSERT INTO Serial_Table (product_id, serial, BranchID, PicStatus) VALUES (?, ?, ?, ?)"),
              {product, serial, store, status});
}

// The stock of a product at a place (0 the hall) as stored: null for an empty stock or no row.
inline QVariant stockAt(qint64 product, qint64 place) {
    return place == 0 ? db().scalar(QStringLiteral("SELECT Available FROM Products WHERE id = ?"), {product})
                      : db().scalar(QStringLiteral("SELECT Available FROM SProducts WHERE Product = ? AND BranchID = ?"),
                                    {product, place});
}

inline qint64 countOf(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}

// Works the transfer form by its controls' names.
class TransferDriver : public FormControls<OutStoreFrm> {
public:
    void open() { showAsWindow(); }

    QStringList items(const char* name) const {
        auto* c = w<QComboBox>(name);
        c->setFocus();  // a list is filled when the user first reaches it
        QStringList all;
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
        return all;
    }
    void type(const char* name, const QString& text) {
        auto* b = w<QLineEdit>(name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(b, Qt::Key_Backspace);
            return;
        }
        // Characters beyond ASCII (Arabic digits) arrive as the keyboard sends them.
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(b, char(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Press, b, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, b, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    void typeInList(const char* name, const QString& text) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
    void pick(const char* name, int entry) {
        if (entry < 0) qFatal("%s has no such entry", name);
        auto* c = w<QComboBox>(name);
        c->setFocus();
        while (c->currentIndex() < entry) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > entry) QTest::keyClick(c, Qt::Key_Up);
    }
    void pickStore(const char* list, qint64 store) { pick(list, w<QComboBox>(list)->findData(store)); }
    void direction(int opt) {
        const char* names[] = {"Option1", "Option2", "Option3"};
        QTest::mouseClick(w<QRadioButton>(names[opt - 1]), Qt::LeftButton);
    }
    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }

    // The route on screen: direction, then the stores by their codes' lists.
    void route(int opt, qint64 from, qint64 to) {
        direction(opt);
        if (opt != 2) pickStore("Branchtxt", from);
        if (opt != 1) pickStore("FBtxt", to);
    }
    // A line as a storekeeper enters it: the product by name, the quantity, added.
    void addLine(const QString& product, const QString& quantity) {
        typeInList("Producttxt", product);
        type("Amounttxt", quantity);
        press("AddBut");
    }

    QTableView* grid() const { return w<QTableView>("FG"); }
    int lineCount() const { return grid()->isEnabled() ? grid()->model()->rowCount() : 0; }
    QString cell(int row, int column) const { return grid()->model()->index(row - 1, column).data().toString(); }
    QColor colour(int row) const {
        return grid()->model()->index(row - 1, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    void clickRow(int row) {
        QTableView* g = grid();
        const QModelIndex index = g->model()->index(row - 1, TransferCol::Product);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
};

}  // namespace tirvex::test
