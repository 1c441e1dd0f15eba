/*
 * Writes rows straight into the shop's tables and drives a statement window with mouse and
 * keyboard, so a test can compare what it stored with what the grid shows. The insert helpers go
 * through db(), so the test's database must be in place before they run; those that return an id
 * hand it on for the documents and vouchers that refer to it. StatementDriver then opens the form,
 * names the party, sets the period, builds and reads the grid back as text. The screen setup
 * stands apart from this: it works through the environment and has to run before QApplication
 * exists.
 */
#pragma once

// Shops for the statement tests: customers and suppliers with their documents and vouchers written
// straight into the tables the other modules keep, and the windows worked as a user works them.

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "TestFolder.h"
#include "TestForms.h"
#include "TestPlatform.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Session.h"
#include "statements/StatementWindow.h"

namespace tirvex::test {

// The customer statement is designed for a screen wider than the offscreen platform's 800 pixels:
// a screen of 1600 × 1200, so the pointer reaches every button. Call before the application starts.
inline void useWideScreen() {
    // The file is written anew on each run with the same content, so one left by an earlier run
    // does no harm.
    const QString config = QDir::temp().filePath(QStringLiteral("statement-screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96}]})");
    // Closed before the variable is set, so the content is flushed to disk by the time
    // QApplication loads the platform plugin and reads it.
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}

// A test main on the wide screen.
#define STATEMENT_TEST_MAIN(TestClass)                  \
    int main(int argc, char** argv) {                   \
        tirvex::test::useWideScreen();                  \
        QApplication app(argc, argv);                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);        \
        TestClass tc;                                   \
        QTEST_SET_MAIN_SOURCE_PATH                      \
        return QTest::qExec(&tc, argc, argv);           \
    }

inline QString isoDay(const QDate& d) { return d.toString(Qt::ISODate); }
// The day as one number that sorts in date order: 1 March 2026 gives 2026 * 10000 + 3 * 100 + 1 =
// 20260301. The tables keep it beside the ISO text, so both must come from the same date.
inline int dayNo(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// One line of a document; product is an id from addProduct, and the line total is worked out when
// it is written.
struct Line {
    qint64 product;
    double amount, price;
};

inline qint64 addProduct(const QString& name) {
    db().exec(QStringLiteral("INSERT INTO Products (Product) VALUES (?)"), {name});
    return db().lastInsertId();
}

// Without rsd the column is stored as null, which is not the same as passing 0.
inline qint64 addCustomer(const QString& name, int md = 0, QVariant rsd = QVariant(), int active = 1) {
    db().exec(QStringLiteral("INSERT INTO Customers (Name, Active, MD, RSD) VALUES (?, ?, ?, ?)"), {name, active, md, rsd});
    return db().lastInsertId();
}

inline qint64 addSupplier(const QString& name, int md = 0, QVariant rsd = QVariant()) {
    db().exec(QStringLiteral("INSERT INTO Company (Name, MD, RSD) VALUES (?, ?, ?)"), {name, md, rsd});
    return db().lastInsertId();
}

// Table and key names cannot be bound as parameters, so they are put into the text, while the
// values are bound. TotalSum is amount times price: 2 at 3.5 stores 7. An empty list writes
// nothing.
inline void addLines(const char* table, const char* key, qint64 id, const std::vector<Line>& lines) {
    for (const Line& l : lines)
        db().exec(QStringLiteral("INSERT INTO %1 (%2, Component_id, Amount, Price, TotalSum) VALUES (?, ?, ?, ?, ?)")
                      .arg(QLatin1String(table), QLatin1String(key)),
                  {id, l.product, l.amount, l.price, l.amount * l.price});
}

inline qint64 addSale(qint64 customer, const QString& invNo, const QDate& day, const QString& time, double net,
                      const std::vector<Line>& lines = {}) {
    // The net amount is stored as given and not summed from the lines, so a test that needs the
    // two to agree must pass matching figures.
    db().exec(QStringLiteral("INSERT INTO Sell_Computer (InvNo, DateofSale, DateofSaleNo, STime, CustomerId, Pure_Amount) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {invNo, isoDay(day), dayNo(day), time, customer, net});
    // Read before the lines are written, because each of their inserts would replace the last
    // insert id.
    const qint64 id = db().lastInsertId();
    addLines("Components", "SellComputer_id", id, lines);
    return id;
}

inline qint64 addCard(qint64 customer, const QString& invNo, const QDate& day, const QString& time, double amount,
                      double paid = 0) {
    // Payed is a flag, set by a part payment too, Pay is the sum and Rem what is left: 100 with 30
    // paid stores 1, 30 and 70.
    db().exec(QStringLiteral("INSERT INTO Maint (InvNo, CustomerId, ReceiveDate, ReceiveDateno, MTime, Amount, Payed, Pay, "
                             "Rem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {invNo, customer, isoDay(day), dayNo(day), time, amount, paid > 0 ? 1 : 0, paid, amount - paid});
    return db().lastInsertId();
}

// A purchase (Comp_in), a purchase return (ReComp_in) or a sales return (ReSComp_in): one shape.
inline qint64 addInward(const char* table, qint64 id, qint64 party, const QString& invNo, const QDate& day,
                        const QString& time, double total, const std::vector<Line>& lines = {}) {
    // An id above zero is written as given; otherwise null is bound and the table supplies one.
    // The party goes into Company_id for all three tables, a sales return included.
    db().exec(QStringLiteral("INSERT INTO %1 (id, InvNo, Company_id, Date_of_Purchase, DateNo_of_Purchase, PTime, TotalSum) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(table)),
              {id > 0 ? QVariant(id) : QVariant(), invNo, party, isoDay(day), dayNo(day), time, total});
    const qint64 written = db().lastInsertId();
    // The lines table is the document table's name plus "_data", so Comp_in writes to
    // Comp_in_data, yet the key column is Comp_in_id whichever table is used.
    addLines(QByteArray(table).append("_data").constData(), "Comp_in_id", written, lines);
    return written;
}

// A receipt ("Receipt") or a payment ("Pays") voucher.
inline void addVoucher(const char* table, int custKind, qint64 party, const QString& no, const QDate& day,
                       const QString& time, double amount, int payKind = 0) {
    // The two voucher tables differ only in the name of their time column.
    const QString timeColumn = QLatin1String(table) == QLatin1String("Receipt") ? QStringLiteral("RTime") : QStringLiteral("PTime");
    // A cheque number is stored for payKind 1 alone; other kinds leave it null.
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, %2, CustKind, CustID, PayKind, CheckNo, Amount) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(table), timeColumn),
              {no, isoDay(day), dayNo(day), time, custKind, party, payKind, payKind == 1 ? QVariant(QStringLiteral("55501")) : QVariant(),
               amount});
}

// Works a statement window as a user does.
template <class Form>
struct StatementDriver {
    // Null until open() has run; the other methods use it unchecked, so open() comes first.
    Form* form = nullptr;

    void open() {
        forms().show<Form>(ShowMode::Window);
        form = forms().template loaded<Form>();
        QVERIFY(form);
        form->activateWindow();
        // Clicks and typing start only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void press(OwnerButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types the party's exact name into the box.
    void type(const QString& name) {
        // Typing adds to what the box holds, so the former name has to go first.
        form->CustNametxt->lineEdit()->clear();
        // The test's keyboard types Latin letters only; an Arabic name arrives as typed text.
        bool latin = true;
        // One character outside ASCII sends the whole name down the insert path. An empty name
        // counts as Latin and leaves the box empty.
        for (QChar ch : name) latin = latin && ch.unicode() < 0x80;
        if (latin) QTest::keyClicks(form->CustNametxt->lineEdit(), name);
        else form->CustNametxt->lineEdit()->insert(name);
    }
    void period(bool on, const QDate& from = {}, const QDate& to = {}) {
        // A click toggles the box, so it is sent only when the state differs; a second one would
        // undo the first.
        if (form->ChkFrom->isChecked() != on) QTest::mouseClick(form->ChkFrom, Qt::LeftButton);
        // An invalid date, the default, leaves the field as it was, so period(false) changes the
        // check box alone.
        if (from.isValid()) form->DTFrom->setDate(from);
        if (to.isValid()) form->DTTo->setDate(to);
    }
    void build() { press(form->ownerButton1); }
    QString cell(int row, int column) const {
        return form->FG->model()->index(row, column).data().toString();
    }
    int rows() const { return form->FG->model()->rowCount(); }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < rows(); ++r) out << cell(r, c);
        return out;
    }
};

// The values of one column of a table, in its rowid order; null as "null".
inline QStringList tableColumn(const QString& table, const QString& column, const QString& where = QString()) {
    QStringList out;
    // The where text is placed as it stands before ORDER BY, so it must bring its own WHERE
    // keyword.
    Query q = db().query(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid").arg(column, table, where));
    while (q.next()) out << (q.isNull(0) ? QStringLiteral("null") : q.value(0).toString());
    return out;
}

}  // namespace tirvex::test
