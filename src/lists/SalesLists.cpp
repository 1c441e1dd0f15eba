#include "lists/SalesLists.h"

#include "catalogue/ProductSearch.h"
#include "core/Amount.h"
#include "documents/InvoiceTotals.h"
#include "reports/FieldFormat.h"

namespace tirvex {

namespace {

Currency money(double value) { return Currency::fromDouble(value); }

// What "#,##0.00" shows of a sum, read back: the sum cut to cents, halves away from zero.
Currency cents(Currency amount) {
    if (!amount.isValid()) return amount;
    const std::int64_t units = amount.units();
    const std::int64_t half = units < 0 ? -50 : 50;
    return Currency::fromUnits((units + half) / 100 * 100);
}

QString shownAmount(const std::optional<double>& value) { return value ? FormatAmount(*value) : QString(); }

// The cells both lists share: seller, number, date, pay kind, total, customer.
void fillCommon(QStringList& cells, const ListedSale& sale) {
    if (sale.seller) cells[0] = *sale.seller;
    if (sale.invNo) cells[1] = *sale.invNo;
    if (sale.saleDate) cells[2] = ListDate(*sale.saleDate);
    cells[3] = PayKindWord(sale.payKind);
    cells[4] = shownAmount(sale.pure);
    if (sale.customer) cells[5] = *sale.customer;
}

}  // namespace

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

QString ShownProfit(const ListedSale& sale) {
    if (!sale.pure || !sale.rem || !sale.buying) return QString();
    return (money(*sale.pure) - money(*sale.rem) - money(*sale.buying)).toString();
}

ListedRows InquiryRows(const std::vector<ListedSale>& sales) {
    ListedRows rows;
    for (const ListedSale& sale : sales) {
        ListedRow& row = rows.emplace_back();
        row.id = sale.id;
        row.cells = QStringList(InquiryCol::Count, QString());
        fillCommon(row.cells, sale);
        if (sale.checkNo) row.cells[InquiryCol::CreditDays] = QString::number(*sale.checkNo);
        row.cells[InquiryCol::Profit] = ShownProfit(sale);
        if (sale.rem) row.cells[InquiryCol::Vat] = reports::plainNumberText(*sale.rem);
    }
    return rows;
}

ListedRows FinderRows(const std::vector<ListedSale>& sales) {
    static const QString zero = FormatAmount(0.0);
    ListedRows rows;
    for (const ListedSale& sale : sales) {
        ListedRow& row = rows.emplace_back();
        row.id = sale.id;
        row.cells = QStringList(FinderCol::Count, QString());
        fillCommon(row.cells, sale);
        row.cells[FinderCol::Rest] = zero;
        row.cells[FinderCol::Profit] = ShownProfit(sale);
    }
    return rows;
}

InquiryTotals InquiryTotalsOf(const ListedRows& rows) {
    InquiryTotals t;
    for (const ListedRow& row : rows) {
        const QStringList& c = row.cells;
        const Currency sale = c[InquiryCol::Total].isEmpty() ? Currency() : money(ParseAmount(c[InquiryCol::Total]));
        t.sales += sale;
        if (!c[InquiryCol::Vat].isEmpty()) t.vat += money(ParseAmount(c[InquiryCol::Vat]));
        if (!c[InquiryCol::Profit].isEmpty()) t.profit += money(ParseAmount(c[InquiryCol::Profit]));
        const QString& pay = c[InquiryCol::Pay];
        if (pay == kCashWord)
            t.cash += sale;
        else if (pay == kCreditWord)
            t.credit += sale;
        else if (pay == kElectronicWord)
            t.electronic += sale;
    }
    return t;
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
    if (r.buying) margin = cents(r.total.value_or(Currency())) - cents(r.vat) - cents(*r.buying);
    net.profit = money(ParseAmount(shownProfit)) - margin;
    return net;
}

QString PlainAmount(Currency amount) { return plainNumberText(amount); }

}  // namespace tirvex
