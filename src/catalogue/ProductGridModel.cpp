/*
 * Feeds a table view from two product lists: the one on show and a spare that the next search
 * fills. A caller fills the spare through nextList(), then calls fill(), which swaps the two and
 * resets the view. Between searches single cells can change: markCell notes a cell to paint,
 * setCellText overwrites its text, and data() reads both. Reset and fill drop the marks, since
 * these are kept by row and column, not by product.
 */
#include "catalogue/ProductGridModel.h"

#include <QBrush>

#include "controls/ListRowColours.h"

namespace tirvex {

ProductGridModel::ProductGridModel(QObject* parent) : QAbstractTableModel(parent) { reset(); }

void ProductGridModel::reset() {
    beginResetModel();
    rows_.clear();
    rows_.append(FoundProduct{});
    marked_.clear();
    banded_ = false;
    endResetModel();
}

void ProductGridModel::fill() {
    beginResetModel();
    std::swap(rows_, next_);
    next_.clear();
    // A search that finds nothing still shows one blank row, whose id is 0 and whose cells are
    // null.
    if (rows_.empty()) rows_.append(FoundProduct{});
    marked_.clear();
    banded_ = true;
    endResetModel();
}

void ProductGridModel::replaceRow(int row, const FoundProduct& product) {
    if (row < 0 || row >= int(rows_.size())) return;
    rows_.replace(size_t(row), product);
    emit dataChanged(index(row, 0), index(row, 4));
}

void ProductGridModel::markCell(int row, int column) {
    marked_.insert(key(row, column));
    emit dataChanged(index(row, column), index(row, column), {Qt::BackgroundRole});
}

void ProductGridModel::setCellText(int row, int column, const QString& text) {
    if (row < 0 || row >= int(rows_.size())) return;
    // Barcode is the last column on show; the group id stored behind it can't be overwritten from
    // here.
    if (column < 0 || column > ProductList::Barcode) return;
    rows_.setValue(size_t(row), column, text);
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

int ProductGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ProductGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant ProductGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return rows_.cell(size_t(index.row()), index.column());
    case Qt::BackgroundRole:
        // A mark wins over the band. key() turns row 2, column 3 into 19, unique as long as
        // columns stay below 8.
        if (marked_.contains(key(index.row(), index.column()))) return QBrush(kCyan);
        if (!banded_) return QVariant();
        // The first listed row is white, the second pale orange, and so on.
        return QBrush(ListRowColour(index.row()));
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant ProductGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    static const QStringList headings = {QStringLiteral("الصنف"), QStringLiteral("الكمية"),
                                         QStringLiteral("سعر الشراء"), QStringLiteral("سعر البيع"),
                                         QStringLiteral("الباركــــــود")};
    return headings.value(section);
}

}  // namespace tirvex
