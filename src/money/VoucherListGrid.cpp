#include "money/VoucherListGrid.h"

#include <QDateEdit>
#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <array>
#include <optional>

#include "controls/ArabicCalendars.h"
#include "core/Amount.h"
#include "core/Twips.h"
#include "database/Database.h"
#include "core/ShownCents.h"
#include "core/StoredDates.h"
#include "parties/PartyCardForm.h"

namespace tirvex {

QString VoucherKindWord(VoucherBook book, int custKind) {
    switch (custKind) {
    case 1: return QStringLiteral("عميل");
    case 2: return QStringLiteral("مورد");
    case 3: return book == VoucherBook::Receipt ? QStringLiteral("إيراد") : QStringLiteral("مصروف");
    case 4: return QStringLiteral("بنك");
    default: return QString();
    }
}

namespace {

// A list names the same parties again and again: each name is read once, by one prepared query
// on its kind's table, and the rows that show it hold its place in the list's names.
class PartyNames {
public:
    PartyNames(Database& db, VoucherBook book, std::vector<QString>& names) : db_(db), book_(book), names_(names) {}

    int index(int kind, qint64 id) {
        const char* table = kind == 1   ? "Customers"
                            : kind == 2 ? "Company"
                            : kind == 4 ? "Banks"
                            : kind == 3 && book_ == VoucherBook::Payment ? "Masrofat"
                                                                         : nullptr;
        if (!table) return 0;
        Table& t = tables_[size_t(kind)];
        // Ids are mostly small and dense: a slot per id; the rest in a hash.
        int* slot = nullptr;
        if (id >= 0 && id < kDirectIds) {
            if (size_t(id) >= t.byId.size()) t.byId.resize(size_t(id) + 1, -1);
            slot = &t.byId[size_t(id)];
        } else {
            auto it = t.far.find(id);
            if (it == t.far.end()) it = t.far.insert(id, -1);
            slot = &it.value();
        }
        if (*slot >= 0) return *slot;
        if (!t.query) t.query.emplace(db_.query(QStringLiteral("SELECT Name FROM %1 WHERE id = ?").arg(QLatin1String(table))));
        t.query->bind(1, id);
        if (t.query->next() && !t.query->isNull(0)) {
            names_.push_back(t.query->toText(0));
            *slot = int(names_.size() - 1);
        } else {
            *slot = 0;
        }
        return *slot;
    }

private:
    static constexpr qint64 kDirectIds = 1 << 20;
    struct Table {
        std::optional<Query> query;
        std::vector<int> byId;
        QHash<qint64, int> far;
    };
    Database& db_;
    VoucherBook book_;
    std::vector<QString>& names_;
    std::array<Table, 5> tables_;  // by party kind, 1 to 4
};

}  // namespace

void VoucherListEntries::clear() {
    rows.clear();
    numbers.clear();
    dates.clear();
    names.assign(1, QString());
}

VoucherListEntries SearchVoucherList(Database& db, const VoucherListFilter& f, VoucherListEntries storage) {
    const bool receipt = f.book == VoucherBook::Receipt;
    QString sql = QStringLiteral("SELECT v.ReceNo, v.ReceDate, v.CustKind, v.Amount, v.CustID FROM %1 v WHERE 1 = 1")
                      .arg(voucherTables(f.book).vouchers);
    std::vector<QVariant> values;
    if (f.payKind) {
        sql += QStringLiteral(" AND v.PayKind = ?");
        values.push_back(*f.payKind);
    }
    if (f.custKind) {
        sql += QStringLiteral(" AND v.CustKind = ?");
        values.push_back(*f.custKind);
    }
    if (f.custId) {
        sql += QStringLiteral(" AND v.CustID = ?");
        values.push_back(*f.custId);
    }
    if (f.period) {
        // The day numbers are eight digits, so comparing them as numbers orders them as dates.
        sql += QStringLiteral(" AND v.ReceDateNo >= ? AND v.ReceDateNo <= ?");
        values.push_back(DayNumber(f.from));
        values.push_back(DayNumber(f.to));
    }
    // By date, then in the order the vouchers were written: what the book reads like, and an order
    // the date indexes give without sorting.
    sql += QStringLiteral(" ORDER BY v.ReceDateNo, v.rowid");
    Query q = db.query(sql);
    q.bindAll(values);
    VoucherListEntries found = std::move(storage);
    found.clear();
    found.book = f.book;
    found.names.push_back(VoucherKindWord(VoucherBook::Receipt, 3));  // a receipt's revenue
    const int revenue = 1;
    PartyNames names(db, f.book, found.names);
    // A whole book is hundreds of thousands of rows: each value is one call into the engine, under
    // the connection's lock held once for the read.
    const ConnectionLock lock(db);
    while (q.next()) {
        VoucherListEntry& e = found.rows.emplace_back();
        e.number = found.numbers.keep(q.cell(0).textView());
        e.date = found.dates.keep(q.cell(1).textView());
        if (const Query::Cell kind = q.cell(2); !kind.isNull()) {
            e.kind = int(kind.toInt());
            e.hasKind = true;
            if (receipt && e.kind == 3)
                e.name = revenue;
            else if (const Query::Cell party = q.cell(4); !party.isNull())
                e.name = names.index(e.kind, party.toInt());
        }
        if (const Query::Cell amount = q.cell(3); !amount.isNull()) {
            e.amount = amount.toDouble();
            e.hasAmount = true;
        }
    }
    return found;
}

QString VoucherListEntries::cell(size_t row, int column) const {
    const VoucherListEntry& e = rows[row];
    switch (column) {
    case 0: return numbers.text(e.number).value_or(QString());
    case 1: return e.date < 0 ? QString() : ListDate(*dates.text(e.date));
    case 2: return e.hasKind ? VoucherKindWord(book, e.kind) : QString();
    case 3: return names[size_t(e.name)];
    case 4: return e.hasAmount ? FormatAmount(e.amount) : QString();
    default: return QString();
    }
}

VoucherListRow VoucherListEntries::shownRow(size_t row) const {
    return {cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4)};
}

namespace {

// One amount as its cell shows it, rounded to two decimals as "#,##0.00" rounds; 0 for none.
Currency shownAmount(const VoucherListEntry& e) {
    if (!e.hasAmount) return Currency();
    if (const std::optional<std::int64_t> cents = QuickShownCents(e.amount)) return Currency::fromUnits(*cents * 100);
    return Currency::fromDouble(ParseAmount(FormatAmount(e.amount)));
}

}  // namespace

Currency ShownTotal(const VoucherListEntries& entries) {
    Currency total;
    for (const VoucherListEntry& e : entries.rows) total += shownAmount(e);
    return total;
}

VoucherListModel::VoucherListModel(QObject* parent) : ListGridModel(kHeadings, parent) {}

void VoucherListModel::reset() {
    resetTo(false, [&] {
        // Of the list let go and the room kept already, the larger stays for the next search.
        if (rows_.rows.capacity() > spare_.rows.capacity()) {
            spare_ = std::move(rows_);
            spare_.clear();
        }
        rows_ = VoucherListEntries();
    });
}

void VoucherListModel::fill(VoucherListEntries entries) {
    resetTo(true, [&] { rows_ = std::move(entries); });
}

VoucherListRows VoucherListModel::shownRows() const {
    VoucherListRows rows;
    for (size_t r = 0; r < rows_.size(); ++r) rows.push_back(rows_.shownRow(r));
    return rows;
}

void ShapeVoucherGrid(QTableView* grid, VoucherListModel* model, const std::array<int, 5>& widths) {
    ShapePartyGrid(grid, model);
    for (int c = 0; c < 5; ++c) grid->setColumnWidth(c, twips(widths[size_t(c)]));
}

QDateEdit* MakePeriodPicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    // A date reads left to right also on a right-to-left form.
    picker->setLayoutDirection(Qt::LeftToRight);
    showShopDate(picker);
    return picker;
}

}  // namespace tirvex
