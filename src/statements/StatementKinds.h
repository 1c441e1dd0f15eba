#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "core/Currency.h"
#include "money/VoucherStore.h"

namespace tirvex {

// One source of a statement's movements: a table of documents or vouchers of the party, the
// side its amount lands on, and the lines written under each document.
struct StatementSource {
    QString move;          // the Move text of its rows
    bool debit;            // the amount lands on M (else on D)
    QString table;
    QString party;         // condition on the header alias h, ?1 the party's id
    QString invNo;         // column of h shown as the number
    QString date;          // MoveDate
    QString time;          // MoveTime
    QString amount;
    QString dayNo;         // companion date number, for a period
    QString order;         // documents of one source in this order (their id, or the row id)
    QString lines;         // item lines' table, or empty
    QString linesKey;      // its column holding the header's id
    bool otherSide = false;  // found by the party's id on its other side (a supplier's beside a customer's)
    bool detailedOnly = false;  // left out of a build without item lines
    bool keepsIds = false;      // its movement rows keep their document's id (the lines panel reads it)
    QString detail;          // column of h written as the row's Detail; empty: none
    QVariant partyValue;     // bound as ?1 in place of the party's id, where set
};

// An opening row: the party's opening pair MD / RSD in a master table, under its own text.
struct StatementOpening {
    QString move;
    QString table;
    bool otherSide;
};

// What a kind of account statement is made of: the party master, the sources in the order they
// are written, the balance rule, and the texts and names of its window and printouts.
struct StatementKind {
    QString window;              // form name
    QString caption;             // window title, summary preview title
    QString partyTable;          // Customers or Company, opening pair MD / RSD
    std::vector<StatementSource> sources;
    // The balance of the party's id and its other side's id: all time, and before a day (yyyymmdd).
    std::function<Currency(qint64, qint64)> balance;
    std::function<Currency(qint64, qint64, int)> balanceBefore;
    // The opening rows in their order; none listed: one row kOpeningMove from partyTable.
    std::vector<StatementOpening> openings;
    QString partyList;           // SQL of the id and name of the listed parties
    QString pickerTag;
    std::array<QString, 6> headings;
    std::array<int, 6> widths;   // twips
    QString summaryTitle;        // printed title before the party's name
    QString detailTitle;
    QString detailPreviewTitle;
    // The detailed printout stops at a missing company block (else it prints without it).
    bool detailNeedsLetterhead;
    // The whole history opens with the party's opening row (parties without an opening pair have none).
    bool opening = true;
    // A row leaves the side it does not fill empty (NULL), not 0.
    bool emptySideNull = false;
};

// A voucher book's rows as a source: their number, date, time and amount, in the order written;
// `party` is the condition on h.
StatementSource VoucherSource(const QString& move, bool debit, VoucherBook book, const QString& party);

const StatementKind& CustomerStatementKind();
const StatementKind& SupplierStatementKind();
// A party that is a customer and, under the same name, a supplier: the other side is the supplier.
const StatementKind& CombinedStatementKind();

// Texts of the statements' rows.
inline const QString kOpeningMove = QStringLiteral("رصيد أول المدة");
inline const QString kPreviousMove = QStringLiteral("رصيد سابق");
inline const QString kItemMove = QStringLiteral("-");
inline const QString kBalanceRowNo = QStringLiteral("000");

}  // namespace tirvex
