#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include "core/Currency.h"

namespace tirvex::einvoice {

// The tax authority's document types; notes are written on the same root as invoices.
enum class DocumentType { Invoice = 388, CreditNote = 381, DebitNote = 383 };

// A seller or buyer as the authority's documents carry them.
struct PartyDetails {
    QString name;
    QString vatNumber;    // 15 digits, first and last 3; empty for a buyer without one
    QString otherId;      // the seller's other ID (commercial registration…)
    QString otherScheme;  // CRN, MOM, MLS, SAG, OTH or 700
    QString street;
    QString buildingNumber;  // 4 digits
    QString district;
    QString city;
    QString postalCode;      // 5 digits
    QString additionalNumber;
    QString countryCode = QStringLiteral("SA");
};

// One line as stored: the quantity, its unit price before discount, the discount on the line
// (so that quantity x price - discount = net), the net, its VAT and the amount with VAT.
struct DocumentLine {
    QString name;
    double quantity = 1;
    Currency price;
    Currency discount;
    Currency net;
    Currency vat;
    Currency withVat;
    QChar category = u'S';  // S standard, Z zero, E exempt, O outside the scope
    double ratePercent = 15;
    QString exemptionCode;    // VATEX-SA-… for Z, E and O
    QString exemptionReason;
};

// A discount on the whole document, for one VAT category, with the VAT it takes off.
struct DocumentAllowance {
    Currency amount;
    Currency vat;
    QChar category = u'S';
    double ratePercent = 15;
    QString reason = QStringLiteral("discount");
};

// A document's stored figures and parties; the writer adds nothing of its own but the layout.
struct Document {
    DocumentType type = DocumentType::Invoice;
    bool standard = false;  // a tax invoice to a VAT-registered buyer (0100000), else simplified (0200000)
    QString number;         // the shop's number of the document
    QString uuid;
    QDate issueDate;        // the shop's local date and time
    QTime issueTime;
    qint64 counter = 0;     // ICV: the till's counter
    QString previousHash;   // PIH, base64
    PartyDetails seller;
    PartyDetails buyer;
    QDate supplyDate;       // a standard invoice's supply date
    QString billingReference;  // a note: the number of the invoice it corrects
    QString reason;            // a note: why it is issued
    QString paymentMeans = QStringLiteral("10");
    QList<DocumentLine> lines;
    QList<DocumentAllowance> allowances;
    Currency lineTotal;     // sum of the lines' nets
    Currency allowanceTotal;
    Currency taxExclusive;
    Currency vatTotal;
    Currency taxInclusive;
    Currency payable;
};

// What the stamp adds to a document: all base64 but the names.
struct Stamp {
    QByteArray invoiceHash;       // base64 of the SHA-256 of the canonical document
    QByteArray signature;         // base64 of the DER ECDSA signature of that hash
    QByteArray certificate;       // base64 of the certificate's DER
    QByteArray certificateDigest; // as the authority computes it
    QByteArray signedPropertiesDigest;
    QString signingTime;          // yyyy-MM-ddTHH:mm:ssZ
    QString issuer;
    QString serial;               // decimal
    QString qr;                   // the nine-tag QR text
};

// The first document of a till takes this as its previous hash (base64 of the hex SHA-256 of "0").
inline constexpr char kFirstPreviousHash[] =
    "NWZlY2ViNjZmZmM4NmYzOGQ5NTI3ODZjNmQ2OTZjNzljMmRiYzIzOWRkNGU5MWI0NjcyOWQ3M2EyN2ZiNTdlOQ==";

}  // namespace tirvex::einvoice
