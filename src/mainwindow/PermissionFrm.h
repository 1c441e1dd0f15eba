#pragma once

#include "controls/PlainDialog.h"
#include <QHash>
#include <QList>

#include "core/Forms.h"

class QCheckBox;

namespace tirvex {

class OwnerButton;

// The rights editor: the rights of one staff member (PermissionStaffId) as check boxes,
// saved into that member's Staff_Permission row.
class PermissionFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    PermissionFrm();
    void Form_Load() override;
    void Form_Unload() override;

    void SaveBut_Click();
    void AllBut_Click();
    void CloseBut_Click();

    // The box of a right column (nullptr for a column the editor does not show, such as Check25).
    QCheckBox* box(const QString& column) const;
    // The editor's columns in the order of the rights list.
    static QStringList columns();

    // Check1(i) stands for the column "Check" + i; its objectName is "Check1(i)".
    QCheckBox* Check1[12] = {};
    QCheckBox *Check11_1 = nullptr, *Check11_2 = nullptr, *Check11_3 = nullptr;
    QCheckBox *CheckMS = nullptr, *CheckMS_1 = nullptr, *CheckMS_2 = nullptr, *CheckMS_3 = nullptr;
    QCheckBox *CheckQ = nullptr, *CheckSoldCo = nullptr, *CheckEhsa = nullptr;
    QCheckBox *Check1_1 = nullptr, *Check1_2 = nullptr, *Check1_3 = nullptr;
    QCheckBox *CheckMP = nullptr, *CheckMP_1 = nullptr, *CheckMP_2 = nullptr, *CheckMP_3 = nullptr;
    QCheckBox* CheckMove = nullptr;
    QCheckBox *Check5_1 = nullptr, *Check5_2 = nullptr, *Check5_3 = nullptr;
    QCheckBox *CheckExact = nullptr, *CheckExpOl = nullptr;
    QCheckBox *Check3_1 = nullptr, *Check3_2 = nullptr, *Check3_3 = nullptr;
    QCheckBox *CheckRece = nullptr, *CheckRece_1 = nullptr, *CheckRece_2 = nullptr;
    QCheckBox *CheckPay = nullptr, *CheckPay_1 = nullptr, *CheckPay_2 = nullptr;
    QCheckBox *CheckCust = nullptr, *CheckBank = nullptr, *CheckMas = nullptr;

    OwnerButton* SaveBut = nullptr;
    OwnerButton* AllBut = nullptr;
    OwnerButton* CloseBut = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCheckBox* addBox(QWidget* parent, const QString& column, const QString& caption);

    QHash<QString, QCheckBox*> boxes_;  // by column
};

}  // namespace tirvex
