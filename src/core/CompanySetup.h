#pragma once

#include <QString>

#include "core/TaxDetails.h"

namespace tirvex {

class Database;

// The company data, VAT rate and currency words: the Setup row with id 1. Every reader of the
// program takes that row, and the settings window writes it, so all of them see the same shop.
struct CompanySetup {
    bool found = false;  // false: the row is missing and every value below is empty or 0
    QString company;     // Company
    QString address;     // Address
    QString tel;         // Tel
    QString om1;         // Om1, word of the major currency unit
    QString om2;         // Om2, word of the minor unit
    QString taxNo;       // TaxNo, VAT registration number
    double vatRate = 0;  // Tax_add, in percent; 0 when empty
    // The seller as the tax authority's documents carry it.
    QString sellerId;        // SellerId, the other seller ID
    QString sellerIdScheme;  // SellerIdScheme: CRN, MOM, MLS, SAG, OTH or 700
    AddressParts address2;   // Street, BuildingNo, District, City, PostalCode, AdditionalNo
    bool eInvoicing = false; // EInvoicing: every invoice and note is signed; off until the shop turns it on
};

// The VAT rates the settings accept, in percent.
inline constexpr double kMinVatRate = 0;
inline constexpr double kMaxVatRate = 100;
bool IsVatRateInRange(double rate);
// What a rate outside them is answered.
QString VatRateOutOfRangeText();

CompanySetup readCompanySetup(Database& db);
CompanySetup readCompanySetup();  // on the session's connection

// Writes the values into row 1 in one transaction, adding the row under id 1 when it is
// missing; any other column of the row stays as it was. The tax number is stored with ASCII
// digits (the tax QR code carries one byte per digit). Throws std::invalid_argument for a VAT
// rate out of range, DbError when the engine fails; nothing is written then.
void writeCompanySetup(Database& db, const CompanySetup& values);

// The guarantee texts printed on sales invoices and quotations, and on repair cards: the
// Gurantee row with id 1.
struct GuaranteeTexts {
    bool found = false;
    QString sales;    // Gurantee
    QString repairs;  // MaintGurantee
};

GuaranteeTexts readGuaranteeTexts(Database& db);
// Both texts into row 1 in one transaction, adding the row under id 1 when it is missing.
void writeGuaranteeTexts(Database& db, const QString& sales, const QString& repairs);

}  // namespace tirvex
