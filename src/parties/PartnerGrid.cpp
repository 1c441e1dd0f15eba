/*
 * Creates, empties, fills and reads back the read-only text grids. makePartnerGrid sets the look,
 * resetPartnerGrid must then define the columns, and fillPartnerGrid writes rows into those
 * columns. The enabled state is shared between these steps: a reset turns it off and a fill turns
 * it on, even for an empty list.
 */
#include "parties/PartnerGrid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "controls/ListRowColours.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// Amounts, dates and numbers read left to right in the right-to-left grid, so that a negative
// balance shows its minus sign in front.
class LeftToRightCells : public QStyledItemDelegate {
public:
    LeftToRightCells(QObject* parent, QList<int> columns) : QStyledItemDelegate(parent), columns_(std::move(columns)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the view and the index, so the direction has to be
        // set after it or it would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (columns_.contains(index.column())) option->direction = Qt::LeftToRight;
    }

private:
    QList<int> columns_;
};

}  // namespace

QTableWidget* makePartnerGrid(QWidget* parent, const char* name, const QList<int>& leftToRightColumns) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The view doesn't take ownership of a delegate, so the grid is also passed as its parent and
    // deletes it.
    grid->setItemDelegate(new LeftToRightCells(grid, leftToRightColumns));
    return grid;
}

void resetPartnerGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widthsTwips) {
    // clear() drops the headings along with the cells, so the labels are set again, after the
    // column count that gives them a place.
    grid->clear();
    grid->setColumnCount(int(headings.size()));
    grid->setRowCount(1);
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < widthsTwips.size(); ++c) grid->setColumnWidth(c, twips(widthsTwips[c]));
    grid->setEnabled(false);
}

void fillPartnerGrid(QTableWidget* grid, const std::vector<QStringList>& rows) {
    // Taken from the last reset: a grid that was never reset has no columns and would show no
    // texts.
    const int columns = grid->columnCount();
    // Painting is held back until the rows are complete, so a long list isn't redrawn cell by
    // cell.
    grid->setUpdatesEnabled(false);
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QColor& back = ListRowColour(r);
        for (int c = 0; c < columns; ++c) {
            // A row shorter than the grid is padded with empty cells, and texts beyond the last
            // column are dropped. The grid owns the item once it is set.
            auto* item = new QTableWidgetItem(c < rows[size_t(r)].size() ? rows[size_t(r)][c] : QString());
            item->setBackground(back);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    grid->setUpdatesEnabled(true);
    grid->setEnabled(true);
}

std::vector<QStringList> partnerGridRows(const QTableWidget* grid) {
    std::vector<QStringList> rows;
    rows.reserve(size_t(grid->rowCount()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) {
            // A cell that was never written has no item and reads as empty, so a grid just reset
            // yields one row of empty texts, not an empty list.
            const QTableWidgetItem* item = grid->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows.push_back(cells);
    }
    return rows;
}

QString partnerGridCell(const QTableWidget* grid, int gridRow, int column) {
    // Grid row 1 is item row 0. Row 0, the heading, becomes -1, which has no item and so gives an
    // empty text.
    const QTableWidgetItem* item = grid->item(gridRow - 1, column);
    return item ? item->text() : QString();
}

}  // namespace tirvex
