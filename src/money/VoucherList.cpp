/*
 * One query window serves both the receipt and the payment book; the book given at construction
 * decides the captions, the table searched and the entry form a row opens. FGOrder puts the window
 * in its empty state, and a search passes through that state before it fills the model, the grid
 * and the total. Whether FG is enabled is the shared sign that rows are listed: printing and row
 * clicks return at once while it is disabled. A row click opens the voucher modally and then
 * repeats the search, so the list follows what was edited.
 */
#include "money/VoucherList.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/WindowRoutines.h"
#include "money/VoucherFrm.h"
#include "money/VoucherListGrid.h"
#include "money/VoucherListPrint.h"

namespace tirvex {

namespace {

// Twips. Form_Load gives the child window this outer size, while the controls are laid out in the
// client size below; the difference, 120 by 510, is left for what surrounds the client area.
constexpr int kFormWidth = 12000;
constexpr int kFormHeight = 8610;
constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 8100;
constexpr std::array<int, 5> kColumns{1700, 1700, 1500, 2500, 1700};

QLabel* captionLabel(QWidget* parent, const QString& text, int right, int top, int width) {
    auto* l = new QLabel(text, parent);
    place(l, kClientWidth, right, top, width, 300);
    // Under a right-to-left layout Qt turns AlignRight into left; AlignAbsolute stops that and
    // keeps the text at the right edge.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

}  // namespace

// The model is parented to the window, so Qt frees it with the window. build() has to run before
// the tab chain and the connections, which use the control pointers it assigns.
VoucherListFrm::VoucherListFrm(VoucherBook book) : book_(book), model_(new VoucherListModel(this)) {
    setObjectName(formName());
    setWindowTitle(caption());
    setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    build();

    // "الكل" comes first in the tab order; the period, then the buttons and the grid.
    setTabChain({Option5, Option1, Option2, Option3, Option4, ChkFrom, DTFrom, DTTo, ownerButton1, ownerButton7, ownerButton2, FG});
    applyFormRules(this, {.enterMovesOn = true});

    // A change of option emits toggled twice, off for the old one and on for the new; testing `on`
    // clears the list once. Clearing keeps rows of one pay kind from standing under another
    // option.
    for (QRadioButton* option : {Option5, Option1, Option2, Option3, Option4})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RunGuarded([&] { FGOrder(); });
        });
    connect(ownerButton1, &OwnerButton::Click, this, &VoucherListFrm::ownerButton1_Click);
    connect(ownerButton7, &OwnerButton::Click, this, &VoucherListFrm::ownerButton7_Click);
    connect(ownerButton2, &OwnerButton::Click, this, &VoucherListFrm::ownerButton2_Click);
    connect(FG, &QTableView::clicked, this, &VoucherListFrm::FG_Click);
}

QString VoucherListFrm::formName() const {
    return book_ == VoucherBook::Receipt ? QStringLiteral("QReceFrm") : QStringLiteral("QPayFrm");
}

QString VoucherListFrm::caption() const {
    return book_ == VoucherBook::Receipt ? QStringLiteral("استعلام عن سندات القبض")
                                         : QStringLiteral("استعلام عن سندات الصرف");
}

void VoucherListFrm::build() {
    const bool receipt = book_ == VoucherBook::Receipt;
    // Lays the options out in one row: each offset is the previous offset plus its width plus a
    // gap of 120, as in 240 + 900 + 120 = 1260. Widening one means moving those after it.
    auto option = [&](const char* name, const QString& text, int right, int width) {
        auto* o = makeNamed<QRadioButton>(this, name);
        o->setText(text);
        place(o, kClientWidth, right, 180, width, 330);
        return o;
    };
    Option5 = option("Option5", QStringLiteral("الكل"), 240, 900);
    Option1 = option("Option1", QStringLiteral("نقدي"), 1260, 900);
    Option2 = option("Option2", QStringLiteral("شيك"), 2280, 900);
    Option3 = option("Option3", QStringLiteral("دفع إلكتروني"), 3300, 1500);
    // The book changes only the wording here; a search stores PayBank in the filter for either
    // text.
    Option4 = option("Option4", receipt ? QStringLiteral("إيداع بنكي") : QStringLiteral("سحب بنكي"), 4920, 1400);

    ChkFrom = makeNamed<QCheckBox>(this, "ChkFrom");
    place(ChkFrom, kClientWidth, 240, 690, 300, 330);
    captionLabel(this, QStringLiteral("من تاريخ"), 600, 705, 900);
    DTFrom = MakePeriodPicker(this, "DTFrom");
    place(DTFrom, kClientWidth, 1560, 690, 1620, 330);
    captionLabel(this, QStringLiteral("إلى تاريخ"), 3300, 705, 900);
    DTTo = MakePeriodPicker(this, "DTTo");
    place(DTTo, kClientWidth, 4260, 690, 1620, 330);

    ownerButton1 = captionButton(this, "ownerButton1", QString());
    place(ownerButton1, kClientWidth, 6240, 360, 600, 600);
    ShowButtonPicture(ownerButton1, ButtonPicture::Search, QStringLiteral("بحث"));
    ownerButton7 = captionButton(this, "ownerButton7", QString());
    place(ownerButton7, kClientWidth, 6960, 360, 600, 600);
    ShowButtonPicture(ownerButton7, ButtonPicture::Print, QStringLiteral("طباعة"));
    ownerButton2 = captionButton(this, "ownerButton2", QString());
    place(ownerButton2, kClientWidth, 7680, 360, 600, 600);
    ShowButtonPicture(ownerButton2, ButtonPicture::Exit, QStringLiteral("خروج"));

    FG = makeNamed<QTableView>(this, "FG");
    ShapeVoucherGrid(FG, model_, kColumns);
    // Leaves 240 at either side. The grid ends at 1200 + 6180 = 7380, which is 150 above the
    // total's row.
    place(FG, kClientWidth, 240, 1200, kClientWidth - 480, 6180);

    captionLabel(this, QStringLiteral("الاجمالي :"), 240, 7530, 1000);
    TSlbl = makeNamed<QLabel>(this, "TSlbl");
    TSlbl->setText(QStringLiteral("0.00"));
    place(TSlbl, kClientWidth, 1300, 7530, 2400, 300);
    TSlbl->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    holdLongestText(TSlbl, kLargestAmountText);

    CustNametxt = makeNamed<QLineEdit>(this, "CustNametxt");
    CustNametxt->hide();
}

// Prepares the window without searching: it opens with an empty grid, and rows appear after the
// search button.
void VoucherListFrm::Form_Load() {
    RunGuarded([&] {
        SetChildWindowSize(this, QSize(twips(kFormWidth), twips(kFormHeight)));
        CenterChild(this);
        RemoveCloseMenu(this);
        CustNametxt->clear();
        const QDate today = Platform::instance().today();
        // With both ends on today and both included in a search, ticking ChkFrom alone limits the
        // list to today's vouchers.
        DTFrom->setDate(today);
        DTTo->setDate(today);
        ChkFrom->setChecked(false);
        // The first option of the tab order is the one chosen when the window opens.
        Option5->setChecked(true);
        // setChecked emits toggled only on a change, so if Option5 was already chosen the
        // connected handler stays silent; this call empties the list in either case.
        FGOrder();
    });
}

// The model's reset may keep the room of the dropped rows for the next search. Disabling the grid
// belongs to the empty state, since the handlers test it before they use the rows.
void VoucherListFrm::FGOrder() {
    model_->reset();
    FG->setEnabled(false);
    TSlbl->setText(QStringLiteral("0.00"));
}

void VoucherListFrm::ownerButton1_Click() {
    RunGuarded([&] {
        const BusyCursor busy;
        VoucherListFilter f;
        f.book = book_;
        // The options exclude one another, so one of these tests holds at most. With Option5
        // chosen none does, payKind stays unset and the search takes in every pay kind.
        if (Option1->isChecked()) f.payKind = PayCash;
        if (Option2->isChecked()) f.payKind = PayCheque;
        if (Option3->isChecked()) f.payKind = PayElectronic;
        if (Option4->isChecked()) f.payKind = PayBank;
        f.period = ChkFrom->isChecked();
        // The dates are copied even when ChkFrom is off; the search reads them only if f.period is
        // set.
        f.from = DTFrom->date();
        f.to = DTTo->date();
        // A failing query leaves the grid as it was.
        VoucherListEntries rows = SearchVoucherList(db(), f, model_->takeSpare());
        // Comes after the query because it drops the old rows. The spare room was just taken for
        // the new list, so the reset can keep the old list's room, and the two take turns from
        // search to search.
        FGOrder();
        // Nothing found: the window stays in the empty state just set, with the grid disabled and
        // the total at 0.00.
        if (rows.empty()) return;
        // Must be worked out before the move below empties `rows`. It adds the amounts as shown:
        // three of 0.004 appear as 0.00 each and total 0.00, not 0.01.
        const Currency total = ShownTotal(rows);
        model_->fill(std::move(rows));
        FG->setEnabled(true);
        TSlbl->setText(total.toString());
    });
}

void VoucherListFrm::ownerButton7_Click() {
    if (!FG->isEnabled()) return;
    SanadPrint print;
    print.rows = model_->shownRows();
    // The name box's text enters the title only together with a period; without one the caption
    // stands alone.
    print.title = ChkFrom->isChecked() ? SanadPeriodTitle(caption(), CustNametxt->text(), DTFrom->date(), DTTo->date())
                                       : caption();
    print.total = TSlbl->text();
    PrintSanad(print);
}

void VoucherListFrm::ownerButton2_Click() { forms().unload(this); }

void VoucherListFrm::FG_Click(const QModelIndex& index) {
    // After a reset the grid still shows one empty row, so a click can carry row 0 while rows()
    // has size 0; the size test rejects it.
    if (!index.isValid() || !FG->isEnabled() || size_t(index.row()) >= model_->rows().size()) return;
    // Column 0 is the voucher number, whichever column was clicked. It is held as a local text,
    // independent of the list while the entry form is open.
    const QString number = model_->rows().cell(size_t(index.row()), 0);
    // Turns null if this window is destroyed while the modal form runs. It and `opened` are
    // locals, so they can be tested afterwards without touching a member.
    QPointer<VoucherListFrm> self(this);
    bool opened = false;
    RunGuarded([&] {
        // If the voucher cannot be found in this book, no form opens and `opened` stays false,
        // which also skips the new search.
        if (!ReadVoucher(db(), book_, number)) return;
        // Set before loading, so a failure in LoadStored still leads to a new search.
        opened = true;
        // ReceFrm and PayFrm are different types; the casts give both branches the common type the
        // conditional needs.
        VoucherFrm* entry = book_ == VoucherBook::Receipt ? static_cast<VoucherFrm*>(&forms().form<ReceFrm>())
                                                          : static_cast<VoucherFrm*>(&forms().form<PayFrm>());
        entry->LoadStored(number);
        try {
            forms().show(entry, ShowMode::Modal);
        } catch (...) {
            // The list searches again whatever became of the entry form.
        }
    });
    // The list may have been closed meanwhile (a log-off from the entry form's owner).
    if (opened && self) self->ownerButton1_Click();
}

}  // namespace tirvex
