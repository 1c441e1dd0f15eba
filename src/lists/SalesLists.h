#pragma once

// What the sales inquiry and the sales invoice finder show of the invoices found: their grid
// columns, the cells of each invoice, and the totals under the grids.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/Currency.h"
#include "documents/DocumentList.h"
#include "lists/SalesListStore.h"

namespace tirvex {

// The inquiry's nine columns.
namespace InquiryCol {
enum { Seller, InvNo, Date, Pay, Total, Customer, CreditDays, Profit, Vat, Count };
}
// The finder's eight columns.
namespace FinderCol {
enum { Seller, InvNo, Date, Pay, Total, Customer, Rest, Profit, Count };
}

QStringList InquiryHeaders();
// Twips; the profit column is shown to administrators only.
QList<int> InquiryWidths(bool admin);
QStringList FinderHeaders();
QList<int> FinderWidths(bool admin);

inline const QString kCashWord = QStringLiteral("نقدي");
inline const QString kCreditWord = QStringLiteral("آجل");
inline const QString kElectronicWord = QStringLiteral("الدفع الإلكتروني");
// The word of a pay kind; empty for any other value.
QString PayKindWord(std::optional<qint64> payKind);

// An amount as FormatAmount shows it ("#,##0.00", halves away from zero), with the amount that text
// stands for. A list writes many thousands of them; this is the same text, made without reading it
// back.
struct ShownAmount {
    QString text;
    Currency shown;
};
ShownAmount ShowAmount(double value);
ShownAmount ShowAmount(Currency value);

// The amount an amount's FormatAmount text stands for, without writing the text.
Currency ShownValue(double value);

// An invoice's profit: its net total less its VAT less its buying value; nothing when one of the
// three is missing.
std::optional<ShownAmount> ShownProfit(const ListedSale& sale);

// The inquiry's totals of the rows as shown.
struct InquiryTotals {
    Currency sales, vat, profit;
    Currency cash, credit, electronic;  // the sales split by the pay-kind word
};
InquiryTotals InquiryTotalsOf(const ListedSales& sales);

// The inquiry's grid rows over the invoices found, each cell written as the list shows it when it
// is asked for.
// When the rows are let go, their room goes to `spare`, for the next search, if it still stands.
std::unique_ptr<ListedSource> InquirySource(ListedSales sales, std::weak_ptr<ListedSales> spare = {});
// The finder's rows, each cell as the list shows it, and the total of the profits shown.
ListedRows FinderRows(const ListedSales& sales, Currency* profitTotal = nullptr);

// The split of Label8: "(مبيعات نقدية : 1,250.50  مبيعات آجلة : 0.00  مبيعات الدفع الإلكتروني : 0 )".
QString PayKindSplitText(const InquiryTotals& totals);

// Net sales and net profit after the returns of the period.
struct NetAfterReturns {
    Currency sales;
    Currency profit;
};
// The returns' margin leaves out their VAT, as the sales' profit does: the profit shown less
// (returned total − returned VAT − returned buying value), each return sum cut to cents.
NetAfterReturns NetAfterReturnsOf(Currency salesTotal, const QString& shownProfit, const ReturnsSums& returns);

// A sum in its plain text form: no grouping, no fixed decimals ("170", "12.5").
QString PlainAmount(Currency amount);

}  // namespace tirvex
