#pragma once

#include <QWidget>

#include "core/Forms.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tirvex {

class OwnerButton;
class VoucherListModel;

// The expenses statement: the payment vouchers paid against expense items, for every item or the
// one picked, optionally within a period; their total, the print and the spreadsheet copy.
class ExMoveFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ExMoveFrm();
    void Form_Load() override;

    void FGOrder();
    void ownerButton5_Click();  // pick the item
    void ownerButton1_Click();  // search
    void ownerButton7_Click();  // print
    void ownerButton8_Click();  // export to a spreadsheet
    void ownerButton2_Click();  // close

    // The item the statement is kept to: the one picked here, whatever other windows' pickers set
    // since. 0 while none is picked.
    qint64 itemId() const { return itemId_; }

    QLabel* Label2;
    QLineEdit* CustNametxt;
    OwnerButton* ownerButton5;
    QCheckBox* ChkFrom;
    QGroupBox* Frame1;
    QDateEdit* DTFrom;
    QDateEdit* DTTo;
    QCheckBox* ChkTo;
    OwnerButton* ownerButton1;
    QTableView* FG;
    QLabel* TSlbl;
    OwnerButton* ownerButton7;
    OwnerButton* ownerButton8;
    OwnerButton* ownerButton2;

    VoucherListModel* model() const { return model_; }

private:
    void build();

    VoucherListModel* model_;
    qint64 itemId_ = 0;
};

}  // namespace tirvex
