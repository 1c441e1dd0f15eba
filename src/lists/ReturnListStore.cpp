/*
 * Builds and runs the query behind the return lists, and reads the parties for their filter.
 * tablesOf turns the party into table names, and searchStatement composes the SQL with its values
 * without touching the database. search then binds the values and reads the columns by position,
 * so the SELECT order and the indexes in search must change together.
 */
#include "lists/ReturnListStore.h"

#include <QHash>

#include "database/Database.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

struct Tables {
    QString returns, lines, parties;
};
// These fixed names are spliced into the SQL text; what the user enters goes in as bound values.
Tables tablesOf(ReturnParty party) {
    if (party == ReturnParty::Customer)
        return {QStringLiteral("ReSComp_in"), QStringLiteral("ReSComp_in_data"), QStringLiteral("Customers")};
    return {QStringLiteral("ReComp_in"), QStringLiteral("ReComp_in_data"), QStringLiteral("Company")};
}

// Keeps NULL apart from a stored empty text: the first gives no value, the second an empty string.
std::optional<QString> text(const Query& q, int column) {
    if (q.isNull(column)) return std::nullopt;
    return q.toText(column);
}

}  // namespace

ReturnListStore::Statement ReturnListStore::searchStatement(ReturnParty party, const ReturnListFilter& f,
                                                            bool itemLines) {
    const Tables t = tablesOf(party);
    Statement st;
    // Both forms return twelve columns. The summary fills 10 and 11 with NULL, so the same reading
    // code serves it and product stays unset.
    st.sql = QStringLiteral("SELECT r.id, r.InvNo, r.Date_of_Purchase, r.PayKind, r.TotalSum, st.id, st.First_Name, "
                            "st.Last_Name, p.id, p.Name, ") +
             (itemLines ? QStringLiteral("pr.id, pr.Product ") : QStringLiteral("NULL, NULL ")) +
             QStringLiteral("FROM ") + t.returns + QStringLiteral(" r ");
    // An inner join: a return without item lines appears in the summary but not here. The return's
    // own columns repeat on each line, so one of 100.00 with three lines comes back as three rows
    // of 100.00.
    if (itemLines)
        st.sql += QStringLiteral("JOIN ") + t.lines + QStringLiteral(" d ON d.Comp_in_id = r.id ") +
                  QStringLiteral("LEFT JOIN Products pr ON pr.id = d.Component_id ");
    st.sql += QStringLiteral("LEFT JOIN Staff st ON st.id = r.Employee_ID LEFT JOIN ") + t.parties +
              QStringLiteral(" p ON p.id = r.Company_id WHERE ");
    if (f.byNumber) {
        st.sql += QStringLiteral("r.InvNo = ?");
        st.values.push_back(f.number);
    } else {
        if (f.partyId) {
            // Values are pushed in the order of their question marks: party 7 gives 7, then the
            // first day, then the last.
            st.sql += QStringLiteral("r.Company_id = ? AND ");
            st.values.push_back(*f.partyId);
        }
        // The eight-digit day numbers compare as the blank-led texts of str() do, and on the index.
        const DayRange range = PeriodOf(f.from, f.to);
        // Both ends are included, so equal dates list a single day.
        st.sql += QStringLiteral("r.DateNo_of_Purchase >= ? AND r.DateNo_of_Purchase <= ?");
        st.values.push_back(range.from);
        st.values.push_back(range.to);
    }
    // The id keeps returns of the same day apart and each one's lines together. The alias d exists
    // only when the lines are joined.
    st.sql += itemLines ? QStringLiteral(" ORDER BY r.DateNo_of_Purchase, r.id, d.rowid")
                        : QStringLiteral(" ORDER BY r.DateNo_of_Purchase, r.id");
    return st;
}

std::vector<ListedReturn> ReturnListStore::search(const ReturnListFilter& filter, bool itemLines) {
    const Statement st = searchStatement(party_, filter, itemLines);
    Query q = db_.query(st.sql);
    q.bindAll(st.values);
    std::vector<ListedReturn> found;
    // The same employees and parties come back row after row: each name is made once.
    QHash<qint64, QString> employees, parties;
    while (q.next()) {
        // This reference holds for the current pass only; the next emplace_back may move the
        // elements.
        ListedReturn& r = found.emplace_back();
        r.id = q.toInt(0);
        r.invNo = text(q, 1);
        r.date = text(q, 2);
        if (!q.isNull(3)) r.payKind = q.toInt(3);
        if (!q.isNull(4)) r.total = q.toDouble(4);
        // Tests the joined Staff id, not the name: a missing row leaves employee unset, while a
        // row with a NULL first name and last name "Ali" gives " Ali".
        if (!q.isNull(5)) {
            auto e = employees.find(q.toInt(5));
            if (e == employees.end())
                e = employees.insert(q.toInt(5), (q.isNull(6) ? QString() : q.toText(6)) + u' ' +
                                                     (q.isNull(7) ? QString() : q.toText(7)));
            r.employee = *e;
        }
        if (!q.isNull(8)) {
            auto p = parties.find(q.toInt(8));
            if (p == parties.end()) p = parties.insert(q.toInt(8), q.isNull(9) ? QString() : q.toText(9));
            r.party = *p;
        }
        if (!q.isNull(10)) r.product = q.isNull(11) ? QString() : q.toText(11);
    }
    return found;
}

// A party whose name is NULL still gets an entry, with an empty text beside its id.
std::vector<std::pair<qint64, QString>> ReturnListStore::parties() {
    std::vector<std::pair<qint64, QString>> entries;
    Query q = db_.query(QStringLiteral("SELECT id, Name FROM ") + tablesOf(party_).parties + QStringLiteral(" ORDER BY id"));
    while (q.next()) entries.emplace_back(q.toInt(0), q.isNull(1) ? QString() : q.toText(1));
    return entries;
}

}  // namespace tirvex
