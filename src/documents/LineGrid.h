#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <map>
#include <set>
#include <vector>

namespace tirvex {

// One column of a document grid: heading and width in twips (0 hides it). A column of amounts is
// never narrower than the widest amount it shows in the grid's font, 9,999,999.99 at the least.
struct GridColumn {
    QString heading;
    int widthTwips = 0;
    bool amounts = false;
};

// The sales grid's eleven columns, in the order the line texts follow.
const std::vector<GridColumn>& salesGridColumns();

// Column numbers of the sales grid.
namespace SalesCol {
enum : int { No, Id, Product, Quantity, Price, Discount, Total, Buying, Serial, Service, AddTax, Count };
}

// The two back colours lines alternate between, as the decimal text of the colour number.
inline const QString kWhiteRow = QStringLiteral("16777215");
inline const QString kCreamRow = QStringLiteral("12644095");
// After each line white turns to cream and any other value to white.
QString nextRowColour(const QString& colour);
// A colour number (blue in the high byte, red in the low) as a colour.
QColor colourOfNumber(const QString& colour);

// The lines of a document grid: texts per cell and one back colour per line. Rows are counted as the
// grid counts them: row 0 is the heading, lines start at row 1, and rows() includes the heading.
class LineGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LineGridModel(std::vector<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<GridColumn>& columns() const { return columns_; }
    // The heading row and `rows - 1` empty rows.
    void reset(int rows);
    int rows() const { return int(lines_.size()) + 1; }
    void setRows(int rows);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QStringList line(int row) const;
    void setLine(int row, const QStringList& cells);
    QString colour(int row) const;
    void setColour(int row, const QString& colour);

    // Keeps, for each value of the column read as a number (a product's id), the rows that hold it, as
    // the cells change: the lines of one product are found without a pass over every line.
    void indexColumn(int column);
    // The rows whose cell of the column reads as `key`, top to bottom.
    std::vector<int> rowsOf(int column, qint64 key) const;

private:
    struct Line {
        QStringList cells;
        QString colour;
    };
    void unindexRow(int row);
    void indexRow(int row);
    void reindex();
    std::vector<GridColumn> columns_;
    std::vector<Line> lines_;
    int indexed_ = -1;
    std::map<qint64, std::set<int>> rowsByKey_;
};

// The grid `FG` of a document form. Disabled means the document has no line: the heading and one
// empty row. A click on a line raises rowClicked with its row.
class LineGrid : public QTableView {
    Q_OBJECT
public:
    explicit LineGrid(std::vector<GridColumn> columns, QWidget* parent = nullptr);

    LineGridModel* lines() const { return model_; }
    // The grid set up empty: heading, one empty row, the column widths, disabled.
    void FGOrder();
    int rows() const { return model_->rows(); }
    bool hasLines() const { return isEnabled(); }
    // The current row (1 for the first line), 0 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    // Scrolls so that the row is the first one shown.
    void setTopRow(int row);

    // Every line as its cell texts, in grid order.
    std::vector<QStringList> allLines() const;

    // The width a column takes: its design width, or more for amounts that would not fit.
    int columnRoom(int column) const;
    // As wide as the shown columns with the frame and the scroll bar: a layout never squeezes a
    // column out of sight.
    QSize minimumSizeHint() const override;

signals:
    void rowClicked(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rowsCounted(int oldCount, int newCount);
    int textRoom(const QString& text) const;
    // Widens the amount columns among firstColumn..lastColumn to the texts of rows first..last
    // that are wider than they are.
    void fitAmounts(int first, int last, int firstColumn, int lastColumn);
    void setColumnWidths();

    LineGridModel* model_;
    bool resetting_ = false;
};

}  // namespace tirvex
