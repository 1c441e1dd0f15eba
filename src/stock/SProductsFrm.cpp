/*
 * Shows stock rows of the branch stores in a grid, narrowed by store, origin, group, text and a
 * quantity bound, with totals beside it. The constructor builds the boxes and wires the buttons;
 * Form_Load then fills the choice lists through PrepareForm and clears the grid, which stays
 * without lines until ownerButton9_Click runs a search. That search gathers the filters into one
 * BranchStockSearch, writes the rows to FG and refreshes the totals. Print and export do not query
 * again: they read the lines back from FG, whose enabled state tells the print and export buttons
 * whether there is a list to work on.
 */
#include "stock/SProductsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "documents/LineGrid.h"
#include "documents/LineMaths.h"
#include "reports/ListExport.h"
#include "reports/ReportPrint.h"
#include "stock/BranchStock.h"

namespace tirvex {

namespace {

constexpr QSize kPictureButtonSize(41, 41);

// Stands at index 0 of the lists and means that no choice is made, which is why the handlers test
// for an index above 0.
const QString kPlaceholder = QStringLiteral("-- اختر --");

// The order of these columns is a contract: ownerButton9_Click writes its values in it,
// ownerButton1_Click picks cells 0, 1, 2, 4 and 6, and ownerButton5_Click drops cell 5. Moving a
// column means changing all three. The selling price and expiry date have width 0 but still
// receive their text.
const std::vector<GridColumn>& stockColumns() {
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("الصنف"), 2800},     {QStringLiteral("الكمية"), 1000},         {QStringLiteral("المخزن"), 1500},
        {QStringLiteral("سعر البيع"), 0},    {QStringLiteral("المجموعة"), 2000},       {QStringLiteral("تاريخ الصلاحية"), 0},
        {QStringLiteral("الباركود"), 1300}};
    return columns;
}

// The query must give the id in column 0 and the shown text in column 1. A row with a null text
// still gets an entry, blank but with its id. Signals are blocked throughout, so a caller that
// depends on the change handler must call it itself.
void fillList(QComboBox* list, const QString& sql) {
    const QSignalBlocker block(list);
    list->clear();
    // The placeholder carries id 0, so currentData() can be passed on as a filter even when
    // nothing is chosen.
    list->addItem(kPlaceholder, qint64(0));
    Query q = db().query(sql);
    while (q.next()) list->addItem(q.isNull(1) ? QString() : q.toText(1), q.toInt(0));
    list->setCurrentIndex(0);
}

}  // namespace

SProductsFrm::SProductsFrm() {
    setObjectName(QStringLiteral("SProductsFrm"));
    setWindowTitle(QStringLiteral("المخزون بالمخازن"));
    setLayoutDirection(Qt::RightToLeft);
    Frame2 = makeNamed<QFrame>(this, "Frame2");
    auto* root = new QVBoxLayout(this);
    root->addWidget(Frame2);
    auto* frame = new QVBoxLayout(Frame2);
    auto* band = new QGridLayout;
    // Each logical row takes two rows of the layout, the caption above its box: labelled(1, 0,
    // ...) puts the caption in layout row 2 and the box in row 3. Widgets added to the band
    // directly have to count in layout rows.
    const auto labelled = [&](int row, int column, const QString& caption, QWidget* w) {
        band->addWidget(new QLabel(caption, Frame2), row * 2, column);
        band->addWidget(w, row * 2 + 1, column);
    };
    SearchValuetxt = makeNamed<QLineEdit>(Frame2, "SearchValuetxt");
    BoxRules::apply(SearchValuetxt, BoxRules::Colour | BoxRules::SelectOnFocus);
    SearchFieldtxt = makeNamed<QComboBox>(Frame2, "SearchFieldtxt");
    SearchManuftxt = makeNamed<QComboBox>(Frame2, "SearchManuftxt");
    SearchGrouptxt = makeNamed<QComboBox>(Frame2, "SearchGrouptxt");
    Sorttxt = makeNamed<QComboBox>(Frame2, "Sorttxt");
    for (QComboBox* c : {SearchFieldtxt, SearchManuftxt, SearchGrouptxt, Sorttxt}) BoxRules::colour(c);
    LessThanChk = makeNamed<QCheckBox>(Frame2, "LessThanChk");
    NoLessThantxt = makeNamed<QLineEdit>(Frame2, "NoLessThantxt");
    BoxRules::apply(NoLessThantxt, BoxRules::SelectOnFocus);
    NoLessThantxt->setText(QStringLiteral("1"));
    NoLessThantxt->setMaximumWidth(twips(800));
    auto* bound = new QWidget(Frame2);
    auto* boundRow = new QHBoxLayout(bound);
    boundRow->setContentsMargins(0, 0, 0, 0);
    boundRow->addWidget(LessThanChk);
    boundRow->addWidget(NoLessThantxt);
    labelled(0, 0, QStringLiteral("بحث عن"), SearchValuetxt);
    labelled(0, 1, QStringLiteral("مجال البحث"), SearchFieldtxt);
    labelled(0, 2, QStringLiteral("المنشأ"), SearchManuftxt);
    labelled(0, 3, QStringLiteral("المجموعة"), SearchGrouptxt);
    labelled(0, 4, QStringLiteral("العدد أقل من"), bound);
    ownerButton9 = ThemePictureButton(Frame2, "ownerButton9", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("بحث"), kPictureButtonSize);
    // Spans layout rows 0 and 1, so the button stands beside both the captions and the boxes of
    // the first logical row.
    band->addWidget(ownerButton9, 0, 5, 2, 1);
    BranchNotxt = makeNamed<QLineEdit>(Frame2, "BranchNotxt");
    BranchNotxt->setReadOnly(true);
    BranchNotxt->setMaximumWidth(twips(800));
    Branches = makeNamed<QComboBox>(Frame2, "Branches");
    auto* store = new QWidget(Frame2);
    auto* storeRow = new QHBoxLayout(store);
    storeRow->setContentsMargins(0, 0, 0, 0);
    storeRow->addWidget(BranchNotxt);
    storeRow->addWidget(Branches, 1);
    labelled(1, 0, QStringLiteral("المخزن"), store);
    labelled(1, 1, QStringLiteral("الترتيب حسب"), Sorttxt);
    auto* worth = new QHBoxLayout;
    worth->addWidget(makeNamed<QLabel>(Frame2, "Label1"));
    // The pointer to this label was not kept, so it is found again by its object name; the name
    // here must match the one given a line above.
    Frame2->findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("إجمالي المخزون :"));
    SBlbl = makeNamed<QLabel>(Frame2, "SBlbl");
    SBlbl->setText(QStringLiteral("0.00"));
    auto* separator = makeNamed<QLabel>(Frame2, "Label14");
    separator->setText(QStringLiteral("\\"));
    SSlbl = makeNamed<QLabel>(Frame2, "SSlbl");
    SSlbl->setText(QStringLiteral("0.00"));
    worth->addWidget(SBlbl);
    worth->addWidget(separator);
    worth->addWidget(SSlbl);
    for (QLabel* value : {SBlbl, SSlbl}) holdLongestText(value, kLargestAmountText);
    // Layout row 3 is the box row of the second logical row. Its columns 0 and 1 hold the store
    // and the sort order, so the worth takes columns 2 to 4.
    band->addLayout(worth, 3, 2, 1, 3);
    ownerButton2 = ThemePictureButton(Frame2, "ownerButton2", QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton,
                                      QStringLiteral("خروج"), kPictureButtonSize);
    band->addWidget(ownerButton2, 2, 5, 2, 1);
    frame->addLayout(band);
    FG = new LineGrid(stockColumns(), Frame2);
    FG->setObjectName(QStringLiteral("FG"));
    frame->addWidget(FG, 1);
    auto* foot = new QHBoxLayout;
    ownerButton1 = ThemePictureButton(Frame2, "ownerButton1", QStringLiteral("document-print"), QStyle::SP_DialogSaveButton,
                                      QStringLiteral("Print"), kPictureButtonSize);
    foot->addWidget(ownerButton1);
    auto* label2 = makeNamed<QLabel>(Frame2, "Label2");
    label2->setText(QStringLiteral("اجمالي الكمية :"));
    TQlbl = makeNamed<QLabel>(Frame2, "TQlbl");
    TQlbl->setText(QStringLiteral("0"));
    holdLongestText(TQlbl, kLargestAmountText);
    foot->addWidget(label2);
    foot->addWidget(TQlbl);
    foot->addStretch(1);
    ExportFrm = makeNamed<QFrame>(Frame2, "ExportFrm");
    auto* exportRow = new QHBoxLayout(ExportFrm);
    ownerButton5 = captionButton(ExportFrm, "ownerButton5", QStringLiteral("HTML"));
    ownerButton5->setMinimumSize(twips(1000), twips(400));
    exportRow->addWidget(ownerButton5);
    // Stays hidden until ownerButton3_Click opens it; the HTML button inside can be reached only
    // then.
    ExportFrm->hide();
    foot->addWidget(ExportFrm);
    ownerButton3 = ThemePictureButton(Frame2, "ownerButton3", QStringLiteral("document-export"), QStyle::SP_DriveFDIcon,
                                      QStringLiteral("Export as "), kPictureButtonSize);
    foot->addWidget(ownerButton3);
    frame->addLayout(foot);

    connect(Branches, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { Branches_Click(); }); });
    connect(ownerButton9, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton9_Click(); }); });
    connect(ownerButton1, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton1_Click(); }); });
    connect(ownerButton3, &OwnerButton::Click, this, [this] { ownerButton3_Click(); });
    connect(ownerButton5, &OwnerButton::Click, this, [this] { guarded([&] { ownerButton5_Click(); }); });
    connect(ownerButton2, &OwnerButton::Click, this, [this] { forms().unload(this); });
    applyFormRules(this, {.closeUnloads = true});
    resize(twips(11745), twips(8505));
}

void SProductsFrm::Form_Load() {
    guarded([&] {
        resize(twips(11745), twips(8505));
        move(x(), 0);
        CenterChildWithoutClose(this);
        PrepareForm();
        FGOrder();
    });
}

void SProductsFrm::PrepareForm() {
    // While this is set, ownerButton9_Click returns at once, so no search reads lists that are
    // only partly filled.
    Preparing = true;
    fillList(SearchGrouptxt, QStringLiteral("SELECT id, Groupt FROM Products_Group ORDER BY Groupt"));
    fillList(SearchManuftxt, QStringLiteral("SELECT id, Manuf FROM Manuf ORDER BY id"));
    fillList(Branches, QStringLiteral("SELECT id, Name FROM Branches ORDER BY Code, id"));
    // fillList blocked the signal that normally leads here, so the store number is brought in line
    // by hand; with the placeholder current, it is emptied.
    Branches_Click();
    {
        const QSignalBlocker block(SearchFieldtxt);
        SearchFieldtxt->clear();
        // The position of an entry is what the search receives as its field: 0 for no choice, 1
        // for the product, 2 for the barcode. Reordering the texts changes what is searched.
        SearchFieldtxt->addItems({kPlaceholder, QStringLiteral("المنتج"), QStringLiteral("البار كـود")});
        SearchFieldtxt->setCurrentIndex(0);
    }
    {
        const QSignalBlocker block(Sorttxt);
        Sorttxt->clear();
        // Here too the index is passed on, as the sort order from 0 to 3. There is no placeholder,
        // so index 0 is already a real order, by product.
        Sorttxt->addItems({QStringLiteral("المنتج"), QStringLiteral("المجموعة"), QStringLiteral("الكمية المتاحة"),
                           QStringLiteral("تاريخ الصلاحية")});
        Sorttxt->setCurrentIndex(0);
    }
    Preparing = false;
}

// Resets the grid and the quantity total together. The two worth labels keep their figures until
// showWorth runs again.
void SProductsFrm::FGOrder() {
    FG->FGOrder();
    TQlbl->setText(QStringLiteral("0"));
}

void SProductsFrm::Branches_Click() {
    // By the entry's id: two stores may share a name.
    BranchNotxt->setText(Branches->currentIndex() > 0
                             ? db().scalar(QStringLiteral("SELECT Code FROM Branches WHERE id = ?"),
                                           {Branches->currentData().toLongLong()})
                                   .toString()
                             : QString());
}

// Values stock by store and group only, with 0 passed where there is no choice. The search text,
// origin and quantity bound play no part, so the worth can cover more than the lines in the grid.
void SProductsFrm::showWorth(qint64 group) {
    const StockWorth w = BranchStockWorth(db(), Branches->currentIndex() > 0 ? Branches->currentData().toLongLong() : 0, group);
    SBlbl->setText(w.buying.toString());
    SSlbl->setText(w.selling.toString());
}

void SProductsFrm::HowStores() { showWorth(SearchGrouptxt->currentData().toLongLong()); }

// Only the group is left out here; a store chosen in Branches still counts, because showWorth
// reads it itself.
void SProductsFrm::AllStores() { showWorth(0); }

void SProductsFrm::ownerButton9_Click() {
    if (Preparing) return;
    // An index of -1 means a list without a current entry, whose data would read as 0 and pass for
    // the placeholder.
    if (SearchManuftxt->currentIndex() < 0 || SearchGrouptxt->currentIndex() < 0 || Sorttxt->currentIndex() < 0) return;
    BranchStockSearch s;
    s.store = Branches->currentIndex() > 0 ? Branches->currentData().toLongLong() : 0;
    s.origin = SearchManuftxt->currentData().toLongLong();
    s.group = SearchGrouptxt->currentData().toLongLong();
    s.field = SearchFieldtxt->currentIndex();
    s.text = SearchValuetxt->text();
    s.limited = LessThanChk->isChecked();
    // The bound is read whether or not the box is ticked; s.limited tells the search if it
    // applies.
    s.limit = LeadingBound(NoLessThantxt->text());
    s.sort = Sorttxt->currentIndex();
    // The search runs before the grid is cleared, so if it throws, the former list and its totals
    // remain.
    const std::vector<BranchStockRow> rows = SearchBranchStock(db(), s);
    FGOrder();
    double total = 0;
    if (!rows.empty()) {
        const int n = int(rows.size());
        LineGridModel& lines = *FG->lines();
        lines.setRows(n + 1);
        QString colour = kWhiteRow;
        for (int r = 1; r <= n; ++r) {
            const BranchStockRow& row = rows[std::size_t(r - 1)];
            lines.setLine(r, {row.product, row.quantity, row.store, row.selling, row.group, row.expiry, row.barcode});
            lines.setColour(r, colour);
            colour = nextRowColour(colour);
            // Quantities arrive as text and are parsed back for the sum: "2" and "3.5" give 5.5.
            total += ParseAmount(row.quantity);
        }
        // Reached only when there are lines. After an empty result the total shows 0 and the worth
        // is still refreshed.
        FG->setEnabled(true);
    }
    if (SearchGrouptxt->currentIndex() > 0)
        HowStores();
    else
        AllStores();
    TQlbl->setText(LineMaths::plainText(total));
}

void SProductsFrm::ownerButton1_Click() {
    if (!FG->isEnabled()) return;
    reports::ReportPrint print;
    print.scratchTable = QStringLiteral("SProducts_RPT");
    print.columns = {QStringLiteral("Product"), QStringLiteral("Available"), QStringLiteral("Store"), QStringLiteral("Group"),
                     QStringLiteral("BarCode")};
    // The lines come from the grid, so the print shows the last search even if the filters have
    // changed since. The cells must follow the order of print.columns; selling price and expiry
    // date are left out.
    for (const QStringList& c : FG->allLines())
        print.rows.push_back({c.value(0), c.value(1), c.value(2), c.value(4), c.value(6)});
    const QString total = LineMaths::plainText(ParseAmount(TQlbl->text()));
    // The total is captured by value, so the callback has its own copy whenever the report calls
    // it.
    print.fill = [total](reports::Layout& layout, const reports::ReportRows&) {
        layout.setCaption(QStringLiteral("TQlbl"), total);
    };
    reports::printReport(QStringLiteral("Inventory_RPT2"), print);
}

void SProductsFrm::ownerButton3_Click() {
    // isHidden() tells whether the frame itself was hidden, whatever the state of its parents, so
    // each click flips it.
    if (FG->isEnabled()) ExportFrm->setVisible(ExportFrm->isHidden());
}

void SProductsFrm::ownerButton5_Click() {
    ExportFrm->hide();
    reports::ListExportSource source;
    // Six columns: the expiry date stays off the page, the selling price is on it.
    source.grid = [this] {
        reports::GridText grid = reports::gridText(*FG->model());
        // Index 5 is the expiry date; after the removal the barcode moves from 6 to 5.
        for (QStringList& row : grid) row.removeAt(5);
        return grid;
    };
    reports::exportListHtml(reports::listExportWindow(QStringLiteral("SProductsFrm")), source);
}

}  // namespace tirvex
