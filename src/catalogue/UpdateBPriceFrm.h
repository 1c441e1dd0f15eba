#pragma once

#include <QWidget>
#include <vector>

#include "catalogue/BuyingPriceUpdate.h"
#include "core/Forms.h"

class QLabel;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// Sets the buying prices of a purchase's products, to the invoice's price or to the average over
// all purchases. Opened modal by the purchase form with the lines it shows.
class UpdateBPriceFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    UpdateBPriceFrm();
    void Form_Load() override;

    // The purchase form's opener: hands over its lines and shows the window modal.
    static void showFor(const std::vector<BuyingPriceLine>& lines);

    void FGOrder();
    void ownerButton1_Click();   // write the averages
    void ownerButton10_Click();  // write the invoice's prices
    void ownerButton2_Click();

    QTableWidget* FG;
    QLabel* Label1;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton10;
    OwnerButton* ownerButton2;

private:
    void write(BuyingPriceColumn column);

    static inline std::vector<BuyingPriceLine> pending_;  // the lines of the next opening
    std::vector<BuyingPriceRow> rows_;
};

}  // namespace tirvex
