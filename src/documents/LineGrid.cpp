/*
 * Holds the lines of a document grid and shows them in a table whose amount columns widen to fit
 * their texts. Callers count rows from 1, with row 0 standing for the heading, while Qt's model
 * indexes start at 0, so the methods convert by one between the two. Writes go through the model,
 * which keeps an optional lookup from a column's number to its rows in step and then emits
 * dataChanged; the view answers by measuring the cells named in that signal. Row counts passed to
 * the model include the heading, so a count of 2 means one line.
 */
#include "documents/LineGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "controls/QuickTextCells.h"
#include "core/Amount.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// The heading row of a document grid keeps the height it worked out: the grid asks for it at every
// added line, and working it out lays out every heading text again. Its texts are fixed; a new font
// or style works it out anew.
class KeptHeightHeader : public QHeaderView {
public:
    explicit KeptHeightHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override {
        if (!kept_.isValid()) kept_ = QHeaderView::sizeHint();
        return kept_;
    }

protected:
    // The kept size is dropped before the base class handles the event, so a size asked for during
    // that handling is already worked out with the new font or style.
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::PolishRequest: kept_ = QSize(); break;
        default: break;
        }
        return QHeaderView::event(event);
    }

private:
    // Mutable because the const sizeHint() fills it on first use. A default QSize is invalid,
    // which marks the height as not worked out yet.
    mutable QSize kept_;
};

}  // namespace

// The order of the entries is a contract: the kGrid constants of the totals address these columns
// by position, such as 3 for the quantity, 6 for the line total and 10 for the line VAT. A column
// inserted in the middle would shift them. Width 0 hides a column while its text stays readable,
// and true marks a column that grows with its amounts.
const std::vector<GridColumn>& salesGridColumns() {
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("م"), 700},
        {QStringLiteral("ID"), 0},
        {QStringLiteral("الصنف"), 3000},
        {QStringLiteral("الكمية"), 1300, true},
        {QStringLiteral("السعر"), 1700, true},
        {QStringLiteral("الخصم"), 1000, true},
        {QStringLiteral("الإجمالي"), 2000, true},
        {QStringLiteral("سعر الشراء"), 0},
        {QStringLiteral("Serial"), 0},
        {QStringLiteral("ServicePro"), 0},
        {QStringLiteral("addtax"), 1500, true},
    };
    return columns;
}

// A colour other than white, an empty one included, is followed by white, so the alternation
// settles after one step whatever it starts from.
QString nextRowColour(const QString& colour) { return colour == kWhiteRow ? kCreamRow : kWhiteRow; }

// The text is a decimal number with red in the lowest byte, then green, then blue: "255" gives
// pure red and "16711680" (0xFF0000) gives pure blue. Text that is no number reads as 0, which is
// black, so data() tests for an empty colour before calling this.
QColor colourOfNumber(const QString& colour) {
    const quint32 n = colour.toUInt();
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

LineGridModel::LineGridModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int LineGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }
int LineGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant LineGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return QVariant();
    const Line& line = lines_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return line.cells.value(index.column());
    case Qt::BackgroundRole:
        return line.colour.isEmpty() ? QVariant() : QVariant(QBrush(colourOfNumber(line.colour)));
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant LineGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(columns_.size()))
        return columns_[size_t(section)].heading;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Replaces all lines with blank ones that have a cell for each column. reset(2) leaves one blank
// line; 0 or 1 leaves none.
void LineGridModel::reset(int rows) {
    beginResetModel();
    lines_.assign(size_t(std::max(0, rows - 1)), Line{QStringList(int(columns_.size()), QString()), QString()});
    reindex();
    endResetModel();
}

void LineGridModel::setRows(int rows) {
    const int want = std::max(0, rows - 1);
    const int have = int(lines_.size());
    if (want > have) {
        beginInsertRows(QModelIndex(), have, want - 1);
        lines_.resize(size_t(want), Line{QStringList(int(columns_.size()), QString()), QString()});
        for (int r = have + 1; r <= want; ++r) indexRow(r);
        endInsertRows();
    } else if (want < have) {
        beginRemoveRows(QModelIndex(), want, have - 1);
        // The lookup entries go first, since unindexRow() reads the key from the line's own cell,
        // which is gone after the resize.
        for (int r = want + 1; r <= have; ++r) unindexRow(r);
        lines_.resize(size_t(want));
        endRemoveRows();
    }
}

// A column outside the grid switches the lookup off (-1); rowsOf() then scans the lines instead.
void LineGridModel::indexColumn(int column) {
    indexed_ = column >= 0 && column < int(columns_.size()) ? column : -1;
    reindex();
}

void LineGridModel::reindex() {
    rowsByKey_.clear();
    for (int r = 1; r <= int(lines_.size()); ++r) indexRow(r);
}

// The key is read as the forms read a line's product: the cell's number, cut to a whole one.
void LineGridModel::indexRow(int row) {
    if (indexed_ < 0) return;
    rowsByKey_[qint64(ParseAmount(lines_[size_t(row - 1)].cells.value(indexed_)))].insert(row);
}

// Must run while the cell still holds the text it was indexed under; after a change it would look
// under the new key and leave the row listed under the old one. A key whose last row goes is
// removed as well, so the map does not grow with keys no longer in use.
void LineGridModel::unindexRow(int row) {
    if (indexed_ < 0) return;
    const auto at = rowsByKey_.find(qint64(ParseAmount(lines_[size_t(row - 1)].cells.value(indexed_))));
    if (at == rowsByKey_.end()) return;
    at->second.erase(row);
    if (at->second.empty()) rowsByKey_.erase(at);
}

// The indexed column is answered from the lookup, any other by reading each line. Both cut the
// cell's number the same way, so "12.7" matches key 12 on either path.
std::vector<int> LineGridModel::rowsOf(int column, qint64 key) const {
    std::vector<int> rows;
    if (column == indexed_ && indexed_ >= 0) {
        if (const auto at = rowsByKey_.find(key); at != rowsByKey_.end()) rows.assign(at->second.begin(), at->second.end());
        return rows;
    }
    for (int r = 1; r <= int(lines_.size()); ++r)
        if (qint64(ParseAmount(lines_[size_t(r - 1)].cells.value(column))) == key) rows.push_back(r);
    return rows;
}

QString LineGridModel::text(int row, int column) const {
    if (row < 1 || row > int(lines_.size())) return QString();
    return lines_[size_t(row - 1)].cells.value(column);
}

// The row leaves the lookup under its old text and enters it again under the new one, so the two
// calls must stay on either side of the write. A row or column outside the grid is ignored.
void LineGridModel::setText(int row, int column, const QString& text) {
    if (row < 1 || row > int(lines_.size()) || column < 0 || column >= int(columns_.size())) return;
    if (column == indexed_) unindexRow(row);
    lines_[size_t(row - 1)].cells[column] = text;
    if (column == indexed_) indexRow(row);
    const QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

// A row outside the grid gives a blank line of full width, so a caller can read any column of the
// result without checking its length.
QStringList LineGridModel::line(int row) const {
    if (row < 1 || row > int(lines_.size())) return QStringList(int(columns_.size()), QString());
    return lines_[size_t(row - 1)].cells;
}

void LineGridModel::setLine(int row, const QStringList& cells) {
    if (row < 1 || row > int(lines_.size())) return;
    unindexRow(row);
    QStringList& kept = lines_[size_t(row - 1)].cells;
    // A short list is filled up with empty cells and extra entries are dropped, so a line keeps
    // exactly one cell per column, which the direct cell access in setText() relies on.
    for (int c = 0; c < int(columns_.size()); ++c) kept[c] = cells.value(c);
    indexRow(row);
    emit dataChanged(index(row - 1, 0), index(row - 1, int(columns_.size()) - 1), {Qt::DisplayRole});
}

QString LineGridModel::colour(int row) const {
    if (row < 1 || row > int(lines_.size())) return QString();
    return lines_[size_t(row - 1)].colour;
}

void LineGridModel::setColour(int row, const QString& colour) {
    if (row < 1 || row > int(lines_.size())) return;
    lines_[size_t(row - 1)].colour = colour;
    emit dataChanged(index(row - 1, 0), index(row - 1, int(columns_.size()) - 1), {Qt::BackgroundRole});
}

LineGrid::LineGrid(std::vector<GridColumn> columns, QWidget* parent)
    : QTableView(parent), model_(new LineGridModel(std::move(columns), this)) {
    setObjectName(QStringLiteral("FG"));
    // The header is put in before setModel(), so that the model is attached to this header and not
    // to the default one.
    setHorizontalHeader(new KeptHeightHeader(this));
    setModel(model_);
    setItemDelegate(new QuickTextCells(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // A line added at the end needs only its own row drawn; the view would lay out and redraw every
    // row for it, a cost that grows with the lines on screen at each scan.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    // Only if the view's own connection was found and cut does rowsCounted() take its place.
    // Otherwise the standard handling stays, and a new row is never handled twice or not at all.
    if (disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int,int)), this, SLOT(rowCountChanged(int,int))))
        connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &LineGrid::rowsCounted);
    // Connected after setModel(), so this runs after the slots of the view and its headers. The
    // flag is therefore still set while they take in the reset, and rowsCounted() leaves that case
    // to the base class.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { resetting_ = false; });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowClicked(index.row() + 1);
    });
    // Only the cells written are measured: a scan at the till writes one line.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        fitAmounts(from.row(), to.row(), from.column(), to.column());
    });
    // minimumSizeHint() adds up the column widths, so the layout has to ask for it again when one
    // changes.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
    FGOrder();
}

// Back to the empty grid: one blank line, the designed widths without any widening by earlier
// amounts, and no input until the grid is enabled again.
void LineGrid::FGOrder() {
    model_->reset(2);
    setColumnWidths();
    setEnabled(false);
}

void LineGrid::setColumnWidths() {
    const auto& columns = model_->columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        setColumnHidden(c, columns[size_t(c)].widthTwips == 0);
        if (!isColumnHidden(c)) setColumnWidth(c, columnRoom(c));
    }
}

// The cell's text stands within the style's margins on both sides, beside the grid line.
int LineGrid::textRoom(const QString& text) const {
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

// An amount column starts wide enough for "9,999,999.99" in the current font even where its
// designed width is smaller, so ordinary amounts do not make it jump.
int LineGrid::columnRoom(int column) const {
    const GridColumn& c = model_->columns()[size_t(column)];
    if (c.widthTwips == 0) return 0;
    const int designed = twips(c.widthTwips);
    return c.amounts ? std::max(designed, textRoom(QStringLiteral("9,999,999.99"))) : designed;
}

// The arguments are model indexes from 0 and may run past the grid; the loops clip them. Columns
// only widen here: starting from the present width, a shorter text changes nothing, and it takes
// setColumnWidths() to narrow them again.
void LineGrid::fitAmounts(int first, int last, int firstColumn, int lastColumn) {
    const auto& columns = model_->columns();
    for (int c = std::max(0, firstColumn); c <= lastColumn && c < int(columns.size()); ++c) {
        if (!columns[size_t(c)].amounts || isColumnHidden(c)) continue;
        int widest = columnWidth(c);
        for (int r = std::max(0, first); r <= last && r < model_->rows() - 1; ++r)
            widest = std::max(widest, textRoom(model_->text(r + 1, c)));
        if (widest > columnWidth(c)) setColumnWidth(c, widest);
    }
}

// Wide enough for the frame, a vertical scroll bar and all visible columns, so a layout that
// respects it never cuts off a column.
QSize LineGrid::minimumSizeHint() const {
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return {width, QTableView::minimumSizeHint().height()};
}

void LineGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Amounts in another font need another width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The widths first return to the designed ones, since fitAmounts() alone could not shrink
        // them for a smaller font. Then every line is measured: with rows() at 5 there are four
        // lines, model rows 0 to 3, hence rows() - 2.
        setColumnWidths();
        fitAmounts(0, model_->rows() - 2, 0, model_->columnCount() - 1);
    }
}

// Relies on setRows() adding lines only at the end. Growing from 3 to 4 rows brings the geometry
// up to date and repaints just the strip of model row 3. A reset, a removal or the first line goes
// through the full handling of the base class.
void LineGrid::rowsCounted(int oldCount, int newCount) {
    if (resetting_ || newCount <= oldCount || oldCount == 0) {
        rowCountChanged(oldCount, newCount);
        return;
    }
    updateGeometries();
    const int top = rowViewportPosition(oldCount);
    const int bottom = rowViewportPosition(newCount - 1) + rowHeight(newCount - 1);
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

// 0 means that no line is current, which cannot be confused with a line because lines start at 1.
int LineGrid::currentRow() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() + 1 : 0;
}

// A row that is not a line is ignored and the current one stays, so 0 does not clear the
// selection.
void LineGrid::setCurrentRow(int row) {
    if (row < 1 || row >= rows()) return;
    setCurrentIndex(model_->index(row - 1, 0));
}

void LineGrid::setTopRow(int row) {
    if (row < 1 || row >= rows()) return;
    scrollTo(model_->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

std::vector<QStringList> LineGrid::allLines() const {
    std::vector<QStringList> all;
    if (!hasLines()) return all;
    // Starts at 1 to pass over the heading and stops before rows(), which counts it.
    for (int r = 1; r < rows(); ++r) all.push_back(model_->line(r));
    return all;
}

}  // namespace tirvex
