/*
 * Runs the modal bank window: a card to enter or edit, a searchable list with balances, and a
 * picker for other forms. Form_Load resets the card and fills the list; a click on a row loads
 * that bank and sets editing_ and editedId_, which decide what saving and deleting act on. After a
 * successful write the form is reset and refilled. Many resets work by changing controls whose
 * signals run a search, so the order of those steps matters. The session carries the caller's tag
 * in and the chosen id out.
 */
#include "parties/BanksFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <stdexcept>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "parties/CustomerBalancePrint.h"
#include "parties/CustomerGridModel.h"
#include "parties/CustomerLists.h"
#include "parties/CustomerPicker.h"
#include "parties/PartyCardForm.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {

constexpr int kClientWidth = 10785;
constexpr int kClientHeight = 7065;
constexpr int kListWidth = 10545;  // Frame1
// The grid's columns: name, phone, city, balance.
constexpr int kColumnTwips[] = {3500, 1500, 2500, 1500};

// The colouring pairs lines[i] with banks[i], so the lines must stay in the order of the banks.
// Only a balance below zero is coloured; zero keeps the normal colour.
std::vector<BalanceLine> bankLines(const std::vector<ListedBank>& banks) {
    std::vector<QStringList> rows;
    rows.reserve(banks.size());
    for (const ListedBank& b : banks) rows.push_back({b.name, b.phone, b.city, b.balance.toString()});
    std::vector<BalanceLine> lines = BandedLines(std::move(rows));
    for (size_t i = 0; i < lines.size(); ++i)
        if (banks[i].balance < Currency()) lines[i].balanceColour = kDebtorGreen;
    return lines;
}

}  // namespace

// The tag is not always the form's name: "BankMove" leads to "BankMoveFrm", while the two voucher
// tags equal their form names.
QString BankPickerForm(const QString& tag) {
    if (tag == BankPickerTag::Receipt) return QStringLiteral("ReceFrm");
    if (tag == BankPickerTag::Payment) return QStringLiteral("PayFrm");
    if (tag == BankPickerTag::Statement) return QStringLiteral("BankMoveFrm");
    return QString();
}

BanksFrm::BanksFrm() {
    ShapePartyWindow(this, "BanksFrm", QStringLiteral("البنوك"));
    setModal(true);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Centred on the screen, not over the window that opened it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());

    // Created before buildList, which hands the model to the grid.
    gridModel_ = new BalanceGridModel({QStringLiteral("الاسم"), QStringLiteral("الهاتف"), QStringLiteral("المدينة"),
                                       QStringLiteral("الرصــيد")},
                                      3, this);
    // These two calls create the widgets and store their pointers; the tab chain and the
    // connections below use those pointers, so they must come after.
    buildBoxes();
    buildList();

    setTabChain({Nametxt, ContactPersontxt, Addresstxt, Citytxt, PostCodetxt, Countrytxt, Phonetxt, Faxtxt, Mobiletxt, Commenttxt, Emailtxt, VATtxt, Option1, Option2, Rasidtxt, ActiveCheck, NewBut, SaveBut, DeleteBut, ownerButton3, ownerButton2, NameSearchtxt, SearchFieldtxt, Activeonlycheck, ownerButton1, StaffFG, ownerButton4, Check1, ownerButton5, ownerButton6});
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(StaffFG, &QTableView::clicked, this, &BanksFrm::StaffFG_Click);
    connect(NewBut, &OwnerButton::Click, this, &BanksFrm::NewBut_Click);
    connect(SaveBut, &OwnerButton::Click, this, &BanksFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &BanksFrm::DeleteBut_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &BanksFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &BanksFrm::ownerButton2_Click);
    connect(ownerButton3, &OwnerButton::Click, this, &BanksFrm::ownerButton3_Click);
    // A value set by the program raises the control's event as a user's change does: the reset
    // relies on it, as the search and the switches run nested inside it.
    connect(NameSearchtxt, &QLineEdit::textChanged, this, &BanksFrm::NameSearchtxt_Change);
    // PrepareForm empties and refills the field list; the flag keeps those index changes from each
    // running a search.
    connect(SearchFieldtxt, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!refillingFields_) SearchFieldtxt_Click();
    });
    connect(Activeonlycheck, &QCheckBox::toggled, this, &BanksFrm::Activeonlycheck_Click);
    connect(Check1, &QCheckBox::toggled, this, &BanksFrm::Check1_Click);
}

void BanksFrm::buildBoxes() {
    constexpr int W = kClientWidth;
    constexpr int rows[] = {60, 660, 1260, 1860, 2460, 3060};
    // Positions count from the right edge. A wide box spans 120 to 3420; two half boxes share that
    // span, the first from 120 to 1710 and the second from 120 + 3300 - 1590 = 1830 to 3420,
    // leaving a gap of 120.
    constexpr int right = 120, wide = 3300, half = 1590, second = right + wide - half;
    struct Box {
        QLineEdit** member;
        const char* name;
        QString caption;
        int right, row, width;
    };
    const Box boxes[] = {
        {&Nametxt, "Nametxt", QStringLiteral("الاسم"), right, 0, wide},
        {&ContactPersontxt, "ContactPersontxt", QStringLiteral("الشخص المسئول / المندوب"), right, 1, wide},
        {&Addresstxt, "Addresstxt", QStringLiteral("العنوان"), right, 2, wide},
        {&Citytxt, "Citytxt", QStringLiteral("المدينة"), right, 3, half},
        {&PostCodetxt, "PostCodetxt", QStringLiteral("الرمز البريدي"), second, 3, half},
        {&Countrytxt, "Countrytxt", QStringLiteral("البلد"), right, 4, half},
        {&Phonetxt, "Phonetxt", QStringLiteral("الهاتف"), second, 4, half},
        {&Faxtxt, "Faxtxt", QStringLiteral("فاكس"), right, 5, half},
        {&Mobiletxt, "Mobiletxt", QStringLiteral("جوال"), second, 5, half},
        {&Emailtxt, "Emailtxt", QStringLiteral("البريد الالكتروني"), 3540, 4, 3000},
        {&VATtxt, "VATtxt", QStringLiteral("VAT Number"), 3540, 5, 3000},
    };
    // Each box is stored through its member pointer, so a row in the table above is enough to
    // create the widget and set its field.
    for (const Box& b : boxes) *b.member = CardBox(this, W, b.name, b.caption, b.right, rows[b.row], b.width);
    PartyLabel(this, W, QStringLiteral("ملاحظات"), 3540, rows[0], 3000);
    Commenttxt = makeNamed<QPlainTextEdit>(this, "Commenttxt");
    Commenttxt->setTabChangesFocus(true);
    place(Commenttxt, W, 3540, rows[0] + 240, 3000, 2100);
    BoxRules::colour(Commenttxt);
    selectOnEntry(Commenttxt);
    // At most 200 characters, as the column's box always allowed.
    connect(Commenttxt, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Commenttxt->toPlainText();
        if (text.size() <= 200) return;
        // setPlainText would raise textChanged again and re-enter this handler. It also puts the
        // cursor at the start, so the cursor is moved back to the end for typing to go on there.
        const QSignalBlocker block(Commenttxt);
        Commenttxt->setPlainText(text.left(200));
        Commenttxt->moveCursor(QTextCursor::End);
    });

    Frame2 = BuildOpeningFrame(*this, W, "Frame2", {6660, rows[0], 2280, 1380, 120, 300, 1200, 300, 270, 120, 750, 2040, 330});
    // The amount box keeps its colour at rest: it has no focus colours.
    colourOnFocus(Rasidtxt, kBoxRestColour, kBoxRestColour);
    ActiveCheck = makeNamed<QCheckBox>(this, "ActiveCheck");
    ActiveCheck->setText(QStringLiteral("نشط"));
    place(ActiveCheck, W, 6660, 1560, 1200, 330);

    BuildPartyCommands(*this, W, 9120, 60, 1545, 600, true);
}

void BanksFrm::buildList() {
    Frame1 = makeNamed<QGroupBox>(this, "Frame1");
    place(Frame1, kClientWidth, 120, 3720, kListWidth, 3285);
    constexpr int W = kListWidth;
    BuildPartySearch(*this, Frame1, W, 60);
    ownerButton1 = captionButton(Frame1, "ownerButton1", QString());
    place(ownerButton1, W, 6780, 255, 600, 420);
    ShowButtonPicture(ownerButton1, ButtonPicture::Print, QStringLiteral("Print"));
    Check1 = makeNamed<QCheckBox>(Frame1, "Check1");
    Check1->setText(QStringLiteral("العملاء الغير مسددين"));
    place(Check1, W, 7500, 300, 2400, 330);

    StaffFG = makeNamed<QTableView>(Frame1, "StaffFG");
    ShapePartyGrid(StaffFG, gridModel_);
    place(StaffFG, W, 120, 720, W - 240, 2445);

    ExportFrm = BuildPartyExportFrame(Frame1, W, W - 120 - 2220, 2145, "ownerButton5", ownerButton5, ownerButton6, 240, 540);
    ExportFrm->raise();
    // The small toggle in the window's bottom corner, over the list.
    ownerButton4 = captionButton(this, "ownerButton4", QString());
    // Measured from the right, 10785 - 120 - 375 = 10290 leaves the button 120 twips from the left
    // edge.
    place(ownerButton4, kClientWidth, kClientWidth - 120 - 375, 6630, 375, 375);
    ShowButtonPicture(ownerButton4, ButtonPicture::ExportPanel, QStringLiteral("Export as "));
    ownerButton4->raise();
    exportPanel_ = new reports::ListExportPanel(this, reports::listExportWindow(QStringLiteral("BanksFrm")),
                                                CustomerBalanceExportSource());
}

// ---- the entry side -------------------------------------------------------------------------

void BanksFrm::StaffFGOrder() {
    EmptyPartyGrid(StaffFG, gridModel_, kColumnTwips);
    selectedRow_ = 0;
}

// The opening amount and its debit or credit choice are not touched here; PrepareForm resets them
// itself.
void BanksFrm::clearBoxes() {
    for (QLineEdit* box : {Nametxt, ContactPersontxt, Addresstxt, Citytxt, PostCodetxt, Countrytxt, Phonetxt, Faxtxt,
                           Mobiletxt, Emailtxt, VATtxt})
        box->clear();
    Commenttxt->clear();
    ActiveCheck->setChecked(true);
}

// Brings the form to a new, empty card. The steps on the search controls may run searches along
// the way, and a ticked Check1 even runs Form_Load and so this method again; that nested run finds
// Check1 already unticked, so it goes no deeper. The grid is emptied at the end, and callers
// follow with FillFG.
void BanksFrm::PrepareForm() {
    clearBoxes();
    Option1->setChecked(true);
    Rasidtxt->setText(QStringLiteral("0"));
    NameSearchtxt->clear();  // the search runs when it held a text
    {
        // clear() and addItems() both change the current index, first to -1 and then to 0. Muted,
        // they cause no search with a half-filled list; the single call after the block does it
        // once.
        refillingFields_ = true;
        const QSignalBlocker block(SearchFieldtxt);
        SearchFieldtxt->clear();
        SearchFieldtxt->addItems({QStringLiteral("الاسم"), QStringLiteral("المندوب"), QStringLiteral("المدينة"),
                                  QStringLiteral("VAT number")});
        SearchFieldtxt->setCurrentIndex(0);
        refillingFields_ = false;
    }
    SearchFieldtxt_Click();  // the first entry chosen: the search runs, and unticks Check1
    Activeonlycheck->setChecked(true);  // its switch runs when it was unticked
    DeleteBut->setEnabled(false);
    // Comes after the search controls are reset, because their searches may have filled the grid.
    StaffFGOrder();
    editing_ = false;
}

void BanksFrm::Form_Load() {
    guarded([&] {
        PrepareForm();
        FillFG();
    });
    // Cleared on each load, so that leaving the window without choosing makes OpenBankPicker
    // return 0 rather than an earlier choice.
    session().SelectedPartyId = 0;
}

void BanksFrm::Form_Unload() {
    // Entry 0 stands for no bank, since grid rows count from 1 in this list.
    rowIds_.assign(1, 0);
    selectedRow_ = 0;
    editing_ = false;
}

void BanksFrm::NewBut_Click() { Form_Load(); }

void BanksFrm::StaffFG_Click(const QModelIndex& index) {
    if (!index.isValid() || !StaffFG->isEnabled()) return;
    // The view counts rows from 0, rowIds_ from 1: a click on the first row gives row 1 and reads
    // rowIds_[1].
    const int row = index.row() + 1;
    selectedRow_ = row;
    guarded([&] {
        if (row >= int(rowIds_.size())) return;
        const qint64 id = rowIds_[size_t(row)];
        const std::optional<BankRecord> r = BankStore(db()).read(id);
        // The bank may have been deleted since the list was read; the card and the edit target
        // then stay as they were.
        if (!r) return;
        ShowPartyCard(*this, *r);
        if (r->MD == 1) Option1->setChecked(true);
        if (r->MD == 2) Option2->setChecked(true);
        DeleteBut->setEnabled(true);
        // Set only once the card has been read and shown, so saving and deleting aim at the bank
        // that is on screen.
        editedId_ = id;
        editing_ = true;
    });
}

BankRecord BanksFrm::collectInput() const { return CollectPartyCard<BankRecord>(*this); }

// editing_ decides between inserting and updating editedId_. Both callbacks answer false when
// another bank has the name; the method then returns without resetting, so what was typed stays in
// the boxes.
void BanksFrm::SaveBut_Click() {
    guarded([&] {
        if (!PartyNameGiven(*this)) return;
        const BankRecord record = collectInput();
        // An opening beyond the currency range would make every balance of the bank unreadable.
        if (!InCurrencyRange(record.RSD)) {
            showError(AmountOutOfRangeMessage());
            Rasidtxt->setFocus();
            return;
        }
        BankStore store(db());
        if (!SavePartyCard(
                editing_, [&] { return store.insertNew(record).has_value(); },
                [&] { return store.update(editedId_, record) != BankSaveOutcome::NameTaken; },
                QStringLiteral("العميل ") + record.Name + QStringLiteral(" تم تسجيله مسبقاً !"), Nametxt))
            return;
        PrepareForm();
        FillFG();
    });
}

void BanksFrm::DeleteBut_Click() {
    if (!editing_) return;
    guarded([&] {
        if (!Platform::instance().ask(QStringLiteral("من فضلك أكد أمر الحذف ؟"))) return;
        // A refusal returns before the reset, leaving the card loaded and still in edit mode.
        if (BankStore(db()).remove(editedId_) == BankDeleteOutcome::HasVouchers) {
            showError(QStringLiteral("لا يمكن حذف البنك لوجود سندات مسجلة عليه أو باسمه"));
            return;
        }
        showInfo(QStringLiteral("تم حذف البيانات"));
        PrepareForm();
        FillFG();
    });
}

// ---- the list -------------------------------------------------------------------------------

BankFilter BanksFrm::filter() const { return PartyFilterOf<BankFilter>(*this); }

// Row ids and grid lines are filled from the same vector in one go; row r of the grid must always
// be entry r of rowIds_, or a click would open another bank.
void BanksFrm::showList(const std::vector<ListedBank>& banks) {
    if (banks.empty()) {
        StaffFGOrder();
        return;
    }
    // A new list leaves no row chosen: the row that was clicked now holds another bank.
    selectedRow_ = 0;
    ListedRowIds(rowIds_, banks);
    gridModel_->fill(bankLines(banks));
    for (int c = 0; c < int(std::size(kColumnTwips)); ++c) StaffFG->setColumnWidth(c, twips(kColumnTwips[c]));
    // An enabled grid means it holds banks: the click and print handlers do nothing while it is
    // disabled.
    StaffFG->setEnabled(true);
}

// Ignores the search boxes and takes all active banks, which matches the state PrepareForm leaves
// those boxes in.
void BanksFrm::FillFG() { showList(BankStore(db()).list(BankFilter{QString(), BankSearchField::Name, true})); }

void BanksFrm::search() {
    guarded([&] {
        Check1->setChecked(false);  // ticked, this reloads the form first
        // The filter is read only after Check1 is unticked. A reload set off by that empties the
        // search text and ticks the active switch, so reading earlier would list by values the
        // boxes no longer show.
        const std::vector<ListedBank> found = BankStore(db()).list(filter());
        clearBoxes();
        showList(found);
    });
}

void BanksFrm::NameSearchtxt_Change() { search(); }

void BanksFrm::SearchFieldtxt_Click() { search(); }

void BanksFrm::Activeonlycheck_Click() { search(); }

// Lists the banks with a negative balance among those the filter selects: -50 stays, 0 and 20 are
// dropped. It does not go through search(), which would untick the very box that asked for this
// list.
void BanksFrm::NotPayed() {
    StaffFGOrder();
    guarded([&] {
        std::vector<ListedBank> owing = BankStore(db()).list(filter());
        std::erase_if(owing, [](const ListedBank& b) { return b.balance >= Currency(); });
        clearBoxes();
        showList(owing);
    });
}

// Unticking reloads the whole form, so a card being edited is dropped along with the list.
void BanksFrm::Check1_Click() {
    if (Check1->isChecked())
        NotPayed();
    else
        Form_Load();
}

// ---- print, choose, exit --------------------------------------------------------------------

void BanksFrm::ownerButton1_Click() {
    if (!StaffFG->isEnabled()) return;
    PrintCustomerBalances(reports::gridText(*gridModel_),
                          BalanceListTitles{QStringLiteral("البنوك"), QStringLiteral("البنك"), QStringLiteral("أرصدة البنوك")});
}

void BanksFrm::ownerButton2_Click() {
    ChooseListedParty(
        rowIds_, selectedRow_,
        [&](qint64) {
            // The caller's form receives the bank's name as the grid shows it. A tag without a
            // form, or a form that pickerForm does not find, gets no text.
            const QString formName = BankPickerForm(session().PickerCaller);
            if (!formName.isEmpty())
                if (QWidget* form = pickerForm(formName))
                    writePickedText(form, formName, QStringLiteral("CustNametxt"), gridModel_->cellText(selectedRow_, 0));
        },
        [&] { ownerButton3_Click(); });
}

void BanksFrm::ownerButton3_Click() { ClosePartyMaster(*this); }

qint64 OpenBankPicker(const QString& tag) {
    // Set before the window opens because the choose button reads it to find the receiving form.
    // The id is read after the modal call has returned.
    session().PickerCaller = tag;
    forms().show<BanksFrm>(ShowMode::Modal);
    return session().SelectedPartyId;
}

}  // namespace tirvex
