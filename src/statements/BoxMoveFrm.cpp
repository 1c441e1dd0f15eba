/*
 * Shows the cash drawer's statement either as detailed lines or as one row of debit, credit and
 * balance. Both layouts share the view FG: FGOrder puts model_ into it and FGOrder2 puts summary_,
 * and the two option buttons switch between them. The search button reads the option and the
 * period, builds the figures and fills the matching model. The grid is enabled only when detailed
 * lines are in it, and print and export depend on that state. The statement behind the lines is
 * held in statement_, which the print uses together with the model.
 */
#include "statements/BoxMoveFrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/ExcelExport.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherListGrid.h"
#include "statements/StatementPrint.h"

namespace tirvex {

namespace {

constexpr int kWidth = 15000;
constexpr int kHeight = 8400;

// The seventh column, index 6, which this window adds after the six of the statement kind.
const QString kDetailHeading = QStringLiteral("البيان");
constexpr int kDetailWidth = 2000;
const QString kSummaryHeadings[3] = {QStringLiteral("مدين (سندات القبض)"), QStringLiteral("دائن (سندات الصرف)"),
                                     QStringLiteral("الرصيد")};
constexpr int kSummaryWidth = 3700;

QLabel* caption(QWidget* parent, int parentWidth, const char* name, const QString& text, int right, int top, int width) {
    auto* l = makeNamed<QLabel>(parent, name);
    l->setText(text);
    place(l, parentWidth, right, top, width, 270);
    // AlignAbsolute stops Qt from mirroring the alignment in this right-to-left window; without it
    // AlignRight would end up on the left.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

OwnerButton* pictureButton(QWidget* parent, const char* name, const QString& text, ButtonPicture picture,
                           const QString& hover, int right, int top, int width, int height) {
    // Measures against the window's width, so it suits only buttons placed directly on the window,
    // not inside Frame1.
    return PlacedPictureButton(parent, name, text, picture, hover, kWidth, right, top, width, height);
}

}  // namespace

// Both models are children of the window and live as long as it does; a view does not own its
// model, so switching FG between them destroys neither.
BoxMoveFrm::BoxMoveFrm()
    : model_(new StatementGridModel(CashDrawerStatementKind().headings, this)), summary_(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("BoxMoveFrm"));
    setWindowTitle(CashDrawerStatementKind().caption);
    setLayoutDirection(Qt::RightToLeft);
    resize(twips(kWidth), twips(kHeight));
    // Has to be done before FGOrder, which sets the width of column 6.
    model_->addDetailColumn(kDetailHeading);

    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("إجمالي"));
    place(Option1, kWidth, 240, 300, 1200, 285);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    Option2->setText(QStringLiteral("تفصيلي"));
    place(Option2, kWidth, 240, 660, 1200, 285);

    ChkFrom = makeNamed<QCheckBox>(this, "ChkFrom");
    place(ChkFrom, kWidth, 1680, 480, 255, 255);
    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    // The pickers and captions in the frame are placed against this width. The second picker ends
    // at 1920 + 1335 = 3255, which leaves 240, the same margin as before the first.
    constexpr int kFrameWidth = 3495;
    place(Frame1, kWidth, 2040, 120, kFrameWidth, 1095);
    DTFrom = MakePeriodPicker(Frame1, "DTFrom");
    place(DTFrom, kFrameWidth, 240, 480, 1335, 360);
    caption(Frame1, kFrameWidth, "Label18", QStringLiteral("من تاريخ"), 240, 180, 1335);
    DTTo = MakePeriodPicker(Frame1, "DTTo");
    place(DTTo, kFrameWidth, 1920, 480, 1335, 360);
    caption(Frame1, kFrameWidth, "Label5", QStringLiteral("إلى تاريخ"), 1920, 180, 1335);

    ownerButton1 = pictureButton(this, "ownerButton1", QString(), ButtonPicture::Search, QStringLiteral("بحث"), 5760,
                                 240, 975, 975);
    ownerButton7 = pictureButton(this, "ownerButton7", QString(), ButtonPicture::Print, QStringLiteral("Print"), 6840,
                                 240, 975, 975);
    ownerButton2 = pictureButton(this, "ownerButton2", QString(), ButtonPicture::Exit, QStringLiteral("خروج"), 13800,
                                 240, 975, 975);

    Label3 = caption(this, kWidth, "Label3", QStringLiteral("0.00"), 8160, 240, 1200);
    Label3->hide();

    FG = makeNamed<QTableView>(this, "FG");
    ShapeStatementGrid(FG, model_, CashDrawerStatementKind().widths);
    place(FG, kWidth, 240, 1440, 14520, 6000);

    // Ends level with the grid: 12465 + 2295 = 14760, as does 240 + 14520.
    ownerButton8 = pictureButton(this, "ownerButton8", QStringLiteral("Export to Excel"), ButtonPicture::List,
                                 QStringLiteral("Export to Excel"), 12465, 7680, 2295, 375);
    Label1 = caption(this, kWidth, "Label1", QStringLiteral("إجمالي الحساب :"), 240, 7740, 1485);
    TotalBalancelbl = caption(this, kWidth, "TotalBalancelbl", QStringLiteral("0.00"), 1800, 7740, 2100);
    holdLongestText(TotalBalancelbl, kLargestAmountText);
    // Amounts read left to right, so a negative total keeps its minus sign in front.
    TotalBalancelbl->setLayoutDirection(Qt::LeftToRight);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, ChkFrom);
    setTabOrder(ChkFrom, DTFrom);
    setTabOrder(DTFrom, DTTo);
    setTabOrder(DTTo, ownerButton1);
    setTabOrder(ownerButton1, FG);
    setTabOrder(FG, ownerButton7);
    setTabOrder(ownerButton7, ownerButton8);
    setTabOrder(ownerButton8, ownerButton2);
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(Option1, &QRadioButton::clicked, this, &BoxMoveFrm::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &BoxMoveFrm::Option2_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &BoxMoveFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &BoxMoveFrm::ownerButton2_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &BoxMoveFrm::ownerButton7_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &BoxMoveFrm::ownerButton8_Click);
}

void BoxMoveFrm::Form_Load() {
    guarded([&] {
        session().SelectedPartyId = 0;
        const QDate today = Platform::instance().today();
        DTFrom->setDate(today);
        DTTo->setDate(today);
        ChkFrom->setChecked(false);
        // setChecked does not emit clicked, so Option2_Click does not run and FGOrder is called
        // below.
        Option2->setChecked(true);
        TotalBalancelbl->setText(QStringLiteral("0.00"));
        Label3->setText(QStringLiteral("0.00"));
        FGOrder();
    });
}

// Empties the detailed layout and makes it the one shown. statement_ becomes an empty statement,
// not null, so it can be dereferenced at any time after loading. The widths are set again because
// the summary layout uses the same view with three columns of its own. The total is left alone.
void BoxMoveFrm::FGOrder() {
    statement_ = std::make_shared<const Statement>();
    model_->reset();
    FG->setModel(model_);
    const std::array<int, 6>& widths = CashDrawerStatementKind().widths;
    for (int c = 0; c < 6; ++c) FG->setColumnWidth(c, twips(widths[size_t(c)]));
    FG->setColumnWidth(6, twips(kDetailWidth));
    FG->setEnabled(false);
}

void BoxMoveFrm::FGOrder2() {
    // clear also drops the headings and the column count, so everything is set up again below.
    summary_->clear();
    summary_->setColumnCount(3);
    summary_->setRowCount(1);
    for (int c = 0; c < 3; ++c) {
        summary_->setHorizontalHeaderItem(c, new QStandardItem(kSummaryHeadings[c]));
        auto* item = new QStandardItem();
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        summary_->setItem(0, c, item);
    }
    FG->setModel(summary_);
    for (int c = 0; c < 3; ++c) FG->setColumnWidth(c, twips(kSummaryWidth));
    FG->setEnabled(false);
}

// clicked comes even when the option is already chosen, so clicking it again blanks the figures.
void BoxMoveFrm::Option1_Click() { FGOrder2(); }

void BoxMoveFrm::Option2_Click() { FGOrder(); }

// No value means the whole time; the dates count only while ChkFrom is ticked.
std::optional<StatementPeriod> BoxMoveFrm::period() const {
    if (!ChkFrom->isChecked()) return std::nullopt;
    return StatementPeriod{DTFrom->date(), DTTo->date()};
}

void BoxMoveFrm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        const std::optional<StatementPeriod> p = period();
        if (Option1->isChecked()) {
            // The summary writes its three cells into the layout the option set, and leaves the grid disabled.
            const CashDrawerSummary s = BuildCashDrawerSummary(db(), p);
            TotalBalancelbl->setText(s.total.toString());
            // Only FGOrder2 puts summary_ into the view, and it creates the three cells, so after
            // this line item(0, 0) to item(0, 2) exist.
            if (FG->model() != summary_) FGOrder2();
            summary_->item(0, 0)->setText(s.debit.toString());
            summary_->item(0, 1)->setText(s.credit.toString());
            summary_->item(0, 2)->setText(s.balance().toString());
            return;
        }
        // Built before anything on screen changes, so a build that throws leaves the former lines
        // and total standing.
        Statement built = BuildCashDrawerStatement(db(), p);
        TotalBalancelbl->setText(built.total.toString());
        if (p) Label3->setText(RoundedToCents(built.previous).toString());
        // Must come before statement_ is assigned, because FGOrder replaces it with an empty one.
        FGOrder();
        statement_ = std::make_shared<const Statement>(std::move(built));
        // A statement without lines still shows its total, but the grid stays disabled, so print
        // and export do nothing.
        if (statement_->empty()) return;
        model_->fill(statement_);
        FG->setEnabled(true);
    });
}

void BoxMoveFrm::ownerButton2_Click() { forms().unload(this); }

void BoxMoveFrm::ownerButton7_Click() {
    // Only the detailed layout with lines can be printed; the summary row has no print.
    if (Option1->isChecked() || !FG->isEnabled()) return;
    SummaryPrintOptions options;
    options.detail = true;
    options.totalCaption = QStringLiteral("اجمالي الرصيد:");
    PrintStatementSummary(CashDrawerStatementKind(), *statement_, *model_, options);
}

void BoxMoveFrm::ownerButton8_Click() {
    // The summary leaves the grid disabled, so only detailed lines reach the spreadsheet.
    if (!FG->isEnabled()) return;
    ExportGridToExcel(FG, QStringLiteral("Export of Data"));
}

void registerCashDrawerStatement() { registerFormOpener<BoxMoveFrm>(QStringLiteral("BoxMoveFrm")); }

}  // namespace tirvex
