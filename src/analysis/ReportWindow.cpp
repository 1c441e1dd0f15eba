/*
 * Builds the parts that report windows have in common and the small steps behind them. A window is
 * shaped and given its buttons, criteria and sort box while it is built; the criteria are loaded
 * from the database in a separate step. When a report runs, ChosenItem yields the product or tells
 * the user to choose one, and SortReportBy turns the sort box's entry into a grid column. Entry 0
 * of the sort box is a placeholder, and the sorting counts on it.
 */
#include "analysis/ReportWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>

#include "analysis/FinanceParts.h"
#include "analysis/ItemReportStore.h"
#include "analysis/ReportGrid.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "reports/ListExport.h"

namespace tirvex {

ReportButtons MakeReportButtons(QWidget* window, int clientWidth, int right, int top, QWidget* exportParent,
                                int exportParentWidth) {
    ReportButtons b;
    // `at` is the distance from the right edge of a parent `width` twips wide. The callers step it
    // by 660: a button of 600 and a gap of 60.
    auto picture = [&](QWidget* parent, int width, const char* name, ButtonPicture pic, const QString& tip, int at) {
        OwnerButton* button = captionButton(parent, name, QString());
        place(button, width, at, top, 600, 600);
        ShowButtonPicture(button, pic, tip);
        return button;
    };
    b.search = picture(window, clientWidth, "ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), right);
    b.print = picture(window, clientWidth, "ownerButton7", ButtonPicture::Print, QStringLiteral("Print"), right + 660);
    b.close = picture(window, clientWidth, "ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), right + 1320);
    QWidget* host = exportParent ? exportParent : window;
    // Offsets count from the right edge, so the width must be that of the widget that really holds
    // the export controls. A caller that passes `exportParent` must pass its width as well.
    const int hostWidth = exportParent ? exportParentWidth : clientWidth;
    b.exportToggle = captionButton(host, "ownerButton3", QString());
    // On the window the toggle is fourth in the row: with `right` 120 the buttons stand at 120,
    // 780, 1440 and 2100, and the panel opens below them. On a parent of its own the toggle stands
    // at 120 and the panel beside it at 780.
    place(b.exportToggle, hostWidth, exportParent ? 120 : right + 1980, exportParent ? 120 : top, 600, 600);
    ShowButtonPicture(b.exportToggle, ButtonPicture::ExportPanel, QStringLiteral("Export as "));
    b.exportFrame = makeNamed<QGroupBox>(host, "ExportFrm");
    b.exportFrame->setAutoFillBackground(true);
    place(b.exportFrame, hostWidth, exportParent ? 780 : right, exportParent ? 60 : top + 660, 2220, 900);
    b.xml = captionButton(b.exportFrame, "ownerButton4", QStringLiteral("XML"));
    place(b.xml, 2220, 120, 240, 930, 540);
    b.html = captionButton(b.exportFrame, "ownerButton6", QStringLiteral("HTML"));
    // The two buttons share the frame evenly: 120 + 930 + 120 = 1170, and 1170 + 930 = 2100 leaves
    // 120 of the 2220.
    place(b.html, 2220, 1170, 240, 930, 540);
    b.exportFrame->hide();
    return b;
}

void ShapeReportWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips) {
    window->setWindowTitle(caption);
    window->setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(window);
    window->setFixedSize(twips(widthTwips), twips(heightTwips));
}

QComboBox* MakeSortBox(QWidget* parent, const QStringList& entries) {
    auto* box = makeNamed<QComboBox>(parent, "Sortbytxt");
    box->addItem(kChooseEntry);
    box->addItems(entries);
    box->setCurrentIndex(0);
    colourOnFocus(box);
    return box;
}

// The window's object name selects the export's description, so it must be set before this call.
void WireReportExport(QWidget* window, QList<int> tableColumns) {
    reports::ListExportSource source;
    source.sourceColumns = std::move(tableColumns);
    new reports::ListExportPanel(window, reports::listExportWindow(window->objectName()), source);
}

void SortReportBy(ReportGridModel* model, const QComboBox* sortBox, std::initializer_list<int> columns) {
    const int entry = sortBox->currentIndex();
    // Also covers the -1 that a combo box without a current entry returns.
    if (entry <= 0 || entry >= int(columns.size())) return;
    // The entry indexes the list directly, which is why the placeholder needs a value of its own:
    // with {-1, 0, 3}, entry 2 sorts by column 3.
    model->sortByColumn(columns.begin()[entry]);
}

ItemCriteria MakeItemCriteria(QWidget* window, int clientWidth) {
    ItemCriteria c;
    FinanceCaption(window, clientWidth, "Label12", QStringLiteral("الصنف"), 120, 240, 900);
    c.product = MakeChoiceCombo(window, "Producttxt");
    place(c.product, clientWidth, 1080, 240, 3600, 330);
    FinanceCaption(window, clientWidth, "Label18", QStringLiteral("من تاريخ"), 120, 720, 900);
    c.from = MakeListDatePicker(window, "DTFrom");
    place(c.from, clientWidth, 1080, 720, 1620, 330);
    FinanceCaption(window, clientWidth, "Label14", QStringLiteral("الترتيب حسب"), 2820, 720, 1000);
    // With the placeholder these are entries 0 to 3, so the columns given to SortReportBy need
    // four values in this order: placeholder, product, price, purchase date.
    c.sort = MakeSortBox(window, {QStringLiteral("الصنف"), QStringLiteral("السعر"), QStringLiteral("تاريخ الشراء")});
    place(c.sort, clientWidth, 3880, 720, 2000, 330);
    return c;
}

// Apart from MakeItemCriteria because it reads the products from the database; it also puts the
// date and the sort back to their starting values.
void LoadItemCriteria(const ItemCriteria& criteria) {
    FillChoiceCombo(criteria.product, ReportProducts(db()));
    criteria.from->setDate(Platform::instance().today());
    criteria.sort->setCurrentIndex(0);
}

std::optional<qint64> ChosenItem(QComboBox* product) {
    const int entry = ChoiceListIndex(product);
    // Entry 0 is the placeholder and a negative index means no entry matches. The caller must stop
    // on nullopt; the user has already been told.
    if (entry <= 0) {
        showError(QStringLiteral("من فضلك اختر الصنف"));
        product->setFocus();
        return std::nullopt;
    }
    return ChoiceId(product, entry);
}

}  // namespace tirvex
