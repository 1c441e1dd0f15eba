/*
 * Shows the shop's cash position and stock value, and prints them. The constructor creates the
 * value labels with "..." in them, and Form_Load replaces that with the figures of one
 * ReadCapitalFigures call. The labels then serve as the data store: the total is worked out from
 * their texts, and printing collects those same texts, so screen, total and paper agree. There is
 * no refresh button; the figures are read as the window loads.
 */
#include "analysis/CapitalFrm.h"

#include <QFrame>
#include <QLabel>

#include "analysis/CapitalStatement.h"
#include "analysis/FinanceParts.h"
#include "analysis/FinancePrint.h"
#include "analysis/ReportWindow.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "core/Guarded.h"
#include "core/Platform.h"

namespace tirvex {

namespace {

constexpr int kWidth = 8400;
constexpr int kHeight = 6600;
constexpr int kFrameWidth = 8160;

}  // namespace

CapitalFrm::CapitalFrm() {
    setObjectName(QStringLiteral("CapitalFrm"));
    ShapeReportWindow(this, QStringLiteral("رأس المال"), kWidth, kHeight);

    Frame5 = makeNamed<QFrame>(this, "Frame5");
    Frame5->setFrameShape(QFrame::Box);
    place(Frame5, kWidth, 120, 120, kFrameWidth, 3900);
    FinanceCaption(Frame5, kFrameWidth, "Label2", QStringLiteral("النقدية"), 120, 60, 2000);
    // Each row holds the address of a label member, which the loop below fills with the label it
    // creates. The row order is the order on screen, and the signs in the captions tell how each
    // figure enters the total.
    const struct {
        const char* captionName;
        const char* text;
        QLabel** value;
        const char* valueName;
    } cash[] = {
        {"Label1_0", "  إجمالي النقدية بالخزينة", &TotalBoxlbl, "TotalBoxlbl"},
        {"Label1_1", "  إجمالي النقدية بالبنوك", &TotalBankslbl, "TotalBankslbl"},
        {"Label1_2", "  +  إجمالي النقدية المستحقة من العملاء", &TotalCustBalancelbl, "TotalCustBalancelbl"},
        {"Label1_3", "  -  إجمالي النقدية المستحقة للموردين", &TotalMWBalancelbl, "TotalMWBalancelbl"},
        {"Label1_4", "  +  إجمالي الشيكات المستحقة للشركة", &TotalIncomelbl, "TotalIncomelbl"},
        {"Label1_5", "  -  إجمالي الشيكات المستحقة على الشركة", &TotalOutcomelbl, "TotalOutcomelbl"},
        {"Label1_6", "  الإجمـــالي", &Totallbl, "Totallbl"},
    };
    int top = 480;
    for (const auto& c : cash) {
        // Sets the total apart from the six rows above it. Those stand at 480 to 2730 in steps of
        // 450, so the total would come at 3180 and moves to 3300.
        if (c.value == &Totallbl) top += 120;
        FinanceCaption(Frame5, kFrameWidth, c.captionName, QString::fromUtf8(c.text), 120, top, 4800);
        *c.value = AmountLabel(Frame5, kFrameWidth, c.valueName, QStringLiteral("..."), 5040, top, 2900);
        top += 450;
    }
    // Must follow the loop, since Totallbl points to no label before its row has been handled.
    QFont bold = Totallbl->font();
    bold.setBold(true);
    Totallbl->setFont(bold);

    Frame1 = makeNamed<QFrame>(this, "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    place(Frame1, kWidth, 120, 4140, kFrameWidth, 1500);
    FinanceCaption(Frame1, kFrameWidth, "Label3", QStringLiteral("المخزون الحالي"), 120, 60, 2000);
    // The stock captions carry no plus or minus sign because the stock takes no part in the total;
    // it has its own frame for the same reason.
    FinanceCaption(Frame1, kFrameWidth, "Label1_7", QStringLiteral("  إجمالي المخزون الحالي بسعر الشراء"), 120, 480, 4800);
    TotalStoreBlbl = AmountLabel(Frame1, kFrameWidth, "TotalStoreBlbl", QStringLiteral("..."), 5040, 480, 2900);
    FinanceCaption(Frame1, kFrameWidth, "Label1_8", QStringLiteral("  إجمالي المخزون الحالي بسعر البيع"), 120, 930, 4800);
    TotalStoreSlbl = AmountLabel(Frame1, kFrameWidth, "TotalStoreSlbl", QStringLiteral("..."), 5040, 930, 2900);

    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("طباعة"));
    place(ownerButton1, kWidth, 120, 5850, 1300, 600);
    ownerButton3 = captionButton(this, "ownerButton3", QStringLiteral("خروج"));
    place(ownerButton3, kWidth, 1520, 5850, 1300, 600);
    setTabOrder(ownerButton1, ownerButton3);
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});
    connect(ownerButton1, &OwnerButton::Click, this, &CapitalFrm::ownerButton1_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &CapitalFrm::ownerButton3_Click);
}

void CapitalFrm::Form_Load() {
    const QDate today = Platform::instance().today();
    setWindowTitle(QString(34, u' ') + QStringLiteral("رأس المالي في ") + u' ' + today.toString(QStringLiteral("yyyy/MM/dd")) +
                   QStringLiteral(" م "));
    // A failing read shows its description; the window opens with what was read.
    guarded([&] {
        // Every figure is read before the first label is written, so if the read throws, all the
        // labels keep their "...".
        const CapitalFigures f = ReadCapitalFigures();
        TotalStoreBlbl->setText(f.stockAtBuying.toString());
        TotalStoreSlbl->setText(f.stockAtSelling.toString());
        TotalBoxlbl->setText(f.drawer.toString());
        TotalIncomelbl->setText(f.incoming.toString());
        TotalOutcomelbl->setText(f.outgoing.toString());
        TotalBankslbl->setText(f.banks.toString());
        TotalCustBalancelbl->setText(f.customers.toString());
        TotalMWBalancelbl->setText(f.suppliers.toString());
        // Has to come after the six setText calls above, because it parses what the labels show.
        // Adding the shown texts rather than the fields of f makes the total match what a reader
        // gets by adding up the rows.
        Totallbl->setText(CapitalTotal(TotalBoxlbl->text(), TotalBankslbl->text(), TotalCustBalancelbl->text(),
                                       TotalMWBalancelbl->text(), TotalIncomelbl->text(), TotalOutcomelbl->text())
                              .toString());
    });
}

void CapitalFrm::ownerButton1_Click() {
    PrintedFigures figures;
    // Each text travels with its label's object name, which identifies the figure in the printout.
    // Renaming a label therefore changes what PrintCapital receives. Nothing is read from the
    // database again here.
    for (QLabel* l : {TotalBoxlbl, TotalBankslbl, TotalCustBalancelbl, TotalMWBalancelbl, TotalIncomelbl, TotalOutcomelbl,
                      Totallbl, TotalStoreBlbl, TotalStoreSlbl})
        figures.emplace_back(l->objectName(), l->text());
    PrintCapital(figures, Platform::instance().today());
}

void CapitalFrm::ownerButton3_Click() { forms().unload(this); }

}  // namespace tirvex
