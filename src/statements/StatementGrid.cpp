/*
 * Turns a built statement into the rows of a Qt table. The model keeps a shared hold on the
 * statement, sums the running balances once in fill(), and makes each cell's text on request, from
 * the movement row and the stored balance. The view and the printouts both read through cell(), so
 * they show the same texts. reset() and fill() wrap their changes in a model reset, which makes
 * attached views read the row count and cells again. The free functions above the model format
 * balances, amounts and dates.
 */
#include "statements/StatementGrid.h"

#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "controls/ListRowColours.h"
#include "core/Amount.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// Amounts, balances, numbers and dates read left to right in the right-to-left grid, so that a
// negative balance shows its minus sign in front ("-500", not "500-").
class NumberCellsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Column 0, the movement text, keeps the view's own direction; the columns after it, the
        // optional detail column included, are forced left to right.
        if (index.column() > 0) option->direction = Qt::LeftToRight;
    }
};


}  // namespace

QString PlainBalanceText(Currency balance) {
    QString text = balance.toPlainText();
    // An invalid balance keeps its text as it is. The stripping below counts on a decimal point
    // being in the text: "1234.5000" becomes "1234.5" and "-600.0000" becomes "-600", but a bare
    // "100" would shrink to "1".
    if (!balance.isValid()) return text;
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString GroupedAmountText(Currency amount) {
    if (!amount.isValid()) return amount.toString();
    // The sign and the digits are taken after rounding, so a tiny negative that rounds to zero
    // prints "0.00" without a minus.
    const Currency cents = RoundedToCents(amount);
    const std::int64_t u = cents.units();
    const std::uint64_t magnitude = u < 0 ? std::uint64_t(-u) : std::uint64_t(u);
    const std::uint64_t whole = magnitude / Currency::kScale;
    const std::uint64_t fraction = (magnitude % Currency::kScale) / 100;
    QString digits = QString::number(whole);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 4);
    if (u < 0) text += u'-';
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for "1234567"
        // that is before i = 1 (six left) and i = 4 (three left), giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) text += u',';
        text += digits[i];
    }
    text += u'.';
    // The fraction is a plain number from 0 to 99, so 5 hundredths needs the extra zero to read
    // ".05" and not ".5".
    if (fraction < 10) text += u'0';
    text += QString::number(fraction);
    return text;
}

QString ShownDate(const QString& stored) {
    // The stored form "yyyy-MM-dd" needs only its dashes turned.
    if (stored.size() >= 10 && stored[4] == u'-' && stored[7] == u'-' && (stored.size() == 10 || stored[10] == u' ' || stored[10] == u'T')) {
        QString shown = stored.left(10);
        bool digits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) digits = digits && shown[i].isDigit();
        // Text of the right shape can still be no real date, such as "2024-02-30"; it falls
        // through to the parser below, which yields an empty text.
        if (digits && QDate::isValid(shown.left(4).toInt(), shown.mid(5, 2).toInt(), shown.mid(8, 2).toInt())) {
            shown[4] = u'/';
            shown[7] = u'/';
            return shown;
        }
    }
    const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

StatementGridModel::StatementGridModel(const std::array<QString, 6>& headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(headings) {}

void StatementGridModel::addDetailColumn(const QString& heading) {
    beginResetModel();
    detailHeading_ = heading;
    detail_ = true;
    endResetModel();
}

void StatementGridModel::reset() {
    beginResetModel();
    statement_.reset();
    balances_.clear();
    filled_ = false;
    endResetModel();
}

void StatementGridModel::fill(std::shared_ptr<const Statement> st) {
    beginResetModel();
    statement_ = std::move(st);
    balances_.clear();
    balances_.reserve(statement_ ? statement_->shown.size() : 0);
    Currency balance;
    if (statement_)
        for (int index : statement_->shown) {
            // The sum follows the order of `shown`, so balances_[i] belongs to shown[i]: changes
            // of 100 and -30 give 100 and 70.
            balance += statement_->rows[size_t(index)].change();
            balances_.push_back(balance);
        }
    // A null statement and one with no shown rows both count as unfilled, and then the grid shows
    // its single empty row.
    filled_ = !balances_.empty();
    endResetModel();
}

QString StatementGridModel::cell(int row, int column) const {
    // A true filled_ also means statement_ is not null, since balances come only from a statement;
    // this check must stay ahead of the dereference.
    if (!filled_ || row < 0 || row >= int(balances_.size())) return QString();
    const StatementRow& r = statement_->rows[size_t(statement_->shown[size_t(row)])];
    const auto amount = [](const QVariant& v) {
        return v.isNull() ? QString() : GroupedAmountText(Currency::fromDouble(v.toDouble()));
    };
    switch (column) {
    case 0: return r.move;
    case 1: return amount(r.m());
    case 2: return amount(r.d());
    case 3: return PlainBalanceText(balances_[size_t(row)]);
    case 4: return r.invNo;
    case 5: return ShownDate(r.moveDate);
    case 6: return detail_ ? r.detail : QString();
    default: return QString();
    }
}

int StatementGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return filled_ ? int(balances_.size()) : 1;
}

int StatementGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : detail_ ? 7 : 6; }

QVariant StatementGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::BackgroundRole:
        if (!filled_) return {};
        return ListRowColour(index.row());
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant StatementGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Section 6 passes this bound only once the detail column is added, and headings_ has no entry
    // for it.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    return section == 6 ? detailHeading_ : headings_[size_t(section)];
}

void ShapeStatementGrid(QTableView* grid, StatementGridModel* model, const std::array<int, 6>& widths) {
    // The model goes in first because a column width is ignored while the header has no such
    // section.
    grid->setModel(model);
    // The view does not take ownership of a delegate; the grid as parent is what frees it.
    grid->setItemDelegate(new NumberCellsDelegate(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    for (int c = 0; c < 6; ++c) grid->setColumnWidth(c, twips(widths[size_t(c)]));
}

}  // namespace tirvex
