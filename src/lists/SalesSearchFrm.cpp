/*
 * Finds sales invoices by number, or by period and customer, and opens the one clicked. A search
 * gathers the state of the widgets into a SalesListFilter, hands it to SalesListStore, turns the
 * result into grid rows with FinderRows and writes the profit total under the grid. FGOrder comes
 * before each fill, because it clears the last result and decides by the current staff member's
 * rights what may be seen. Form_Load fills the customer list and sets the period, so it has to run
 * before the first search.
 */
#include "lists/SalesSearchFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "lists/SalesLists.h"
#include "mainwindow/Commands.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {

constexpr int kClientWidth = 8265;
constexpr int kClientHeight = 6780;

QLabel* caption(QWidget* parent, const char* name, const QString& text, int right, int top, int width) {
    return ListCaption(parent, name, text, kClientWidth, right, top, width);
}

}  // namespace

// The model is made in the initialiser list because build() already hands it to the grid.
SalesSearchFrm::SalesSearchFrm() : model_(new DocumentListModel(FinderHeaders(), this)) {
    setObjectName(QStringLiteral("SalesSearchFrm"));
    ShapeFinderWindow(this, QStringLiteral("بحث عن فاتورة مبيعات"), kClientWidth, kClientHeight);
    build();

    // The chain and the connections use the widget pointers, so they come after build() has set
    // them.
    ChainTabOrder({Option1, InvNotxt, Option2, CustNametxt, DTFrom, DTTo, ownerButton1, ownerButton2, FG});
    colourOnFocus(InvNotxt);
    colourOnFocus(CustNametxt);

    // Both signals are needed: activated also comes when the user picks the entry that is already
    // current, where the index does not change. When both come, the same id is just stored twice.
    connect(CustNametxt, &QComboBox::currentIndexChanged, this, &SalesSearchFrm::CustNametxt_Click);
    connect(CustNametxt, &QComboBox::activated, this, &SalesSearchFrm::CustNametxt_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &SalesSearchFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &SalesSearchFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &SalesSearchFrm::FG_Click);
}

void SalesSearchFrm::build() {
    auto option = [&](const char* name, int right, int top) {
        auto* o = makeNamed<QRadioButton>(this, name);
        place(o, kClientWidth, right, top, 300, 330);
        return o;
    };
    Option1 = option("Option1", 120, 240);
    Label6 = caption(this, "Label6", QStringLiteral("رقم الفاتورة"), 450, 240, 1000);
    InvNotxt = makeNamed<QLineEdit>(this, "InvNotxt");
    place(InvNotxt, kClientWidth, 1500, 240, 1500, 330);
    Option2 = option("Option2", 3150, 240);
    Label2 = caption(this, "Label2", QStringLiteral("العميل"), 3480, 240, 700);
    CustNametxt = MakeChoiceCombo(this, "CustNametxt");
    place(CustNametxt, kClientWidth, 4230, 240, 2200, 330);

    Label18 = caption(this, "Label18", QStringLiteral("من تاريخ"), 450, 720, 900);
    DTFrom = MakeListDatePicker(this, "DTFrom");
    place(DTFrom, kClientWidth, 1400, 720, 1620, 330);
    Label5 = caption(this, "Label5", QStringLiteral("إلى تاريخ"), 3150, 720, 900);
    DTTo = MakeListDatePicker(this, "DTTo");
    place(DTTo, kClientWidth, 4100, 720, 1620, 330);

    ownerButton1 = ListPictureButton(this, "ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), kClientWidth,
                                     6600, 240, 700);
    ownerButton2 = ListPictureButton(this, "ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), kClientWidth,
                                     7440, 240, 700);

    // Starts with the widths for non-administrators; FGOrder sets the right ones when the form
    // loads.
    FG = MakeListGrid(this, model_, FinderWidths(false));
    // 120 from the edge and 240 narrower than the window: 8265 - 240 = 8025, which leaves 120 on
    // the other side too.
    place(FG, kClientWidth, 120, 1200, kClientWidth - 240, 4920);

    Label11 = caption(this, "Label11", QStringLiteral("اجمالي الربح :"), 5500, 6270, 1300);
    Totallbl = caption(this, "Totallbl", QStringLiteral("0.00"), 6850, 6270, 1300);

    // The list export: the toggle stays hidden on this window, so the frame never opens.
    ownerButton3 = ListPictureButton(this, "ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "),
                                     kClientWidth, 5880, 240, 600);
    reports::ListExportSource source;
    source.adminOnlyColumns = {FinderCol::Profit};
    buildExportFrame(this, kClientWidth, 3600, 1260, source);
}

void SalesSearchFrm::Form_Load() {
    guarded([&] {
        CentreOnScreen(this);
        Option2->setChecked(true);
        SetListPeriodToToday(DTFrom, DTTo);
        // Cleared before the list is filled, so a choice that the fill itself makes current can
        // still set it.
        ChosenCustomerId = 0;
        FillChoiceCombo(CustNametxt, ActiveCustomerChoices(db()));
        FGOrder();
    });
}

// The right is read anew on each call, so the profit total and the column widths follow whoever is
// logged in at that search.
void SalesSearchFrm::FGOrder() {
    ResetListGrid(FG, model_);
    Totallbl->setText(QStringLiteral("0.00"));
    const bool admin = IsAdmin(session().CurrentStaffId);
    Label11->setVisible(admin);
    Totallbl->setVisible(admin);
    SetListColumnWidths(FG, FinderWidths(admin));
}

// Qt reports -1 when the list has no current entry; the id chosen last is then kept.
void SalesSearchFrm::CustNametxt_Click(int index) {
    if (index >= 0) ChosenCustomerId = ChoiceId(CustNametxt, index);
}

// Number and period are filled in whichever option is set; the mode tells the store which of them
// count. The customer is left unset while the list stands on entry 0.
SalesListFilter SalesSearchFrm::filter() const {
    SalesListFilter f;
    f.mode = Option1->isChecked() ? SalesListMode::InvoiceNumber : SalesListMode::Customer;
    f.invoiceNumber = InvNotxt->text();
    if (ChoiceListIndex(CustNametxt) != 0) f.customerId = ChosenCustomerId;
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

void SalesSearchFrm::ownerButton1_Click() {
    guarded([&] {
        // Searching comes before FGOrder, so if the search throws, the earlier result is still on
        // the grid.
        SalesListStore::Found found = SalesListStore(db()).search(filter());
        FGOrder();
        if (found.sales.empty()) return;
        Currency profits;
        // FinderRows adds up the profits while it builds the rows, so the total can be written
        // only after it.
        FillListGrid(FG, model_, FinderRows(found.sales, &profits));
        Totallbl->setText(profits.toString());
    });
}

void SalesSearchFrm::ownerButton2_Click() { forms().unload(this); }

void SalesSearchFrm::FG_Click(const QModelIndex& index) {
    // An id of 0 means that the click has no invoice behind it.
    const qint64 id = ClickedListId(FG, model_, index);
    if (id == 0) return;
    // The id is captured by value, so the command does not depend on the grid or this window when
    // it runs.
    OpenFromFinder(this, [id] { return runNamedCommand(kSalesFormCommand, id); });
}

}  // namespace tirvex
