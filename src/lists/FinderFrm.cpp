/*
 * Runs the window that finds sales or purchase invoices and opens the one clicked. The role picks
 * the columns, filter, store and form to open; a role other than Sales takes the purchase path
 * throughout. Form_Load sets the default filter, and each search turns the controls into a filter,
 * queries the store, then clears and refills the grid. The sales side also keeps the chosen
 * customer's id between events and totals the profit, which is shown to administrators alone.
 */
#include "lists/FinderFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "documents/DocumentList.h"
#include "lists/ListWindows.h"
#include "lists/PurchaseLists.h"
#include "lists/SalesLists.h"
#include "mainwindow/Commands.h"
#include "parties/CustomerLists.h"
#include "reports/ListExport.h"

namespace tirvex {

// The model is created in the initialiser list because build() passes it to the grid, and its
// headers depend on the role.
FinderFrm::FinderFrm(FinderRole role)
    : role_(role),
      model_(new DocumentListModel(role == FinderRole::Sales ? FinderHeaders() : PurchaseFinderHeaders(), this)) {
    const FinderLook& look = FinderLookOf(role);
    setObjectName(look.name);
    ShapeFinderWindow(this, look.title, look.width, look.height);
    if (role == FinderRole::Purchases) model_->setUncolouredWhenEmpty({PurchaseFinderCol::Pay});
    // The tab order, focus colours and connections below use the controls created here, so this
    // has to come first.
    build();

    ChainTabOrder({Option1, InvNotxt, Option2, partyBox, DTFrom, DTTo, ownerButton1, ownerButton2, FG});
    colourOnFocus(InvNotxt);
    colourOnFocus(partyBox);

    // Two signals are needed: currentIndexChanged stays silent when the user picks the current
    // entry again, while activated reports that too. The purchase finder needs neither, as it
    // reads its list at search time.
    if (role == FinderRole::Sales) {
        connect(partyBox, &QComboBox::currentIndexChanged, this, &FinderFrm::partyChosen);
        connect(partyBox, &QComboBox::activated, this, &FinderFrm::partyChosen);
    }
    connect(ownerButton1, &OwnerButton::Click, this, &FinderFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &FinderFrm::ownerButton2_Click);
    // A finder has no close box: Esc leaves it by its exit button.
    setExitButton(ownerButton2);
    connect(FG, &QTableView::clicked, this, &FinderFrm::FG_Click);
}

void FinderFrm::build() {
    const FinderLook& look = FinderLookOf(role_);
    const bool sales = role_ == FinderRole::Sales;
    const int w = look.width;
    buildFilterRows(this, look);

    ownerButton1 = ListPictureButton(this, "ownerButton1", ButtonPicture::Search, QStringLiteral("بحث"), w,
                                     look.searchRight, look.buttonsTop, look.buttonSize);
    ownerButton2 = ListPictureButton(this, "ownerButton2", ButtonPicture::Exit, QStringLiteral("خروج"), w,
                                     look.exitRight, look.buttonsTop, look.buttonSize);

    // The sales grid starts with the widths for users who are not administrators; FGOrder sets
    // those that fit the current user.
    FG = MakeListGrid(this, model_, sales ? FinderWidths(false) : PurchaseFinderWidths());
    // Leaves the same margin on both sides: the sales window has 8265 - 2 * 120 = 8025 twips for
    // its grid.
    place(FG, w, look.gridRight, look.gridTop, w - 2 * look.gridRight, look.gridHeight);

    if (sales) {
        Label11 = finderCaption(this, look, "Label11", QStringLiteral("اجمالي الربح :"), 5500, 6270, 1300);
        Totallbl = finderCaption(this, look, "Totallbl", QStringLiteral("0.00"), 6850, 6270, 1300);
        holdLongestText(Totallbl, kLargestAmountText);
    }

    // The list export; on the sales finder the toggle stays hidden, so the frame never opens.
    ownerButton3 = ListPictureButton(this, "ownerButton3", ButtonPicture::ExportPanel, QStringLiteral("Export as "), w,
                                     look.exportRight, look.exportTop, 600);
    reports::ListExportSource source;
    // The profit column is reserved for administrators in the export as well, in line with the
    // total that FGOrder hides from others.
    if (sales)
        source.adminOnlyColumns = {FinderCol::Profit};
    else
        source.sourceColumns = PurchaseXmlColumns(PurchaseXmlGrid::SixColumns);
    buildExportFrame(this, w, look.frameRight, look.frameTop, source);
}

void FinderFrm::Form_Load() {
    guarded([&] {
        CentreOnScreen(this);
        // Cleared before the list is filled, because a change of the current entry while filling
        // may run partyChosen, whose id should then stand.
        chosenPartyId = 0;
        showDefaults(role_ == FinderRole::Sales ? ActiveCustomerChoices(db()) : PurchaseListStore(db()).suppliers());
        FGOrder();
    });
}

// Empties the grid and, for sales, resets the total and fits the window to the user's rights. The
// rights are looked up at each call, so a change of user takes effect at the next search.
void FinderFrm::FGOrder() {
    ResetListGrid(FG, model_);
    // The total and its caption are created for the sales role alone, so other roles must not get
    // past this line.
    if (role_ != FinderRole::Sales) return;
    Totallbl->setText(QStringLiteral("0.00"));
    const bool admin = IsAdmin(session().CurrentStaffId);
    Label11->setVisible(admin);
    Totallbl->setVisible(admin);
    SetListColumnWidths(FG, FinderWidths(admin));
}

void FinderFrm::partyChosen(int index) {
    // An index of -1 means that no entry is current; the id chosen last is then kept.
    if (index >= 0) chosenPartyId = ChoiceId(partyBox, index);
}

SalesListFilter FinderFrm::salesFilter() const {
    SalesListFilter f;
    // The other fields are filled in whichever mode is set; the mode tells the store what kind of
    // search is wanted.
    f.mode = Option1->isChecked() ? SalesListMode::InvoiceNumber : SalesListMode::Customer;
    f.invoiceNumber = InvNotxt->text();
    // At position 0 the filter names no customer. Any other position takes the id remembered by
    // partyChosen, not the one under the box's current index.
    if (ChoiceListIndex(partyBox) != 0) f.customerId = chosenPartyId;
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

PurchaseListFilter FinderFrm::purchaseFilter() const {
    PurchaseListFilter f;
    f.mode = Option1->isChecked() ? PurchaseListMode::Number : PurchaseListMode::Period;
    f.number = InvNotxt->text();
    // The supplier is read from the list at this moment, so chosenPartyId plays no part here.
    f.supplierId = listedParty();
    f.from = DTFrom->date();
    f.to = DTTo->date();
    return f;
}

void FinderFrm::ownerButton1_Click() {
    guarded([&] {
        if (role_ == FinderRole::Sales) {
            // The search runs before the grid is cleared, so one that throws leaves the earlier
            // rows in place.
            SalesListStore::Found found = SalesListStore(db()).search(salesFilter());
            FGOrder();
            // With nothing found, the grid stays empty and the total at 0.00, as FGOrder has just
            // left them.
            if (found.sales.empty()) return;
            Currency profits;
            // FinderRows adds up the profits while it makes the rows, so the total can only be
            // shown after this call. Its label is set for every user but is visible to
            // administrators alone.
            FillListGrid(FG, model_, FinderRows(found.sales, &profits));
            Totallbl->setText(profits.toString());
        } else {
            PurchaseListStore::Found found = PurchaseListStore(db()).search(purchaseFilter());
            FGOrder();
            if (found.purchases.empty()) return;
            FillListGrid(FG, model_, PurchaseFinderRows(found.purchases));
        }
    });
}

void FinderFrm::ownerButton2_Click() { forms().unload(this); }

void FinderFrm::FG_Click(const QModelIndex& index) {
    const qint64 id = ClickedListId(FG, model_, index);
    // An id of 0 means the click gave no document to open.
    if (id == 0) return;
    const QString command = role_ == FinderRole::Sales ? kSalesFormCommand : kPurchaseFormCommand;
    // The command and id are captured by value, so the callback does not depend on this function's
    // local variables.
    OpenFromFinder(this, [command, id] { return runNamedCommand(command, id); });
}

}  // namespace tirvex
