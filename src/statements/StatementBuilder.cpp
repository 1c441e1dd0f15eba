/*
 * Turns a StatementKind into a Statement by way of the CustMove table. BuildStatement empties the
 * table, writes balance rows where they apply, runs one INSERT for each source in use and commits;
 * it then reads the rows back by id, attaches document ids by position and sorts the movement
 * rows. Positions tie these steps together: the running count of written rows has to match the
 * order of the read, so an insert left uncounted would shift ids onto the wrong rows. The returned
 * Statement no longer depends on CustMove.
 */
#include "statements/StatementBuilder.h"

#include <QHash>
#include <algorithm>

#include "database/Database.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

QString text(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }

// One shared copy of each text that repeats down a statement (kinds, days, times, products), so a
// long statement is read back without a string made for every cell.
class Interner {
public:
    // The lookup key borrows the query's bytes and is used only within this call; the stored key
    // is a full copy, because the borrowed bytes cannot be relied on once the query moves on. A
    // null column returns before the lookup, so null stays distinct from empty text.
    QString operator()(const Query& q, int c) {
        if (q.isNull(c)) return QString();
        const QByteArrayView bytes = q.textView(c);
        const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
        const auto found = texts_.constFind(key);
        if (found != texts_.constEnd()) return found.value();
        const QString text = QString::fromUtf8(bytes);
        texts_.insert(QByteArray(bytes.data(), bytes.size()), text);
        return text;
    }

private:
    QHash<QByteArray, QString> texts_;
};


}  // namespace

Currency StatementRow::change() const {
    // Each side becomes Currency before the subtraction, so 0.3 - 0.1 gives 0.2 and not the double
    // 0.19999999999999998.
    const Currency m = (empty & NoM) ? Currency() : Currency::fromDouble(mValue);
    const Currency d = (empty & NoD) ? Currency() : Currency::fromDouble(dValue);
    return m - d;
}

Currency RoundedToCents(Currency amount) {
    if (!amount.isValid()) return amount;
    const std::int64_t u = amount.units();
    // Integer division cuts toward zero, so half a cent is first added away from zero: 123450
    // units give 123500 / 100 = 1235 cents, -123450 give -1235, and 123449 give 1234.
    const std::int64_t cents = (u >= 0 ? u + 50 : u - 50) / 100;
    return Currency::fromUnits(cents * 100);
}

namespace {

QString sourceWhere(const StatementSource& s, bool period) {
    // The period is joined on with AND, so a party condition containing OR needs its own brackets.
    // Both SQL builders use this text, which keeps the ids and the inserted documents the same
    // set.
    return s.party + (period ? QStringLiteral(" AND h.%1 BETWEEN ?2 AND ?3").arg(s.dayNo) : QString());
}

}  // namespace

QString SourceIdsSql(const StatementSource& s, bool period) {
    return QStringLiteral("SELECT h.id FROM %1 AS h WHERE %2 ORDER BY %3").arg(s.table, sourceWhere(s, period), s.order);
}

QString SourceInsertSql(const StatementSource& s, bool period, bool itemLines, bool emptySideNull) {
    const QString where = sourceWhere(s, period);
    const QString none = emptySideNull ? QStringLiteral("NULL") : QStringLiteral("0");
    const QString m = s.debit ? QStringLiteral("h.") + s.amount : none;
    const QString d = s.debit ? none : QStringLiteral("h.") + s.amount;
    const QString detail = s.detail.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("h.") + s.detail;
    const QString head = QStringLiteral("SELECT %1 AS k, -1 AS seq, ?4 AS Move, %2 AS M, %3 AS D, h.%4 AS InvNo, "
                                        "h.%5 AS MoveDate, h.%6 AS MoveTime, NULL AS Product, NULL AS Amount, "
                                        "NULL AS Price, NULL AS TotalSum, ")
                             .arg(s.order, m, d, s.invNo, s.date, s.time) +
                         QStringLiteral("%1 AS Detail FROM %2 AS h WHERE %3").arg(detail, s.table, where);
    QString select = head;
    if (itemLines && !s.lines.isEmpty()) {
        // Item lines follow their document; both amount columns read 0.
        select += QStringLiteral(" UNION ALL SELECT %1, l.rowid, ?5, 0, 0, NULL, NULL, NULL, p.Product, l.Amount, "
                                 "l.Price, l.TotalSum, NULL FROM %2 AS h JOIN %3 AS l ON l.%4 = h.id "
                                 "LEFT JOIN Products AS p ON p.id = l.Component_id WHERE %5")
                      .arg(s.order, s.table, s.lines, s.linesKey, where);
    }
    return QStringLiteral("INSERT INTO CustMove (Move, M, D, InvNo, MoveDate, MoveTime, Product, Amount, Price, "
                          "TotalSum, Detail) SELECT Move, M, D, InvNo, MoveDate, MoveTime, Product, Amount, Price, "
                          "TotalSum, Detail FROM (") +
           select + QStringLiteral(") ORDER BY k, seq");
}

Statement BuildStatement(Database& db, const StatementKind& kind, qint64 partyId,
                         const std::optional<StatementPeriod>& period, const QString& partyName,
                         qint64 otherPartyId, bool itemLines) {
    Statement st;
    st.partyId = partyId;
    st.otherPartyId = otherPartyId;
    st.partyName = partyName;
    st.period = period;
    st.total = kind.balance(partyId, otherPartyId);
    const int from = period ? DayNumber(period->from) : 0;
    qint64 written = 0;
    const int to = period ? DayNumber(period->to) : 0;
    // The rows [first, first + count) in the order written are one source's; its movement rows
    // take the ids in turn.
    struct DocumentIds {
        qint64 first = 0, count = 0;
        std::vector<qint64> ids;
    };
    std::vector<DocumentIds> documentIds;
    {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM CustMove"));
        if (period) {
            st.previous = kind.balanceBefore(partyId, otherPartyId, from);
            // st.previous keeps the exact balance for later sums; just the row is rounded. A
            // balance of -40 writes 40 on D and leaves M at 0 or NULL, as the kind asks.
            const Currency shown = RoundedToCents(st.previous);
            // A balance of zero or more stands on M, a negative one on D with its sign changed.
            const bool onM = shown >= Currency();
            const QVariant none = kind.emptySideNull ? QVariant() : QVariant(0.0);
            db.exec(QStringLiteral("INSERT INTO CustMove (Move, M, D, InvNo) VALUES (?, ?, ?, ?)"),
                    {kPreviousMove, onM ? QVariant(shown.toDouble()) : none, onM ? none : QVariant((-shown).toDouble()),
                     kBalanceRowNo});
            written += db.changes();
        } else if (kind.opening) {
            std::vector<StatementOpening> openings = kind.openings;
            if (openings.empty()) openings.push_back({kOpeningMove, kind.partyTable, false});
            for (const StatementOpening& o : openings) {
                // An empty opening amount on a side counts 0.
                db.exec(QStringLiteral("INSERT INTO CustMove (Move, M, D, InvNo) SELECT ?, "
                                       "CASE MD WHEN 1 THEN coalesce(RSD, 0) ELSE 0 END, "
                                       "CASE MD WHEN 2 THEN coalesce(RSD, 0) ELSE 0 END, ? FROM %1 "
                                       "WHERE id = ? AND MD IN (1, 2)")
                            .arg(o.table),
                        {o.move, kBalanceRowNo, o.otherSide ? otherPartyId : partyId});
                // No row is written when the party is missing or MD is neither 1 nor 2, so the
                // count is taken from changes() and not assumed to be 1.
                written += db.changes();
            }
        }
        for (const StatementSource& s : kind.sources) {
            if (s.detailedOnly && !itemLines) continue;
            const QVariant party = s.partyValue.isValid() ? s.partyValue : QVariant(s.otherSide ? otherPartyId : partyId);
            Query q = db.query(SourceInsertSql(s, bool(period), itemLines, kind.emptySideNull));
            // SQLite counts parameters up to the highest number used, and the INSERT contains ?4,
            // so binding 1 to 3 is valid even where the text leaves some of them out. ?5 exists
            // only in the item-line part.
            q.bind(1, party);
            q.bind(2, from);
            q.bind(3, to);
            q.bind(4, s.move);
            if (itemLines && !s.lines.isEmpty()) q.bind(5, kItemMove);
            q.exec();
            const qint64 rows = db.changes();
            if (s.keepsIds && rows > 0) {
                DocumentIds& kept = documentIds.emplace_back();
                kept.first = written;
                kept.count = rows;
                Query ids = db.query(SourceIdsSql(s, bool(period)));
                ids.bind(1, party);
                // Without a period this query has no parameter above ?1, so 2 and 3 are bound only
                // with one.
                if (period) {
                    ids.bind(2, from);
                    ids.bind(3, to);
                }
                while (ids.next()) kept.ids.push_back(ids.toInt(0));
            }
            written += rows;
        }
        tx.commit();
    }
    Query q = db.query(QStringLiteral("SELECT id, Move, M, D, InvNo, MoveDate, MoveTime, Detail, Product, Amount, "
                                      "Price, TotalSum FROM CustMove ORDER BY id"));
    st.rows.reserve(size_t(written));
    Interner shared;
    while (q.next()) {
        StatementRow& r = st.rows.emplace_back();
        r.id = q.toInt(0);
        r.move = shared(q, 1);
        // The flag tells an empty column from a stored 0, since the number itself reads 0 in both
        // cases.
        const auto number = [&](int c, double& to, StatementRow::Empty flag) {
            if (q.isNull(c)) r.empty |= flag;
            else to = q.toDouble(c);
        };
        number(2, r.mValue, StatementRow::NoM);
        number(3, r.dValue, StatementRow::NoD);
        r.invNo = text(q, 4);
        r.moveDate = shared(q, 5);
        r.moveTime = shared(q, 6);
        r.detail = text(q, 7);
        r.product = shared(q, 8);
        number(9, r.amountValue, StatementRow::NoAmount);
        number(10, r.priceValue, StatementRow::NoPrice);
        number(11, r.totalSumValue, StatementRow::NoTotalSum);
    }
    // count includes item lines, but ids holds documents only, so item lines are passed over
    // without using up an id. With first 1, count 5, documents at rows 1 and 4 and ids 70 and 71,
    // row 1 gets 70 and row 4 gets 71.
    for (const DocumentIds& kept : documentIds) {
        size_t next = 0;
        const qint64 end = std::min<qint64>(kept.first + kept.count, qint64(st.rows.size()));
        for (qint64 i = kept.first; i < end && next < kept.ids.size(); ++i)
            if (StatementRow& r = st.rows[size_t(i)]; !r.isItemLine()) r.documentId = kept.ids[next++];
    }
    for (int i = 0; i < int(st.rows.size()); ++i)
        if (!st.rows[size_t(i)].isItemLine()) st.shown.push_back(i);
    // Rows without a date first; one day's rows by their times; ties in the order written.
    std::stable_sort(st.shown.begin(), st.shown.end(), [&](int a, int b) {
        const StatementRow& x = st.rows[size_t(a)];
        const StatementRow& y = st.rows[size_t(b)];
        // Dates compare as text, which is correct for yyyy-MM-dd, and an empty date sorts first,
        // so the balance row leads. On a full tie the stable sort keeps the kind's source order,
        // such as payments before receipts.
        if (x.moveDate != y.moveDate) return x.moveDate < y.moveDate;
        return x.moveTime < y.moveTime;
    });
    return st;
}

}  // namespace tirvex
