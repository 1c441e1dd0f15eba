/*
 * Shows the purchases, sales and returns of one item since a day. A search first rebuilds the
 * scratch table ProMove and then reads it back into rows_, from which the grid's cells are taken.
 * The print and the chart are handed no rows, because they work from ProMove; they depend on a
 * search having filled it, and both are refused while the grid is disabled.
 */
#include "analysis/ProMoveFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "analysis/FinanceParts.h"
#include "analysis/ItemCharts.h"
#include "analysis/ReportGrid.h"
#include "analysis/SalesReportPrint.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "reports/FieldFormat.h"

namespace tirvex {

namespace {

constexpr int kWidth = 11865;
constexpr int kHeight = 7020;

}  // namespace

// The headings stand in the order of the enum Col, as do the column widths in build(); a new
// column has to be added in all three and in the cell switch.
ProMoveFrm::ProMoveFrm()
    : model_(new ReportGridModel({QStringLiteral("الحركة (مشتريات / مبيعات)"), QStringLiteral("رقم الفاتورة"),
                                  QStringLiteral("التاريخ"), QStringLiteral("الكمية"), QStringLiteral("السعر"),
                                  QStringLiteral("المورد / العميل")},
                                 this)) {
    setObjectName(QStringLiteral("ProMoveFrm"));
    ShapeReportWindow(this, QStringLiteral("دورة الأصناف"), kWidth, kHeight);
    build();
    setTabChain({Producttxt, DTFrom, Sortbytxt, buttons.search, buttons.print, chart, buttons.close, FG});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(buttons.search, &OwnerButton::Click, this, &ProMoveFrm::ownerButton1_Click);
    connect(buttons.print, &OwnerButton::Click, this, &ProMoveFrm::ownerButton7_Click);
    connect(buttons.close, &OwnerButton::Click, this, &ProMoveFrm::ownerButton2_Click);
    connect(chart, &OwnerButton::Click, this, &ProMoveFrm::ownerButton5_Click);
    connect(Sortbytxt, &QComboBox::activated, this, &ProMoveFrm::Sortbytxt_Click);
}

void ProMoveFrm::build() {
    const ItemCriteria criteria = MakeItemCriteria(this, kWidth);
    Producttxt = criteria.product;
    DTFrom = criteria.from;
    Sortbytxt = criteria.sort;

    buttons = MakeReportButtons(this, kWidth, 7800, 360);
    chart = captionButton(this, "ownerButton5", QString());
    // Placed on the same line as the report buttons, 2640 beyond their start.
    place(chart, kWidth, 7800 + 2640, 360, 600, 600);
    ShowButtonPicture(chart, ButtonPicture::List, QStringLiteral("Chart"));

    auto* frame = makeNamed<QFrame>(this, "Frame2");
    frame->setFrameShape(QFrame::Box);
    // The frame is made before the grid, its sibling, so that it lies beneath it.
    place(frame, kWidth, 60, 1620, kWidth - 120, 5235);
    FG = makeNamed<QTableView>(this, "FG");
    ShapeReportGrid(FG, model_, {2500, 1100, 1200, 1500, 1500, 2500});
    place(FG, kWidth, 120, 1680, kWidth - 240, 5115);
    // The XML takes the first five columns by position; the party is not exported.
    WireReportExport(this, {0, 1, 2, 3, 4});
}

void ProMoveFrm::Form_Load() {
    guarded([&] {
        LoadItemCriteria({Producttxt, DTFrom, Sortbytxt});
        FGOrder();
    });
}

void ProMoveFrm::FGOrder() {
    ResetReportGrid(FG, model_);
    rows_.clear();
}

void ProMoveFrm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        const std::optional<qint64> product = ChosenItem(Producttxt);
        // Without a chosen item neither ProMove nor the grid is touched.
        if (!product) return;
        // Has to come before the read: ReadItemMovement takes no item and no day and returns
        // whatever ProMove holds.
        BuildItemMovement(db(), *product, DTFrom->date());
        std::vector<MovementRow> rows = ReadItemMovement(db());
        FGOrder();
        // When the item has no movement, ProMove is already empty and the grid stays as FGOrder
        // left it.
        if (rows.empty()) return;
        // Only after FGOrder, which empties rows_.
        rows_ = std::move(rows);
        FillReportGrid(FG, model_, rows_.size(), [this](size_t row, int column) -> QString {
            const MovementRow& r = rows_[row];
            switch (column) {
            case Move: return r.move;
            case InvNo: return r.invNo;
            case InvDate: return ListDate(r.invDate);
            // Missing numbers give blank cells, so they can be told from a real zero.
            case Quantity: return r.quantity ? reports::plainNumberText(*r.quantity) : QString();
            case Price: return r.price ? reports::plainNumberText(*r.price) : QString();
            case Party: return r.party;
            default: return QString();
            }
        });
    });
}

void ProMoveFrm::Sortbytxt_Click() {
    SortReportBy(model_, Sortbytxt, {-1, Move, Quantity, InvNo});
}

void ProMoveFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    // Only the item's name and the day are passed, so the order chosen in the grid does not reach
    // the print.
    PrintItemMovement(Producttxt->currentText(), DTFrom->date());
}

void ProMoveFrm::ownerButton5_Click() {
    if (!FG->isEnabled()) return;
    // Modal, so no new search can refill ProMove from this window while the chart is open.
    forms().show<frmTest>(ShowMode::Modal);
}

void ProMoveFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
