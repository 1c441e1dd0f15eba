#include "money/VoucherForms.h"

#include "mainwindow/MenuEntries.h"
#include "money/VoucherFrm.h"
#include "parties/CustomerPicker.h"

namespace tirvex {

void registerVoucherForms() {
    registerFormOpener<ReceFrm>(QStringLiteral("ReceFrm"));
    registerFormOpener<PayFrm>(QStringLiteral("PayFrm"));
    registerPickerForm<ReceFrm>(QStringLiteral("ReceFrm"));
    registerPickerForm<PayFrm>(QStringLiteral("PayFrm"));
}

}  // namespace tirvex
