#pragma once

// Shared by the purchase tests: shop rows written straight into the tables, and a driver that works
// the purchase form by its controls' names.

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
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseGrid.h"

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

inline void setVat(double rate) {
    db().exec(QStringLiteral("DELETE FROM Setup"));
    db().exec(QStringLiteral("INSERT INTO Setup (id, Company, Tax_add) VALUES (1, 'Shop', ?)"), {rate});
}

// Types key by key; characters beyond ASCII (Arabic digits) arrive as the keyboard sends them.
inline void typeKeys(QWidget* target, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Works the purchase form by its controls' names.
class PurchaseDriver : public FormControls<CompinFrm> {
public:
    void open() { showAsWindow(); }

    QStringList items(const char* name) const {
        auto* c = w<QComboBox>(name);
        c->setFocus();  // a list is filled when the user first reaches it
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
            typeKeys(b, text);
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
    void pick(const char* name, int entry) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        while (c->currentIndex() < entry) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > entry) QTest::keyClick(c, Qt::Key_Up);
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
    QStringList line(int row) const {
        QStringList cells;
        for (int c = 0; c < PurchaseCol::Count; ++c) cells << cell(row, c);
        return cells;
    }
    QColor colour(int row) const {
        return grid()->model()->index(row - 1, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    void clickRow(int row) {
        QTableView* g = grid();
        const QModelIndex index = g->model()->index(row - 1, PurchaseCol::Product);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
};

}  // namespace tirvex::test
