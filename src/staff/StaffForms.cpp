#include "staff/StaffForms.h"

#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"
#include "money/VoucherFrm.h"
#include "staff/EmpsFrm.h"
#include "staff/MasFrm.h"
#include "staff/MasrofFrm.h"
#include "staff/PaymentsFrm.h"
#include "staff/StaffFrm.h"

namespace tirvex {

void registerStaffForms() {
    registerFormOpener<StaffFrm>(QStringLiteral("StaffFrm"));
    registerFormOpener<PaymentsFrm>(QStringLiteral("PaymentsFrm"));
    registerFormOpener<MasrofFrm>(QStringLiteral("MasrofFrm"));
    registerFormOpener<MasFrm>(QStringLiteral("MasFrm"));
    VoucherFrm::pickers().expenseItem = &PickExpenseItem;
    // The standing pairs have no menu entry: the window opens by its name only.
    registerNamedCommand(QStringLiteral("EmpsFrm"), [](const QVariant&) { forms().show<EmpsFrm>(ShowMode::Window); });
}

}  // namespace tirvex
