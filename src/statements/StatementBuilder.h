#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "statements/StatementKinds.h"

namespace tirvex {

class Database;

struct StatementPeriod {
    QDate from;  // both days included
    QDate to;
};

// One row of CustMove as a statement wrote it. Compact, since a busy party's statement holds tens
// of thousands: the amounts as numbers with a flag for each that is empty.
struct StatementRow {
    enum Empty : quint8 { NoM = 1, NoD = 2, NoAmount = 4, NoPrice = 8, NoTotalSum = 16 };
    qint64 id = 0;
    qint64 documentId = 0;   // the document's own id, where its source keeps it (0: none)
    QString move;
    QString invNo;
    QString moveDate;        // yyyy-MM-dd, empty on the balance rows and item lines
    QString moveTime;
    QString detail;          // null when empty
    QString product;         // null when empty
    double mValue = 0, dValue = 0, amountValue = 0, priceValue = 0, totalSumValue = 0;
    quint8 empty = 0;

    bool isItemLine() const { return move == kItemMove; }
    // M − D in currency; a missing amount counts 0.
    Currency change() const;
    // The stored values; a null value where the column is empty.
    QVariant m() const { return value(mValue, NoM); }
    QVariant d() const { return value(dValue, NoD); }
    QVariant amount() const { return value(amountValue, NoAmount); }
    QVariant price() const { return value(priceValue, NoPrice); }
    QVariant totalSum() const { return value(totalSumValue, NoTotalSum); }
    static QVariant text(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

private:
    QVariant value(double v, Empty flag) const { return (empty & flag) ? QVariant() : QVariant(v); }
};

// A built statement: what the window shows, prints and exports, whatever another statement
// window writes into CustMove afterwards.
struct Statement {
    qint64 partyId = 0;
    qint64 otherPartyId = 0;  // the same party's id on its other side, where the kind has one
    QString partyName;       // as the party box showed it at the build
    std::optional<StatementPeriod> period;
    Currency total;          // the party's balance over all dates
    Currency previous;       // a period's balance before its first day
    std::vector<StatementRow> rows;  // every row, in the order written
    std::vector<int> shown;          // the movement rows by date, then time (indices into rows)

    bool empty() const { return shown.empty(); }
};

// The balance before a period as its first row carries it: to the cent, halves away from zero.
Currency RoundedToCents(Currency amount);

// Empties CustMove and writes the party's statement into it in one transaction: the opening row
// (whole history) or the previous-balance row (period), then each source's rows in the kind's
// order, each document followed by its item lines; then reads the rows back. Throws DbError; a
// failure leaves CustMove as it stood. otherPartyId finds the sources and openings of the other side;
// without itemLines the documents are written alone.
Statement BuildStatement(Database& db, const StatementKind& kind, qint64 partyId,
                         const std::optional<StatementPeriod>& period, const QString& partyName = QString(),
                         qint64 otherPartyId = 0, bool itemLines = true);

// The INSERT … SELECT of a source, ?1 the party and, for a period, ?2 and ?3 its day numbers.
// With emptySideNull the side the source does not fill is NULL.
QString SourceInsertSql(const StatementSource& source, bool period, bool itemLines = true, bool emptySideNull = false);
// The ids of a source's documents in the order its INSERT writes them; the same bindings.
QString SourceIdsSql(const StatementSource& source, bool period);

}  // namespace tirvex
