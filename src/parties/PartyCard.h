#pragma once

// The fifteen columns a customer's or a bank's card writes, the same in both tables: their SQL,
// their values in that order, and a record read back from them.

#include <QString>
#include <QVariant>
#include <vector>

#include "database/Database.h"

namespace tirvex {

inline QString PartyCardColumns() {
    return QStringLiteral("Name, ContactPerson, Address, City, PostCode, Country, Phone, Fax, Mobile, Email, VatNo, "
                          "Comment, Active, MD, RSD");
}

inline QString PartyCardSelect(const QString& table) {
    return QStringLiteral("SELECT ") + PartyCardColumns() + QStringLiteral(" FROM ") + table +
           QStringLiteral(" WHERE id = ?");
}

inline QString PartyCardInsert(const QString& table) {
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + PartyCardColumns() +
           QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// The card's values followed by the id.
inline QString PartyCardUpdate(const QString& table) {
    return QStringLiteral("UPDATE ") + table +
           QStringLiteral(" SET Name = ?, ContactPerson = ?, Address = ?, City = ?, PostCode = ?, Country = ?, "
                          "Phone = ?, Fax = ?, Mobile = ?, Email = ?, VatNo = ?, Comment = ?, Active = ?, MD = ?, "
                          "RSD = ? WHERE id = ?");
}

// The search fields' columns, by the entries of the search field list (name, contact, city, VAT
// number); SQL names a column only from here.
template <class Field>
QString PartySearchColumn(Field field) {
    switch (int(field)) {
    case 1: return QStringLiteral("ContactPerson");
    case 2: return QStringLiteral("City");
    case 3: return QStringLiteral("VatNo");
    default: return QStringLiteral("Name");
    }
}

template <class Record>
std::vector<QVariant> PartyCardValues(const Record& r) {
    return {r.Name, r.ContactPerson, r.Address, r.City, r.PostCode, r.Country, r.Phone, r.Fax, r.Mobile,
            r.Email, r.VatNo, r.Comment, r.Active ? 1 : 0, r.MD, r.RSD};
}

// A row of PartyCardSelect; empty columns read as empty texts, no side and no amount.
template <class Record>
Record PartyCardFrom(const Query& q) {
    Record r;
    QString* texts[] = {&r.Name, &r.ContactPerson, &r.Address, &r.City, &r.PostCode, &r.Country,
                        &r.Phone, &r.Fax, &r.Mobile, &r.Email, &r.VatNo, &r.Comment};
    for (int c = 0; c < int(std::size(texts)); ++c) *texts[c] = q.isNull(c) ? QString() : q.toText(c);
    r.Active = !q.isNull(12) && q.toInt(12) == 1;
    r.MD = q.isNull(13) ? 0 : int(q.toInt(13));
    r.RSD = q.isNull(14) ? 0.0 : q.toDouble(14);
    return r;
}

}  // namespace tirvex
