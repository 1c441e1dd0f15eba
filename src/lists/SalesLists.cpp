#include "lists/SalesLists.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "catalogue/ProductSearch.h"
#include "core/Amount.h"
#include "documents/InvoiceTotals.h"
#include "reports/FieldFormat.h"

namespace tirvex {

namespace {

Currency money(double value) { return Currency::fromDouble(value); }

// Whole cents above this take FormatAmount's own way (and its reading back); no shop's amount does.
constexpr std::int64_t kLargestCents = 100'000'000'000'000;  // 1e12 whole units

// "#,##0.00" of a number of cents.
QString centsText(std::int64_t cents) {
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
    return days >= 0 && days < qint64(usual.size()) ? usual[size_t(days)] : QString::number(days);
}

ShownAmount slowWay(const QString& text) { return {text, money(ParseAmount(text))}; }

// The day as the lists show it, shared by the invoices of the same day.
class ShownDates {
public:
    const QString& of(const QString& stored) {
        if (stored != stored_) {
            stored_ = stored;
            shown_ = ListDate(stored);
        }
        return shown_;
    }

private:
    QString stored_, shown_;
};

// The cells both lists share: seller, number, date, pay kind, total, customer. Returns the total
// as shown.
Currency fillCommon(QStringList& cells, const ListedSale& sale, ShownDates& dates) {
    if (sale.seller) cells[0] = *sale.seller;
    if (sale.invNo) cells[1] = *sale.invNo;
    if (sale.saleDate) cells[2] = dates.of(*sale.saleDate);
    cells[3] = PayKindWord(sale.payKind);
    if (sale.customer) cells[5] = *sale.customer;
    if (!sale.pure) return Currency();
    ShownAmount total = ShowAmount(*sale.pure);
    cells[4] = std::move(total.text);
    return total.shown;
}

}  // namespace

ShownAmount ShowAmount(double value) {
    if (!std::isfinite(value)) return {QString(), Currency()};
    // The shortest decimal text of the value, rounded at the cents as FormatAmount rounds it.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return slowWay(FormatAmount(value));
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t cents = 0;
    for (; p < end && *p != '.'; ++p) {
        cents = cents * 10 + (*p - '0');
        if (cents > kLargestCents / 100) return slowWay(FormatAmount(value));
    }
    const char* fraction = p < end ? p + 1 : end;
    auto digit = [&](int k) { return fraction + k < end ? fraction[k] - '0' : 0; };
    cents = cents * 100 + digit(0) * 10 + digit(1);
    if (digit(2) >= 5) ++cents;
    if (negative) cents = -cents;
    return {centsText(cents), Currency::fromUnits(cents * 100)};
}

ShownAmount ShowAmount(Currency value) {
    if (!value.isValid()) return slowWay(value.toString());
    const std::int64_t units = value.units();
    const std::int64_t cents = (units + (units < 0 ? -50 : 50)) / 100;
    return {centsText(cents), Currency::fromUnits(cents * 100)};
}

QStringList InquiryHeaders() {
    return {QStringLiteral("بواسطة الموظف"), QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ"),
            QStringLiteral("الدفع"),         QStringLiteral("الإجمالي"),     QStringLiteral("العميل"),
            QStringLiteral("فترة السداد باليوم"), QStringLiteral("الربح"),   QStringLiteral("الضريبة المضافة")};
}

QList<int> InquiryWidths(bool admin) { return {2300, 1400, 1400, 1700, 1700, 2300, 2000, admin ? 2000 : 0, 1700}; }

QStringList FinderHeaders() {
    return {QStringLiteral("الموظف"),   QStringLiteral("رقم الفاتورة"), QStringLiteral("التاريخ"),
            QStringLiteral("الدفع"),    QStringLiteral("الإجمالي"),     QStringLiteral("العميل"),
            QStringLiteral("باقي"),     QStringLiteral("الربح")};
}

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
    if (!sale.pure || !sale.rem || !sale.buying) return std::nullopt;
    return ShowAmount(money(*sale.pure) - money(*sale.rem) - money(*sale.buying));
}

ListedRows InquiryRows(const std::vector<ListedSale>& sales, InquiryTotals* totals) {
    InquiryTotals t;
    ShownDates dates;
    ListedRows rows;
    for (const ListedSale& sale : sales) {
        ListedRow& row = rows.emplace_back();
        row.id = sale.id;
        QStringList& cells = row.cells;
        cells = QStringList(InquiryCol::Count, QString());
        const Currency total = fillCommon(cells, sale, dates);
        if (sale.checkNo) cells[InquiryCol::CreditDays] = dayCount(*sale.checkNo);
        if (std::optional<ShownAmount> profit = ShownProfit(sale)) {
            cells[InquiryCol::Profit] = std::move(profit->text);
            t.profit += profit->shown;
        }
        if (sale.rem) {
            static const QString noVat = QStringLiteral("0");
            cells[InquiryCol::Vat] = *sale.rem == 0 ? noVat : reports::plainNumberText(*sale.rem);
            t.vat += money(*sale.rem);
        }
        t.sales += total;
        switch (sale.payKind.value_or(-1)) {
        case qint64(PayKind::Cash): t.cash += total; break;
        case qint64(PayKind::Credit): t.credit += total; break;
        case qint64(PayKind::Electronic): t.electronic += total; break;
        default: break;
        }
    }
    if (totals) *totals = t;
    return rows;
}

ListedRows FinderRows(const std::vector<ListedSale>& sales, Currency* profitTotal) {
    static const QString zero = FormatAmount(0.0);
    Currency profits;
    ShownDates dates;
    ListedRows rows;
    for (const ListedSale& sale : sales) {
        ListedRow& row = rows.emplace_back();
        row.id = sale.id;
        QStringList& cells = row.cells;
        cells = QStringList(FinderCol::Count, QString());
        fillCommon(cells, sale, dates);
        cells[FinderCol::Rest] = zero;
        if (std::optional<ShownAmount> profit = ShownProfit(sale)) {
            cells[FinderCol::Profit] = std::move(profit->text);
            profits += profit->shown;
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

NetAfterReturns NetAfterReturnsOf(Currency salesTotal, const QString& shownProfit, const ReturnsSums& r) {
    NetAfterReturns net;
    net.sales = r.total ? salesTotal - *r.total : salesTotal;
    Currency margin;
    // As the returns have always been read: without a buying value there is no margin to take off.
    if (r.buying)
        margin = ShowAmount(r.total.value_or(Currency())).shown - ShowAmount(r.vat).shown - ShowAmount(*r.buying).shown;
    net.profit = money(ParseAmount(shownProfit)) - margin;
    return net;
}

QString PlainAmount(Currency amount) { return plainNumberText(amount); }

}  // namespace tirvex
