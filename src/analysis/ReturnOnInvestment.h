#pragma once

// The return on investment of a period: revenues against expenses, their ratio and the advice
// chosen by fixed thresholds on a few shares of the totals.

#include <QDate>
#include <QStringList>
#include <QUrl>

#include "analysis/ProfitLoss.h"

namespace tirvex {

inline const QString kRoiTitle = QStringLiteral("العائد على الإستثمار خلال الفترة المحددة :");

// The working values of the advice: the totals as shown and the kept purchases, expense items
// and salaries, all as doubles.
struct RoiValues {
    double revenues = 0;   // R
    double expenses = 0;   // E
    double purchases = 0;  // P
    double items = 0;      // X
    double salaries = 0;   // S
};

struct RoiStatement {
    std::vector<ShownFigure> revenues;  // FG1
    std::vector<ShownFigure> expenses;  // FG
    QString revenuesTotal, expensesTotal;
    QString result;  // "150 %", or empty when the expenses total is 0
    RoiValues values;
    QStringList advice;
};

// Throws DbError.
RoiStatement ComputeReturnOnInvestment(const QDate& from, const QDate& to);

// (R − E) / E × 100 as a plain number of up to 15 significant digits and " %"; empty when E is 0.
QString RoiResultText(double revenues, double expenses);

// The advice lines, in the order they are added.
QStringList RoiAdvice(const RoiValues& v);

// The advice box's text: the lines joined by line breaks, beginning with one unless the first is
// the safe line.
QString RoiAdviceText(const QStringList& lines);

inline const QString kSafeLine = QStringLiteral("* قيمة المصروفات في الحدود الآمنة حتى الآن .");

}  // namespace tirvex

namespace tirvex {

// The page of the two lists: "Budget_Inquiry" + yymmdd of `today` + ".html" in the help folder.
QString RoiPagePath(const QDate& today);

struct RoiPageSource {
    QDate from, to;
    QStringList expensesHeader, revenuesHeader;
    std::vector<ShownFigure> expenses, revenues;
    QString title, result;
};
// The page's lines, each ended by a line break, in windows-1256 with the cells escaped.
QByteArray RoiPageBytes(const RoiPageSource& source);
// Written whole under a passing name, then renamed; throws std::runtime_error when it cannot be.
void WriteRoiPage(const QString& path, const RoiPageSource& source);

// "mailto:" with the subject and the message of the two lists, percent-encoded.
QUrl RoiMailUrl(const QDate& from, const QDate& to);

}  // namespace tirvex
