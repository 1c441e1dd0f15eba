/*
 * Shows the purchase lines of one chosen product since a day, in a grid that can be sorted,
 * printed and exported. A search reads the lines, clears the old result, then keeps the new lines
 * with one shading flag each. The grid takes its texts and shading from these two vectors by row
 * number, so they must change together and keep the same length.
 */
#include "analysis/LastBuyFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "analysis/FinanceParts.h"
#include "analysis/ReportGrid.h"
#include "analysis/SalesReportPrint.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "reports/FieldFormat.h"

namespace tirvex {

namespace {

constexpr int kWidth = 11715;
constexpr int kHeight = 6975;

}  // namespace

LastBuyFrm::LastBuyFrm()
    : model_(new ReportGridModel({QStringLiteral("الصنف"), QStringLiteral("تاريخ الشراء"), QStringLiteral("الكمية"),
                                  QStringLiteral("السعر"), QStringLiteral("المورد")},
                                 this)) {
    setObjectName(QStringLiteral("LastBuyFrm"));
    ShapeReportWindow(this, QStringLiteral("حركة الأصناف في المشتريات"), kWidth, kHeight);
    build();
    // build() has to run first: the widget pointers have no initial value, and the tab chain and
    // the connections use them.
    setTabChain({Producttxt, DTFrom, Sortbytxt, buttons.search, buttons.print, buttons.close, FG});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(buttons.search, &OwnerButton::Click, this, &LastBuyFrm::ownerButton1_Click);
    connect(buttons.print, &OwnerButton::Click, this, &LastBuyFrm::ownerButton7_Click);
    connect(buttons.close, &OwnerButton::Click, this, &LastBuyFrm::ownerButton2_Click);
    connect(Sortbytxt, &QComboBox::activated, this, &LastBuyFrm::Sortbytxt_Click);
}

void LastBuyFrm::build() {
    const ItemCriteria criteria = MakeItemCriteria(this, kWidth);
    Producttxt = criteria.product;
    DTFrom = criteria.from;
    Sortbytxt = criteria.sort;

    buttons = MakeReportButtons(this, kWidth, 8400, 360);

    auto* frame = makeNamed<QFrame>(this, "Frame2");
    frame->setFrameShape(QFrame::Box);
    place(frame, kWidth, 60, 1620, kWidth - 120, 5190);
    FG = makeNamed<QTableView>(this, "FG");
    ShapeReportGrid(FG, model_, {3500, 1500, 1500, 1500, 2500});
    place(FG, kWidth, 120, 1680, kWidth - 240, 5070);
    WireReportExport(this);
}

void LastBuyFrm::Form_Load() {
    guarded([&] {
        LoadItemCriteria({Producttxt, DTFrom, Sortbytxt});
        FGOrder();
    });
}

void LastBuyFrm::FGOrder() {
    ResetReportGrid(FG, model_);
    lines_.clear();
    cream_.clear();
}

void LastBuyFrm::ownerButton1_Click() {
    guarded([&] {
        const std::optional<qint64> product = ChosenItem(Producttxt);
        // With no product chosen the previous result stays on screen.
        if (!product) return;
        const BusyCursor busy;
        PurchaseLines found = ReadPurchaseLines(db(), *product, DTFrom->date());
        // Cleared only after the read, so a read that throws leaves the old rows in place, and
        // before lines_ is filled, because FGOrder empties it.
        FGOrder();
        // With no purchase invoice since the day the grid stays as FGOrder left it; with invoices
        // but none for this product it is filled with zero rows.
        if (!found.anyInvoice) return;
        lines_ = std::move(found.lines);
        // The lines of one invoice alternate from white; the next invoice starts white again.
        cream_.resize(lines_.size());
        // Compares neighbours only, so the lines of one invoice must be adjacent. Invoice ids 7,
        // 7, 7, 8, 8 give false, true, false, false, true. The test of i comes first to keep i - 1
        // in range.
        for (size_t i = 0; i < lines_.size(); ++i)
            cream_[i] = i > 0 && lines_[i].invoiceId == lines_[i - 1].invoiceId && !cream_[i - 1];
        FillReportGrid(
            FG, model_, lines_.size(),
            [this](size_t row, int column) -> QString {
                const PurchaseLine& line = lines_[row];
                switch (column) {
                case Product: return line.product;
                case PurchaseDate: return ListDate(line.purchaseDate);
                // A missing quantity or price leaves the cell blank rather than showing a zero.
                case Quantity: return line.amount ? reports::plainNumberText(*line.amount) : QString();
                case Price: return line.price ? FormatAmount(*line.price) : QString();
                case Supplier: return line.supplier;
                default: return QString();
                }
            },
            [this](size_t row) { return bool(cream_[row]); });
    });
}

void LastBuyFrm::Sortbytxt_Click() {
    SortReportBy(model_, Sortbytxt, {-1, Product, Price, PurchaseDate});
}

void LastBuyFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    PrintItemPurchases(*model_, DTFrom->date());
}

void LastBuyFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
