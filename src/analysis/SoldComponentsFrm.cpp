/*
 * Lists the sold lines of a period, with an optional employee and group, above a sum of quantities
 * and a sum of totals. The constructor builds the controls and Form_Load gives them their starting
 * values. A search reads the lines, clears the old list through FGOrder, moves the new lines into
 * lines_ and gives the grid a callback that forms its cells from them. Sorting and printing then
 * work on the model the search filled.
 */
#include "analysis/SoldComponentsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>

#include "analysis/FinanceParts.h"
#include "analysis/ReportGrid.h"
#include "analysis/SalesReportPrint.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "lists/SalesListStore.h"
#include "reports/FieldFormat.h"

namespace tirvex {

namespace {

constexpr int kWidth = 11745;
constexpr int kHeight = 6975;
// One width per column, in the order of Col. FGOrder loops over this list, so a new column needs
// an entry here.
const QList<int> kWidths = {3000, 1500, 1500, 1500, 1500, 1500};

// A line total as the grid shows it, brought to the two decimals it shows.
Currency shownAmount(Currency amount) {
    // Integer division cuts toward zero, so half of 0.01 is added with the amount's own sign and
    // halves move away from zero: 12350 units become 12400, and -12350 become -12400. The footer
    // thus adds up what the rows show: three lines of 1.2345 give 3.69, where the unrounded sum
    // would show 3.70.
    const std::int64_t u = amount.units();
    return Currency::fromUnits((u >= 0 ? (u + 50) / 100 : (u - 50) / 100) * 100);
}

}  // namespace

SoldComponentsFrm::SoldComponentsFrm()
    : model_(new ReportGridModel({QStringLiteral("الصنف"), QStringLiteral("الكمية"), QStringLiteral("السعر"),
                                  QStringLiteral("الباركود"), QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ")},
                                 this)) {
    setObjectName(QStringLiteral("SoldComponentsFrm"));
    ShapeReportWindow(this, QStringLiteral("قائمة بالمنتجات المباعة"), kWidth, kHeight);
    // The widget pointers are set in build(), so the tab chain, the focus colour and the
    // connections have to come after it.
    build();
    setTabChain({DTFrom, DTTo, CustNametxt1, Grouptxt, Sortbytxt, BillChk, buttons.search, buttons.print, buttons.close, FG});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});
    colourOnFocus(CustNametxt1);

    connect(buttons.search, &OwnerButton::Click, this, &SoldComponentsFrm::ownerButton1_Click);
    connect(buttons.print, &OwnerButton::Click, this, &SoldComponentsFrm::ownerButton7_Click);
    connect(buttons.close, &OwnerButton::Click, this, &SoldComponentsFrm::ownerButton2_Click);
    // clicked and activated answer to the user alone: the setChecked and setCurrentIndex calls in
    // Form_Load start neither handler.
    connect(BillChk, &QCheckBox::clicked, this, &SoldComponentsFrm::BillChk_Click);
    connect(Sortbytxt, &QComboBox::activated, this, &SoldComponentsFrm::Sortbytxt_Click);
}

void SoldComponentsFrm::build() {
    FinanceCaption(this, kWidth, "Label18", QStringLiteral("من تاريخ"), 120, 240, 900);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kWidth, 1080, 240, 1620, 330);
    FinanceCaption(this, kWidth, "Label5", QStringLiteral("إلى تاريخ"), 2820, 240, 900);
    DTTo = MakeListDatePicker(this, "DTTo");
    place(DTTo, kWidth, 3780, 240, 1620, 330);
    FinanceCaption(this, kWidth, "emplbl", QStringLiteral("الموظف"), 120, 720, 900);
    CustNametxt1 = MakeChoiceCombo(this, "CustNametxt1");
    place(CustNametxt1, kWidth, 1080, 720, 2400, 330);
    FinanceCaption(this, kWidth, "Label2", QStringLiteral("المجموعة"), 3600, 720, 900);
    Grouptxt = makeNamed<QComboBox>(this, "Grouptxt");
    place(Grouptxt, kWidth, 4560, 720, 2400, 330);
    // Up to its list: the caption reads whole in the desk's font.
    FinanceCaption(this, kWidth, "Label14", QStringLiteral("الترتيب حسب"), 120, 1200, 960);
    // The order of these texts is tied to kColumns in Sortbytxt_Click, where they answer to the
    // entries from 1 on.
    Sortbytxt = MakeSortBox(this, {QStringLiteral("المنتج"), QStringLiteral("السعر"), QStringLiteral("تاريخ البيع"),
                                   QStringLiteral("العدد")});
    place(Sortbytxt, kWidth, 1080, 1200, 2400, 330);
    BillChk = makeNamed<QCheckBox>(this, "BillChk");
    BillChk->setText(QStringLiteral("عرض أرقام الفواتير"));
    place(BillChk, kWidth, 3600, 1200, 2400, 330);

    buttons = MakeReportButtons(this, kWidth, 8400, 360);

    FG = makeNamed<QTableView>(this, "FG");
    ShapeReportGrid(FG, model_, kWidths);
    place(FG, kWidth, 120, 1680, kWidth - 240, 4500);

    FinanceCaption(this, kWidth, "Label3", QStringLiteral("اجمالي عدد الأصناف"), 120, 6360, 1700);
    TProlbl = FinanceCaption(this, kWidth, "TProlbl", QStringLiteral("0"), 1860, 6360, 1500);
    FinanceCaption(this, kWidth, "Label11", QStringLiteral("الاجمـالي"), 3600, 6360, 1200);
    Totallbl = FinanceCaption(this, kWidth, "Totallbl", QStringLiteral("0.00"), 4860, 6360, 2000);
    holdLongestText(Totallbl, kLargestAmountText);
    // The columns handed to the export are named one by one, and BarCode is not among them.
    WireReportExport(this, {Product, Quantity, Total, InvNo, Date});
}

void SoldComponentsFrm::Form_Load() {
    guarded([&] {
        const QDate today = Platform::instance().today();
        DTFrom->setDate(today);
        DTTo->setDate(today);
        BillChk->setChecked(false);
        Sortbytxt->setCurrentIndex(0);
        FGOrder();
        // The two reads come last: if one throws, the dates, the sort entry and the empty grid are
        // already in place.
        FillChoiceCombo(Grouptxt, ReportGroups(db()));
        FillChoiceCombo(CustNametxt1, SalesListStore(db()).staffNames());
    });
}

void SoldComponentsFrm::FGOrder() {
    // The grid is reset before lines_ is emptied, because the cell callback of a search indexes
    // lines_ by row.
    ResetReportGrid(FG, model_);
    lines_.clear();
    for (int c = 0; c < kWidths.size(); ++c) SetListColumnWidth(FG, c, kWidths[c]);
    Totallbl->setText(QStringLiteral("0.00"));
    TProlbl->setText(QStringLiteral("0"));
}

void SoldComponentsFrm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        SoldItemsFilter filter{DTFrom->date(), DTTo->date(), std::nullopt, std::nullopt};
        const int employee = ChoiceListIndex(CustNametxt1);
        // Below 0 the employee text matches no entry, so the search stops and the earlier list
        // stays on screen. 0 means no employee filter, and from 1 on the entry's id is used.
        if (employee < 0) {
            showError(QStringLiteral("الموظف غير موجود في القائمة، من فضلك اختر الموظف من القائمة"));
            CustNametxt1->setFocus();
            return;
        }
        if (employee > 0) filter.employeeId = ChoiceId(CustNametxt1, employee);
        // Both -1, nothing selected, and 0 leave the group filter unset.
        if (const int group = Grouptxt->currentIndex(); group > 0) filter.groupId = ChoiceId(Grouptxt, group);

        // Read before FGOrder clears the window, so a read that throws leaves the earlier list and
        // its sums standing.
        SoldLines found = ReadSoldLines(db(), filter);
        FGOrder();
        // Without an invoice the grid stays cleared and the footers keep the zeros from FGOrder.
        if (!found.anyInvoice) return;
        // Moved into the member because the cell callback reads the lines through this, while
        // found ends with the handler.
        lines_ = std::move(found.lines);
        Currency total;
        double quantity = 0;
        // A line with a NULL total or quantity adds nothing to that sum, and its cell below stays
        // empty.
        for (const SoldLine& line : lines_) {
            if (line.total) total += shownAmount(*line.total);
            if (line.amount) quantity += *line.amount;
        }
        FillReportGrid(FG, model_, lines_.size(), [this](size_t row, int column) -> QString {
            const SoldLine& line = lines_[row];
            switch (column) {
            case Product: return line.product;
            case Quantity: return line.amount ? reports::plainNumberText(*line.amount) : QString();
            case Total: return line.total ? line.total->toString() : QString();
            case BarCode: return line.barcode;
            case InvNo: return line.invNo;
            case Date: return ListDate(line.saleDate);
            default: return QString();
            }
        });
        Totallbl->setText(total.toString());
        TProlbl->setText(reports::plainNumberText(quantity));
    });
}

void SoldComponentsFrm::BillChk_Click() {
    // Width 0 takes the two columns out of sight but leaves their values in the model, so sorting
    // by InvNo and printing still have them.
    const int width = BillChk->isChecked() ? 1500 : 0;
    SetListColumnWidth(FG, InvNo, width);
    SetListColumnWidth(FG, Date, width);
}

void SoldComponentsFrm::Sortbytxt_Click() {
    // The date entry sorts by the invoice number, as the list has always done.
    static constexpr int kColumns[] = {-1, Product, Total, InvNo, Quantity};
    const int entry = Sortbytxt->currentIndex();
    // Entry 0 asks for no sorting and -1 is an empty box; the upper test keeps the index inside
    // kColumns. Entry 2, the price, sorts by the line total.
    if (entry <= 0 || entry >= int(std::size(kColumns))) return;
    const BusyCursor busy;
    model_->sortByColumn(kColumns[entry]);
}

void SoldComponentsFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    // The footers are handed over as shown, so the paper repeats the sums on screen instead of
    // adding the rows again.
    PrintSoldItems(*model_, DTFrom->date(), DTTo->date(), Totallbl->text(), TProlbl->text());
}

void SoldComponentsFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
