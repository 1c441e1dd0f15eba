#pragma once

// The result grid of the report windows: a heading row, rows banded white and cream from the
// first, the enabled state that says a result is shown, and a sort of every row by one column's
// text. The rows stay typed; a cell's text is formed only when it is shown, printed or exported,
// so a year's list of a busy shop fits.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>
#include <vector>

class QTableView;

namespace tirvex {

class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The text of cell (row, column) of the rows last filled, in their filled order.
    using CellText = std::function<QString(size_t row, int column)>;
    // Whether filled row `row` is cream; the colour goes with the row when it is sorted. None:
    // the shown rows band white and cream from the first.
    using RowCream = std::function<bool(size_t row)>;

    explicit ReportGridModel(QStringList headers, QObject* parent = nullptr);

    // The grid's set-up: one empty, unbanded row under the headings.
    void reset();
    void fill(size_t rows, CellText text, RowCream cream = nullptr);
    bool filled() const { return filled_; }
    // Data rows shown (0 after a reset).
    int dataRows() const { return filled_ ? int(order_.size()) : 0; }
    QString cell(int row, int column) const;

    // Every data row ascending by the column's text, letter case ignored, ordinal; rows of equal
    // text keep their order.
    void sortByColumn(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headers_;
    CellText text_;
    RowCream cream_;
    std::vector<size_t> order_;
    bool filled_ = false;
};

// Shapes a report grid: the model, the column widths (twips, 0 hides), no editing, whole rows
// selected, every cell left and top aligned; then the set-up (reset and disabled).
void ShapeReportGrid(QTableView* grid, ReportGridModel* model, const QList<int>& widthsTwips);
void ResetReportGrid(QTableView* grid, ReportGridModel* model);
// A result, also one of no rows, enables the grid.
void FillReportGrid(QTableView* grid, ReportGridModel* model, size_t rows, ReportGridModel::CellText text,
                    ReportGridModel::RowCream cream = nullptr);

}  // namespace tirvex
