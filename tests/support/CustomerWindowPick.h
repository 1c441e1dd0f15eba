#pragma once

#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/OwnerButton.h"
#include "core/Forms.h"
#include "parties/CustomersFrm.h"

namespace tirvex::test {

// Picks a customer in the customer window as a user does: the search by city over every customer,
// the one row found clicked, the choose button. `open` brings the window up modally; true when the
// pick ran.
inline bool pickByCityInCustomerWindow(const QString& city, const std::function<void()>& open) {
    bool picked = false;
    QTimer::singleShot(0, [&] {
        auto* picker = forms().loaded<CustomersFrm>();
        if (!picker || !picker->isVisible()) return;
        const auto press = [picker](const char* name) {
            QTest::mouseClick(picker->findChild<OwnerButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        };
        picker->NameSearchtxt->setText(city);
        picker->SearchFieldtxt->setCurrentIndex(2);
        picker->Activeonlycheck->setChecked(false);
        press("ownerButton9");
        QTableView* grid = picker->StaffFG;
        if (grid->model()->rowCount() == 1) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            press("ownerButton2");
            picked = true;
        }
        if (auto* left = forms().loaded<CustomersFrm>(); left && left->isVisible()) press("ownerButton3");
    });
    open();
    return picked;
}

// The rows of a namesake test: picked from the list or in the customer window ("how"), the first of
// the two or the one listed last ("firstOne").
inline void namesakePickRows() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("firstOne");
    QTest::newRow("list, the first") << QStringLiteral("list") << true;
    QTest::newRow("list, the last") << QStringLiteral("list") << false;
    QTest::newRow("customer window, the first") << QStringLiteral("window") << true;
    QTest::newRow("customer window, the last") << QStringLiteral("window") << false;
}

}  // namespace tirvex::test
