#include "analysis/AnalysisForms.h"

#include "analysis/LastSoldFRm.h"
#include "analysis/MonthlyReview.h"
#include "analysis/SoldComponentsFrm.h"
#include "mainwindow/MenuEntries.h"

namespace tirvex {

void registerAnalysisForms() {
    registerFormOpener<SoldComponentsFrm>(QStringLiteral("SoldComponentsFrm"));
    registerFormOpener<MonthlyReview>(QStringLiteral("MonthlyReview"));
    registerFormOpener<LastSoldFRm>(QStringLiteral("LastSoldFRm"));
}

}  // namespace tirvex
