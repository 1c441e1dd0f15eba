/*
 * Binds form names and voucher books to concrete window classes, so that a voucher form can open
 * its finder without knowing the finder's class.
 */
#include "money/VoucherForms.h"

#include "mainwindow/MenuEntries.h"
#include "money/ExMoveFrm.h"
#include "money/VoucherFind.h"
#include "money/VoucherFrm.h"
#include "money/VoucherList.h"
#include "parties/CustomerPicker.h"

namespace tirvex {

void registerVoucherForms() {
    registerFormOpener<ReceFrm>(QStringLiteral("ReceFrm"));
    registerFormOpener<PayFrm>(QStringLiteral("PayFrm"));
    // The text must equal the form's formName(), which the "..." button hands to the customer
    // picker.
    registerPickerForm<ReceFrm>(QStringLiteral("ReceFrm"));
    registerPickerForm<PayFrm>(QStringLiteral("PayFrm"));
    // Needed before a voucher form loads: loadStep disables the search button while its book's
    // finder is empty.
    VoucherFrm::finder(VoucherBook::Receipt) = [] { forms().show<ReceSFrm>(ShowMode::Modal); };
    VoucherFrm::finder(VoucherBook::Payment) = [] { forms().show<PaysFrm>(ShowMode::Modal); };
    registerFormOpener<QReceFrm>(QStringLiteral("QReceFrm"));
    registerFormOpener<QPayFrm>(QStringLiteral("QPayFrm"));
    registerPickerForm<QReceFrm>(QStringLiteral("QReceFrm"));
    registerPickerForm<QPayFrm>(QStringLiteral("QPayFrm"));
    registerFormOpener<ExMoveFrm>(QStringLiteral("ExMoveFrm"));
}

}  // namespace tirvex
