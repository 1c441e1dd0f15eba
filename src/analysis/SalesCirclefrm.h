#pragma once

#include "parties/MonthlyCircle.h"

namespace tirvex {

// How many units of one product sold in each month of up to three years: one line per year.
class SalesCirclefrm : public MonthlyCircleWindow {
    Q_OBJECT
public:
    SalesCirclefrm();

protected:
    std::vector<std::pair<qint64, QString>> choices() override;
    std::optional<MonthlySalesTable> monthlyTable(const QString& text, const QStringList& years) override;
    QString chartTitle(const QStringList& years) const override;
};

}  // namespace tirvex
