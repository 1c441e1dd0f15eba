/*
 * Answers a grid view's questions about size, text, band and headers from a filled flag and the
 * counts and texts a subclass supplies. Until the list is filled it reports one row, whose cells
 * have no text or band; a filled list reports the subclass's own count, which may be 0.
 */
#include "controls/ListGridModel.h"

#include <QDate>

#include "controls/ListRowColours.h"

namespace tirvex {

QString ListDate(const QString& stored) {
    if (stored.size() < 10 || stored[4] != u'-' || stored[7] != u'-') return QString();
    const QStringView v(stored);
    // Text that is not a number converts to 0, which QDate refuses, so "2024-0x-05" gives an empty
    // string; characters after the tenth, such as a time, are dropped.
    if (!QDate(v.left(4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt()).isValid()) return QString();
    // Written by hand: a year's list formats many thousands.
    QString shown = stored.left(10);
    shown[4] = shown[7] = u'/';
    return shown;
}

ListGridModel::ListGridModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int ListGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return filled_ ? listedCount() : 1;
}

int ListGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant ListGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    // Keeps the blank row and out-of-range cells from reaching cellText() and cellBackground().
    const bool listed = filled_ && index.row() < listedCount() && index.column() < headers_.size();
    switch (role) {
    case Qt::DisplayRole: return listed ? cellText(index.row(), index.column()) : QString();
    case Qt::BackgroundRole: return listed ? cellBackground(index.row(), index.column()) : QVariant();
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant ListGridModel::cellBackground(int row, int) const { return ListRowColour(row); }

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return QVariant();
    return headers_[section];
}

}  // namespace tirvex
