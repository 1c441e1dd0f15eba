/*
 * Inserts a product group, an item, a supplier or a store on the session's connection and returns
 * the new row's id. A group goes in before its items, since an item carries the group's id. Each
 * id is read straight after its insert, before another insert on the connection can replace it.
 */
#pragma once

// Shop rows the document tests write straight into the tables, as the catalogue, supplier and
// store windows write them.

#include <QString>
#include <QVariant>

#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::test {

inline qint64 addGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

struct Item {
    QString name;
    qint64 group = 0;
    // Null unless the test sets it, unlike the amounts below, which start at 0.
    QVariant barcode;
    QVariant available = 0;
    QVariant buying = 0;
    QVariant selling = 0;
    QVariant discount = 0;  // ReAmount
    bool service = false;
};

inline qint64 addItem(const Item& i) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, BarCode, Available, Buying_Value, Selling_Value, "
                             "ReAmount, schk) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {i.name, i.group, i.barcode, i.available, i.buying, i.selling, i.discount, i.service ? 1 : 0});
    return db().lastInsertId();
}

inline qint64 addSupplier(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES (?, 1, 0)"), {name});
    return db().lastInsertId();
}

inline qint64 addStore(const QString& code, const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Branches (Code, Name) VALUES (?, ?)"), {code, name});
    return db().lastInsertId();
}

}  // namespace tirvex::test
