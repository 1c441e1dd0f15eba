#include "lists/ReturnListFrm.h"

#include <QCheckBox>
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
#include "core/Database.h"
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

constexpr int kInquiryWidth = 11850;
constexpr int kFinderWidth = 8295;
const QString kItemLinesNotPrinted =
    QStringLiteral("قائمة الأصناف لا تطبع، أزل علامة \"عرض الأصناف\" ثم ابحث واطبع قائمة المرتجعات");

struct Look {
    QString name;
    QString caption;
    int width, height;
};
Look lookOf(ReturnParty party, ReturnListFrm::Role role) {
    const bool sales = party == ReturnParty::Customer;
    if (role == ReturnListFrm::Role::Finder)
        return sales ? Look{QStringLiteral("ReSalesSearchFrm"), QStringLiteral("بحث عن مرتجع مبيعات"), 8265, 6825}
                     : Look{QStringLiteral("RePurchaseSearchFrm"), QStringLiteral("بحث عن مرتجع مشتريات"), kFinderWidth, 6900};
    return sales ? Look{QStringLiteral("QReSalesFrm"), QStringLiteral("استعلام عن مرتجع المبيعات"), kInquiryWidth, 7560}
                 : Look{QStringLiteral("QRePurchaseFrm"), QStringLiteral("استعلام عن مرتجع المشتريات"), kInquiryWidth, 7605};
}

}  // namespace

ReturnListFrm::ReturnListFrm(ReturnParty party, Role role)
    : party_(party),
      role_(role),
      summary_(new DocumentListModel(ReturnSummaryHeaders(party), this)),
      lines_(new DocumentListModel(ReturnLinesHeaders(party), this)) {
    const Look look = lookOf(party, role);
    setObjectName(look.name);
    setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(this);
    // A finder has no close box: it closes by its own button or by a chosen return.
    if (role == Role::Finder) setWindowFlags(FinderWindowFlags(Qt::Window));
    setWindowTitle(look.caption);
    setFixedSize(twips(look.width), twips(look.height));
    summary_->setUncolouredWhenEmpty({ReturnSummaryCol::Pay});
    lines_->setUncolouredWhenEmpty({ReturnLinesCol::Pay});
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
    const int w = lookOf(party_, role_).width;
    const bool finder = role_ == Role::Finder;
    const bool sales = party_ == ReturnParty::Customer;
    auto caption = [&](const char* name, const QString& text, int right, int top, int width) {
        return ListCaption(this, name, text, w, right, top, width);
    };
    auto icon = [&](const char* name, ButtonPicture picture, const QString& tip, int right, int top) {
        return ListPictureButton(this, name, picture, tip, w, right, top, 600);
    };

    BuildNumberRow(this, w, caption, Option1, Label6, InvNotxt);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    place(Option2, w, 120, 720, 300, 330);
    Label7 = caption("Label7", sales ? QStringLiteral("العميل") : QStringLiteral("الشركة / المورد"), 450, 720, 1300);
    Companytxt = makeNamed<QComboBox>(this, "Companytxt");
    Companytxt->setMaxVisibleItems(20);
    place(Companytxt, w, 1800, 720, 2400, 330);
    // The finders name the period's captions as the purchase finder does.
    BuildPeriodRow(this, w, 1200, caption, finder ? "Label1" : "Label18", finder ? "Label2" : "Label5", Label18, DTFrom,
                   Label5, DTTo);
    EstimateChk = makeNamed<QCheckBox>(this, "EstimateChk");
    EstimateChk->setText(QStringLiteral("عرض الأصناف"));
    place(EstimateChk, w, 4400, 720, 1500, 330);

    const int buttons = w - 2700;
    ownerButton1 = icon("ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), buttons, 360);
    ownerButton3 = icon("ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "), buttons + 700,
                        finder ? 6000 : 360);
    ownerButton7 = icon("ownerButton7", ButtonPicture::Print, QStringLiteral("Print"), buttons + 1400, 360);
    ownerButton2 = icon("ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), buttons + 2000, 360);

    FG = makeNamed<QTableView>(this, "FG");
    FG->setToolTip(QStringLiteral("انقر على السجل لعرض التفاصيل "));
    shape(summary_);
    place(FG, w, 240, 1800, w - 480, finder ? 4100 : 4900);

    Label11 = caption("Label11", QStringLiteral("اجمالي المرتجع :"), 240, 6840, 1800);
    Totallbl = ListFigure(this, "Totallbl", QStringLiteral("0.00"), w, 2100, 6840, 1800);

    reports::ListExportSource source;
    source.sourceColumns = PurchaseXmlColumns(PurchaseXmlGrid::SixColumns);
    export_ = buildExportFrame(this, w, w - 3000, finder ? 4800 : 1080, source);
    if (sales && !finder) {
        for (OwnerButton* b : {ownerButton4, ownerButton6}) {
            b->setButtonType(7);
            b->setBackColor(0xF0DDD0);
            b->setBackOver(0xF0DDD0);
        }
    }

    // The finder offers neither item lines nor a total nor a print.
    if (finder) {
        for (QWidget* hidden : std::initializer_list<QWidget*>{EstimateChk, Label11, Totallbl, ownerButton7})
            hidden->hide();
    }
}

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
        Option2->setChecked(true);
        SetListPeriodToToday(DTFrom, DTTo);
        FillChoiceCombo(Companytxt, ReturnListStore(db(), party_).parties());
        FGOrder();
    });
}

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

ReturnListFilter ReturnListFrm::filter() const {
    ReturnListFilter f;
    f.byNumber = Option1->isChecked();
    f.number = InvNotxt->text();
    if (Companytxt->currentIndex() > 0) f.partyId = ChoiceId(Companytxt, Companytxt->currentIndex());
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

bool ReturnListFrm::showsItemLines() const { return role_ == Role::Inquiry && EstimateChk->isChecked(); }

void ReturnListFrm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        const bool itemLines = showsItemLines();
        // A failing query leaves the grid and the total as they were.
        const std::vector<ListedReturn> found = ReturnListStore(db(), party_).search(filter(), itemLines);
        Currency total;
        if (itemLines) {
            FGOrder2();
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
    print.sumColumn = ReturnSummaryCol::Total;
    print.titleText = sales ? QStringLiteral("استعلام عن مرتجع المبيعات من الفترة ")
                            : QStringLiteral("استعلام عن مرتجع المشتريات من الفترة ");
    print.from = DTFrom->date();
    print.to = DTTo->date();
    print.total = Totallbl->text();
    print.numberHeading = QStringLiteral("مرتجع رقم");
    if (sales) print.partyHeading = QStringLiteral("العميل");
    print.totalCaption = QStringLiteral("اجمالي المرتجع : ");
    PrintPurQ(print);
}

void ReturnListFrm::ownerButton2_Click() { forms().unload(this); }

void ReturnListFrm::FG_Click(const QModelIndex& index) {
    if (role_ != Role::Finder) return;
    const qint64 id = ClickedListId(FG, summary_, index);
    if (id == 0) return;
    OpenFromFinder(this, [&] {
        if (party_ == ReturnParty::Customer)
            OpenSalesReturnForEditing(id);
        else
            OpenPurchaseReturnForEditing(id);
        return true;
    });
}

void registerReturnListForms() {
    registerFormOpener<QRePurchaseFrm>(QStringLiteral("QRePurchaseFrm"));
    registerFormOpener<QReSalesFrm>(QStringLiteral("QReSalesFrm"));
    registerFinder<RePurchaseSearchFrm>(QStringLiteral("RePurchaseSearchFrm"));
    registerFinder<ReSalesSearchFrm>(QStringLiteral("ReSalesSearchFrm"));
}

}  // namespace tirvex
