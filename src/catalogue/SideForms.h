#pragma once

// What the catalogue's side windows (groups, manufacturers, tree, offers, buying prices) share:
// making named controls, the one-column list grid of the list masters, and the error box that
// ends a handler.

#include <QColor>
#include <QString>
#include <exception>
#include <vector>

#include "catalogue/ProductStore.h"
#include "controls/FormParts.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"

class QIcon;
class QTableWidget;
class QWidget;

#include "controls/ListRowColours.h"

namespace tirvex {

class OwnerButton;


OwnerButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height = 495);

// Runs a handler; an unexpected failure ends it with its description in an error box.
template <class F>
void runGuarded(const QString& title, F&& handler) {
    guarded(std::forward<F>(handler), title);
}

// The one-column grid of a list master: a header, then one name per row; `RowIds` entry r is the
// record of grid row r (entry 0 holds nothing).
class NameListGrid {
public:
    NameListGrid(QTableWidget* grid, const QString& header, int widthTwips, bool banded);

    // Empty and disabled: the header and one empty row.
    void reset();
    // Shows the entries and enables the grid; an empty list resets it and keeps the old ids.
    void fill(const std::vector<ListEntry>& entries);

    std::vector<qint64> RowIds{0};

private:
    QTableWidget* grid_;
    QString header_;
    int widthTwips_;
    bool banded_;
};

}  // namespace tirvex
