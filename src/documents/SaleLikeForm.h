#pragma once

// What the sales screen and the price quotation do alike: the same window set-up, the entry line's
// boxes feeding the line, the function keys their controls hand on, the cheque panel, the scanner
// box taking the focus back, the relisting of the lines a removal keeps, and the log-off.

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

#include "documents/EntryForm.h"
#include "documents/LineGrid.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QObject;
class QWidget;

namespace tirvex {

class EntryLine;

namespace docform {

// Writes `text` into the box only when it differs, so its change handler does not run for nothing.
void showText(QLineEdit* box, const QString& text);

// The entry line's typed boxes feed the line, except while `showing` (the form writes the line
// into them). With `refuseOutOfRange`, a text the currency cannot hold is put back and refused
// where it is typed. Leaving the price box validates the price; a message box or a menu taking
// the focus does not.
struct EntryBoxes {
    QLineEdit* amount;
    QLineEdit* price;
    QLineEdit* discount;
};
void bindEntryBoxes(QWidget* form, EntryLine& line, const EntryBoxes& boxes, bool& showing, bool refuseOutOfRange);

// Runs `onLeave` when the focus leaves `box` for another control; a message box or a menu taking
// the focus does not count.
void onLeaving(QWidget* box, std::function<void()> onLeave);

// Hands the key presses of `controls` to `shortCut`; a key it acts on (true) stops there.
void forwardFunctionKeys(QObject* owner, std::initializer_list<QWidget*> controls, std::function<bool(int)> shortCut);

// The function keys both forms know; each form says what its keys do where they differ.
struct SaleLikeKeys {
    QWidget* amount = nullptr;    // F4
    QWidget* discount = nullptr;  // F5
    QWidget* rebate = nullptr;    // F6
    std::function<void()> cashCustomer;  // F2
    std::function<void()> pickCustomer;  // F3
    std::function<void()> buyingTotal;   // F7
    std::function<bool()> canSave;       // F8
    std::function<void()> save;
    std::function<bool()> canPrint;  // F9
    std::function<void()> print;
    std::function<void()> logOff;  // F12, after the user's yes
};
// True when `key` was one of them.
bool saleLikeShortCut(int key, const SaleLikeKeys& keys);

// The cheque's number, bank and due date, in a hidden panel of `form`.
QGroupBox* chequePanel(QWidget* form, QLineEdit** number, QLineEdit** bank, QDateEdit** due);


// Writes `rows` as the grid's lines from row 1, their colours alternating on from `colour`.
template <class Rows>
void writeLines(LineGrid& grid, const Rows& rows, QString& colour) {
    LineGridModel& lines = *grid.lines();
    const int n = int(rows.size());
    lines.setRows(n + 1);
    for (int r = 1; r <= n; ++r) {
        lines.setLine(r, rows[r - 1]);
        lines.setColour(r, colour);
        colour = nextRowColour(colour);
    }
}

// Writes the lines a removal kept back into the grid, numbered again from 1 in `numberColumn`,
// the `amountColumns` shown as amounts, the row colours alternating on from `colour`; the last
// line is the current one.
void relistLines(LineGrid& grid, const std::vector<QStringList>& kept, int numberColumn,
                 std::initializer_list<int> amountColumns, QString& colour);

// The main window's log-off, started from `form`: every business window closes, this one first.
void logOffFrom(QWidget* form);

}  // namespace docform
}  // namespace tirvex
