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
#include "returns/ReturnFrm.h"
#include "returns/ReturnGrid.h"

namespace tirvex::test {

inline qint64 addCustomer(const QString& name, bool active = true) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, MD, RSD, Active) VALUES (?, 1, 0, ?)"), {name, active ? 1 : 0});
    return db().lastInsertId();
}

inline void setVat(double rate) {
    db().exec(QStringLiteral("DELETE FROM Setup"));
    db().exec(QStringLiteral("INSERT INTO Setup (id, Company, TaxNo, Tax_add) VALUES (1, 'ABC', '300000000000003', ?)"),
              {rate});
}

// Works a return form by its controls' names.
class ReturnDriver : public DocumentControls<ReturnFrm, ReturnCol::Product> {
public:
    template <class Form>
    void open(ShowMode mode = ShowMode::Window) {
        forms().show<Form>(mode);
        form = forms().loaded<Form>();
        QVERIFY(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
    }

    QString colourOf(int row) const {
        const QColor c = colour(row);
        return QString::number(c.red() + c.green() * 256 + c.blue() * 65536);
    }
};

}  // namespace tirvex::test
