/*
 * Provides two stock checks, each with its own window: products at or below their reorder limit,
 * and book stock set against counted stock. In both, a list function turns query rows into records
 * of ready text, the window's search button lays them out as lines, and fill puts these in the
 * grid and enables it. Printing and the Excel export work from the grid, not from a new query, and
 * do nothing while it is disabled. Neither window searches on loading. The stocktaking window is
 * opened through OpenStocktaking, which tests the user's right first.
 */
#include "stock/StockChecks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include "catalogue/InventoryReport.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/ExcelExport.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"

namespace tirvex {

namespace {

constexpr QSize kPictureButtonSize(41, 41);

// Both helpers turn a database null into an empty text, so a missing value stays distinct from a
// stored 0, which shows as a number.
QString text(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }
QString number(const Query& q, int c) { return q.isNull(c) ? QString() : LineMaths::plainText(q.toDouble(c)); }

// Resets the grid before looking at the lines, so an empty result also removes the former list.
// Each line must hold its cells in the order of the grid's headings.
void fill(LineGrid* grid, const std::vector<QStringList>& lines) {
    grid->FGOrder();
    if (lines.empty()) return;
    LineGridModel& model = *grid->lines();
    // One row more than there are lines, because row 0 is the heading; lines[0] therefore goes to
    // row 1.
    model.setRows(int(lines.size()) + 1);
    QString colour = kWhiteRow;
    for (int r = 1; r <= int(lines.size()); ++r) {
        model.setLine(r, lines[std::size_t(r - 1)]);
        model.setColour(r, colour);
        colour = nextRowColour(colour);
    }
    grid->setEnabled(true);
}

}  // namespace

// The stores are summed in a subquery that gives at most one row per product, so the join cannot
// repeat a product, and the left joins keep products without store stock or group. With 3 in the
// hall and 2 and 1 in two stores the whole is 6: a limit of 6 lists the product, a limit of 5 does
// not. The sum stands both in the column and in the condition; the two must stay alike, or the
// stock shown would not be the stock tested.
std::vector<ReorderRow> ReorderList(Database& db) {
    // The stores summed per product in one pass, the damaged-goods store among them.
    Query q = db.query(QStringLiteral(
        "SELECT p.Product, COALESCE(p.Available, 0) + COALESCE(s.inStores, 0) AS whole, p.Buying_Value, p.Selling_Value, "
        "g.Groupt, p.BarCode FROM Products AS p "
        "LEFT JOIN (SELECT Product, sum(Available) AS inStores FROM SProducts GROUP BY Product) AS s ON s.Product = p.id "
        "LEFT JOIN Products_Group AS g ON g.id = p.Group_id "
        "WHERE p.OrderLimit IS NOT NULL AND p.OrderLimit >= COALESCE(p.Available, 0) + COALESCE(s.inStores, 0) "
        "ORDER BY whole, p.id"));
    std::vector<ReorderRow> rows;
    while (q.next())
        rows.push_back({text(q, 0), number(q, 1), q.isNull(2) ? QString() : FormatAmount(q.toDouble(2)),
                        q.isNull(3) ? QString() : FormatAmount(q.toDouble(3)), text(q, 4), text(q, 5)});
    return rows;
}

std::vector<StocktakingRow> StocktakingList(Database& db) {
    // The id settles the order of products that share a name, so repeated searches list them
    // alike.
    Query q = db.query(QStringLiteral("SELECT Product, Available, ExactQ FROM Products ORDER BY Product, id"));
    std::vector<StocktakingRow> rows;
    while (q.next()) {
        StocktakingRow r{text(q, 0), number(q, 1), number(q, 2), QString()};
        // Plain numbers of 15 significant digits: 0.3 − 0.1 shows 0.2.
        if (!q.isNull(1) && !q.isNull(2)) r.shortage = LineMaths::plainText(q.toDouble(1) - q.toDouble(2));
        rows.push_back(std::move(r));
    }
    return rows;
}

// ---- the reorder list ----

OrderLimitFrm::OrderLimitFrm() {
    setObjectName(QStringLiteral("OrderLimitFrm"));
    setWindowTitle(QStringLiteral("أصناف تجاوزت حد الطلب"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto* root = new QVBoxLayout(this);
    FG = new LineGrid({{QStringLiteral("الصنف"), 2000},
                       {QStringLiteral("الكمية المتاحة"), 1200},
                       {QStringLiteral("سعر الشراء"), 1200},
                       {QStringLiteral("سعر البيع"), 1200},
                       {QStringLiteral("المجموعة"), 1500},
                       {QStringLiteral("الباركود"), 1500}},
                      this);
    FG->setObjectName(QStringLiteral("FG"));
    root->addWidget(FG, 1);
    auto* foot = new QHBoxLayout;
    auto* label2 = makeNamed<QLabel>(this, "Label2");
    label2->setText(QStringLiteral("اجمالي الأصناف :"));
    TQlbl = makeNamed<QLabel>(this, "TQlbl");
    TQlbl->setText(QStringLiteral("0"));
    holdLongestText(TQlbl, QStringLiteral("99999"));
    foot->addWidget(label2);
    foot->addWidget(TQlbl);
    foot->addStretch(1);
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("بحث"));
    ownerButton7 = captionButton(this, "ownerButton7", QStringLiteral("Print"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    for (OwnerButton* b : {ownerButton1, ownerButton7, ownerButton2}) {
        b->setMinimumSize(twips(1200), twips(435));
        foot->addWidget(b);
    }
    root->addLayout(foot);
    // The list is built only on this click; Form_Load leaves the grid without lines.
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { FillFG(); }); });
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton7_Click(); }); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    // The window has no close box; Esc leaves it as its exit button does.
    setExitButton(ownerButton2);
    resize(twips(10320), twips(8340));
}

void OrderLimitFrm::Form_Load() {
    guarded([&] {
        resize(twips(10320), twips(8340));
        RemoveCloseMenu(this);
        FGOrder();
    });
}

void OrderLimitFrm::FGOrder() { FG->FGOrder(); }

// Runs the query afresh on each call and replaces the whole list. The cells follow the headings
// set in the constructor, and ownerButton7_Click relies on the same order.
void OrderLimitFrm::FillFG() {
    std::vector<QStringList> lines;
    for (const ReorderRow& r : ReorderList(db())) lines.push_back({r.product, r.total, r.buying, r.selling, r.group, r.barcode});
    fill(FG, lines);
    // This is the number of products listed, not a sum of their stock; it is set for an empty list
    // too, which shows 0.
    TQlbl->setText(QString::number(lines.size()));
}

void OrderLimitFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    // Name, whole stock, prices and the group name under the fifth heading.
    reports::GridText list{{QStringLiteral("الصنف"), QStringLiteral("الكمية المتاحة"), QStringLiteral("سعر الشراء"),
                            QStringLiteral("سعر البيع"), QStringLiteral("المجموعة")}};
    for (const QStringList& c : FG->allLines()) list.append({c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)});
    InventoryTotals totals;
    // The report's quantity total carries the count of products here, so its caption is replaced
    // to match and the price totals are switched off.
    totals.quantity = LineMaths::plainText(ParseAmount(TQlbl->text()));
    totals.title = QStringLiteral("أصناف تجاوزت حد الطلب");
    totals.quantityCaption = QStringLiteral("إجمالي الأصناف :");
    totals.withoutPriceTotals = true;
    PrintInventory(list, totals, QStringLiteral("المجموعة"));
}

// ---- the stocktaking differences ----

ExactFrm::ExactFrm() {
    setObjectName(QStringLiteral("ExactFrm"));
    setWindowTitle(QStringLiteral("الجرد الفعلي للمخزن"));
    setLayoutDirection(Qt::RightToLeft);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ownerButton1 = ThemePictureButton(this, "ownerButton1", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("بحث"), kPictureButtonSize);
    ownerButton7 = ThemePictureButton(this, "ownerButton7", QStringLiteral("document-print"), QStyle::SP_DialogSaveButton,
                                      QStringLiteral("Print"), kPictureButtonSize);
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خـروج"));
    ownerButton2->setToolTip(QStringLiteral("خروج"));
    top->addWidget(ownerButton1);
    top->addWidget(ownerButton7);
    top->addStretch(1);
    top->addWidget(ownerButton2);
    root->addLayout(top);
    FG = new LineGrid({{QStringLiteral("الصنف"), 5000},
                       {QStringLiteral("المخزون"), 1500},
                       {QStringLiteral("المخزون الفعلي"), 1500},
                       {QStringLiteral("العجز"), 1500}},
                      this);
    FG->setObjectName(QStringLiteral("FG"));
    root->addWidget(FG, 1);
    ownerButton8 = captionButton(this, "ownerButton8", QStringLiteral("Export to Excel"));
    ownerButton8->setMinimumSize(twips(1800), twips(435));
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(ownerButton8);
    root->addLayout(foot);
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
    connect(ownerButton7, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton7_Click(); }); });
    connect(ownerButton8, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton8_Click(); }); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    applyFormRules(this, {.closeUnloads = true});
    resize(twips(12000), twips(7440));
}

void ExactFrm::Form_Load() {
    guarded([&] {
        resize(twips(12000), twips(7440));
        move(x(), 0);
        CenterChildWithoutClose(this);
        FGOrder();
    });
}

void ExactFrm::FGOrder() { FG->FGOrder(); }

// Cells go in the order product, book, counted, shortage, which the print reads back by index.
void ExactFrm::ownerButton1_Click() {
    std::vector<QStringList> lines;
    for (const StocktakingRow& r : StocktakingList(db())) lines.push_back({r.product, r.book, r.counted, r.shortage});
    fill(FG, lines);
}

void ExactFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("StoreRiskRPT");
    print.columns = {QStringLiteral("Product"), QStringLiteral("Available"), QStringLiteral("ExactQ"), QStringLiteral("StoreRisk")};
    // An empty cell becomes a null value rather than 0, so a product that was not counted does not
    // print as one counted at zero. A cell with "2" goes over as the number 2.
    const auto value = [](const QString& cell) { return cell.isEmpty() ? QVariant() : QVariant(ParseAmount(cell)); };
    // The values must keep the order of print.columns; the shortage is taken as shown, not worked
    // out again.
    for (const QStringList& c : FG->allLines()) print.rows.push_back({c.value(0), value(c.value(1)), value(c.value(2)), value(c.value(3))});
    reports::printReport(QStringLiteral("StoreRPT"), print);
}

void ExactFrm::ownerButton8_Click() {
    if (!FG->isEnabled()) return;
    ExportGridToExcel(FG, QStringLiteral("Export of Data"));
}

// ExactFrm makes no check of its own, so the right is tested here, before the window is created; a
// refusal ends with the message.
void OpenStocktaking() {
    if (!HasRight(session().CurrentStaffId, QStringLiteral("CheckExact"))) {
        Platform::instance().message(kRefusedText, kDefaultTitle, MsgIcon::Critical);
        return;
    }
    forms().show<ExactFrm>(ShowMode::Child);
}

}  // namespace tirvex
