/*
 * Serves banded balance lines to a table view. The lines and the filled_ flag change together
 * inside a model reset, so a view never sees one without the other. There is at least one line at
 * any time: with no data a blank one stands in, and filled_ tells it from real rows.
 */
#include "parties/CustomerGridModel.h"

#include <QBrush>

namespace tirvex {

BalanceGridModel::BalanceGridModel(QStringList headings, int balanceColumn, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)), balanceColumn_(balanceColumn) {
    reset();
}

void BalanceGridModel::reset() {
    beginResetModel();
    lines_.assign(1, BalanceLine{});
    filled_ = false;
    endResetModel();
}

void BalanceGridModel::fill(std::vector<BalanceLine> lines) {
    // An empty list goes through reset(), which keeps the blank row and clears filled_.
    if (lines.empty()) {
        reset();
        return;
    }
    beginResetModel();
    lines_ = std::move(lines);
    filled_ = true;
    endResetModel();
}

QString BalanceGridModel::cellText(int gridRow, int column) const {
    // Grid rows count from 1, so row 1 reads lines_[0]; row 0 or one past the end gives an empty
    // text, as does a column the line lacks.
    if (gridRow < 1 || gridRow > int(lines_.size())) return QString();
    return lines_[size_t(gridRow - 1)].cells.value(column);
}

int BalanceGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

int BalanceGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headings_.size()); }

QVariant BalanceGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return QVariant();
    const BalanceLine& line = lines_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return line.cells.value(index.column());
    case Qt::BackgroundRole:
        // The blank row has no colours of its own, so the view's normal background shows.
        if (!filled_) return QVariant();
        // With balanceColumn_ at -1 no valid column matches and the whole row takes rowColour.
        return QBrush(index.column() == balanceColumn_ ? line.balanceColour : line.rowColour);
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant BalanceGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return headings_.value(section);
}

CustomerGridModel::CustomerGridModel(QObject* parent)
    : BalanceGridModel({QStringLiteral("الاسم"), QStringLiteral("الهاتف"), QStringLiteral("المدينة"),
                        QStringLiteral("الرصــيد")},
                       3, parent) {}

}  // namespace tirvex
