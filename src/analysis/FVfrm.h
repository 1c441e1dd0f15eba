#pragma once

#include <QWidget>

#include "core/Forms.h"

class QLineEdit;
class QPlainTextEdit;

namespace tirvex {

class OwnerButton;

// The worth of an amount invested after whole years at a yearly return (simple interest), with
// the return the last twelve months of the books propose.
class FVfrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    FVfrm();
    void Form_Load() override;

    void Get_Inv_Rate();
    void ownerButton27_Click();  // compute
    void ownerButton10_Click();  // close

    QLineEdit *inv_amount_txt, *interest_rate_txt, *number_of_year_txt, *FVtxt;
    QPlainTextEdit* Text1;
    OwnerButton *ownerButton27, *ownerButton10;
};

}  // namespace tirvex
