/*
 * Lets the user edit the cash drawer's opening balance as an amount and a debit or credit side.
 * Form_Load shows the stored row, and SaveBut_Click parses the text, passes amount and side to
 * SaveCashDrawerOpening and unloads the window. Both do their work inside guarded. The side
 * travels as the integer value of DrawerSide, or as no value when neither option is checked.
 */
#include "money/BoxRasidFrm.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "catalogue/BoxRules.h"
#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Amount.h"
#include "core/Guarded.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "mainwindow/MenuEntries.h"
#include "money/CashDrawer.h"
#include "money/ChecksFrm.h"

namespace tirvex {

namespace {

// The form's size in twips; the width is also passed to every place() call.
constexpr int kWidth = 4800;
constexpr int kHeight = 2520;

}  // namespace

BoxRasidFrm::BoxRasidFrm() {
    setObjectName(QStringLiteral("BoxRasidFrm"));
    setWindowTitle(QStringLiteral("رصيد أول المدة للخزينة"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips(kWidth), twips(kHeight));

    Label7 = makeNamed<QLabel>(this, "Label7");
    Label7->setText(QStringLiteral("رصيد أول المدة للخزينة"));
    place(Label7, kWidth, 240, 240, 2400, 315);
    Rasidtxt = makeNamed<QLineEdit>(this, "Rasidtxt");
    place(Rasidtxt, kWidth, 240, 600, 2400, 315);
    // Digits and "." alone, typed or pasted: a credit balance is a positive amount on "دائن".
    BoxRules::apply(Rasidtxt, BoxRules::Colour | BoxRules::SelectOnFocus | BoxRules::DigitsOnly);

    Option1 = makeNamed<QRadioButton>(this, "Option1");
    Option1->setText(QStringLiteral("مدين"));
    place(Option1, kWidth, 2880, 480, 1200, 285);
    Option2 = makeNamed<QRadioButton>(this, "Option2");
    Option2->setText(QStringLiteral("دائن"));
    place(Option2, kWidth, 2880, 840, 1200, 285);
    sides_ = new QButtonGroup(this);
    sides_->addButton(Option1, int(DrawerSide::Debit));
    sides_->addButton(Option2, int(DrawerSide::Credit));

    SaveBut = captionButton(this, "SaveBut", QStringLiteral("حفظ"));
    place(SaveBut, kWidth, 240, 1560, 1800, 495);
    DeleteBut = captionButton(this, "DeleteBut", QStringLiteral("خروج"));
    place(DeleteBut, kWidth, 2160, 1560, 1800, 495);

    setTabOrder(Rasidtxt, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, SaveBut);
    setTabOrder(SaveBut, DeleteBut);
    applyFormRules(this, {.enterMovesOn = true, .closeUnloads = true});

    connect(SaveBut, &OwnerButton::Click, this, &BoxRasidFrm::SaveBut_Click);
    connect(DeleteBut, &OwnerButton::Click, this, &BoxRasidFrm::DeleteBut_Click);
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted while
// both options are set. With 0, for example, both end up clear.
void BoxRasidFrm::selectSide(int md) {
    // Neither option for a side other than 1 or 2, as at design time.
    sides_->setExclusive(false);
    Option1->setChecked(md == int(DrawerSide::Debit));
    Option2->setChecked(md == int(DrawerSide::Credit));
    sides_->setExclusive(true);
}

void BoxRasidFrm::Form_Load() {
    guarded([&] {
        const CashDrawerOpening o = ReadCashDrawerOpening(db());
        // Without a stored row the window starts with an empty amount on the debit side.
        if (!o.exists) {
            Rasidtxt->clear();
            selectSide(int(DrawerSide::Debit));
            return;
        }
        // A stored null amount is shown as empty text, which keeps it distinct from a stored 0. A
        // null side becomes 0 in the next line and checks neither option.
        Rasidtxt->setText(o.rsd ? PlainAmountText(*o.rsd) : QString());
        selectSide(o.md.value_or(0));
    });
}

void BoxRasidFrm::SaveBut_Click() {
    guarded([&] {
        // An empty amount is not saved as zero; the focus returns to the field without a message.
        if (Rasidtxt->text().isEmpty()) {
            Rasidtxt->setFocus();
            return;
        }
        // "1.2.3" is read as 1.2, the number the text begins with, and stored as that number.
        const std::optional<double> amount = ParseCurrencyAmount(Rasidtxt->text());
        if (!amount) {
            showError(AmountOutOfRangeMessage());
            Rasidtxt->setFocus();
            return;
        }
        // Stays empty when neither option is checked, and SaveCashDrawerOpening then keeps the
        // side already stored.
        std::optional<int> md;
        if (Option1->isChecked()) md = int(DrawerSide::Debit);
        if (Option2->isChecked()) md = int(DrawerSide::Credit);
        SaveCashDrawerOpening(db(), *amount, md);
        // Comes after the save, so an exception there skips it and the window stays open with the
        // user's input.
        forms().unload(this);
    });
}

void BoxRasidFrm::DeleteBut_Click() { forms().unload(this); }

void registerCashForms() {
    registerFormOpener<BoxRasidFrm>(QStringLiteral("BoxRasidFrm"));
    registerFormOpener<ChecksFrm>(QStringLiteral("ChecksFrm"));
}

}  // namespace tirvex
