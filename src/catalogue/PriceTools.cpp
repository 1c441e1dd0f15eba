/*
 * Computes and stores selling and buying prices for a list of products, and applies typed keys to
 * a price cell's text. Both bulk methods do their writing in one transaction, so an exception
 * before the commit leaves the stored prices as they were. raiseSellingPrices works from the texts
 * it is given, while averageBuyingPrices works from the purchase lines in Comp_in_data and also
 * refills Components_RPT.
 */
#include "catalogue/PriceTools.h"

#include <optional>
#include <stdexcept>

#include "core/Amount.h"
#include "database/Database.h"

namespace tirvex {

QString PriceTools::cellAfterKey(const QString& cell, QChar key) {
    if (key == kBackspace) {
        if (cell.trimmed().isEmpty()) return cell;
        return cell.left(cell.size() - 1);
    }
    // Prices have decimals, so the point is taken as the price boxes take it.
    if ((key >= u'0' && key <= u'9') || key == u'.') return cell + key;
    return cell;
}

double PriceTools::raisedPrice(double price, double amount, bool percent) {
    // With price 200 and amount 5, the result is 210 as a percentage and 205 as a plain amount.
    return percent ? price + amount * price / 100 : price + amount;
}

void PriceTools::raiseSellingPrices(const std::vector<qint64>& ids, const std::vector<QString>& shownSelling,
                                    const QString& amountText, bool percent) {
    // The two lists are matched by position, so a length mismatch would pair prices with the wrong
    // products or read past the end.
    if (ids.size() != shownSelling.size()) throw std::invalid_argument("one shown price per product");
    const double amount = ParseAmount(amountText);
    // Every new price must fit the currency type before the first is written.
    std::vector<double> raised;
    raised.reserve(ids.size());
    for (const QString& shown : shownSelling) {
        raised.push_back(raisedPrice(ParseAmount(shown), amount, percent));
        // The amount is tested as well as the result, because an amount outside the currency range
        // can still give a price inside it.
        if (!InCurrencyRange(amount) || !InCurrencyRange(raised.back()))
            throw std::range_error(AmountOutOfRangeMessage().toStdString());
    }
    Transaction tx(db_);
    Query update = db_.query(QStringLiteral("UPDATE Products SET Selling_Value = ? WHERE id = ?"));
    for (size_t i = 0; i < ids.size(); ++i) {
        update.bindAll({raised[i], ids[i]});
        update.exec();
    }
    tx.commit();
}

PriceTools::AverageOutcome PriceTools::averageBuyingPrices(const std::vector<qint64>& ids) {
    struct PriceGroup {
        QVariant price, amount, total;
    };
    AverageOutcome outcome;
    Transaction tx(db_);
    Query lines = db_.query(QStringLiteral(
        "SELECT Price, SUM(Amount), SUM(TotalSum) FROM Comp_in_data WHERE Component_id = ? GROUP BY Price"));
    Query update = db_.query(QStringLiteral("UPDATE Products SET Buying_Value = ? WHERE id = ?"));
    std::vector<PriceGroup> lastGroups;
    for (const qint64 id : ids) {
        // Clearing for each product means that after the loop this holds the groups of the last id
        // only, even when that product was skipped.
        lastGroups.clear();
        // The optionals tell "no sum at all" apart from a sum of 0.
        std::optional<double> quantity, money;
        lines.bindAll({id});
        while (lines.next()) {
            lastGroups.push_back({lines.value(0), lines.value(1), lines.value(2)});
            // A sum over nothing but empty values is empty, and adds nothing.
            if (!lines.isNull(1)) quantity = quantity.value_or(0) + lines.toDouble(1);
            if (!lines.isNull(2)) money = money.value_or(0) + lines.toDouble(2);
        }
        // Nothing to divide by: the product keeps its buying price.
        if (!quantity || !money || *quantity == 0) {
            ++outcome.skipped;
            continue;
        }
        // 10 pieces for 50 and 30 pieces for 210 give 260 / 40 = 6.5, where the plain mean of the
        // prices 5 and 7 would be 6.
        update.bindAll({*money / *quantity, id});
        update.exec();
        ++outcome.updated;
    }

    db_.exec(QStringLiteral("DELETE FROM Components_RPT"));
    // The table is emptied even for an empty list, but ids.back() needs at least one id.
    if (!ids.empty()) {
        Query staged = db_.query(
            QStringLiteral("INSERT INTO Components_RPT (SellComputer_id, Amount, TotalSum, Price) VALUES (?, ?, ?, ?)"));
        for (const PriceGroup& g : lastGroups) {
            staged.bindAll({ids.back(), g.amount, g.total, g.price});
            staged.exec();
        }
    }
    tx.commit();
    return outcome;
}

}  // namespace tirvex
