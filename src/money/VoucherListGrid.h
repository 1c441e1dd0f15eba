#pragma once

#include <QDate>
#include <QStringList>
#include <array>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "core/ListedTexts.h"
#include "controls/ListGridModel.h"
#include "core/Currency.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "money/VoucherStore.h"

class QDateEdit;
class QTableView;

namespace tirvex {

// One listed voucher as the grid shows it: number, date "yyyy/MM/dd", kind word, name, amount
// "#,##0.00". A cell that could not be filled is empty.
using VoucherListRow = std::array<QString, 5>;
using VoucherListRows = std::deque<VoucherListRow>;

// One listed voucher as read, without a text of its own: its cells' texts are built only when a
// cell is shown or printed, as a whole book is hundreds of thousands of rows of which a screen
// shows thirty.
struct VoucherListEntry {
    ListedBytes::Place number;  // the stored number's bytes in the list's numbers
    double amount = 0;
    int date = -1;  // the stored date in the list's dates; -1: none
    int kind = 0;   // CustKind
    int name = 0;   // the party's name in the list's names; 0: none
    bool hasKind = false;
    bool hasAmount = false;
};

// The vouchers a search found; the numbers' bytes, the days and the parties' names held once.
struct VoucherListEntries {
    VoucherBook book = VoucherBook::Receipt;
    std::vector<VoucherListEntry> rows;
    ListedBytes numbers;
    ListedDays dates;  // as stored, "yyyy-MM-dd"
    std::vector<QString> names{QString()};

    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    // Empties the list and keeps its room for the next.
    void clear();
    // The text of a cell (columns as VoucherListRow), and a whole row's.
    QString cell(size_t row, int column) const;
    VoucherListRow shownRow(size_t row) const;
};

// What a voucher list or the expenses statement searches for.
struct VoucherListFilter {
    VoucherBook book = VoucherBook::Receipt;
    std::optional<int> payKind;    // none: every pay kind
    std::optional<int> custKind;   // none: every party kind
    std::optional<qint64> custId;  // with custKind
    bool period = false;           // from and to both included; from after to finds nothing
    QDate from, to;
};

// The vouchers of the filter by date, with the kind word and the party's name of each (empty when
// the party row is gone). `storage` is a former list whose room the new one takes over. Throws DbError.
VoucherListEntries SearchVoucherList(Database& db, const VoucherListFilter& filter, VoucherListEntries storage = {});

// The word and the name of a party kind, for a kind without its own table ("إيراد") or none.
QString VoucherKindWord(VoucherBook book, int custKind);

// The total of the amounts as the rows show them, each already rounded to two decimals.
Currency ShownTotal(const VoucherListEntries& entries);

// The grid of the voucher lists and the expenses statement: five columns under their headings,
// data rows banded white and light yellow. A reset leaves one empty, unbanded row.
class VoucherListModel : public ListGridModel {
    Q_OBJECT
public:
    static inline const QStringList kHeadings{QStringLiteral("رقم السند"), QStringLiteral("التاريخ"),
                                              QStringLiteral("النوع"), QStringLiteral("الاسم"),
                                              QStringLiteral("القيمة")};

    explicit VoucherListModel(QObject* parent = nullptr);

    void reset();
    void fill(VoucherListEntries entries);
    // The entries of the last search; empty after a reset.
    const VoucherListEntries& rows() const { return rows_; }
    // Every row's texts, for a print.
    VoucherListRows shownRows() const;
    // The room of the rows the last reset let go, for the next search to fill.
    VoucherListEntries takeSpare() { return std::exchange(spare_, {}); }

protected:
    int listedCount() const override { return int(rows_.size()); }
    QString cellText(int row, int column) const override { return rows_.cell(size_t(row), column); }

private:
    VoucherListEntries rows_;
    VoucherListEntries spare_;
};

// Shapes a list's grid: the model, the five column widths (twips), no editing, no row header.
void ShapeVoucherGrid(QTableView* grid, VoucherListModel* model, const std::array<int, 5>& widths);

// A date picker of the lists' period, reading "yyyy/MM/dd" left to right.
QDateEdit* MakePeriodPicker(QWidget* parent, const char* name);

// Runs a handler of the voucher windows; an unexpected failure shows its description in an error
// box and ends the handler.
template <class F>
void RunGuarded(F&& handler) {
    guarded(std::forward<F>(handler));
}

}  // namespace tirvex
