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

#include "DocumentControls.h"
#include "ShopRows.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "mainwindow/Commands.h"
#include "transfers/OutStoreFrm.h"

namespace tirvex::test {

inline qint64 addProduct(const QString& name, const QVariant& hall, double selling = 0, const QVariant& barcode = {},
                         qint64 group = 0) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, BarCode, Available, Selling_Value, schk) "
                             "VALUES (?, ?, ?, ?, ?, 0)"),
              {name, group, barcode, hall, selling});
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
class TransferDriver : public DocumentControls<OutStoreFrm, TransferCol::Product> {
public:
    TransferDriver() { typeInto = typeKeys; }
    void open() { showAsWindow(); }

    void pick(const char* name, int entry) {
        if (entry < 0) qFatal("%s has no such entry", name);
        DocumentControls::pick(name, entry);
    }
    void pickStore(const char* list, qint64 store) { pick(list, w<QComboBox>(list)->findData(store)); }
    void direction(int opt) {
        const char* names[] = {"Option1", "Option2", "Option3"};
        QTest::mouseClick(w<QRadioButton>(names[opt - 1]), Qt::LeftButton);
    }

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
};

}  // namespace tirvex::test
