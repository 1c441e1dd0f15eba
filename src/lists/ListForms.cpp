/*
 * Ties each window of the lists to the name it is opened by: the two inquiries through
 * registerFormOpener, the two finders through registerFinder, which unloads them before and after
 * each modal showing.
 */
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
    registerFinder<SalesSearchFrm>(kSalesSearchCommand);
    registerFormOpener<ViewCompinFrm>(QStringLiteral("ViewCompinFrm"));
    registerFinder<PurchaseSearchFrm>(kPurchaseSearchCommand);
    registerReturnListForms();
}

}  // namespace tirvex
