/*
 * Searches sales invoices and shows them in a grid with their totals, for printing or for opening
 * one in the sales form. build() creates the controls and the constructor connects them;
 * Form_Load() then sets today's period, fills both choice lists and starts in the customer mode. A
 * search runs from filter() through SalesListStore to the grid, after which showTotals() writes
 * the figures. FGOrder() empties grid and totals before new results or a new mode.
 * ChosenCustomerId carries the picked customer from the list's signals to filter().
 */
#include "lists/MainMenuFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QTableView>
#include <utility>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/GridStretch.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "lists/SalesListPrint.h"
#include "lists/SalesLists.h"
#include "mainwindow/Commands.h"
#include "parties/CustomerLists.h"
#include "reports/ListExport.h"

Q_LOGGING_CATEGORY(lcSalesInquiry, "tirvex.lists.inquiry")

namespace tirvex {

namespace {

// The design size in twips. The places in build() are counted from the right edge of this width,
// so changing it shifts the whole layout.
constexpr int kClientWidth = 15120;
constexpr int kClientHeight = 10950;
// Tops of the three search rows, 480 apart; controls 330 high leave 150 between rows. The period
// and the due option use the second and third as well.
constexpr int kRowTop[] = {240, 720, 1200};

QLabel* caption(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    return ListCaption(parent, name, text, kClientWidth, right, top, width);
}

QLabel* value(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    return ListFigure(parent, name, text, kClientWidth, right, top, width);
}

}  // namespace

// build() has to run before the stretching, the tab order and the connections, since the control
// pointers hold nothing until then.
MainMenuFrm::MainMenuFrm() : model_(new DocumentListModel(InquiryHeaders(), this)) {
    setObjectName(QStringLiteral("MainMenuFrm"));
    setWindowTitle(QStringLiteral("استعلام عن المبيعات"));
    setLayoutDirection(Qt::RightToLeft);
    PaintListWindow(this);
    build();
    // Drawn for a larger screen than many shops have: on a small one the grid gives up rows, never the totals.
    StretchGridWithWindow(this, FG, QSize(twips(kClientWidth), twips(kClientHeight)));

    ChainTabOrder({Option1, InvNotxt, Option2, CustNametxt, Option3, CustNametxt1, Option4, Option5, Option6, Option7,
                   DTFrom, DTTo, Option8, ownerButton1, ownerButton7, ownerButton2, FG});
    applyFormRules(this, {.closeUnloads = true});
    colourOnFocus(InvNotxt);
    colourOnFocus(CustNametxt);

    // toggled also fires for the option being switched off, so only the one switched on resets.
    // Option4 to Option8 are left out: they keep the chosen customer and employee, which filter()
    // then passes along with the mode.
    for (QRadioButton* option : {Option1, Option2, Option3})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) guarded([&] { SearchModeReset(); });
        });
    // Both signals are needed: currentIndexChanged covers changes by keyboard or code, while
    // activated also comes when the user picks the entry that is already current.
    connect(CustNametxt, &QComboBox::currentIndexChanged, this, &MainMenuFrm::CustNametxt_Click);
    connect(CustNametxt, &QComboBox::activated, this, &MainMenuFrm::CustNametxt_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &MainMenuFrm::ownerButton1_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &MainMenuFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &MainMenuFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &MainMenuFrm::FG_Click);
}

void MainMenuFrm::build() {
    auto option = [&](const char* name, const QString& text, int right, int top, int width) {
        auto* o = makeNamed<QRadioButton>(this, name);
        o->setText(text);
        place(o, kClientWidth, right, top, width, 330);
        return o;
    };
    // The three search modes at the right, each with its box.
    Option1 = option("Option1", QString(), 240, kRowTop[0], 300);
    Label6 = caption(this, "Label6", QStringLiteral("رقم الفاتورة"), 600, kRowTop[0], 1200);
    InvNotxt = makeNamed<QLineEdit>(this, "InvNotxt");
    place(InvNotxt, kClientWidth, 1860, kRowTop[0], 2400, 330);
    Option2 = option("Option2", QString(), 240, kRowTop[1], 300);
    Label10 = caption(this, "Label10", QStringLiteral("العميل"), 600, kRowTop[1], 1200);
    CustNametxt = MakeChoiceCombo(this, "CustNametxt");
    place(CustNametxt, kClientWidth, 1860, kRowTop[1], 3000, 330);
    Option3 = option("Option3", QString(), 240, kRowTop[2], 300);
    emplbl = caption(this, "emplbl", QStringLiteral("الموظف"), 600, kRowTop[2], 1200);
    CustNametxt1 = MakeChoiceCombo(this, "CustNametxt1");
    place(CustNametxt1, kClientWidth, 1860, kRowTop[2], 3000, 330);

    // The payment options, then the period with the due invoices under it.
    Option4 = option("Option4", QStringLiteral("مبيعات نقدية"), 5100, 120, 2300);
    Option5 = option("Option5", QStringLiteral("مبيعات آجلة"), 5100, 480, 2300);
    Option6 = option("Option6", QStringLiteral("مبيعات الدفع الإلكتروني"), 5100, 840, 2300);
    Option7 = option("Option7", QStringLiteral("جميع المبيعات"), 5100, 1200, 2300);
    // The period fills the second row from 7560 to 12840 (11220 + 1620), which ends before the
    // search button at 13080.
    Label18 = caption(this, "Label18", QStringLiteral("من تاريخ"), 7560, kRowTop[1], 900);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kClientWidth, 8520, kRowTop[1], 1620, 330);
    Label5 = caption(this, "Label5", QStringLiteral("إلى تاريخ"), 10260, kRowTop[1], 900);
    DTTo = MakeListDatePicker(this, "DTTo");
    place(DTTo, kClientWidth, 11220, kRowTop[1], 1620, 330);
    Option8 = option("Option8", QStringLiteral("فواتير حان موعد سدادها"), 7560, kRowTop[2], 3000);

    // Search, print and close, right to left, at the left edge.
    auto icon = [&](const char* name, ButtonPicture picture, const QString& tip, int right) {
        return ListPictureButton(this, name, picture, tip, kClientWidth, right, 480, 600);
    };
    // The buttons stand 660 twips apart, and ownerButton3 below takes 12420, the next place in the
    // same series.
    ownerButton1 = icon("ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), 13080);
    ownerButton7 = icon("ownerButton7", ButtonPicture::Print, QStringLiteral("Print"), 13740);
    ownerButton2 = icon("ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), 14400);

    // Starts with the widths for staff who are not administrators; FGOrder() sets those for the
    // current user on load.
    FG = MakeListGrid(this, model_, InquiryWidths(false));
    // The grid reaches from 1740 to 9120, 120 above the first totals line at 9240. A taller grid
    // needs the three lines moved too.
    place(FG, kClientWidth, 120, 1740, kClientWidth - 240, 7380);

    // The totals under the grid.
    constexpr int line1 = 9240, line2 = 9660, line3 = 10080;
    Label2 = caption(this, "Label2", QStringLiteral("اجمالي المبيعات :"), 120, line1, 1700);
    TSlbl = value(this, "TSlbl", QStringLiteral("0.00"), 1860, line1, 2000);
    Label9 = caption(this, "Label9", QStringLiteral("قيمة الضريبة المضافة :"), 4080, line1, 2000);
    Tax_addlbl = value(this, "Tax_addlbl", QStringLiteral("000"), 6120, line1, 1700);
    Label11 = caption(this, "Label11", QStringLiteral("اجمالي الربح :"), 8040, line1, 1500);
    Totallbl = value(this, "Totallbl", QStringLiteral("0.00"), 9580, line1, 2000);
    Label7 = caption(this, "Label7", QStringLiteral("صافي المبيعات بعد خصم المرتجعات :"), 120, line2, 3000);
    SafySaleslbl = value(this, "SafySaleslbl", QStringLiteral("0.00"), 3160, line2, 2000);
    Label14 = caption(this, "Label14", QStringLiteral("صافي الربح بعد خصم المرتجعات :"), 5400, line2, 2800);
    safi_profitlbl = value(this, "safi_profitlbl", QStringLiteral("0.00"), 8240, line2, 2000);
    Label8 = value(this, "Label8", QStringLiteral("000"), 120, line3, kClientWidth - 240);
    // The split line is given its longest text, with kLargestAmount in all three pay kinds at
    // once, rather than the short text it starts with.
    InquiryTotals most;
    most.cash = most.credit = most.electronic = kLargestAmount;
    holdLongestText(Label8, PayKindSplitText(most));

    // The list export: the toggle stays hidden on this window, so the frame never opens.
    ownerButton3 = icon("ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "), 12420);
    reports::ListExportSource source;
    // Profit is marked here as well because FGOrder() governs only the window's own labels and
    // column widths, not the export.
    source.adminOnlyColumns = {InquiryCol::Profit};
    buildExportFrame(this, kClientWidth, 10200, 1080, source);
}

// The lists are filled before the customer mode is chosen, because its reset selects entry 0 in
// both of them.
void MainMenuFrm::Form_Load() {
    guarded([&] {
        SetListPeriodToToday(DTFrom, DTTo);
        ChosenCustomerId = 0;
        FillChoiceCombo(CustNametxt, ActiveCustomerChoices(db()));
        FillChoiceCombo(CustNametxt1, SalesListStore(db()).staffNames());
        FGOrder();
        // Choosing the customer mode runs its reset; one already chosen is reset by hand.
        if (Option2->isChecked())
            SearchModeReset();
        else
            Option2->setChecked(true);
    });
}

// Label8 is not touched here; a search sets it itself, whether or not it found invoices.
void MainMenuFrm::FGOrder() {
    ResetListGrid(FG, model_);
    for (QLabel* l : {Totallbl, TSlbl, SafySaleslbl, safi_profitlbl}) l->setText(QStringLiteral("0.00"));
    Tax_addlbl->setText(QStringLiteral("0"));
    // Asked at every reset rather than once in build(), so the profit labels and column follow the
    // staff member current at that moment.
    const bool admin = IsAdmin(session().CurrentStaffId);
    for (QLabel* l : {Label11, Totallbl, Label14, safi_profitlbl}) l->setVisible(admin);
    SetListColumnWidths(FG, InquiryWidths(admin));
}

// Runs on a change among the first three modes and on load. The period stays as the user set it.
void MainMenuFrm::SearchModeReset() {
    FGOrder();
    // Moving to entry 0 can fire CustNametxt_Click(), which writes ChosenCustomerId, so the id is
    // cleared after this line and not before.
    CustNametxt->setCurrentIndex(0);
    ChosenCustomerId = 0;
    CustNametxt1->setCurrentIndex(0);
    InvNotxt->clear();
}

// A combo box reports -1 when no entry is current. The id chosen before then stays, and filter()
// still uses it if the text is not entry 0.
void MainMenuFrm::CustNametxt_Click(int index) {
    if (index >= 0) ChosenCustomerId = ChoiceId(CustNametxt, index);
}

// Number, parties and period are filled in whatever the mode is, so the store receives all of them
// and f.mode tells the search apart. With no option checked, f.mode keeps the default of
// SalesListFilter.
SalesListFilter MainMenuFrm::filter() const {
    SalesListFilter f;
    const std::pair<QRadioButton*, SalesListMode> modes[] = {
        {Option1, SalesListMode::InvoiceNumber}, {Option2, SalesListMode::Customer}, {Option3, SalesListMode::Employee},
        {Option4, SalesListMode::Cash},          {Option5, SalesListMode::Credit},   {Option6, SalesListMode::Electronic},
        {Option7, SalesListMode::All},           {Option8, SalesListMode::Due}};
    for (const auto& [option, mode] : modes)
        if (option->isChecked()) f.mode = mode;
    f.invoiceNumber = InvNotxt->text();
    // "-- اختر --" means everyone; any other text, also one naming no entry, filters.
    if (ChoiceListIndex(CustNametxt) != 0) f.customerId = ChosenCustomerId;
    // Unlike the customer, the employee is read from the list at the moment of the search; entry 0
    // leaves employeeId unset.
    if (const int staff = ChoiceListIndex(CustNametxt1); staff != 0) f.employeeId = ChoiceId(CustNametxt1, staff);
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

// Takes the filter once and uses it for both the search and the totals, so the returns are read
// for the same choice as the sales.
void MainMenuFrm::ownerButton1_Click() {
    guarded([&] {
        const BusyCursor busy;
        const SalesListFilter f = filter();
        // A failing query leaves the grid and the totals as they were.
        SalesListStore::Found found = SalesListStore(db()).search(f, std::exchange(*spareRows_, {}));
        // Only now is the old list cleared, and FGOrder() also puts the net figures back to 0.00,
        // which showTotals() does not write in every mode.
        FGOrder();
        if (!found.anyInvoice) {
            // No figures of an earlier search stand beside an empty list.
            Label8->setText(PayKindSplitText({}));
            return;
        }
        // Summed before the next line moves found.sales into the grid's source; afterwards the
        // rows can no longer be counted on here.
        const InquiryTotals totals = InquiryTotalsOf(found.sales);
        FillListGrid(FG, model_, InquirySource(std::move(found.sales), spareRows_));
        showTotals(f, totals);
    });
}

// Expects FGOrder() to have run just before: outside the customer and employee modes the net
// figures are not written and stay at 0.00.
void MainMenuFrm::showTotals(const SalesListFilter& f, const InquiryTotals& totals) {
    Totallbl->setText(totals.profit.toString());
    TSlbl->setText(totals.sales.toString());
    Tax_addlbl->setText(PlainAmount(totals.vat));
    if (f.mode == SalesListMode::Customer || f.mode == SalesListMode::Employee) {
        // From here on a failing step is passed over: the list stands, the net figures stay at 0.
        try {
            // The profit goes in as the text of Totallbl, so that label must be set first;
            // otherwise the net would start from the reset 0.00.
            const NetAfterReturns net = NetAfterReturnsOf(totals.sales, Totallbl->text(), SalesListStore(db()).returns(f));
            SafySaleslbl->setText(net.sales.toString());
            safi_profitlbl->setText(PlainAmount(net.profit));
        } catch (const DbError& e) {
            // Only a DbError ends here, and the split by pay kind is still written after it. Any
            // other exception passes on to the caller and skips that line.
            qCWarning(lcSalesInquiry) << "returns of the period not read:" << e.message() << e.sql();
        }
    }
    Label8->setText(PayKindSplitText(totals));
}

// Does nothing while the grid is disabled. The figures are handed over as the labels' texts, not
// calculated again, so a change to how a label is written also changes the print.
void MainMenuFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    SalesQPrint print;
    print.rows = model_->rows();
    print.from = DTFrom->date();
    print.to = DTTo->date();
    print.totalProfit = Totallbl->text();
    print.netSales = SafySaleslbl->text();
    print.vat = Tax_addlbl->text();
    print.netProfit = safi_profitlbl->text();
    PrintSalesQ(print);
}

void MainMenuFrm::ownerButton2_Click() { forms().unload(this); }

// An id of 0 means the click gave no invoice to open. Otherwise the id goes to the sales form by
// command name, so this window needs no knowledge of that form's class.
void MainMenuFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    if (id == 0) return;
    guarded([&] { runNamedCommand(kSalesFormCommand, id); });
}

}  // namespace tirvex
