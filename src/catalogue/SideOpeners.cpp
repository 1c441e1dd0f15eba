#include "catalogue/SideOpeners.h"

#include "catalogue/ComputerSysFrm.h"
#include "catalogue/GroupFrm.h"
#include "catalogue/ManufFrm.h"
#include "catalogue/Pro2Frm.h"
#include "catalogue/ProductsFrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

void registerCatalogueSideForms() {
    registerFormOpener<GroupFrm>(QStringLiteral("GroupFrm"));
    registerFormOpener<ManufFrm>(QStringLiteral("ManufFrm"));
    registerFormOpener<ComputerSysFrm>(QStringLiteral("ComputerSysFrm"));
    registerFormOpener<Pro2Frm>(QStringLiteral("Pro2Frm"));
    // The product form's "..." asks no right; the form refills its group list when this returns.
    ProductsFrm::links().groupWindow = [] { forms().show<GroupFrm>(ShowMode::Modal); };
}

}  // namespace tirvex
