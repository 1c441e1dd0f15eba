/*
 * Feeds a list window's grid either from finished rows or from a source that writes each cell when
 * asked, and reads the dates and choices of its filters. A reset or fill replaces both stores
 * together, and while a source is held it answers for size, ids and cells. The grid helpers change
 * the model first and the enabled flag after it, and a click yields an id only when both agree.
 */
#include "documents/DocumentList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "core/Amount.h"
#include "core/Twips.h"
#include "money/VoucherListGrid.h"
#include "parties/PartyCardForm.h"

namespace tirvex {

DocumentListModel::DocumentListModel(QStringList headers, QObject* parent) : ListGridModel(std::move(headers), parent) {}

void DocumentListModel::reset() {
    resetTo(false, [&] {
        rows_.clear();
        source_.reset();
        written_ = true;
    });
}

void DocumentListModel::fill(ListedRows rows) {
    resetTo(true, [&] {
        rows_ = std::move(rows);
        source_.reset();
        written_ = true;
    });
}

void DocumentListModel::fill(std::unique_ptr<ListedSource> source) {
    resetTo(true, [&] {
        rows_.clear();
        source_ = std::move(source);
        // A null source counts as written, so rows() returns the empty list instead of reading
        // through the null pointer.
        written_ = !source_;
    });
}

// Copies the source into the mutable rows_ once; 3 rows of 4 columns ask it for 12 cells. The
// source stays in charge of the grid afterwards, and the next reset or fill empties or replaces
// the list behind the returned reference.
const ListedRows& DocumentListModel::rows() const {
    if (!written_) {
        for (size_t r = 0; r < source_->size(); ++r) {
            ListedRow& row = rows_.emplace_back();
            row.id = source_->id(r);
            row.cells.reserve(columnCount());
            for (int c = 0; c < columnCount(); ++c) row.cells.push_back(source_->cell(r, c));
        }
        written_ = true;
    }
    return rows_;
}

size_t DocumentListModel::size() const { return source_ ? source_->size() : rows_.size(); }

qint64 DocumentListModel::rowId(int row) const {
    if (!filled() || row < 0 || size_t(row) >= size()) return 0;
    return source_ ? source_->id(size_t(row)) : rows_[size_t(row)].id;
}

QString DocumentListModel::cell(int row, int column) const {
    if (!filled() || row < 0 || size_t(row) >= size()) return QString();
    return cellText(row, column);
}

// The row must already be in range, as cell() makes sure; a column out of range gives empty text
// on both paths.
QString DocumentListModel::cellText(int row, int column) const {
    if (source_) return column >= 0 && column < columnCount() ? source_->cell(size_t(row), column) : QString();
    return rows_[size_t(row)].cells.value(column);
}

QVariant DocumentListModel::cellBackground(int row, int column) const {
    // Tested before the bands, so an empty cell here stays uncoloured even in a row with its own
    // band.
    if (uncolouredWhenEmpty_.contains(column) && cellText(row, column).isEmpty()) return QVariant();
    if (!source_ && rows_[size_t(row)].band != ListedRow::Band::Alternate)
        return rows_[size_t(row)].band == ListedRow::Band::White ? kListRowWhite : kListRowCream;
    // The rows alternate over the rows listed, the first one white.
    return ListRowColour(row);
}

void ShapeListGrid(QTableView* grid, QAbstractItemModel* model, const QList<int>& widthsTwips) {
    ShapePartyGrid(grid, model);
    grid->setWordWrap(false);
    for (int c = 0; c < widthsTwips.size(); ++c) SetListColumnWidth(grid, c, widthsTwips[c]);
}

// A later positive width shows a hidden column again.
void SetListColumnWidth(QTableView* grid, int column, int widthTwips) {
    // A width of 0 is hidden, so a user cannot drag the column open.
    grid->setColumnHidden(column, widthTwips <= 0);
    if (widthTwips > 0) grid->setColumnWidth(column, twips(widthTwips));
}

void ResetListGrid(QTableView* grid, DocumentListModel* model) {
    model->reset();
    grid->setEnabled(false);
}

void FillListGrid(QTableView* grid, DocumentListModel* model, ListedRows rows) {
    model->fill(std::move(rows));
    grid->setEnabled(true);
}

void FillListGrid(QTableView* grid, DocumentListModel* model, std::unique_ptr<ListedSource> rows) {
    model->fill(std::move(rows));
    grid->setEnabled(true);
}

qint64 ClickedListId(const QTableView* grid, const DocumentListModel* model, const QModelIndex& index) {
    if (!index.isValid() || !grid->isEnabled() || !model->filled()) return 0;
    return model->rowId(index.row());
}

// Every row must hold a cell at this column, since at() does not stand in for a missing one.
Currency SumListColumn(const ListedRows& rows, int column) {
    Currency total;
    for (const ListedRow& row : rows) {
        const QString& text = row.cells.at(column);
        if (!text.isEmpty()) total += Currency::fromDouble(ParseAmount(text));
    }
    return total;
}

DayRange PeriodOf(const QDate& from, const QDate& to) { return {DayNumber(from), DayNumber(to)}; }

QDateEdit* MakeListDatePicker(QWidget* parent, const char* name) {
    return MakePeriodPicker(parent, name);
}

QComboBox* MakeChoiceCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Comes after setEditable, which creates both the completer removed here and the line edit
    // used below.
    combo->setCompleter(nullptr);
    // A typed text chooses nothing, also when it names an entry: leaving the box or Enter keeps the
    // entry last chosen (the list's own matching of the text on those is taken off).
    QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), nullptr, nullptr);
    QObject::disconnect(combo->lineEdit(), SIGNAL(returnPressed()), nullptr, nullptr);
    combo->setMaxVisibleItems(20);
    return combo;
}

// The choosing entry must stay first, as ChoiceId takes index 0 for no choice; records 7 and 9
// land at indexes 1 and 2.
void FillChoiceCombo(QComboBox* combo, const std::vector<std::pair<qint64, QString>>& entries) {
    combo->clear();
    combo->addItem(kChooseEntry, qint64(0));
    for (const auto& [id, text] : entries) combo->addItem(text, id);
    combo->setCurrentIndex(0);
}

// Checking the selected entry first keeps namesakes apart: with the same name at 3 and 5 and 5
// selected, the answer is 5, while findText alone would give 3. That search compares whole texts
// and ignores letter case.
int ChoiceListIndex(const QComboBox* combo) {
    const QString text = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == text) return current;
    return combo->findText(text, Qt::MatchFixedString);
}

// Takes ChoiceListIndex's -1 as it comes; with two records the count is 3, so only 1 and 2 reach
// the item data.
qint64 ChoiceId(const QComboBox* combo, int index) {
    if (index <= 0 || index >= combo->count()) return 0;
    return combo->itemData(index).toLongLong();
}

}  // namespace tirvex
