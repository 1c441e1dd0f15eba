/*
 * Finds repair cards for the list window and turns them into rows of display text. SearchCards
 * starts from one SELECT, appends the condition of the chosen search together with its values, and
 * formats each record it reads. The phone look-up is separate and returns a customer's id and
 * name, and CardListTitle words the period for a heading.
 */
#include "repairs/RepairListStore.h"

#include <optional>

#include "core/Amount.h"
#include "database/Database.h"

namespace tirvex {

// The left joins keep a card in the list when its employee or customer no longer exists; the name
// cell is then empty.
ListedRows SearchCards(Database& db, const CardSearchFilter& f) {
    QString sql = QStringLiteral(
        "SELECT m.id, s.id, s.First_Name, s.Last_Name, c.Name, m.ReceiveDate, m.DelevaryDate, m.Des, m.Amount, m.Payed, "
        "m.DelChk FROM Maint AS m LEFT JOIN Staff AS s ON s.id = m.EmployeeId "
        "LEFT JOIN Customers AS c ON c.id = m.CustomerId WHERE ");
    // Values must be added in the order of the question marks in the SQL, because bindAll gets
    // them only as a list.
    std::vector<QVariant> values;
    switch (f.kind) {
    case CardSearch::Number: sql += QStringLiteral("m.InvNo = ?"); values.emplace_back(f.text); break;
    case CardSearch::BookNumber: sql += QStringLiteral("m.refno = ?"); values.emplace_back(f.text); break;
    case CardSearch::Serial: sql += QStringLiteral("m.SerialNo = ?"); values.emplace_back(f.text); break;
    case CardSearch::Status:
        // The day number as a number finds the rows the text comparison of eight digits found.
        sql += QStringLiteral("m.ReceiveDateno BETWEEN ? AND ?");
        values.emplace_back(f.period.from);
        values.emplace_back(f.period.to);
        // Status 0 adds no condition, so cards of every state in the period are found, including
        // those whose state was never chosen.
        if (f.status > 0) {
            sql += QStringLiteral(" AND m.CardStatus = ?");
            values.emplace_back(f.status);
        }
        break;
    case CardSearch::CustomerPeriod:
        // BETWEEN includes both end days. The tick for delivery only changes which day column is
        // compared; the customer and undelivered conditions below apply either way.
        sql += f.byDelivery ? QStringLiteral("m.DelevaryDateno BETWEEN ? AND ?") : QStringLiteral("m.ReceiveDateno BETWEEN ? AND ?");
        values.emplace_back(f.period.from);
        values.emplace_back(f.period.to);
        if (f.customerId != 0) {
            sql += QStringLiteral(" AND m.CustomerId = ?");
            values.emplace_back(f.customerId);
        }
        if (f.notDelivered) sql += QStringLiteral(" AND m.DelChk = 0");
        break;
    }
    Query q = db.query(sql);
    q.bindAll(values);
    ListedRows rows;
    auto text = [&](int c) { return q.isNull(c) ? QString() : q.toText(c); };
    while (q.next()) {
        ListedRow row;
        row.id = q.toInt(0);
        row.cells.reserve(CardCol::Count);
        // The cells must follow the order of CardCol. Column 1 is the joined staff id: when it is
        // null the cell stays empty instead of holding just the blank between two missing names.
        row.cells << (q.isNull(1) ? QString() : text(2) + u' ' + text(3)) << text(4) << ListDate(text(5))
                  << ListDate(text(6)) << text(7) << FormatAmount(q.toDouble(8));
        // A null flag becomes -1, which matches neither text, so only a stored 0 or 1 is worded
        // and any other value leaves the cell empty.
        const qint64 paid = q.isNull(9) ? -1 : q.toInt(9);
        row.cells << (paid == 0 ? QStringLiteral("لم يتم الدفع") : paid == 1 ? QStringLiteral("تم الدفع") : QString());
        const qint64 delivered = q.isNull(10) ? -1 : q.toInt(10);
        row.cells << (delivered == 0   ? QStringLiteral("لم يتم التسليم")
                      : delivered == 1 ? QStringLiteral("تم التسليم")
                                       : QString());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Tries the telephone column for the whole table before the mobile column: if the number is one
// customer's Phone and another's Mobile, the first one is returned. The column name is put into
// the SQL because a name can't be bound, and it comes only from the two literals here.
std::optional<std::pair<qint64, QString>> CustomerByPhoneOrMobile(Database& db, const QString& number) {
    for (const char* column : {"Phone", "Mobile"}) {
        Query q = db.query(QStringLiteral("SELECT id, Name FROM Customers WHERE %1 = ? LIMIT 1").arg(QLatin1String(column)));
        q.bind(1, number);
        if (q.next()) return std::make_pair(q.toInt(0), q.isNull(1) ? QString() : q.toText(1));
    }
    return std::nullopt;
}

QString CardListTitle(const QDate& from, const QDate& to) {
    return QStringLiteral("استعلام عن بطاقات الصيانة من الفترة ") + u' ' + from.toString(QStringLiteral("yyyy/MM/dd")) +
           u' ' + QStringLiteral(" إلى الفترة ") + u' ' + to.toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace tirvex
