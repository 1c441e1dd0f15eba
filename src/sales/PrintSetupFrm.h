#pragma once

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "sales/SalePrint.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tirvex {

class OwnerButton;

// The print settings window: what the A4 or A5 printout of one stored invoice shows, up to three
// comment lines, and the two print buttons. It keeps nothing once closed.
class PrintSetupFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    PrintSetupFrm();
    void Form_Load() override;

    // The invoice the buttons print and the print panel's choices; 0 prints nothing.
    void setInvoice(qint64 sellId, const SalePrintOptions& options);
    qint64 invoiceId() const { return sellId_; }

    // The window's options and comments as they stand.
    SalePrintChoices choices() const;

    void SaveBut_Click();       // A4
    void ownerButton2_Click();  // A5
    void ownerButton1_Click();  // close

    QCheckBox* Check6;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QCheckBox* Check5;
    QCheckBox* Check2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Comment1txt;
    QLineEdit* Comment2txt;
    QLineEdit* Comment3txt;
    OwnerButton* SaveBut;
    OwnerButton* ownerButton2;
    OwnerButton* ownerButton1;

private:
    qint64 sellId_ = 0;
    SalePrintOptions options_;
};

// The print panel's "طباعة 1": opens the window modally over the sales form for the stored invoice
// and returns when it closes.
void ShowPrintSetup(qint64 sellId, const SalePrintOptions& options);

}  // namespace tirvex
