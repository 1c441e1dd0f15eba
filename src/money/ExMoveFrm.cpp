/*
 * Shows the payment vouchers booked on expense items, for one item or for all, with their total.
 * The picker sets itemId_ and the name box, the search builds a filter from these and the period
 * controls, and the rows found go into the model that the grid, the print and the export share.
 * FGOrder puts the window into its empty state, and a search that finds rows enables the grid
 * again. Print and export do nothing while the grid is disabled.
 */
#include "money/ExMoveFrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/ExcelExport.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "money/VoucherFrm.h"
#include "money/VoucherListGrid.h"
#include "money/VoucherListPrint.h"

namespace tirvex {

namespace {

// The form size is that of the child window with its frame, set in Form_Load; the client size is
// that of this widget, and positions are measured against its width.
constexpr int kFormWidth = 12000;
constexpr int kFormHeight = 7560;
constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 7050;
constexpr std::array<int, 5> kColumns{1500, 1500, 1500, 2500, 1500};

const QString kTitle = QStringLiteral("كشف حساب المصروفات");
// The statement lists payments: over a period its print carries the payment list's title.
const QString kPeriodTitle = QStringLiteral("استعلام عن سندات الصرف");
// The picker hands its choice over under the payment list's tag.
const QString kPickerTag = QStringLiteral("QPayFrm");

// Captions share one height, 300 twips. AlignAbsolute keeps AlignRight on the right, where the
// right-to-left layout would otherwise mirror it to the left.
QLabel* caption(QWidget* parent, int parentWidth, const char* name, const QString& text, int right, int top, int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, parentWidth, right, top, width, 300);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

}  // namespace

ExMoveFrm::ExMoveFrm() : model_(new VoucherListModel(this)) {
    setObjectName(QStringLiteral("ExMoveFrm"));
    setWindowTitle(kTitle);
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Must come before the tab chain and the connections: the widget pointers hold no valid
    // address until build() has set them.
    build();

    // The chain starts at the picker button; the read-only name box is not part of it.
    setTabChain({ownerButton5, ChkFrom, DTFrom, DTTo, ownerButton1, FG, ownerButton7, ownerButton8, ownerButton2});
    applyFormRules(this, {.enterMovesOn = true});

    connect(ownerButton5, &OwnerButton::Click, this, &ExMoveFrm::ownerButton5_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &ExMoveFrm::ownerButton1_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &ExMoveFrm::ownerButton7_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &ExMoveFrm::ownerButton8_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &ExMoveFrm::ownerButton2_Click);
}

void ExMoveFrm::build() {
    const int W = kClientWidth;
    Label2 = caption(this, W, "Label2", QStringLiteral("البند"), 240, 255, 700);
    CustNametxt = makeNamed<QLineEdit>(this, "CustNametxt");
    CustNametxt->setReadOnly(true);
    place(CustNametxt, W, 1000, 240, 3000, 330);
    ownerButton5 = captionButton(this, "ownerButton5", QStringLiteral("..."));
    ownerButton5->setToolTip(QStringLiteral("العميل"));
    place(ownerButton5, W, 4060, 240, 420, 330);

    ChkFrom = makeNamed<QCheckBox>(this, "ChkFrom");
    place(ChkFrom, W, 240, 720, 300, 330);
    constexpr int frameWidth = 5600;
    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    place(Frame1, W, 600, 600, frameWidth, 600);
    // What lies inside Frame1 is placed against the frame's width, 5600, and not against the
    // window's.
    caption(Frame1, frameWidth, "Label18", QStringLiteral("من تاريخ"), 120, 135, 900);
    DTFrom = MakePeriodPicker(Frame1, "DTFrom");
    place(DTFrom, frameWidth, 1080, 120, 1620, 330);
    caption(Frame1, frameWidth, "Label5", QStringLiteral("إلى تاريخ"), 2820, 135, 900);
    DTTo = MakePeriodPicker(Frame1, "DTTo");
    place(DTTo, frameWidth, 3780, 120, 1620, 330);
    // Part of the frame's design, read by nothing: kept out of sight.
    ChkTo = makeNamed<QCheckBox>(Frame1, "ChkTo");
    ChkTo->hide();

    ownerButton1 = captionButton(this, "ownerButton1", QString());
    place(ownerButton1, W, 6360, 480, 600, 600);
    ShowButtonPicture(ownerButton1, ButtonPicture::Search, QStringLiteral("بحث"));

    FG = makeNamed<QTableView>(this, "FG");
    ShapeVoucherGrid(FG, model_, kColumns);
    // Leaves 240 twips free on either side: 11880 - 480 = 11400 wide.
    place(FG, W, 240, 1320, W - 480, 4860);

    caption(this, W, "Label1", QStringLiteral("إجمالي المصروفات :"), 240, 6375, 1700);
    TSlbl = makeNamed<QLabel>(this, "TSlbl");
    TSlbl->setText(QStringLiteral("0.00"));
    TSlbl->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    place(TSlbl, W, 2000, 6375, 2400, 300);
    holdLongestText(TSlbl, kLargestAmountText);

    ownerButton7 = captionButton(this, "ownerButton7", QString());
    place(ownerButton7, W, 6360, 6300, 600, 600);
    ShowButtonPicture(ownerButton7, ButtonPicture::Print, QStringLiteral("Print"));
    ownerButton8 = captionButton(this, "ownerButton8", QStringLiteral("Export to Excel"));
    place(ownerButton8, W, 7080, 6360, 1700, 465);
    ownerButton2 = captionButton(this, "ownerButton2", QString());
    place(ownerButton2, W, 8900, 6300, 600, 600);
    ShowButtonPicture(ownerButton2, ButtonPicture::Exit, QStringLiteral("خروج"));
}

// Each load starts with no item, both dates on today and the period switched off, so a first
// search covers every expense item over all dates.
void ExMoveFrm::Form_Load() {
    RunGuarded([&] {
        SetChildWindowSize(this, QSize(twips(kFormWidth), twips(kFormHeight)));
        CenterChildWithoutClose(this);
        CustNametxt->clear();
        itemId_ = 0;
        session().SelectedPartyId = 0;
        // Read once, so both ends of the period get the same day even when loading runs across
        // midnight.
        const QDate today = Platform::instance().today();
        DTFrom->setDate(today);
        DTTo->setDate(today);
        ChkFrom->setChecked(false);
        // The picker of the expense items comes with the staff windows; until then "..." is greyed.
        ownerButton5->setEnabled(bool(VoucherFrm::pickers().expenseItem));
        FGOrder();
    });
}

// The total is reset along with the rows, so that it never stands beside an empty grid as the sum
// of an earlier search.
void ExMoveFrm::FGOrder() {
    model_->reset();
    FG->setEnabled(false);
    TSlbl->setText(QStringLiteral("0.00"));
}

void ExMoveFrm::ownerButton5_Click() {
    RunGuarded([&] {
        // The old choice is dropped before the picker opens, so leaving the picker without
        // choosing, or having none at all, leads back to every item.
        CustNametxt->clear();
        itemId_ = 0;
        const std::function<qint64()>& picker = VoucherFrm::pickers().expenseItem;
        if (!picker) return;
        // The tag has to be in the session before the picker is called, because the call returns
        // only with the choice made.
        session().PickerCaller = kPickerTag;
        const qint64 chosen = picker();
        if (chosen == 0) {
            // Closed without a choice: every item again.
            CustNametxt->clear();
            return;
        }
        itemId_ = chosen;
        // The name is looked up for display, and the filter uses the id. An id without a row
        // leaves the box empty.
        const QVariant name = db().scalar(QStringLiteral("SELECT Name FROM Masrofat WHERE id = ?"), {chosen});
        CustNametxt->setText(name.isNull() ? QString() : name.toString());
    });
}

void ExMoveFrm::ownerButton1_Click() {
    RunGuarded([&] {
        const BusyCursor busy;
        VoucherListFilter f;
        f.book = VoucherBook::Payment;
        f.custKind = 3;
        // The name box only says whether an item is chosen; the id is the one picked here.
        if (!CustNametxt->text().isEmpty()) f.custId = itemId_;
        // The dates are passed on whether or not the box is ticked; this flag tells the search if
        // a period is wanted.
        f.period = ChkFrom->isChecked();
        f.from = DTFrom->date();
        f.to = DTTo->date();
        // The search runs before FGOrder, so if it throws, the earlier list and its total stay on
        // screen. A search without hits does empty the window.
        VoucherListEntries rows = SearchVoucherList(db(), f, model_->takeSpare());
        FGOrder();
        if (rows.empty()) return;
        // Summed before the rows are moved into the model, after which `rows` can no longer be
        // relied on.
        const Currency total = ShownTotal(rows);
        model_->fill(std::move(rows));
        FG->setEnabled(true);
        TSlbl->setText(total.toString());
    });
}

// The grid is enabled only after a search with rows, so an empty statement is not printed.
void ExMoveFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    SanadPrint print;
    print.rows = model_->shownRows();
    // With the period ticked, the title is built from the item's name and both dates; otherwise it
    // is the plain statement title, without the item.
    print.title = ChkFrom->isChecked() ? SanadPeriodTitle(kPeriodTitle, CustNametxt->text(), DTFrom->date(), DTTo->date())
                                       : kTitle;
    // The label's own text is printed, so paper and screen show the same figure in the same
    // format.
    print.total = TSlbl->text();
    print.nameHeading = QStringLiteral("البند");
    PrintSanad(print);
}

void ExMoveFrm::ownerButton8_Click() {
    if (!FG->isEnabled()) return;
    ExportGridToExcel(FG, QStringLiteral("Export of Data"));
}

void ExMoveFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
