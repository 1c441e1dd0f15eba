/*
 * Builds the profit and loss window and fills it on demand. The constructor lays out and connects
 * the controls, Form_Load puts today into both dates and picks Option2, and nothing is computed
 * until ownerButton1 runs BudgetBuilt. That method passes the dates and the chosen option to
 * ComputeProfitLoss and spreads the returned statement over the two grids, the totals, the result
 * and the zakat. Clicking an option blanks the statement again, so figures computed under one
 * option do not stand beside the other.
 */
#include "analysis/BudgetFrm.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "analysis/FinanceParts.h"
#include "analysis/FinancePrint.h"
#include "analysis/ProfitLoss.h"
#include "analysis/ReportWindow.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

constexpr int kWidth = 13200;
constexpr int kHeight = 7000;
// The frame leaves a margin of 120 on both sides of the window: 13200 - 2 * 120 = 12960.
constexpr int kFrameWidth = 12960;
// An option starts at 120 and so ends at 6500, just short of the date captions at 6540.
constexpr int kOptionWidth = 6380;

}  // namespace

BudgetFrm::BudgetFrm() {
    setObjectName(QStringLiteral("BudgetFrm"));
    ShapeReportWindow(this, QStringLiteral("الأرباح و الخسائر"), kWidth, kHeight);

    Option2 = makeNamed<QRadioButton>(this, "Option2");
    Option2->setText(QStringLiteral("مقارنه بين المبيعات والايرادات والمخزون من جهة والمشتريات والمصروفات من جهة"));
    // The options reach to the date captions: the longer one reads whole up to its last word.
    place(Option2, kWidth, 120, 120, kOptionWidth, 330);
    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("مقارنه بين المبيعات والايرادات من جهة و المصروفات من جهة"));
    place(Option1, kWidth, 120, 500, kOptionWidth, 330);
    FinanceCaption(this, kWidth, "Label4", QStringLiteral("من"), 6540, 120, 400);
    DateFrom = MakeListDatePicker(this, "DateFrom");
    place(DateFrom, kWidth, 6980, 120, 1500, 330);
    FinanceCaption(this, kWidth, "Label5", QStringLiteral("إلى"), 6540, 500, 400);
    DateTo = MakeListDatePicker(this, "DateTo");
    place(DateTo, kWidth, 6980, 500, 1500, 330);
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("عرض"));
    ownerButton1->setToolTip(QStringLiteral("الميزانية"));
    place(ownerButton1, kWidth, 8640, 150, 1400, 600);
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("طباعة"));
    place(ownerButton2, kWidth, 10140, 150, 1400, 600);
    ownerButton4 = captionButton(this, "ownerButton4", QStringLiteral("خروج"));
    place(ownerButton4, kWidth, 11640, 150, 1400, 600);

    GrdFrm = makeNamed<QFrame>(this, "GrdFrm");
    GrdFrm->setFrameShape(QFrame::Box);
    // Children of GrdFrm are placed against kFrameWidth, not kWidth, because their positions are
    // relative to the frame. Its two halves are 6240 wide: payments from 120 to 6360, receipts
    // from 6600 to 12840.
    place(GrdFrm, kWidth, 120, 1000, kFrameWidth, 4800);
    FinanceCaption(GrdFrm, kFrameWidth, "Label1", QStringLiteral("المدفوعات"), 120, 120, 6240);
    FG = std::make_unique<FigureGrid>(GrdFrm, "FG", QStringLiteral("المدفوعات"));
    place(FG->view, kFrameWidth, 120, 480, 6240, 3600);
    FinanceCaption(GrdFrm, kFrameWidth, "Label21", QStringLiteral("إجمالي المدفوعات :"), 120, 4250, 2000);
    TotalSlbl = AmountBox(GrdFrm, kFrameWidth, "TotalSlbl", 2160, 4250, 2200);
    FinanceCaption(GrdFrm, kFrameWidth, "Label2", QStringLiteral("المقبوضات"), 6600, 120, 6240);
    FG1 = std::make_unique<FigureGrid>(GrdFrm, "FG1", QStringLiteral("المقبوضات"));
    place(FG1->view, kFrameWidth, 6600, 480, 6240, 3600);
    FinanceCaption(GrdFrm, kFrameWidth, "Label3", QStringLiteral("إجمالي المقبوضات :"), 6600, 4250, 2000);
    TotalMlbl = AmountBox(GrdFrm, kFrameWidth, "TotalMlbl", 8640, 4250, 2200);

    Titlelbl = FinanceCaption(this, kWidth, "Titlelbl", QString(), 120, 5950, 2000);
    // The label is created empty and gets its text only from a computed statement, so both
    // possible titles are handed over here.
    holdLongestText(Titlelbl, QStringList{kProfitTitle, kLossTitle});
    Resultlbl = AmountBox(this, kWidth, "Resultlbl", 2160, 5950, 2400);
    ZTitle = FinanceCaption(this, kWidth, "ZTitle", QString(), 120, 6450, 3400);
    holdLongestText(ZTitle, kZakatTitle);
    Zaka_Amount = AmountBox(this, kWidth, "Zaka_Amount", 3560, 6450, 2000);
    for (QWidget* red : {static_cast<QWidget*>(ZTitle), static_cast<QWidget*>(Zaka_Amount)}) {
        QPalette p = red->palette();
        // Both roles are set because a QLabel draws its text with WindowText and a QLineEdit with
        // Text.
        p.setColor(QPalette::WindowText, Qt::red);
        p.setColor(QPalette::Text, Qt::red);
        red->setPalette(p);
    }

    setTabChain({Option2, Option1, DateFrom, DateTo, ownerButton1, ownerButton2, ownerButton4});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});
    connect(ownerButton1, &OwnerButton::Click, this, &BudgetFrm::BudgetBuilt);
    connect(ownerButton2, &OwnerButton::Click, this, &BudgetFrm::ownerButton2_Click);
    connect(ownerButton4, &OwnerButton::Click, this, &BudgetFrm::ownerButton4_Click);
    connect(Option1, &QRadioButton::clicked, this, &BudgetFrm::Option_Click);
    connect(Option2, &QRadioButton::clicked, this, &BudgetFrm::Option_Click);
}

void BudgetFrm::Form_Load() {
    guarded([&] {
        GrdFrm->show();
        // Read once, so both dates hold the same day even if midnight passes in between.
        const QDate today = Platform::instance().today();
        DateFrom->setDate(today);
        DateTo->setDate(today);
        FGOrder();
        FG1Order();
        // setChecked does not emit clicked, so Option_Click does not run here; the grids were
        // already put in order above.
        Option2->setChecked(true);
    });
}

void BudgetFrm::FGOrder() { FG->order(); }
void BudgetFrm::FG1Order() { FG1->order(); }

void BudgetFrm::Option_Click() {
    guarded([&] {
        FGOrder();
        FG1Order();
        // Runs on a user's click, including one on the option already chosen. The dates stay, and
        // ownerButton1 must be pressed again to get figures.
        for (QLineEdit* box : {Resultlbl, Zaka_Amount, TotalMlbl, TotalSlbl}) box->clear();
        Titlelbl->clear();
        ZTitle->clear();
    });
}

void BudgetFrm::BudgetBuilt() {
    guarded([&] {
        FG1Order();
        FGOrder();
        // Only Option2 is asked: the two radio buttons share a parent and exclude each other, so
        // false means Option1.
        const ProfitLossStatement s = ComputeProfitLoss(DateFrom->date(), DateTo->date(), Option2->isChecked());
        // FG1 and TotalMlbl carry the receipts, FG and TotalSlbl the payments; swapping a pair
        // would put figures under the wrong caption.
        FG1->show(s.receipts);
        FG->show(s.payments);
        TotalMlbl->setText(s.receiptsTotal);
        TotalSlbl->setText(s.paymentsTotal);
        Titlelbl->setText(s.title);
        Resultlbl->setText(s.result);
        ZTitle->setText(s.zakatTitle);
        Zaka_Amount->setText(s.zakat);
    });
}

void BudgetFrm::ownerButton2_Click() { PrintBudget(BudgetPrintSourceOf(*this)); }

void BudgetFrm::ownerButton4_Click() { forms().unload(this); }

}  // namespace tirvex
