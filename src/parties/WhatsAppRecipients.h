#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace tirvex {

class Database;

// One row of the WhatsApp recipient list: the customer's name and mobile as stored.
struct Recipient {
    QString name;
    QString mobile;
};

// Every active customer, by name.
std::vector<Recipient> ActiveRecipients(Database& db);

// The period entries of the activity fill: "شهر", "3 شهر", "6 شهر", "عام".
struct ActivityPeriod {
    QDate cutOff;
    int threshold;
};
// Today back by the entry's months (a shorter month ends on its last day).
ActivityPeriod ActivityPeriodFor(const QDate& today, int entry);

// Customers, active or not, by sales since the cut-off: with `stagnant`, those with no sale
// after the cut-off day (never bought included); otherwise those with at least the threshold
// of sales on or after it.
std::vector<Recipient> ActivityRecipients(Database& db, const ActivityPeriod& period, bool stagnant);

// The customers of the sales dated from `from` to `to`, both included: CustBalance is emptied
// and gets one row per name (the first customer met of a name, Balance = his id); the rows come
// back by name.
std::vector<Recipient> SalesDateRecipients(Database& db, const QDate& from, const QDate& to);

// The message box's length: a line break counts as two characters.
int MessageLength(const QString& text);
inline constexpr int kMessageLimit = 160;
// "عدد الحروف n" and "الرسائل: p", p the parts of 70 characters (at least 1).
QString CharacterCounterText(const QString& text);
QString MessageCounterText(const QString& text);

// The country prefix before every number (setting WhatsApp/CountryPrefix, "+20 " by default).
QString WhatsAppCountryPrefix();
// whatsapp://send?phone=<prefix + the last ten characters of the trimmed mobile>&text=<message>,
// phone and text percent-encoded as UTF-8, so "&", "#" and line breaks arrive as typed.
QByteArray WhatsAppSendAddress(const QString& mobile, const QString& message, const QString& prefix);

}  // namespace tirvex
