/*
 * Estimates future profit from an amount, a yearly rate and a number of years. Form_Load zeroes
 * the boxes and then has Get_Inv_Rate propose a rate, which the user may overwrite. ownerButton27
 * parses and checks the three inputs in order, turns the years into a whole number and writes the
 * result of FutureValue to FVtxt. A typing filter on the input boxes keeps out other characters
 * before parsing.
 */
#include "analysis/FVfrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "analysis/FinanceParts.h"
#include "analysis/FutureValue.h"
#include "analysis/ReOnInvFrm.h"
#include "analysis/ReportWindow.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "core/Amount.h"
#include "core/Guarded.h"
#include "core/Platform.h"

namespace tirvex {

namespace {

constexpr int kWidth = 7800;
constexpr int kHeight = 5400;

// Typed or pasted, only digits and the point stay; Arabic-Indic digits become digits. What the
// window writes itself (amounts with separators) is not filtered.
void keepDigits(QLineEdit* box) {
    // textEdited fires for the user's edits but not for setText, so the correction below does not
    // call this handler again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString kept = KeepTypedDigits(text);
        if (kept == text) return;
        // setText moves the cursor to the end, so its place is worked out first by filtering only
        // the text before it. With "12a3" and the cursor after the "a", "12a" filters to "12" and
        // the cursor goes to 2.
        const int cursor = int(KeepTypedDigits(text.left(box->cursorPosition())).size());
        box->setText(kept);
        box->setCursorPosition(cursor);
    });
}

}  // namespace

FVfrm::FVfrm() {
    setObjectName(QStringLiteral("FVfrm"));
    ShapeReportWindow(this, QStringLiteral("تقدير أرباح الشركة المستقبلية"), kWidth, kHeight);

    QLabel* heading = FinanceCaption(this, kWidth, "Label1", QStringLiteral("تقدير أرباح الشركة المستقبلية"), 120, 120, 7560);
    QFont big = heading->font();
    big.setPointSize(14);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);

    // Shared by the three input boxes. FVtxt is made without it, as it holds a result and needs
    // neither focus colour nor typing filter.
    auto box = [&](const char* name, int top) {
        QLineEdit* b = AmountBox(this, kWidth, name, 2700, top, 2000, false);
        colourOnFocus(b);
        keepDigits(b);
        return b;
    };
    FinanceCaption(this, kWidth, "Label2", QStringLiteral("مبلغ الاستثمار"), 120, 780, 2500);
    inv_amount_txt = box("inv_amount_txt", 780);
    FinanceCaption(this, kWidth, "Label3", QStringLiteral("العائد الحالي للإستثمار"), 120, 1230, 2500);
    interest_rate_txt = box("interest_rate_txt", 1230);
    FinanceCaption(this, kWidth, "Label6", QStringLiteral("%"), 4760, 1230, 400);
    FinanceCaption(this, kWidth, "Label4", QStringLiteral("مدة الإستثمار  المستقبلية"), 120, 1680, 2500);
    number_of_year_txt = box("number_of_year_txt", 1680);
    FinanceCaption(this, kWidth, "Label7", QStringLiteral("عام"), 4760, 1680, 400);
    FinanceCaption(this, kWidth, "Label5", QStringLiteral("الأرباح المستقبلية"), 120, 2130, 2500);
    FVtxt = AmountBox(this, kWidth, "FVtxt", 2700, 2130, 2000);

    Text1 = makeNamed<QPlainTextEdit>(this, "Text1");
    Text1->setReadOnly(true);
    // The formula is Latin text and would be laid out wrongly if it took a right-to-left direction
    // from the window.
    Text1->setLayoutDirection(Qt::LeftToRight);
    // This is simple interest: the years multiply the rate instead of being an exponent, so the
    // profit grows by the same sum each year.
    Text1->setPlainText(QStringLiteral("\nFV=I×(1+(R×T))\nwhere:\nI=Investment amount\nR=Interest rate\nT=Number of years\n"));
    place(Text1, kWidth, 120, 2700, 4580, 1700);

    ownerButton27 = captionButton(this, "ownerButton27", QStringLiteral("تنفيذ"));
    place(ownerButton27, kWidth, 120, 4600, 1300, 600);
    ownerButton10 = captionButton(this, "ownerButton10", QStringLiteral("خروج"));
    place(ownerButton10, kWidth, 1520, 4600, 1300, 600);

    setTabChain({inv_amount_txt, interest_rate_txt, number_of_year_txt, ownerButton27, ownerButton10});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});
    connect(ownerButton27, &OwnerButton::Click, this, &FVfrm::ownerButton27_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &FVfrm::ownerButton10_Click);
}

void FVfrm::Form_Load() {
    inv_amount_txt->setText(FormatAmount(0.0));
    FVtxt->setText(FormatAmount(0.0));
    interest_rate_txt->setText(FormatAmount(0.0));
    number_of_year_txt->setText(QStringLiteral("0"));
    // Comes after the zeroes, because it overwrites the rate. If the proposal fails, the rate box
    // keeps its zero and can still be filled by hand.
    Get_Inv_Rate();
}

void FVfrm::Get_Inv_Rate() {
    guarded([&] { interest_rate_txt->setText(RateText(ProposedReturnRate(Platform::instance().today()))); },
            kRoiMessageTitle);
}

void FVfrm::ownerButton27_Click() {
    // The order of the rows matters twice: the first failing box is the one reported, and the
    // index of a row is the index of its number in values.
    const struct {
        QLineEdit* box;
        const char* message;
    } checks[] = {
        {inv_amount_txt, "من فضلك أدخل مبلغ الإستثمار"},
        {interest_rate_txt, "من فضلك أدخل العائد الحالي للإستثمار"},
        {number_of_year_txt, "من فضلك أدحل مدة الإستثمار المستقبلية بالأعوام"},
    };
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        values[i] = ParseAmount(checks[i].box->text());
        // Written as a negation so that NaN is refused along with zero and negatives. The zeroes
        // set by Form_Load therefore count as not filled in.
        if (!(values[i] > 0)) {
            showError(QString::fromUtf8(checks[i].message), kRoiMessageTitle);
            checks[i].box->setFocus();
            return;
        }
    }
    // An empty result means that the years exceed the limit of 32767 named in the message; the
    // check above has already ruled out zero and less.
    const std::optional<int> years = WholeYears(values[2]);
    if (!years) {
        showError(QStringLiteral("عدد السنوات أكبر من المسموح به (32767 عاماً)، من فضلك أدخل مدة أقصر"), kRoiMessageTitle);
        return;
    }
    FVtxt->setText(FormatAmount(FutureValue(values[0], values[1], *years)));
}

void FVfrm::ownerButton10_Click() { forms().unload(this); }

}  // namespace tirvex
