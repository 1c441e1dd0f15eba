#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QCheckBox;
class QLineEdit;

namespace tirvex {

class OwnerButton;

// " إعداد عملية الطباعة": the card on A4 or A5, with the tax number and three notes on request.
class MaintPrntFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    MaintPrntFrm();
    void Form_Load() override;
    // The card the window prints: the one the card form shows.
    void setCard(qint64 cardId) { cardId_ = cardId; }

    void SaveBut_Click();       // A4
    void ownerButton2_Click();  // A5

    QCheckBox* Check4;
    QCheckBox* Check5;
    QLineEdit* Comment1txt;
    QLineEdit* Comment2txt;
    QLineEdit* Comment3txt;
    OwnerButton* SaveBut;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton1;

private:
    qint64 cardId_ = 0;
};

}  // namespace tirvex
