#pragma once

#include <QWidget>
#include <vector>

#include "core/Forms.h"
#include "staff/StaffStore.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tirvex {

class OwnerButton;
namespace reports {
class ListExportPanel;
}

// The staff members, who are also the users: the editing area of one member, the list with its
// search, the list's print and exports, and the rights editor of a member for administrators.
class StaffFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    StaffFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void PrepareForm();
    void StaffFGOrder();
    void FillFG();
    void StaffFGSearch();
    void StaffFG_Click(int gridRow);  // data rows from 1, as the list's ids are kept
    void SaveBut_Click();
    void DeleteBut_Click();
    void PermissionBut_Click();
    void ownerButton7_Click();  // new
    void ownerButton2_Click();  // exit
    void ownerButton1_Click();  // print

    bool editMode() const { return StaffEditMode; }
    qint64 loadedStaffId() const { return LoadedStaffId; }

    QLineEdit *FirstNametxt, *LastNametxt, *UserNametxt, *Passwordtxt, *Addresstxt, *Citytxt, *Phonetxt,
        *Mobiletxt, *Emailtxt, *Salarytxt, *Commenttxt;
    QRadioButton *Option1, *Option2;
    QCheckBox *ActiveCheck, *AdminCheck;
    OwnerButton *SaveBut, *DeleteBut, *PermissionBut, *ownerButton7, *ownerButton2;
    QFrame* Frame1;
    QTableWidget* StaffFG;
    QLineEdit* NameSearchtxt;
    QComboBox *SearchFieldtxt, *Sortbytxt;
    QCheckBox* Activeonlycheck;
    OwnerButton *ownerButton1, *ownerButton3, *ownerButton4, *ownerButton6;
    QFrame* ExportFrm;

private:
    void build();
    void showList(const std::vector<StaffListRow>& rows);
    void clearEditBoxes();
    void endEdit();

    std::vector<qint64> StaffRowIds{0};
    bool StaffEditMode = false;
    qint64 LoadedStaffId = 0;
    bool preparing_ = false;
    reports::ListExportPanel* export_ = nullptr;
};

}  // namespace tirvex
