#pragma once

#include <QWidget>

#include "analysis/ReportWindow.h"
#include "analysis/SalesReportStore.h"
#include "core/Forms.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

namespace tirvex {

class ReportGridModel;

// The items sold in a period: every line of every invoice, optionally of one employee's invoices
// and of one product group, with the sum of the line totals and of the quantities; sorted,
// printed and exported. A child of the main window.
class SoldComponentsFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    enum Col { Product, Quantity, Total, BarCode, InvNo, Date };

    SoldComponentsFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // search
    void BillChk_Click();
    void Sortbytxt_Click();
    void ownerButton7_Click();  // print
    void ownerButton2_Click();  // close

    QDateEdit *DTFrom, *DTTo;
    QComboBox *CustNametxt1, *Grouptxt, *Sortbytxt;
    QCheckBox* BillChk;
    QTableView* FG;
    QLabel *TProlbl, *Totallbl;
    ReportButtons buttons;

    ReportGridModel* model() const { return model_; }

private:
    void build();

    ReportGridModel* model_;
    std::vector<SoldLine> lines_;
};

}  // namespace tirvex
