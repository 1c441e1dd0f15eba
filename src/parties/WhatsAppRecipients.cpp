/*
 * Chooses the customers a WhatsApp message can go to and prepares the counters and the send
 * address for it. Three queries give recipients: active customers, customers by recent sales
 * activity, and customers with sales between two dates, the last by way of the CustBalance table.
 * The rest works on text alone, apart from the country prefix, which is a setting of the
 * installation. Dates are compared as day numbers.
 */
#include "parties/WhatsAppRecipients.h"

#include <QSet>
#include <QUrl>
#include <algorithm>

#include "database/Database.h"
#include "core/ProgramFolder.h"
#include "core/StoredDates.h"

namespace tirvex {

std::vector<Recipient> ActiveRecipients(Database& db) {
    std::vector<Recipient> out;
    Query q = db.query(QStringLiteral("SELECT Name, Mobile FROM Customers WHERE Active = 1 ORDER BY Name"));
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Each entry sets how far back to look and how many sales count as active: entry 2 means six
// months and 12 sales. Entry 0, and an index of -1 from a box without a choice, fall to one month
// and 3 sales.
ActivityPeriod ActivityPeriodFor(const QDate& today, int entry) {
    switch (entry) {
    case 1: return {today.addMonths(-3), 9};
    case 2: return {today.addMonths(-6), 12};
    case 3: return {today.addYears(-1), 36};
    default: return {today.addMonths(-1), 3};
    }
}

std::vector<Recipient> ActivityRecipients(Database& db, const ActivityPeriod& period, bool stagnant) {
    std::vector<Recipient> out;
    const qint64 cutOff = DayNumber(period.cutOff);
    // One pass over the sales since the cut-off, through the date index, instead of a query per customer.
    const QString sql =
        stagnant ? QStringLiteral("SELECT Name, Mobile FROM Customers c WHERE NOT EXISTS "
                                  "(SELECT 1 FROM Sell_Computer s WHERE s.CustomerId = c.id AND s.DateofSaleNo > ?) "
                                  "ORDER BY id")
                 : QStringLiteral("SELECT Name, Mobile FROM Customers c JOIN (SELECT CustomerId, COUNT(*) AS n "
                                  "FROM Sell_Computer WHERE DateofSaleNo >= ? GROUP BY CustomerId) s "
                                  "ON s.CustomerId = c.id WHERE s.n >= ? ORDER BY c.id");
    Query q = db.query(sql);
    q.bind(1, cutOff);
    // The stagnant query has a single placeholder, so the threshold is bound for the other one
    // alone. The two lists do not cover everybody: with a threshold of 3, a customer with two
    // sales after the cut-off day is in neither.
    if (!stagnant) q.bind(2, period.threshold);
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

std::vector<Recipient> SalesDateRecipients(Database& db, const QDate& from, const QDate& to) {
    {
        // Emptying and refilling commit together, and the block ends the transaction before the
        // table is read back.
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM CustBalance"));
        Query sales = db.query(QStringLiteral(
            "SELECT c.id, c.Name, c.Mobile FROM Sell_Computer s JOIN Customers c ON c.id = s.CustomerId "
            "WHERE s.DateofSaleNo BETWEEN ? AND ? ORDER BY s.id"));
        sales.bind(1, DayNumber(from));
        sales.bind(2, DayNumber(to));
        QSet<QString> names;
        Query add = db.query(QStringLiteral("INSERT INTO CustBalance (Name, Tele, Balance) VALUES (?, ?, ?)"));
        while (sales.next()) {
            const QString name = sales.value(1).toString();
            // One row per name, as the table compares its names.
            if (names.contains(name)) continue;
            names.insert(name);
            add.bindAll({name, sales.value(2), sales.value(0)});
            add.exec();
        }
        tx.commit();
    }
    std::vector<Recipient> out;
    Query q = db.query(QStringLiteral("SELECT Name, Tele FROM CustBalance ORDER BY Name"));
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Counts UTF-16 units, so "a", a line break and "b" give 3 + 1 = 4, and an emoji outside the basic
// plane counts as two.
int MessageLength(const QString& text) { return int(text.size() + text.count(u'\n')); }

QString CharacterCounterText(const QString& text) {
    return QStringLiteral("عدد الحروف ") + QString::number(MessageLength(text));
}

QString MessageCounterText(const QString& text) {
    const int length = MessageLength(text);
    // Rounds up: 70 gives 1, 71 gives 140 / 70 = 2, and 141 gives 210 / 70 = 3. The first branch
    // keeps an empty message at 1, where the division would give 0.
    const int parts = length <= 70 ? 1 : (length + 69) / 70;
    return QStringLiteral("الرسائل: ") + QString::number(parts);
}

QString WhatsAppCountryPrefix() {
    return installationSetting(QStringLiteral("WhatsApp/CountryPrefix"), QStringLiteral("+20 "));
}

QByteArray WhatsAppSendAddress(const QString& mobile, const QString& message, const QString& prefix) {
    const QString number = mobile.trimmed();
    // With the prefix "+20 ", the mobile "01234567890" loses its leading 0 and the phone becomes
    // %2B20%201234567890. A number of ten characters or fewer is used whole.
    return QByteArrayLiteral("whatsapp://send?phone=") + QUrl::toPercentEncoding(prefix + number.right(10)) +
           QByteArrayLiteral("&text=") + QUrl::toPercentEncoding(message);
}

}  // namespace tirvex
