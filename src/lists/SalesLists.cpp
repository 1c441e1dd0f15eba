/*
 * Turns the sales found into what the two lists show, the inquiry and the finder, with their
 * headings, widths, cells and totals. Amounts are rounded to cents once, giving both the text and
 * the figure that goes with it, so that sums can be built from what the reader sees. Whole-number
 * arithmetic handles ordinary amounts, and the general formatter with its parser takes over where
 * that cannot. The inquiry's cells are made from the list by row and column, while the finder's
 * rows are written out in full.
 */
#include "lists/SalesLists.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "catalogue/ProductSearch.h"
#include "core/Amount.h"
#include "core/ShownCents.h"
#include "documents/InvoiceTotals.h"
#include "reports/FieldFormat.h"

namespace tirvex {

namespace {

Currency money(double value) { return Currency::fromDouble(value); }

// Whole cents above this take FormatAmount's own way (and its reading back); no shop's amount does.
constexpr std::int64_t kLargestCents = 100'000'000'000'000;  // 1e12 whole units

// "#,##0.00" of a number of cents.
QString centsText(std::int64_t cents) {
    // The text is built backwards from the end of the buffer: 123456789 cents puts down 9, 8, the
    // point, then 7, 6, 5, a comma, 4, 3, 2, a comma and 1, which reads "1,234,567.89".
    const bool negative = cents < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(-cents) : std::uint64_t(cents);
    char16_t buffer[40];
    int at = 40;
    auto put = [&](char16_t c) { buffer[--at] = c; };
    put(u'0' + char16_t(magnitude % 10));
    magnitude /= 10;
    put(u'0' + char16_t(magnitude % 10));
    magnitude /= 10;
    put(u'.');
    int digits = 0;
    // Runs at least once, so amounts below one unit keep their zero: 5 cents give "0.05".
    do {
        if (digits > 0 && digits % 3 == 0) put(u',');
        put(u'0' + char16_t(magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (negative) put(u'-');
    return QString(reinterpret_cast<const QChar*>(buffer + at), 40 - at);
}

// A credit period as its plain text; the usual ones are made once and shared.
QString dayCount(qint64 days) {
    static const std::vector<QString> usual = [] {
        std::vector<QString> texts;
        for (int d = 0; d <= 366; ++d) texts.push_back(QString::number(d));
        return texts;
    }();
    // Negative counts and those above 366 are not in the shared table and are written afresh.
    return days >= 0 && days < qint64(usual.size()) ? usual[size_t(days)] : QString::number(days);
}

// Reads the figure back from the finished text, so the two cannot differ by a rounding.
ShownAmount slowWay(const QString& text) { return {text, money(ParseAmount(text))}; }

// The cells both lists share: seller, number, date, pay kind, total, customer (the columns of
// both are in that order).
QString commonCell(const ListedSales& sales, size_t row, int column) {
    // Usable for both lists only while the columns up to Customer have the same positions in each;
    // FinderRows depends on this too. A value the sale lacks gives an empty cell.
    const ListedSale& sale = sales[row];
    switch (column) {
    case InquiryCol::Seller: return sales.seller(row).value_or(QString());
    case InquiryCol::InvNo: return sales.invNo(row).value_or(QString());
    case InquiryCol::Date: return sale.date < 0 ? QString() : ListDate(*sales.saleDate(row));
    case InquiryCol::Pay: return PayKindWord(sale.payKind);
    case InquiryCol::Total: return sale.pure ? ShowAmount(*sale.pure).text : QString();
    case InquiryCol::Customer: return sales.customer(row).value_or(QString());
    default: return QString();
    }
}

QString profitCell(const ListedSale& sale) {
    std::optional<ShownAmount> profit = ShownProfit(sale);
    return profit ? std::move(profit->text) : QString();
}

QString inquiryCell(const ListedSales& sales, size_t row, int column) {
    const ListedSale& sale = sales[row];
    switch (column) {
    case InquiryCol::CreditDays: return sale.checkNo ? dayCount(*sale.checkNo) : QString();
    case InquiryCol::Profit: return profitCell(sale);
    case InquiryCol::Vat:
        if (!sale.rem) return QString();
        // Zero is compared as a number, so a negative zero also shows as "0".
        return *sale.rem == 0 ? QStringLiteral("0") : reports::plainNumberText(*sale.rem);
    default: return commonCell(sales, row, column);
    }
}

// The cents an amount's "#,##0.00" text shows; none where only FormatAmount itself can tell.
std::optional<std::int64_t> shownCents(double value) {
    if (const std::optional<std::int64_t> cents = QuickShownCents(value)) return cents;
    // The shortest decimal text of the value, rounded at the cents as FormatAmount rounds it.
    char buffer[64];
    // Rounding works on the shortest decimal text, not on the binary value. 2.675 is stored
    // slightly below that, yet its text has a third decimal of 5, so this path gives 268 cents.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // Very large numbers do not fit the buffer and are left to FormatAmount.
    if (error != std::errc()) return std::nullopt;
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t cents = 0;
    for (; p < end && *p != '.'; ++p) {
        cents = cents * 10 + (*p - '0');
        // Checked at each digit, before the multiplication by 100 below, so neither step can
        // overflow.
        if (cents > kLargestCents / 100) return std::nullopt;
    }
    const char* fraction = p < end ? p + 1 : end;
    // Decimals the text does not have count as 0: "12.5" gives 5, 0, 0 and so 1250 cents.
    auto digit = [&](int k) { return fraction + k < end ? fraction[k] - '0' : 0; };
    cents = cents * 100 + digit(0) * 10 + digit(1);
    // The sign was set aside above, so halves round away from zero for negative amounts as well.
    if (digit(2) >= 5) ++cents;
    return negative ? -cents : cents;
}

std::int64_t centsOf(Currency value) {
    const std::int64_t units = value.units();
    // 100 units make a cent. Division cuts towards zero, so half a cent is added in the direction
    // of the sign first: 12350 units become 12400 and give 124 cents, and -12350 gives -124.
    return (units + (units < 0 ? -50 : 50)) / 100;
}

}  // namespace

ShownAmount ShowAmount(double value) {
    // Infinity and NaN give an empty cell and a default Currency, the value the sums start from.
    if (!std::isfinite(value)) return {QString(), Currency()};
    const std::optional<std::int64_t> cents = shownCents(value);
    if (!cents) return slowWay(FormatAmount(value));
    return {centsText(*cents), Currency::fromUnits(*cents * 100)};
}

// The same figure as ShowAmount(value).shown, without building the text when the cents are known;
// the two must keep the same cases, or totals would drift from the cells.
Currency ShownValue(double value) {
    if (!std::isfinite(value)) return Currency();
    const std::optional<std::int64_t> cents = shownCents(value);
    return cents ? Currency::fromUnits(*cents * 100) : money(ParseAmount(FormatAmount(value)));
}

ShownAmount ShowAmount(Currency value) {
    // An invalid value has no units to round, so its own text is shown and read back.
    if (!value.isValid()) return slowWay(value.toString());
    const std::int64_t cents = centsOf(value);
    return {centsText(cents), Currency::fromUnits(cents * 100)};
}

QStringList InquiryHeaders() {
    return {QStringLiteral("بواسطة الموظف"), QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ"),
            QStringLiteral("الدفع"),         QStringLiteral("الإجمالي"),     QStringLiteral("العميل"),
            QStringLiteral("فترة السداد باليوم"), QStringLiteral("الربح"),   QStringLiteral("الضريبة المضافة")};
}

// Without admin rights the profit column gets width 0 but keeps its place, so the column positions
// are the same for everyone.
QList<int> InquiryWidths(bool admin) { return {2300, 1400, 1400, 1700, 1700, 2300, 2000, admin ? 2000 : 0, 1700}; }

QStringList FinderHeaders() {
    return {QStringLiteral("الموظف"),   QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ"),
            QStringLiteral("الدفع"),    QStringLiteral("الإجمالي"),     QStringLiteral("العميل"),
            QStringLiteral("باقي"),     QStringLiteral("الربح")};
}

// The column after the customer has width 0 for everyone; FinderRows still fills it, which keeps
// the profit in its position.
QList<int> FinderWidths(bool admin) { return {2700, 1100, 1100, 700, 1400, 2700, 0, admin ? 1400 : 0}; }

QString PayKindWord(std::optional<qint64> payKind) {
    if (!payKind) return QString();
    switch (*payKind) {
    case qint64(PayKind::Cash): return kCashWord;
    case qint64(PayKind::Credit): return kCreditWord;
    case qint64(PayKind::Electronic): return kElectronicWord;
    default: return QString();
    }
}

std::optional<ShownAmount> ShownProfit(const ListedSale& sale) {
    // All three amounts must be present; a missing one gives no profit instead of counting as 0.
    if (!sale.pure || !sale.rem || !sale.buying) return std::nullopt;
    return ShowAmount(money(*sale.pure) - money(*sale.rem) - money(*sale.buying));
}

// Sales and profit are summed from figures rounded row by row, as the cells show them, while the
// VAT is summed as stored, like its unrounded column.
InquiryTotals InquiryTotalsOf(const ListedSales& sales) {
    InquiryTotals t;
    for (const ListedSale& sale : sales.rows) {
        const Currency total = sale.pure ? ShownValue(*sale.pure) : Currency();
        if (sale.pure && sale.rem && sale.buying) {
            // Must stay the same calculation as ShownProfit, so that the total matches the profit
            // cells; here it skips the text for valid amounts.
            const Currency profit = money(*sale.pure) - money(*sale.rem) - money(*sale.buying);
            t.profit += profit.isValid() ? Currency::fromUnits(centsOf(profit) * 100) : ShowAmount(profit).shown;
        }
        if (sale.rem) t.vat += money(*sale.rem);
        t.sales += total;
        // A kind outside the three counts in the sales but in none of the parts, so the parts may
        // add up to less than the sales.
        switch (sale.payKind.value_or(-1)) {
        case qint64(PayKind::Cash): t.cash += total; break;
        case qint64(PayKind::Credit): t.credit += total; break;
        case qint64(PayKind::Electronic): t.electronic += total; break;
        default: break;
        }
    }
    return t;
}

std::unique_ptr<ListedSource> InquirySource(ListedSales sales, std::weak_ptr<ListedSales> spare) {
    // Takes the list over by move, with inquiryCell as the function that makes a cell's text.
    return std::make_unique<SparedSource<ListedSales, inquiryCell>>(std::move(sales), std::move(spare));
}

ListedRows FinderRows(const ListedSales& sales, Currency* profitTotal) {
    static const QString zero = FormatAmount(0.0);
    Currency profits;
    ListedRows rows;
    for (size_t r = 0; r < sales.size(); ++r) {
        const ListedSale& sale = sales[r];
        ListedRow& row = rows.emplace_back();
        row.id = sale.id;
        QStringList& cells = row.cells;
        cells.reserve(FinderCol::Count);
        // Cells are appended, not set by index, so this loop, the zero and the profit must follow
        // in column order. A missing profit still needs its empty cell.
        for (int c = 0; c <= FinderCol::Customer; ++c) cells.push_back(commonCell(sales, r, c));
        cells.push_back(zero);
        if (std::optional<ShownAmount> profit = ShownProfit(sale)) {
            cells.push_back(std::move(profit->text));
            // Only the text was moved out above, so the figure can still be read.
            profits += profit->shown;
        } else {
            cells.push_back(QString());
        }
    }
    if (profitTotal) *profitTotal = profits;
    return rows;
}

QString PayKindSplitText(const InquiryTotals& t) {
    return QStringLiteral("(مبيعات نقدية : ") + t.cash.toString() + QStringLiteral("  مبيعات آجلة : ") +
           t.credit.toString() + QStringLiteral("  مبيعات الدفع الإلكتروني : ") + PlainAmount(t.electronic) +
           QStringLiteral(" )");
}

// With sales of 1000, a shown profit of "300.00" and returns of 230 in total, 30 VAT and 150
// buying value, the margin is 230 - 30 - 150 = 50, leaving sales of 770 and a profit of 250.
NetAfterReturns NetAfterReturnsOf(Currency salesTotal, const QString& shownProfit, const ReturnsSums& r) {
    NetAfterReturns net;
    net.sales = r.total ? salesTotal - *r.total : salesTotal;
    Currency margin;
    // As the returns have always been read: without a buying value there is no margin to take off.
    if (r.buying)
        margin = ShowAmount(r.total.value_or(Currency())).shown - ShowAmount(r.vat).shown - ShowAmount(*r.buying).shown;
    // Starts from the profit text on display, not from the unrounded amounts, so the net figure
    // follows from what the user sees.
    net.profit = money(ParseAmount(shownProfit)) - margin;
    return net;
}

QString PlainAmount(Currency amount) { return plainNumberText(amount); }

}  // namespace tirvex
