#pragma once

#include <QWidget>
#include <vector>

#include "core/Forms.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tirvex {

class OwnerButton;

// The ledger of incentives and deductions or advances of each employee: the entry of a line, the
// list of one employee's lines of a period with the salary settlements negated, its totals and
// its printed statement.
class MasrofFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    MasrofFrm();
    void Form_Load() override;

    void FGOrder();
    void FillFG();
    void Categorytxt_Change();
    void Categorytxt_Click();
    void FG_Click(int gridRow);  // data rows from 1
    void SaveBut_Click();
    void DeleteBut_Click();
    void NewBut_Click();
    void ownerButton3_Click();  // exit
    void ownerButton1_Click();  // print

    bool editMode() const { return EditMode; }
    qint64 selectedEmployee() const;

    QComboBox* Categorytxt;
    QLineEdit *Tributetxt, *Rebatetxt, *Descriptiontxt;
    QDateEdit *DTPurchase, *DTFrom, *DTTo;
    OwnerButton *SaveBut, *NewBut, *DeleteBut, *ownerButton3, *ownerButton2, *ownerButton1;
    QFrame* Frame1;
    QTableWidget* FG;
    QLabel* Totallbl;

private:
    void build();
    void lockAmounts(bool locked);

    std::vector<qint64> RowIds{0};
    std::vector<bool> rowSettles_{false};
    int SelectedRow = 0;
    bool EditMode = false;
    int selectedEntry_ = 0;  // the combo entry its text selects; -1: none
    qint64 loadedId_ = 0;
    bool loadedSettlement_ = false;
};

}  // namespace tirvex
