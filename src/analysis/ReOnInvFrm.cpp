/*
 * Lays out and runs the return-on-investment window: two dates, a grid of expenses, a grid of
 * revenues, the resulting percentage and a panel of advice. The constructor builds and connects
 * the controls, and Form_Load brings them to their starting state. A search computes one statement
 * for the chosen dates and spreads it over grids, totals, result line and advice. The page is then
 * written from what those controls hold, without computing again, so it depends on a search having
 * filled them. The mail and the advice panel likewise first ask the grids whether a result is
 * shown.
 */
#include "analysis/ReOnInvFrm.h"

#include <QDateEdit>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextDocument>
#include <QTextOption>

#include "analysis/FinanceParts.h"
#include "analysis/FinancePrint.h"
#include "analysis/ReportWindow.h"
#include "analysis/ReturnOnInvestment.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/GradientPanel.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

// Narrow enough for an 800-pixel screen; the grids scroll the last few twips of their columns.
constexpr int kWidth = 11940;
constexpr int kHeight = 8400;
// Two panels of 5850 twips fill kInner exactly (11940 - 240 = 11700), so the three widths must
// change together.
constexpr int kPanelWidth = 5850;
constexpr int kInner = kWidth - 240;

// Makes a captioned panel and places it in its parent. `right` counts from the parent's right
// edge, and `parentWidth` must be the width of that same parent, or the panel lands in the wrong
// place.
GradientPanel* panel(QWidget* parent, int parentWidth, const char* name, const QString& text, int right, int top,
                     int width, int height) {
    auto* p = makeNamed<GradientPanel>(parent, name);
    p->setCaption(text);
    place(p, parentWidth, right, top, width, height);
    return p;
}

}  // namespace

ReOnInvFrm::ReOnInvFrm() {
    setObjectName(QStringLiteral("ReOnInvFrm"));
    ShapeReportWindow(this, QStringLiteral("العائد على الإستثمار"), kWidth, kHeight);

    ownerButton27 = captionButton(this, "ownerButton27", QStringLiteral("بحث"));
    place(ownerButton27, kWidth, 120, 120, 1300, 600);
    ownerButton26 = captionButton(this, "ownerButton26", QStringLiteral("طباعة"));
    place(ownerButton26, kWidth, 1520, 120, 1300, 600);
    ownerButton10 = captionButton(this, "ownerButton10", QStringLiteral("خروج"));
    place(ownerButton10, kWidth, 2920, 120, 1300, 600);
    ownerButton5 = captionButton(this, "ownerButton5", QStringLiteral("ارسال ايميل"));
    // Counted from the right, 9420 plus the width of 2400 ends at 11820, which leaves the 120-twip
    // margin at the window's left edge.
    place(ownerButton5, kWidth, kWidth - 2520, 120, 2400, 600);

    GradientPanel1 = panel(this, kWidth, "GradientPanel1", QStringLiteral("حدد التاريخ و اضغط بحث"), 120, 840, kInner, 1300);
    FinanceCaption(GradientPanel1, kInner, "Label6", QStringLiteral("من"), 240, 480, 400);
    DateFrom = MakeListDatePicker(GradientPanel1, "DateFrom");
    place(DateFrom, kInner, 680, 480, 1600, 330);
    FinanceCaption(GradientPanel1, kInner, "Label7", QStringLiteral("إلى"), 2440, 480, 400);
    DateTo = MakeListDatePicker(GradientPanel1, "DateTo");
    place(DateTo, kInner, 2880, 480, 1600, 330);
    FinanceCaption(GradientPanel1, kInner, "Label1",
                   QStringLiteral("العائد على الإستثمار = ( إجمالي الإيردات - إجمالي المصروفات ) مقسوم على ( "
                                  "إجمالي المصروفات ) خلال الفترة المحددة"),
                   240, 870, kInner - 480);

    GrdFrm = makeNamed<QFrame>(this, "GrdFrm");
    // The top follows from the criteria panel: 840 + 1300 + a gap of 120 = 2260. The frame ends at
    // 6760, above the result line at 6950.
    place(GrdFrm, kWidth, 120, 2260, kInner, 4500);
    GradientPanel2 = panel(GrdFrm, kInner, "GradientPanel2", QStringLiteral("جدول المصروفات"), 0, 0, kPanelWidth, 4500);
    FG = std::make_unique<FigureGrid>(GradientPanel2, "FG", QStringLiteral("المدفوعات"));
    place(FG->view, kPanelWidth, 60, 480, kPanelWidth - 120, 3300);
    FinanceCaption(GradientPanel2, kPanelWidth, "Label21", QStringLiteral("إجمالي المصروفات :"), 120, 3950, 2000);
    TotalSlbl = AmountBox(GradientPanel2, kPanelWidth, "TotalSlbl", 2160, 3950, 2200);
    // An offset of 11700 - 5850 = 5850 starts the revenues where the expenses panel ends, so the
    // expenses stand on the right and the revenues on the left.
    GradientPanel3 = panel(GrdFrm, kInner, "GradientPanel3", QStringLiteral("جدول الإيرادات"), kInner - kPanelWidth, 0, kPanelWidth, 4500);
    FG1 = std::make_unique<FigureGrid>(GradientPanel3, "FG1", QStringLiteral("المقبوضات"));
    place(FG1->view, kPanelWidth, 60, 480, kPanelWidth - 120, 3300);
    FinanceCaption(GradientPanel3, kPanelWidth, "Label3", QStringLiteral("إجمالي الإيرادات :"), 120, 3950, 2000);
    TotalMlbl = AmountBox(GradientPanel3, kPanelWidth, "TotalMlbl", 2160, 3950, 2200);

    Titlelbl = FinanceCaption(this, kWidth, "Titlelbl", QString(), 120, 6950, 4200);
    // The label is built empty, so its room is reckoned from kRoiTitle, the text a search puts
    // there.
    holdLongestText(Titlelbl, kRoiTitle);
    Resultlbl = AmountBox(this, kWidth, "Resultlbl", 4360, 6950, 2400);

    // The framed picture under the advice button shows a strip below it and answers as the button does.
    ownerButton7 = captionButton(this, "ownerButton7", QString());
    place(ownerButton7, kWidth, kWidth - 2520, 7380, 2400, 700);
    // Made after ownerButton7 in the same place, so it lies on top of it. It is 600 twips high
    // against 700, which leaves the strip of 100; made in the other order, the captioned button
    // would be covered.
    ownerButton8 = captionButton(this, "ownerButton8", QStringLiteral("نصائح هامة لك"));
    place(ownerButton8, kWidth, kWidth - 2520, 7380, 2400, 600);

    // Covers the criteria and both grids: it starts at 840 with the criteria panel and ends at 840
    // + 5920 = 6760 with the grid frame. The buttons above and the result line below stay in reach
    // while it is open.
    GradientPanel4 = panel(this, kWidth, "GradientPanel4", QStringLiteral("نصائح هامة لك"), 120, 840, kInner, 5920);
    FinanceCaption(GradientPanel4, kInner, "Label4", QStringLiteral("نصائح هامة"), 240, 480, 3000);
    auto* picture = makeNamed<QLabel>(GradientPanel4, "Image1");
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-information")).pixmap(48, 48));
    place(picture, kInner, kInner - 1000, 400, 800, 800);
    tipstxt = makeNamed<QPlainTextEdit>(GradientPanel4, "tipstxt");
    tipstxt->setReadOnly(true);
    tipstxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = tipstxt->palette();
    p.setColor(QPalette::Text, Qt::red);
    p.setColor(QPalette::Base, QColor(255, 255, 225));
    tipstxt->setPalette(p);
    place(tipstxt, kInner, 240, 1300, kInner - 480, 4400);
    // defaultTextOption returns a copy, so the changed option has to be set on the document again
    // below.
    QTextOption lines = tipstxt->document()->defaultTextOption();
    lines.setTextDirection(Qt::RightToLeft);
    // In right-to-left text a plain AlignRight is mirrored to the left; AlignAbsolute keeps the
    // lines at the right edge.
    lines.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    tipstxt->document()->setDefaultTextOption(lines);
    GradientPanel4->raise();

    setTabChain({DateFrom, DateTo, ownerButton27, ownerButton26, ownerButton10, ownerButton5, ownerButton8});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});
    // The slot names don't follow the button names: ownerButton27 runs BudgetBuilt and
    // ownerButton26 runs ownerButton2_Click.
    connect(ownerButton27, &OwnerButton::Click, this, &ReOnInvFrm::BudgetBuilt);
    connect(ownerButton26, &OwnerButton::Click, this, &ReOnInvFrm::ownerButton2_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &ReOnInvFrm::ownerButton10_Click);
    connect(ownerButton5, &OwnerButton::Click, this, &ReOnInvFrm::ownerButton5_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &ReOnInvFrm::ownerButton8_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &ReOnInvFrm::ownerButton8_Click);
}

// Both dates start on the platform's today, so a search without touching them covers that single
// day. The advice panel is hidden here, because the constructor leaves it raised above the grids.
void ReOnInvFrm::Form_Load() {
    guarded(
        [&] {
            GrdFrm->show();
            const QDate today = Platform::instance().today();
            DateFrom->setDate(today);
            DateTo->setDate(today);
            FGOrder();
            FG1Order();
            Resultlbl->clear();
            Titlelbl->clear();
            tipstxt->clear();
            GradientPanel4->hide();
        },
        kRoiMessageTitle);
}

void ReOnInvFrm::FGOrder() { FG->order(); }
void ReOnInvFrm::FG1Order() { FG1->order(); }

// Clears the old result first and computes afterwards, so a computation that throws leaves the
// result line and the advice empty instead of showing those of the previous period.
void ReOnInvFrm::BudgetBuilt() {
    guarded(
        [&] {
            FG1Order();
            FGOrder();
            Resultlbl->clear();
            Titlelbl->clear();
            // Each run stands alone: the advice of an earlier period is not kept below it.
            tipstxt->clear();
            // The whole statement is computed before either grid is filled; a failing sum can't
            // leave one grid filled and the other empty.
            const RoiStatement s = ComputeReturnOnInvestment(DateFrom->date(), DateTo->date());
            FG1->show(s.revenues);
            FG->show(s.expenses);
            TotalMlbl->setText(s.revenuesTotal);
            TotalSlbl->setText(s.expensesTotal);
            Titlelbl->setText(kRoiTitle);
            // The result is an empty text when the expenses are zero; the title then stands beside
            // an empty box.
            Resultlbl->setText(s.result);
            // RoiAdviceText joins its lines with \r\n; the edit gets them with plain \n.
            tipstxt->setPlainText(RoiAdviceText(s.advice).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        },
        kRoiMessageTitle);
}

void ReOnInvFrm::ownerButton2_Click() {
    BudgetPrintSource source = BudgetPrintSourceOf(*this);
    // The flag has to be set before PrintBudget, which takes the source as it stands at the call.
    source.returnOnInvestment = true;
    PrintBudget(source);
}

// Writes the page of the two lists and tells whether it is on disk. Without a shown result it
// returns false and writes nothing.
bool ReOnInvFrm::writePage() {
    // Testing FG alone is enough, because BudgetBuilt fills FG1 before it.
    if (!FG->shown()) return false;
    bool written = false;
    Platform::instance().setBusy(true);
    guarded(
        [&] {
            RoiPageSource page;
            page.from = DateFrom->date();
            page.to = DateTo->date();
            page.expensesHeader = {QStringLiteral("المدفوعات"), QStringLiteral("القيمة")};
            page.revenuesHeader = {QStringLiteral("المقبوضات"), QStringLiteral("القيمة")};
            page.expenses = FG->figures();
            page.revenues = FG1->figures();
            page.title = Titlelbl->text();
            page.result = Resultlbl->text();
            WriteRoiPage(RoiPagePath(Platform::instance().today()), page);
            // Reached only when WriteRoiPage has not thrown, so a failed write returns false and
            // ownerButton5_Click opens no mail.
            written = true;
        },
        kRoiMessageTitle);
    // Runs after guarded and not inside it, so that the busy state also ends when the write fails;
    // this relies on guarded holding back what the lambda throws.
    Platform::instance().setBusy(false);
    return written;
}

void ReOnInvFrm::ownerButton6_Click() { writePage(); }

// Opens a mail about the period, but only once the page has been written. The mail's address
// carries a subject and the two dates, not the page or its path.
void ReOnInvFrm::ownerButton5_Click() {
    if (!FG->shown() || !FG1->shown()) return;
    if (!writePage()) return;
    Platform::instance().openUrl(RoiMailUrl(DateFrom->date(), DateTo->date()));
}

// Opens the advice panel or closes it again. When neither grid shows a result there is no advice
// to read, and the user is told to choose the dates and search first.
void ReOnInvFrm::ownerButton8_Click() {
    if (!FG1->shown() && !FG->shown()) {
        Platform::instance().message(
            QStringLiteral("من فضلك قم بتحديد التاريخ واضغط بحث أولاً لحساب العائد على الإستثمار"), kRoiMessageTitle,
            MsgIcon::Critical);
        return;
    }
    // isHidden reports the panel's own hidden flag, so passing it to setVisible turns the state
    // round on each click.
    GradientPanel4->setVisible(GradientPanel4->isHidden());
    GradientPanel4->raise();
}

void ReOnInvFrm::ownerButton10_Click() { forms().unload(this); }

}  // namespace tirvex
