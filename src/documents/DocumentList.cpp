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

DocumentListModel::DocumentListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void DocumentListModel::reset() {
    beginResetModel();
    rows_.clear();
    filled_ = false;
    endResetModel();
}

void DocumentListModel::fill(ListedRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    filled_ = true;
    endResetModel();
}

qint64 DocumentListModel::rowId(int row) const {
    return filled_ && row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].id : 0;
}

QString DocumentListModel::cell(int row, int column) const {
    if (!filled_ || row < 0 || size_t(row) >= rows_.size()) return QString();
    return rows_[size_t(row)].cells.value(column);
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return filled_ ? int(rows_.size()) : 1;
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::BackgroundRole:
        if (!filled_) return QVariant();
        if (uncolouredWhenEmpty_.contains(index.column()) && cell(index.row(), index.column()).isEmpty())
            return QVariant();
        if (index.row() < int(rows_.size()) && rows_[size_t(index.row())].band != ListedRow::Band::Alternate)
            return rows_[size_t(index.row())].band == ListedRow::Band::White ? kListRowWhite : kListRowBand;
        // The rows alternate over the rows listed, the first one white.
        return index.row() % 2 == 0 ? kListRowWhite : kListRowBand;
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignTop);
    default: return QVariant();
    }
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return QVariant();
    return headers_[section];
}

void ShapeListGrid(QTableView* grid, QAbstractItemModel* model, const QList<int>& widthsTwips) {
    ShapePartyGrid(grid, model);
    grid->setWordWrap(false);
    for (int c = 0; c < widthsTwips.size(); ++c) SetListColumnWidth(grid, c, widthsTwips[c]);
}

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

qint64 ClickedListId(const QTableView* grid, const DocumentListModel* model, const QModelIndex& index) {
    if (!index.isValid() || !grid->isEnabled() || !model->filled()) return 0;
    return model->rowId(index.row());
}

Currency SumListColumn(const ListedRows& rows, int column) {
    Currency total;
    for (const ListedRow& row : rows) {
        const QString& text = row.cells.at(column);
        if (!text.isEmpty()) total += Currency::fromDouble(ParseAmount(text));
    }
    return total;
}

DayRange PeriodOf(const QDate& from, const QDate& to) { return {DayNumber(from), DayNumber(to)}; }

QString ListDate(const QString& stored) {
    if (stored.size() < 10 || stored[4] != u'-' || stored[7] != u'-') return QString();
    const QStringView v(stored);
    if (!QDate(v.left(4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt()).isValid()) return QString();
    // Written by hand: a year's list formats many thousands.
    QString shown = stored.left(10);
    shown[4] = shown[7] = u'/';
    return shown;
}

QDateEdit* MakeListDatePicker(QWidget* parent, const char* name) {
    return MakePeriodPicker(parent, name);
}

QComboBox* MakeChoiceCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // A typed text chooses nothing, also when it names an entry: leaving the box or Enter keeps the
    // entry last chosen (the list's own matching of the text on those is taken off).
    QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), nullptr, nullptr);
    QObject::disconnect(combo->lineEdit(), SIGNAL(returnPressed()), nullptr, nullptr);
    combo->setMaxVisibleItems(20);
    return combo;
}

void FillChoiceCombo(QComboBox* combo, const std::vector<std::pair<qint64, QString>>& entries) {
    combo->clear();
    combo->addItem(kChooseEntry, qint64(0));
    for (const auto& [id, text] : entries) combo->addItem(text, id);
    combo->setCurrentIndex(0);
}

int ChoiceListIndex(const QComboBox* combo) {
    const QString text = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == text) return current;
    return combo->findText(text, Qt::MatchFixedString);
}

qint64 ChoiceId(const QComboBox* combo, int index) {
    if (index <= 0 || index >= combo->count()) return 0;
    return combo->itemData(index).toLongLong();
}

}  // namespace tirvex
