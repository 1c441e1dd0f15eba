#pragma once

#include <optional>

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "parties/MonthlySales.h"

class QCheckBox;
class QComboBox;
class QLabel;

class QChartView;

namespace tirvex {

class OwnerButton;

// Rates a customer by his net sales: one line per chosen year over the twelve months.
class CustomerCirclefrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    CustomerCirclefrm();
    void Form_Load() override;

    void Producttxt_Change(const QString& text);
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void ownerButton1_Click();  // draw
    void ownerButton2_Click();  // close

    // The entry the customer box stands on; -1 for a typed name that matches none.
    int chosenEntry() const { return chosen_; }
    // The table the last drawing handed to the chart.
    const std::optional<MonthlySalesTable>& dataTable() const { return table_; }

    QComboBox* Producttxt;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QComboBox* Yeartxt;
    QComboBox* Yeartxt2;
    QComboBox* Yeartxt3;
    QComboBox* FromMonth;
    QComboBox* ToMonth;
    OwnerButton* ownerButton1;
    OwnerButton* ownerButton2;
    QChartView* MSChart1;

private:
    void draw(const MonthlySalesTable& table);
    int chosen_ = 0;
    std::optional<MonthlySalesTable> table_;
};

}  // namespace tirvex
