#include "parties/CustomerGridModel.h"

#include <QBrush>
#include <QStringList>

namespace tirvex {

CustomerGridModel::CustomerGridModel(QObject* parent) : QAbstractTableModel(parent) { reset(); }

void CustomerGridModel::reset() {
    beginResetModel();
    lines_.assign(1, BalanceLine{});
    filled_ = false;
    endResetModel();
}

void CustomerGridModel::fill(std::vector<BalanceLine> lines) {
    if (lines.empty()) {
        reset();
        return;
    }
    beginResetModel();
    lines_ = std::move(lines);
    filled_ = true;
    endResetModel();
}

QString CustomerGridModel::cellText(int gridRow, int column) const {
    if (gridRow < 1 || gridRow > int(lines_.size()) || column < 0 || column > 3) return QString();
    return lines_[size_t(gridRow - 1)].cells[size_t(column)];
}

int CustomerGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

int CustomerGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant CustomerGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return QVariant();
    const BalanceLine& line = lines_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return line.cells[size_t(index.column())];
    case Qt::BackgroundRole:
        if (!filled_) return QVariant();
        return QBrush(index.column() == 3 ? line.balanceColour : line.rowColour);
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant CustomerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    static const QStringList headings = {QStringLiteral("الاسم"), QStringLiteral("الهاتف"), QStringLiteral("المدينة"),
                                         QStringLiteral("الرصــيد")};
    return headings.value(section);
}

}  // namespace tirvex
