/*
 * Fits the monthly circle window to customers: the constructor hands the base its texts and
 * options, and the overrides supply the active customers, the monthly sales and the chart title.
 * Nothing is kept here between calls.
 */
#include "parties/CustomerCirclefrm.h"

#include "database/Database.h"
#include "core/Session.h"
#include "parties/CustomerLists.h"

namespace tirvex {

CustomerCirclefrm::CustomerCirclefrm()
    : MonthlyCircleWindow({.objectName = "CustomerCirclefrm",
                           .caption = QStringLiteral("تقيم العميل ...."),
                           .choiceLabel = QStringLiteral("العميل"),
                           .searchTip = QStringLiteral("عرض"),
                           .noChoiceMessage = QStringLiteral("من فضلك قم باختيار العميل"),
                           .modal = true,
                           .focusOnYearLeft = false}) {}

std::vector<std::pair<qint64, QString>> CustomerCirclefrm::choices() { return ActiveCustomerChoices(db()); }

// Works from the text, not from the id that choices() pairs with it; an empty optional passes
// through unchanged.
std::optional<MonthlySalesTable> CustomerCirclefrm::monthlyTable(const QString& text, const QStringList& years) {
    return CustomerMonthlySales(db(), text, years);
}

QString CustomerCirclefrm::chartTitle(const QStringList& years) const { return MonthlySalesTitle(years); }

}  // namespace tirvex
