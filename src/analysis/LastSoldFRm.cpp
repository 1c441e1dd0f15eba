/*
 * Lists products by the day they were last sold, either the best-selling or the stagnant ones,
 * with stock, price and that day. The radio buttons and the day picker are the search's input, and
 * changing the radio choice empties the grid so that it does not show rows of the other kind. A
 * search replaces items_, and the grid's cells are read from it by row number.
 */
#include "analysis/LastSoldFRm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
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
constexpr int kHeight = 6945;

}  // namespace

LastSoldFRm::LastSoldFRm()
    : model_(new ReportGridModel({QStringLiteral("الصنف"), QStringLiteral("المخزون"), QStringLiteral("السعر"),
                                  QStringLiteral("تاريخ آخر بيع")},
                                 this)) {
    setObjectName(QStringLiteral("LastSoldFRm"));
    ShapeReportWindow(this, QStringLiteral("الأصناف الأكثر رواجاً و الأصناف الراكدة"), kWidth, kHeight);
    build();
    setTabChain({Option1, Option2, DTFrom, Sortbytxt, buttons.search, buttons.print, buttons.close, FG});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    // clicked comes from the user and not from setChecked, so Form_Load can preset Option1 without
    // passing through here; it calls FGOrder itself.
    for (QRadioButton* option : {Option1, Option2})
        connect(option, &QRadioButton::clicked, this, [this] { FGOrder(); });
    connect(buttons.search, &OwnerButton::Click, this, &LastSoldFRm::ownerButton1_Click);
    connect(buttons.print, &OwnerButton::Click, this, &LastSoldFRm::ownerButton7_Click);
    connect(buttons.close, &OwnerButton::Click, this, &LastSoldFRm::ownerButton2_Click);
    connect(Sortbytxt, &QComboBox::activated, this, &LastSoldFRm::Sortbytxt_Click);
}

void LastSoldFRm::build() {
    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("الأصناف الأكثر رواجاً"));
    place(Option1, kWidth, 120, 240, 2400, 330);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    Option2->setText(QStringLiteral("الأصناف الراكدة"));
    place(Option2, kWidth, 2640, 240, 2000, 330);
    FinanceCaption(this, kWidth, "Label18", QStringLiteral("من تاريخ"), 120, 720, 900);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kWidth, 1080, 720, 1620, 330);
    FinanceCaption(this, kWidth, "Label14", QStringLiteral("الترتيب حسب"), 2820, 720, 1000);
    Sortbytxt = MakeSortBox(this, {QStringLiteral("المنتج"), QStringLiteral("السعر"), QStringLiteral("تاريخ البيع")});
    place(Sortbytxt, kWidth, 3880, 720, 2000, 330);

    buttons = MakeReportButtons(this, kWidth, 8400, 360);

    auto* frame = makeNamed<QFrame>(this, "Frame2");
    frame->setFrameShape(QFrame::Box);
    // The frame is made before the grid because both are children of the window and the later one
    // lies on top. The grid is inset by 60 on each side: the frame covers 1620 to 6780 downwards,
    // the grid 1680 to 6720.
    place(frame, kWidth, 60, 1620, kWidth - 120, 5160);
    FG = makeNamed<QTableView>(this, "FG");
    ShapeReportGrid(FG, model_, {5000, 1500, 1500, 1500});
    place(FG, kWidth, 120, 1680, kWidth - 240, 5040);
    // The XML goes through the sold items' table by position: the day as its fourth column.
    WireReportExport(this, {0, 1, 2, 3, -1});
}

void LastSoldFRm::Form_Load() {
    guarded([&] {
        DTFrom->setDate(Platform::instance().today());
        // One option has to be checked from the start, since a search with neither checked would
        // read as the choice of Option2.
        Option1->setChecked(true);
        Sortbytxt->setCurrentIndex(0);
        FGOrder();
    });
}

void LastSoldFRm::FGOrder() {
    ResetReportGrid(FG, model_);
    items_.clear();
}

void LastSoldFRm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        // Only Option1 is asked: radio buttons of one parent exclude each other, so unchecked
        // means Option2.
        std::vector<ShelfItem> items = ReadShelfItems(db(), DTFrom->date(), Option1->isChecked());
        // Comes after the read, so a failed read keeps the old rows, and before the move below,
        // because it empties items_.
        FGOrder();
        if (items.empty()) return;
        items_ = std::move(items);
        FillReportGrid(FG, model_, items_.size(), [this](size_t row, int column) -> QString {
            const ShelfItem& item = items_[row];
            switch (column) {
            case 0: return item.product;
            // Stock or price that the product does not have gives an empty cell, not a zero.
            case 1: return item.available ? reports::plainNumberText(*item.available) : QString();
            case 2: return item.selling ? FormatAmount(*item.selling) : QString();
            case 3: return ListDate(item.lastSold);
            default: return QString();
            }
        });
    });
}

void LastSoldFRm::Sortbytxt_Click() {
    // Maps the list's position to a grid column: entry 1 sorts by column 0, entry 2 by column 2
    // and entry 3 by column 3. Column 1, the stock, has no entry.
    static constexpr int kColumns[] = {-1, 0, 2, 3};
    const int entry = Sortbytxt->currentIndex();
    // Position 0 has no column, and -1 means that nothing is selected; both leave the order as it
    // is.
    if (entry <= 0 || entry >= int(std::size(kColumns))) return;
    model_->sortByColumn(kColumns[entry]);
}

void LastSoldFRm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    PrintShelfItems(*model_, Option1->isChecked(), DTFrom->date());
}

void LastSoldFRm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
