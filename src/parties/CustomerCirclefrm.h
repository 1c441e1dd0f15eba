#pragma once

#include "parties/MonthlyCircle.h"

namespace tirvex {

// Rates a customer by his net sales: one line per chosen year over the twelve months.
class CustomerCirclefrm : public MonthlyCircleWindow {
    Q_OBJECT
public:
    CustomerCirclefrm();

protected:
    std::vector<std::pair<qint64, QString>> choices() override;
    std::optional<MonthlySalesTable> monthlyTable(const QString& text, const QStringList& years) override;
    QString chartTitle(const QStringList& years) const override;
};

}  // namespace tirvex
