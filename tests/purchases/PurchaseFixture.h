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

#include "DocumentControls.h"
#include "ModalCloser.h"
#include "ShopRows.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "purchases/CompinFrm.h"
#include "purchases/PurchaseGrid.h"

namespace tirvex::test {

inline void setVat(double rate) {
    db().exec(QStringLiteral("DELETE FROM Setup"));
    db().exec(QStringLiteral("INSERT INTO Setup (id, Company, Tax_add) VALUES (1, 'Shop', ?)"), {rate});
}

// Works the purchase form by its controls' names.
class PurchaseDriver : public DocumentControls<CompinFrm, PurchaseCol::Product> {
public:
    PurchaseDriver() { typeInto = typeKeys; }
    void open() { showAsWindow(); }

    QStringList line(int row) const {
        QStringList cells;
        for (int c = 0; c < PurchaseCol::Count; ++c) cells << cell(row, c);
        return cells;
    }
};

}  // namespace tirvex::test
