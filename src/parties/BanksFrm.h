#pragma once

#include <QString>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "parties/BankStore.h"
#include "parties/PartyMaster.h"

class QModelIndex;

namespace tirvex::reports {
class ListExportPanel;
}

namespace tirvex {

class BalanceGridModel;
class OwnerButton;

// The tags the bank picker routes by (PickerCaller, compared exactly).
namespace BankPickerTag {
inline const QString Receipt = QStringLiteral("ReceFrm");
inline const QString Payment = QStringLiteral("PayFrm");
inline const QString Statement = QStringLiteral("BankMove");
}  // namespace BankPickerTag

// The receiving form of a tag, which takes the chosen bank's name into its CustNametxt; empty for a
// tag the bank picker does not serve.
QString BankPickerForm(const QString& tag);

// The bank master "البنوك", always shown modally; also the bank picker of the receipt and payment
// vouchers and of the bank statement.
class BanksFrm : public PlainDialog, public FormBase, public PartyMasterWidgets {
    Q_OBJECT
public:
    BanksFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void StaffFGOrder();
    void PrepareForm();
    void FillFG();
    void NotPayed();

    void StaffFG_Click(const QModelIndex& index);
    void NewBut_Click();
    void SaveBut_Click();
    void DeleteBut_Click();
    void NameSearchtxt_Change();
    void SearchFieldtxt_Click();
    void Activeonlycheck_Click();
    void Check1_Click();
    void ownerButton1_Click();  // print the balances
    void ownerButton2_Click();  // choose
    void ownerButton3_Click();  // exit

    int selectedRow() const { return selectedRow_; }
    const std::vector<qint64>& rowIds() const { return rowIds_; }
    bool isEditing() const { return editing_; }
    qint64 editedBankId() const { return editedId_; }
    BalanceGridModel* gridModel() const { return gridModel_; }
    reports::ListExportPanel* exportPanel() const { return exportPanel_; }

    QGroupBox* Frame1;  // the list's frame

private:
    void buildBoxes();
    void buildList();
    // The entry boxes as a search or a switch leaves them: empty, active ticked.
    void clearBoxes();
    void search();
    void showList(const std::vector<ListedBank>& banks);
    BankFilter filter() const;
    BankRecord collectInput() const;

    BalanceGridModel* gridModel_;
    reports::ListExportPanel* exportPanel_ = nullptr;
    std::vector<qint64> rowIds_{0};  // entry r: the bank of grid row r
    int selectedRow_ = 0;
    bool editing_ = false;
    qint64 editedId_ = 0;
    bool refillingFields_ = false;  // the field list is refilled: its entries come and go unseen
};

// What the "..." buttons of the callers run: sets PickerCaller, shows the bank form modally and
// returns the bank chosen there (SelectedPartyId; 0 when none was chosen).
qint64 OpenBankPicker(const QString& tag);

}  // namespace tirvex
