/*
 * Works out average purchase prices for the lines of an invoice and writes a chosen price column
 * back to the products. The caller carries the rows from the first step to the second.
 */
#include "catalogue/BuyingPriceUpdate.h"

#include "core/Amount.h"
#include "database/Database.h"

namespace tirvex {

std::vector<BuyingPriceRow> buyingPriceRows(Database& db, const std::vector<BuyingPriceLine>& lines) {
    std::vector<BuyingPriceRow> rows;
    rows.reserve(lines.size());
    Query history = db.query(
        QStringLiteral("SELECT SUM(Amount), SUM(TotalSum), COUNT(*) FROM Comp_in_data WHERE Component_id = ?"));
    for (const BuyingPriceLine& line : lines) {
        BuyingPriceRow row{line.productId, line.product, line.priceText, line.priceText};
        history.bind(1, line.productId);
        // A sum without GROUP BY yields a row even when nothing matched, so the count tells
        // whether lines exist.
        if (history.next() && history.toInt(2) > 0) {
            const double quantity = history.toDouble(0);
            // Weighted by quantity: 10 pieces for 50 and 30 for 210 give 260 / 40, shown as
            // "6.50".
            if (quantity != 0) row.averagePrice = FormatAmount(history.toDouble(1) / quantity);
        }
        rows.push_back(row);
    }
    return rows;
}

void writeBuyingPrices(Database& db, const std::vector<BuyingPriceRow>& rows, BuyingPriceColumn column) {
    Transaction tx(db);
    Query update = db.query(QStringLiteral("UPDATE Products SET Buying_Value = ? WHERE id = ?"));
    for (const BuyingPriceRow& row : rows) {
        const QString& text = column == BuyingPriceColumn::Average ? row.averagePrice : row.currentPrice;
        update.bindAll({ParseAmount(text), row.productId});
        update.exec();
    }
    tx.commit();
}

}  // namespace tirvex
