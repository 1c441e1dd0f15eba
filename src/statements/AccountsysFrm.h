#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/Currency.h"
#include "core/Forms.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// "حساب الشركاء": one partner account (or all) and a period; the grid shows the account's
// movements of the period or, after "بحث", its statement from the partner vouchers; prints the
// grid as shown and copies it into a spreadsheet. It records nothing and raises no voucher.
class AccountsysFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    AccountsysFrm();
    void Form_Load() override;

    void FGOrder();
    void FillFG();
    void FillFG2();
    void Sorttxt_Click(int index);
    void ownerButton18_Click();  // the accounts master
    void ownerButton1_Click();   // print
    void ownerButton28_Click();  // spreadsheet
    void ownerButton7_Click();   // exit

    OwnerButton *ownerButton18, *ownerButton27, *ownerButton26, *ownerButton28, *ownerButton7;
    OwnerButton* ownerButton1;  // the hidden print twin
    QLabel *Label33, *Label18, *Label5, *Label10, *Label1, *Label3;
    QComboBox* Accounttxt;
    QDateEdit* DTFrom;
    QCheckBox* ChkFrom;
    QDateEdit* DTTo;
    QComboBox* Sorttxt;
    QTableWidget* FG;
    QLabel* Rasidlbl;

private:
    // The rows and the balance under them; without one, the balance of the cells as shown.
    void showRows(const std::vector<QStringList>& rows, std::optional<Currency> balance = std::nullopt);
    qint64 chosenAccount() const;
    bool loading_ = false;
};

// Registers the window's opener.
void registerPartnerForms();

}  // namespace tirvex
