/*
 * Gives the list and finder windows their common look, widgets and closing behaviour. Sizes and
 * positions are in twips, and a control's place is worked out from the parent width the caller
 * passes in. A finder is shaped by ShapeFinderWindow before CentreOnScreen, because centring uses
 * the window's current size. OpenFromFinder ties the finder's closing to the result of the opening
 * call.
 */
#include "documents/DocumentListParts.h"

#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "database/Database.h"
#include "core/Forms.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "documents/DocumentList.h"
#include "reports/ListExport.h"

namespace tirvex {

void PaintListWindow(QWidget* window) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    window->setFont(font);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

QLabel* ListCaption(QWidget* parent, const char* name, const QString& text, int parentWidth, int right, int top,
                    int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    // In a right-to-left window Qt mirrors AlignRight to the left; AlignAbsolute keeps the text at
    // the true right edge.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(l, parentWidth, right, top, width, 330);
    return l;
}

QLabel* ListFigure(QWidget* parent, const char* name, const QString& text, int parentWidth, int right, int top,
                   int width) {
    QLabel* l = ListCaption(parent, name, text, parentWidth, right, top, width);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    holdLongestText(l, kLargestAmountText);
    return l;
}

OwnerButton* ListPictureButton(QWidget* parent, const char* name, ButtonPicture picture, const QString& toolTip,
                               int parentWidth, int right, int top, int size) {
    return PlacedPictureButton(parent, name, QString(), picture, toolTip, parentWidth, right, top, size, size);
}

reports::ListExportPanel* ListExportControls::buildExportFrame(QWidget* window, int windowWidth, int right, int top,
                                                               const reports::ListExportSource& source) {
    constexpr int kFrameWidth = 2220;
    ExportFrm = makeNamed<QGroupBox>(window, "ExportFrm");
    ExportFrm->setAutoFillBackground(true);
    place(ExportFrm, windowWidth, right, top, kFrameWidth, 900);
    ownerButton4 = captionButton(ExportFrm, "ownerButton4", QStringLiteral("XML"));
    // The two buttons fill the frame evenly: 120 margin, 930 button, 120 gap (120 + 930 + 120 =
    // 1170 for the next), 930 button, 120 margin, 2220 in all.
    place(ownerButton4, kFrameWidth, 120, 240, 930, 540);
    ownerButton6 = captionButton(ExportFrm, "ownerButton6", QStringLiteral("HTML"));
    place(ownerButton6, kFrameWidth, 1170, 240, 930, 540);
    // The export window is looked up by the window's object name, so that name must be set before
    // this call.
    return new reports::ListExportPanel(window, reports::listExportWindow(window->objectName()), source);
}

QTableView* MakeListGrid(QWidget* parent, DocumentListModel* model, const QList<int>& widthsTwips) {
    auto* grid = makeNamed<QTableView>(parent, "FG");
    grid->setToolTip(QStringLiteral("انقر على السجل لعرض التفاصيل "));
    ShapeListGrid(grid, model, widthsTwips);
    return grid;
}

void SetListPeriodToToday(QDateEdit* from, QDateEdit* to) {
    // Read once, so both ends get the same day even when midnight passes between the two calls.
    const QDate today = Platform::instance().today();
    from->setDate(today);
    to->setDate(today);
}

void SetListColumnWidths(QTableView* grid, const QList<int>& widthsTwips) {
    for (int c = 0; c < widthsTwips.size(); ++c) SetListColumnWidth(grid, c, widthsTwips[c]);
}

void ChainTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* const* w = order.begin();
    // Links neighbours pairwise: for a, b, c it sets a to b, then b to c. An empty or single-entry
    // list sets nothing.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(w[i - 1], w[i]);
}

Qt::WindowFlags FinderWindowFlags(Qt::WindowType kind) {
    // CustomizeWindowHint switches off Qt's default title bar buttons; without it a close box
    // would come back.
    return kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

void ShapeFinderWindow(QDialog* finder, const QString& title, int width, int height) {
    finder->setWindowFlags(FinderWindowFlags(Qt::Dialog));
    finder->setWindowTitle(title);
    finder->setModal(true);
    finder->setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(finder);
    finder->setFixedSize(twips(width), twips(height));
}

void CentreOnScreen(QWidget* window) {
    // Subtracts half the window from the middle of the usable area: a 400 x 300 window on 1920 x
    // 1080 goes to 959 - 199 = 760, 539 - 149 = 390. Without a screen the window stays where it
    // is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void OpenFromFinder(QWidget* finder, const std::function<bool()>& open) {
    // The pointer turns null if open() destroys the finder, so it is not unloaded twice. An open()
    // that throws leaves `opened` false and the finder standing.
    QPointer<QWidget> self(finder);
    bool opened = false;
    guarded([&] { opened = open(); });
    if (opened && self) forms().unload(self);
}

}  // namespace tirvex
