#include "staff/StaffForms.h"

#include "mainwindow/MenuEntries.h"
#include "staff/PaymentsFrm.h"
#include "staff/StaffFrm.h"

namespace tirvex {

void registerStaffForms() {
    registerFormOpener<StaffFrm>(QStringLiteral("StaffFrm"));
    registerFormOpener<PaymentsFrm>(QStringLiteral("PaymentsFrm"));
}

}  // namespace tirvex
