/*
 * Shows purchases in an inquiry window, found either by period or due date and supplier, or by
 * tracing one unit's serial number to its purchase. Both ways end in PurchaseInquiryRows, which
 * makes the grid rows and their total, and in show, which puts the two on the window. Each reads
 * from the database first and only then calls FGOrder to clear the old result. Printing takes what
 * the window shows and does not search again, and a clicked row opens its purchase by id.
 */
#include "lists/ViewCompinFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Session.h"
#include "core/Platform.h"
#include "core/WindowRoutines.h"
#include "documents/DocumentList.h"
#include "documents/SerialTrakStore.h"
#include "documents/TypedSerial.h"
#include "lists/ListWindows.h"
#include "lists/PurchaseLists.h"
#include "mainwindow/Commands.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {

// In twips, turned into pixels for the fixed window size. The widgets are placed by coordinates
// and not by a layout, so the window is not meant to be stretched.
constexpr int kClientWidth = 12000;
constexpr int kClientHeight = 7755;

QLabel* caption(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    return ListCaption(parent, name, text, kClientWidth, right, top, width);
}

}  // namespace

// The model exists before build(), which passes it to the grid.
ViewCompinFrm::ViewCompinFrm() : model_(new DocumentListModel(PurchaseInquiryHeaders(), this)) {
    setObjectName(QStringLiteral("ViewCompinFrm"));
    setWindowTitle(QStringLiteral("استعلام عن المشتريات"));
    setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(this);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    model_->setUncolouredWhenEmpty({PurchaseInquiryCol::Pay});
    build();

    // Uses the pointers set by build(), so it has to follow it.
    ChainTabOrder({Option1, Option8, Companytxt, DTFrom, DTTo, ownerButton1, FG, BySerialtxt, SaveBut, ownerButton7,
                   ownerButton2});
    applyFormRules(this, {.closeUnloads = true});
    colourOnFocus(Companytxt);
    colourOnFocus(BySerialtxt);

    connect(ownerButton1, &OwnerButton::Click, this, &ViewCompinFrm::ownerButton1_Click);
    connect(SaveBut, &OwnerButton::Click, this, &ViewCompinFrm::SaveBut_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &ViewCompinFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ViewCompinFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &ViewCompinFrm::FG_Click);
}

void ViewCompinFrm::build() {
    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("بحث"));
    place(Option1, kClientWidth, 240, 240, 1500, 330);
    Option8 = makeNamed<QRadioButton>(this, "Option8");
    Option8->setText(QStringLiteral("فواتير حان موعد سدادها"));
    place(Option8, kClientWidth, 240, 720, 2600, 330);

    Label7 = caption(this, "Label7", QStringLiteral("الشركة"), 3000, 240, 800);
    Companytxt = makeNamed<QComboBox>(this, "Companytxt");
    Companytxt->setMaxVisibleItems(20);
    place(Companytxt, kClientWidth, 3850, 240, 3000, 330);
    Label18 = caption(this, "Label18", QStringLiteral("من تاريخ"), 3000, 720, 800);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kClientWidth, 3850, 720, 1620, 330);
    Label5 = caption(this, "Label5", QStringLiteral("إلى تاريخ"), 5600, 720, 800);
    DTTo = MakeListDatePicker(this, "DTTo");
    place(DTTo, kClientWidth, 6450, 720, 1620, 330);

    // The icons share one top and size and differ only in their offset. Steps of 700 with a size
    // of 600 leave 100 between neighbours, as from 8300 to 9000.
    auto icon = [&](const char* name, ButtonPicture picture, const QString& tip, int right) {
        return ListPictureButton(this, name, picture, tip, kClientWidth, right, 360, 600);
    };
    ownerButton1 = icon("ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), 8300);
    ownerButton3 = icon("ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "), 9000);
    ownerButton7 = icon("ownerButton7", ButtonPicture::Print, QStringLiteral("Print"), 9700);
    ownerButton2 = icon("ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), 11280);

    FG = MakeListGrid(this, model_, PurchaseInquiryWidths());
    place(FG, kClientWidth, 120, 1260, kClientWidth - 240, 5400);

    Label11 = caption(this, "Label11", QStringLiteral("اجمالي المشتريات :"), 120, 6780, 1800);
    Totallbl = ListFigure(this, "Totallbl", QStringLiteral("0.00"), kClientWidth, 1950, 6780, 1800);

    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    Frame1->setTitle(QStringLiteral("Serial no. tracing"));
    // 5400 + 6480 = 11880, which leaves 120 of the 12000 free, the same margin as beside the grid.
    place(Frame1, kClientWidth, 5400, 6660, 6480, 900);
    BySerialtxt = makeNamed<QLineEdit>(Frame1, "BySerialtxt");
    // Placed inside Frame1, so the width passed is the frame's 6480 and not the window's; with the
    // window's width the box would be mirrored to the wrong place.
    place(BySerialtxt, 6480, 120, 360, 4200, 360);
    SaveBut = captionButton(Frame1, "SaveBut", QStringLiteral("Tracing"));
    place(SaveBut, 6480, 4440, 300, 1800, 480);

    reports::ListExportSource source;
    source.sourceColumns = PurchaseXmlColumns(PurchaseXmlGrid::Inquiry);
    buildExportFrame(this, kClientWidth, 7800, 1080, source);
}

void ViewCompinFrm::Form_Load() {
    guarded([&] {
        move(x(), 0);
        CenterChildWithoutClose(this);
        // Starts in period mode, since filter() gives Due only while Option8 is checked.
        Option1->setChecked(true);
        SetListPeriodToToday(DTFrom, DTTo);
        FillChoiceCombo(Companytxt, PurchaseListStore(db()).suppliers());
        FGOrder();
    });
}

// Grid and total are reset together, so a search that finds nothing does not leave the old sum
// under an empty grid.
void ViewCompinFrm::FGOrder() {
    ResetListGrid(FG, model_);
    Totallbl->setText(QStringLiteral("0.00"));
}

// Entry 0 of the supplier list, and the -1 of a list without a choice, set no supplier. The dates
// are passed on in Due mode as well; the mode tells the store how to search.
PurchaseListFilter ViewCompinFrm::filter() const {
    PurchaseListFilter f;
    f.mode = Option8->isChecked() ? PurchaseListMode::Due : PurchaseListMode::Period;
    if (Companytxt->currentIndex() > 0) f.supplierId = ChoiceId(Companytxt, Companytxt->currentIndex());
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

// Takes the rows by value and moves them on, so a caller that moves its list in avoids a copy.
void ViewCompinFrm::show(ListedRows rows, const Currency& total) {
    FillListGrid(FG, model_, std::move(rows));
    Totallbl->setText(total.toString());
}

void ViewCompinFrm::ownerButton1_Click() {
    guarded([&] {
        // Lives until the lambda ends, whether by the early return, an exception or the last line.
        const BusyCursor busy;
        // A failing query leaves the grid and the total as they were.
        PurchaseListStore::Found found = PurchaseListStore(db()).search(filter());
        FGOrder();
        // This flag decides, not the length of the list; when it is false, the window stays as
        // FGOrder left it.
        if (!found.anyPurchase) return;
        Currency total;
        // Adds to `total` while it builds the rows, so it has to run before show reads the sum.
        ListedRows rows = PurchaseInquiryRows(found.purchases, &total);
        show(std::move(rows), total);
    });
}

// Goes from the serial to its register row, from there to the purchase id, and then to the
// purchase. An unknown serial just clears the grid. A known unit whose purchase cannot be found
// still goes through show, with no purchases in the list.
void ViewCompinFrm::SaveBut_Click() {
    guarded([&] {
        // Read as every serial is: a scanner's trailing blank or a pasted mark still finds the unit.
        const std::optional<SerialRegisterRow> unit =
            SerialTrakStore(db()).firstRegisterRow(TrimmedSerial(BySerialtxt->text()));
        if (!unit) {
            FGOrder();
            return;
        }
        std::optional<ListedPurchase> bought;
        // A purchase id of 0 means the unit has no purchase to look up, so the second read is left
        // out.
        if (unit->purchaseId != 0) bought = PurchaseListStore(db()).purchase(unit->purchaseId);
        // Only after both reads, so if either throws, the earlier result is still shown.
        FGOrder();
        std::vector<ListedPurchase> purchases;
        if (bought) purchases.push_back(std::move(*bought));
        Currency total;
        ListedRows rows = PurchaseInquiryRows(purchases, &total);
        show(std::move(rows), total);
    });
}

// Takes the model's rows and the total as the label's text, so those figures on paper are the ones
// on screen. While the grid is disabled, nothing is printed.
void ViewCompinFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    PurQPrint print;
    print.rows = model_->rows();
    print.from = DTFrom->date();
    print.to = DTTo->date();
    print.total = Totallbl->text();
    PrintPurQ(print);
}

void ViewCompinFrm::ownerButton2_Click() { forms().unload(this); }

// An id of 0 means no purchase lies behind the click. This window is not unloaded after opening
// one, so the user can go on to another row.
void ViewCompinFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    if (id == 0) return;
    guarded([&] { runNamedCommand(kPurchaseFormCommand, id); });
}

}  // namespace tirvex
