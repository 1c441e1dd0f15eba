/*
 * Builds and fills the text grids and sets up amount boxes and windows for the staff forms. A grid
 * is made once, given its columns by resetGrid and its rows by fillGrid, and its enabled state
 * tells callers whether it holds a list.
 */
#include "staff/StaffGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "controls/ListRowColours.h"
#include "core/Amount.h"
#include "core/Twips.h"

namespace tirvex {

QTableWidget* makeStaffGrid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(twips(255));
    // Without AlignAbsolute, Qt mirrors this in a right-to-left window, so the headings sit at the
    // right.
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    return g;
}

// The column count has to be set before the labels, which apply to existing columns. A width of 0
// leaves that column at its default.
void resetGrid(QTableWidget* grid, const QStringList& headings, const QList<int>& widthsTwips) {
    grid->clear();
    grid->setColumnCount(int(headings.size()));
    grid->setRowCount(1);
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < widthsTwips.size(); ++c)
        if (widthsTwips[c] > 0) grid->setColumnWidth(c, twips(widthsTwips[c]));
    grid->setEnabled(false);
}

// Uses the columns of the last resetGrid, so that has to come first. A row with too few texts gets
// empty cells.
void fillGrid(QTableWidget* grid, const std::vector<QStringList>& rows) {
    grid->setEnabled(false);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QColor& back = ListRowColour(r);
        for (int c = 0; c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[size_t(r)].value(c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            item->setBackground(back);
            grid->setItem(r, c, item);
        }
    }
    grid->setEnabled(true);
}

QString gridCell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// textEdited fires for user edits alone, so the setText inside doesn't call this again.
void keepAmountKeys(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        QString kept;
        for (QChar c : AsciiDigits(text))
            if (c.isDigit() && c.unicode() < 128) kept += c;
            else if (c == u'.') kept += c;
        if (kept == text) return;
        // setText moves the cursor to the end, so it is put back less the dropped characters:
        // "12-5" with the cursor at 3 becomes "125" with it at 2.
        const int cursor = box->cursorPosition() - int(text.size() - kept.size());
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
    });
}

void shapeStaffWindow(QWidget* window, const char* name, const QString& title, int clientWidthTwips,
                      int clientHeightTwips) {
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(title);
    window->setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    window->setFont(font);
    window->setFixedSize(twips(clientWidthTwips), twips(clientHeightTwips));
}

}  // namespace tirvex
