#pragma once

#include <QWidget>
#include <memory>

#include "analysis/FigureGrid.h"
#include "core/Forms.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tirvex {

class OwnerButton;

// The profit and loss of a period: receipts against payments in two grids, the net profit or loss
// and the zakat on a profit; printed on BudgetRPT.
class BudgetFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    BudgetFrm();
    void Form_Load() override;

    void BudgetBuilt();
    void FGOrder();
    void FG1Order();
    void Option_Click();
    void ownerButton2_Click();  // print
    void ownerButton4_Click();  // close

    QDateEdit *DateFrom, *DateTo;
    QRadioButton *Option1, *Option2;
    OwnerButton *ownerButton1, *ownerButton2, *ownerButton4;
    QFrame* GrdFrm;
    std::unique_ptr<FigureGrid> FG, FG1;
    QLineEdit *TotalSlbl, *TotalMlbl, *Resultlbl, *Zaka_Amount;
    QLabel *Titlelbl, *ZTitle;
};

}  // namespace tirvex
