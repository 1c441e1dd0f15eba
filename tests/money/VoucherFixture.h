#pragma once

// Shared by the voucher tests: parties written straight into their tables, and a driver that works
// a voucher form by its controls' names.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "FormControls.h"
#include "StaffRows.h"
#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "catalogue/CatalogueFixture.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Session.h"
#include "money/VoucherFrm.h"

namespace tirvex::test {

inline qint64 addRow(const QString& table, const QString& column, const QString& name, const QString& extra = {},
                     const QVariant& extraValue = {}) {
    if (extra.isEmpty())
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {name});
    else
        db().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, column, extra), {name, extraValue});
    return db().lastInsertId();
}
inline qint64 addCustomer(const QString& name, int active = 1) {
    return addRow(QStringLiteral("Customers"), QStringLiteral("Name"), name, QStringLiteral("Active"), active);
}
inline qint64 addBank(const QString& name) { return addRow(QStringLiteral("Banks"), QStringLiteral("Name"), name); }
inline qint64 addCompany(const QString& name) { return addRow(QStringLiteral("Company"), QStringLiteral("Name"), name); }
inline qint64 addExpenseItem(const QString& name) { return addRow(QStringLiteral("Masrofat"), QStringLiteral("Name"), name); }
inline qint64 addAccount(const QString& name) {
    return addRow(QStringLiteral("AccountsName"), QStringLiteral("AccountName"), name);
}

inline qint64 scalarInt(const QString& sql, std::initializer_list<QVariant> values = {}) {
    return db().scalar(sql, values).toLongLong();
}

// Works ReceFrm or PayFrm as a user does.
class VoucherDriver : public FormControls<VoucherFrm> {
public:
    void open(VoucherBook book) {
        if (book == VoucherBook::Receipt)
            showAsWindow<ReceFrm>();
        else
            showAsWindow<PayFrm>();
    }
    // The entries of a list as the user finds them on going to it.
    QStringList entries(const char* name) const {
        QStringList list;
        auto* c = w<QComboBox>(name);
        c->setFocus();
        for (int i = 0; i < c->count(); ++i) list << c->itemText(i);
        return list;
    }
    int index(const char* name) const { return w<QComboBox>(name)->currentIndex(); }
    // Types into a box or the editable name list, replacing what it held.
    void type(const char* name, const QString& text) {
        QWidget* box = w<QWidget>(name);
        if (auto* c = qobject_cast<QComboBox*>(box)) box = c->lineEdit();
        box->setFocus();
        if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->selectAll();
        if (auto* l = qobject_cast<QLineEdit*>(box)) l->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty()) typeKeys(box, text);
    }
    // Chooses an entry of a list with the arrow keys.
    void pick(const char* name, int entry) {
        auto* c = w<QComboBox>(name);
        c->setFocus();
        if (c->currentIndex() < 0) QTest::keyClick(c, Qt::Key_Home);
        while (c->currentIndex() < entry) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > entry) QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(c->currentIndex(), entry);
    }
    void pickText(const char* name, const QString& entry) {
        w<QComboBox>(name)->setFocus();
        const int i = w<QComboBox>(name)->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        pick(name, i);
    }
};

}  // namespace tirvex::test
