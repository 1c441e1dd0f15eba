#pragma once

#include <QString>
#include <vector>

#include "controls/PlainDialog.h"
#include "core/Forms.h"
#include "repairs/RepairStore.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tirvex {

class OwnerButton;

inline const QString kDeviceWindowsTitle = QStringLiteral("Halverna - HLVN");

// What the device type and model windows share: a one-column grid of names whose ids the window
// keeps by grid row, a name box, and Save, New, Delete and Exit.
class DeviceListFrm : public PlainDialog, public FormBase {
    Q_OBJECT
public:
    void FGOrder();
    virtual void FillFG() = 0;
    void FG_Click(int gridRow);
    virtual void SaveBut_Click() = 0;
    void NewBut_Click() { Form_Load(); }
    virtual void DeleteBut_Click() = 0;

    bool editMode() const { return EditMode; }
    int selectedRow() const { return SelectedRow; }

    QLineEdit* Nametxt;
    QTableWidget* FG;
    OwnerButton* SaveBut;
    OwnerButton* NewBut;
    OwnerButton* DeleteBut;
    OwnerButton* ownerButton1;

protected:
    DeviceListFrm(const QString& caption, const QString& header);
    // Shows the rows in the grid and keeps their ids; no rows lays the grid out empty.
    void fillRows(const std::vector<NamedRow>& rows);
    qint64 selectedId() const;
    // A change of the list ends a choice made in the earlier one.
    void endSelection();
    template <class F>
    void guarded(F&& handler);

    std::vector<qint64> RowIds;
    int SelectedRow = 0;
    bool EditMode = false;
    QString header_;
};

// "اضافة نوع جهاز": the device types.
class DevicesFrm : public DeviceListFrm {
    Q_OBJECT
public:
    DevicesFrm();
    void Form_Load() override;
    void FillFG() override;
    void SaveBut_Click() override;
    void DeleteBut_Click() override;
};

// "اضالة موديل": the models of one device type at a time.
class ModelsFrm : public DeviceListFrm {
    Q_OBJECT
public:
    ModelsFrm();
    void Form_Load() override;
    void FillFG() override;
    void Devtxt_Click();
    void SaveBut_Click() override;
    void DeleteBut_Click() override;

    QComboBox* Devtxt;

private:
    qint64 chosenType() const;
};

}  // namespace tirvex
