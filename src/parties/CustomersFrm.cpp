/*
 * Runs the modal window where customers are searched, entered, changed and deleted, and where one
 * can be chosen for the form that opened it. Form_Load puts the window into its empty state; a
 * search fills the grid, and a click on a grid row loads that customer into the boxes. From then
 * on editing_ and loadedId_ decide whether a save updates that customer or inserts a new one.
 * rowIds_ and selectedRow_ count grid rows from 1, with entry 0 as a placeholder, and must change
 * whenever the grid does. Loading, searching, saving and deleting run inside guarded.
 */
#include "parties/CustomersFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <stdexcept>

#include "catalogue/BoxRules.h"
#include "controls/ExchangePanel.h"
#include "controls/FormBehaviour.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/TaxDetails.h"
#include "core/Twips.h"
#include "core/WebExchange.h"
#include "parties/CustomerGridModel.h"
#include "parties/CustomerLists.h"
#include "parties/CustomerPicker.h"
#include "parties/CustomerBalancePrint.h"
#include "parties/CustomerCirclefrm.h"
#include "parties/CustomerExchange.h"
#include "parties/PartyCardForm.h"
#include "reports/ListExport.h"
#include "controls/FormParts.h"

Q_LOGGING_CATEGORY(lcCustomers, "tirvex.parties.customers")

namespace tirvex {

namespace {

constexpr int kClientWidth = 11520;
constexpr int kClientHeight = 9300;
// The rows the address's parts added push the search, the list and the commands down by this.
constexpr int kAddressRow = 660;
// The grid's columns: name, phone, city, balance.
constexpr int kColumnTwips[] = {3500, 1500, 2500, 1500};

// The one right that both saving and deleting ask for.
const QString kCustomersRight = QStringLiteral("CheckCust");

}  // namespace

// The static object is shared by every instance, so a link set once through this reference holds
// for windows created later.
CustomersFrm::Links& CustomersFrm::links() {
    static Links links;
    return links;
}

// The order matters: buildSearch hands gridModel_ to the grid, so the model comes first, and the
// tab chain and the connections use widget pointers that the four build methods set.
CustomersFrm::CustomersFrm() {
    ShapePartyWindow(this, "CustomersFrm", QStringLiteral("العمـــلاء"));
    setModal(true);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));

    gridModel_ = new CustomerGridModel(this);
    buildBoxes();
    buildSearch();
    buildCommands();
    buildOutputs();

    setTabChain({Nametxt, ContactPersontxt, Addresstxt, Citytxt, PostCodetxt, Countrytxt, Phonetxt, Faxtxt, Mobiletxt, Emailtxt, VATtxt, Streettxt, BuildingNotxt, Districttxt, AdditionalNotxt, ActiveCheck, Commenttxt, Option1, Option2, Rasidtxt, NameSearchtxt, SearchFieldtxt, Activeonlycheck, ownerButton9, Check1, StaffFG, NewBut, SaveBut, DeleteBut, ownerButton2, ownerButton3, ownerButton10});
    // The notes box keeps Enter for a new line.
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(StaffFG, &QTableView::clicked, this, &CustomersFrm::StaffFG_Click);
    connect(SaveBut, &OwnerButton::Click, this, &CustomersFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &CustomersFrm::DeleteBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &CustomersFrm::NewBut_Click);
    connect(ownerButton9, &OwnerButton::Click, this, &CustomersFrm::ownerButton9_Click);
    connect(Check1, &QCheckBox::clicked, this, &CustomersFrm::Check1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &CustomersFrm::ownerButton2_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &CustomersFrm::ownerButton3_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &CustomersFrm::ownerButton10_Click);
}

void CustomersFrm::buildBoxes() {
    constexpr int width = 3600;
    constexpr int columns[] = {120, 3960, 7800};
    constexpr int rows[] = {120, 780, 1440, 2100, 2760, 3420};
    const CardBoxName boxes[] = {
        {&Nametxt, "Nametxt", QStringLiteral("الاسم")},
        {&ContactPersontxt, "ContactPersontxt", QStringLiteral("الشخص المسئول / المندوب")},
        {&Addresstxt, "Addresstxt", QStringLiteral("العنوان")},
        {&Citytxt, "Citytxt", QStringLiteral("المدينة")},
        {&PostCodetxt, "PostCodetxt", QStringLiteral("الرمز البريدي")},
        {&Countrytxt, "Countrytxt", QStringLiteral("البلد")},
        {&Phonetxt, "Phonetxt", QStringLiteral("الهاتف")},
        {&Faxtxt, "Faxtxt", QStringLiteral("فاكس")},
        {&Mobiletxt, "Mobiletxt", QStringLiteral("جوال")},
        {&Emailtxt, "Emailtxt", QStringLiteral("البريد الالكتروني")},
        {&VATtxt, "VATtxt", QStringLiteral("VAT Number")},
        {&Streettxt, "Streettxt", QStringLiteral("الشارع")},
        {&BuildingNotxt, "BuildingNotxt", QStringLiteral("رقم المبنى")},
        {&Districttxt, "Districttxt", QStringLiteral("الحي")},
        {&AdditionalNotxt, "AdditionalNotxt", QStringLiteral("الرقم الإضافي")},
    };
    // Three boxes to a row, in the order of the table: the fifteen fill rows 0 to 4 and leave
    // rows[5] to the notes. BuildingNotxt, for example, has index 12, so it takes columns[0] and
    // rows[4], that is 120 and 2760. Adding or moving an entry shifts every box after it.
    for (size_t i = 0; i < std::size(boxes); ++i)
        *boxes[i].member =
            CardBox(this, kClientWidth, boxes[i].name, boxes[i].caption, columns[i % 3], rows[i / 3], width);
    // Two boxes and the gap of 240 between them: 2 * 3600 + 240 = 7440, so the notes run from 120
    // to 7560, where the second column ends.
    PartyLabel(this, kClientWidth, QStringLiteral("ملاحظات"), columns[0], rows[5], 2 * width + 240);
    // Above the notes' label, at the far end of its row.
    ActiveCheck = makeNamed<QCheckBox>(this, "ActiveCheck");
    ActiveCheck->setText(QStringLiteral("نشط"));
    // 3960 + 3600 - 900 = 6660, so the check box ends at 7560, level with the end of the notes.
    place(ActiveCheck, kClientWidth, columns[1] + width - 900, rows[5] - 60, 900, 330);

    Commenttxt = makeNamed<QPlainTextEdit>(this, "Commenttxt");
    // Without this a Tab typed in the notes would insert a tab character instead of moving to the
    // next control.
    Commenttxt->setTabChangesFocus(true);
    place(Commenttxt, kClientWidth, columns[0], rows[5] + 240, 2 * width + 240, 690);
    BoxRules::colour(Commenttxt);
    selectOnEntry(Commenttxt);

    // The opening amount stands in the third column beside the notes. Its height of 930 matches
    // the notes' label offset of 240 plus their 690.
    Frame2 = BuildOpeningFrame(*this, kClientWidth, "Frame2",
                               {columns[2], rows[5], width, 930, 120, 300, 120, 600, 270, 1140, 420, 2280, 330});
}

void CustomersFrm::buildSearch() {
    // 3840 + 660 = 4500; the search controls are placed from this line.
    constexpr int labelTop = 3840 + kAddressRow;
    BuildPartySearch(*this, this, kClientWidth, labelTop);
    ownerButton9 = captionButton(this, "ownerButton9", QString());
    ShowButtonPicture(ownerButton9, ButtonPicture::Search, QStringLiteral("بحث"));
    place(ownerButton9, kClientWidth, 6780, labelTop + 195, 600, 420);
    Check1 = makeNamed<QCheckBox>(this, "Check1");
    Check1->setText(QStringLiteral("العملاء الغير مسددين"));
    place(Check1, kClientWidth, 7560, labelTop + 240, 2400, 330);

    StaffFG = makeNamed<QTableView>(this, "StaffFG");
    ShapePartyGrid(StaffFG, gridModel_);
    // The grid covers 120 to 9480 across and 5220 to 8520 down.
    place(StaffFG, kClientWidth, 120, 4560 + kAddressRow, 9360, 3300);
}

void CustomersFrm::buildCommands() {
    // The commands start level with the grid's top at 5220, and 120 beyond its edge at 9480.
    BuildPartyCommands(*this, kClientWidth, 9600, 4560 + kAddressRow, 1800, 540, false);
    ownerButton10 = captionButton(this, "ownerButton10", QStringLiteral("اختيار العميل من الموردين"));
    place(ownerButton10, kClientWidth, 120, 8010 + kAddressRow, 2700, 465);
}

// ---- the record side ------------------------------------------------------------------------

void CustomersFrm::StaffFGOrder() {
    EmptyPartyGrid(StaffFG, gridModel_, kColumnTwips);
    // No row is left standing for the choose button once the list is gone.
    rowIds_.assign(1, 0);
    selectedRow_ = 0;
}

// The opening amount and its debit or credit side are not touched here; PrepareForm resets them
// itself.
void CustomersFrm::clearBoxes() {
    for (QLineEdit* box : {Nametxt, ContactPersontxt, Addresstxt, Citytxt, Phonetxt, Faxtxt, Mobiletxt, Emailtxt, VATtxt,
                           Streettxt, BuildingNotxt, Districttxt, AdditionalNotxt})
        box->clear();
    Commenttxt->clear();
    PostCodetxt->setEnabled(true);
    Countrytxt->setEnabled(true);
    ActiveCheck->setChecked(true);
}

// After this a save inserts a new customer, and DeleteBut_Click returns at once because editing_
// is false.
void CustomersFrm::leaveLoadedCustomer() {
    editing_ = false;
    loadedId_ = 0;
    DeleteBut->setEnabled(false);
}

void CustomersFrm::PrepareForm() {
    clearBoxes();
    Check1->setChecked(false);
    Option1->setChecked(true);
    Rasidtxt->setText(QStringLiteral("0"));
    NameSearchtxt->clear();
    // PrepareForm runs again after each save, delete and press of the new button, so the old
    // entries must go before the list is filled or they would pile up.
    SearchFieldtxt->clear();
    // The entries follow CustomerSearchField: name 0, contact person 1, city 2, VAT number 3. A
    // change to one needs the same change to the other.
    SearchFieldtxt->addItems({QStringLiteral("الاسم"), QStringLiteral("المندوب"), QStringLiteral("المدينة"),
                              QStringLiteral("VAT number")});
    SearchFieldtxt->setCurrentIndex(0);
    Activeonlycheck->setChecked(true);
    leaveLoadedCustomer();
    StaffFGOrder();
}

// Also run by the new button, by unticking Check1 and before a web import, so each of these drops
// the loaded customer and the list.
void CustomersFrm::Form_Load() {
    guarded([&] { PrepareForm(); });
    Frame7->hide();
    // Zero stands for no choice, so an opener does not mistake an earlier selection for a new one.
    session().SelectedPartyId = 0;
}

// Resets the row and editing state only; the boxes are put right by the next Form_Load.
void CustomersFrm::Form_Unload() {
    rowIds_.assign(1, 0);
    selectedRow_ = 0;
    editing_ = false;
    loadedId_ = 0;
}

void CustomersFrm::NewBut_Click() { Form_Load(); }

void CustomersFrm::StaffFG_Click(const QModelIndex& index) {
    // While the list of unpaid customers is shown, a click neither loads a customer nor chooses a
    // row.
    if (Check1->isChecked() || !index.isValid() || !StaffFG->isEnabled()) return;
    guarded([&] {
        // The view counts rows from 0 and rowIds_ from 1: a click on the first row gives
        // index.row() 0 and reads rowIds_[1].
        const int row = index.row() + 1;
        if (row >= int(rowIds_.size())) return;
        selectedRow_ = row;
        const std::optional<CustomerRecord> r = CustomerStore(db()).read(rowIds_[size_t(row)]);
        // The customer may have been deleted since the list was read; the boxes and the loaded
        // customer then stay as they are.
        if (!r) return;
        ShowPartyCard(*this, *r);
        Streettxt->setText(r->Street);
        BuildingNotxt->setText(r->BuildingNo);
        Districttxt->setText(r->District);
        AdditionalNotxt->setText(r->AdditionalNo);
        // A side other than credit (a row written elsewhere with its name alone) shows as debit.
        (r->MD == 2 ? Option2 : Option1)->setChecked(true);
        DeleteBut->setEnabled(true);
        // Set after the boxes are filled, so that a save which updates loadedId_ writes what was
        // loaded from that same row and then changed by the user.
        editing_ = true;
        loadedId_ = rowIds_[size_t(row)];
    });
}

// The texts are taken as typed; the store trims the address parts and turns the digits of the
// building and additional numbers into ASCII when it writes them.
CustomerRecord CustomersFrm::collectInput() const {
    CustomerRecord r = CollectPartyCard<CustomerRecord>(*this);
    r.Street = Streettxt->text();
    r.BuildingNo = BuildingNotxt->text();
    r.District = Districttxt->text();
    r.AdditionalNo = AdditionalNotxt->text();
    return r;
}

// Stops at the first problem, shows it and puts the focus on its box, so the user corrects one box
// at a time. Boxes holding nothing but spaces count as not given for the VAT number, building
// number and post code.
bool CustomersFrm::taxDetailsSound() {
    // The buyer's details a tax invoice carries, each checked when given.
    const auto refuse = [](const QString& problem, QLineEdit* box) {
        showError(problem);
        box->setFocus();
        return false;
    };
    if (!VATtxt->text().trimmed().isEmpty()) {
        if (QString p = VatNumberProblem(VATtxt->text()); !p.isEmpty()) return refuse(p, VATtxt);
    }
    if (!BuildingNotxt->text().trimmed().isEmpty()) {
        if (QString p = BuildingNumberProblem(BuildingNotxt->text()); !p.isEmpty()) return refuse(p, BuildingNotxt);
    }
    if (!PostCodetxt->text().trimmed().isEmpty()) {
        if (QString p = PostalCodeProblem(PostCodetxt->text()); !p.isEmpty()) return refuse(p, PostCodetxt);
    }
    // Passed on even when empty, unlike the three above, so AdditionalNumberProblem itself decides
    // about an empty box.
    if (QString p = AdditionalNumberProblem(AdditionalNotxt->text()); !p.isEmpty()) return refuse(p, AdditionalNotxt);
    return true;
}

void CustomersFrm::SaveBut_Click() {
    guarded([&] {
        // The tests run from left to right and stop at the first failure, before the boxes are
        // collected or the database is touched.
        if (!PartyNameGiven(*this) || !CheckRight(kCustomersRight) || !taxDetailsSound()) return;
        const CustomerRecord record = collectInput();
        CustomerStore store(db());
        // editing_ picks the path. insertNew gives no id when the name is taken, which arrives
        // here as false; the update path does not test the name and reports true unless it throws.
        const bool saved = SavePartyCard(
            editing_, [&] { return store.insertNew(record).has_value(); },
            [&] {
                store.update(loadedId_, record);
                return true;
            },
            QStringLiteral("العميل ") + record.Name + QStringLiteral(" تم تسجيله مسبقاً !"), Nametxt);
        // A refused save keeps the boxes as typed, so the user can change the name and try again.
        if (saved) PrepareForm();
    });
}

void CustomersFrm::DeleteBut_Click() {
    if (!editing_) return;
    guarded([&] {
        if (!CheckRight(kCustomersRight)) return;
        CustomerStore store(db());
        const auto refuse = [&](DeleteOutcome outcome) {
            if (outcome == DeleteOutcome::CashCustomer)
                showError(QStringLiteral("لا يمكن حذف العميل النقدي"));
            else
                showError(QStringLiteral("لا يمكن حذف العميل لوجود فواتير أو سندات أو مرتجعات أو بطاقات صيانة مسجلة باسمه"));
        };
        // Both reasons to refuse are tested before the question, so the user is not asked to
        // confirm a delete that cannot happen.
        if (loadedId_ == kCashCustomerId) return refuse(DeleteOutcome::CashCustomer);
        if (store.hasDocuments(loadedId_)) return refuse(DeleteOutcome::HasDocuments);
        if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
        // remove repeats both tests, because a document may have been recorded while the question
        // was open. Its outcome is final, and the window is reset only after an actual delete.
        if (const DeleteOutcome outcome = store.remove(loadedId_); outcome != DeleteOutcome::Deleted)
            return refuse(outcome);
        showInfo(QStringLiteral("تم حذف البيانات"));
        PrepareForm();
    });
}

// ---- the lists ------------------------------------------------------------------------------

CustomerFilter CustomersFrm::filter() const { return PartyFilterOf<CustomerFilter>(*this); }

void CustomersFrm::showList(const std::vector<ListedCustomer>& customers) {
    if (customers.empty()) {
        StaffFGOrder();
        return;
    }
    // A new list leaves no row chosen: the row that was clicked now holds another customer.
    selectedRow_ = 0;
    // The ids and the grid lines come from the same vector in the same order, which is what lets a
    // clicked row find its customer.
    ListedRowIds(rowIds_, customers);
    gridModel_->fill(BalanceLines(customers));
    // Row clicks, printing and the XML export do nothing while the grid is disabled, so a filled
    // list has to enable it.
    StaffFG->setEnabled(true);
}

void CustomersFrm::ownerButton9_Click() {
    guarded([&] {
        const BusyCursor busy;
        // The search runs before anything is cleared, so if it throws, the boxes, the loaded
        // customer and the old list remain.
        const std::vector<ListedCustomer> found = SearchCustomers(db(), filter());
        clearBoxes();
        leaveLoadedCustomer();
        showList(found);
    });
}

// Unlike a search, this leaves the boxes and the loaded customer alone.
void CustomersFrm::FillFG() {
    guarded([&] { showList(ActiveCustomers(db())); });
}

void CustomersFrm::NotPayed() {
    // The grid is emptied before the query, so a failing read leaves no ordinary list standing
    // under a ticked Check1.
    StaffFGOrder();
    guarded([&] {
        const BusyCursor busy;
        const std::vector<ListedCustomer> owing = UnpaidCustomers(db(), filter());
        clearBoxes();
        leaveLoadedCustomer();
        showList(owing);
    });
}

// Connected to clicked, which Qt does not emit for setChecked, so the unticking in PrepareForm
// does not come back here.
void CustomersFrm::Check1_Click() {
    if (Check1->isChecked())
        NotPayed();
    else
        Form_Load();
}

// ---- the picker -----------------------------------------------------------------------------

QString CustomersFrm::listedName(int gridRow) const { return gridModel_->cellText(gridRow, 0); }

// The tag is read at the moment of choosing, and the name is the one the list shows, not the one
// in the boxes, which may have been edited. Closing is handed over as a second action.
void CustomersFrm::ownerButton2_Click() {
    ChooseListedParty(
        rowIds_, selectedRow_,
        [&](qint64 id) { HandOverCustomer(session().PickerCaller, id, listedName(selectedRow_)); },
        [&] { ownerButton3_Click(); });
}

void CustomersFrm::ownerButton3_Click() { ClosePartyMaster(*this); }

void CustomersFrm::ownerButton10_Click() {
    if (!links().supplierPicker) {
        showInfo(QStringLiteral("هذه النافذة غير متاحة بعد"));
        return;
    }
    // The opener's tag and choice come back once the supplier picker has filled the boxes, so a
    // customer chosen afterwards still reaches the form that opened this one.
    Session& s = session();
    // Copies, because the session's own values change while the supplier picker runs.
    const QString tag = s.PickerCaller;
    const qint64 chosen = s.SelectedPartyId;
    s.PickerCaller = PickerTag::SupplierToCustomer;
    // The two lines that put the opener's values back run after a failure too, as long as guarded
    // keeps the exception from leaving this method.
    guarded([&] { links().supplierPicker(); });
    s.PickerCaller = tag;
    s.SelectedPartyId = chosen;
}

// ---- outputs of the list ------------------------------------------------------------------

void CustomersFrm::buildOutputs() {
    // 8010 + 660 = 8670, below the grid's end at 8520. The buttons of this row follow each other
    // with gaps of 120: ownerButton11, for example, covers 2940 to 4440 and ownerButton34 starts
    // at 4560.
    constexpr int top = 8010 + kAddressRow;
    ownerButton1 = captionButton(this, "ownerButton1", QString());
    place(ownerButton1, kClientWidth, 8400, top, 600, 465);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("طباعة"));
    ownerButton4 = captionButton(this, "ownerButton4", QString());
    place(ownerButton4, kClientWidth, 7680, top, 600, 465);
    ShowButtonPicture(ownerButton4, ButtonPicture::ExportPanel, QStringLiteral("تصدير"));
    ExportFrm = BuildPartyExportFrame(this, kClientWidth, 7080, 7080, "ownerButton5", ownerButton5, ownerButton6, 240, 540);
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("CustomersFrm")),
                                                CustomerBalanceExportSource());
    // This window's own design shows the toggle and offers both exports.
    ownerButton4->setVisible(true);

    xmlbut = captionButton(this, "xmlbut", QStringLiteral("Export to XML"));
    place(xmlbut, kClientWidth, 6120, top, 1440, 465);
    ownerButton34 = captionButton(this, "ownerButton34", QStringLiteral("Import XML"));
    place(ownerButton34, kClientWidth, 4560, top, 1440, 465);
    ownerButton11 = captionButton(this, "ownerButton11", QStringLiteral("تقيم العميل"));
    place(ownerButton11, kClientWidth, 2940, top, 1500, 465);

    // A file with more records than the list holds ends there, as the list always has.
    exchange_ = new ExchangePanel(this, {.kind = ExchangeKind::Customers,
                                         .saveButton = "ownerButton16",
                                         .cancelButton = "ownerButton17",
                                         .download = {.rowLimit = 32767},
                                         .merge = mergeDownloadedCustomers});
    // The frame, its grid and its two buttons come from the exchange panel; the members here just
    // point to them. The frame covers 120 to 9480 across and 4500 to 8580 down, so while shown it
    // lies over the search controls and the list but leaves the commands and the bottom row free.
    Frame7 = exchange_->frame();
    place(Frame7, kClientWidth, 120, 3840 + kAddressRow, 9360, 4080);
    Grid_Pesquisa = exchange_->grid();
    // Placed within the frame, so the width given is the frame's 9360 and not the window's.
    place(Grid_Pesquisa, 9360, 120, 240, 9120, 3180);
    ownerButton16 = exchange_->saveButton();
    place(ownerButton16, 9360, 120, 3510, 1800, 450);
    ownerButton17 = exchange_->cancelButton();
    place(ownerButton17, 9360, 2040, 3510, 1800, 450);

    connect(ownerButton1, &OwnerButton::Click, this, &CustomersFrm::ownerButton1_Click);
    connect(ownerButton11, &OwnerButton::Click, this, &CustomersFrm::ownerButton11_Click);
    connect(xmlbut, &OwnerButton::Click, this, &CustomersFrm::xmlbut_Click);
    connect(ownerButton34, &OwnerButton::Click, this, &CustomersFrm::ownerButton34_Click);
}

void CustomersFrm::ownerButton1_Click() {
    if (!StaffFG->isEnabled()) return;
    // Prints the grid's text as it stands, and passes on whether it is the list of unpaid
    // customers.
    PrintCustomerBalances(reports::gridText(*gridModel_), Check1->isChecked());
}

void CustomersFrm::ownerButton11_Click() {
    // Zero means that no row was clicked since the list was last filled or emptied.
    if (selectedRow_ == 0) {
        showError(QStringLiteral("من فضلك اضغط على السجل الخاص بالعميل أولاً..."));
        Nametxt->setFocus();
        return;
    }
    if (Nametxt->text().isEmpty()) return;
    CustomerCirclefrm& chart = forms().form<CustomerCirclefrm>();
    // The chart takes the name from the box, not from the grid row, and gets it before it is
    // shown.
    chart.Producttxt->setEditText(Nametxt->text());
    forms().show(&chart, ShowMode::Modal);
}

void CustomersFrm::xmlbut_Click() {
    if (!StaffFG->isEnabled()) return;
    QList<qint64> ids;
    // Starts at 1 to skip the placeholder: with rowIds_ holding 0, 7 and 9, the export gets 7 and
    // 9.
    for (size_t r = 1; r < rowIds_.size(); ++r) ids << rowIds_[r];
    exportListedCustomers(ids);
}

void CustomersFrm::ownerButton34_Click() {
    // The reset comes first because Form_Load hides Frame7, the frame that belongs to the exchange
    // panel.
    NewBut_Click();
    Pesquisar_Ficheiro();
}

void CustomersFrm::Pesquisar_Ficheiro() { exchange_->download(); }

}  // namespace tirvex
