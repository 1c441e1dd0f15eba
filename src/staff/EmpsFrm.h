#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QComboBox;
class QLineEdit;

namespace tirvex {

class OwnerButton;

// One standing pair of incentive and deduction amounts per employee, which the salaries window
// takes off what it proposes.
class EmpsFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    EmpsFrm();
    void Form_Load() override;

    void Doctortxt_Click();
    void SaveBut_Click();
    void ownerButton3_Click();  // exit

    QComboBox* Doctortxt;
    QLineEdit *Tributetxt, *Rebatetxt;
    OwnerButton *SaveBut, *ownerButton3;

private:
    qint64 chosen() const;
};

}  // namespace tirvex
