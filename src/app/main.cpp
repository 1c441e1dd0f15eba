#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include "core/Installer.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "catalogue/ProductsFrm.h"
#include "catalogue/SideOpeners.h"
#include "mainwindow/MenuEntries.h"
#include "mainwindow/Program.h"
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
#include "documents/SerialWindows.h"
#include "money/VoucherForms.h"
#include "money/BoxRasidFrm.h"
#include "money/VoucherPrefill.h"
#include "parties/CustomersFrm.h"
#include "parties/InsuranceFrm.h"
#include "parties/KeyFigures.h"
#include "parties/whatsappFrm.h"
#include "analysis/AnalysisForms.h"
#include "settings/SettingsForms.h"
#include "labels/LabelForms.h"
#include "staff/StaffForms.h"
#include "statements/StatementWindow.h"
#include "statements/BoxMoveFrm.h"
#include "statements/BankMoveFrm.h"
#include "statements/AccountsysFrm.h"
#include "mainwindow/MainFrm.h"

namespace {

QString prompt(const QString& question, bool hidden) {
    QTextStream out(stdout);
    out << question << Qt::flush;
    termios saved{};
    const bool tty = isatty(STDIN_FILENO);
    if (hidden && tty) {
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString answer = in.readLine();
    if (hidden && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        out << "\n" << Qt::flush;
    }
    return answer;
}

// tirvex --install: the first administrator comes from the environment or the terminal.
int install() {
    tirvex::InstallRequest request;
    request.programFolder = tirvex::programFolder();
    request.adminUser = qEnvironmentVariable("TIRVEX_ADMIN_USER");
    request.adminPassword = qEnvironmentVariable("TIRVEX_ADMIN_PASSWORD");
    if (request.adminUser.isEmpty()) request.adminUser = prompt(QStringLiteral("Administrator user name: "), false);
    if (request.adminPassword.isEmpty()) {
        request.adminPassword = prompt(QStringLiteral("Administrator password: "), true);
        if (prompt(QStringLiteral("Password again: "), true) != request.adminPassword) {
            QTextStream(stderr) << "The two passwords differ; nothing was made.\n";
            return 1;
        }
    }
    const tirvex::InstallResult result = tirvex::installDatabase(request);
    QTextStream(result.ok ? stdout : stderr) << result.message << "\n";
    return result.ok ? 0 : 1;
}

// Modules built after the main window hand it their forms and figures here.
void wireModules() {
    tirvex::registerFormOpener<tirvex::ProductsFrm>(QStringLiteral("ProductsFrm"));
    tirvex::registerCatalogueSideForms();
    tirvex::registerFormOpener<tirvex::CustomersFrm>(QStringLiteral("CustomersFrm"));
    tirvex::registerSupplierForms();
    tirvex::SetKeyFiguresSource(&tirvex::ReadKeyFiguresNow);
    tirvex::MainFrm::whatsappOpener() = [] { tirvex::forms().show<tirvex::whatsappFrm>(tirvex::ShowMode::Modal); };
    tirvex::registerVoucherForms();
    tirvex::registerCashForms();
    tirvex::registerSalesForms();
    tirvex::registerPurchaseForms();
    tirvex::registerQuotationForms();
    tirvex::registerReturnForms();
    tirvex::registerRepairForms();
    tirvex::registerListForms();
    tirvex::registerStatementForms();
    tirvex::registerPartnerForms();
    tirvex::registerCashDrawerStatement();
    tirvex::registerTransferForms();
    tirvex::registerStockForms();
    tirvex::registerTransferListForms();
    tirvex::registerSerialWindows();
    tirvex::registerAnalysisForms();
    tirvex::registerSettingsForms();
    tirvex::registerLabelForms();
    tirvex::registerStaffForms();
    tirvex::registerBankForms();
}

}  // namespace

int main(int argc, char** argv) {
    // Before any key is read: the installer holds it too.
    tirvex::disableCoreDumps();
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.contains(QStringLiteral("--install"))) {
        QCoreApplication app(argc, argv);
        return install();
    }
    wireModules();
    return tirvex::runProgram(argc, argv);
}
