/*
 * Shows and prints the VAT due for a period, worked out from the tax on sales, purchases and the
 * returns of both. The labels hold the figures between steps: the show button writes four sums
 * into them and derives the due amount from those texts, and the print button sends the same texts
 * on. What is printed is therefore what was last shown, with no new read of the sums.
 */
#include "analysis/Taxfrm.h"

#include <QDateEdit>
#include <QLabel>

#include "analysis/FinanceParts.h"
#include "analysis/FinancePrint.h"
#include "analysis/ReportWindow.h"
#include "analysis/VatDeclaration.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "core/Amount.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "documents/DocumentList.h"

namespace tirvex {

namespace {

constexpr int kWidth = 9000;
constexpr int kHeight = 4700;

}  // namespace

Taxfrm::Taxfrm() {
    setObjectName(QStringLiteral("Taxfrm"));
    ShapeReportWindow(this, QStringLiteral("الإقرار الضريبي"), kWidth, kHeight);

    FinanceCaption(this, kWidth, "Label18", QStringLiteral("من تاريخ"), 120, 240, 900);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kWidth, 1080, 240, 1600, 330);
    FinanceCaption(this, kWidth, "Label5_1", QStringLiteral("إلى تاريخ"), 2880, 240, 900);
    DTTo = MakeListDatePicker(this, "DTTo");
    place(DTTo, kWidth, 3840, 240, 1600, 330);

    // Each row carries the address of a label member, so the loop below creates the label and
    // stores it in the window in one step. Reordering the rows moves them on the form.
    const struct {
        const char* captionName;
        const char* text;
        QLabel** value;
        const char* valueName;
    } figures[] = {
        {"Label1_8", "  قيمة القيمة المضافة من إجمالي المبيعات", &TotalSlbl, "TotalSlbl"},
        {"Label1_1", "  قيمة القيمة المضافة من إجمالي مرتجع المبيعات", &TotalRSlbl, "TotalRSlbl"},
        {"Label1_2", "  قيمة القيمة المضافة من إجمالي المشتريات", &TotalPlbl, "TotalPlbl"},
        {"Label1_0", "  قيمة القيمة المضافة من إجمالي مرتجع المشتريات", &TotalRPlbl, "TotalRPlbl"},
        {"Label1_5", "  قيمة إقرار ضريبة القيمة المضافة", &Totallbl, "Totallbl"},
    };
    int top = 840;
    for (const auto& f : figures) {
        FinanceCaption(this, kWidth, f.captionName, QString::fromUtf8(f.text), 120, top, 4800);
        *f.value = AmountLabel(this, kWidth, f.valueName, QString(), 5040, top, 2400);
        // The wider step after TotalRPlbl sets the due amount apart from the four sums: the rows
        // stand at 840, 1290, 1740, 2190 and 2810.
        top += f.value == &TotalRPlbl ? 620 : 450;
    }
    // Must follow the loop, which is where Totallbl gets its label. The font is changed in a copy
    // and set back, since a widget's own font can't be edited in place.
    QFont bold = Totallbl->font();
    bold.setBold(true);
    Totallbl->setFont(bold);

    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("عرض"));
    place(ownerButton1, kWidth, 120, 3800, 1300, 600);
    ownerButton3 = captionButton(this, "ownerButton3", QStringLiteral("طباعة"));
    place(ownerButton3, kWidth, 1520, 3800, 1300, 600);
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    place(ownerButton2, kWidth, 2920, 3800, 1300, 600);

    setTabChain({DTFrom, DTTo, ownerButton1, ownerButton3, ownerButton2});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});
    connect(ownerButton1, &OwnerButton::Click, this, &Taxfrm::ownerButton1_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &Taxfrm::ownerButton3_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &Taxfrm::ownerButton2_Click);
}

void Taxfrm::Form_Load() {
    const QDate today = Platform::instance().today();
    DTFrom->setDate(today);
    DTTo->setDate(today);
    // Starts the labels with a formatted zero, so printing before the first search has figures to
    // send.
    for (QLabel* l : {TotalSlbl, TotalRSlbl, TotalPlbl, TotalRPlbl, Totallbl}) l->setText(FormatAmount(0.0));
}

void Taxfrm::ownerButton1_Click() {
    // The dates are taken once, so the four sums cover the same period.
    const QDate from = DTFrom->date();
    const QDate to = DTTo->date();
    guarded([&] {
        try {
            // In the declaration's order; what was shown before a failure stays.
            TotalPlbl->setText(VatSum(VatSource::Purchases, from, to).toString());
            TotalRPlbl->setText(VatSum(VatSource::PurchaseReturns, from, to).toString());
            TotalSlbl->setText(VatSum(VatSource::Sales, from, to).toString());
            TotalRSlbl->setText(VatSum(VatSource::SalesReturns, from, to).toString());
        } catch (const VatTextError& e) {
            // A VatTextError is reported here and ends the handler before the due amount is worked
            // out; other exceptions pass on to guarded.
            showError(e.message());
            return;
        }
        // Reads the figures back from the labels, so the due amount follows from the numbers the
        // user sees.
        auto shown = [](QLabel* l) { return Currency::fromDouble(ParseAmount(l->text())); };
        // Net tax on sales less net tax on purchases. With sales 150, sales returns 10, purchases
        // 60 and purchase returns 5 this is 140 - 55 = 85; with sales of 40 it is 30 - 55 = -25,
        // and the minus sign is kept.
        const Currency due = (shown(TotalSlbl) - shown(TotalRSlbl)) - (shown(TotalPlbl) - shown(TotalRPlbl));
        Totallbl->setText(due.toString());
    });
}

void Taxfrm::ownerButton3_Click() {
    // The first text of each pair is the name the print knows the figure by, and two differ from
    // the labels here: purchases go out as TotalBoxlbl and sales as TotalBankslbl. Renaming them
    // to match the window would break that pairing.
    PrintVatDeclaration({{QStringLiteral("TotalBoxlbl"), TotalPlbl->text()},
                         {QStringLiteral("TotalRPlbl"), TotalRPlbl->text()},
                         {QStringLiteral("TotalBankslbl"), TotalSlbl->text()},
                         {QStringLiteral("TotalRSlbl"), TotalRSlbl->text()},
                         {QStringLiteral("Totallbl"), Totallbl->text()}},
                        DTFrom->date(), DTTo->date());
}

void Taxfrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
