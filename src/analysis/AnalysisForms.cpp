/*
 * Ties each report window class of the analysis menus to a text name through registerFormOpener,
 * so that a window can be opened by name without the caller including its header. Nothing is
 * computed or shown here.
 */
#include "analysis/AnalysisForms.h"

#include "analysis/BudgetFrm.h"
#include "analysis/CapitalFrm.h"
#include "analysis/FVfrm.h"
#include "analysis/ReOnInvFrm.h"
#include "analysis/Taxfrm.h"
#include "analysis/ItemCharts.h"
#include "analysis/LastBuyFrm.h"
#include "analysis/LastSoldFRm.h"
#include "analysis/MonthlyReview.h"
#include "analysis/ProMoveFrm.h"
#include "analysis/SalesCirclefrm.h"
#include "analysis/SoldComponentsFrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

void registerAnalysisForms() {
    // The template argument picks the class and the string is the name it is registered under. The
    // compiler does not tie the two together, so renaming a class leaves its string as it was.
    registerFormOpener<SoldComponentsFrm>(QStringLiteral("SoldComponentsFrm"));
    registerFormOpener<MonthlyReview>(QStringLiteral("MonthlyReview"));
    registerFormOpener<LastSoldFRm>(QStringLiteral("LastSoldFRm"));
    registerFormOpener<LastBuyFrm>(QStringLiteral("LastBuyFrm"));
    registerFormOpener<ProMoveFrm>(QStringLiteral("ProMoveFrm"));
    registerFormOpener<Last3Yearsfrm>(QStringLiteral("Last3Yearsfrm"));
    registerFormOpener<SalesCirclefrm>(QStringLiteral("SalesCirclefrm"));
    registerFormOpener<BudgetFrm>(QStringLiteral("BudgetFrm"));
    registerFormOpener<CapitalFrm>(QStringLiteral("CapitalFrm"));
    registerFormOpener<ReOnInvFrm>(QStringLiteral("ReOnInvFrm"));
    registerFormOpener<Taxfrm>(QStringLiteral("Taxfrm"));
    registerFormOpener<FVfrm>(QStringLiteral("FVfrm"));
}

}  // namespace tirvex
