#pragma once

// Shared by the tests of the voucher lists, the finders and the expenses statement: vouchers
// written straight into their tables, and the texts of a list grid.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QRadioButton>
#include <QTableView>

#include "VoucherFixture.h"
#include "money/VoucherStore.h"

namespace tirvex::test {

struct StoredRow {
    QString number;
    QDate date;
    int custKind = 1;
    qint64 custId = 0;
    int payKind = 0;
    double amount = 0;
    QString chequeNo;
    QString bank = QStringLiteral("-- اختر --");
    QString detail;
};

inline void addVoucher(VoucherBook book, const StoredRow& r) {
    db().exec(QStringLiteral("INSERT INTO %1 (ReceNo, ReceDate, ReceDateNo, CustKind, CustID, PayKind, CheckNo, Bank, "
                             "CheckDue, CheckDueNo, Amount, Detail, Employee_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
                  .arg(voucherTables(book).vouchers),
              {r.number, r.date.toString(Qt::ISODate), r.date.toString(QStringLiteral("yyyyMMdd")).toLongLong(), r.custKind,
               r.custId, r.payKind, r.chequeNo, r.bank, r.date.toString(Qt::ISODate),
               r.date.toString(QStringLiteral("yyyyMMdd")).toLongLong(), r.amount, r.detail});
}

// The grid's cells as shown, one list per row, the heading row left out.
inline QList<QStringList> gridRows(QTableView* grid) {
    QList<QStringList> rows;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
        rows << cells;
    }
    return rows;
}

// Column 0 of every row.
inline QStringList gridNumbers(QTableView* grid) {
    QStringList numbers;
    for (const QStringList& row : gridRows(grid)) numbers << row.value(0);
    return numbers;
}

inline void clickCell(QTableView* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace tirvex::test
