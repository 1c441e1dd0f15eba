/*
 * Gives the shared monthly circle window what one product's sales need: its texts, its choices,
 * its table and its chart title. The base class takes the texts as options at construction and the
 * rest through the overrides, which pass the work to the item report functions.
 */
#include "analysis/SalesCirclefrm.h"

#include "analysis/ItemReportStore.h"
#include "database/Database.h"
#include "core/Session.h"

namespace tirvex {

SalesCirclefrm::SalesCirclefrm()
    : MonthlyCircleWindow({.objectName = "SalesCirclefrm",
                           .caption = QStringLiteral("دورة مبيعات صنف"),
                           .choiceLabel = QStringLiteral("الصنف"),
                           .searchTip = QStringLiteral("بحث"),
                           .noChoiceMessage = QStringLiteral("من فضلك قم باختيار الصنف"),
                           .modal = false,
                           .focusOnYearLeft = true}) {}

std::vector<std::pair<qint64, QString>> SalesCirclefrm::choices() { return ReportProducts(db()); }

std::optional<MonthlySalesTable> SalesCirclefrm::monthlyTable(const QString& text, const QStringList& years) {
    // The product goes on as the text given here, not as the id that choices() pairs with it.
    return ItemMonthlySales(db(), text, years);
}

QString SalesCirclefrm::chartTitle(const QStringList& years) const { return ItemMonthlyTitle(years); }

}  // namespace tirvex
