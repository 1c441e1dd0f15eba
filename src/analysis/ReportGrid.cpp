/*
 * Serves the rows of a report to a table view without storing their text. The model keeps a
 * callback that forms a cell's text and `order_`, which maps each shown row to the row as it was
 * filled; sorting rearranges only that map. `filled_` separates the set-up, one empty row, from a
 * result, which may have no rows. The functions at the end change the model and the grid's enabled
 * state together, so callers should go through them.
 */
#include "analysis/ReportGrid.h"

#include <QTableView>
#include <algorithm>
#include <numeric>

#include "documents/DocumentList.h"

namespace tirvex {

ReportGridModel::ReportGridModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void ReportGridModel::reset() {
    beginResetModel();
    // Dropping the callbacks also releases whatever they captured.
    text_ = nullptr;
    cream_ = nullptr;
    order_.clear();
    filled_ = false;
    endResetModel();
}

// The callbacks are kept and called later, at each paint or sort, so data they refer to must live
// until the next fill or reset.
void ReportGridModel::fill(size_t rows, CellText text, RowCream cream) {
    beginResetModel();
    text_ = std::move(text);
    cream_ = std::move(cream);
    order_.resize(rows);
    std::iota(order_.begin(), order_.end(), size_t(0));
    filled_ = true;
    endResetModel();
}

// The checks also cover the single row after a reset, where text_ is null and must not be called.
QString ReportGridModel::cell(int row, int column) const {
    if (!filled_ || row < 0 || size_t(row) >= order_.size() || column < 0 || column >= headers_.size()) return QString();
    return text_(order_[size_t(row)], column);
}

// Sorts from the order now shown, so rows with equal text keep the order of an earlier sort. The
// comparison is of text: "10" comes before "9". `column` goes to the callback unchecked and must
// be one it knows.
void ReportGridModel::sortByColumn(int column) {
    if (!filled_ || order_.size() < 2) return;
    // Folded once, the keys compare ordinally: the order of a comparison that ignores case.
    std::vector<QString> keys(order_.size());
    for (size_t pos = 0; pos < order_.size(); ++pos) keys[pos] = text_(order_[pos], column).toCaseFolded();
    std::vector<size_t> positions(order_.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<size_t> order(order_.size());
    // `positions` indexes shown rows, not filled ones, so it is translated through the old order:
    // with order_ {2, 0, 1} and positions {1, 2, 0} the new order is {0, 1, 2}.
    for (size_t pos = 0; pos < positions.size(); ++pos) order[pos] = order_[positions[pos]];
    beginResetModel();
    order_ = std::move(order);
    endResetModel();
}

int ReportGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return filled_ ? int(order_.size()) : 1;
}

int ReportGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::BackgroundRole:
        if (!filled_) return QVariant();
        // The callback is asked about the filled row, so its colour moves with the row; the plain
        // banding below goes by the shown position and stays alternating after a sort.
        if (cream_) return cream_(order_[size_t(index.row())]) ? kListRowCream : kListRowWhite;
        return ListRowColour(index.row());
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return QVariant();
    return headers_[section];
}

void ShapeReportGrid(QTableView* grid, ReportGridModel* model, const QList<int>& widthsTwips) {
    ShapeListGrid(grid, model, widthsTwips);
    ResetReportGrid(grid, model);
}

void ResetReportGrid(QTableView* grid, ReportGridModel* model) {
    model->reset();
    grid->setEnabled(false);
}

void FillReportGrid(QTableView* grid, ReportGridModel* model, size_t rows, ReportGridModel::CellText text,
                    ReportGridModel::RowCream cream) {
    model->fill(rows, std::move(text), std::move(cream));
    grid->setEnabled(true);
}

}  // namespace tirvex
