#include "lists/ListForms.h"

#include "core/Forms.h"
#include "lists/ListWindows.h"
#include "lists/MainMenuFrm.h"
#include "lists/PurchaseSearchFrm.h"
#include "lists/ReturnListFrm.h"
#include "lists/SalesSearchFrm.h"
#include "lists/ViewCompinFrm.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

void registerListForms() {
    registerFormOpener<MainMenuFrm>(QStringLiteral("MainMenuFrm"));
    // The finder opens freshly loaded over the sales form each time.
    registerNamedCommand(kSalesSearchCommand, [](const QVariant&) {
        forms().unload<SalesSearchFrm>();
        forms().show<SalesSearchFrm>(ShowMode::Modal);
        forms().unload<SalesSearchFrm>();
    });
    registerFormOpener<ViewCompinFrm>(QStringLiteral("ViewCompinFrm"));
    // The purchase form's finder, freshly loaded at every opening.
    registerNamedCommand(kPurchaseSearchCommand, [](const QVariant&) {
        forms().unload<PurchaseSearchFrm>();
        forms().show<PurchaseSearchFrm>(ShowMode::Modal);
        forms().unload<PurchaseSearchFrm>();
    });
    registerReturnListForms();
}

}  // namespace tirvex
