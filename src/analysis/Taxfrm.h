#pragma once

#include <QWidget>

#include "core/Forms.h"

class QDateEdit;
class QLabel;

namespace tirvex {

class OwnerButton;

// The VAT declaration of a period: the VAT of sales, sales returns, purchases and purchase returns
// and the VAT due; printed on Tavrelrpt.
class Taxfrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    Taxfrm();
    void Form_Load() override;

    void ownerButton1_Click();  // compute
    void ownerButton3_Click();  // print
    void ownerButton2_Click();  // close

    QDateEdit *DTFrom, *DTTo;
    QLabel *TotalSlbl, *TotalRSlbl, *TotalPlbl, *TotalRPlbl, *Totallbl;
    OwnerButton *ownerButton1, *ownerButton2, *ownerButton3;
};

}  // namespace tirvex
