#pragma once

// The profit and loss of a period: receipts against payments, the net profit or loss and the zakat
// on a profit, each figure as the window shows it.

#include <QDate>
#include <QString>
#include <vector>

#include "core/Currency.h"

namespace tirvex {

// One row of a two-grid window: the caption and the value as shown.
struct ShownFigure {
    QString caption;
    QString value;
};

// The total of the values as shown ("0" and amounts), in currency.
Currency ShownTotal(const std::vector<ShownFigure>& figures);

struct ProfitLossStatement {
    std::vector<ShownFigure> receipts;  // FG1
    std::vector<ShownFigure> payments;  // FG
    QString receiptsTotal, paymentsTotal;
    QString title, result;
    QString zakatTitle, zakat;  // empty on a loss
};

inline const QString kProfitTitle = QStringLiteral("صافي الأرباح :");
inline const QString kLossTitle = QStringLiteral("صافي الخسارة :");
inline const QString kZakatTitle = QStringLiteral("قيمة الزكاة على الفترة المختارة :");

// `withStock`: the second comparison, which adds the stock value and the purchase returns to the
// receipts and the purchases to the payments. Throws DbError.
ProfitLossStatement ComputeProfitLoss(const QDate& from, const QDate& to, bool withStock);

// The result lines from the two totals as shown.
void SettleProfitLoss(ProfitLossStatement& statement);

}  // namespace tirvex
