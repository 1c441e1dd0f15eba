/*
 * Shows the current and the average buying price of products side by side and writes the chosen
 * one back. showFor parks the lines in pending_, Form_Load takes them from there and turns them
 * into rows_, and the two accept buttons pass those same rows to the write with a different
 * column. The grid is display only: the write works from rows_, never from the cells.
 */
#include "catalogue/UpdateBPriceFrm.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "catalogue/SideForms.h"
#include "controls/OwnerButton.h"
#include "core/Session.h"
#include "core/Twips.h"

namespace tirvex {

namespace {

// Titles the boxes of the write step; a failure while loading appears under kDefaultTitle instead.
const QString kTitle = QStringLiteral("Vudodod Ezo");

}  // namespace

UpdateBPriceFrm::UpdateBPriceFrm() {
    setObjectName(QStringLiteral("UpdateBPriceFrm"));
    setWindowTitle(QStringLiteral("تعديل سعر الشراء ببيانات الصنف"));
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(7200), twips(6600));

    FG = makeNamed<QTableWidget>(this, "FG");
    FG->setGeometry(twips(120), twips(120), twips(6960), twips(4200));
    FG->verticalHeader()->hide();
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->setSelectionMode(QAbstractItemView::NoSelection);

    Label1 = makeNamed<QLabel>(this, "Label1");
    Label1->setGeometry(twips(120), twips(4440), twips(6960), twips(1200));
    Label1->setWordWrap(true);
    // Fixed text, not computed from the rows. It explains an average weighted by quantity: 4
    // pieces at 13 and 3 at 14 cost 52 + 42 = 94, and 94 ÷ 7 is 13.43, not the 13.50 halfway
    // between the two prices.
    Label1->setText(QStringLiteral(
        "متوسط سعر الشراء = إجمالي تكلفة مشتريات الصنف ÷ إجمالي الكمية المشتراة منه. "
        "مثال: شراء سابق 4 قطع بسعر 13 (52) وشراء جديد 3 قطع بسعر 14 (42)، "
        "الإجمالي 94 ÷ 7 قطع = 13.43 متوسط سعر الشراء"));

    ownerButton1 = makeButton(this, "ownerButton1", QStringLiteral("اعتماد متوسط سعر الشراء"), 4680, 5880, 2400);
    ownerButton10 = makeButton(this, "ownerButton10", QStringLiteral("اعتماد السعر الحالي"), 2160, 5880, 2400);
    ownerButton2 = makeButton(this, "ownerButton2", QStringLiteral("خروج"), 120, 5880, 1560);
    connect(ownerButton1, &OwnerButton::Click, this, &UpdateBPriceFrm::ownerButton1_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &UpdateBPriceFrm::ownerButton10_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &UpdateBPriceFrm::ownerButton2_Click);
}

void UpdateBPriceFrm::showFor(const std::vector<BuyingPriceLine>& lines) {
    // An open window is built again for these lines.
    forms().unload<UpdateBPriceFrm>();
    // Form_Load takes no arguments, so the lines wait here for it and must be in place before the
    // form is shown.
    pending_ = lines;
    forms().show<UpdateBPriceFrm>(ShowMode::Modal);
}

// Lays out the empty grid and leaves it disabled; Form_Load enables it once the rows are in.
// Column 1 holds the product id and is hidden, but it still counts in the column numbers.
void UpdateBPriceFrm::FGOrder() {
    FG->clear();
    FG->setColumnCount(5);
    FG->setRowCount(1);
    const QStringList headers = {QStringLiteral("م"), QStringLiteral("ID"), QStringLiteral("الصنف"),
                                 QStringLiteral("سعر الشراء الحالي"), QStringLiteral("متوسط سعر الشراء")};
    const int widths[5] = {700, 0, 2500, 1500, 1500};
    // Must come before the loop: clear() removed the header items, and horizontalHeaderItem()
    // returns null until the labels create new ones.
    FG->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 5; ++c) {
        FG->setColumnWidth(c, twips(widths[c]));
        FG->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    FG->setColumnHidden(1, true);
    FG->setEnabled(false);
}

void UpdateBPriceFrm::Form_Load() {
    FGOrder();
    std::vector<BuyingPriceLine> lines;
    // Taking the lines by swap leaves pending_ empty, so they are used for one load only.
    lines.swap(pending_);
    runGuarded(kDefaultTitle, [&] {
        // Kept in the member, not a local, because the accept buttons need the rows after loading
        // has ended. If this fails, the grid stays disabled with its single empty row.
        rows_ = buyingPriceRows(db(), lines);
        FG->setRowCount(int(rows_.size()));
        bool white = true;
        for (int r = 0; r < int(rows_.size()); ++r) {
            const BuyingPriceRow& row = rows_[size_t(r)];
            const QString cells[5] = {QString::number(r + 1), QString::number(row.productId), row.product,
                                      row.currentPrice, row.averagePrice};
            for (int c = 0; c < 5; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
                item->setBackground(white ? kListRowWhite : kListRowCream);
                FG->setItem(r, c, item);
            }
            // Switched once per row, outside the cell loop, so all five cells of a row share a
            // colour.
            white = !white;
        }
        FG->setEnabled(true);
    });
}

// The success message is reached only if the write returns without throwing; otherwise runGuarded
// shows the failure. The window stays open either way, and its grid is not reloaded.
void UpdateBPriceFrm::write(BuyingPriceColumn column) {
    runGuarded(kTitle, [&] {
        writeBuyingPrices(db(), rows_, column);
        showInfo(QStringLiteral("تم تعديل سعر الشراء"), kTitle);
    });
}

void UpdateBPriceFrm::ownerButton1_Click() { write(BuyingPriceColumn::Average); }

void UpdateBPriceFrm::ownerButton10_Click() { write(BuyingPriceColumn::Current); }

void UpdateBPriceFrm::ownerButton2_Click() { forms().unload(this); }

}  // namespace tirvex
