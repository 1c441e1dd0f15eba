#pragma once

// What the list and finder windows share beside their grid: the look, the captions and pictured
// buttons placed as a right-to-left form is drawn, the list export's frame, the centred finder and
// the grid with its tip, the period of today, the finder's click that opens a document and closes
// the finder.

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "controls/OwnerButtonPicture.h"

class QDateEdit;
class QDialog;
class QGroupBox;
class QLabel;
class QTableView;
class QWidget;

namespace tirvex {

class Database;
class DocumentListModel;
class OwnerButton;

namespace reports {
class ListExportPanel;
struct ListExportSource;
}  // namespace reports

// The design of the list windows: Tahoma 8.25 on &H00E0E0E0.
void PaintListWindow(QWidget* window);

// A right-aligned caption, 330 twips high, placed from the parent's right edge.
QLabel* ListCaption(QWidget* parent, const char* name, const QString& text, int parentWidth, int right, int top,
                    int width);
// A caption in bold, as the lists show their totals.
QLabel* ListFigure(QWidget* parent, const char* name, const QString& text, int parentWidth, int right, int top,
                   int width);

// A square button without caption showing its picture, placed from the parent's right edge.
OwnerButton* ListPictureButton(QWidget* parent, const char* name, ButtonPicture picture, const QString& toolTip,
                               int parentWidth, int right, int top, int size);

// A list window's export controls: the toggle, the frame and its XML and HTML buttons.
struct ListExportControls {
    OwnerButton* ownerButton3 = nullptr;
    QGroupBox* ExportFrm = nullptr;
    OwnerButton* ownerButton4 = nullptr;
    OwnerButton* ownerButton6 = nullptr;

    // Builds the frame with its buttons, placed from the window's right edge, and the panel that
    // works them; the window's grid FG and toggle ownerButton3 stand already.
    reports::ListExportPanel* buildExportFrame(QWidget* window, int windowWidth, int right, int top,
                                               const reports::ListExportSource& source);
};

// The window's result grid FG, shaped for the model, with the tip that a click shows the record.
QTableView* MakeListGrid(QWidget* parent, DocumentListModel* model, const QList<int>& widthsTwips);

// The column widths (twips) in order; a width of 0 hides its column.
void SetListColumnWidths(QTableView* grid, const QList<int>& widthsTwips);

// Both ends of the period on the shop's today.
void SetListPeriodToToday(QDateEdit* from, QDateEdit* to);

// Tab moves through the controls in the order given.
void ChainTabOrder(std::initializer_list<QWidget*> order);

// A finder's frame: modal, with a title bar that says what it finds but no close box (it closes by
// its own button or by a chosen document), right to left in the lists' look, of a fixed size in twips.
void ShapeFinderWindow(QDialog* finder, const QString& title, int width, int height);
// The title bar of a finder: it can be seen and moved, not closed from the frame.
Qt::WindowFlags FinderWindowFlags(Qt::WindowType kind);

// Centres a window on the primary screen: a finder is no child of the main window.
void CentreOnScreen(QWidget* window);

// A finder's click: opens the document (guarded; false when nothing opened) and closes the finder
// when it did and the finder still stands.
void OpenFromFinder(QWidget* finder, const std::function<bool()>& open);

}  // namespace tirvex
