#include "parties/CustomerCirclefrm.h"

#include "core/Database.h"
#include "core/Session.h"

namespace tirvex {

CustomerCirclefrm::CustomerCirclefrm()
    : MonthlyCircleWindow({.objectName = "CustomerCirclefrm",
                           .caption = QStringLiteral("تقيم العميل ...."),
                           .choiceLabel = QStringLiteral("العميل"),
                           .searchTip = QStringLiteral("عرض"),
                           .noChoiceMessage = QStringLiteral("من فضلك قم باختيار العميل"),
                           .modal = true,
                           .focusOnYearLeft = false}) {}

std::vector<std::pair<qint64, QString>> CustomerCirclefrm::choices() {
    std::vector<std::pair<qint64, QString>> entries;
    Query q = db().query(QStringLiteral("SELECT id, Name FROM Customers WHERE Active = 1 ORDER BY Name"));
    while (q.next()) entries.emplace_back(q.toInt(0), q.toText(1));
    return entries;
}

std::optional<MonthlySalesTable> CustomerCirclefrm::monthlyTable(const QString& text, const QStringList& years) {
    return CustomerMonthlySales(db(), text, years);
}

QString CustomerCirclefrm::chartTitle(const QStringList& years) const { return MonthlySalesTitle(years); }

}  // namespace tirvex
