#pragma once

// What the sales report windows share: their ground and font, the picture buttons (search, print,
// the export toggle with its XML and HTML panel, close), the sort box and the result grid.

#include <QStringList>
#include <initializer_list>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QTableView;
class QWidget;

namespace tirvex {

class OwnerButton;
class ReportGridModel;

struct ReportButtons {
    OwnerButton* search = nullptr;        // ownerButton1
    OwnerButton* print = nullptr;         // ownerButton7
    OwnerButton* exportToggle = nullptr;  // ownerButton3
    OwnerButton* close = nullptr;         // ownerButton2
    QGroupBox* exportFrame = nullptr;     // ExportFrm
    OwnerButton* xml = nullptr;           // ownerButton4
    OwnerButton* html = nullptr;          // ownerButton6
};

// The four picture buttons in a row from `right` (twips from the window's right edge), the export
// panel under them, hidden. The toggle and panel go on `exportParent` (the window by default).
ReportButtons MakeReportButtons(QWidget* window, int clientWidth, int right, int top, QWidget* exportParent = nullptr,
                                int exportParentWidth = 0);

// The window's set-up: right to left, the lists' ground, its fixed size in twips.
void ShapeReportWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips);

// A sort box: "-- اختر --" first, then the entries; white while it holds the focus.
QComboBox* MakeSortBox(QWidget* parent, const QStringList& entries);

// The list's export on the window's named controls, from its grid FG; `tableColumns` maps the
// scratch table's columns to grid columns (-1 leaves one empty; none: column by column); the
// number columns of a print table are converted by the print, not here.
void WireReportExport(QWidget* window, QList<int> tableColumns = {});

// Sorts the grid by the column of the sort box's entry: `columns` holds one for each entry, the
// placeholder's (-1) first; the placeholder or an entry beyond them leaves the order.
void SortReportBy(ReportGridModel* model, const QComboBox* sortBox, std::initializer_list<int> columns);

// The item reports' criteria: the product (Producttxt), the first day (DTFrom) and the sort box by
// product, price or purchase date (Sortbytxt), in their places at the window's top.
struct ItemCriteria {
    QComboBox* product = nullptr;
    QDateEdit* from = nullptr;
    QComboBox* sort = nullptr;
};
ItemCriteria MakeItemCriteria(QWidget* window, int clientWidth);
// On load: the reports' products, today, no sort.
void LoadItemCriteria(const ItemCriteria& criteria);
// The product the list names; a typed text that names none refuses as the placeholder does, the
// user told and the focus on the list (none).
std::optional<qint64> ChosenItem(QComboBox* product);

}  // namespace tirvex
