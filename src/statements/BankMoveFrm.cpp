/*
 * Sets up the shared statement window for banks: which vouchers count, how balances are reckoned,
 * and the layout and texts. BankStatementKind and bankDesign go to the base class, and the
 * constructor then hides two buttons and puts its own print on a third. The bank is held in
 * partyId_, while a built statement carries its own party id, so printing can tell the bank shown
 * from one chosen later.
 */
#include "statements/BankMoveFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>

#include "controls/OwnerButton.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherFrm.h"
#include "parties/BankBalance.h"
#include "parties/BanksFrm.h"
#include "parties/CustomerPicker.h"
#include "statements/StatementPrint.h"
#include "controls/FormBehaviour.h"

namespace tirvex {

namespace {

// Other parties' vouchers find the bank by the name stored for its id; the placeholder is no bank's.
const QString kByName = QStringLiteral(
    "h.Bank = (SELECT NULLIF(Name, '-- اختر --') FROM Banks WHERE id = ?1) AND h.PayKind <> 1 AND h.CustKind <> 4");
// The two filters exclude each other through CustKind, so a voucher whose party is the bank itself
// is not counted a second time by name. In kByName, NULLIF turns the placeholder into NULL, which
// equals nothing and so matches no voucher.
const QString kById = QStringLiteral("h.CustKind = 4 AND h.CustID = ?1");
const QString kDeposit = QStringLiteral("إيداع");
const QString kWithdrawal = QStringLiteral("سحب");

QRect at(int left, int top, int width, int height) { return QRect(left, top, width, height); }

StatementWindowDesign bankDesign() {
    StatementWindowDesign d;
    d.clientWidth = 11880;
    d.clientHeight = 7440;
    d.exitButton = at(120, 120, 975, 975);
    // Shares its place with the summary button; the constructor hides the detailed print, so the
    // two do not cover each other.
    d.detailButton = at(1200, 120, 975, 975);
    d.summaryButton = at(1200, 120, 975, 975);
    d.buildButton = at(2280, 120, 975, 975);
    d.frame1 = at(4560, 120, 3255, 975);
    d.dtTo = at(120, 480, 1335, 360);
    d.dtFrom = at(1680, 480, 1335, 360);
    d.chkFrom = at(7920, 600, 255, 255);
    d.pickerButton = at(8280, 720, 375, 315);
    d.partyBox = at(8760, 720, 2895, 315);
    d.partyCaption = at(10395, 400, 1260, 240);
    d.previousLabel = at(8760, 240, 1200, 240);
    d.frame2 = at(120, 1200, 11655, 5535);
    d.grid = at(360, 1320, 11295, 5055);
    d.exportFrame = at(240, 4800, 1575, 1095);
    d.toggleButton = at(120, 6480, 375, 375);
    d.excelButton = at(120, 6960, 2295, 375);
    d.totalCaption = at(10125, 6900, 1485, 300);
    d.totalLabel = at(8000, 6900, 2100, 300);
    d.partyTitle = QStringLiteral("البنك");
    d.fixedSize = true;
    // Taller than the supplier's window when it loads.
    d.loadedHeight = 7875;
    return d;
}

}  // namespace

const StatementKind& BankStatementKind() {
    // Built once, on the first call, and kept until the program ends, so the reference stays valid
    // for every window.
    static const StatementKind kind = [] {
        StatementKind k;
        k.window = QStringLiteral("BankMoveFrm");
        k.caption = QStringLiteral("كشف حساب البنوك");
        k.partyTable = QStringLiteral("Banks");
        // The books swap sides between the filters. A payment voucher made out to the bank is a
        // deposit, but a payment to another party through the bank is a withdrawal; receipts run
        // the other way round.
        k.sources = {
            VoucherSource(kDeposit, true, VoucherBook::Payment, kById),
            VoucherSource(kWithdrawal, false, VoucherBook::Receipt, kById),
            VoucherSource(kDeposit, true, VoucherBook::Receipt, kByName),
            VoucherSource(kWithdrawal, false, VoucherBook::Payment, kByName),
        };
        k.balance = [](qint64 id, qint64) { return BankBalance(id); };
        k.balanceBefore = [](qint64 id, qint64, int day) { return BankBalanceBefore(id, day); };
        // Every bank, active or not.
        k.partyList = QStringLiteral("SELECT id, Name FROM Banks ORDER BY Name, id");
        k.pickerTag = BankPickerTag::Statement;
        k.headings = {QStringLiteral("الحركة"), QStringLiteral("مدين"), QStringLiteral("دائن"), QStringLiteral("الرصيد"),
                      QStringLiteral("فاتورة/ سند رقم"), QStringLiteral("التاريخ")};
        k.widths = {2500, 1500, 1500, 1500, 1900, 1700};
        k.summaryTitle = QStringLiteral("كشف حساب البنك / ");
        // Copies the title set just above, so it has to come after it; the preview title likewise
        // needs the caption.
        k.detailTitle = k.summaryTitle;
        k.detailPreviewTitle = k.caption;
        k.detailNeedsLetterhead = false;
        return k;
    }();
    return kind;
}

BankMoveFrm::BankMoveFrm() : StatementWindow(BankStatementKind(), bankDesign()) {
    ownerButton5->setToolTip(QStringLiteral("العميل"));
    // One print, no spreadsheet: the bank's window has neither the detailed print nor "Export to Excel".
    ownerButton9->hide();
    ownerButton8->hide();
    ownerButton7->setCaption(QString());
    // Drops the base window's connections from this button to the form. It must come before the
    // connect, which it would otherwise undo as well.
    disconnect(ownerButton7, nullptr, this, nullptr);
    connect(ownerButton7, &OwnerButton::Click, this, &BankMoveFrm::PrintBut_Click);
    setTabChain({CustNametxt, ownerButton5, ChkFrom, DTFrom, DTTo, ownerButton1, FG, ownerButton7, ownerButton2});
}

void BankMoveFrm::CreditDue(qint64 bankId) { TotalBalancelbl->setText(BankBalance(bankId).toString()); }

bool BankMoveFrm::partyChosen() {
    if (partyId_ == 0) {
        showError(QStringLiteral("من فضلك قم باختيار البنك"));
        CustNametxt->setFocus();
        return false;
    }
    // The statement names the bank as it is stored, whatever was typed into the box since.
    const QVariant stored = db().scalar(QStringLiteral("SELECT Name FROM Banks WHERE id = ?"), {partyId_});
    if (!stored.isNull()) {
        // Keeps the box from signalling while the name is put back, so the correction is not taken
        // for a new choice.
        const QSignalBlocker block(CustNametxt);
        const int index = CustNametxt->findData(partyId_);
        // findData gives -1 for a bank that is not in the list; then only the text is set.
        if (index > 0) CustNametxt->setCurrentIndex(index);
        // Comes after the index, because selecting an entry replaces the edit text.
        CustNametxt->setEditText(stored.toString());
    }
    return true;
}

void BankMoveFrm::PrintBut_Click() {
    guarded([&] {
        // The lines, title and total belong to the statement built; before any build, to the bank chosen.
        const Statement& st = statement();
        // If bank 3's statement is on show and bank 5 has been chosen since, the total is still
        // that of bank 3, matching the lines.
        const qint64 bank = FG->isEnabled() ? st.partyId : partyId_;
        const Currency total = BankBalance(bank);
        TotalBalancelbl->setText(total.toString());
        // Without lines nothing is printed, but the balance label has already been refreshed.
        if (!FG->isEnabled()) return;
        PrintStatementSummary(kind(), st, *model(), total);
    });
}

qint64 BankMoveFrm::pickParty() { return OpenBankPicker(kind().pickerTag); }

void registerBankForms() {
    registerFormOpener<BanksFrm>(QStringLiteral("BanksFrm"));
    registerFormOpener<BankMoveFrm>(QStringLiteral("BankMoveFrm"));
    registerPickerForm<BankMoveFrm>(QStringLiteral("BankMoveFrm"));
    // The vouchers' "..." for a bank: the form's tag is set by the voucher before it calls.
    VoucherFrm::pickers().bank = [] { return OpenBankPicker(session().PickerCaller); };
}

}  // namespace tirvex
