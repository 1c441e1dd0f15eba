#pragma once

// The document list form's shared pieces: the result grid (its columns laid out by the window's
// FGOrder, rows banded white and light yellow, the id of each listed document, the enabled flag
// that gates clicks, print and export), the period filter and the choice lists of the filters.

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "controls/ListGridModel.h"
#include "controls/ListRowColours.h"
#include "core/Currency.h"
#include "core/StoredDates.h"

class QComboBox;
class QDateEdit;
class QTableView;
class QWidget;

namespace tirvex {

// The lists' band colour under the name the document lists have always used.
inline const QColor& kListRowBand = kListRowCream;

// One listed document: its id (what a click opens) and its cells as the grid shows them.
struct ListedRow {
    qint64 id = 0;
    QStringList cells;
    // Lists grouped by document band each group from white: the row's own colour there.
    enum class Band { Alternate, White, Cream };
    Band band = Band::Alternate;
};
// A list's rows; they grow without being moved, as a year of a busy shop is many thousands.
using ListedRows = std::deque<ListedRow>;

// Listed documents held as read, whose cells are written when asked for: what a long list fills
// its grid with, so a search makes no text for the rows nobody looks at.
class ListedSource {
public:
    virtual ~ListedSource() = default;
    virtual size_t size() const = 0;
    virtual qint64 id(size_t row) const = 0;
    virtual QString cell(size_t row, int column) const = 0;
};

// A source over a list's rows as read (`Rows` holds a vector `rows` of entries with an `id`), whose
// storage goes back to `spare` when the grid lets it go, for the next search to refill; `Cell`
// writes a cell.
template <class Rows, QString (*Cell)(const Rows&, size_t, int)>
class SparedSource final : public ListedSource {
public:
    SparedSource(Rows rows, std::weak_ptr<Rows> spare) : rows_(std::move(rows)), spare_(std::move(spare)) {}
    ~SparedSource() override {
        if (const std::shared_ptr<Rows> spare = spare_.lock()) *spare = std::move(rows_);
    }
    size_t size() const override { return rows_.rows.size(); }
    qint64 id(size_t row) const override { return rows_.rows[row].id; }
    QString cell(size_t row, int column) const override { return Cell(rows_, row, column); }

private:
    Rows rows_;
    std::weak_ptr<Rows> spare_;
};

// The grid of a list window. After a reset (the window's FGOrder) it shows one empty, unbanded
// row under its headers and holds no ids; a fill shows exactly the rows found, banded from white,
// none of them empty, and keeps each row's id (the list's RowIds).
class DocumentListModel : public ListGridModel {
    Q_OBJECT
public:
    explicit DocumentListModel(QStringList headers, QObject* parent = nullptr);

    void reset();
    void fill(ListedRows rows);
    void fill(std::unique_ptr<ListedSource> source);
    // The rows as shown; those of a source are written out on the first call after its fill.
    const ListedRows& rows() const;
    // The listed rows' count, without writing any cell.
    size_t size() const;
    // The id of a data row (0-based, as the model counts); 0 for the empty row of a reset.
    qint64 rowId(int row) const;
    QString cell(int row, int column) const;
    // Columns whose empty cells keep no band colour (a payment term the list cannot name).
    void setUncolouredWhenEmpty(QList<int> columns) { uncolouredWhenEmpty_ = std::move(columns); }

protected:
    int listedCount() const override { return int(size()); }
    QString cellText(int row, int column) const override;
    QVariant cellBackground(int row, int column) const override;

private:
    mutable ListedRows rows_;
    std::unique_ptr<ListedSource> source_;
    mutable bool written_ = true;  // whether rows_ holds the source's rows
    QList<int> uncolouredWhenEmpty_;
};

// Shapes a list's grid: the model, the column widths (twips), no editing, whole rows selected,
// no row header, every cell left and top aligned.
void ShapeListGrid(QTableView* grid, QAbstractItemModel* model, const QList<int>& widthsTwips);
// A width of 0 hides the column (it is still filled, exported and summed).
void SetListColumnWidth(QTableView* grid, int column, int widthTwips);

// The grid's state, as the window's handlers test it: a reset (FGOrder) empties and disables it, a
// search that found documents fills and enables it, and clicks, the print and the export act only
// on an enabled grid.
void ResetListGrid(QTableView* grid, DocumentListModel* model);
void FillListGrid(QTableView* grid, DocumentListModel* model, ListedRows rows);
void FillListGrid(QTableView* grid, DocumentListModel* model, std::unique_ptr<ListedSource> rows);
// The id of the document in the clicked row; 0 while the grid is reset or disabled.
qint64 ClickedListId(const QTableView* grid, const DocumentListModel* model, const QModelIndex& index);

// The total of a column as the rows show it: each cell read with ParseAmount, an empty one as 0.
Currency SumListColumn(const ListedRows& rows, int column);

// A period filter: both ends included; from after to finds nothing.
struct DayRange {
    int from = 0;
    int to = 0;
};
DayRange PeriodOf(const QDate& from, const QDate& to);

// A date picker of the lists' period, reading "yyyy/MM/dd" left to right.
QDateEdit* MakeListDatePicker(QWidget* parent, const char* name);

// The filters' choice lists: "-- اختر --" (all) and one entry per record with its id as item data.
inline const QString kChooseEntry = QStringLiteral("-- اختر --");
// A list whose text can also be typed; typing neither completes a name nor adds an entry.
QComboBox* MakeChoiceCombo(QWidget* parent, const char* name);
// Fills the list and selects "-- اختر --".
void FillChoiceCombo(QComboBox* combo, const std::vector<std::pair<qint64, QString>>& entries);
// The entry the list's text stands for: the selected entry while the text is its own, else the
// entry of exactly that text, else -1 (a typed text that names no entry).
int ChoiceListIndex(const QComboBox* combo);
// The id of an entry; 0 for "-- اختر --" and for no entry.
qint64 ChoiceId(const QComboBox* combo, int index);

}  // namespace tirvex
