#include "money/VoucherFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "catalogue/BoxRules.h"
#include "catalogue/EntryList.h"
#include "controls/FormBehaviour.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "money/VoucherPrint.h"
#include "parties/CustomerLists.h"
#include "parties/CustomerPicker.h"
#include "parties/PartyChoice.h"
#include "parties/PartyLists.h"
#include "parties/SupplierPicker.h"
#include "controls/FormParts.h"

Q_LOGGING_CATEGORY(lcVouchers, "tirvex.money.vouchers")

namespace tirvex {

namespace {

constexpr int kClientWidth = 6600;
constexpr int kClientHeight = 7080;
constexpr int kLabelRight = 120, kLabelWidth = 1000;
constexpr int kBoxRight = 1200, kBoxWidth = 4200;
constexpr int kRow = 420;

const QString kChequeTaken = QStringLiteral("رقم الشيك مسجل لشيك آخر لم يستحق بعد");
const QString kVoucherGone = QStringLiteral("عفواً هذا السند غير موجود");
// The pay kind the cheque clearing gives a paid cheque: shown for a voucher that has it, never offered
// to a new one.
const QString kClearedChequeText = QStringLiteral("شيك مستحق");
constexpr int kPayEntries = 4;

void place(QWidget* w, int right, int top, int width, int height) {
    w->setGeometry(twips(kClientWidth - right - width), twips(top), twips(width), twips(height));
}

QLabel* caption(QWidget* parent, const QString& text, int top) {
    auto* l = new QLabel(text, parent);
    place(l, kLabelRight, top, kLabelWidth, 330);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// Whether the box lists these entries, text and data, in this order.
bool holdsEntries(const QComboBox* box, const std::vector<std::pair<QString, QVariant>>& entries) {
    if (box->count() != int(entries.size())) return false;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) != entries[size_t(i)].first || box->itemData(i) != entries[size_t(i)].second) return false;
    return true;
}

std::vector<std::pair<QString, QVariant>> entriesOf(const QStringList& texts) {
    std::vector<std::pair<QString, QVariant>> entries;
    for (const QString& t : texts) entries.emplace_back(t, QVariant());
    return entries;
}

void refuse(const QString& text) { Platform::instance().message(text, kDefaultTitle, MsgIcon::Critical); }

// The rows `id, name` of a query of ours, as a pick list.
std::vector<ListEntry> rowsOf(const QString& sql) {
    std::vector<ListEntry> entries;
    Query q = db().query(sql);
    while (q.next()) entries.push_back({q.toText(1), q.toInt(0)});
    return entries;
}

// The names of a party kind's list, in the list's order; receipts' revenue has none.
std::vector<ListEntry> namesOf(VoucherBook book, int kind) {
    switch (kind) {
    case 1: return ActiveCustomerEntries(db());
    case 2: return rowsOf(QStringLiteral("SELECT id, Name FROM Company ORDER BY Name, id"));
    case 3:
        return book == VoucherBook::Payment ? rowsOf(QStringLiteral("SELECT id, Name FROM Masrofat ORDER BY Name, id"))
                                            : std::vector<ListEntry>{};
    case 4: return rowsOf(QStringLiteral("SELECT id, Name FROM Banks ORDER BY Name, id"));
    case 5: return rowsOf(QStringLiteral("SELECT id, AccountName FROM AccountsName"));
    default: return {};
    }
}

// The name of one party of a kind, for a loaded voucher; nothing when the party's row is gone.
std::optional<QString> partyName(VoucherBook book, int kind, qint64 id) {
    static const char* const tables[] = {nullptr, "Customers", "Company", "Masrofat", "Banks", "AccountsName"};
    if (kind < 1 || kind > 5 || (kind == 3 && book == VoucherBook::Receipt)) return std::nullopt;
    const QString column = kind == 5 ? QStringLiteral("AccountName") : QStringLiteral("Name");
    Query q = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, QLatin1String(tables[kind])));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return q.isNull(0) ? QString() : q.toText(0);
}

}  // namespace

VoucherFrm::Pickers& VoucherFrm::pickers() {
    static Pickers p;
    return p;
}

std::function<void()>& VoucherFrm::finder(VoucherBook book) {
    static std::function<void()> receipt, payment;
    return book == VoucherBook::Receipt ? receipt : payment;
}

VoucherFrm::VoucherFrm(VoucherBook book) : book_(book) {
    const bool receipt = book == VoucherBook::Receipt;
    setObjectName(formName());
    setWindowTitle(receipt ? QStringLiteral("سند قبض") : QStringLiteral("سند صرف"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    build();

    setTabChain({ReceDate, Custkindtxt, ownerButton5, Amounttxt, Paymenttxt, Numbertxt, Banktxt, DTCheck, Detailtxt, NewBut, SaveBut, PrintBut, ownerButton1, ownerButton2, CustNametxt});
    // The detail box keeps Enter for a new line.
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(Custkindtxt, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { Custkindtxt_Click(); }); });
    // The party the name box stands for is the voucher's party: an entry picked or matched, a party held
    // by its name; a text that names none leaves no earlier party's id behind it. Typing is matched by the
    // list before its text is edited, a text written by code by the party list.
    const auto follow = [this] { session().SelectedPartyId = names_->shownId(); };
    connect(CustNametxt, &EntryList::entrySelected, this, follow);
    connect(CustNametxt->lineEdit(), &QLineEdit::textEdited, this, follow);
    connect(CustNametxt, &QComboBox::editTextChanged, this, [this, follow] {
        if (!CustNametxt->lineEdit()->isModified()) follow();
    });
    connect(names_, &PartyChoice::chosenGone, this, follow);
    connect(ownerButton5, &OwnerButton::Click, this, &VoucherFrm::ownerButton5_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &VoucherFrm::ownerButton1_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &VoucherFrm::ownerButton2_Click);
    connect(NewBut, &OwnerButton::Click, this, &VoucherFrm::NewBut_Click);
    connect(SaveBut, &OwnerButton::Click, this, &VoucherFrm::SaveBut_Click);
    connect(PrintBut, &OwnerButton::Click, this, &VoucherFrm::PrintBut_Click);
}

QString VoucherFrm::formName() const {
    return book_ == VoucherBook::Receipt ? QStringLiteral("ReceFrm") : QStringLiteral("PayFrm");
}

void VoucherFrm::build() {
    const bool receipt = book_ == VoucherBook::Receipt;
    int top = 120;
    // The number at the right, the date at the left of the first row.
    caption(this, QStringLiteral("الرقم"), top);
    ReceNotxt = makeNamed<QLabel>(this, "ReceNotxt");
    place(ReceNotxt, kBoxRight, top, 1500, 330);
    ReceNotxt->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    auto* dateCaption = new QLabel(QStringLiteral("التاريخ"), this);
    place(dateCaption, 3000, top, 700, 330);
    ReceDate = makeNamed<QDateEdit>(this, "ReceDate");
    ReceDate->setCalendarPopup(true);
    ReceDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    place(ReceDate, 3780, top, 1620, 330);

    top += kRow;
    caption(this, QStringLiteral("النوع"), top);
    Custkindtxt = makeNamed<QComboBox>(this, "Custkindtxt");
    Custkindtxt->addItems({kNoChoice, QStringLiteral("عميل"), QStringLiteral("مورد"),
                           receipt ? QStringLiteral("إيراد") : QStringLiteral("مصروف"), QStringLiteral("بنك"),
                           QStringLiteral("حساب الشركاء")});
    place(Custkindtxt, kBoxRight, top, 2400, 330);
    BoxRules::colour(Custkindtxt);

    top += kRow;
    Label4 = caption(this, QStringLiteral("المكرم"), top);
    Label4->setObjectName(QStringLiteral("Label4"));
    holdLongestText(Label4, QStringList{QStringLiteral("المكرم"), QStringLiteral("البنك"), QStringLiteral("البنـــد")});
    // Names match exactly, letter case included, the last of namesakes: no completion rewrites what is typed.
    CustNametxt = makeNamed<EntryList>(this, "CustNametxt");
    // Shown by a save with its party already known, the box reads its list only when used.
    names_ = new PartyChoice(CustNametxt, PartyList::Customers, {}, {}, PartyChoice::ReadAt::Use);
    names_->takeMovesAndWrittenText();
    place(CustNametxt, kBoxRight + 480, top, kBoxWidth - 480, 330);
    ownerButton5 = captionButton(this, "ownerButton5", QStringLiteral("..."));
    place(ownerButton5, kBoxRight, top, 420, 330);

    top += kRow;
    caption(this, QStringLiteral("القيمة"), top);
    Amounttxt = makeNamed<QLineEdit>(this, "Amounttxt");
    place(Amounttxt, kBoxRight, top, 2400, 330);
    BoxRules::apply(Amounttxt, BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::DigitsOnly | BoxRules::FormatPrice);

    top += kRow;
    caption(this, QStringLiteral("الدفع"), top);
    Paymenttxt = makeNamed<QComboBox>(this, "Paymenttxt");
    place(Paymenttxt, kBoxRight, top, 2400, 330);
    BoxRules::colour(Paymenttxt);

    top += kRow;
    caption(this, QStringLiteral("رقم"), top);
    Numbertxt = makeNamed<QLineEdit>(this, "Numbertxt");
    place(Numbertxt, kBoxRight, top, 2400, 330);
    BoxRules::apply(Numbertxt, BoxRules::Colour | BoxRules::SelectOnFocus);

    top += kRow;
    caption(this, QStringLiteral("البنك"), top);
    Banktxt = makeNamed<QComboBox>(this, "Banktxt");
    place(Banktxt, kBoxRight, top, kBoxWidth, 330);

    top += kRow;
    caption(this, QStringLiteral("بتاريخ"), top);
    DTCheck = makeNamed<QDateEdit>(this, "DTCheck");
    DTCheck->setCalendarPopup(true);
    DTCheck->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    place(DTCheck, kBoxRight, top, 1620, 330);

    top += kRow;
    caption(this, QStringLiteral("مقابل"), top);
    Detailtxt = makeNamed<QPlainTextEdit>(this, "Detailtxt");
    Detailtxt->setTabChangesFocus(true);
    Detailtxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(Detailtxt, kBoxRight, top, kBoxWidth, 3 * kRow - 90);
    BoxRules::colour(Detailtxt);
    selectOnEntry(Detailtxt);

    top += 3 * kRow + 120;
    NewBut = captionButton(this, "NewBut", QStringLiteral("جديد"));
    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    PrintBut = captionButton(this, "PrintBut", QStringLiteral("طباعة"));
    ownerButton1 = captionButton(this, "ownerButton1", QStringLiteral("بحث"));
    ownerButton2 = captionButton(this, "ownerButton2", QStringLiteral("خروج"));
    int right = 120;
    for (OwnerButton* b : {NewBut, SaveBut, PrintBut, ownerButton1, ownerButton2}) {
        place(b, right, top, 1200, 465);
        right += 1290;
    }
}

// ---- load, kind and name ------------------------------------------------------------------

void VoucherFrm::Form_Load() { guarded([&] { loadStep(); }); }

void VoucherFrm::loadStep() {
    const bool receipt = book_ == VoucherBook::Receipt;
    session().VoucherEditMode = 0;
    keptPayKind_.reset();
    loadedAmount_.reset();
    names_->countReadsAnew();
    ReceNotxt->setText(NextVoucherNumber(db(), book_));
    const QDate today = Platform::instance().today();
    ReceDate->setDate(today);
    {
        const QSignalBlocker block(Custkindtxt);
        Custkindtxt->setCurrentIndex(0);
    }
    Custkindtxt_Click();
    Amounttxt->setText(FormatAmount(QStringLiteral("0")));
    // A voucher loaded again keeps lists that hold what they would be given: refilling them costs their
    // views a layout at every save.
    const QStringList pays{QStringLiteral("نقدي"), QStringLiteral("شيك"), QStringLiteral("دفع إلكتروني"),
                           receipt ? QStringLiteral("إيداع بنكي") : QStringLiteral("سحب بنكي")};
    if (!holdsEntries(Paymenttxt, entriesOf(pays))) {
        Paymenttxt->clear();
        Paymenttxt->addItems(pays);
    }
    Paymenttxt->setCurrentIndex(0);
    // Set, not cleared: a clear keeps the box's undo, which would bring back an earlier voucher's number.
    Numbertxt->setText(QString());
    DTCheck->setDate(today);
    Detailtxt->clear();
    SaveBut->setEnabled(true);
    PrintBut->setEnabled(false);
    // The finder is not part of the program yet while it is unset.
    ownerButton1->setEnabled(bool(finder(book_)));
    std::vector<std::pair<QString, QVariant>> banks{{kNoChoice, 0}};
    Query q = db().query(QStringLiteral("SELECT id, Name FROM Banks ORDER BY Name, id"));
    while (q.next()) banks.emplace_back(q.isNull(1) ? QString() : q.toText(1), q.toInt(0));
    if (!holdsEntries(Banktxt, banks)) {
        Banktxt->clear();
        for (const auto& [name, id] : banks) Banktxt->addItem(name, id);
    }
    Banktxt->setCurrentIndex(0);
    showNoBank(false, PayCash);
}

void VoucherFrm::showNoBank(bool noBank, int payKind) {
    noBank_ = noBank;
    if (noBank) {
        // No entry of the list says what it is: the pay box names it, the loaded kind is kept.
        Paymenttxt->setCurrentIndex(-1);
        keptPayKind_ = payKind;
    }
    Paymenttxt->setPlaceholderText(noBank ? kCarriedBalanceDetail : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{Custkindtxt, Paymenttxt, Numbertxt, Banktxt, DTCheck})
        w->setEnabled(!noBank);
}

void VoucherFrm::showStoredBank(const QString& bank) {
    int entry = Banktxt->findText(bank, Qt::MatchExactly);
    // A bank since taken off the master stays the voucher's bank until another is chosen.
    if (entry < 0 && !bank.isEmpty() && bank != kNoChoice) {
        Banktxt->addItem(bank, qint64(0));
        entry = Banktxt->count() - 1;
    }
    Banktxt->setCurrentIndex(std::max(0, entry));
}

void VoucherFrm::Custkindtxt_Click() {
    const int k = Custkindtxt->currentIndex();
    const bool freeName = book_ == VoucherBook::Receipt && k == 3;
    if (k == 4)
        Label4->setText(QStringLiteral("البنك"));
    else if (k == 3 && book_ == VoucherBook::Payment)
        Label4->setText(QStringLiteral("البنـــد"));
    else if (!freeName)
        Label4->setText(QStringLiteral("المكرم"));
    fillNames(k);
    session().SelectedPartyId = 0;
    if (freeName) {
        const QSignalBlocker block(CustNametxt);
        CustNametxt->setEditText(QString());
    }
    updatePickerButton();
}

void VoucherFrm::fillNames(int kind) {
    const QSignalBlocker block(CustNametxt);
    if (book_ == VoucherBook::Receipt && kind == 3) return names_->setSource(std::nullopt, {});
    const std::optional<PartyList> parties =
        kind == 1 ? std::optional(PartyList::Customers) : kind == 2 ? std::optional(PartyList::Suppliers) : std::nullopt;
    const VoucherBook book = book_;
    names_->setSource(parties, [book, kind] { return namesOf(book, kind); },
                      [book, kind](qint64 id) { return partyName(book, kind, id); });
    // Customers and suppliers can be many: read when the box is used. The other lists (kinds 3 to 5)
    // are short; with no kind chosen the placeholder stands alone.
    if (!parties && kind >= 3 && kind <= 5) names_->refresh();
}

void VoucherFrm::updatePickerButton() {
    switch (Custkindtxt->currentIndex()) {
    case 3: ownerButton5->setEnabled(book_ == VoucherBook::Receipt || bool(pickers().expenseItem)); break;
    case 4: ownerButton5->setEnabled(bool(pickers().bank)); break;
    default: ownerButton5->setEnabled(true);
    }
}

void VoucherFrm::ownerButton5_Click() {
    guarded([&] {
        session().PickerCaller = formName();
        std::function<qint64()> picker;
        switch (Custkindtxt->currentIndex()) {
        case 1: picker = [this] { return OpenCustomerPicker(formName()); }; break;
        case 2: picker = [this] { return OpenSupplierPicker(formName()); }; break;
        case 3: if (book_ == VoucherBook::Payment) picker = pickers().expenseItem; break;
        case 4: picker = pickers().bank; break;
        default: break;
        }
        if (!picker) return;
        const qint64 before = session().SelectedPartyId;
        qint64 chosen = 0;
        {
            // The picker writes the name, then hands its own choice back by id: no namesake the name
            // would match may stand for it, and the list need not be read for it.
            const QSignalBlocker block(CustNametxt);
            chosen = picker();
        }
        // Closing it without a choice keeps the party shown.
        if (chosen == 0) {
            session().SelectedPartyId = before;
            return;
        }
        showParty(chosen, CustNametxt->currentText());
    });
}

void VoucherFrm::ownerButton1_Click() {
    if (const std::function<void()>& open = finder(book_)) open();
}

void VoucherFrm::ownerButton2_Click() { forms().unload(this); }

void VoucherFrm::NewBut_Click() {
    session().VoucherEditMode = 0;
    guarded([&] { loadStep(); });
}

bool VoucherFrm::LoadStored(const QString& number) {
    const std::optional<StoredVoucher> stored = ReadVoucher(db(), book_, number);
    if (!stored) return false;
    const Voucher& v = stored->voucher;
    ReceNotxt->setText(v.number);
    ReceDate->setDate(v.date);
    Custkindtxt->setCurrentIndex(v.custKind >= 0 && v.custKind <= 5 ? v.custKind : 0);
    if (!(book_ == VoucherBook::Receipt && v.custKind == 3)) {
        // The stored party stays with its name, listed or not (a partner account too); a party whose row
        // is gone leaves the list on "-- اختر --".
        if (const std::optional<QString> name = partyName(book_, v.custKind, v.custId)) showParty(v.custId, *name);
        session().SelectedPartyId = v.custId;
    }
    while (Paymenttxt->count() > kPayEntries) Paymenttxt->removeItem(Paymenttxt->count() - 1);
    if (book_ == VoucherBook::Payment && v.payKind == PayChequeCleared) Paymenttxt->addItem(kClearedChequeText);
    if (v.payKind >= 0 && v.payKind < Paymenttxt->count()) {
        Paymenttxt->setCurrentIndex(v.payKind);
        keptPayKind_.reset();
    } else {
        // A pay kind the list has no entry for is kept unless another is chosen.
        Paymenttxt->setCurrentIndex(-1);
        keptPayKind_ = v.payKind;
    }
    Numbertxt->setText(v.chequeNo);
    showStoredBank(v.bank);
    DTCheck->setDate(v.due.isValid() ? v.due : v.date);
    Amounttxt->setText(FormatAmount(v.amount));
    loadedAmount_ = std::pair(Amounttxt->text(), v.amount);
    Detailtxt->setPlainText(v.detail);
    showNoBank(v.noBank, v.payKind);
    session().VoucherEditMode = -1;
    session().OldChequeNo = v.chequeNo;
    SaveBut->setEnabled(true);
    PrintBut->setEnabled(true);
    return true;
}

void VoucherFrm::showParty(qint64 id, const QString& name) {
    names_->show(id, name);
    session().SelectedPartyId = id;
}

// ---- save -----------------------------------------------------------------------------------

int VoucherFrm::payKind() const {
    const int i = Paymenttxt->currentIndex();
    if (i < 0 && keptPayKind_) return *keptPayKind_;
    return std::max(0, i);
}

Voucher VoucherFrm::collect() const {
    Voucher v;
    v.number = ReceNotxt->text();
    v.date = ReceDate->date();
    v.custKind = Custkindtxt->currentIndex();
    v.custId = session().SelectedPartyId;
    v.payKind = payKind();
    v.chequeNo = Numbertxt->text();
    v.bank = Banktxt->currentText();
    v.due = DTCheck->date();
    // The amount shown to the cent stands for the stored one until it is typed over.
    v.amount = loadedAmount_ && loadedAmount_->first == Amounttxt->text() ? loadedAmount_->second
                                                                          : ParseAmount(Amounttxt->text());
    v.detail = Detailtxt->toPlainText();
    v.staffId = session().CurrentStaffId;
    v.noBank = noBank_;
    return v;
}

void VoucherFrm::SaveBut_Click() {
    guarded([&] {
        const bool receipt = book_ == VoucherBook::Receipt;
        const int kind = Custkindtxt->currentIndex();
        if (kind <= 0) {
            refuse(QStringLiteral("من فضلك قم باختيار نوع المتعامل معه"));
            Custkindtxt->setFocus();
            return;
        }
        const bool needsParty = receipt ? kind != 3 && kind != 5 : kind != 5;
        if (needsParty && (CustNametxt->currentText().isEmpty() || session().SelectedPartyId == 0)) {
            refuse(receipt ? QStringLiteral("من فضلك قم باختيار العميل أو المورد أو البنك")
                           : QStringLiteral("من فضلك قم باختيار الاسم"));
            return;
        }
        const int pay = payKind();
        if (pay >= PayCheque && pay <= PayBank && !noBank_) {
            if (pay == PayCheque && Numbertxt->text().trimmed().isEmpty()) {
                refuse(QStringLiteral("من فضلك أدخل الرقم"));
                Numbertxt->setFocus();
                return;
            }
            if (Banktxt->currentIndex() <= 0) {
                refuse(QStringLiteral("من فضلك اختر اسم البنك"));
                Banktxt->setFocus();
                return;
            }
        }
        if (!ParseCurrencyAmount(Amounttxt->text())) {
            refuse(AmountOutOfRangeMessage());
            Amounttxt->setFocus();
            return;
        }
        const bool editing = session().VoucherEditMode == -1;
        const QString right = receipt ? (editing ? QStringLiteral("CheckRece_2") : QStringLiteral("CheckRece_1"))
                                      : (editing ? QStringLiteral("CheckPay_2") : QStringLiteral("CheckPay_1"));
        if (!HasRight(session().CurrentStaffId, right)) {
            refuse(kRefusedText);
            return;
        }
        Voucher v = collect();
        const QTime time = Platform::instance().now().time();
        const VoucherSaveResult result = editing ? UpdateVoucher(db(), book_, v, time) : InsertVoucher(db(), book_, v, time);
        switch (result) {
        case VoucherSaveResult::ChequeTaken:
            refuse(kChequeTaken);
            Numbertxt->setFocus();
            return;
        case VoucherSaveResult::Missing: refuse(kVoucherGone); return;
        case VoucherSaveResult::PartyGone: {
            const QString shown = CustNametxt->currentText().trimmed();
            refuse(GoneVoucherPartyText(v.custKind, shown.isEmpty() ? QStringLiteral("(%1)").arg(v.custId) : shown));
            return;
        }
        case VoucherSaveResult::Saved: break;
        }
        showInfo(editing ? QStringLiteral("تم تعديل البيانات") : QStringLiteral("تم حفظ البيانات"));
        session().VoucherEditMode = 0;
        forms().unload(this);
    });
}

void VoucherFrm::PrintBut_Click() {
    VoucherPrintData data;
    data.book = book_;
    data.number = ReceNotxt->text();
    data.date = ReceDate->date();
    data.custKind = Custkindtxt->currentIndex();
    data.name = CustNametxt->currentText();
    data.amount = Amounttxt->text();
    data.detail = Detailtxt->toPlainText();
    PrintVoucher(data);
}

// ---- window ---------------------------------------------------------------------------------

void VoucherFrm::Form_Unload() {
    keptPayKind_.reset();
    loadedAmount_.reset();
}

}  // namespace tirvex
