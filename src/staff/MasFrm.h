#pragma once

#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// The expense items: their master, and the picker of the payment voucher and of the expenses
// statement, which hands the chosen item back to the window PickerCaller names.
class MasFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    MasFrm();
    void Form_Load() override;

    void FGOrder();
    void FillFG();
    void FG_Click(int gridRow);
    void SaveBut_Click();
    void NewBut_Click();
    void DeleteBut_Click();
    void ownerButton2_Click();  // choose
    void ownerButton1_Click();  // exit

    // The item the last opening handed back; 0 when it closed without a choice.
    static qint64& lastChoice();

    QLabel* Label1;
    QLineEdit* Nametxt;
    QTableWidget* FG;
    OwnerButton *SaveBut, *NewBut, *DeleteBut, *ownerButton2, *ownerButton1;

private:
    std::vector<qint64> RowIds{0};
    int SelectedRow = 0;
    bool EditMode = false;
};

// Shows the expense items modally as the picker; returns the id chosen, 0 for none.
qint64 PickExpenseItem();

}  // namespace tirvex
