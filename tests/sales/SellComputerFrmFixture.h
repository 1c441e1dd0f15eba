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

#include "DocumentControls.h"
#include "ModalCloser.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/EntryList.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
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
class SalesDriver : public DocumentControls<SellComputerFrm, SalesCol::Product> {
public:
    void open() { showAsWindow(); }

    // The receipt vouchers the form's saves opened, each closed at once.
    ModalCloser<VoucherFrm> receipts;

    QStringList line(int row) const {
        QStringList cells;
        for (int c = 0; c < SalesCol::Count; ++c) cells << cell(row, c);
        return cells;
    }
};

}  // namespace tirvex::test
