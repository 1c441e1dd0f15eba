/*
 * Loads and stores the shop's settings and the guarantee texts, each kept in row 1 of its own
 * table. A reader returns defaults with found still false when that row is missing, so callers can
 * tell an absent row from an empty one. A writer first makes sure the row exists, then updates it,
 * both inside one transaction. The VAT range is enforced on writing only; reading passes on
 * whatever rate is stored.
 */
#include "core/CompanySetup.h"

#include <cmath>
#include <stdexcept>

#include "core/Amount.h"
#include "database/Database.h"
#include "core/Session.h"

namespace tirvex {

// Both ends count: 0 and 100 pass, 100.5 fails, and so do NaN and infinity.
bool IsVatRateInRange(double rate) { return std::isfinite(rate) && rate >= kMinVatRate && rate <= kMaxVatRate; }

CompanySetup readCompanySetup(Database& db) {
    Query q = db.query(QStringLiteral("SELECT Company, Address, Tel, Om1, Om2, TaxNo, Tax_add, SellerId, SellerIdScheme, Street, "
                                      "BuildingNo, District, City, PostalCode, AdditionalNo, EInvoicing FROM Setup WHERE id = 1"));
    CompanySetup s;
    if (!q.next()) return s;
    s.found = true;
    s.company = q.toText(0);
    s.address = q.toText(1);
    s.tel = q.toText(2);
    s.om1 = q.toText(3);
    s.om2 = q.toText(4);
    s.taxNo = q.toText(5);
    s.vatRate = q.isNull(6) ? 0 : q.toDouble(6);
    s.sellerId = q.toText(7);
    s.sellerIdScheme = q.toText(8);
    // Filled by position, so columns 9 to 14 must stay in the order of the AddressParts fields.
    s.address2 = {q.toText(9), q.toText(10), q.toText(11), q.toText(12), q.toText(13), q.toText(14)};
    // Only a stored 1 turns signing on; NULL, 0 or 2 leaves it off.
    s.eInvoicing = !q.isNull(15) && q.toInt(15) == 1;
    return s;
}

CompanySetup readCompanySetup() { return readCompanySetup(db()); }

QString VatRateOutOfRangeText() {
    return QStringLiteral("أدخل نسبة القيمة المضافة من %1 إلى %2").arg(kMinVatRate).arg(kMaxVatRate);
}

void writeCompanySetup(Database& db, const CompanySetup& v) {
    if (!IsVatRateInRange(v.vatRate)) throw std::invalid_argument(VatRateOutOfRangeText().toStdString());
    Transaction t(db);
    // Named id 1: an engine that numbers on from a deleted row would otherwise hide it from every reader.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO Setup (id) VALUES (1)"));
    const AddressParts& a = v.address2;
    // Values bind by position, so a new column needs the same place in both lists.
    db.exec(QStringLiteral("UPDATE Setup SET Company = ?, Address = ?, Tel = ?, Om1 = ?, Om2 = ?, TaxNo = ?, Tax_add = ?, "
                           "SellerId = ?, SellerIdScheme = ?, Street = ?, BuildingNo = ?, District = ?, City = ?, "
                           "PostalCode = ?, AdditionalNo = ?, EInvoicing = ? WHERE id = 1"),
            {v.company, v.address, v.tel, v.om1, v.om2, AsciiDigits(v.taxNo), v.vatRate, AsciiDigits(v.sellerId).trimmed(),
             v.sellerIdScheme, a.street.trimmed(), AsciiDigits(a.buildingNumber).trimmed(), a.district.trimmed(),
             a.city.trimmed(), AsciiDigits(a.postalCode).trimmed(), AsciiDigits(a.additionalNumber).trimmed(),
             v.eInvoicing ? 1 : 0});
    t.commit();
}

GuaranteeTexts readGuaranteeTexts(Database& db) {
    Query q = db.query(QStringLiteral("SELECT Gurantee, MaintGurantee FROM Gurantee WHERE id = 1"));
    GuaranteeTexts g;
    if (!q.next()) return g;
    g.found = true;
    g.sales = q.toText(0);
    g.repairs = q.toText(1);
    return g;
}

void writeGuaranteeTexts(Database& db, const QString& sales, const QString& repairs) {
    Transaction t(db);
    // UPDATE alone would match no row in an empty table and store neither text; IGNORE leaves an
    // existing row as it is.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO Gurantee (id) VALUES (1)"));
    db.exec(QStringLiteral("UPDATE Gurantee SET Gurantee = ?, MaintGurantee = ? WHERE id = 1"), {sales, repairs});
    t.commit();
}

}  // namespace tirvex
