/*
 * Ties the modules together in one run: most supply a register function, two forms are registered
 * here directly, and callbacks are handed over for key figures, messaging, restore, unsaved work
 * and the till. main calls this before runProgram and has made no application object by then, so a
 * step added here must not build a widget. The --install path returns earlier and runs none of it.
 */
#include "app/Wiring.h"

#include "catalogue/ProductsFrm.h"
#include "core/Startup.h"
#include "catalogue/SideOpeners.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/TickerPage.h"
#include "purchases/PurchaseForms.h"
#include "quotations/QuotationForms.h"
#include "returns/ReturnForms.h"
#include "repairs/RepairForms.h"
#include "transfers/TransferForms.h"
#include "stock/StockForms.h"
#include "sales/SalesForms.h"
#include "lists/ListForms.h"
#include "lists/TransferLists.h"
#include "documents/DocumentEdits.h"
#include "documents/SerialUnits.h"
#include "documents/SerialWindows.h"
#include "money/VoucherForms.h"
#include "money/BoxRasidFrm.h"
#include "money/VoucherPrefill.h"
#include "parties/CustomersFrm.h"
#include "parties/InsuranceFrm.h"
#include "parties/KeyFigures.h"
#include "parties/whatsappFrm.h"
#include "analysis/AnalysisForms.h"
#include "settings/BackupFiles.h"
#include "settings/SettingsForms.h"
#include "labels/LabelForms.h"
#include "staff/StaffForms.h"
#include "statements/StatementWindow.h"
#include "statements/BoxMoveFrm.h"
#include "statements/BankMoveFrm.h"
#include "statements/AccountsysFrm.h"
#include "mainwindow/MainFrm.h"
#include "core/ProgramFolder.h"
#include "einvoice/Till.h"
#include <QLoggingCategory>

namespace tirvex {

void wireModules() {
    registerSerialUpgradeSteps();
    // The name is written by hand, not taken from the type, so renaming the class leaves the
    // registered name as it was.
    registerFormOpener<ProductsFrm>(QStringLiteral("ProductsFrm"));
    registerCatalogueSideForms();
    registerFormOpener<CustomersFrm>(QStringLiteral("CustomersFrm"));
    registerSupplierForms();
    // Only the function's address is passed; no figure is read during the wiring.
    SetKeyFiguresSource(&ReadKeyFiguresNow);
    // The lambda captures nothing and asks forms() when it is called, so no window is made here.
    MainFrm::whatsappOpener() = [] { forms().show<whatsappFrm>(ShowMode::Modal); };
    registerVoucherForms();
    registerCashForms();
    registerSalesForms();
    registerPurchaseForms();
    registerQuotationForms();
    registerReturnForms();
    registerRepairForms();
    registerListForms();
    registerStatementForms();
    registerPartnerForms();
    registerCashDrawerStatement();
    registerTransferForms();
    registerStockForms();
    registerTransferListForms();
    registerSerialWindows();
    registerAnalysisForms();
    registerSettingsForms();
    // A start on a damaged database offers the settings window's restore; damage met while the
    // program runs names the documents whose unsaved work it costs.
    setStartupRestore(&RestoreBackupAtStart);
    setUnsavedWorkTest([](QWidget* form) { return DocumentEdits::holdsUnstored(form); });
    registerLabelForms();
    registerStaffForms();
    registerBankForms();
    // A till is a program folder: its UUID is written in its settings file at its first start.
    setAfterStartUp([] {
        QString error;
        // The paths and the machine id are read when the callback runs. It returns nothing, so a
        // failure ends as a warning in the log and its caller is not told.
        if (!einvoice::EnsureTillIdentity(settingsPath(), einvoice::CurrentMachineId(), &error))
            qWarning().noquote() << "the till's identity could not be made:" << error;
    });
}

}  // namespace tirvex
