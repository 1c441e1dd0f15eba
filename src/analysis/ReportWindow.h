#pragma once

// What the sales report windows share: their ground and font, the picture buttons (search, print,
// the export toggle with its XML and HTML panel, close), the sort box and the result grid.

#include <QStringList>

class QComboBox;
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

}  // namespace tirvex
