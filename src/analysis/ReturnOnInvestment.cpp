/*
 * Computes the return on investment of a period, chooses written advice for it, and produces the
 * HTML page and the mail address about it. ComputeReturnOnInvestment gathers the period's sums,
 * nets the returns, totals the figures as shown and passes plain doubles to RoiResultText and
 * RoiAdvice. RoiAdviceText joins the chosen lines for display. The page functions work from a
 * RoiPageSource and compute no figures, so the page repeats what its caller puts there.
 */
#include "analysis/ReturnOnInvestment.h"

#include "analysis/FinanceSums.h"
#include "database/FailureTexts.h"
#include "core/Amount.h"

namespace tirvex {

namespace {

// Built on the first call and shared afterwards; raiseSales changes a copy of it, never this list.
const QStringList& weakSales() {
    static const QStringList lines = {
        QStringLiteral("* قيمة المبيعات ضعيفة جدا ."),
        QStringLiteral("* قد تكون في بداية المشروع أو في منطقة نائية أو غير معروفة للعملاء."),
        QStringLiteral("* تحتاج إلى عمل إعلان على الفيسبوك بشكل مستمر على الأقل لمدة 6 شهور."),
        QStringLiteral("* يمكنك عمل الإعلان حسب ميزانيتك على الأقل خمس أيام بالأسبوع بأقل تكلفة حسب عملتك."),
        QStringLiteral("* إذا كنت في منطقة نائية أو جديدة فلابد من عمل بعض اللوحات الإرشادية لـ شركتك أو محلك.")};
    return lines;
}

QStringList raiseSales() {
    QStringList lines = weakSales();
    lines[0] = QStringLiteral("* حاول أن ترفع قيمة المبيعات .");
    lines << QStringLiteral("* حاول مراجعة بنود المصروفات و حدد الأولويات بها ، محتاج أن تخفص مصروفاتك قليلاً .");
    return lines;
}

const QString kLabourLine = QStringLiteral("* لديك عمالة كثيفة لا تتناسب مع دخل الشركة.");
const QString kReviewLine = QStringLiteral("* حاول مراجعة بنود المصروفات و حدد الأولويات بها ، محتاج أن تخفص مصروفاتك.");
const QString kDangerLine =
    QStringLiteral("* المصروفات لديك مرتفعة جداً ، تحتاج إلى تدخل فوري لتخفيض قيمة المصروفات ، الوضع خطير .");

// Written as the rules read, so that a not-a-number ratio is never above nor at least a threshold.
bool above(double x, double t) { return x > t; }
// Not the same as x <= t: for a not-a-number x this is true, while x <= t would be false.
// RoiAdvice depends on the difference when revenues and expenses are both zero.
bool notAbove(double x, double t) { return !(x > t); }
bool atLeast(double x, double t) { return x >= t; }
bool notAtLeast(double x, double t) { return !(x >= t); }

// A missing sum counts as zero in the ratios.
double valueOf(const std::optional<Currency>& sum) { return sum ? sum->toDouble() : 0.0; }

}  // namespace

RoiStatement ComputeReturnOnInvestment(const QDate& from, const QDate& to) {
    RoiStatement s;
    const auto salesReturns = PeriodSum(PeriodSource::SalesReturns, from, to);
    const auto sales = PeriodSum(PeriodSource::Sales, from, to);
    const auto repairs = PeriodSum(PeriodSource::Repairs, from, to);
    const auto revenues = PeriodSum(PeriodSource::Revenues, from, to);
    const auto purchaseReturns = PeriodSum(PeriodSource::PurchaseReturns, from, to);
    const auto purchases = PeriodSum(PeriodSource::Purchases, from, to);
    const auto items = PeriodSum(PeriodSource::Expenses, from, to);
    const auto salaries = PeriodSum(PeriodSource::Salaries, from, to);

    // Returns come off a present main sum only.
    std::optional<Currency> netSales, netPurchases;
    // Sales of 1000 with returns of 200 give 800. Without a sales sum the figure stays absent,
    // even when there are returns, and so never turns negative for that reason.
    if (sales) netSales = *sales - salesReturns.value_or(Currency());
    if (purchases) netPurchases = *purchases - purchaseReturns.value_or(Currency());

    s.revenues = {{QStringLiteral("المبيعات"), FigureText(netSales)},
                  {QStringLiteral("الصيانة"), FigureText(repairs)},
                  {QStringLiteral("إيرادات أخرى"), FigureText(revenues)}};
    s.expenses = {{QStringLiteral("المشتريات"), FigureText(netPurchases)},
                  {QStringLiteral("المصروفات"), FigureText(items)},
                  {QStringLiteral("مرتبات وحوافز"), FigureText(salaries)}};
    // Added up from the shown values rather than the sums, so that each total agrees with the rows
    // above it in the grid.
    const Currency r = ShownTotal(s.revenues);
    const Currency e = ShownTotal(s.expenses);
    s.revenuesTotal = r.toString();
    s.expensesTotal = e.toString();
    // Filled by position: revenues, expenses, purchases, items, salaries. All five are doubles, so
    // a swapped pair would compile and give wrong advice.
    s.values = {r.toDouble(), e.toDouble(), valueOf(netPurchases), valueOf(items), valueOf(salaries)};
    s.result = RoiResultText(s.values.revenues, s.values.expenses);
    s.advice = RoiAdvice(s.values);
    return s;
}

// Revenues of 1500 against expenses of 1200 give 300 / 1200 * 100, shown as "25 %"; revenues of
// 900 give "-25 %". With zero expenses the ratio has no value and the text is empty.
QString RoiResultText(double revenues, double expenses) {
    if (expenses == 0) return QString();
    return QString::number((revenues - expenses) / expenses * 100, 'g', 15) + QStringLiteral(" %");
}

// Picks the advice by what part of the revenues the expenses take up. Up to 35 percent the safe
// line comes first, followed by sales advice that depends on the cover ratio; above that, each
// kind of expense is judged by its share of all expenses.
QStringList RoiAdvice(const RoiValues& v) {
    // No guard against a zero divisor: infinities and not-a-number meet the rules as IEEE compares them.
    const double expenseRatio = v.expenses / v.revenues * 100;
    const double coverRatio = v.revenues / v.expenses * 100;
    const double purchasesShare = v.purchases / v.expenses * 100;
    const double salariesShare = v.salaries / v.expenses * 100;
    const double itemsShare = v.items / v.expenses * 100;
    QStringList lines;
    // Both totals zero make the ratio not-a-number, which lands here: the result is the safe line
    // and weakSales. Zero expenses with some revenues make the cover ratio infinite, and the safe
    // line stands alone.
    if (notAbove(expenseRatio, 35)) {
        lines << kSafeLine;
        if (notAtLeast(coverRatio, 2000)) lines << weakSales();
        // For revenues of 100, expenses of 20 give a cover ratio of 500 and weakSales, expenses of
        // 4 give 2500 and raiseSales, and expenses of 2 give 5000 and nothing beyond the safe
        // line.
        if (atLeast(coverRatio, 2000) && notAbove(coverRatio, 4000)) lines << raiseSales();
    } else {
        // Expenses of 40 percent get the milder line about the expense items, 50 percent the
        // urgent one. Zero revenues make the ratio infinite and count as urgent.
        const bool middle = notAbove(expenseRatio, 45);
        // The three tests are independent and may each add lines. Shares of 60, 35 and 5 percent
        // give weakSales and the labour line; shares of 45, 28 and 27 give none, so the list can
        // be empty.
        if (above(purchasesShare, 50)) lines << weakSales();
        if (above(salariesShare, 30)) lines << kLabourLine;
        if (above(itemsShare, 30)) lines << (middle ? kReviewLine : kDangerLine);
    }
    return lines;
}

// The safe line opens the text without a break, but any other first line gets one before it: a
// list of A alone gives "\r\nA", the safe line and A give the safe line, "\r\n" and A. An empty
// list gives an empty text.
QString RoiAdviceText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        if (text.isEmpty() && line == kSafeLine) text = line;
        else text += QStringLiteral("\r\n") + line;
    }
    return text;
}

}  // namespace tirvex

#include <QSaveFile>
#include <QUrlQuery>

#include "core/ProgramFolder.h"
#include "reports/ListExport.h"

namespace tirvex {

namespace {
const QString kSlashDay = QStringLiteral("yyyy/MM/dd");
}

// The name changes only with the day, so a second page on the same day replaces the first.
QString RoiPagePath(const QDate& today) {
    return helpFolder() + QStringLiteral("/Budget_Inquiry") + today.toString(QStringLiteral("yyMMdd")) +
           QStringLiteral(".html");
}

QByteArray RoiPageBytes(const RoiPageSource& s) {
    using reports::escapeMarkup;
    QString page;
    auto line = [&](const QString& text) { page += text + QStringLiteral("\r\n"); };
    // Leaves its TABLE element open; the caller writes the closing tag after each call.
    auto table = [&](const QStringList& header, const std::vector<ShownFigure>& figures) {
        line(QStringLiteral("<TABLE ALIGN=CENTER BORDER=1 height=100%>"));
        line(QStringLiteral("<TR>"));
        for (const QString& h : header) line(QStringLiteral("<TD><B>") + escapeMarkup(h) + QStringLiteral("</B></TD>"));
        line(QStringLiteral("</TR>"));
        for (const ShownFigure& f : figures) {
            line(QStringLiteral("<TR>"));
            line(QStringLiteral("<TD>") + escapeMarkup(f.caption) + QStringLiteral("</TD>"));
            line(QStringLiteral("<TD>") + escapeMarkup(f.value) + QStringLiteral("</TD>"));
            line(QStringLiteral("</TR>"));
        }
    };
    // With dir=rtl the first cell stands on the right, so the expenses keep the side they have in
    // the window.
    line(QStringLiteral("<HTML dir=rtl>"));
    line(QStringLiteral("<BODY ALIGN=CENTER>"));
    line(QStringLiteral("<h1 align=Center>الأرباح والخسائر من الفترة ") + s.from.toString(kSlashDay) +
         QStringLiteral(" إلى الفترة ") + s.to.toString(kSlashDay) + QStringLiteral("</h1>"));
    line(QStringLiteral("<h2 align=Center></h2>"));
    line(QStringLiteral("<TABLE ALIGN=CENTER BORDER=1>"));
    line(QStringLiteral("<TR>"));
    line(QStringLiteral("<TD>"));
    table(s.expensesHeader, s.expenses);
    line(QStringLiteral("</TABLE>"));
    line(QStringLiteral("</TD>"));
    line(QStringLiteral("<TD>"));
    table(s.revenuesHeader, s.revenues);
    line(QStringLiteral("</TABLE>"));
    line(QStringLiteral("</TD>"));
    line(QStringLiteral("</TR>"));
    line(QStringLiteral("</TABLE>"));
    // Title and result are joined without a separator, so any space between them must come from
    // the texts themselves.
    line(QStringLiteral("<h1 align=Center>") + escapeMarkup(s.title + s.result) + QStringLiteral("</h1>"));
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    return reports::encodeMarkupWindows1256(page);
}

// QSaveFile leaves an existing page untouched until commit succeeds. The chain stops at the first
// step that fails, and the exception carries a text meant for the user while the log gets the
// technical reason.
void WriteRoiPage(const QString& path, const RoiPageSource& source) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(RoiPageBytes(source)) < 0 || !file.commit()) {
        qWarning("the page %s cannot be written: %s", qPrintable(path), qPrintable(file.errorString()));
        throw std::runtime_error(fileWriteFailureText(path).toStdString());
    }
}

// Builds a mailto address with no recipient, so the user fills it in. The Arabic texts go through
// QUrlQuery and QUrl, which take care of the percent-encoding.
QUrl RoiMailUrl(const QDate& from, const QDate& to) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("الأرباح و الخسائر"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("الأرباح و الخسائر من الفترة ") + from.toString(kSlashDay) +
                                                   QStringLiteral(" إلى الفترة ") + to.toString(kSlashDay));
    QUrl url(QStringLiteral("mailto:"));
    url.setQuery(query);
    return url;
}

}  // namespace tirvex
