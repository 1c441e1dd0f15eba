#pragma once

#include <QWidget>

#include "analysis/ReportWindow.h"
#include "analysis/SalesReportStore.h"
#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTableView;

namespace tirvex {

class ReportGridModel;

// The best-selling items (last sold on the chosen day or after) and the stagnant ones (last sold
// before it), by the last-sale day the sales save keeps on each product; sorted, printed, exported.
class LastSoldFRm : public QWidget, public FormBase {
    Q_OBJECT
public:
    LastSoldFRm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void Sortbytxt_Click();
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close

    QRadioButton *Option1, *Option2;
    QDateEdit* DTFrom;
    QComboBox* Sortbytxt;
    QTableView* FG;
    ReportButtons buttons;

    ReportGridModel* model() const { return model_; }

private:
    void build();

    ReportGridModel* model_;
    std::vector<ShelfItem> items_;
};

}  // namespace tirvex
