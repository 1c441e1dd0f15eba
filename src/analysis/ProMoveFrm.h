#pragma once

#include <QWidget>

#include "analysis/ItemReportStore.h"
#include "analysis/ReportWindow.h"
#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QTableView;

namespace tirvex {

class OwnerButton;
class ReportGridModel;

// One item's movement cycle since a day: its purchase, purchase return, sales return and sale
// lines by date, kept in ProMove for the print and the chart; sorted, printed, exported, charted.
class ProMoveFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    enum Col { Move, InvNo, InvDate, Quantity, Price, Party };

    ProMoveFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton1_Click();  // build
    void Sortbytxt_Click();
    void ownerButton7_Click();  // print
    void ownerButton5_Click();  // chart
    void ownerButton2_Click();  // close

    QComboBox* Producttxt;
    QDateEdit* DTFrom;
    QComboBox* Sortbytxt;
    QTableView* FG;
    ReportButtons buttons;
    OwnerButton* chart;  // ownerButton5

    ReportGridModel* model() const { return model_; }

private:
    void build();

    ReportGridModel* model_;
    std::vector<MovementRow> rows_;
};

}  // namespace tirvex
