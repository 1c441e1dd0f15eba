#include "quotations/QuotationForms.h"

#include "mainwindow/MenuEntries.h"
#include "parties/CustomerPicker.h"
#include "quotations/QuFrm.h"

namespace tirvex {

void registerQuotationForms() {
    registerFormOpener<QuFrm>(QStringLiteral("QuFrm"));
    // The picker reaches the form when it is open; the list registers itself when it asks.
    registerPickerForm(QStringLiteral("QuFrm"), [] { return static_cast<QWidget*>(forms().loaded<QuFrm>()); });
}

}  // namespace tirvex
