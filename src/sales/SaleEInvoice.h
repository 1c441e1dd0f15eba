#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "einvoice/EDocument.h"
#include "einvoice/Till.h"

namespace tirvex {

class Database;

// The sale's signed documents of the tax authority: with the integration on, every sale of this
// shop is, at its save and in its transaction, an invoice signed by the till; an edit of a signed
// sale sends a credit note that cancels it and a new invoice of the corrected lines; a delete the
// credit note alone. A sale saved unsigned (before the integration, or read from another shop's
// file) is never signed after.
class SaleSigning {
public:
    // Reads the setting and the till; `on()` false while the integration is off.
    explicit SaleSigning(Database& db);
    bool on() const { return on_; }

    // The stored sale `saleId` as the authority's document of `type`, from its stored figures; the
    // Arabic words of why not (a VAT typed as an amount, a rate but 15 or 5 %, figures that disagree
    // with the one computation, a standard buyer's address incomplete).
    struct Built {
        einvoice::Document document;
        QString refusal;
    };
    Built build(qint64 saleId, einvoice::DocumentType type);

    // Whether the sale has a signed invoice standing (one not cancelled by a credit note since).
    bool hasStandingInvoice(qint64 saleId);

    // Signs `built` in the save's transaction; the refusal, or empty.
    QString sign(const Built& built, qint64 saleId);
    // After the save's commit.
    void committed();

private:
    Database& db_;
    bool on_ = false;
    std::optional<einvoice::TillIdentity> till_;
    std::optional<einvoice::TillChain> chain_;
    std::optional<std::pair<qint64, qint64>> lost_;
};

// What the cashier is told when a restored older copy lost the till's counters `from`..`to`.
QString LostCountersText(qint64 from, qint64 to);

}  // namespace tirvex
