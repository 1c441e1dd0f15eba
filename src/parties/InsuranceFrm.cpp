/*
 * Runs the supplier window: a card of text boxes with an opening balance, above a searchable list
 * of suppliers. The constructor builds and connects the widgets; Form_Load then empties the card
 * and fills the list from SupplierStore. showList keeps supplierIds_ in step with the grid rows,
 * and a click uses it to read that supplier back into the boxes. editing_ and loadedId_ record
 * whether the card holds a stored supplier, which decides between insert and update on saving and
 * whether deletion is possible. After a save or a delete the form is emptied first and the list
 * refilled second.
 */
#include "parties/InsuranceFrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

#include "catalogue/BoxRules.h"
#include "controls/ExchangePanel.h"
#include "controls/FormBehaviour.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "core/WebExchange.h"
#include "core/WindowRoutines.h"
#include "mainwindow/MenuEntries.h"
#include "parties/CustomerGridModel.h"
#include "parties/CustomerPicker.h"
#include "parties/CustomersFrm.h"
#include "parties/PartyCardForm.h"
#include "parties/SupplierExchange.h"
#include "parties/SupplierPicker.h"
#include "parties/SupplierReport.h"
#include "controls/FormParts.h"

Q_LOGGING_CATEGORY(lcSuppliers, "tirvex.parties.suppliers")

namespace tirvex {

namespace {

// Sizes in this window are in twips. The form size is the outer window that Form_Load applies; the
// client size is the inner area against which the controls are laid out.
constexpr int kFormWidth = 12000;
constexpr int kFormHeight = 9570;
constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 9060;
// One width per grid column, in the order of the captions given to the model. They add up to
// 10500, inside the grid's width of 11640.
constexpr int kColumnTwips[] = {1000, 2000, 1500, 1500, 1500, 1500, 1500};

// Entry 0 of the search field list; while it is chosen, search() shows the whole list.
const QString kChoose = QStringLiteral("-- Choose --");

}  // namespace

// Drops trailing zeros and then a bare decimal point: "1500.0000" becomes "1500." and then "1500",
// and "-250.5000" becomes "-250.5". This relies on the plain text having a decimal part, since the
// loop would otherwise eat the zeros of a whole number.
QString SupplierBalanceText(const Currency& balance) {
    // An invalid amount is passed through as its own text, untrimmed.
    if (!balance.isValid()) return balance.toPlainText();
    QString text = balance.toPlainText();
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

InsuranceFrm::InsuranceFrm() {
    ShapePartyWindow(this, "InsuranceFrm", QStringLiteral("الشركات"));
    resize(twips(kClientWidth), twips(kClientHeight));

    // The model must exist before buildList(), which attaches the grid to it.
    gridModel_ = new BalanceGridModel({QStringLiteral("الكود"), QStringLiteral("الاسم"), QStringLiteral("المدينة"),
                                       QStringLiteral("البلد"), QStringLiteral("رقم الهاتف"), QStringLiteral("الإيميل"),
                                       QStringLiteral("الرصيد")},
                                      -1, this);
    buildBoxes();
    buildList();
    buildOutputs();

    // The tab chain starts with the card's boxes in the order of boxes(), goes on to the balance
    // and the buttons, and ends in the search and the grid. The widgets must all have been built
    // by now.
    std::vector<QWidget*> order;
    for (QLineEdit* box : boxes()) order.push_back(box);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Rasidtxt, SaveBut, DeleteBut, NewBut, ownerButton10,
                                                      ownerButton2, SearchFieldtxt, SearchValuetxt, FG})
        order.push_back(w);
    setTabChain(order);
    applyFormRules(this, {.enterMovesOn = true});

    // Signals are connected after the building, so nothing set up above can start a search or a
    // handler.
    connect(FG, &QTableView::clicked, this, &InsuranceFrm::FG_Click);
    connect(SaveBut, &OwnerButton::Click, this, &InsuranceFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &InsuranceFrm::DeleteBut_Click);
    connect(NewBut, &OwnerButton::Click, this, &InsuranceFrm::NewBut_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &InsuranceFrm::ownerButton2_Click);
    connect(ownerButton10, &OwnerButton::Click, this, &InsuranceFrm::ownerButton10_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &InsuranceFrm::ownerButton1_Click);
    connect(xmlbut, &OwnerButton::Click, this, &InsuranceFrm::xmlbut_Click);
    connect(ownerButton34, &OwnerButton::Click, this, &InsuranceFrm::ownerButton34_Click);
    // Both search inputs lead to the same search(), so changing the field or typing a letter
    // refreshes the list at once. The lambda drops the signal's argument.
    connect(SearchFieldtxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { search(); }); });
    connect(SearchValuetxt, &QLineEdit::textChanged, this, [this] { guarded([&] { search(); }); });
}

// Lays the 14 boxes out four to a row: box i goes to column i % 4 and row i / 4. Phone1txt, at i =
// 5, lands in the second column and second row (3000, 720). The table stores the address of each
// member, so the loop can assign the new widgets to them.
void InsuranceFrm::buildBoxes() {
    constexpr int width = 2760;
    constexpr int columns[] = {120, 3000, 5880, 8760};
    constexpr int rows[] = {120, 720, 1320, 1920};
    const CardBoxName list[] = {
        {&Codetxt, "Codetxt", QStringLiteral("الكود")},
        {&Nametxt, "Nametxt", QStringLiteral("الاسم")},
        {&Addresstxt, "Addresstxt", QStringLiteral("العنوان 1")},
        {&Address1txt, "Address1txt", QStringLiteral("العنوان 2")},
        {&phonetxt, "phonetxt", QStringLiteral("رقم الهاتف 1")},
        {&Phone1txt, "Phone1txt", QStringLiteral("رقم الهاتف 2")},
        {&Faxtxt, "Faxtxt", QStringLiteral("رقم الفاكس")},
        {&Mobiletxt, "Mobiletxt", QStringLiteral("رقم الجوال")},
        {&Citytxt, "Citytxt", QStringLiteral("المدينة")},
        {&Ziptxt, "Ziptxt", QStringLiteral("ص . ب")},
        {&Countrytxt, "Countrytxt", QStringLiteral("البلد")},
        {&WebSitetxt, "WebSitetxt", QStringLiteral("موقع الانترنت")},
        {&Emailtxt, "Emailtxt", QStringLiteral("البريد الالكتروني")},
        {&Notetxt, "Notetxt", QStringLiteral("ملاحظات")},
    };
    for (size_t i = 0; i < std::size(list); ++i)
        *list[i].member =
            CardBox(this, kClientWidth, list[i].name, list[i].caption, columns[i % 4], rows[i / 4], width, 315);
    // The last row has only two boxes, so the frame takes its third and fourth columns: 2 * 2760 +
    // 120 = 5640 wide from 5880, ending at 11520 like the column above. Rasidtxt is used right
    // below, so the frame has to come first.
    Frame1 = BuildOpeningFrame(*this, kClientWidth, "Frame1",
                               {columns[2], rows[3], 2 * width + 120, 600, 120, 240, 1140, 240, 300, 2280, 225, 2400, 315});
    // The amount box keeps the resting colour, focused or not.
    Rasidtxt->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(239, 244, 248); }"));

    constexpr int top = 2640, w = 1500, h = 465;
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("حذف"));
    ownerButton10 = captionButton(this, "ownerButton10", QStringLiteral("اختيار المورد من العملاء"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    // The buttons step by 1620, their width plus the gap: 120, 1740, 3360 and 4980. The close
    // button is measured from the far edge instead, at 11880 - 120 - 1500 = 10260.
    place(SaveBut, kClientWidth, 120, top, w, h);
    place(DeleteBut, kClientWidth, 120 + w + 120, top, w, h);
    place(NewBut, kClientWidth, 120 + 2 * (w + 120), top, w, h);
    place(ownerButton10, kClientWidth, 120 + 3 * (w + 120), top, 2760, h);
    place(ownerButton2, kClientWidth, kClientWidth - 120 - w, top, w, h);
}

void InsuranceFrm::buildList() {
    constexpr int top = 3240;
    SearchFieldtxt =
        CaptionedBox<QComboBox>(this, kClientWidth, "SearchFieldtxt", QStringLiteral("مجال البحث"), 120, top, 1800, 315);
    BoxRules::colour(SearchFieldtxt);
    SearchValuetxt = CardBox(this, kClientWidth, "SearchValuetxt", QStringLiteral("بحث عن"), 2040, top, 2760, 315);

    FG = makeNamed<QTableView>(this, "FG");
    ShapePartyGrid(FG, gridModel_);
    // The grid fills what is left under the search row, with a margin of 120: 9060 - 3900 - 120 =
    // 5040 high. The export and download panels start at the same height.
    place(FG, kClientWidth, 120, 3900, kClientWidth - 240, kClientHeight - 3900 - 120);
}

void InsuranceFrm::buildOutputs() {
    constexpr int top = 3435;
    ownerButton1 = captionButton(this, "ownerButton1", QString());
    place(ownerButton1, kClientWidth, 5040, top, 495, 420);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("طباعة"));
    ownerButton4 = captionButton(this, "ownerButton4", QString());
    place(ownerButton4, kClientWidth, 5640, top, 495, 420);
    ShowButtonPicture(ownerButton4, ButtonPicture::ExportPanel, QStringLiteral("تصدير"));
    xmlbut = captionButton(this, "xmlbut", QStringLiteral("Export to XML"));
    place(xmlbut, kClientWidth, 6360, top, 1800, 420);
    ownerButton34 = captionButton(this, "ownerButton34", QStringLiteral("Import XML"));
    place(ownerButton34, kClientWidth, 8280, top, 1800, 420);

    // This frame and the download panel below lie over the grid's area. They are created after FG,
    // so they stack above it when shown; Form_Load hides both.
    ExportFrm = BuildPartyExportFrame(this, kClientWidth, 5040, 3900, "ownerButton3", ownerButton3, ownerButton6, 180, 600);

    // A value that is not hex ends the download silently: the rows listed before it stay, the
    // panel stays hidden.
    exchange_ = new ExchangePanel(this, {.kind = ExchangeKind::Suppliers,
                                         .saveButton = "ownerButton16",
                                         .cancelButton = "ownerButton17",
                                         .download = {.silentDecodeError = true},
                                         .merge = mergeDownloadedSuppliers});
    Frame7 = exchange_->frame();
    place(Frame7, kClientWidth, 120, 3900, kClientWidth - 240, 4900);
    Grid_Pesquisa = exchange_->grid();
    // Controls inside the panel are placed against the panel's own width, kClientWidth - 240, not
    // the window's.
    place(Grid_Pesquisa, kClientWidth - 240, 120, 240, kClientWidth - 480, 3900);
    ownerButton16 = exchange_->saveButton();
    place(ownerButton16, kClientWidth - 240, 120, 4260, 1800, 450);
    ownerButton17 = exchange_->cancelButton();
    place(ownerButton17, kClientWidth - 240, 2040, 4260, 1800, 450);

    // Company_XML takes Code, Name, Phone1, City, Country and Email from the grid's columns.
    reports::ListExportSource source;
    // Each entry is the grid column that feeds the export field at that position. The third field,
    // the phone, comes from column 4, because city and country sit before it in the grid. Column
    // 6, the balance, is left out.
    source.sourceColumns = {0, 1, 4, 2, 3, 5};
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("InsuranceFrm")), source);
    // This window shows its export button; the panel still opens only over a filled list.
    ownerButton4->setVisible(true);
}

// The order here is a contract: FG_Click and collectInput pair these boxes by position with the
// fields of SupplierRecord, and the tab chain follows it too. Adding or moving a box means
// changing both field lists in the same way. Names do not line up throughout: phonetxt holds
// Phone1 and Phone1txt holds Phone2.
std::vector<QLineEdit*> InsuranceFrm::boxes() const {
    return {Codetxt, Nametxt, Addresstxt, Address1txt, phonetxt, Phone1txt, Faxtxt,
            Mobiletxt, Citytxt, Ziptxt, Countrytxt, WebSitetxt, Emailtxt, Notetxt};
}

// ---- opening and emptying -------------------------------------------------------------------

void InsuranceFrm::Form_Load() {
    // Also serves as the reset behind the New button, so it has to work on a window already in
    // use. PrepareForm empties the grid, so the list must be filled after it.
    guarded([&] {
        SetChildWindowSize(this, QSize(twips(kFormWidth), twips(kFormHeight)));
        CenterChildWithoutClose(this);
        PrepareForm();
        FillFG();
        Frame7->hide();
        ExportFrm->hide();
    });
}

void InsuranceFrm::Form_Unload() {
    // Keeps the unused entry 0 rather than clearing the vector, because rows are counted from 1
    // and the XML export starts at begin() + 1.
    supplierIds_.assign(1, 0);
    editing_ = false;
    loadedId_ = 0;
}

// Empties the card's text boxes only; the balance, its side and the search inputs keep their
// values.
void InsuranceFrm::clearBoxes() {
    for (QLineEdit* box : boxes()) box->clear();
}

// Forgets which supplier is loaded without touching the boxes. From here on a save adds a new
// supplier instead of changing the old one.
void InsuranceFrm::leaveLoadedSupplier() {
    editing_ = false;
    loadedId_ = 0;
    DeleteBut->setEnabled(false);
}

void InsuranceFrm::PrepareForm() {
    // The form is emptied as one step: the search runs only once the list is refilled after it.
    const QSignalBlocker fieldQuiet(SearchFieldtxt);
    const QSignalBlocker valueQuiet(SearchValuetxt);
    clearBoxes();
    SearchValuetxt->clear();
    Option1->setChecked(true);
    Rasidtxt->setText(QStringLiteral("0"));
    SearchFieldtxt->clear();
    // The position of an entry is its meaning: search() converts the index straight to
    // SupplierSearchField, so 1 is the code and 4 the country. Reordering these texts would search
    // the wrong field.
    SearchFieldtxt->addItems({kChoose, QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("City"),
                              QStringLiteral("Country")});
    SearchFieldtxt->setCurrentIndex(0);
    FGOrder();
    // FGOrder has dropped the loaded supplier but leaves this button alone, so it is switched off
    // here.
    DeleteBut->setEnabled(false);
}

// Empties the grid and forgets the loaded supplier. supplierIds_ keeps its old entries; the click,
// print and XML handlers test whether the grid is enabled before they use the list.
void InsuranceFrm::FGOrder() {
    EmptyPartyGrid(FG, gridModel_, kColumnTwips);
    editing_ = false;
    loadedId_ = 0;
}

// Shows the given suppliers in their order. An empty result takes the FGOrder path, which also
// ends any editing.
void InsuranceFrm::showList(const std::vector<ListedSupplier>& suppliers) {
    if (suppliers.empty()) {
        FGOrder();
        return;
    }
    // Ids and rows come from the same vector in the same order, so entry r belongs to grid row r
    // counted from 1. Sorting or filtering only one of them would make a click load the wrong
    // supplier.
    ListedRowIds(supplierIds_, suppliers);
    std::vector<QStringList> rows;
    rows.reserve(suppliers.size());
    // The cells follow the model's captions. The export's column mapping and the column widths
    // depend on this order as well.
    for (const ListedSupplier& s : suppliers)
        rows.push_back({s.code, s.name, s.city, s.country, s.phone1, s.email, SupplierBalanceText(s.balance)});
    gridModel_->fill(BandedLines(std::move(rows)));
    FG->setEnabled(true);
}

// Lists with a default filter. It leaves the card alone unless the list turns out empty.
void InsuranceFrm::FillFG() { showList(SupplierStore(db()).list({})); }

void InsuranceFrm::search() {
    const int entry = SearchFieldtxt->currentIndex();
    // Covers both the "choose" entry at 0 and -1, which a combo box reports when it has no current
    // entry. The whole list is shown and the card stays as it is.
    if (entry <= 0) {
        FillFG();
        return;
    }
    // The query runs before anything is cleared, so if it throws, the card and the loaded supplier
    // are still intact.
    const std::vector<ListedSupplier> found =
        SupplierStore(db()).list({SupplierSearchField(entry), SearchValuetxt->text()});
    clearBoxes();
    // A search by field ends editing, so a later save cannot overwrite a supplier whose text has
    // just been cleared from the boxes.
    leaveLoadedSupplier();
    showList(found);
}

// ---- the record side ------------------------------------------------------------------------

void InsuranceFrm::FG_Click(const QModelIndex& index) {
    if (!index.isValid() || !FG->isEnabled()) return;
    guarded([&] {
        // View rows count from 0 and supplierIds_ from 1: the first visible row is index 0 and
        // entry 1.
        const int row = index.row() + 1;
        if (row >= int(supplierIds_.size())) return;
        const qint64 id = supplierIds_[size_t(row)];
        // The record is read afresh, since the list carries only some of its fields. If it no
        // longer exists, the click changes nothing.
        const std::optional<SupplierRecord> r = SupplierStore(db()).read(id);
        if (!r) return;
        // Same order as boxes(); the loop below pairs them by position.
        const QString texts[] = {r->Code, r->Name, r->Address, r->Address1, r->Phone1, r->Phone2,  r->Fax,
                                 r->Mobile, r->City, r->Zip, r->Country, r->WebSite, r->Email, r->Notetxt};
        const std::vector<QLineEdit*> all = boxes();
        for (size_t i = 0; i < all.size(); ++i) all[i]->setText(texts[i]);
        // A side other than credit (a row added with its name alone) shows as debit.
        (r->MD == 2 ? Option2 : Option1)->setChecked(true);
        Rasidtxt->setText(FormatAmount(r->RSD));
        // The state is set only after the boxes are filled, so a failure on the way does not mark
        // the new supplier as loaded.
        loadedId_ = id;
        editing_ = true;
        DeleteBut->setEnabled(true);
    });
}

// The reverse of FG_Click: pointers to the record's fields, in the order of boxes(), receive the
// texts. The id is not part of it; SaveBut_Click passes loadedId_ separately.
SupplierRecord InsuranceFrm::collectInput() const {
    SupplierRecord r;
    QString* texts[] = {&r.Code, &r.Name, &r.Address, &r.Address1, &r.Phone1, &r.Phone2,  &r.Fax,
                        &r.Mobile, &r.City, &r.Zip, &r.Country, &r.WebSite, &r.Email, &r.Notetxt};
    const std::vector<QLineEdit*> all = boxes();
    for (size_t i = 0; i < all.size(); ++i) *texts[i] = all[i]->text();
    // The side is stored as 2 for credit and 1 for debit, matching how FG_Click reads it back.
    r.MD = Option2->isChecked() ? 2 : 1;
    r.RSD = ParseAmount(Rasidtxt->text(), false);
    return r;
}

void InsuranceFrm::SaveBut_Click() {
    guarded([&] {
        if (!PartyNameGiven(*this)) return;
        const SupplierRecord record = collectInput();
        SupplierStore store(db());
        // editing_ picks between the two callbacks. An insert that yields no value counts as
        // failure and goes with the message that the code already exists; an update reports
        // success unless it throws. On failure the function returns early and the typed text stays
        // in the boxes.
        if (!SavePartyCard(
                editing_, [&] { return store.insertNew(record).has_value(); },
                [&] {
                    store.update(loadedId_, record);
                    return true;
                },
                QStringLiteral("هذا الكود موجود مسبقاً !"), Codetxt))
            return;
        // This order matters: PrepareForm empties the grid and leaves editing mode, then FillFG
        // reads the list again with the saved supplier in it.
        PrepareForm();
        FillFG();
    });
}

void InsuranceFrm::DeleteBut_Click() {
    // Without a loaded supplier loadedId_ is 0 and there is nothing to delete, so this holds even
    // if the handler is called while the button is disabled.
    if (!editing_) return;
    guarded([&] {
        // Declining leaves the card and the loaded supplier as they were.
        if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
        SupplierStore(db()).remove(loadedId_);
        showInfo(QStringLiteral("تم حذف البيانات"));
        PrepareForm();
        FillFG();
    });
}

// Goes through the full opening step, so besides emptying the card it hides an open export or
// download panel and sizes and centres the window again.
void InsuranceFrm::NewBut_Click() { Form_Load(); }

void InsuranceFrm::ownerButton2_Click() { forms().unload(this); }

void InsuranceFrm::ownerButton10_Click() {
    // The tag tells the shared customer picker that the chosen customer is meant for this supplier
    // window.
    guarded([&] { OpenCustomerPicker(PickerTag::CustomerToSupplier); });
}

// ---- printout and exchange ------------------------------------------------------------------

void InsuranceFrm::ownerButton1_Click() {
    // Prints what the grid currently shows, so an active search narrows the printout too.
    if (!FG->isEnabled()) return;
    PrintSupplierList(reports::gridText(*gridModel_));
}

void InsuranceFrm::xmlbut_Click() {
    if (!FG->isEnabled()) return;
    // Skips the unused entry 0. The ids are those of the listed rows, so a search limits the file
    // as well, but the records are fetched by id rather than taken from the grid's text.
    const QList<qint64> ids(supplierIds_.begin() + 1, supplierIds_.end());
    exportExchangeFile(ExchangeKind::Suppliers, [&] { return tableRecords(ExchangeKind::Suppliers, ids); });
}

void InsuranceFrm::ownerButton34_Click() {
    // The reset comes first because it hides the download panel; after the download it would hide
    // the rows just fetched.
    NewBut_Click();
    Pesquisar_Ficheiro();
}

void InsuranceFrm::Pesquisar_Ficheiro() { exchange_->download(); }

// ---- wiring ---------------------------------------------------------------------------------

void registerSupplierForms() {
    registerFormOpener<InsuranceFrm>(QStringLiteral("InsuranceFrm"));
    // The pickers write into these windows by name; each is open when its picker runs.
    registerPickerForm<InsuranceFrm>(QStringLiteral("InsuranceFrm"));
    registerPickerForm<CustomersFrm>(QStringLiteral("CustomersFrm"));
    // The customer window opens the supplier picker through this hook, which is set here. Until
    // this function has run, the link is not in place.
    CustomersFrm::links().supplierPicker = [] { forms().show<MWFrm>(ShowMode::Modal); };
}

}  // namespace tirvex
