#include "money/VoucherListGrid.h"

#include <QDateEdit>
#include <QHash>
#include <QHeaderView>
#include <QTableView>

#include "core/Amount.h"
#include "core/Twips.h"
#include "core/Database.h"

namespace tirvex {

namespace {

int dayNumber(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// The stored "yyyy-MM-dd" as the lists show it, "yyyy/MM/dd"; anything else stays empty.
QString shownDate(const QString& stored) {
    if (stored.size() < 10 || stored[4] != u'-' || stored[7] != u'-') return QString();
    // Checked as a date; then written by hand, as a long list formats many thousands.
    const QStringView v(stored);
    if (!QDate(v.left(4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt()).isValid()) return QString();
    QString shown = stored.left(10);
    shown[4] = shown[7] = u'/';
    return shown;
}

}  // namespace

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

// A list names the same parties again and again: each name is read once, by its own query on
// its kind's table, and its text is shared by the rows that show it.
class PartyNames {
public:
    PartyNames(Database& db, VoucherBook book) : db_(db), book_(book) {}

    QString name(int kind, qint64 id) {
        const char* table = kind == 1   ? "Customers"
                            : kind == 2 ? "Company"
                            : kind == 4 ? "Banks"
                            : kind == 3 && book_ == VoucherBook::Payment ? "Masrofat"
                                                                         : nullptr;
        if (!table) return QString();
        const std::pair<int, qint64> key{kind, id};
        if (auto it = cache_.constFind(key); it != cache_.constEnd()) return it.value();
        Query q = db_.query(QStringLiteral("SELECT Name FROM %1 WHERE id = ?").arg(QLatin1String(table)));
        q.bind(1, id);
        const QString found = q.next() && !q.isNull(0) ? q.toText(0) : QString();
        cache_.insert(key, found);
        return found;
    }

private:
    Database& db_;
    VoucherBook book_;
    QHash<std::pair<int, qint64>, QString> cache_;
};

}  // namespace

VoucherListRows SearchVoucherList(Database& db, const VoucherListFilter& f) {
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
        values.push_back(dayNumber(f.from));
        values.push_back(dayNumber(f.to));
    }
    // By date, then in the order the vouchers were written: what the book reads like, and an order
    // the date indexes give without sorting.
    sql += QStringLiteral(" ORDER BY v.ReceDateNo, v.rowid");
    Query q = db.query(sql);
    q.bindAll(values);
    VoucherListRows rows;
    PartyNames names(db, f.book);
    const QString revenue = VoucherKindWord(VoucherBook::Receipt, 3);
    QString storedDate, dateShown;  // a day's vouchers share its text
    while (q.next()) {
        VoucherListRow& row = rows.emplace_back();
        if (!q.isNull(0)) row[0] = q.toText(0);
        if (!q.isNull(1)) {
            const QString stored = q.toText(1);
            if (stored != storedDate) {
                storedDate = stored;
                dateShown = shownDate(stored);
            }
            row[1] = dateShown;
        }
        if (!q.isNull(2)) {
            const int kind = int(q.toInt(2));
            row[2] = VoucherKindWord(f.book, kind);
            if (receipt && kind == 3)
                row[3] = revenue;
            else if (!q.isNull(4))
                row[3] = names.name(kind, q.toInt(4));
        }
        if (!q.isNull(3)) row[4] = FormatAmount(q.toDouble(3));
    }
    return rows;
}

Currency ShownTotal(const VoucherListRows& rows) {
    Currency total;
    for (const VoucherListRow& row : rows) total += Currency::fromDouble(ParseAmount(row[4]));
    return total;
}

VoucherListModel::VoucherListModel(QObject* parent) : QAbstractTableModel(parent) {}

void VoucherListModel::reset() {
    beginResetModel();
    rows_.clear();
    filled_ = false;
    endResetModel();
}

void VoucherListModel::fill(VoucherListRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    filled_ = true;
    endResetModel();
}

int VoucherListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // The reset grid keeps one empty row under its headings.
    return filled_ ? int(rows_.size()) : 1;
}

int VoucherListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant VoucherListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return filled_ && size_t(index.row()) < rows_.size() ? rows_[size_t(index.row())][size_t(index.column())] : QString();
    case Qt::BackgroundRole:
        if (!filled_) return QVariant();
        return index.row() % 2 == 0 ? kWhite : kYellow;
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant VoucherListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kHeadings.size())
        return QVariant();
    return kHeadings[section];
}

void ShapeVoucherGrid(QTableView* grid, VoucherListModel* model, const std::array<int, 5>& widths) {
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(twips(285));
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < 5; ++c) grid->setColumnWidth(c, twips(widths[size_t(c)]));
}

QDateEdit* MakePeriodPicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    // A date reads left to right also on a right-to-left form; the direction goes first, as
    // changing it puts the locale's format back.
    picker->setLayoutDirection(Qt::LeftToRight);
    picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return picker;
}

}  // namespace tirvex
