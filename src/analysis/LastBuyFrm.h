#pragma once

#include <QWidget>

#include "analysis/ItemReportStore.h"
#include "analysis/ReportWindow.h"
#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QTableView;

namespace tirvex {

class ReportGridModel;

// Every purchase of one product since a day: one row per invoice line, the lines of one invoice
// banded from white; sorted, printed, exported. A child of the main window.
class LastBuyFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    enum Col { Product, PurchaseDate, Quantity, Price, Supplier };

    LastBuyFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void Sortbytxt_Click();
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close

    QComboBox* Producttxt;
    QDateEdit* DTFrom;
    QComboBox* Sortbytxt;
    QTableView* FG;
    ReportButtons buttons;

    ReportGridModel* model() const { return model_; }

private:
    void build();

    ReportGridModel* model_;
    std::vector<PurchaseLine> lines_;
    std::vector<bool> cream_;
};

}  // namespace tirvex
