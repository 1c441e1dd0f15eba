#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace tirvex {

class Database;

// The listed products' price tools: the selling-price raise, the average buying price, and the
// rule by which keys typed into a price cell of the list change its text.
class PriceTools {
public:
    // The character a Backspace key stands for.
    static constexpr QChar kBackspace{8};

    explicit PriceTools(Database& db) : db_(db) {}

    // A price cell after one typed key: Backspace removes the last character (an empty or blank
    // cell stays as it is), a digit or "." goes to the end, every other key leaves it unchanged.
    static QString cellAfterKey(const QString& cell, QChar key);

    // The raised price: the amount added, or with `percent` that percentage of the price added.
    static double raisedPrice(double price, double amount, bool percent);

    // Sets each product's selling price to its shown price (as the list shows it, unsaved edits
    // included) raised by the amount of `amountText`. All rows or none.
    void raiseSellingPrices(const std::vector<qint64>& ids, const std::vector<QString>& shownSelling,
                            const QString& amountText, bool percent);

    struct AverageOutcome {
        int updated = 0;
        int skipped = 0;  // never bought, or bought in quantities that sum to nothing
    };
    // Sets each product's buying price to the quantity-weighted average of all its purchase lines.
    // Components_RPT is left with the per-price rows of the last product, as other windows expect.
    // All rows or none.
    AverageOutcome averageBuyingPrices(const std::vector<qint64>& ids);

private:
    Database& db_;
};

}  // namespace tirvex
