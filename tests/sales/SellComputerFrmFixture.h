#pragma once

// Shared by the sales form tests: catalogue rows written straight into the tables, and a driver
// that works the sales form by its controls' names.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "FormControls.h"
#include "ModalCloser.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/EntryList.h"
#include "controls/OwnerButton.h"
#include "core/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "documents/LineGrid.h"
#include "money/VoucherFrm.h"
#include "sales/SellComputerFrm.h"

namespace tirvex::test {

inline qint64 addProductGroup(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products_Group (Groupt) VALUES (?)"), {name});
    return db().lastInsertId();
}

struct SaleItem {
    QString name;
    qint64 group = 0;
    QVariant barcode;
    double selling = 0;
    double buying = 0;
    double available = 10;
    double discount = 0;  // per unit
    bool vatOnTop = false;
    bool service = false;
    QString location = QString();
};

inline qint64 addSaleItem(const SaleItem& i) {
    db().exec(QStringLiteral("INSERT INTO Products (Product, Group_id, Available, Buying_Value, Selling_Value, BarCode, "
                             "ReAmount, ExpChk, schk, Location) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {i.name, i.group, i.available, i.buying, i.selling, i.barcode, i.discount, i.vatOnTop ? 1 : 0,
               i.service ? 1 : 0, i.location});
    return db().lastInsertId();
}

inline void setVatRate(double rate) {
    db().exec(QStringLiteral("DELETE FROM Setup"));
    db().exec(QStringLiteral("INSERT INTO Setup (id, Company, Tax_add) VALUES (1, 'Shop', ?)"), {rate});
}

// Works the sales form by its controls' names.
class SalesDriver : public FormControls<SellComputerFrm> {
public:
    void open() { showAsWindow(); }

    // The receipt vouchers the form's saves opened, each closed at once.
    ModalCloser<VoucherFrm> receipts;

    // The entries of a list as the user finds them on reaching it.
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
    // Types into an editable list's box, key by key.
    void typeInList(const char* name, const QString& text) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
    // The scanner types its code into the scanner box, character by character.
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
    // The control, or a part of it (an editable list's box), holds the focus.
    bool focused(const char* name) const {
        QWidget* at = QApplication::focusWidget();
        QWidget* control = w<QWidget>(name);
        return at && (at == control || control->isAncestorOf(at));
    }
    void press(const char* name) { QTest::mouseClick(w<OwnerButton>(name), Qt::LeftButton); }
    void arrow(bool up) { QTest::mouseClick(w<QToolButton>(up ? "UpDown2Up" : "UpDown2Down"), Qt::LeftButton); }

    QTableView* grid() const { return w<QTableView>("FG"); }
    int lineCount() const { return grid()->isEnabled() ? grid()->model()->rowCount() : 0; }
    QString cell(int row, int column) const { return grid()->model()->index(row - 1, column).data().toString(); }
    QStringList line(int row) const {
        QStringList cells;
        for (int c = 0; c < SalesCol::Count; ++c) cells << cell(row, c);
        return cells;
    }
    QColor colour(int row) const {
        return grid()->model()->index(row - 1, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    void clickRow(int row) {
        QTableView* g = grid();
        const QModelIndex index = g->model()->index(row - 1, SalesCol::Product);
        g->scrollTo(index);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
};

}  // namespace tirvex::test
