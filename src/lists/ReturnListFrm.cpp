/*
 * One window class serves four lists: supplier or customer returns, each as an inquiry or as a
 * finder. party_ chooses the tables, headers and wording, role_ the look and which actions
 * respond. A search fills one of two models, summary_ or lines_, and shape() puts that model on
 * the single grid together with the matching export columns. Printing works for inquiries showing
 * the summary, and opening a clicked return for finders. Form_Load fills the filter and leaves an
 * empty summary before the first search.
 */
#include "lists/ReturnListFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "lists/PurchaseLists.h"
#include "lists/ReturnLists.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "reports/ListExport.h"
#include "returns/ReturnForms.h"

namespace tirvex {

namespace {

const QString kItemLinesNotPrinted =
    QStringLiteral("قائمة الأصناف لا تطبع، أزل علامة \"عرض الأصناف\" ثم ابحث واطبع قائمة المرتجعات");

const FinderLook& lookOf(ReturnParty party, ReturnListFrm::Role role) {
    return FinderLookOf(party == ReturnParty::Customer ? FinderRole::SalesReturns : FinderRole::PurchaseReturns,
                        role == ReturnListFrm::Role::Inquiry);
}

}  // namespace

// Both models are made up front with the window as parent, so Qt deletes them with it, and
// switching layouts just changes which one the grid shows.
ReturnListFrm::ReturnListFrm(ReturnParty party, Role role)
    : party_(party),
      role_(role),
      summary_(new DocumentListModel(ReturnSummaryHeaders(party), this)),
      lines_(new DocumentListModel(ReturnLinesHeaders(party), this)) {
    const FinderLook& look = lookOf(party, role);
    setObjectName(look.name);
    setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(this);
    // A finder has no close box: it closes by its own button or by a chosen return.
    if (role == Role::Finder) setWindowFlags(FinderWindowFlags(Qt::Window));
    setWindowTitle(look.title);
    setFixedSize(twips(look.width), twips(look.height));
    // The pay column sits at 4 in the summary and at 5 in the item lines, as the export maps show,
    // so each model is told its own.
    summary_->setUncolouredWhenEmpty({ReturnSummaryCol::Pay});
    lines_->setUncolouredWhenEmpty({ReturnLinesCol::Pay});
    // Needs both models, and sets the control pointers used by the tab chain and the connections
    // below.
    build();

    ChainTabOrder({Option1, InvNotxt, Option2, Companytxt, DTFrom, DTTo, EstimateChk, ownerButton1, FG, ownerButton7,
                   ownerButton2});
    if (role == Role::Inquiry) applyFormRules(this, {.closeUnloads = true});
    colourOnFocus(Companytxt);

    connect(ownerButton1, &OwnerButton::Click, this, &ReturnListFrm::ownerButton1_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &ReturnListFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ReturnListFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &ReturnListFrm::FG_Click);
}

void ReturnListFrm::build() {
    const FinderLook& look = lookOf(party_, role_);
    const int w = look.width;
    const bool finder = role_ == Role::Finder;
    const bool sales = party_ == ReturnParty::Customer;
    auto icon = [&](const char* name, ButtonPicture picture, const QString& tip, int right, int top) {
        return ListPictureButton(this, name, picture, tip, w, right, top, look.buttonSize);
    };

    buildFilterRows(this, look);
    EstimateChk = makeNamed<QCheckBox>(this, "EstimateChk");
    EstimateChk->setText(QStringLiteral("عرض الأصناف"));
    place(EstimateChk, w, 4400, 720, 1500, 330);

    // The print button stands between the export toggle and the exit.
    ownerButton1 = icon("ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), look.searchRight, look.buttonsTop);
    ownerButton3 = icon("ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "), look.exportRight,
                        look.exportTop);
    ownerButton7 = icon("ownerButton7", ButtonPicture::Print, QStringLiteral("Print"), look.searchRight + 1400,
                        look.buttonsTop);
    ownerButton2 = icon("ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), look.exitRight, look.buttonsTop);

    FG = makeNamed<QTableView>(this, "FG");
    FG->setToolTip(QStringLiteral("انقر على السجل لعرض التفاصيل "));
    // export_ is still null at this point, so shape() sets up the grid alone; the six-column map
    // is given to the export frame directly further down.
    shape(summary_);
    // The same margin on both sides: a gridRight of 240 makes the grid 480 narrower than the
    // window.
    place(FG, w, look.gridRight, look.gridTop, w - 2 * look.gridRight, look.gridHeight);

    Label11 = finderCaption(this, look, "Label11", QStringLiteral("اجمالي المرتجع :"), 240, 6840, 1800);
    Totallbl = ListFigure(this, "Totallbl", QStringLiteral("0.00"), w, 2100, 6840, 1800);

    reports::ListExportSource source;
    source.sourceColumns = PurchaseXmlColumns(PurchaseXmlGrid::SixColumns);
    export_ = buildExportFrame(this, w, look.frameRight, look.frameTop, source);
    if (sales && !finder) {
        // The customer inquiry alone restyles these two buttons; giving both setters one colour
        // keeps the background the same under the pointer.
        for (OwnerButton* b : {ownerButton4, ownerButton6}) {
            b->setButtonType(7);
            b->setBackColor(0xF0DDD0);
            b->setBackOver(0xF0DDD0);
        }
    }

    // The finder offers neither item lines nor a total nor a print.
    if (finder) {
        // Hidden rather than not created: FGOrder and the search write Totallbl in a finder too,
        // and the tab chain names EstimateChk and ownerButton7.
        for (QWidget* hidden : std::initializer_list<QWidget*>{EstimateChk, Label11, Totallbl, ownerButton7})
            hidden->hide();
    }
}

// Changes the model, the widths and the export map together. Setting the grid's model elsewhere
// would leave the export on the old map: the sum is grid column 5 in the summary but 6 in the item
// lines. Any model other than summary_ is treated as item lines.
void ReturnListFrm::shape(DocumentListModel* model) {
    const bool summary = model == summary_;
    ShapeListGrid(FG, model, summary ? ReturnSummaryWidths() : ReturnLinesWidths());
    if (export_)
        export_->setSourceColumns(PurchaseXmlColumns(summary ? PurchaseXmlGrid::SixColumns
                                                             : PurchaseXmlGrid::ReturnItemLines));
}

void ReturnListFrm::Form_Load() {
    guarded([&] {
        if (role_ == Role::Finder) {
            CentreOnScreen(this);
        } else {
            move(x(), 0);
            CenterChildWithoutClose(this);
        }
        showDefaults(ReturnListStore(db(), party_).parties());
        FGOrder();
    });
}

// Also brings the grid back to summary_ after an item-line search. The total is reset along with
// the rows so that it cannot outlive the search it belonged to.
void ReturnListFrm::FGOrder() {
    shape(summary_);
    ResetListGrid(FG, summary_);
    Totallbl->setText(QStringLiteral("0.00"));
}

void ReturnListFrm::FGOrder2() {
    shape(lines_);
    ResetListGrid(FG, lines_);
    Totallbl->setText(QStringLiteral("0.00"));
}

// Fills every field in either mode. With byNumber set, searchStatement uses the number alone and
// ignores the party and the dates.
ReturnListFilter ReturnListFrm::filter() const {
    ReturnListFilter f;
    f.byNumber = Option1->isChecked();
    f.number = InvNotxt->text();
    f.partyId = listedParty();
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

// The role is tested first, so a finder stays on the summary whatever its hidden check box holds.
// FG_Click relies on this when it looks up ids in summary_.
bool ReturnListFrm::showsItemLines() const { return role_ == Role::Inquiry && EstimateChk->isChecked(); }

void ReturnListFrm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        // Read once, so the query, the layout and the row builder agree on one kind of row.
        const bool itemLines = showsItemLines();
        // A failing query leaves the grid and the total as they were.
        const std::vector<ListedReturn> found = ReturnListStore(db(), party_).search(filter(), itemLines);
        Currency total;
        if (itemLines) {
            FGOrder2();
            // FGOrder2 has already emptied the grid and set the total to 0.00, so nothing is left
            // to do; the summary branch works the same way.
            if (found.empty()) return;
            FillListGrid(FG, lines_, ReturnLinesRows(found, &total));
        } else {
            FGOrder();
            if (found.empty()) return;
            FillListGrid(FG, summary_, ReturnSummaryRows(found, &total));
        }
        Totallbl->setText(total.toString());
    });
}

void ReturnListFrm::ownerButton7_Click() {
    if (role_ != Role::Inquiry || !FG->isEnabled()) return;
    // The grid's model tells what is on screen, the check box what the next search would show.
    // Both must say summary: ticking the box after a summary search blocks printing, and so does
    // unticking it after an item-line search until a new search is made.
    const bool summary = FG->model() == summary_;
    if (!summary || EstimateChk->isChecked()) {
        // The printed list has one line a return: the lines of the items have no place in it.
        Platform::instance().message(kItemLinesNotPrinted, kDefaultTitle, MsgIcon::Information);
        return;
    }
    const bool sales = party_ == ReturnParty::Customer;
    PurQPrint print;
    print.rows = summary ? summary_->rows() : lines_->rows();
    print.summaryLayout = true;
    // Must be set here: the default is the purchase inquiry's total, column 6, while the summary
    // has its total in column 5. With the default, the printed sums would be empty.
    print.sumColumn = ReturnSummaryCol::Total;
    print.titleText = sales ? QStringLiteral("استعلام عن مرتجع المبيعات من الفترة ")
                            : QStringLiteral("استعلام عن مرتجع المشتريات من الفترة ");
    print.from = DTFrom->date();
    print.to = DTTo->date();
    print.total = Totallbl->text();
    print.numberHeading = QStringLiteral("مرتجع رقم");
    // Supplier returns leave partyHeading empty, which keeps the heading the layout already has.
    if (sales) print.partyHeading = QStringLiteral("العميل");
    print.totalCaption = QStringLiteral("اجمالي المرتجع : ");
    PrintPurQ(print);
}

void ReturnListFrm::ownerButton2_Click() { forms().unload(this); }

// The finder is modal and has no close box: Esc leaves it as its exit button does.
void ReturnListFrm::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out before the comparison, so it does not matter; Esc with Shift,
    // Ctrl or Alt goes on to QWidget.
    if (role_ == Role::Finder && event->key() == Qt::Key_Escape &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Accepted before the click, because the click leads to this window being unloaded.
        event->accept();
        ownerButton2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReturnListFrm::FG_Click(const QModelIndex& index) {
    // Inquiries stop here, so their rows do not react to a click.
    if (role_ != Role::Finder) return;
    const qint64 id = ClickedListId(FG, summary_, index);
    if (id == 0) return;
    OpenFromFinder(this, [&] {
        // Cancelled: the return on screen stays, and the list with it.
        return party_ == ReturnParty::Customer ? OpenSalesReturnForEditing(id) : OpenPurchaseReturnForEditing(id);
    });
}

// The four classes differ only in the party and role they pass to ReturnListFrm.
void registerReturnListForms() {
    registerFormOpener<QRePurchaseFrm>(QStringLiteral("QRePurchaseFrm"));
    registerFormOpener<QReSalesFrm>(QStringLiteral("QReSalesFrm"));
    registerFinder<RePurchaseSearchFrm>(QStringLiteral("RePurchaseSearchFrm"));
    registerFinder<ReSalesSearchFrm>(QStringLiteral("ReSalesSearchFrm"));
}

}  // namespace tirvex
