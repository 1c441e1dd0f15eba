#pragma once

#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// "الشركاء": the partners' accounts with their balances; creates, renames and deletes accounts,
// searches them by the beginning of the name and prints the balances. Opened modally by the
// partner account window only.
class AccountsFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    AccountsFrm();
    void Form_Load() override;

    void PrepareForm();
    void StaffFGOrder();
    void FillFG();
    void NameSearchtxt_Change();
    void StaffFG_Click(int gridRow);
    void NewBut_Click();
    void SaveBut_Click();
    void DeleteBut_Click();
    void ownerButton1_Click();  // balances print
    void ownerButton6_Click();  // exit

    const std::vector<qint64>& accountIds() const { return AccountIds; }
    bool editMode() const { return AccountEditMode; }

    QLabel *Label1, *Label2;
    QLineEdit* Nametxt;
    QLineEdit* NameSearchtxt;
    QTableWidget* StaffFG;
    OwnerButton *ownerButton18, *ownerButton20, *ownerButton21, *ownerButton26, *ownerButton6;
    // The hidden twins whose handlers the visible buttons run.
    OwnerButton *NewBut, *SaveBut, *DeleteBut, *ownerButton1, *ownerButton4;

private:
    void endSelection();
    void showAccounts(const QString& prefix);

    std::vector<qint64> AccountIds{0, 0};
    int SelectedRow = 0;
    bool AccountEditMode = false;
    bool preparing_ = false;
};

}  // namespace tirvex
