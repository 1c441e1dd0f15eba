/*
 * Seeds the staff, ledger and sales tables through SQL and works a form's widgets with simulated
 * mouse and key events. A test first inserts its rows with the free functions, using the id of a
 * new member to tie ledger and sales rows to him, then opens a form and drives it through
 * StaffDriver. The driver looks widgets up by name and reads grids back as lists of text, so a
 * whole row or column compares in one step. The inserts go through db(), so the test's database
 * must be in place before a helper is called.
 */
#pragma once

// Shared by the staff tests: members and ledger rows written as the other windows write them, and
// helpers that work the staff windows as a user does.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "Scalars.h"
#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestPlatform.h"
#include "Tools.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"

namespace tirvex::test {

// Filled by position in the tests, so the field order must not change: {"Zaid", "Amer", QString(),
// 900, 0, 0} sets fix 900, percent 0 and active 0.
struct Member {
    QString first;
    QString last = QStringLiteral("Nasser");
    // Left empty, addMember stores the lower-cased first name instead, so "Omar" gets "omar".
    QString user;
    double fix = 0;
    double percent = 0;
    int active = 1;
    QString phone = QString();
    QString address = QString();
};

inline qint64 addMember(const Member& m) {
    db().exec(QStringLiteral("INSERT INTO Staff (First_Name, Last_Name, UserName, Pwd, Phone, Address, FixSalary, "
                             "SalaryPercent, Active, Admin) VALUES (?, ?, ?, '-', ?, ?, ?, ?, ?, 0)"),
              {m.first, m.last, m.user.isEmpty() ? m.first.toLower() : m.user, m.phone, m.address, m.fix, m.percent,
               m.active});
    return db().lastInsertId();
}

// A ledger row as the incentives window writes it (done 0) or a salary save settles (done 1).
inline qint64 addLedger(qint64 staff, const QDate& day, double tribute, double rebate, int done = 0,
                        const QString& text = QStringLiteral("entry")) {
    // A settled row fills ETribute and ERebate and leaves Tribute and Rebate null; an open row
    // does the reverse and leaves done to the table's default.
    if (done)
        db().exec(QStringLiteral("INSERT INTO ElMasrofat (MId, DT_Purchase, DT_Purchaseno, ETribute, ERebate, Description, "
                                 "done) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                  {staff, day.toString(Qt::ISODate), day.toString(QStringLiteral("yyyyMMdd")).toLongLong(), tribute,
                   rebate, text});
    else
        db().exec(QStringLiteral("INSERT INTO ElMasrofat (MId, DT_Purchase, DT_Purchaseno, Tribute, Rebate, Description) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {staff, day.toString(Qt::ISODate), day.toString(QStringLiteral("yyyyMMdd")).toLongLong(), tribute,
                   rebate, text});
    return db().lastInsertId();
}

// The day is stored twice, as ISO text and as a number: 20 March 2024 becomes 2024-03-20 and
// 20240320.
inline void addSale(qint64 staff, const QDate& day, double net) {
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (Employee_Name, Pure_Amount, DateofSale, DateofSaleNo) "
                             "VALUES (?, ?, ?, ?)"),
              {staff, net, day.toString(Qt::ISODate), day.toString(QStringLiteral("yyyyMMdd")).toLongLong()});
}

template <class Form>
class StaffDriver : public FormControls<Form> {
public:
    using FormControls<Form>::form;
    // Select-all and Backspace clear the old text by key, so an empty text leaves the box empty
    // and the form sees real edits.
    void type(const char* name, const QString& text) {
        auto* box = this->template w<QLineEdit>(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty()) typeText(box, text);
    }
    // The pointer moves onto the button first, as a hand does: the button follows the pointer.
    void press(const char* name) {
        auto* b = this->template w<OwnerButton>(name);
        QTest::mouseMove(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Chooses a list entry as a user does: opens nothing, moves with the keys onto it.
    void choose(const char* name, int entry) {
        auto* combo = this->template w<QComboBox>(name);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < entry; ++i) QTest::keyClick(combo, Qt::Key_Down);
        // Reports an entry the keys could not reach, such as -1 from a failed findData. QCOMPARE
        // returns from this helper only; the calling test runs on.
        QCOMPARE(combo->currentIndex(), entry);
    }
    void pressByKey(const char* name) {
        auto* b = this->template w<OwnerButton>(name);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    void clickRow(const char* grid, int row) {
        auto* g = this->template w<QTableWidget>(grid);
        // The rectangle is in viewport coordinates, so the click goes to the viewport. Column 0 of
        // the row must hold an item.
        const QRect r = g->visualItemRect(g->item(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    QStringList column(const char* grid, int c) const {
        auto* g = this->template w<QTableWidget>(grid);
        QStringList texts;
        // A cell without an item reads as an empty string, so the list has one entry per row.
        for (int r = 0; r < g->rowCount(); ++r) texts << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return texts;
    }
    QStringList row(const char* grid, int r) const {
        auto* g = this->template w<QTableWidget>(grid);
        QStringList texts;
        for (int c = 0; c < g->columnCount(); ++c) texts << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return texts;
    }
};

}  // namespace tirvex::test
