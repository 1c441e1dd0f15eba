#pragma once

#include <QString>
#include <QStringList>

namespace tirvex {

// The seller's and the buyer's details as the tax authority's documents need them, each checked
// at its save. Every check answers an empty text when the value is sound, else the Arabic words
// that say what is wrong; digits may be typed as Arabic-Indic, they are read as ASCII.

// 15 digits, the first and the last 3.
QString VatNumberProblem(const QString& vatNumber);

// The schemes of the seller's other ID, in the authority's order.
const QStringList& SellerIdSchemes();
// Letters and digits only, with one of the schemes; both or neither.
QString SellerIdProblem(const QString& id, const QString& scheme);

QString BuildingNumberProblem(const QString& number);      // 4 digits
QString PostalCodeProblem(const QString& code);            // 5 digits
QString AdditionalNumberProblem(const QString& number);    // 4 digits when given

// The address in the authority's parts.
struct AddressParts {
    QString street;
    QString buildingNumber;
    QString district;
    QString city;
    QString postalCode;
    QString additionalNumber;
};

// Each part's format when given; with `whole` every part but the additional number must be given.
QString AddressProblem(const AddressParts& address, bool whole);

}  // namespace tirvex
