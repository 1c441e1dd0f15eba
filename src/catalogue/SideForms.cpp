/*
 * Builds the captioned buttons of the side windows and runs their one-column name grid. The grid
 * wrapper works on a table widget handed to it: reset() lays out the column and header, and fill()
 * then puts in the rows and records their ids in RowIds.
 */
#include "catalogue/SideForms.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>

#include "controls/OwnerButton.h"
#include "core/Twips.h"

namespace tirvex {

OwnerButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height) {
    auto* b = makeNamed<OwnerButton>(parent, name);
    b->setCaption(caption);
    b->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return b;
}

NameListGrid::NameListGrid(QTableWidget* grid, const QString& header, int widthTwips, bool banded)
    : grid_(grid), header_(header), widthTwips_(widthTwips), banded_(banded) {
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setHighlightSections(false);
}

// clear() drops the header item along with the cells, so the header is made anew each time. RowIds
// is left alone.
void NameListGrid::reset() {
    grid_->clear();
    grid_->setColumnCount(1);
    grid_->setRowCount(1);
    grid_->setHorizontalHeaderItem(0, new QTableWidgetItem(header_));
    // The header reads from the column's start, which stands on the right.
    grid_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    grid_->setColumnWidth(0, twips(widthTwips_));
    grid_->setEnabled(false);
}

// Sets rows only; the column and its header must already be there from an earlier reset().
void NameListGrid::fill(const std::vector<ListEntry>& entries) {
    if (entries.empty()) {
        reset();
        return;
    }
    grid_->setRowCount(int(entries.size()));
    // Ids sit one place after the widget's row number. Three entries give a RowIds of four, with
    // widget row 0 at RowIds[1] and row 2 at RowIds[3].
    RowIds.assign(entries.size() + 1, 0);
    bool white = true;
    for (size_t r = 0; r < entries.size(); ++r) {
        RowIds[r + 1] = entries[r].id;
        auto* item = new QTableWidgetItem(entries[r].text);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (banded_) {
            item->setBackground(white ? kListRowWhite : kListRowCream);
            white = !white;
        }
        grid_->setItem(int(r), 0, item);
    }
    grid_->setEnabled(true);
}

}  // namespace tirvex
