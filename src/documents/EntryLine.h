#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "core/Currency.h"

namespace tirvex {

// What a product pick reads of the product's row.
struct PickedProduct {
    QVariant available;  // hall stock
    QVariant buying, selling, discount;
    bool vatOnTop = false;  // ExpChk 1: VAT added on top of the price
    bool service = false;
};

// The entry line of a document form: the texts of its boxes (quantity, price, discount, line total,
// line VAT, stock label, service box) and the values the line maths keep between lines.
//
// Each setter is the box's change handling: writing a box runs its rules at once, before the caller
// goes on, and writing the text a box already holds runs nothing. So the order in which a caller
// writes the boxes is the order in which the rules run, and the results depend on it (a pick passes
// the quantity through "0" to "1" so the maths run). The form shows the texts and calls the setters
// with what the user typed; `changed` tells it to write the texts back into its boxes.
class EntryLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& amount() const { return amount_; }
    const QString& price() const { return price_; }
    const QString& discount() const { return discount_; }
    const QString& sum() const { return sum_; }
    const QString& addTax() const { return addTax_; }
    const QString& available() const { return available_; }
    bool service() const { return service_; }

    void setAmount(const QString& text);    // runs the line maths
    void setPrice(const QString& text);     // runs the line maths
    void setDiscount(const QString& text);  // runs the line maths
    // With VAT on top the line total follows the VAT shown.
    void setAddTax(const QString& text);
    void setSum(const QString& text);
    void setAvailable(const QString& text);
    void setService(bool on);

    // Leaving the price box: the price as an amount text, which rounds it to cents.
    void validatePrice();
    // The up and down arrows of the quantity; down never goes below 0.
    void stepUp();
    void stepDown();

    // Fills the line from a picked product, in the order the screen fills its boxes.
    void pick(const PickedProduct& product);
    // The placeholder picked: quantity, price, discount and total "0", no stock, no buying price.
    void clearPick();
    // Quantity, price, discount and total "0" (each runs its rules).
    void zeroBoxes();
    // The line maths again, after the rate or the mode changed.
    void recompute();

    // The VAT percentage of the document and the mode and net values of the line being entered.
    double vatRate = 0;
    bool vatOnTop = false;
    // The shop's setting: an unmarked product's price contains its VAT; else the document adds it on
    // top of the line's net, and the line shows that VAT beside its net total.
    bool pricesIncludeTax = false;
    double unitNetPrice = 0;
    double lineNetAmount = 0;
    Currency unitBuyingValue;
    Currency lineBuyingValue;
    // The discount is a percentage of the line value (q x p - p x q x r / 100) and no VAT enters
    // the line: the quotation's line maths. Off: the sales maths, an amount off each unit.
    bool percentDiscount = false;

signals:
    // Some texts changed; sent once, when the outermost operation has finished.
    void changed();

private:
    class Batch;
    void lineMaths();
    void touch() { dirty_ = true; }

    QString amount_ = QStringLiteral("0"), price_ = QStringLiteral("0"), discount_ = QStringLiteral("0");
    QString sum_ = QStringLiteral("0"), addTax_, available_ = QStringLiteral("0");
    bool service_ = false;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace tirvex
