/*
 * Turns sale values into the texts of the sales grid and boxes and reads those texts back.
 * SaleLineCells and SaleLineFromCells mirror each other: the order in which one lists its cells
 * must match the SaleCol constants by which the other finds them, or a save stores values under
 * the wrong field.
 */
#include "sales/SaleTexts.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "core/Amount.h"
#include "documents/WorkingSerials.h"

namespace tirvex {

QString SalePlainText(double value) {
    // Catches negative zero as well, which would otherwise show as "-0"; NaN and infinity also
    // show as 0.
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString SaleAmountText(Currency amount) { return amount.toString(); }

QStringList SaleLineCells(const SaleLine& line, int number) {
    return {QString::number(number),
            QString::number(line.productId),
            line.product,
            SalePlainText(line.quantity),
            SaleAmountText(line.price),
            SalePlainText(line.discount.toDouble()),
            SaleAmountText(line.total),
            SaleAmountText(line.buying),
            QString::number(line.serialKey),
            line.service ? QStringLiteral("1") : QStringLiteral("0"),
            SalePlainText(line.vat)};
}

Currency SaleAmountFromText(const QString& text) { return Currency::fromAmountText(text); }

double SaleNumberFromText(const QString& text) {
    // NaN rather than 0 keeps an unreadable quantity or rate distinct from a typed zero.
    return ParseCurrencyAmount(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

SaleLine SaleLineFromCells(const QStringList& cells) {
    // A row shorter than expected yields empty text for its absent columns instead of an
    // out-of-range access.
    const auto cell = [&](int column) { return column < cells.size() ? cells.at(column) : QString(); };
    const auto whole = [&](int column) { return qint64(std::llround(ParseAmount(cell(column)))); };
    SaleLine line;
    line.productId = whole(SaleColId);
    line.product = cell(SaleColName);
    line.quantity = SaleNumberFromText(cell(SaleColQty));
    line.price = SaleAmountFromText(cell(SaleColPrice));
    line.discount = SaleAmountFromText(cell(SaleColDiscount));
    line.total = SaleAmountFromText(cell(SaleColTotal));
    line.buying = SaleAmountFromText(cell(SaleColBuying));
    line.serialKey = WorkingSerials::groupNumberOf(cells, SaleColSerialKey);
    line.service = whole(SaleColService) != 0;
    line.vat = SaleNumberFromText(cell(SaleColVat));
    return line;
}

}  // namespace tirvex
