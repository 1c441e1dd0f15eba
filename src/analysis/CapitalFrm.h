#pragma once

#include <QWidget>

#include "core/Forms.h"

class QFrame;
class QLabel;

namespace tirvex {

class OwnerButton;

// The shop's capital as of today, computed once as the window loads, and its printout CapitalRPT.
class CapitalFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    CapitalFrm();
    void Form_Load() override;

    void ownerButton1_Click();  // print
    void ownerButton3_Click();  // close

    QFrame *Frame5, *Frame1;
    QLabel *TotalBoxlbl, *TotalBankslbl, *TotalCustBalancelbl, *TotalMWBalancelbl, *TotalIncomelbl, *TotalOutcomelbl,
        *Totallbl, *TotalStoreBlbl, *TotalStoreSlbl;
    OwnerButton *ownerButton1, *ownerButton3;
};

}  // namespace tirvex
