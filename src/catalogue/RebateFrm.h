#pragma once

#include "catalogue/SmallFrm.h"

namespace tirvex {

// Asks for a discount percentage on behalf of the offers form; the answer is RebateFrmValue,
// 0 unless the user confirms.
class RebateFrm : public NumberDialog {
    Q_OBJECT
public:
    RebateFrm();
    void Form_Load() override;

    void Command1_Click() override;
    void Command2_Click() override;

    // The offers form's question: shows the dialog modal and returns RebateFrmValue.
    static double askDiscount();

    QLabel* Label1;
    QLineEdit* Notxt;
};

}  // namespace tirvex
