#pragma once

#include <QWidget>
#include <vector>

#include "core/Currency.h"
#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// The salaries window: an employee's salary, open incentives and deductions and the net; the
// payments of a period with their delete and print; the commission view of the commission-paid
// staff over a period of its own, with its print; the save of a payment with its voucher.
class PaymentsFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    PaymentsFrm();
    void Form_Load() override;

    void Doctortxt_Click();
    void NetSalary();
    void LoadFG();
    void FG1Order();
    void FG2Order();
    void Option1_Click();
    void FG2_Click(int gridRow);  // data rows from 1
    void DeleteBut_Click();
    void SaveBut_Click();
    void ownerButton7_Click();  // new
    void ownerButton3_Click();  // exit
    void ownerButton1_Click();  // print the commission view
    void ownerButton2_Click();  // print the payments

    int selectedRow() const { return SelectedRow; }
    qint64 chosenEmployee() const;

    QComboBox* Doctortxt;
    QDateEdit *DT2From, *DT2To, *DT1From, *DT1To;
    QLineEdit *Amounttxt, *Tributetxt, *Rebatetxt;
    QLabel* TotalPricelbl;
    QTableWidget *FG1, *FG2;
    OwnerButton *ownerButton7, *SaveBut, *DeleteBut, *ownerButton3, *ownerButton8, *ownerButton1, *ownerButton2;
    OwnerButton *ownerButton5, *ownerButton4, *ownerButton6;
    QFrame* ExportFrm;

private:
    void build();
    void showBox(QLineEdit* box, Currency open);

    std::vector<qint64> RowIds{0};
    int SelectedRow = 0;
};

}  // namespace tirvex
