#pragma once

#include <QString>
#include <vector>

namespace tirvex {

class Database;

// One line of a purchase invoice as its form shows it. The purchase form fills these from its line
// grid (product id, product name and the unit price text as typed) when it opens the window.
struct BuyingPriceLine {
    qint64 productId = 0;
    QString product;
    QString priceText;
};

// A row of the buying-price window.
struct BuyingPriceRow {
    qint64 productId = 0;
    QString product;
    QString currentPrice;  // the invoice's unit price, as typed
    QString averagePrice;  // "#,##0.00" of all purchases' cost over their quantity
};

enum class BuyingPriceColumn { Current, Average };

// The average over every saved purchase line of the product, of every invoice and store:
// sum of the line totals over the sum of the quantities. A product without a saved line, or whose
// lines add up to no quantity, keeps the invoice's price text.
std::vector<BuyingPriceRow> buyingPriceRows(Database& db, const std::vector<BuyingPriceLine>& lines);

// Writes the chosen column into Products.Buying_Value, row by row in one transaction; a later row of
// the same product wins.
void writeBuyingPrices(Database& db, const std::vector<BuyingPriceRow>& rows, BuyingPriceColumn column);

}  // namespace tirvex
