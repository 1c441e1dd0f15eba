#pragma once

#include <QDate>
#include <QString>

#include "documents/DocumentList.h"

namespace tirvex {

class Database;

// The five searches of the card list.
enum class CardSearch { Number, BookNumber, Serial, Status, CustomerPeriod };

struct CardSearchFilter {
    CardSearch kind = CardSearch::CustomerPeriod;
    QString text;             // the number, book number or serial sought, exactly as typed
    DayRange period;
    bool byDelivery = false;  // the customer search's period on the delivery date
    int status = 0;           // 1..6, 0 for every status
    qint64 customerId = 0;    // 0 for every customer
    bool notDelivered = false;
};

// The grid's columns.
namespace CardCol {
enum { Employee, Customer, Received, Delivered, Description, Amount, Paid, Delivery, Count };
}

// The cards a search finds, as the list shows them, with the staff and customer names joined in
// the one query; in the database's own order.
ListedRows SearchCards(Database& db, const CardSearchFilter& filter);

// The first customer, active or not, whose telephone is `number`, else whose mobile is.
std::optional<std::pair<qint64, QString>> CustomerByPhoneOrMobile(Database& db, const QString& number);

// "استعلام عن بطاقات الصيانة من الفترة " with both dates, each set off by two blanks.
QString CardListTitle(const QDate& from, const QDate& to);

}  // namespace tirvex
